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

QString Tr(const char *key)
{
    return TranslateText(3, key);
}

QString Tr(const QString &key)
{
    return TranslateText(3, key, LanguageIndex);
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
    HotZones.Zones[TabCmdViewTable].Down = (ShownViews & TabView::Table) ? 1 : 0;
    HotZones.Zones[TabCmdViewGraph2D].Down = (ShownViews & TabView::Graph2D) ? 1 : 0;
    HotZones.Zones[TabCmdViewGraph3D].Down = (ShownViews & TabView::Graph3D) ? 1 : 0;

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
            tableRight += Scroll.VScroll.Right - Scroll.VScroll.Left;
        int tableBottom = Trunc(rows * Layout.RowHeight + Layout.CellsTop + 5.0);
        if (!s.X.Collapsed && s.X.Count > VisibleColumns)
            tableBottom += Scroll.HScroll.Bottom - Scroll.HScroll.Top;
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
    if (ViewMode == TabView::Graph3D) {
        const int dx = left - HotZones.Zones[16].Left, dy = top - HotZones.Zones[16].Top;
        for (int z = 16; z <= 18; ++z) {
            HotZones.Zones[std::size_t(z)].Enabled = 1;
            HotZones.Zones[std::size_t(z)].Left += dx;
            HotZones.Zones[std::size_t(z)].Right += dx;
            HotZones.Zones[std::size_t(z)].Top += dy;
            HotZones.Zones[std::size_t(z)].Bottom += dy;
        }
    } else {
        for (int z = 16; z <= 18; ++z)
            HotZones.Zones[std::size_t(z)].Enabled = 0;
    }
    if (mask != 0)
        RedrawRequest |= RedrawFlag::Scales;
    return mask;
}

namespace {

void PlaceZone(HotZone &z, int left, int top, int right, int bottom)
{
    z.Left = left;
    z.Top = top;
    z.Right = right;
    z.Bottom = bottom;
}

int UseCountOf(const CSheet &s)
{
    if (s.X.UseOption == 2 || s.Y.UseOption == 2)
        return 0;
    return (s.X.UseOption == 1 ? 1 : 0) + (s.Y.UseOption == 1 ? 1 : 0);
}

} // namespace

void TTabCore::LayoutControls()
{
    const bool zonesRow = (CreateFlags & CreateFlag::HotZones) != 0;
    int block = 0;
    if (zonesRow) {
        int useButtons = 0;
        for (int i = 0; i < SheetCount && i < kMaxSheets; ++i) {
            const int n = UseCountOf(Sheets[std::size_t(i)]);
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

    if (Editor.EditOpen)
        PlaceEditCaret();

    Scroll.HScroll.BackColour = Color;
    Scroll.VScroll.BackColour = Color;
    Scroll.HScroll.Enabled = 1;
    Scroll.VScroll.Enabled = 1;

    for (HotZone &z : HotZones.Zones) {
        z.Style = 0;
        z.BackColour = Color;
    }
    HotZones.ZoneCount = 0;

    const int greyed = HotZone::StyleGreyed, toggle = HotZone::StyleToggle;
    if (zonesRow) {
        HotZone *z = HotZones.Zones.data();
        PlaceZone(z[0], hx, y0, hx + 24, y0 + 24);
        z[0].Style = greyed;
        z[0].Glyph = Glyphs[0];
        z[0].GreyGlyph = Glyphs[2];
        z[0].HintKey = lng3::kCopy;
        PlaceZone(z[1], hx + 30, y0, hx + 54, y0 + 24);
        z[1].Style = greyed;
        z[1].Glyph = Glyphs[4];
        z[1].GreyGlyph = Glyphs[2];
        z[1].HintKey = lng3::kCopyTable;
        z[1].Enabled = 1;
        PlaceZone(z[2], hx + 60, y0, hx + 84, y0 + 24);
        z[2].Style = greyed;
        if (!z[2].Glyph)
            z[2].Glyph = Glyphs[1];
        z[2].GreyGlyph = Glyphs[3];
        z[2].HintKey = lng3::kPaste;
        PlaceZone(z[3], hx + 100, y0, hx + 112, y0 + 12);
        z[3].Style = greyed;
        z[3].Caption = QStringLiteral("+");
        z[3].HintKey = lng3::kIncrementSelection;
        PlaceZone(z[4], hx + 100, y0 + 13, hx + 112, y0 + 24);
        z[4].Style = greyed;
        z[4].Caption = QStringLiteral("-");
        z[4].HintKey = lng3::kDecrementSelection;

        int x = hx + 128;
        for (int i = 13; i <= 15; ++i) {
            z[i].Enabled = 0;
            z[i].Style = toggle;
        }
        if (Current && UseCountOf(*Current) != 0) {
            const CSheet &s = *Current;
            const QString xName = Tr(s.X.Name), yName = Tr(s.Y.Name);
            HotZones.ZoneCaptions[0] = QStringLiteral("%1 %2").arg(Tr(lng3::kOnly), xName);
            HotZones.ZoneCaptions[1] = QStringLiteral("%1 %2").arg(Tr(lng3::kOnly), yName);
            HotZones.ZoneCaptions[2] = QStringLiteral("%1 %2 %3").arg(xName, Tr(lng3::kAnd), yName);
            for (int i = 0; i < 3; ++i)
                z[13 + i].Caption = HotZones.ZoneCaptions[std::size_t(i)];
            z[13].HintKey = lng3::kUseOnlyThisParameter;
            z[14].HintKey = lng3::kUseOnlyThisParameter;
            z[15].HintKey = lng3::kUseBothParameters;
            if (s.Y.UseOption == 1) {
                PlaceZone(z[13], x, y0 + 6, x + 70, y0 + 24);
                z[13].Enabled = 1;
                x += 75;
            }
            if (s.X.UseOption == 1) {
                PlaceZone(z[14], x, y0 + 6, x + 70, y0 + 24);
                z[14].Enabled = 1;
                x += 75;
            }
            PlaceZone(z[15], x, y0 + 6, x + 70, y0 + 24);
            z[15].Enabled = 1;
            const bool xc = s.X.Collapsed != 0, yc = s.Y.Collapsed != 0;
            if (!xc && !yc) {
                z[15].Down = 1;
                z[13].Down = z[14].Down = 0;
            } else if (yc && !xc) {
                z[13].Down = 1;
                z[14].Down = z[15].Down = 0;
            } else if (xc && !yc) {
                z[14].Down = 1;
                z[13].Down = z[15].Down = 0;
            }
        }
        const int views = AllowedViewCount();
        x = Width - Layout.MarginRight - 63 * views + 5;
        const CreateFlag viewFlags[3] = {CreateFlag::TableView, CreateFlag::Graph2D, CreateFlag::Graph3D};
        const char *viewHints[3] = {lng3::kViewAsTable, lng3::kViewAsGraph2D, lng3::kViewAsGraph3D};
        for (int i = 0; i < 3; ++i) {
            HotZone &v = z[5 + i];
            v.Style = toggle;
            v.Glyph = Glyphs[std::size_t(6 + i)];
            v.HintKey = viewHints[i];
            v.Enabled = 0;
            if ((CreateFlags & viewFlags[i]) && views >= 2) {
                PlaceZone(v, x, y0, x + 58, y0 + 24);
                v.Enabled = 1;
                x += 63;
            }
        }
        HotZones.ZoneCount = kZoneCount;
    }

    const char *presetCaptions[3] = {lng3::kTOP, lng3::kISO1, lng3::kISO2};
    const char *presetHints[3] = {lng3::kViewGraphFormTop, lng3::kViewGraphAsISO1, lng3::kViewGraphAsISO2};
    for (int i = 0; i < 3; ++i) {
        HotZone &p = HotZones.Zones[std::size_t(16 + i)];
        p.Style = toggle;
        p.Caption = Tr(presetCaptions[i]);
        p.HintKey = presetHints[i];
    }
    PlaceZone(HotZones.Zones[16], 10, 25, 55, 41);
    PlaceZone(HotZones.Zones[17], 60, 25, 95, 41);
    PlaceZone(HotZones.Zones[18], 100, 25, 135, 41);

    if (CreateFlags & CreateFlag::PositionButtons) {
        const int X0 = Ppi * 220 / 96;
        const char *captions[3] = {lng3::kBeginning, lng3::kCentre, lng3::kEnd};
        const char *hints[3] = {lng3::kPositionOfBeginning, lng3::kPositionOfCentre, lng3::kPositionOfEnd};
        for (int i = 0; i < 3; ++i) {
            HotZone &p = HotZones.Zones[std::size_t(20 + i)];
            PlaceZone(p, X0 + 85 * i, y0 + 2, X0 + 85 * i + 80, y0 + 22);
            p.Style = toggle;
            p.Enabled = 1;
            p.Caption = Tr(captions[i]);
            p.HintKey = hints[i];
        }
    }

    // Captions that do not fit their buttons get a smaller font.
    for (HotZone &z : HotZones.Zones) {
        z.CaptionSize = 0;
        if (z.Caption.isEmpty() || z.Caption == QLatin1String("+") || z.Caption == QLatin1String("-"))
            continue;
        int size = BaseFontSize;
        FitWord(z.Caption, size, false, z.Right - z.Left - 4, z.Bottom - z.Top);
        if (size != BaseFontSize)
            z.CaptionSize = size;
    }

    UpdateCornerButtons(1);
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

    Scroll.HScroll.Enabled =
        (Layout.ShownColumns < VisibleColumns || Layout.ShownColumns == s.X.Count) ? 0 : 1;
    Scroll.HScroll.Left = Layout.CellsLeft;
    Scroll.HScroll.Top = Trunc(Layout.CellsTop + Layout.ShownRows * Layout.RowHeight + 1.0);
    Scroll.HScroll.Right = Trunc(Layout.CellsLeft + Layout.ShownColumns * Layout.ColumnWidth);
    Scroll.HScroll.Bottom = Scroll.HScroll.Top + 15;
    Scroll.HScroll.Horizontal = 1;
    Scroll.HScroll.Total = s.X.Count;
    Scroll.HScroll.Page = VisibleColumns;
    Scroll.HScroll.Position = s.X.FirstVisible;

    Scroll.VScroll.Enabled =
        (Layout.ShownRows < VisibleRows || Layout.ShownRows == s.Y.Count) ? 0 : 1;
    Scroll.VScroll.Left = Trunc(Layout.CellsLeft + Layout.ShownColumns * Layout.ColumnWidth + 1.0);
    Scroll.VScroll.Top = Layout.CellsTop;
    Scroll.VScroll.Right = Scroll.VScroll.Left + 15;
    Scroll.VScroll.Bottom = Trunc(Layout.CellsTop + Layout.ShownRows * Layout.RowHeight);
    Scroll.VScroll.Horizontal = 0;
    Scroll.VScroll.Total = s.Y.Count;
    Scroll.VScroll.Page = VisibleRows;
    Scroll.VScroll.Position = s.Y.FirstVisible;

    BuildTableHitGrid();
    if (Editor.EditOpen)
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

void TTabCore::UpdateCornerButtons(int force)
{
    if (!Current)
        return;
    const bool bit1 = (TickCount & 2) != 0;
    const bool bit3 = (TickCount & 8) != 0;
    int count = 0, editable = 0;
    SelectionKind(&count, &editable);
    auto setEnabled = [this](HotZone &z, int on) {
        if (z.Enabled != on) {
            z.Enabled = on;
            RedrawRequest |= RedrawFlag::Picture;
        }
    };
    if (bit1 || force) {
        const int steps = editable != 0 ? 1 : 0;
        if (steps != HotZones.StepsSelection) {
            HotZones.StepsSelection = steps;
            RedrawRequest |= RedrawFlag::Picture;
        }
        const int on = (editable != 0 ||
                        ((Current->Flags & SheetFlag::LiveCursor) && Current->LiveState > 0))
                           ? 1
                           : 0;
        setEnabled(HotZones.Zones[3], on);
        setEnabled(HotZones.Zones[4], on);
    }
    if (bit3 || force) {
        int p = ProbeClipboardFormats();
        if (p == 1 && editable == 0)
            p = 0;
        if ((p & 2) && !Current->X.Editable && !Current->Y.Editable && !Current->Data.Editable)
            p = 0;
        setEnabled(HotZones.Zones[2], p != 0 ? 1 : 0);
        QImage *glyph = (p & 2) ? Glyphs[5] : Glyphs[1];
        if (HotZones.Zones[2].Glyph != glyph) {
            HotZones.Zones[2].Glyph = glyph;
            RedrawRequest |= RedrawFlag::Picture;
        }
    }
    if (bit1 || force) {
        int on;
        if (Editor.EditOpen)
            on = (Editor.EditSelStart != Editor.EditSelEnd && Editor.EditSelStart >= 0 && Editor.EditSelEnd >= 0) ? 1 : 0;
        else
            on = count != 0 ? 1 : 0;
        setEnabled(HotZones.Zones[0], on);
        setEnabled(HotZones.Zones[1], 1);
    }
}

void TTabCore::PlaceSpinButtons(int column, int row)
{
    Spin.SpinShown = 0;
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
    Spin.SpinPlusRect = TRect{left, top, left + 15, top + height / 2};
    Spin.SpinMinusRect = TRect{left, top + height / 2 + 1, left + 15, top + height};
    Spin.SpinColumn = column;
    Spin.SpinRow = row;
    Spin.SpinShown = 1;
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
