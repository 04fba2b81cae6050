#include "extmonitor/cidlist_core.h"

#include "link/live_values.h"
#include "platform/tcanvas.h"

#include <algorithm>

namespace {

constexpr TColor kFocusBar = 0xFF8888;   // focused row while the list has the focus
constexpr TColor kTreeLine = tc::clGray;

// A dotted line of one-pixel dots, from (x1, y1) up to but not including
// (x2, y2); only horizontal and vertical lines are needed.
void DottedLine(TCanvas &cv, int x1, int y1, int x2, int y2, TColor colour)
{
    const int dx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
    const int dy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
    if (dx != 0 && dy != 0)
        return;
    int i = 0;
    for (int x = x1, y = y1; x != x2 || y != y2; x += dx, y += dy, ++i) {
        if (i % 2 == 0)
            cv.SetPixel(x, y, colour);
    }
}

void Line(TCanvas &cv, int x1, int y1, int x2, int y2)
{
    cv.MoveTo(x1, y1);
    cv.LineTo(x2, y2);
}

} // namespace

void CIDScrollBarState::SetPosition(int p)
{
    const int hi = std::max(Min, Max);
    Position = std::clamp(p, Min, hi);
}

CIDListCore::CIDListCore()
{
    Init();
    BuildCIDTree(Root);
}

CIDListCore::CIDListCore(const LiveValueDef *rows, int count)
{
    Init();
    BuildCIDTree(Root, rows, count);
}

CIDListCore::~CIDListCore()
{
    FreeCIDNode(Root);
}

void CIDListCore::Init()
{
    // The root is never drawn; it holds the top-level rows.
    Root.SetExpanded(0);
    PointerX = 0;
    PointerY = 0;
    HeaderHeight = 20;
    ScrollTop = 0;
    RowHeight = 18;
    FocusedNode = nullptr;
    Titles = {QStringLiteral("Property"), QStringLiteral("Label"), QStringLiteral("Value"),
              QStringLiteral("Indicator")};
    ColumnWidth = {200, 50, 50, 50};
    OffScreen = QImage(kOffScreenWidth, kOffScreenHeight, QImage::Format_RGB32);
    OffScreen.fill(Qt::white);
    CheckBitmap = nullptr;
    PartialBitmap = nullptr;
}

void CIDListCore::SetListSize(int width, int height)
{
    Width = std::clamp(width, 0, kOffScreenWidth);
    Height = std::clamp(height, 0, kOffScreenHeight);
    Dirty = 1;
    FirstRowTop = HeaderHeight + 3;
    RowRight = Width - 14;
    RowsHeight = Height - FirstRowTop - 2;
}

int CIDListCore::PageRows() const
{
    if (RowHeight <= 0 || RowsHeight <= 0)
        return 0;
    return RowsHeight / RowHeight;
}

int CIDListCore::BoxCentreX(int depth, int column) const
{
    int x = 10 * depth + 10;
    for (int c = 0; c < column && c < kCIDColumns; ++c)
        x += ColumnWidth[size_t(c)];
    return x;
}

int CIDListCore::HandleMouse(int message, int x, int y, int wheelDelta, bool buttonHeld)
{
    if (message == CIDWheel && buttonHeld)
        return 1;
    switch (message) {
    case CIDMouseMove:
        PointerAt(x, y);
        break;
    case CIDLeftDown:
        PointerAt(x, y);
        TakeFocus();
        ClickAt();
        break;
    case CIDLeftUp:
    case CIDLeftDouble:
        // The second press of a double click toggles nothing.
        PointerAt(x, y);
        break;
    case CIDWheel:
        Wheel(wheelDelta);
        return 1;
    default:
        break;
    }
    return 0;
}

void CIDListCore::PointerAt(int x, int y)
{
    PointerX = x;
    PointerY = y;
}

void CIDListCore::ClickAt()
{
    if (Root.Children().empty())
        return;
    ForEachVisibleRow(Root, [&](const CIDRowVisit &v) {
        // Rows scrolled off above stand behind the header; they take no
        // clicks.
        if (v.number < ScrollTop)
            return true;
        CIDNode *row = v.node;
        const int y = RowTop(v.number);
        const int x0 = RowIndent(v.depth);
        if (y <= PointerY && PointerY <= y + RowHeight - 1 && row != FocusedNode) {
            FocusedNode = row;
            Dirty = 1;
            UpdateScrollBar();
        }
        if (row->ChildCount() > 0 && x0 <= PointerX && PointerX <= x0 + 11 && y + 4 <= PointerY
            && PointerY <= y + 15) {
            row->ToggleExpanded();
            Dirty = 1;
            UpdateScrollBar();
            return false;
        }
        const int cy = BoxCentreY(y);
        for (int c = 1; c < kCIDColumns; ++c) {
            const int cx = BoxCentreX(v.depth, c);
            if (cx - 7 <= PointerX && PointerX <= cx + 7 && cy - 7 <= PointerY && PointerY <= cy + 7) {
                row->ToggleTick(c);
                for (int a = 1; a < kCIDColumns; ++a)
                    Root.AggregateTick(a);
                Dirty = 1;
                return false;
            }
        }
        return true;
    });
}

bool CIDListCore::HandleKey(int key)
{
    switch (key) {
    case CIDKeyDown:
    case CIDKeyRight:
    case CIDKeyUp:
    case CIDKeyLeft:
    case CIDKeyPageDown:
    case CIDKeyPageUp:
    case CIDKeyHome:
    case CIDKeyEnd:
    case CIDKeyInsert:
    case CIDKeyDelete:
    case CIDKeySpace:
        break;
    default:
        return false;
    }

    const int page = PageRows();
    int counter = 0;
    Root.NumberRows(counter);
    if (FocusedNode == nullptr) {
        if (Root.Children().empty())
            return true;
        FocusedNode = Root.Children().front().get();
    }
    Dirty = 1;
    switch (key) {
    case CIDKeySpace:
        FocusedNode->ToggleExpanded();
        if (FocusedNode->ChildCount() > 0)
            UpdateScrollBar();
        break;
    case CIDKeyPageUp:
        FocusedNode = CIDNode::NavigateRow(Root, FocusedNode, -page);
        break;
    case CIDKeyPageDown:
        FocusedNode = CIDNode::NavigateRow(Root, FocusedNode, page);
        break;
    case CIDKeyHome:
        FocusedNode = Root.Children().front().get();
        break;
    case CIDKeyEnd: {
        CIDNode *last = Root.Children().back().get();
        while (last->ChildCount() > 0 && last->Expanded())
            last = last->Children().back().get();
        FocusedNode = last;
        break;
    }
    case CIDKeyLeft:
    case CIDKeyUp:
        FocusedNode = CIDNode::NavigateRow(Root, FocusedNode, -1);
        break;
    case CIDKeyRight:
    case CIDKeyDown:
        FocusedNode = CIDNode::NavigateRow(Root, FocusedNode, 1);
        break;
    case CIDKeyInsert:
    case CIDKeyDelete:
        FocusedNode->SwitchRow(key == CIDKeyInsert);
        for (int a = 1; a < kCIDColumns; ++a)
            Root.AggregateTick(a);
        break;
    default:
        break;
    }
    if (FocusedNode == nullptr)
        return true;

    const int r = FocusedNode->RowIndex();
    if (r < ScrollTop)
        ScrollTop = r;
    if (ScrollTop + page <= r)
        ScrollTop = r - page + 1;
    ScrollBar.SetPosition(ScrollTop);
    ScrollBarChanged();
    return true;
}

void CIDListCore::Wheel(int delta)
{
    int p = ScrollBar.Position;
    if (delta > 0)
        p -= ScrollBar.SmallChange;
    else
        p += ScrollBar.SmallChange;
    ScrollBar.SetPosition(p);
    ScrollBarChanged();
}

void CIDListCore::UpdateScrollBar()
{
    ScrollBar.Min = 0;
    const int n = Root.CountRows();
    const int page = PageRows();
    if (n < 1) {
        ScrollBar.Position = 0;
        ScrollBar.Enabled = false;
    } else {
        // The last page starts at row n - page (n - 1 when no whole row fits).
        ScrollBar.PageSize = page;
        ScrollBar.Max = std::max(0, n - std::max(page, 1));
        ScrollBar.SetPosition(ScrollTop);
        ScrollBar.SmallChange = 1;
        ScrollBar.LargeChange = page > 0 ? page : 1;
        ScrollBar.Enabled = true;
    }
    ScrollBarChanged();
}

void CIDListCore::Tick()
{
    if (ScrollBar.Position != ScrollTop) {
        ScrollTop = ScrollBar.Position;
        Dirty = 1;
        TakeFocus();
    }
    if (Dirty)
        Redraw();
}

void CIDListCore::Redraw()
{
    Dirty = 0;
    {
        TCanvas cv(OffScreen);
        const int w = Width;
        const int h = Height;
        const int hh = HeaderHeight;

        cv.SetPenColour(tc::clWhite);
        cv.SetBrushColour(tc::clWhite);
        cv.Rectangle(0, hh + 1, w, h);

        DrawRows(cv);

        cv.SetPenColour(Color);
        cv.SetBrushColour(Color);
        cv.Rectangle(1, 1, w - 2, hh);
        cv.SetFontColour(tc::clBlack);

        int x = 0;
        for (int c = 0; c < kCIDColumns; ++c) {
            const int cw = ColumnWidth[size_t(c)];
            cv.TextOut(x + cw / 2 - cv.TextWidth(Titles[size_t(c)]) / 2, 4, Titles[size_t(c)]);
            cv.SetPenColour(tc::clSilver);
            Line(cv, x, 2, x, hh - 1);
            cv.SetPenColour(tc::clWhite);
            Line(cv, x + 1, 2, x + 1, hh - 1);
            cv.SetPenColour(Color);
            Line(cv, x, hh + 1, x, h - 3);
            x += cw;
        }

        // The sunken frame.
        cv.SetPenColour(tc::clGray);
        cv.MoveTo(w - 2, 1);
        cv.LineTo(1, 1);
        cv.LineTo(1, h - 2);
        cv.SetPenColour(Color);
        cv.MoveTo(w - 2, 1);
        cv.LineTo(w - 2, h - 2);
        cv.LineTo(1, h - 2);
        cv.SetPenColour(tc::clSilver);
        cv.MoveTo(w - 1, 0);
        cv.LineTo(0, 0);
        cv.LineTo(0, h - 1);
        cv.SetPenColour(tc::clWhite);
        cv.MoveTo(w - 1, 0);
        cv.LineTo(w - 1, h - 1);
        cv.LineTo(0, h - 1);

        // The header's edges.
        cv.SetPenColour(tc::clWhite);
        cv.MoveTo(1, hh);
        cv.LineTo(1, 1);
        cv.LineTo(w - 2, 1);
        cv.SetPenColour(tc::clSilver);
        Line(cv, 1, hh, w - 1, hh);

        cv.SetBrushColour(Color);
    }
    Present();
}

void CIDListCore::DrawRows(TCanvas &cv)
{
    const int th = cv.TextHeight(QStringLiteral("Q"));
    if (Root.Children().empty())
        return;
    const bool focused = HasInputFocus();
    ForEachVisibleRow(Root, [&](const CIDRowVisit &v) {
        const int y = RowTop(v.number);
        if (y >= Height)
            return false; // every later row lies lower still
        if (y <= 0)
            return true;
        const CIDNode &row = *v.node;
        const int d = v.depth;
        const int x0 = RowIndent(d);

        if (v.node == FocusedNode) {
            const TColor bar = focused ? kFocusBar : tc::clSilver;
            cv.SetPenColour(bar);
            cv.SetBrushColour(bar);
            cv.Rectangle(x0, y + 1, RowRight, y + RowHeight - 1);
        } else {
            cv.SetBrushColour(tc::clWhite);
        }

        const LiveValueDef *def = GetDef(uint32_t(row.DefId()));
        if (def->Flags == 0)
            cv.SetFontColour(tc::clSilver); // the live value is switched off
        cv.TextOut(x0 + 15, y + (RowHeight - th) / 2, row.Name());
        cv.SetFontColour(tc::clBlack);

        for (int l = 0; l < d; ++l) {
            if (v.laterSibling[size_t(l)]) {
                const int x = 10 + 10 * l + 5;
                DottedLine(cv, x, y, x, y + RowHeight, kTreeLine);
            }
        }
        const bool later = v.laterSibling[size_t(d)] != 0;
        DottedLine(cv, x0 + 5, y, x0 + 5, later ? y + RowHeight : y + 9, kTreeLine);
        DottedLine(cv, x0 + 5, y + 9, x0 + 13, y + 9, kTreeLine);

        const bool group = row.ChildCount() > 0;
        if (group) {
            cv.SetBrushColour(tc::clWhite);
            cv.SetPenColour(tc::clGray);
            cv.Rectangle(x0, y + 4, x0 + 11, y + 15);
            cv.SetPenColour(tc::clBlack);
            Line(cv, x0 + 2, y + 9, x0 + 9, y + 9);
            if (!row.Expanded())
                Line(cv, x0 + 5, y + 6, x0 + 5, y + 13);
        }

        const int cy = BoxCentreY(y);
        for (int c = 1; c < kCIDColumns; ++c) {
            const int cx = BoxCentreX(d, c);
            cv.SetBrushColour(tc::clWhite);
            cv.SetPenColour(tc::clBlack);
            // A box that counts for the caller has a double border; the
            // combined Value and Indicator boxes of a group a single one.
            if (!group || c == 1)
                cv.Rectangle(cx - 7, cy - 7, cx + 7, cy + 7);
            cv.Rectangle(cx - 6, cy - 6, cx + 6, cy + 6);
            const int state = row.Ticks()[size_t(c)];
            const QImage *mark = state == CIDTickOn ? CheckBitmap
                                 : state == CIDTickPartial ? PartialBitmap
                                                           : nullptr;
            if (mark != nullptr && !mark->isNull())
                cv.Draw(cx - 5, cy - 5, *mark);
        }
        return true;
    });
}
