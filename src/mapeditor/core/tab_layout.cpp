// Which view is shown, where every element of the control goes, and which
// hot zones are enabled.
#include "mapeditor/core/tab_core.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cmath>

namespace {

// Every pixel edge derived from the float column width and row height goes through this, so 3 *
// 40.5 + 60 + 5.0 = 186.5 becomes 186, while a negative offset such as -2.7 becomes -2 rather than
// -3.
int Trunc(double v)
{
    return int(v); // toward zero
}

} // namespace

void TTabCore::Render()
{
    // Without a window there is nothing to draw; the request is served.
    rendering_ = 0;
    // Clearing the request drops every pending flag at once, including the Scales flag that
    // SetViewMode raises.
    redrawRequest_ = {};
}

int TTabCore::MeasureStyledWidth(const QString &text, int fontSize, bool bold, bool italic)
{
    (void)italic;
    // The italic flag does not change the width; bold adds a tenth by integer division, so a width
    // of 57 becomes 62 and anything under 10 gains nothing.
    int w = TextWidth(text, fontSize);
    if (bold)
        w += w / 10;
    return w;
}

int TTabCore::MeasureStyledHeight(int fontSize, bool bold)
{
    (void)bold;
    // Points become pixels at 96 per 72, with the +36 rounding half up before the divide, plus 3
    // pixels of padding; size 12 gives (1152 + 36) / 72 = 16, then 19. A size below 1 counts as 1.
    return (std::max(1, fontSize) * 96 + 36) / 72 + 3;
}

int TTabCore::AllowedViewCount() const
{
    // Counts the creation flags for the table, the 2D graph and the 3D graph, so the result is 0
    // to 3; LayoutControls drops a lone view's button.
    int views = 0;
    if (createFlags_ & CreateFlag::TableView)
        ++views;
    if (createFlags_ & CreateFlag::Graph2D)
        ++views;
    if (createFlags_ & CreateFlag::Graph3D)
        ++views;
    return views;
}

TabViews TTabCore::SetViewMode(TabViews mask)
{
    const TabTableLayout &layout = table_.Layout();
    // When several bits are set, the later tests win, so Table | Graph3D picks Graph3D. A mask
    // with none of the three bits keeps the previous mode and only re-checks it against the
    // creation flags.
    if (mask & TabView::Table)
        viewMode_ = TabView::Table;
    if (mask & TabView::Graph2D)
        viewMode_ = TabView::Graph2D;
    if (mask & TabView::Graph3D)
        viewMode_ = TabView::Graph3D;
    // A view that was not created falls forward, from Table to Graph2D to Graph3D. From Graph3D it
    // wraps back to the first created view, or to None when no view was created.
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
    // Starts as the single chosen mode; the table branch below may add Graph2D when a graph fits
    // beside or under the table.
    shownViews_ = viewMode_;
    zones_.ShowViews(shownViews_);

    TakeSheetAxes();
    const int left = layout.MarginLeft, top = layout.MarginTop, rightMargin = layout.MarginRight,
              bottomMargin = layout.MarginBottom;
    auto setArea = [this](int l, int rm, int t, int bm) { graph_.SetGraphArea(l, rm, t, bm); };
    if (viewMode_ == TabView::Table && current_) {
        const CSheet &s = *current_;
        const int cols = s.X().Collapsed() ? 1 : s.X().Count();
        const int rows = s.Y().Collapsed() ? 1 : s.Y().Count();
        // Right edge of the table, for example 4 columns of 50 with CellsLeft 60 gives 4 * 50 + 60
        // + 5 = 265. The vertical bar's width is added only when the rows overflow the visible
        // ones.
        int tableRight = Trunc(cols * layout.ColumnWidth + layout.CellsLeft + 5.0);
        if (!s.Y().Collapsed() && s.Y().Count() > table_.VisibleRows())
            tableRight += zones_.VScroll().Right() - zones_.VScroll().Left();
        int tableBottom = Trunc(rows * layout.RowHeight + layout.CellsTop + 5.0);
        if (!s.X().Collapsed() && s.X().Count() > table_.VisibleColumns())
            tableBottom += zones_.HScroll().Bottom() - zones_.HScroll().Top();
        const int freeW = width_ - tableRight - rightMargin;
        const int freeH = height_ - tableBottom - bottomMargin;
        // Free width per column and free height per two thirds of a row decide whether a graph
        // fits. With 3 rows and 240 pixels free below, 240 / 2.0 = 120 > 100, so the graph goes
        // under the table.
        const int perCol = s.X().Collapsed() ? freeW : (s.X().Count() > 0 ? freeW / s.X().Count() : freeW);
        int perRow;
        if (s.Y().Collapsed())
            perRow = Trunc(freeH * 1.5);
        else
            perRow = s.Y().Count() > 0 ? Trunc(freeH / (s.Y().Count() * 2.0 / 3.0)) : freeH;
        // The area under the table is tried first and only then the area to its right; if neither
        // gives more than 100, the table stays alone.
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
    // The return value is the mask as given, not the mode chosen; a zero mask asks for no scale
    // redraw.
    if (mask != 0)
        redrawRequest_ |= RedrawFlag::Scales;
    return mask;
}


void TTabCore::TakeSheetAxes()
{
    if (!current_)
        return;
    CSheet &s = *current_;
    // With GraphOverY the sheet's Y axis becomes the graph's first (horizontal) axis and X the
    // second; without it the order is X, Y.
    graph_.TakeAxes((s.Flags() & SheetFlag::GraphOverY) ? &s.Y() : &s.X(),
                    (s.Flags() & SheetFlag::GraphOverY) ? &s.X() : &s.Y(), &s.Data(), &s.Sel());
}

void TTabCore::LayoutControls()
{
    TabTableLayout layout = table_.Layout();
    const bool zonesRow = (createFlags_ & CreateFlag::HotZones) != 0;
    int block = 0;
    // Width kept on the right for the hot zones. It allows 75 per use button, counting one more
    // than the largest option count of any sheet, 63 per view button, and 123 besides. For example
    // 3 options and 2 views give 4 * 75 + 2 * 63 + 123 = 549.
    if (zonesRow) {
        int useButtons = 0;
        for (int i = 0; i < sheetCount_ && i < kMaxSheets; ++i) {
            const int n = UseOptionCount(sheets_[std::size_t(i)]);
            if (n != 0)
                useButtons = std::max(useButtons, n + 1);
        }
        int views = AllowedViewCount();
        if (views == 1)
            views = 0;
        block = useButtons * 75 + views * 63 + 123;
    }
    layout.Margin = 10;
    layout.MarginLeft = 10;
    layout.MarginTop = 10;
    layout.MarginRight = 27;
    layout.MarginBottom = 27;
    int y0 = 5;
    // The hot zones start at hx; when the sheet tabs' widths plus 2 do not fit in hx - 10, the
    // tabs get their own line and everything below moves down by 20.
    const int hx = width_ - layout.MarginRight - block;
    if (sheetCount_ > 1) {
        int tabs = 2;
        for (const auto &tab : SheetTabWidths(*this).Tabs)
            tabs += tab.second;
        if (hx - 10 < tabs)
            y0 = 25;
        layout.MarginTop = y0 + 20;
    }
    // A hot zone row overrides the top margin chosen for the tabs, because its buttons are taller;
    // a title line alone uses the same 20 as the tabs.
    if (zonesRow)
        layout.MarginTop = y0 + 31;
    else if (createFlags_ & CreateFlag::TitleLine)
        layout.MarginTop = y0 + 20;

    layout.TableLeft = layout.MarginLeft;
    layout.TableTop = layout.MarginTop;
    // The height left under the margins is split into VisibleRows + 1 equal parts, and the head
    // row takes one. For example 233 pixels and 10 rows give 21.
    layout.HeadRowHeight =
        (height_ - layout.TableTop - layout.BandSize - layout.MarginBottom) / (table_.VisibleRows() + 1);
    layout.CellsLeft = layout.TableLeft + layout.HeadColumnWidth + layout.BandSize;
    layout.CellsTop = layout.TableTop + layout.HeadRowHeight + layout.BandSize;
    // Column width and row height stay fractional; the divisors are kept at least 1, so zero
    // visible columns or rows never divide by zero.
    layout.ColumnWidth =
        float(width_ - layout.CellsLeft - layout.MarginRight) / float(std::max(1, table_.VisibleColumns()));
    layout.RowHeight =
        float(height_ - layout.CellsTop - layout.MarginBottom) / float(std::max(1, table_.VisibleRows()));
    table_.SetLayout(layout);

    // The caret follows the cell geometry just changed, so it must be placed again while an edit
    // is open.
    if (editor_.EditOpen())
        editor_.PlaceEditCaret();

    zones_.LayoutZones(hx, y0);

    zones_.UpdateCornerButtons(1);
    table_.LayoutTable();
}

void TabTableView::LayoutTable()
{
    if (!core_.Current())
        return;
    CSheet &s = *core_.Current();
    // Cannot show more columns or rows than the axis has, nor more than the room allows.
    layout_.ShownColumns = std::min(visibleColumns_, s.X().Count());
    layout_.ShownRows = std::min(visibleRows_, s.Y().Count());
    // A collapsed axis shows its one point; with both collapsed one cell
    // stands for the table.
    if (s.X().Collapsed())
        layout_.ShownColumns = 1;
    if (s.Y().Collapsed())
        layout_.ShownRows = 1;

    // A cursor start of -1 means the first point, -3 the middle and -2 the last; any other value
    // is clamped into range. With 7 points, -3 gives index 3; with none, the count is taken as 1
    // and the index is 0.
    for (CAxe *axis : {&s.X(), &s.Y()}) {
        const int count = std::max(1, axis->Count());
        axis->SetCursorIndex(std::clamp(axis->CursorStart(), 0, count - 1));
        if (axis->CursorStart() == -1)
            axis->SetCursorIndex(0);
        else if (axis->CursorStart() == -3)
            axis->SetCursorIndex(count / 2);
        else if (axis->CursorStart() == -2)
            axis->SetCursorIndex(count - 1);
    }

    // A table that shows fewer columns than the control has room for gives
    // them the width their texts need, up to all of that room, unless a graph
    // stands beside it there.
    const double room = core_.Width() - layout_.CellsLeft - layout_.MarginRight;
    // With room 400 and 8 visible columns each gets 50. If only 2 are shown and the widest text is
    // 90, the need of 95 wins, capped at 400 / 2 = 200.
    layout_.ColumnWidth = float(room / std::max(1, visibleColumns_));
    if (layout_.ShownColumns > 0 && layout_.ShownColumns < visibleColumns_) {
        const int rows = s.Y().Collapsed() ? 1 : s.Y().Count();
        int tableRight = Trunc(layout_.ShownColumns * layout_.ColumnWidth + layout_.CellsLeft + 5.0);
        if (!s.Y().Collapsed() && s.Y().Count() > visibleRows_)
            tableRight += 15;
        const int tableBottom = Trunc(rows * layout_.RowHeight + layout_.CellsTop + 5.0);
        const int freeW = core_.Width() - tableRight - layout_.MarginRight;
        const int freeH = core_.Height() - tableBottom - layout_.MarginBottom;
        const int perCol = s.X().Collapsed() ? freeW : freeW / std::max(1, s.X().Count());
        const int perRow = s.Y().Collapsed() ? Trunc(freeH * 1.5)
                                         : Trunc(freeH / (std::max(1, s.Y().Count()) * 2.0 / 3.0));
        // Repeats SetViewMode's placement test, using a fixed 15 for the scroll bar, so widened
        // columns do not take the width a graph beside the table would use.
        const bool graphBeside = core_.ViewMode() == TabView::Table && perRow <= 100 && perCol > 100;
        const double need = core_.Table().WidestColumnText() + 5;
        if (!graphBeside && need > layout_.ColumnWidth)
            layout_.ColumnWidth = float(std::min(need, room / layout_.ShownColumns));
    }

    // Keeps the last page full: with 20 columns and 8 shown, the first visible column is at most
    // 12, and never below 0.
    s.X().SetFirstVisible(std::max(0, std::min(s.X().FirstVisible(), s.X().Count() - layout_.ShownColumns)));
    s.Y().SetFirstVisible(std::max(0, std::min(s.Y().FirstVisible(), s.Y().Count() - layout_.ShownRows)));

    TabScrollBar &h = core_.Zones().HScroll();
    // The bar is disabled when the table is narrower than the room or when every column is shown;
    // it is 15 pixels thick and starts one pixel past the last shown row.
    h.SetEnabled((layout_.ShownColumns < visibleColumns_ || layout_.ShownColumns == s.X().Count()) ? 0 : 1);
    const int hTop = Trunc(layout_.CellsTop + layout_.ShownRows * layout_.RowHeight + 1.0);
    h.Place(layout_.CellsLeft, hTop, Trunc(layout_.CellsLeft + layout_.ShownColumns * layout_.ColumnWidth),
            hTop + 15, 1);
    h.SetRange(s.X().Count(), visibleColumns_, s.X().FirstVisible());

    TabScrollBar &v = core_.Zones().VScroll();
    v.SetEnabled((layout_.ShownRows < visibleRows_ || layout_.ShownRows == s.Y().Count()) ? 0 : 1);
    const int vLeft = Trunc(layout_.CellsLeft + layout_.ShownColumns * layout_.ColumnWidth + 1.0);
    v.Place(vLeft, layout_.CellsTop, vLeft + 15,
            Trunc(layout_.CellsTop + layout_.ShownRows * layout_.RowHeight), 0);
    v.SetRange(s.Y().Count(), visibleRows_, s.Y().FirstVisible());

    BuildTableHitGrid();
    if (core_.Editor().EditOpen())
        core_.Editor().PlaceEditCaret();
    // Called again so the view choice and the graph area follow the new column widths.
    core_.SetViewMode(TabView::None);
}

void TabTableView::BuildTableHitGrid()
{
    // Both grids are cleared and sized to the control first, so a call without a current sheet
    // leaves them empty.
    tableHits_.Reset();
    fullHitGrid_.Reset();
    tableHits_.SetBounds(core_.Width(), core_.Height());
    fullHitGrid_.SetBounds(core_.Width(), core_.Height());
    if (!core_.Current())
        return;
    const CSheet &s = *core_.Current();
    const int xCount = std::clamp(s.X().Count(), 0, kMaxColumns);
    const int yCount = std::clamp(s.Y().Count(), 0, kMaxRows);
    const int fx = s.X().FirstVisible(), fy = s.Y().FirstVisible();
    // Items left of or above the first visible one get negative offsets; fullHitGrid_ keeps those
    // off-screen boxes, while tableHits_ holds only the shown items.
    auto colLeft = [&](int i) {
        return Trunc((i - fx) * double(layout_.ColumnWidth) + layout_.CellsLeft);
    };
    auto colRight = [&](int i) { return colLeft(i) + Trunc(layout_.ColumnWidth); };
    auto rowTop = [&](int j) {
        return Trunc((j - fy) * double(layout_.RowHeight) + layout_.CellsTop);
    };
    auto rowBottom = [&](int j) { return rowTop(j) + Trunc(layout_.RowHeight); };
    auto colShown = [&](int i) {
        return s.X().Collapsed() || (i >= fx && i < fx + layout_.ShownColumns);
    };
    auto rowShown = [&](int j) { return s.Y().Collapsed() || (j >= fy && j < fy + layout_.ShownRows); };

    if (!s.X().Collapsed()) {
        for (int i = 0; i < xCount; ++i) {
            const HitRect head{colLeft(i), layout_.TableTop, colRight(i),
                               layout_.TableTop + layout_.HeadRowHeight};
            const HitRect band{colLeft(i), layout_.TableTop + layout_.HeadRowHeight, colRight(i),
                               layout_.CellsTop};
            fullHitGrid_.ColumnHead(i) = head;
            fullHitGrid_.ColumnBand(i) = band;
            if (colShown(i)) {
                tableHits_.ColumnHead(i) = head;
                tableHits_.ColumnBand(i) = band;
            }
        }
    }
    if (!s.Y().Collapsed()) {
        for (int j = 0; j < yCount; ++j) {
            const HitRect head{layout_.TableLeft, rowTop(j),
                               layout_.TableLeft + layout_.HeadColumnWidth, rowBottom(j)};
            const HitRect band{layout_.TableLeft + layout_.HeadColumnWidth, rowTop(j),
                               layout_.CellsLeft, rowBottom(j)};
            fullHitGrid_.RowHead(j) = head;
            fullHitGrid_.RowBand(j) = band;
            if (rowShown(j)) {
                tableHits_.RowHead(j) = head;
                tableHits_.RowBand(j) = band;
            }
        }
    }
    // Drops indices outside the grid's fixed capacity, since the collapsed cases below place cells
    // at the axis cursor index.
    auto putCell = [&](int i, int j, const HitRect &r) {
        if (i < 0 || i >= kMaxColumns || j < 0 || j >= kMaxRows)
            return;
        fullHitGrid_.Cell(i, j) = r;
        if (colShown(i) && rowShown(j))
            tableHits_.Cell(i, j) = r;
    };
    if (!s.X().Collapsed() && !s.Y().Collapsed()) {
        for (int j = 0; j < yCount; ++j)
            for (int i = 0; i < xCount; ++i)
                putCell(i, j, HitRect{colLeft(i), rowTop(j), colRight(i), rowBottom(j)});
    }
    // A collapsed axis keeps its single cell at the cursor's index but draws it in the first
    // column or row position.
    if (s.X().Collapsed() && s.Y().Collapsed()) {
        // One cell stands for the whole table.
        putCell(s.X().CursorIndex(), s.Y().CursorIndex(),
                HitRect{layout_.CellsLeft, layout_.CellsTop,
                        layout_.CellsLeft + Trunc(layout_.ColumnWidth),
                        layout_.CellsTop + Trunc(layout_.RowHeight)});
    } else if (s.X().Collapsed()) {
        for (int j = 0; j < yCount; ++j)
            putCell(s.X().CursorIndex(), j,
                    HitRect{layout_.CellsLeft, rowTop(j),
                            layout_.CellsLeft + Trunc(layout_.ColumnWidth), rowBottom(j)});
    } else if (s.Y().Collapsed()) {
        for (int i = 0; i < xCount; ++i)
            putCell(i, s.Y().CursorIndex(),
                    HitRect{colLeft(i), layout_.CellsTop, colRight(i),
                            layout_.CellsTop + Trunc(layout_.RowHeight)});
    }
    for (HitGrid *g : {&tableHits_, &fullHitGrid_}) {
        g->SetSize(xCount, yCount);
        g->UseSections(true, true, true, true, true);
    }
}

void TabTableView::PlaceSpinButtons(int column, int row)
{
    // Hiding first means any early return leaves the buttons hidden: a cell or head scrolled out
    // of view, or an index pair that names neither.
    core_.Spin().Hide();
    if (!core_.Current())
        return;
    const CSheet &s = *core_.Current();
    const int fx = s.X().FirstVisible(), fy = s.Y().FirstVisible();
    // The pair stands inside the item's own box against its right edge, so
    // that it covers nothing of the next item's text.
    constexpr int kInside = 16;
    int left, top, height;
    if (column >= 0 && row >= 0) {
        // For column 2 with the first visible at 0, CellsLeft 60 and width 50, the right edge is
        // 60 + 3 * 50 = 210, so the 15-wide pair spans 194 to 209.
        left =
            s.X().Collapsed()
                ? Trunc(layout_.CellsLeft + layout_.ColumnWidth) - kInside
                : Trunc(layout_.CellsLeft + (column - fx + 1) * double(layout_.ColumnWidth)) - kInside;
        top = s.Y().Collapsed() ? layout_.CellsTop
                            : Trunc(layout_.CellsTop + (row - fy) * double(layout_.RowHeight));
        height = Trunc(layout_.RowHeight);
        if (!s.X().Collapsed() && (column - fx < 0 || column - fx >= layout_.ShownColumns))
            return;
        if (!s.Y().Collapsed() && (row - fy < 0 || row - fy >= layout_.ShownRows))
            return;
    } else if (column == -1 && row >= 0) {
        // A row head has its pair just right of the head column, at the start of the band, not
        // against its right edge.
        left = layout_.TableLeft + layout_.HeadColumnWidth;
        top = Trunc(layout_.CellsTop + (row - fy) * double(layout_.RowHeight));
        height = Trunc(layout_.RowHeight);
        if (row - fy < 0 || row - fy >= layout_.ShownRows)
            return;
    } else if (row == -1 && column >= 0) {
        left = Trunc(layout_.CellsLeft + (column - fx + 1) * double(layout_.ColumnWidth)) - kInside;
        top = layout_.TableTop;
        height = layout_.HeadRowHeight;
        if (column - fx < 0 || column - fx >= layout_.ShownColumns)
            return;
    } else {
        return;
    }
    // The height is split into an upper and a lower button one pixel apart; with height 21 they
    // span top to top + 10 and top + 11 to top + 21.
    core_.Spin().ShowAt(column, row, TRect{left, top, left + 15, top + height / 2},
                 TRect{left, top + height / 2 + 1, left + 15, top + height});
}

bool TTabCore::OverViewSwitchGlyph() const
{
    const TabTableLayout &layout = table_.Layout();
    if (!current_)
        return false;
    // The glyph sits just left of the table, at the bottom of the last shown row; the test covers
    // x from TableLeft - 10 to TableLeft + 1 and a 13-pixel band of y.
    const int n = current_->Y().Collapsed() ? 1 : std::min(table_.VisibleRows(), current_->Y().Count());
    const int e = Trunc(layout.CellsTop + n * double(layout.RowHeight) - 2);
    return pointer_.MouseX >= layout.TableLeft - 10 && pointer_.MouseX < layout.TableLeft + 2 &&
           pointer_.MouseY >= e && pointer_.MouseY <= e + 12;
}
