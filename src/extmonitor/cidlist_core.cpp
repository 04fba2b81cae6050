/*
 * Keeps the state of a tree list of live values with a name column and three tick columns, and
 * draws it into an off-screen picture. Mouse and key handlers move the focused row, expand or
 * collapse groups and toggle ticks, then set dirty_; Tick adopts any scroll bar move and redraws
 * only while dirty_ is set. CIDScrollBarState holds the scroll bar's range and position, refitted
 * by UpdateScrollBar when the number of visible rows may change. SetListSize sets the row geometry
 * that PageRows and drawing use. ClickAt and DrawRows walk the visible rows with the same box
 * positions, so hit tests match what is drawn.
 */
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
    // Diagonal lines draw nothing; equal endpoints draw nothing either, since the loop never runs.
    if (dx != 0 && dy != 0)
        return;
    int i = 0;
    // Steps one pixel at a time and sets every other one, starting with the first: from x 0 to 5
    // the dots fall at 0, 2 and 4.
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
    // The upper bound is never below min_, so std::clamp keeps its precondition lo <= hi even when
    // max_ is smaller than min_.
    const int hi = std::max(min_, max_);
    position_ = std::clamp(p, min_, hi);
}

void CIDScrollBarState::Fit(int rows, int page, int scrollTop)
{
    min_ = 0;
    // An empty list disables the bar and resets the position, leaving pageSize_ and max_ as they
    // were.
    if (rows < 1) {
        position_ = 0;
        enabled_ = false;
        return;
    }
    // The last page starts at row rows - page (rows - 1 when no whole row
    // fits).
    pageSize_ = page;
    // Example: 10 rows and a page of 4 give max_ 6; a page of 0 gives 9.
    max_ = std::max(0, rows - std::max(page, 1));
    // The old scroll top is clamped into the new range, so collapsing a group near the end pulls
    // the position back.
    SetPosition(scrollTop);
    smallChange_ = 1;
    largeChange_ = page > 0 ? page : 1;
    enabled_ = true;
}

CIDListCore::CIDListCore()
{
    // Both constructors set the defaults first and then fill root_; this one calls BuildCIDTree
    // without a row table.
    Init();
    BuildCIDTree(root_);
}

CIDListCore::CIDListCore(const LiveValueDef *rows, int count)
{
    Init();
    BuildCIDTree(root_, rows, count);
}

CIDListCore::~CIDListCore()
{
    FreeCIDNode(root_);
}

void CIDListCore::Init()
{
    // The root is never drawn; it holds the top-level rows.
    root_.SetExpanded(0);
    pointerX_ = 0;
    pointerY_ = 0;
    headerHeight_ = 20;
    scrollTop_ = 0;
    rowHeight_ = 18;
    focusedNode_ = nullptr;
    titles_ = {QStringLiteral("Property"), QStringLiteral("Label"), QStringLiteral("Value"),
              QStringLiteral("Indicator")};
    columnWidth_ = {200, 50, 50, 50};
    // The picture always has the maximum size; SetListSize only clamps the drawn area into it.
    offScreen_ = QImage(kOffScreenWidth, kOffScreenHeight, QImage::Format_RGB32);
    offScreen_.fill(Qt::white);
    checkBitmap_ = nullptr;
    partialBitmap_ = nullptr;
}

void CIDListCore::SetListSize(int width, int height)
{
    // Sizes are clamped to the off-screen picture; with height 200, firstRowTop_ is 23 and
    // rowsHeight_ 175, so PageRows gives 9.
    width_ = std::clamp(width, 0, kOffScreenWidth);
    height_ = std::clamp(height, 0, kOffScreenHeight);
    dirty_ = 1;
    firstRowTop_ = headerHeight_ + 3;
    rowRight_ = width_ - 14;
    rowsHeight_ = height_ - firstRowTop_ - 2;
}

void CIDListCore::SetPictureRatio(double ratio)
{
    // Ratios below 1 are raised to 1; an unchanged ratio keeps the picture, otherwise a new one
    // replaces it and the list is marked for redraw.
    ratio = ratio > 1.0 ? ratio : 1.0;
    if (ratio == offScreen_.devicePixelRatio())
        return;
    offScreen_ = MakeCanvasPicture(kOffScreenWidth, kOffScreenHeight, ratio);
    dirty_ = 1;
}

void CIDListCore::SetFocusedNode(CIDNode *row)
{
    focusedNode_ = row;
    dirty_ = 1;
}

void CIDListCore::SetTickBitmaps(const QImage *check, const QImage *partial)
{
    // Only the pointers are kept, so the images must outlive their use here; null pointers draw no
    // mark.
    checkBitmap_ = check;
    partialBitmap_ = partial;
}

int CIDListCore::PageRows() const
{
    // Counts whole rows only, so a partial last row does not count; before any geometry the page
    // is 0.
    if (rowHeight_ <= 0 || rowsHeight_ <= 0)
        return 0;
    return rowsHeight_ / rowHeight_;
}

int CIDListCore::BoxCentreX(int depth, int column) const
{
    // Example: depth 1, column 2 gives 20 + 200 + 50 = 270; column 0 gives the indent alone.
    int x = 10 * depth + 10;
    for (int c = 0; c < column && c < kCIDColumns; ++c)
        x += columnWidth_[size_t(c)];
    return x;
}

int CIDListCore::HandleMouse(CIDMouseMessage message, int x, int y, int wheelDelta, bool buttonHeld)
{
    // A wheel turn with a button held is swallowed without scrolling; every wheel message returns
    // 1, the others 0.
    if (message == CIDMouseMessage::Wheel && buttonHeld)
        return 1;
    switch (message) {
    case CIDMouseMessage::Move:
        PointerAt(x, y);
        break;
    case CIDMouseMessage::LeftDown:
        // The pointer is stored first because ClickAt hit-tests the stored position, not these
        // arguments.
        PointerAt(x, y);
        TakeFocus();
        ClickAt();
        break;
    case CIDMouseMessage::LeftUp:
    case CIDMouseMessage::LeftDouble:
        // The second press of a double click toggles nothing.
        PointerAt(x, y);
        break;
    case CIDMouseMessage::Wheel:
        Wheel(wheelDelta);
        return 1;
    default:
        break;
    }
    return 0;
}

void CIDListCore::PointerAt(int x, int y)
{
    pointerX_ = x;
    pointerY_ = y;
}

void CIDListCore::ClickAt()
{
    if (root_.Children().empty())
        return;
    // Returning false ends the walk once an expand box or tick box has been toggled; true moves on
    // to the next row.
    ForEachVisibleRow(root_, [&](const CIDRowVisit &v) {
        // Rows scrolled off above stand behind the header; they take no
        // clicks.
        if (v.number < scrollTop_)
            return true;
        CIDNode *row = v.node;
        const int y = RowTop(v.number);
        const int x0 = RowIndent(v.depth);
        // A press within the row's height moves the focus there, but the walk goes on so the same
        // press can also hit that row's expand or tick box.
        if (y <= pointerY_ && pointerY_ <= y + rowHeight_ - 1 && row != focusedNode_) {
            focusedNode_ = row;
            dirty_ = 1;
            UpdateScrollBar();
        }
        // The expand box spans x0 to x0 + 11 and y + 4 to y + 15, the same square DrawRows draws.
        if (row->ChildCount() > 0 && x0 <= pointerX_ && pointerX_ <= x0 + 11 && y + 4 <= pointerY_
            && pointerY_ <= y + 15) {
            row->ToggleExpanded();
            dirty_ = 1;
            UpdateScrollBar();
            return false;
        }
        const int cy = BoxCentreY(y);
        for (int c = 1; c < kCIDColumns; ++c) {
            const int cx = BoxCentreX(v.depth, c);
            // Each tick box takes hits within 7 pixels of its centre, a 15 x 15 square.
            if (cx - 7 <= pointerX_ && pointerX_ <= cx + 7 && cy - 7 <= pointerY_ && pointerY_ <= cy + 7) {
                row->ToggleTick(c);
                // After one row's tick changes, every tick column is re-aggregated from the root
                // so group marks follow their members.
                for (int a = 1; a < kCIDColumns; ++a)
                    root_.AggregateTick(a);
                dirty_ = 1;
                return false;
            }
        }
        return true;
    });
}

bool CIDListCore::IsListKey(Key key)
{
    switch (key) {
    case Key::Down:
    case Key::Right:
    case Key::Up:
    case Key::Left:
    case Key::PageDown:
    case Key::PageUp:
    case Key::Home:
    case Key::End:
    case Key::Insert:
    case Key::Delete:
    case Key::Space:
        return true;
    default:
        return false;
    }
}

bool CIDListCore::HandleKey(Key key)
{
    // Keys outside IsListKey return false so the caller can handle them.
    if (!IsListKey(key))
        return false;

    const int page = PageRows();
    int counter = 0;
    // Rows are renumbered first so RowIndex and NavigateRow see the current expansion state.
    root_.NumberRows(counter);
    // Without a focus the first top-level row takes it before the key acts; an empty list swallows
    // the key.
    if (focusedNode_ == nullptr) {
        if (root_.Children().empty())
            return true;
        focusedNode_ = root_.Children().front().get();
    }
    dirty_ = 1;
    switch (key) {
    case Key::Space:
        // The scroll bar is refitted only for a group, since only then does the visible row count
        // change.
        focusedNode_->ToggleExpanded();
        if (focusedNode_->ChildCount() > 0)
            UpdateScrollBar();
        break;
    case Key::PageUp:
        focusedNode_ = CIDNode::NavigateRow(root_, focusedNode_, -page);
        break;
    case Key::PageDown:
        focusedNode_ = CIDNode::NavigateRow(root_, focusedNode_, page);
        break;
    case Key::Home:
        focusedNode_ = root_.Children().front().get();
        break;
    // End descends through last children while they are expanded, reaching the last visible row.
    case Key::End: {
        CIDNode *last = root_.Children().back().get();
        while (last->ChildCount() > 0 && last->Expanded())
            last = last->Children().back().get();
        focusedNode_ = last;
        break;
    }
    case Key::Left:
    case Key::Up:
        focusedNode_ = CIDNode::NavigateRow(root_, focusedNode_, -1);
        break;
    case Key::Right:
    case Key::Down:
        focusedNode_ = CIDNode::NavigateRow(root_, focusedNode_, 1);
        break;
    case Key::Insert:
    case Key::Delete:
        // Insert switches the row on and Delete off; ticks are then re-aggregated as in ClickAt.
        focusedNode_->SwitchRow(key == Key::Insert);
        for (int a = 1; a < kCIDColumns; ++a)
            root_.AggregateTick(a);
        break;
    default:
        break;
    }
    if (focusedNode_ == nullptr)
        return true;

    // Scrolls just enough to show the focused row: with a page of 9, scroll top 0 and row 9, the
    // scroll top becomes 1.
    const int r = focusedNode_->RowIndex();
    if (r < scrollTop_)
        scrollTop_ = r;
    if (scrollTop_ + page <= r)
        scrollTop_ = r - page + 1;
    scrollBar_.SetPosition(scrollTop_);
    ScrollBarChanged();
    return true;
}

void CIDListCore::Wheel(int delta)
{
    int p = scrollBar_.Position();
    // A positive delta scrolls up one small step; zero or negative scrolls down; SetPosition keeps
    // the result in range.
    if (delta > 0)
        p -= scrollBar_.SmallChange();
    else
        p += scrollBar_.SmallChange();
    scrollBar_.SetPosition(p);
    ScrollBarChanged();
}

void CIDListCore::UpdateScrollBar()
{
    scrollBar_.Fit(root_.CountRows(), PageRows(), scrollTop_);
    ScrollBarChanged();
}

void CIDListCore::Tick()
{
    // A scroll bar position that differs from scrollTop_ becomes the new scroll top, and the list
    // takes focus.
    if (scrollBar_.Position() != scrollTop_) {
        scrollTop_ = scrollBar_.Position();
        dirty_ = 1;
        TakeFocus();
    }
    if (dirty_)
        Redraw();
}

void CIDListCore::Redraw()
{
    DrawPicture();
    Present();
}

void CIDListCore::DrawPicture()
{
    // The ratio is refreshed before the canvas is made, since a new ratio replaces offScreen_ and
    // would discard a finished drawing.
    SetPictureRatio(ScreenRatio());
    dirty_ = 0;
    TCanvas cv(offScreen_);
    Draw(cv);
}

void CIDListCore::Draw(TCanvas &cv)
{
    const int w = width_;
    const int h = height_;
    const int hh = headerHeight_;

    cv.SetPenColour(tc::clWhite);
    cv.SetBrushColour(tc::clWhite);
    // Order matters: background, then rows, then the header band, which covers rows reaching up
    // into it.
    cv.Rectangle(0, hh + 1, w, h);

    DrawRows(cv);

    cv.SetPenColour(color_);
    cv.SetBrushColour(color_);
    cv.Rectangle(1, 1, w - 2, hh);
    cv.SetFontColour(tc::clBlack);

    int x = 0;
    for (int c = 0; c < kCIDColumns; ++c) {
        const int cw = columnWidth_[size_t(c)];
        // Each title is centred in its column: width 200 and a 60-pixel title start 70 pixels into
        // it.
        cv.TextOut(x + cw / 2 - cv.TextWidth(titles_[size_t(c)]) / 2, 4, titles_[size_t(c)]);
        cv.SetPenColour(tc::clSilver);
        Line(cv, x, 2, x, hh - 1);
        cv.SetPenColour(tc::clWhite);
        Line(cv, x + 1, 2, x + 1, hh - 1);
        cv.SetPenColour(color_);
        Line(cv, x, hh + 1, x, h - 3);
        x += cw;
    }

    // The sunken frame.
    cv.SetPenColour(tc::clGray);
    // Grey top and left with color_ bottom and right form the inner edge; silver and white form
    // the outer one.
    cv.MoveTo(w - 2, 1);
    cv.LineTo(1, 1);
    cv.LineTo(1, h - 2);
    cv.SetPenColour(color_);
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

    cv.SetBrushColour(color_);
}

void CIDListCore::DrawRows(TCanvas &cv)
{
    const int th = cv.TextHeight(QStringLiteral("Q"));
    if (root_.Children().empty())
        return;
    const bool focused = HasInputFocus();
    ForEachVisibleRow(root_, [&](const CIDRowVisit &v) {
        const int y = RowTop(v.number);
        if (y >= height_)
            return false; // every later row lies lower still
        // Rows at or above the top edge are skipped, but the walk continues to the rows below.
        if (y <= 0)
            return true;
        const CIDNode &row = *v.node;
        const int d = v.depth;
        const int x0 = RowIndent(d);

        if (v.node == focusedNode_) {
            // kFocusBar marks the focused row while the list holds input focus, silver otherwise.
            const TColor bar = focused ? kFocusBar : tc::clSilver;
            cv.SetPenColour(bar);
            cv.SetBrushColour(bar);
            cv.Rectangle(x0, y + 1, rowRight_, y + rowHeight_ - 1);
        } else {
            cv.SetBrushColour(tc::clWhite);
        }

        const LiveValueDef *def = GetDef(uint32_t(row.DefId()));
        if (def->Flags == 0)
            cv.SetFontColour(tc::clSilver); // the live value is switched off
        // Text is centred vertically: rowHeight_ 18 and a text height of 13 give y + 2.
        cv.TextOut(x0 + 15, y + (rowHeight_ - th) / 2, row.Name());
        cv.SetFontColour(tc::clBlack);

        // For each ancestor level whose flag is set, a full-height dotted line continues down at x
        // 15 + 10 * level.
        for (int l = 0; l < d; ++l) {
            if (v.laterSibling[size_t(l)]) {
                const int x = 10 + 10 * l + 5;
                DottedLine(cv, x, y, x, y + rowHeight_, kTreeLine);
            }
        }
        // The row's own connector runs the full height when its flag is set, otherwise it stops at
        // the elbow at y + 9, then goes right to x0 + 13.
        const bool later = v.laterSibling[size_t(d)] != 0;
        DottedLine(cv, x0 + 5, y, x0 + 5, later ? y + rowHeight_ : y + 9, kTreeLine);
        DottedLine(cv, x0 + 5, y + 9, x0 + 13, y + 9, kTreeLine);

        const bool group = row.ChildCount() > 0;
        if (group) {
            cv.SetBrushColour(tc::clWhite);
            cv.SetPenColour(tc::clGray);
            // The group box shows a minus sign, with a vertical bar making it a plus while
            // collapsed.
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
            // The tick state picks the mark: on draws checkBitmap_, partial draws partialBitmap_,
            // and any other state or a missing or null image draws none.
            const QImage *mark = state == CIDTickOn ? checkBitmap_
                                 : state == CIDTickPartial ? partialBitmap_
                                                           : nullptr;
            if (mark != nullptr && !mark->isNull())
                cv.Draw(cx - 5, cy - 5, *mark);
        }
        return true;
    });
}
