// Which view is shown, where every element of the control goes, and which
// hot zones are enabled.
#include "mapeditor/core/tab_core.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cmath>

namespace {

int Trunc(double v)
{
    return int(v); // toward zero
}

} // namespace

void TTabCore::Render()
{
    // Without a window there is nothing to draw; the request is served.
    Rendering = 0;
    RedrawRequest = {};
}

int TTabCore::MeasureStyledWidth(const QString &text, int fontSize, bool bold, bool italic)
{
    (void)italic;
    int w = TextWidth(text, fontSize);
    if (bold)
        w += w / 10;
    return w;
}

int TTabCore::MeasureStyledHeight(int fontSize, bool bold)
{
    (void)bold;
    return (std::max(1, fontSize) * 96 + 36) / 72 + 3;
}

int TTabCore::AllowedViewCount() const
{
    int views = 0;
    if (CreateFlags & CreateFlag::TableView)
        ++views;
    if (CreateFlags & CreateFlag::Graph2D)
        ++views;
    if (CreateFlags & CreateFlag::Graph3D)
        ++views;
    return views;
}

TabViews TTabCore::SetViewMode(TabViews mask)
{
    if (mask & TabView::Table)
        ViewMode = TabView::Table;
    if (mask & TabView::Graph2D)
        ViewMode = TabView::Graph2D;
    if (mask & TabView::Graph3D)
        ViewMode = TabView::Graph3D;
    if (ViewMode == TabView::Table && !(CreateFlags & CreateFlag::TableView))
        ViewMode = TabView::Graph2D;
    if (ViewMode == TabView::Graph2D && !(CreateFlags & CreateFlag::Graph2D))
        ViewMode = TabView::Graph3D;
    if (ViewMode == TabView::Graph3D && !(CreateFlags & CreateFlag::Graph3D)) {
        // None of the views up from the chosen one is allowed.
        if (CreateFlags & CreateFlag::TableView)
            ViewMode = TabView::Table;
        else if (CreateFlags & CreateFlag::Graph2D)
            ViewMode = TabView::Graph2D;
        else
            ViewMode = TabView::None;
    }
    ShownViews = ViewMode;
    zones_.ShowViews(ShownViews);

    if (Current) {
        CSheet &s = *Current;
        Graph.FirstAxis = (s.Flags & SheetFlag::GraphOverY) ? &s.Y : &s.X;
        Graph.SecondAxis = (s.Flags & SheetFlag::GraphOverY) ? &s.X : &s.Y;
        Graph.DataAxis = &s.Data;
        Graph.Selection = &s.Sel;
    }
    const int left = Layout.MarginLeft, top = Layout.MarginTop, rightMargin = Layout.MarginRight,
              bottomMargin = Layout.MarginBottom;
    auto setArea = [this](int l, int rm, int t, int bm) {
        Graph.GraphArea[0] = l;
        Graph.GraphArea[1] = rm;
        Graph.GraphArea[2] = t;
        Graph.GraphArea[3] = bm;
    };
    if (ViewMode == TabView::Table && Current) {
        const CSheet &s = *Current;
        const int cols = s.X.Collapsed ? 1 : s.X.Count;
        const int rows = s.Y.Collapsed ? 1 : s.Y.Count;
        int tableRight = Trunc(cols * Layout.ColumnWidth + Layout.CellsLeft + 5.0);
        if (!s.Y.Collapsed && s.Y.Count > VisibleRows)
            tableRight += zones_.VScroll().Right() - zones_.VScroll().Left();
        int tableBottom = Trunc(rows * Layout.RowHeight + Layout.CellsTop + 5.0);
        if (!s.X.Collapsed && s.X.Count > VisibleColumns)
            tableBottom += zones_.HScroll().Bottom() - zones_.HScroll().Top();
        const int freeW = Width - tableRight - rightMargin;
        const int freeH = Height - tableBottom - bottomMargin;
        const int perCol = s.X.Collapsed ? freeW : (s.X.Count > 0 ? freeW / s.X.Count : freeW);
        int perRow;
        if (s.Y.Collapsed)
            perRow = Trunc(freeH * 1.5);
        else
            perRow = s.Y.Count > 0 ? Trunc(freeH / (s.Y.Count * 2.0 / 3.0)) : freeH;
        if (perRow > 100) {
            setArea(left, rightMargin, tableBottom, bottomMargin);
            ShownViews |= TabView::Graph2D;
        } else if (perCol > 100) {
            setArea(tableRight, rightMargin, top, bottomMargin);
            ShownViews |= TabView::Graph2D;
        }
    } else if (ViewMode == TabView::Graph2D) {
        setArea(left, rightMargin, top, bottomMargin);
    } else if (ViewMode == TabView::Graph3D) {
        setArea(left, rightMargin, top, bottomMargin);
    }
    zones_.PlacePresets(ViewMode == TabView::Graph3D, left, top);
    if (mask != 0)
        RedrawRequest |= RedrawFlag::Scales;
    return mask;
}


void TTabCore::LayoutControls()
{
    const bool zonesRow = (CreateFlags & CreateFlag::HotZones) != 0;
    int block = 0;
    if (zonesRow) {
        int useButtons = 0;
        for (int i = 0; i < SheetCount && i < kMaxSheets; ++i) {
            const int n = UseOptionCount(Sheets[std::size_t(i)]);
            if (n != 0)
                useButtons = std::max(useButtons, n + 1);
        }
        int views = AllowedViewCount();
        if (views == 1)
            views = 0;
        block = useButtons * 75 + views * 63 + 123;
    }
    Layout.Margin = 10;
    Layout.MarginLeft = 10;
    Layout.MarginTop = 10;
    Layout.MarginRight = 27;
    Layout.MarginBottom = 27;
    int y0 = 5;
    const int hx = Width - Layout.MarginRight - block;
    if (SheetCount > 1) {
        int tabs = 2;
        for (const auto &tab : SheetTabWidths(*this).Tabs)
            tabs += tab.second;
        if (hx - 10 < tabs)
            y0 = 25;
        Layout.MarginTop = y0 + 20;
    }
    if (zonesRow)
        Layout.MarginTop = y0 + 31;
    else if (CreateFlags & CreateFlag::TitleLine)
        Layout.MarginTop = y0 + 20;

    Layout.TableLeft = Layout.MarginLeft;
    Layout.TableTop = Layout.MarginTop;
    Layout.HeadRowHeight =
        (Height - Layout.TableTop - Layout.BandSize - Layout.MarginBottom) / (VisibleRows + 1);
    Layout.CellsLeft = Layout.TableLeft + Layout.HeadColumnWidth + Layout.BandSize;
    Layout.CellsTop = Layout.TableTop + Layout.HeadRowHeight + Layout.BandSize;
    Layout.ColumnWidth =
        float(Width - Layout.CellsLeft - Layout.MarginRight) / float(std::max(1, VisibleColumns));
    Layout.RowHeight =
        float(Height - Layout.CellsTop - Layout.MarginBottom) / float(std::max(1, VisibleRows));

    if (editor_.EditOpen())
        PlaceEditCaret();

    zones_.LayoutZones(hx, y0);

    zones_.UpdateCornerButtons(1);
    LayoutTable();
}

void TTabCore::LayoutTable()
{
    if (!Current)
        return;
    CSheet &s = *Current;
    Layout.ShownColumns = std::min(VisibleColumns, s.X.Count);
    Layout.ShownRows = std::min(VisibleRows, s.Y.Count);
    // A collapsed axis shows its one point; with both collapsed one cell
    // stands for the table.
    if (s.X.Collapsed)
        Layout.ShownColumns = 1;
    if (s.Y.Collapsed)
        Layout.ShownRows = 1;

    for (CAxe *axis : {&s.X, &s.Y}) {
        const int count = std::max(1, axis->Count);
        axis->CursorIndex = std::clamp(axis->CursorStart, 0, count - 1);
        if (axis->CursorStart == -1)
            axis->CursorIndex = 0;
        else if (axis->CursorStart == -3)
            axis->CursorIndex = count / 2;
        else if (axis->CursorStart == -2)
            axis->CursorIndex = count - 1;
    }

    // A table that shows fewer columns than the control has room for gives
    // them the width their texts need, up to all of that room, unless a graph
    // stands beside it there.
    const double room = Width - Layout.CellsLeft - Layout.MarginRight;
    Layout.ColumnWidth = float(room / std::max(1, VisibleColumns));
    if (Layout.ShownColumns > 0 && Layout.ShownColumns < VisibleColumns) {
        const int rows = s.Y.Collapsed ? 1 : s.Y.Count;
        int tableRight = Trunc(Layout.ShownColumns * Layout.ColumnWidth + Layout.CellsLeft + 5.0);
        if (!s.Y.Collapsed && s.Y.Count > VisibleRows)
            tableRight += 15;
        const int tableBottom = Trunc(rows * Layout.RowHeight + Layout.CellsTop + 5.0);
        const int freeW = Width - tableRight - Layout.MarginRight;
        const int freeH = Height - tableBottom - Layout.MarginBottom;
        const int perCol = s.X.Collapsed ? freeW : freeW / std::max(1, s.X.Count);
        const int perRow = s.Y.Collapsed ? Trunc(freeH * 1.5)
                                         : Trunc(freeH / (std::max(1, s.Y.Count) * 2.0 / 3.0));
        const bool graphBeside = ViewMode == TabView::Table && perRow <= 100 && perCol > 100;
        const double need = WidestColumnText() + 5;
        if (!graphBeside && need > Layout.ColumnWidth)
            Layout.ColumnWidth = float(std::min(need, room / Layout.ShownColumns));
    }

    s.X.FirstVisible = std::max(0, std::min(s.X.FirstVisible, s.X.Count - Layout.ShownColumns));
    s.Y.FirstVisible = std::max(0, std::min(s.Y.FirstVisible, s.Y.Count - Layout.ShownRows));

    TabScrollBar &h = zones_.HScroll();
    h.SetEnabled((Layout.ShownColumns < VisibleColumns || Layout.ShownColumns == s.X.Count) ? 0 : 1);
    const int hTop = Trunc(Layout.CellsTop + Layout.ShownRows * Layout.RowHeight + 1.0);
    h.Place(Layout.CellsLeft, hTop, Trunc(Layout.CellsLeft + Layout.ShownColumns * Layout.ColumnWidth),
            hTop + 15, 1);
    h.SetRange(s.X.Count, VisibleColumns, s.X.FirstVisible);

    TabScrollBar &v = zones_.VScroll();
    v.SetEnabled((Layout.ShownRows < VisibleRows || Layout.ShownRows == s.Y.Count) ? 0 : 1);
    const int vLeft = Trunc(Layout.CellsLeft + Layout.ShownColumns * Layout.ColumnWidth + 1.0);
    v.Place(vLeft, Layout.CellsTop, vLeft + 15,
            Trunc(Layout.CellsTop + Layout.ShownRows * Layout.RowHeight), 0);
    v.SetRange(s.Y.Count, VisibleRows, s.Y.FirstVisible);

    BuildTableHitGrid();
    if (editor_.EditOpen())
        PlaceEditCaret();
    SetViewMode(TabView::None);
}

void TTabCore::BuildTableHitGrid()
{
    TableHits.Reset();
    FullHitGrid.Reset();
    TableHits.Width = FullHitGrid.Width = Width;
    TableHits.Height = FullHitGrid.Height = Height;
    if (!Current)
        return;
    const CSheet &s = *Current;
    const int xCount = std::clamp(s.X.Count, 0, kMaxColumns);
    const int yCount = std::clamp(s.Y.Count, 0, kMaxRows);
    const int fx = s.X.FirstVisible, fy = s.Y.FirstVisible;
    auto colLeft = [&](int i) {
        return Trunc((i - fx) * double(Layout.ColumnWidth) + Layout.CellsLeft);
    };
    auto colRight = [&](int i) { return colLeft(i) + Trunc(Layout.ColumnWidth); };
    auto rowTop = [&](int j) {
        return Trunc((j - fy) * double(Layout.RowHeight) + Layout.CellsTop);
    };
    auto rowBottom = [&](int j) { return rowTop(j) + Trunc(Layout.RowHeight); };
    auto colShown = [&](int i) {
        return s.X.Collapsed || (i >= fx && i < fx + Layout.ShownColumns);
    };
    auto rowShown = [&](int j) { return s.Y.Collapsed || (j >= fy && j < fy + Layout.ShownRows); };

    if (!s.X.Collapsed) {
        for (int i = 0; i < xCount; ++i) {
            const HitRect head{colLeft(i), Layout.TableTop, colRight(i),
                               Layout.TableTop + Layout.HeadRowHeight};
            const HitRect band{colLeft(i), Layout.TableTop + Layout.HeadRowHeight, colRight(i),
                               Layout.CellsTop};
            FullHitGrid.ColumnHeads[std::size_t(i)] = head;
            FullHitGrid.ColumnBands[std::size_t(i)] = band;
            if (colShown(i)) {
                TableHits.ColumnHeads[std::size_t(i)] = head;
                TableHits.ColumnBands[std::size_t(i)] = band;
            }
        }
    }
    if (!s.Y.Collapsed) {
        for (int j = 0; j < yCount; ++j) {
            const HitRect head{Layout.TableLeft, rowTop(j),
                               Layout.TableLeft + Layout.HeadColumnWidth, rowBottom(j)};
            const HitRect band{Layout.TableLeft + Layout.HeadColumnWidth, rowTop(j),
                               Layout.CellsLeft, rowBottom(j)};
            FullHitGrid.RowHeads[std::size_t(j)] = head;
            FullHitGrid.RowBands[std::size_t(j)] = band;
            if (rowShown(j)) {
                TableHits.RowHeads[std::size_t(j)] = head;
                TableHits.RowBands[std::size_t(j)] = band;
            }
        }
    }
    auto putCell = [&](int i, int j, const HitRect &r) {
        if (i < 0 || i >= kMaxColumns || j < 0 || j >= kMaxRows)
            return;
        FullHitGrid.Cell(i, j) = r;
        if (colShown(i) && rowShown(j))
            TableHits.Cell(i, j) = r;
    };
    if (!s.X.Collapsed && !s.Y.Collapsed) {
        for (int j = 0; j < yCount; ++j)
            for (int i = 0; i < xCount; ++i)
                putCell(i, j, HitRect{colLeft(i), rowTop(j), colRight(i), rowBottom(j)});
    }
    if (s.X.Collapsed && s.Y.Collapsed) {
        // One cell stands for the whole table.
        putCell(s.X.CursorIndex, s.Y.CursorIndex,
                HitRect{Layout.CellsLeft, Layout.CellsTop,
                        Layout.CellsLeft + Trunc(Layout.ColumnWidth),
                        Layout.CellsTop + Trunc(Layout.RowHeight)});
    } else if (s.X.Collapsed) {
        for (int j = 0; j < yCount; ++j)
            putCell(s.X.CursorIndex, j,
                    HitRect{Layout.CellsLeft, rowTop(j),
                            Layout.CellsLeft + Trunc(Layout.ColumnWidth), rowBottom(j)});
    } else if (s.Y.Collapsed) {
        for (int i = 0; i < xCount; ++i)
            putCell(i, s.Y.CursorIndex,
                    HitRect{colLeft(i), Layout.CellsTop, colRight(i),
                            Layout.CellsTop + Trunc(Layout.RowHeight)});
    }
    for (HitGrid *g : {&TableHits, &FullHitGrid}) {
        g->Columns = xCount;
        g->Rows = yCount;
        g->UseColumnHeads = g->UseRowHeads = g->UseColumnBands = g->UseRowBands = g->UseCells = 1;
    }
}

void TTabCore::PlaceSpinButtons(int column, int row)
{
    spin_.Hide();
    if (!Current)
        return;
    const CSheet &s = *Current;
    const int fx = s.X.FirstVisible, fy = s.Y.FirstVisible;
    // The pair stands inside the item's own box against its right edge, so
    // that it covers nothing of the next item's text.
    constexpr int kInside = 16;
    int left, top, height;
    if (column >= 0 && row >= 0) {
        left =
            s.X.Collapsed
                ? Trunc(Layout.CellsLeft + Layout.ColumnWidth) - kInside
                : Trunc(Layout.CellsLeft + (column - fx + 1) * double(Layout.ColumnWidth)) - kInside;
        top = s.Y.Collapsed ? Layout.CellsTop
                            : Trunc(Layout.CellsTop + (row - fy) * double(Layout.RowHeight));
        height = Trunc(Layout.RowHeight);
        if (!s.X.Collapsed && (column - fx < 0 || column - fx >= Layout.ShownColumns))
            return;
        if (!s.Y.Collapsed && (row - fy < 0 || row - fy >= Layout.ShownRows))
            return;
    } else if (column == -1 && row >= 0) {
        left = Layout.TableLeft + Layout.HeadColumnWidth;
        top = Trunc(Layout.CellsTop + (row - fy) * double(Layout.RowHeight));
        height = Trunc(Layout.RowHeight);
        if (row - fy < 0 || row - fy >= Layout.ShownRows)
            return;
    } else if (row == -1 && column >= 0) {
        left = Trunc(Layout.CellsLeft + (column - fx + 1) * double(Layout.ColumnWidth)) - kInside;
        top = Layout.TableTop;
        height = Layout.HeadRowHeight;
        if (column - fx < 0 || column - fx >= Layout.ShownColumns)
            return;
    } else {
        return;
    }
    spin_.ShowAt(column, row, TRect{left, top, left + 15, top + height / 2},
                 TRect{left, top + height / 2 + 1, left + 15, top + height});
}

bool TTabCore::OverViewSwitchGlyph() const
{
    if (!Current)
        return false;
    const int n = Current->Y.Collapsed ? 1 : std::min(VisibleRows, Current->Y.Count);
    const int e = Trunc(Layout.CellsTop + n * double(Layout.RowHeight) - 2);
    return Pointer.MouseX >= Layout.TableLeft - 10 && Pointer.MouseX < Layout.TableLeft + 2 &&
           Pointer.MouseY >= e && Pointer.MouseY <= e + 12;
}
