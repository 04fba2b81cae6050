// Where the table view's cells and heads go, the hit grids over them, the
// +/- buttons beside an item, the rings round the live items and the row or
// column boundary the popup menu inserts at.
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_celleditor.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_live_cursor.h"
#include "mapeditor/core/tab_spin.h"
#include "mapeditor/core/tab_table.h"
#include "mapeditor/core/tab_text.h"
#include "mapeditor/core/tab_zones.h"

#include <algorithm>
#include <cmath>

namespace {

int Trunc(double v)
{
    return int(v); // toward zero
}

} // namespace

// Sets how many columns and rows are shown, the cursor indices, the column width and the first
// visible items, then places both scroll bars and rebuilds the hit grids from those values. The
// steps depend on this order because each one reads the fields written before it.
void TabTableView::LayoutTable()
{
    if (!core_.Current())
        return;
    CSheet &s = *core_.Current();
    // For example, room for 8 columns and a table of 5 shows 5; a table of 20 shows 8 and scrolls.
    layout_.ShownColumns = std::min(visibleColumns_, s.X().Count());
    layout_.ShownRows = std::min(visibleRows_, s.Y().Count());
    // A collapsed axis shows its one point; with both collapsed one cell
    // stands for the table.
    if (s.X().Collapsed())
        layout_.ShownColumns = 1;
    if (s.Y().Collapsed())
        layout_.ShownRows = 1;

    // The count is raised to at least 1 so the clamp range stays valid for an empty axis. The
    // negative start codes then override the clamp: -1 picks the first point, -2 the last and -3
    // the middle, so 7 points with -3 put the cursor on 3.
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
    // The room is split among the columns the control can show, so 400 pixels and 8 visible
    // columns give 50 each. The max keeps a zero column count from dividing by zero.
    layout_.ColumnWidth = float(room / std::max(1, visibleColumns_));
    if (layout_.ShownColumns > 0 && layout_.ShownColumns < visibleColumns_) {
        const int rows = s.Y().Collapsed() ? 1 : s.Y().Count();
        // These give the right and bottom edges of the shown table with a 5-pixel margin. The
        // right edge gains 15 more when a vertical scroll bar will stand beside it.
        int tableRight = Trunc(layout_.ShownColumns * layout_.ColumnWidth + layout_.CellsLeft + 5.0);
        if (!s.Y().Collapsed() && s.Y().Count() > visibleRows_)
            tableRight += 15;
        const int tableBottom = Trunc(rows * layout_.RowHeight + layout_.CellsTop + 5.0);
        const int freeW = core_.Width() - tableRight - layout_.MarginRight;
        const int freeH = core_.Height() - tableBottom - layout_.MarginBottom;
        const int perCol = s.X().Collapsed() ? freeW : freeW / std::max(1, s.X().Count());
        // The free height is measured against two thirds of a row per row. For example, 150 free
        // pixels and 3 rows give 150 / 2 = 75.
        const int perRow = s.Y().Collapsed() ? Trunc(freeH * 1.5)
                                         : Trunc(freeH / (std::max(1, s.Y().Count()) * 2.0 / 3.0));
        const bool graphBeside = core_.ViewMode() == TabView::Table && perRow <= 100 && perCol > 100;
        const double need = core_.Table().WidestColumnText() + 5;
        // The width grows only as far as the room shared by the shown columns. For example, room
        // 400, 3 shown columns and a need of 180 give about 133.
        if (!graphBeside && need > layout_.ColumnWidth)
            layout_.ColumnWidth = float(std::min(need, room / layout_.ShownColumns));
    }

    // Keeps the last page full. With 20 columns, 8 shown and a first visible of 15, the first
    // visible becomes 12. The outer max keeps it at 0 when the table is smaller than the page.
    s.X().SetFirstVisible(std::max(0, std::min(s.X().FirstVisible(), s.X().Count() - layout_.ShownColumns)));
    s.Y().SetFirstVisible(std::max(0, std::min(s.Y().FirstVisible(), s.Y().Count() - layout_.ShownRows)));

    TabScrollBar &h = core_.Zones().HScroll();
    // The bar is disabled when every item already fits in view, which is when fewer are shown than
    // the room holds or when all of them are shown.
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

    // The hit grids are rebuilt only here, after the width, the shown counts and the first visible
    // items are final, since they read all three. The editor's caret is placed again because its
    // cell may have moved.
    BuildTableHitGrid();
    if (core_.Editor().EditOpen())
        core_.Editor().PlaceEditCaret();
    // The view mode read at the width step is reset here, so a later layout sees None unless the
    // mode is set again.
    core_.SetViewMode(TabView::None);
}

// Both grids are reset and bounded before the check for a table, so with no table both are empty.
// fullHitGrid_ holds a box for every item, including scrolled-off ones whose boxes lie outside the
// cells; tableHits_ holds only the shown items.
void TabTableView::BuildTableHitGrid()
{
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
    // Positions are counted from the first visible item, so an item before it gets a negative left
    // edge. With ColumnWidth 50.5, CellsLeft 40, fx 2 and i 4, the left edge is Trunc(141) = 141.
    auto colLeft = [&](int i) {
        return Trunc((i - fx) * double(layout_.ColumnWidth) + layout_.CellsLeft);
    };
    auto colRight = [&](int i) { return colLeft(i) + Trunc(layout_.ColumnWidth); };
    auto rowTop = [&](int j) {
        return Trunc((j - fy) * double(layout_.RowHeight) + layout_.CellsTop);
    };
    auto rowBottom = [&](int j) { return rowTop(j) + Trunc(layout_.RowHeight); };
    // On a collapsed axis every index counts as shown, because its single point fills the one
    // shown cell.
    auto colShown = [&](int i) {
        return s.X().Collapsed() || (i >= fx && i < fx + layout_.ShownColumns);
    };
    auto rowShown = [&](int j) { return s.Y().Collapsed() || (j >= fy && j < fy + layout_.ShownRows); };

    // Heads and bands exist only for an axis that is not collapsed.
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
    // Indices outside the arrays are dropped, such as a cursor index of -1.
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
    // On a collapsed axis the box is stored under the cursor index, so a hit there reports the
    // point that the axis stands on.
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

// The pair is hidden first, so every early return leaves it hidden. A column of -1 means a row
// head, and a row of -1 means a column head. The pair is 15 wide: the upper button takes the top
// half, and the lower one starts a pixel below the middle.
void TabTableView::PlaceSpinButtons(int column, int row)
{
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
        // The pair is placed against the item's right edge. With CellsLeft 40, width 50 and column
        // - fx = 1, the right edge is 140 and the pair spans 124 to 139.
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
        // On a row head the pair starts where the row band begins, just right of the head column.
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
    core_.Spin().ShowAt(column, row, TRect{left, top, left + 15, top + height / 2},
                 TRect{left, top + height / 2 + 1, left + 15, top + height});
}

// The list stays empty unless the sheet carries the live-cursor flag. Each ring holds a box, a
// colour, the kind of item and its X and Y indices, with -1 for the axis a head lacks.
std::vector<TabLiveRing> TabTableView::LiveRings() const
{
    std::vector<TabLiveRing> rings;
    const CSheet *sheet = core_.Current();
    if (!sheet || !(sheet->Flags() & SheetFlag::LiveCursor))
        return rings;
    const CSheet &s = *sheet;
    const TabTableLayout &l = layout_;
    const double cw = l.ColumnWidth, rh = l.RowHeight;
    const bool xc = s.X().Collapsed() != 0, yc = s.Y().Collapsed() != 0;
    const int fx = s.X().FirstVisible(), fy = s.Y().FirstVisible();
    const auto left = [&](int i) { return int(l.CellsLeft + i * cw); };
    const auto top = [&](int j) { return int(l.CellsTop + j * rh); };
    const auto xIndex = [&](int i) { return xc ? s.X().CursorIndex() : fx + i; };
    const auto yIndex = [&](int j) { return yc ? s.Y().CursorIndex() : fy + j; };
    const auto box = [](int x, int y, int w, int h) { return TRect{x, y, x + w, y + h}; };
    if (s.LiveState() != 0) {
        // c and r are positions among the shown items, and 0 on a collapsed axis. A nonzero state
        // rings the heads, but only a positive state also rings the cell. A state of 1 picks
        // colour 9 and any other state picks colour 10.
        const int c = xc ? 0 : s.LiveColumn() - fx;
        const int r = yc ? 0 : s.LiveRow() - fy;
        const TColor colour = s.LiveState() == 1 ? core_.Colours()[9] : core_.Colours()[10];
        const bool cShown = c >= 0 && c < l.ShownColumns, rShown = r >= 0 && r < l.ShownRows;
        if (!xc && cShown)
            rings.push_back({box(left(c), l.TableTop, int(cw), l.HeadRowHeight), colour, tabtext::Kind::XHead, xIndex(c), -1});
        if (!yc && rShown)
            rings.push_back({box(l.TableLeft, top(r), l.HeadColumnWidth, int(rh)), colour, tabtext::Kind::YHead, -1, yIndex(r)});
        if (s.LiveState() > 0 && cShown && rShown)
            rings.push_back({box(left(c), top(r), int(cw), int(rh)), colour, tabtext::Kind::Cell, xIndex(c), yIndex(r)});
    }
    // These rings are drawn only when the first or second X value equals the number tested. The
    // row comes from the sheet, and a ring is added only when both its column and its row are
    // shown.
    if (s.X().TextIds()) {
        // The live temperature rows of the coolant and the inlet air column.
        const auto ring = [&](int c, int r) {
            if (c >= 0 && c < l.ShownColumns && r >= 0 && r < l.ShownRows)
                rings.push_back({box(left(c), top(r), int(cw), int(rh)), core_.Colours()[9], tabtext::Kind::Cell, xIndex(c), yIndex(r)});
        };
        if (s.X().ValueAt(0) == 10010)
            ring(0 - fx, s.LiveRowCoolant() - fy);
        if (s.X().ValueAt(1) == 10020)
            ring(1 - fx, s.LiveRowAir() - fy);
    }
    return rings;
}

// Rounds the popup point to the nearest boundary between items. With RowHeight 20, a point 47
// pixels below CellsTop and a first visible row of 3, the result is 3 + int(57 / 20) = 5. A size
// of 0 leaves the first visible item, and with no table the result is 0.
int TabTableView::PopupInsertPosition(int axis) const
{
    const TabTableLayout &layout = layout_;
    if (!core_.Current())
        return 0;
    const CAxe &a = axis == 1 ? core_.Current()->X() : core_.Current()->Y();
    const double size = axis == 1 ? double(layout.ColumnWidth) : double(layout.RowHeight);
    const int from =
        axis == 1 ? core_.Pointer().PopupX - layout.CellsLeft : core_.Pointer().PopupY - layout.CellsTop;
    int p = a.FirstVisible();
    if (size > 0.0)
        p += int((double(from) + size * 0.5) / size);
    // A point over a head or left of the cells would give a boundary before
    // the first row or column; the result is always a real boundary.
    return std::clamp(p, 0, a.Count());
}
