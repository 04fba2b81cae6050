// The table view's texts: its cells, heads, dimension names and point
// counts, each measured with the control's measuring hooks and given a
// smaller font (a word, at the smallest, an abbreviation) rather than
// running into its neighbour or out of its box.
#include "mapeditor/core/format_number.h"
#include "mapeditor/core/graph2d_layout.h"
#include "mapeditor/core/graph3d_projection.h"
#include "mapeditor/core/graph_scales.h"
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_celleditor.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_spin.h"
#include "mapeditor/core/tab_table.h"
#include "mapeditor/core/tab_text.h"
#include "mapeditor/core/table_metrics.h"
#include "platform/tcanvas.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {

using tabtext::Rect;
using tabtext::Meet;
using tabtext::PlaceAt;

int Trunc(double v)
{
    return int(v);
}

int ValueAt(std::span<const int32_t> v, int i)
{
    return i >= 0 && i < int(v.size()) ? v[std::size_t(i)] : 0;
}

// A box grown by d pixels on every side.
TRect Grown(const TRect &r, int d)
{
    return TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

// Centred in its room (overflowing it evenly when it does not fit).
void CentreInRoom(TabText &t, int w, int h)
{
    PlaceAt(t, t.Room.Left + (t.Room.Width() - w) / 2, t.Room.Top + (t.Room.Height() - h) / 2, w, h);
}

// A value's text without the blanks at its end (an empty unit leaves one):
// what shows is what is measured and centred.
QString Visible(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

bool TabTableView::FillTablePreview()
{
    if (!core_.Current() || !core_.Hover().HoverInterpolation)
        return false;
    const CSheet &s = *core_.Current();
    const TSel &sel = s.Sel();
    if (!sel.IsRect())
        return false;
    const int xCount = std::clamp(s.X().Count(), 0, kMaxColumns);
    const int yCount = std::clamp(s.Y().Count(), 0, kMaxRows);
    std::vector<int32_t> &W = core_.WorkBufferState();
    if (W.size() < std::size_t(kMaxCells))
        W.assign(std::size_t(kMaxCells), 0);
    if (sel.RectTop() == -1 && sel.RectLeft() >= 0 && sel.RectRight() < xCount) {
        for (int i = 0; i < xCount; ++i)
            W[std::size_t(i)] = s.X().ValueAt(i);
        BilinearFillBlock(W.data(), kRowStride, nullptr, nullptr, sel.RectLeft(), 0, sel.RectRight(), 0);
    } else if (sel.RectLeft() == -1 && sel.RectTop() >= 0 && sel.RectBottom() < yCount) {
        for (int j = 0; j < yCount; ++j)
            W[std::size_t(j)] = s.Y().ValueAt(j);
        BilinearFillBlock(W.data(), kRowStride, nullptr, nullptr, sel.RectTop(), 0, sel.RectBottom(), 0);
    } else if (sel.RectLeft() >= 0 && sel.RectTop() >= 0 && sel.RectRight() < xCount &&
               sel.RectBottom() < yCount) {
        for (int j = 0; j < yCount; ++j)
            for (int i = 0; i < xCount; ++i)
                W[std::size_t(j * kRowStride + i)] = s.Data().ValueAt(j * kRowStride + i);
        BilinearFillBlock(W.data(), kRowStride, s.X().NumericAxis() ? s.X().Values().data() : nullptr,
                          s.Y().NumericAxis() ? s.Y().Values().data() : nullptr, sel.RectLeft(), sel.RectTop(),
                          sel.RectRight(), sel.RectBottom());
    }
    // The rectangle's fields mean nothing unless its marks are hovered.
    return true;
}

TRect TabTableView::ItemTextRoom(int column, int row) const
{
    const TabTableLayout &layout = layout_;
    if (!core_.Current())
        return {};
    const CSheet &s = *core_.Current();
    const double cw = layout.ColumnWidth, rh = layout.RowHeight;
    const auto colSpan = [&](int c, int &l, int &r) {
        const int i = s.X().Collapsed() ? 0 : c - s.X().FirstVisible();
        l = Trunc(layout.CellsLeft + i * cw);
        r = Trunc(layout.CellsLeft + (i + 1) * cw);
    };
    const auto rowSpan = [&](int j0, int &t, int &b) {
        const int j = s.Y().Collapsed() ? 0 : j0 - s.Y().FirstVisible();
        t = Trunc(layout.CellsTop + j * rh);
        b = Trunc(layout.CellsTop + (j + 1) * rh);
    };
    int l, r, t, b;
    if (row == -1) {
        colSpan(column, l, r);
        t = layout.TableTop;
        b = layout.TableTop + layout.HeadRowHeight;
    } else if (column == -1) {
        l = layout.TableLeft;
        r = layout.TableLeft + layout.HeadColumnWidth;
        rowSpan(row, t, b);
    } else {
        colSpan(column, l, r);
        rowSpan(row, t, b);
    }
    // l and t are the grid lines; r and b the next ones.
    return Rect(l + 2, t + 1, r - 1, b);
}

void TabTableView::MakeWayForSpinButtons(TabText &t, int tail) const
{
    const TabSpinButtons &spin = core_.Spin();
    if (!spin.SpinShown() || t.Column != spin.SpinColumn() || t.Row != spin.SpinRow() || t.FontSize <= 0 ||
        (t.Kind != tabtext::Kind::Cell && t.Kind != tabtext::Kind::XHead && t.Kind != tabtext::Kind::YHead))
        return;
    // A pixel clear of the buttons.
    const int right = spin.SpinPlusRect().Left - 1 - std::max(0, tail);
    if (t.Box.Right <= right)
        return;
    const int roomW = right - t.Room.Left;
    if (t.Box.Width() <= roomW) {
        const int shift = t.Box.Right - right;
        PlaceAt(t, t.X - shift, t.Y, t.Box.Width(), t.Box.Height());
        return;
    }
    const TRect was = t.Box;
    t.FontSize = std::max(1, t.FontSize - 1);
    const int w = core_.MeasureStyledWidth(t.Text, t.FontSize, t.Bold, t.Italic);
    const int h = core_.MeasureStyledHeight(t.FontSize, t.Bold);
    if (w <= roomW) {
        PlaceAt(t, t.Room.Left + (roomW - w) / 2, was.Top + (was.Height() - h) / 2, w, h);
        return;
    }
    // Not past the control's left edge.
    PlaceAt(t, std::max(0, right - w), was.Top + (was.Height() - h) / 2, w, h);
    t.OwnGround = true;
}

int TabTableView::WidestColumnText()
{
    if (!core_.Current())
        return 0;
    const CSheet &s = *core_.Current();
    const int base = core_.BaseFontSize();
    const int valueSize = std::max(1, Trunc(base * 1.4));
    const int lockedSize = std::max(1, Trunc(base * 1.2));
    const double q = s.Data().Quantum() != 0.0 ? s.Data().Quantum() : 1.0;
    const bool percent = (s.Flags() & SheetFlag::Percent) && s.Mode() != 0 && !s.BaseOnAxes().empty();
    const int yCount = std::clamp(s.Y().Count(), 0, kMaxRows);
    // The values at the ends of the ranges stand for every value the cells
    // and heads may come to show, so that the width does not depend on the
    // values loaded when the layout ran.
    const auto extremes = [](const CAxe &a) {
        return std::array<int, 4>{a.Min(), a.Max(), a.Min() + 1, a.Max() - 1};
    };
    const auto boldWidth = [this](const QString &text, int size, bool italic) {
        return core_.MeasureStyledWidth(text, size, true, italic);
    };
    int widest = 0;
    if (!percent)
        for (int v : extremes(s.Data())) {
            const QString text =
                Visible(FormatNumber(Trunc(v / q), s.Data().Scale() * q, &s.Data().Unit(), s.Data().ShowUnit()));
            widest = std::max(widest, s.Data().Editable() ? boldWidth(text, valueSize, false)
                                                      : boldWidth(text, lockedSize, true));
        }
    if (!s.X().Collapsed() && !s.X().TextIds())
        for (int v : extremes(s.X()))
            widest = std::max(widest, boldWidth(Visible(FormatNumber(v, s.X().Scale(), &s.X().Unit(), 1)),
                                                s.X().Editable() ? valueSize : lockedSize, !s.X().Editable()));
    for (int i = 0; i < layout_.ShownColumns; ++i) {
        const int c = s.X().Collapsed() ? s.X().CursorIndex() : s.X().FirstVisible() + i;
        if (c < 0 || c >= kMaxColumns)
            continue;
        for (int r = 0; r < yCount; ++r) {
            if (s.Y().Collapsed() && r != s.Y().CursorIndex())
                continue;
            const int value = s.Data().ValueAt(r * kRowStride + c);
            const QString text = percent ? FormatNumber(value, 1.0, nullptr, 0)
                                         : Visible(FormatNumber(Trunc(value / q), s.Data().Scale() * q,
                                                                &s.Data().Unit(), s.Data().ShowUnit()));
            widest = std::max(widest, s.Data().Editable() ? boldWidth(text, valueSize, false)
                                                      : boldWidth(text, lockedSize, true));
        }
        if (s.X().Collapsed())
            continue;
        const int head = s.X().ValueAt(c);
        if (s.X().TextIds())
            widest = std::max(widest, boldWidth(Visible(TranslateTextById(3, uint32_t(head), LanguageIndex)),
                                                base, false));
        else
            widest = std::max(widest, boldWidth(Visible(FormatNumber(head, s.X().Scale(), &s.X().Unit(), 1)),
                                                s.X().Editable() ? valueSize : lockedSize, !s.X().Editable()));
    }
    return widest;
}

namespace {

// What the passes of TableTexts share: the current sheet, where its shown
// part lies and the font sizes of its values.
struct TableTextPass : TableMetrics {
    TabCoreFace &tab;
    const bool preview; // the interpolation preview in WorkBuffer is shown
    std::vector<TabText> &out;
    const int valueSize, lockedSize; // of editable and of locked values

    TableTextPass(TabCoreFace &t, bool previewShown, std::vector<TabText> &texts)
        : TableMetrics(t)
        , tab(t)
        , preview(previewShown)
        , out(texts)
        , valueSize(std::max(1, Trunc(t.BaseFontSize() * 1.4)))
        , lockedSize(std::max(1, Trunc(t.BaseFontSize() * 1.2)))
    {
    }
    // The cell editor is open on this item.
    bool Editing(int c, int r) const
    {
        return tab.Editor().EditOpen() && tab.Editor().EditColumn() == c && tab.Editor().EditRow() == r;
    }
};

bool AllSelected(int n, int total)
{
    return total > 0 && n >= total;
}

// A dimension name in the label font, white when its whole axis is selected.
TabText NameText(const TableTextPass &p, tabtext::Kind kind, const QString &text, bool all)
{
    TabText t;
    t.Kind = kind;
    t.Text = text;
    t.FontSize = std::max(1, p.s.LabelFontSize());
    t.Bold = true;
    t.Colour = all ? 0xFFFFFF : 0x000000;
    return t;
}

// A white name stands one pixel right of and below its place.
void ShiftIfAllSelected(TabText &t)
{
    if (t.Colour == 0xFFFFFF) {
        t.X += 1;
        t.Y += 1;
        t.Box = Rect(t.Box.Left + 1, t.Box.Top + 1, t.Box.Right + 1, t.Box.Bottom + 1);
    }
}

// A name fitted into its room and centred there.
void CentreName(TabCoreFace &tab, TabText &t)
{
    tab.FitWord(t.Text, t.FontSize, true, t.Room.Width(), t.Room.Height());
    CentreInRoom(t, tab.MeasureStyledWidth(t.Text, t.FontSize, true),
                 tab.MeasureStyledHeight(t.FontSize, true));
    ShiftIfAllSelected(t);
}

// The X axis's name in the corner, into xName (true); with X collapsed the
// data's name over the single column instead, straight into the texts.
bool LayOutXName(TableTextPass &p, TabText &xName)
{
    const CSheet &s = p.s;
    const TSel &sel = s.Sel();
    const TabTableLayout &Layout = p.tab.Table().Layout();
    const int HC = p.HC, HR = p.HR;
    if (!p.xc) {
        int nX = 0;
        for (int i = 0; i < p.xCount; ++i)
            nX += sel.GetFlags(i, -1) ? 1 : 0;
        xName = NameText(p, tabtext::Kind::XName, TranslateText(3, s.X().Name(), LanguageIndex),
                         AllSelected(nX, p.xCount));
        if (p.yc) {
            // The whole corner above the single row.
            xName.Room = Rect(Layout.TableLeft + 2, Layout.TableTop + 1, Layout.CellsLeft - 2,
                              Layout.TableTop + HR - 1);
            CentreName(p.tab, xName);
        } else {
            // Right-aligned at the top, over the diagonal.
            xName.Room = Rect(Layout.TableLeft + 2, Layout.TableTop, Layout.CellsLeft - 2,
                              Layout.TableTop + HR);
        }
        return true;
    }
    int n = 0;
    for (int j = 0; j < p.yCount; ++j)
        n += sel.GetFlags(s.X().CursorIndex(), j) ? 1 : 0;
    TabText t = NameText(p, tabtext::Kind::ColumnName, TranslateText(3, s.Data().Name(), LanguageIndex),
                         AllSelected(n, p.yCount));
    const int x = Layout.TableLeft + HC + 2, y = Layout.CellsTop - 30;
    const int w = Trunc(Layout.CellsLeft + p.cw - x);
    t.Room = Rect(x + 2, y + 1, x + w - 2, y + 27);
    CentreName(p.tab, t);
    p.out.push_back(t);
    return false;
}

// The Y axis's name in the corner, into yName (true); with Y collapsed the
// data's name beside the single row instead, straight into the texts.
bool LayOutYName(TableTextPass &p, TabText &yName)
{
    const CSheet &s = p.s;
    const TSel &sel = s.Sel();
    const TabTableLayout &Layout = p.tab.Table().Layout();
    const int HC = p.HC, HR = p.HR;
    const double rh = p.rh;
    if (!p.yc) {
        int nY = 0;
        for (int j = 0; j < p.yCount; ++j)
            nY += sel.GetFlags(-1, j) ? 1 : 0;
        yName = NameText(p, tabtext::Kind::YName, TranslateText(3, s.Y().Name(), LanguageIndex),
                         AllSelected(nY, p.yCount));
        if (p.xc) {
            yName.Room = Rect(Layout.TableLeft + 2, Layout.CellsTop - 29, Layout.TableLeft + HC - 2,
                              Layout.CellsTop - 1);
            CentreName(p.tab, yName);
        } else {
            // Left-aligned at the bottom, under the diagonal.
            yName.Room = Rect(Layout.TableLeft + 3, Layout.TableTop + 2, Layout.TableLeft + HC - 1,
                              Layout.CellsTop - 1);
        }
        return true;
    }
    int n = 0;
    for (int i = 0; i < p.xCount; ++i)
        n += sel.GetFlags(i, s.Y().CursorIndex()) ? 1 : 0;
    TabText t = NameText(p, tabtext::Kind::RowName, TranslateText(3, s.Data().Name(), LanguageIndex),
                         AllSelected(n, p.xCount));
    const int y = Layout.TableTop + HR + 2;
    t.Room =
        Rect(Layout.TableLeft + 3, y + 1, Layout.CellsLeft - 3, Trunc(Layout.CellsTop + rh) - 1);
    p.tab.FitWord(t.Text, t.FontSize, true, t.Room.Width(), t.Room.Height());
    const int tw = p.tab.MeasureStyledWidth(t.Text, t.FontSize, true);
    const int th = p.tab.MeasureStyledHeight(t.FontSize, true);
    const int ty = std::clamp(Trunc(Layout.CellsTop + (rh - th) / 2), t.Room.Top,
                              std::max(t.Room.Top, t.Room.Bottom - th));
    PlaceAt(t, t.Room.Left + (t.Room.Width() - tw) / 2, ty, tw, th);
    ShiftIfAllSelected(t);
    p.out.push_back(t);
    return false;
}

// The two corner names share one size at which each fits its part of the
// corner and they stay apart.
void FitCornerNames(TableTextPass &p, TabText &xName, TabText &yName)
{
    TabCoreFace &tab = p.tab;
    const TabTableLayout &Layout = tab.Table().Layout();
    const int labelSize = std::max(1, p.s.LabelFontSize());
    const QString ox = xName.Text, oy = yName.Text;
    const auto fitted = [&](const QString &text, const TRect &room, int &sz) {
        QString t = text;
        tab.FitWord(t, sz, true, room.Width(), room.Height());
        return t;
    };
    const auto place = [&](int sz, const QString &a, const QString &b) {
        const int h = tab.MeasureStyledHeight(sz, true);
        const int wx = tab.MeasureStyledWidth(a, sz, true),
                  wy = tab.MeasureStyledWidth(b, sz, true);
        PlaceAt(xName, Layout.CellsLeft - wx - 3, Layout.TableTop, wx, h);
        PlaceAt(yName, Layout.TableLeft + 5, Layout.CellsTop - 5 - h, wy, h);
        xName.Text = a;
        yName.Text = b;
        xName.FontSize = yName.FontSize = sz;
        return !Meet(Grown(xName.Box, 1), yName.Box);
    };
    int size = labelSize, ySize = labelSize;
    fitted(ox, xName.Room, size);
    fitted(oy, yName.Room, ySize);
    size = std::min(size, ySize);
    QString xt, yt;
    for (;;) {
        int a = size, b = size;
        xt = fitted(ox, xName.Room, a);
        yt = fitted(oy, yName.Room, b);
        if (place(size, xt, yt) || size <= kMinTextFontSize)
            break;
        --size;
    }
    // Still in each other's way at the smallest size: the longer word is
    // abbreviated until they part.
    while (!place(size, xt, yt)) {
        QString &longer = xt.size() >= yt.size() ? xt : yt;
        if (longer.size() <= 1)
            break;
        const bool abbreviated = longer.endsWith(kEllipsis);
        longer.chop(abbreviated ? 2 : 1);
        longer = longer.trimmed() + kEllipsis;
    }
    ShiftIfAllSelected(xName);
    ShiftIfAllSelected(yName);
}

// The axes' names, or the data's name beside a collapsed axis.
void LayOutDimensionNames(TableTextPass &p)
{
    TabText xName, yName;
    const bool haveX = LayOutXName(p, xName);
    const bool haveY = LayOutYName(p, yName);
    if (haveX && haveY)
        FitCornerNames(p, xName, yName);
    if (haveX && !xName.Text.isEmpty())
        p.out.push_back(xName);
    if (haveY && !yName.Text.isEmpty())
        p.out.push_back(yName);
}

// The cell editor's text stands where its caret was placed.
void PlaceEditorText(const TableTextPass &p, TabText &t)
{
    const TabCellEditor &e = p.tab.Editor();
    t.Text = e.EditText();
    t.FontSize = e.EditFontSize() > 0 ? e.EditFontSize() : p.valueSize;
    t.Bold = true;
    t.Italic = false;
    t.Colour = 0x000000;
    PlaceAt(t, e.EditTextLeft(), e.EditTextTop(), p.tab.MeasureStyledWidth(t.Text, t.FontSize, true),
            e.EditTextHeight());
    t.OwnGround = t.Box.Left < t.Room.Left;
}

// Texts of one kind share the largest size at which all of them fit.
// widths, when given, holds each text's width at its own size (-1 for
// none), so that a text whose size stays is not measured again. A text
// with font size -1 is the cell editor's.
void FinishAtOneSize(TableTextPass &p, std::vector<TabText> &texts, int size,
                     const std::vector<int> *widths)
{
    for (std::size_t k = 0; k < texts.size(); ++k) {
        TabText &t = texts[k];
        if (t.FontSize < 0) {
            PlaceEditorText(p, t);
        } else {
            const bool same = t.FontSize <= size;
            t.FontSize = std::min(t.FontSize, size);
            const int w = same && widths && (*widths)[k] >= 0
                              ? (*widths)[k]
                              : p.tab.MeasureStyledWidth(t.Text, t.FontSize, t.Bold, t.Italic);
            CentreInRoom(t, w, p.tab.MeasureStyledHeight(t.FontSize, t.Bold));
        }
        p.out.push_back(t);
    }
}

// The values of the shown cells (the interpolation preview where it is
// shown), all at one size.
void LayOutCellValues(TableTextPass &p)
{
    TabCoreFace &tab = p.tab;
    const CSheet &s = p.s;
    const TSel &sel = s.Sel();
    const std::vector<int32_t> &work = tab.WorkBuffer();
    const double q = s.Data().Quantum() != 0.0 ? s.Data().Quantum() : 1.0;
    const bool percent = (s.Flags() & SheetFlag::Percent) && s.Mode() != 0 && !s.BaseOnAxes().empty();
    const bool editable = s.Data().Editable() != 0;
    std::vector<TabText> cells;
    std::vector<int> widths;
    int size = editable ? p.valueSize : p.lockedSize;
    const int cellHeight = tab.MeasureStyledHeight(size, true);
    for (int j = 0; j < tab.Table().Layout().ShownRows; ++j)
        for (int i = 0; i < tab.Table().Layout().ShownColumns; ++i) {
            const int c = p.XIndex(i), r = p.YIndex(j);
            if (c < 0 || c >= kMaxColumns || r < 0 || r >= kMaxRows)
                continue;
            TabText t;
            t.Kind = tabtext::Kind::Cell;
            t.Column = c;
            t.Row = r;
            t.Room = tab.Table().ItemTextRoom(c, r);
            if (p.Editing(c, r)) {
                t.FontSize = -1;
                cells.push_back(t);
                widths.push_back(-1);
                continue;
            }
            const int index = r * kRowStride + c;
            const int value = s.Data().ValueAt(index);
            const uint16_t f = sel.GetFlags(c, r);
            const bool usePreview =
                p.preview && (f & TSel::FlagSelected) && !(f & TSel::FlagCorner);
            const int shown = usePreview ? ValueAt(work, index) : value;
            if (percent)
                t.Text = FormatNumber(shown, 1.0, nullptr, 0);
            else
                t.Text = Visible(FormatNumber(Trunc(shown / q), s.Data().Scale() * q, &s.Data().Unit(),
                                              s.Data().ShowUnit()));
            t.Bold = true;
            t.Italic = !editable;
            t.FontSize = editable ? p.valueSize : p.lockedSize;
            t.Colour =
                !editable ? 0x808080 : (usePreview && shown != value ? tab.Colours()[8] : 0x000000);
            const int w = tab.MeasureStyledWidth(t.Text, t.FontSize, true, t.Italic);
            if (w > t.Room.Width() || cellHeight > t.Room.Height())
                size = std::min(size, tab.FitFontSize(t.Text, t.FontSize, true, t.Italic,
                                                      t.Room.Width(), t.Room.Height()));
            cells.push_back(t);
            widths.push_back(w);
        }
    FinishAtOneSize(p, cells, size, &widths);
}

// The one size of an axis's word heads: a name too long even in the
// smallest font is shown by its short word, where it has one; the others
// are fitted (abbreviated at the smallest size) into the smallest room.
int WordHeadsSize(TabCoreFace &tab, const CAxe &axis, bool x, std::vector<TabText> &texts, int start,
                  int roomW, int roomH)
{
    for (TabText &t : texts) {
        if (t.FontSize <= 0 || tab.FitFontSize(t.Text, start, true, false, roomW, roomH) >=
                                   std::min(start, kMinTextFontSize))
            continue;
        const int id = axis.ValueAt(x ? t.Column : t.Row);
        const QString word = Visible(TranslateTextById(3, uint32_t(id + 1), LanguageIndex));
        if (!word.isEmpty() && word != QLatin1String(lng::kNotFound))
            t.Text = word;
    }
    int size = start;
    for (const TabText &t : texts)
        if (t.FontSize > 0) {
            QString word = t.Text;
            int z = start;
            tab.FitWord(word, z, true, roomW, roomH);
            size = std::min(size, z);
        }
    for (TabText &t : texts)
        if (t.FontSize > 0 && t.FontSize > size) {
            t.FontSize = size;
            tab.FitWord(t.Text, t.FontSize, true, roomW, roomH);
        }
    return size;
}

// The shown X heads (kind XHead) or Y heads (YHead): values or words, all
// at one size for the whole axis, scrolled-out values included, so that
// the heads keep their size while the table scrolls.
void LayOutAxisHeads(TableTextPass &p, const CAxe &axis, tabtext::Kind kind, int shownCount)
{
    TabCoreFace &tab = p.tab;
    const TSel &sel = p.s.Sel();
    const std::vector<int32_t> &work = tab.WorkBuffer();
    const bool x = kind == tabtext::Kind::XHead;
    const int count = x ? p.xCount : p.yCount;
    const bool words = axis.TextIds() != 0;
    const bool editable = axis.Editable() != 0 || words;
    const int start = words ? tab.BaseFontSize() : (editable ? p.valueSize : p.lockedSize);
    const auto textOf = [&](int index, bool previewed) {
        if (words)
            return Visible(
                TranslateTextById(3, uint32_t(axis.ValueAt(index)), LanguageIndex));
        const int v = previewed ? ValueAt(work, index) : axis.ValueAt(index);
        return Visible(FormatNumber(v, axis.Scale(), &axis.Unit(), 1));
    };
    std::vector<TabText> texts;
    int roomW = INT_MAX, roomH = INT_MAX;
    for (int k = 0; k < shownCount; ++k) {
        const int index = x ? p.XIndex(k) : p.YIndex(k);
        if (index < 0 || index >= (x ? kMaxColumns : kMaxRows))
            continue;
        TabText t;
        t.Kind = kind;
        t.Column = x ? index : -1;
        t.Row = x ? -1 : index;
        t.Room = tab.Table().ItemTextRoom(t.Column, t.Row);
        roomW = std::min(roomW, t.Room.Width());
        roomH = std::min(roomH, t.Room.Height());
        if (p.Editing(t.Column, t.Row)) {
            t.FontSize = -1;
            texts.push_back(t);
            continue;
        }
        const uint16_t f = sel.GetFlags(t.Column, t.Row);
        const bool block = x ? sel.RectTop() == -1 : sel.RectLeft() == -1;
        const bool usePreview =
            !words && p.preview && block && (f & TSel::FlagSelected) && !(f & TSel::FlagCorner);
        t.Text = textOf(index, usePreview);
        t.Bold = true;
        t.Italic = !editable;
        t.FontSize = start;
        t.Colour = !editable ? 0x808080
                             : (usePreview && ValueAt(work, index) != axis.ValueAt(index)
                                    ? tab.Colours()[8]
                                    : 0x000000);
        texts.push_back(t);
    }
    if (roomW == INT_MAX)
        return;
    int size = start;
    if (words) {
        size = WordHeadsSize(tab, axis, x, texts, start, roomW, roomH);
    } else {
        for (int index = 0; index < count; ++index)
            size = std::min(
                size, tab.FitFontSize(textOf(index, false), start, true, !editable, roomW, roomH));
        for (const TabText &t : texts)
            if (t.FontSize > 0)
                size =
                    std::min(size, tab.FitFontSize(t.Text, start, true, !editable, roomW, roomH));
    }
    FinishAtOneSize(p, texts, size, nullptr);
}

// The point counts of resizable axes: under the Y heads, and read upward
// right of the X heads.
void LayOutPointCounts(TableTextPass &p)
{
    TabCoreFace &tab = p.tab;
    const CSheet &s = p.s;
    const TabTableLayout &Layout = tab.Table().Layout();
    const double W = Layout.ShownColumns * p.cw, H = Layout.ShownRows * p.rh;
    const auto count = [&](int n) {
        TabText t;
        t.Kind = tabtext::Kind::PointCount;
        t.Text = QStringLiteral("(%1)").arg(n);
        t.FontSize = 10;
        t.Bold = true;
        t.Room = Rect(0, 0, tab.Width(), tab.Height());
        return t;
    };
    if (s.Y().Resizable() && !p.yc) {
        TabText t = count(s.Y().Count());
        const int w = tab.MeasureStyledWidth(t.Text, 10, true),
                  h = tab.MeasureStyledHeight(10, true);
        PlaceAt(t, Layout.TableLeft + (p.HC - w) / 2, Trunc(Layout.CellsTop + H + 2.0), w, h);
        p.out.push_back(t);
    }
    if (s.X().Resizable() && !p.xc) {
        TabText t = count(s.X().Count());
        const int w = tab.MeasureStyledWidth(t.Text, 10, true),
                  h = tab.MeasureStyledHeight(10, true);
        t.Orientation = 900;
        // Read upward: the text runs up from (X, Y) and covers h pixels to its right.
        t.X = Trunc(Layout.CellsLeft + W + 2.0);
        t.Y = Layout.TableTop + (w + p.HR) / 2;
        t.Box = Rect(t.X, t.Y - w, t.X + h, t.Y);
        p.out.push_back(t);
    }
}

} // namespace

std::vector<TabText> TabTableView::TableTexts(bool preview)
{
    std::vector<TabText> out;
    if (!core_.Current())
        return out;
    // The cell editor follows the +/- buttons that came or went since it
    // was placed.
    if (core_.Editor().EditOpen())
        core_.Editor().FollowItem();
    TableTextPass pass(core_, preview, out);
    LayOutDimensionNames(pass);
    LayOutCellValues(pass);
    if (!pass.xc)
        LayOutAxisHeads(pass, core_.Current()->X(), tabtext::Kind::XHead, layout_.ShownColumns);
    if (!pass.yc)
        LayOutAxisHeads(pass, core_.Current()->Y(), tabtext::Kind::YHead, layout_.ShownRows);
    LayOutPointCounts(pass);
    // The text of the item the +/- buttons stand in makes way for them (the
    // cell editor's made way as it was placed); one that runs over its
    // neighbour is drawn after it.
    if (core_.Spin().SpinShown())
        for (TabText &t : out)
            if (t.FontSize > 0 && !pass.Editing(t.Column, t.Row))
                MakeWayForSpinButtons(t);
    std::stable_partition(out.begin(), out.end(), [](const TabText &t) { return !t.OwnGround; });
    return out;
}
