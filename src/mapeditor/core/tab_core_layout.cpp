// Which view is shown, where every element of the control goes, and which
// hot zones are enabled.
#include "mapeditor/core/tab_core.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cmath>

namespace {

// Negative sums move up, not down: Trunc(-2.7) gives -2 where std::floor would give -3.
int Trunc(double v)
{
    return int(v); // toward zero
}

} // namespace

void TTabCore::Render()
{
    // Without a window there is nothing to draw; the request is served.
    rendering_ = 0;
    redrawRequest_ = {};
}

// Bold adds a tenth of the plain width, with integer division, so 95 pixels plain gives 104 bold;
// italic leaves the width as it is.
int TTabCore::MeasureStyledWidth(const QString &text, int fontSize, bool bold, bool italic)
{
    (void)italic;
    int w = TextWidth(text, fontSize);
    if (bold)
        w += w / 10;
    return w;
}

// Converts points to pixels at 96 per 72, rounding half up, and adds 3 pixels: size 9 gives (864 +
// 36) / 72 + 3 = 15. Sizes below 1 count as 1.
int TTabCore::MeasureStyledHeight(int fontSize, bool bold)
{
    (void)bold;
    return (std::max(1, fontSize) * 96 + 36) / 72 + 3;
}

// Counts the views the creation flags allow, from 0 to 3. LayoutControls reserves no view buttons
// when this is 1.
int TTabCore::AllowedViewCount() const
{
    int views = 0;
    if (createFlags_ & CreateFlag::TableView)
        ++views;
    if (createFlags_ & CreateFlag::Graph2D)
        ++views;
    if (createFlags_ & CreateFlag::Graph3D)
        ++views;
    return views;
}

// The highest bit set in mask wins: Graph3D over Graph2D over Table. An empty mask keeps the
// present mode. A view that is not allowed moves on to Graph2D, then Graph3D, and from there back
// to Table, then Graph2D, then None. For example, with only TableView allowed, a Graph2D mask ends
// on Table.
TabViews TTabCore::SetViewMode(TabViews mask)
{
    const TabTableLayout &layout = table_.Layout();
    if (mask & TabView::Table)
        viewMode_ = TabView::Table;
    if (mask & TabView::Graph2D)
        viewMode_ = TabView::Graph2D;
    if (mask & TabView::Graph3D)
        viewMode_ = TabView::Graph3D;
    if (viewMode_ == TabView::Table && !(createFlags_ & CreateFlag::TableView))
        viewMode_ = TabView::Graph2D;
    if (viewMode_ == TabView::Graph2D && !(createFlags_ & CreateFlag::Graph2D))
        viewMode_ = TabView::Graph3D;
    if (viewMode_ == TabView::Graph3D && !(createFlags_ & CreateFlag::Graph3D)) {
        // None of the views up from the chosen one is allowed.
        if (createFlags_ & CreateFlag::TableView)
            viewMode_ = TabView::Table;
        else if (createFlags_ & CreateFlag::Graph2D)
            viewMode_ = TabView::Graph2D;
        else
            viewMode_ = TabView::None;
    }
    shownViews_ = viewMode_;
    zones_.ShowViews(shownViews_);

    // The graph axes follow the current sheet before the graph area is set.
    graph_.TakeSheetAxes();
    const int left = layout.MarginLeft, top = layout.MarginTop, rightMargin = layout.MarginRight,
              bottomMargin = layout.MarginBottom;
    auto setArea = [this](int l, int rm, int t, int bm) { graph_.SetGraphArea(l, rm, t, bm); };
    // The table view also shows a 2-D graph when there is room for it: below the table when each
    // row would get more than 100 free pixels, or else to its right when each column would.
    if (viewMode_ == TabView::Table && current_) {
        const CSheet &s = *current_;
        const int cols = s.X().Collapsed() ? 1 : s.X().Count();
        const int rows = s.Y().Collapsed() ? 1 : s.Y().Count();
        // The table's right edge is the cells' left plus the column widths plus 5, plus the
        // vertical scroll bar's width when rows overflow.
        int tableRight = Trunc(cols * layout.ColumnWidth + layout.CellsLeft + 5.0);
        if (!s.Y().Collapsed() && s.Y().Count() > table_.VisibleRows())
            tableRight += zones_.VScroll().Right() - zones_.VScroll().Left();
        int tableBottom = Trunc(rows * layout.RowHeight + layout.CellsTop + 5.0);
        if (!s.X().Collapsed() && s.X().Count() > table_.VisibleColumns())
            tableBottom += zones_.HScroll().Bottom() - zones_.HScroll().Top();
        const int freeW = width_ - tableRight - rightMargin;
        const int freeH = height_ - tableBottom - bottomMargin;
        const int perCol = s.X().Collapsed() ? freeW : (s.X().Count() > 0 ? freeW / s.X().Count() : freeW);
        int perRow;
        // Rows are weighted by two thirds, so the free height per row is freeH * 1.5 / rows: 300
        // free pixels over 4 rows gives 112, which puts the graph below.
        if (s.Y().Collapsed())
            perRow = Trunc(freeH * 1.5);
        else
            perRow = s.Y().Count() > 0 ? Trunc(freeH / (s.Y().Count() * 2.0 / 3.0)) : freeH;
        if (perRow > 100) {
            setArea(left, rightMargin, tableBottom, bottomMargin);
            shownViews_ |= TabView::Graph2D;
        } else if (perCol > 100) {
            setArea(tableRight, rightMargin, top, bottomMargin);
            shownViews_ |= TabView::Graph2D;
        }
    } else if (viewMode_ == TabView::Graph2D) {
        setArea(left, rightMargin, top, bottomMargin);
    } else if (viewMode_ == TabView::Graph3D) {
        setArea(left, rightMargin, top, bottomMargin);
    }
    zones_.PlacePresets(viewMode_ == TabView::Graph3D, left, top);
    // Any non-zero mask asks the graphs to recompute their scales, even when the mode did not
    // change.
    if (mask != 0)
        redrawRequest_ |= RedrawFlag::Scales;
    return mask;
}


// Both axes (3) are used by default. A collapsed Y leaves only the first (1) and a collapsed X
// only the second (2); X wins when both are collapsed. current_ must not be null.
void TTabCore::UseSheetAxes()
{
    int axes = 3;
    if (current_->Y().Collapsed())
        axes = 1;
    if (current_->X().Collapsed())
        axes = 2;
    graph_.SetAxesInUse(axes);
}

void TTabCore::LayoutControls()
{
    TabTableLayout layout = table_.Layout();
    const bool zonesRow = (createFlags_ & CreateFlag::HotZones) != 0;
    int block = 0;
    if (zonesRow) {
        int useButtons = 0;
        // One button more than the largest use-option count over the sheets, or 0 when no sheet
        // has options.
        for (int i = 0; i < sheetCount_ && i < kMaxSheets; ++i) {
            const int n = UseOptionCount(sheets_[std::size_t(i)]);
            if (n != 0)
                useButtons = std::max(useButtons, n + 1);
        }
        int views = AllowedViewCount();
        if (views == 1)
            views = 0;
        // The width of the hot zone block is 75 per use button, 63 per view button and 123 fixed:
        // 4 buttons and 3 views give 300 + 189 + 123 = 612.
        block = useButtons * 75 + views * 63 + 123;
    }
    layout.Margin = 10;
    layout.MarginLeft = 10;
    layout.MarginTop = 10;
    layout.MarginRight = 27;
    layout.MarginBottom = 27;
    int y0 = 5;
    const int hx = width_ - layout.MarginRight - block;
    // The tab strip drops to a second line (y0 = 25) when the tab widths plus 2 exceed hx - 10.
    if (sheetCount_ > 1) {
        int tabs = 2;
        for (const auto &tab : SheetTabWidths(*this).Tabs)
            tabs += tab.second;
        if (hx - 10 < tabs)
            y0 = 25;
        layout.MarginTop = y0 + 20;
    }
    // Hot zones need 31 pixels below y0 and a title line needs 20; otherwise the tab strip's
    // margin or the default 10 stays.
    if (zonesRow)
        layout.MarginTop = y0 + 31;
    else if (createFlags_ & CreateFlag::TitleLine)
        layout.MarginTop = y0 + 20;

    layout.TableLeft = layout.MarginLeft;
    layout.TableTop = layout.MarginTop;
    // The height left after the top, band and bottom margins is shared by the visible rows plus
    // the head row.
    layout.HeadRowHeight =
        (height_ - layout.TableTop - layout.BandSize - layout.MarginBottom) / (table_.VisibleRows() + 1);
    layout.CellsLeft = layout.TableLeft + layout.HeadColumnWidth + layout.BandSize;
    layout.CellsTop = layout.TableTop + layout.HeadRowHeight + layout.BandSize;
    // At least one visible column or row is counted, so the division never meets zero.
    layout.ColumnWidth =
        float(width_ - layout.CellsLeft - layout.MarginRight) / float(std::max(1, table_.VisibleColumns()));
    layout.RowHeight =
        float(height_ - layout.CellsTop - layout.MarginBottom) / float(std::max(1, table_.VisibleRows()));
    table_.SetLayout(layout);

    // The caret, zones and table are placed only after SetLayout has stored the new geometry.
    if (editor_.EditOpen())
        editor_.PlaceEditCaret();

    zones_.LayoutZones(hx, y0);

    zones_.UpdateCornerButtons(1);
    table_.LayoutTable();
}

// True when the pointer is between TableLeft - 10 and TableLeft + 2 across, and from 2 pixels
// above the last shown row's bottom to 12 pixels below that point.
bool TTabCore::OverViewSwitchGlyph() const
{
    const TabTableLayout &layout = table_.Layout();
    if (!current_)
        return false;
    // A collapsed Y shows one row; otherwise the count is the visible rows, capped at the sheet's
    // row count.
    const int n = current_->Y().Collapsed() ? 1 : std::min(table_.VisibleRows(), current_->Y().Count());
    const int e = Trunc(layout.CellsTop + n * double(layout.RowHeight) - 2);
    return pointer_.MouseX >= layout.TableLeft - 10 && pointer_.MouseX < layout.TableLeft + 2 &&
           pointer_.MouseY >= e && pointer_.MouseY <= e + 12;
}
