// Mouse handling of the table view: hovering the selection frame, its fill
// handle, the interpolation marks, the in-table buttons and the editor;
// clicks, bands, drags, the right button, the double click and the wheel.
#include "mapeditor/core/tab_core.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Trunc(double v)
{
    return int(v);
}

bool InRect(const TRect &r, int x, int y)
{
    return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

} // namespace

bool TTabCore::SelectionFrame(int c0, int r0, int c1, int r1, int &left, int &top, int &right,
                              int &bottom, int cut[4], bool clip) const
{
    if (!Current)
        return false;
    const CSheet &s = *Current;
    const int fx = s.X.FirstVisible, fy = s.Y.FirstVisible;
    if (c0 > c1)
        std::swap(c0, c1);
    if (r0 > r1)
        std::swap(r0, r1);
    if (c0 < -1 || r0 < -1)
        return false;
    if (s.X.Collapsed) {
        if (r0 < 0)
            return false;
        if (c0 >= 0) {
            if (c0 <= s.X.CursorIndex && s.X.CursorIndex <= c1)
                c0 = c1 = fx;
            else
                return false;
        }
    }
    if (s.Y.Collapsed) {
        if (c0 < 0)
            return false;
        if (r0 >= 0) {
            if (r0 <= s.Y.CursorIndex && s.Y.CursorIndex <= r1)
                r0 = r1 = fy;
            else
                return false;
        }
    }
    const double cw = Layout.ColumnWidth, rh = Layout.RowHeight;
    const auto col = [&](int i) { return Trunc(Layout.CellsLeft + i * cw); };
    const auto row = [&](int j) { return Trunc(Layout.CellsTop + j * rh); };
    left = c0 == -1 ? Layout.TableLeft : col(c0 - fx);
    right = c1 == -1 ? Layout.TableLeft + Layout.HeadColumnWidth : col(c1 - fx + 1);
    top = r0 == -1 ? Layout.TableTop : row(r0 - fy);
    bottom = r1 == -1 ? Layout.TableTop + Layout.HeadRowHeight : row(r1 - fy + 1);
    if (!clip) {
        cut[0] = cut[1] = cut[2] = cut[3] = 0;
        return true;
    }
    const int xLow = c0 == -1 ? Layout.TableLeft : Layout.CellsLeft;
    const int xHigh = c0 == -1 ? Layout.TableLeft + Layout.HeadColumnWidth
                               : Trunc(Layout.CellsLeft + Layout.ShownColumns * cw);
    const int yLow = r0 == -1 ? Layout.TableTop : Layout.CellsTop;
    const int yHigh = r0 == -1 ? Layout.TableTop + Layout.HeadRowHeight
                               : Trunc(Layout.CellsTop + Layout.ShownRows * rh);
    const auto clipEdge = [](int &v, int lo, int hi) {
        if (v < lo) {
            v = lo;
            return -1;
        }
        if (v > hi) {
            v = hi;
            return 1;
        }
        return 0;
    };
    cut[0] = clipEdge(left, xLow, xHigh);
    cut[1] = clipEdge(top, yLow, yHigh);
    cut[2] = clipEdge(right, xLow, xHigh);
    cut[3] = clipEdge(bottom, yLow, yHigh);
    return true;
}

namespace {

// A drag of the selection (TableDrag 2 moves it, otherwise the fill handle
// stretches it) moves the drag block with the mouse, inside the table.
void MoveDragBlock(TTabCore &t)
{
    const CSheet &s = *t.Current;
    const TSel &sel = s.Sel;
    const int xCount = std::clamp(s.X.Count, 1, kMaxColumns);
    const int yCount = std::clamp(s.Y.Count, 1, kMaxRows);
    const int dx = Trunc((t.Pointer.MouseX - t.Drag().DragStartX()) / double(t.Layout.ColumnWidth));
    const int dy = Trunc((t.Pointer.MouseY - t.Drag().DragStartY()) / double(t.Layout.RowHeight));
    int c0 = std::min(sel.PendLeft, sel.PendRight), c1 = std::max(sel.PendLeft, sel.PendRight);
    int r0 = std::min(sel.PendTop, sel.PendBottom), r1 = std::max(sel.PendTop, sel.PendBottom);
    const bool xValues = r0 == -1, yValues = c0 == -1;
    if (t.Drag().TableDrag() == 2) {
        if (!yValues) {
            c0 += dx;
            c1 += dx;
            if (c0 < 0) {
                c1 -= c0;
                c0 = 0;
            } else if (c1 >= xCount) {
                c0 += xCount - 1 - c1;
                c1 = xCount - 1;
            }
        }
        if (!xValues) {
            r0 += dy;
            r1 += dy;
            if (r0 < 0) {
                r1 -= r0;
                r0 = 0;
            } else if (r1 >= yCount) {
                r0 += yCount - 1 - r1;
                r1 = yCount - 1;
            }
        }
    } else {
        if (!yValues) {
            c1 += dx;
            if (c0 > c1)
                std::swap(c0, c1);
            c0 = std::max(c0, 0);
            c1 = std::min(c1, xCount - 1);
        }
        if (!xValues) {
            r1 += dy;
            if (r0 > r1)
                std::swap(r0, r1);
            r0 = std::max(r0, 0);
            r1 = std::min(r1, yCount - 1);
        }
    }
    if (xValues)
        r0 = r1 = -1;
    if (yValues)
        c0 = c1 = -1;
    const std::array<int, 4> block{c0, r0, c1, r1};
    if (t.Drag().SetBlock(block))
        t.RedrawRequest |= RedrawFlag::Picture;
}

// A held scroll bar thumb follows the mouse and scrolls the table.
void MoveScrollThumb(TTabCore &t)
{
    TabScrollBar &h = t.Zones().HScroll();
    TabScrollBar &bar = h.ThumbDragging() ? h : t.Zones().VScroll();
    bar.SetMouse(t.Pointer.MouseX, t.Pointer.MouseY);
    const int r = bar.Layout();
    if (r == TabScrollBar::ResultScrolled)
        t.DoCommand(&bar == &h ? TabCmdScrollColumns : TabCmdScrollRows);
    if (r != TabScrollBar::ResultNothing)
        t.RedrawRequest |= RedrawFlag::Picture;
}

// Whether the mouse lies more than slack pixels outside the shown part of
// what a selection covers (cells, X values or Y values).
bool OutsideShown(const TTabCore &t, int slack, bool cells, bool xs)
{
    const int x = t.Pointer.MouseX, y = t.Pointer.MouseY;
    const double right = t.Layout.CellsLeft + t.Layout.ShownColumns * double(t.Layout.ColumnWidth);
    const double bottom = t.Layout.CellsTop + t.Layout.ShownRows * double(t.Layout.RowHeight);
    if (cells)
        return x < t.Layout.CellsLeft - slack || x >= right + slack ||
               y < t.Layout.CellsTop - slack || y >= bottom + slack;
    if (xs)
        return x < t.Layout.CellsLeft - slack || x >= right + slack ||
               y < t.Layout.TableTop - slack ||
               y > t.Layout.TableTop + t.Layout.HeadRowHeight + slack;
    return x < t.Layout.TableLeft - slack ||
           x > t.Layout.TableLeft + t.Layout.HeadColumnWidth + slack ||
           y < t.Layout.CellsTop - slack || y >= bottom + slack;
}

bool SelectionEditable(const CSheet &s, bool cells, bool xs)
{
    if (cells)
        return s.Data.Editable != 0;
    if (xs)
        return s.X.Editable != 0;
    return s.Y.Editable != 0;
}

// Over the committed selection's frame: Hover.HoverDrag names the edge (1 top,
// 2 left, 4 right, 8 bottom), Hover.HoverCross the fill handle at its corner.
void HoverSelectionFrame(TTabCore &t)
{
    const TSel &sel = t.Current->Sel;
    if (!(sel.Kind == 0 && sel.SelCount != 0 && sel.PendLeft >= -1))
        return;
    const bool cellsKind = sel.PendLeft >= 0 && sel.PendTop >= 0;
    const bool xKind = sel.PendTop == -1 && sel.PendLeft >= 0;
    int L, T, R, B, cut[4];
    if (!t.SelectionFrame(sel.PendLeft, sel.PendTop, sel.PendRight, sel.PendBottom, L, T, R, B, cut,
                          false))
        return;
    const int x = t.Pointer.MouseX, y = t.Pointer.MouseY;
    if (std::abs(x - R) <= 5 && std::abs(y - B) <= 5)
        t.Hover.HoverCross = 1;
    if (x >= L - 2 && x <= R + 2 && std::abs(y - T) <= 2)
        t.Hover.HoverDrag = 1;
    if (std::abs(x - L) <= 2 && y >= T - 2 && y <= B + 2)
        t.Hover.HoverDrag = 2;
    if (std::abs(x - R) <= 2 && y >= T - 2 && y <= B + 2)
        t.Hover.HoverDrag = 4;
    if (std::abs(y - B) <= 2 && x >= L - 2 && x <= R + 2)
        t.Hover.HoverDrag = 8;
    if (OutsideShown(t, 2, cellsKind, xKind))
        t.Hover.HoverDrag = t.Hover.HoverCross = 0;
    if (t.Hover.HoverCross)
        t.Hover.HoverDrag = 0;
    if (!SelectionEditable(*t.Current, cellsKind, xKind))
        t.Hover.HoverDrag = t.Hover.HoverCross = 0;
}

// Over one of the interpolation marks in the corners of a selected
// rectangle: Hover.HoverInterpolation, which wins over the frame.
void HoverInterpolationMarks(TTabCore &t)
{
    const CSheet &s = *t.Current;
    const TSel &sel = s.Sel;
    if (!sel.IsRect)
        return;
    const int fx = s.X.FirstVisible, fy = s.Y.FirstVisible;
    const double cw = t.Layout.ColumnWidth, rh = t.Layout.RowHeight;
    const bool rectX = sel.RectTop == -1, rectY = sel.RectLeft == -1;
    bool shown = true;
    int L = 0, R = 0, T = 0, B = 0;
    if (rectY) {
        L = t.Layout.TableLeft;
        R = t.Layout.TableLeft + t.Layout.HeadColumnWidth - 1;
    } else if (s.X.Collapsed) {
        shown = sel.RectLeft <= s.X.CursorIndex && s.X.CursorIndex <= sel.RectRight;
        L = t.Layout.CellsLeft;
        R = Trunc(t.Layout.CellsLeft + cw - 1);
    } else {
        L = Trunc(t.Layout.CellsLeft + (sel.RectLeft - fx) * cw);
        R = Trunc(t.Layout.CellsLeft + (sel.RectRight - fx + 1) * cw - 1);
    }
    if (rectX) {
        T = t.Layout.TableTop;
        B = t.Layout.TableTop + t.Layout.HeadRowHeight - 1;
    } else if (s.Y.Collapsed) {
        shown = shown && sel.RectTop <= s.Y.CursorIndex && s.Y.CursorIndex <= sel.RectBottom;
        T = t.Layout.CellsTop;
        B = Trunc(t.Layout.CellsTop + rh - 1);
    } else {
        T = Trunc(t.Layout.CellsTop + (sel.RectTop - fy) * rh);
        B = Trunc(t.Layout.CellsTop + (sel.RectBottom - fy + 1) * rh - 1);
    }
    const int d = Trunc(rh);
    const int x = t.Pointer.MouseX, y = t.Pointer.MouseY;
    if (shown && ((x >= L && y >= T && (x - L) + (y - T) <= d) ||
                  (x <= R && y >= T && (R - x) + (y - T) <= d) ||
                  (x >= L && y <= B && (x - L) + (B - y) <= d) ||
                  (x <= R && y <= B && (R - x) + (B - y) <= d)) &&
        x >= L && x <= R && y >= T && y <= B)
        t.Hover.HoverInterpolation = 1;
    const bool cells = !rectX && !rectY;
    if (OutsideShown(t, 0, cells, rectX) || !SelectionEditable(s, cells, rectX))
        t.Hover.HoverInterpolation = 0;
    if (t.Hover.HoverInterpolation) {
        t.Hover.HoverDrag = t.Hover.HoverCross = 0;
        t.RedrawRequest |= RedrawFlag::Picture;
    }
}

// A rubber band in the table follows the mouse, held inside the cells.
void ExtendTableBand(TTabCore &t)
{
    TSel &sel = t.Current->Sel;
    if (!(sel.Kind & TSel::BandInTable))
        return;
    const double cw = t.Layout.ColumnWidth, rh = t.Layout.RowHeight;
    const int x = std::clamp(t.Pointer.MouseX, t.Layout.CellsLeft + 1,
                             std::max(t.Layout.CellsLeft + 1,
                                      Trunc(t.Layout.CellsLeft + t.Layout.ShownColumns * cw) - 1));
    const int y = std::clamp(
        t.Pointer.MouseY, t.Layout.CellsTop + 1,
        std::max(t.Layout.CellsTop + 1, Trunc(t.Layout.CellsTop + t.Layout.ShownRows * rh) - 1));
    if (sel.Extend(t.FullHitGrid, x, y, 0))
        t.RedrawRequest |= RedrawFlag::Picture;
}

// The in-table +/- buttons: hovered, released when the mouse leaves them,
// moved to the editable item under the mouse or hidden. True when the mouse
// is over one of them (nothing else then reacts).
bool HoverSpinButtons(TTabCore &t, int hit, int hitColumn, int hitRow)
{
    const TSel &sel = t.Current->Sel;
    if (sel.Kind != 0) {
        if (t.Spin().SpinShown()) {
            t.Spin().Hide();
            t.RedrawRequest |= RedrawFlag::Picture;
        }
        return false;
    }
    if (t.Spin().SpinShown()) {
        if (InRect(t.Spin().SpinPlusRect(), t.Pointer.MouseX, t.Pointer.MouseY))
            t.Spin().SetHover(1);
        else if (InRect(t.Spin().SpinMinusRect(), t.Pointer.MouseX, t.Pointer.MouseY))
            t.Spin().SetHover(2);
        if (t.Spin().SpinHover())
            t.Hover.HoverDrag = t.Hover.HoverCross = t.Hover.HoverInterpolation = 0;
    }
    if (!t.Spin().SpinHover() && !t.Hover.HoverDrag && !t.Hover.HoverCross && !t.Hover.HoverInterpolation) {
        if (t.Spin().SpinPlusHeld() || t.Spin().SpinMinusHeld()) {
            t.Spin().Release();
            t.RedrawRequest |= RedrawFlag::Picture;
            t.UpdateCursor();
            return true;
        }
        if (hit && t.ItemEditable(hitColumn, hitRow)) {
            if (!(t.Spin().SpinShown() && t.Spin().SpinColumn() == hitColumn && t.Spin().SpinRow() == hitRow)) {
                t.RedrawRequest |= RedrawFlag::Picture;
                t.PlaceSpinButtons(hitColumn, hitRow);
            }
        } else if (t.Spin().SpinShown()) {
            t.Spin().Hide();
            t.RedrawRequest |= RedrawFlag::Picture;
        }
    }
    return t.Spin().SpinHover() != 0;
}

} // namespace

void TTabCore::TableMouseMove()
{
    if (!Focused || !Current)
        return;
    int hitColumn = -2, hitRow = -2;
    const int hit = TableHits.HitTest(Pointer.MouseX, Pointer.MouseY, hitColumn, hitRow);
    Hover.HoverDrag = Hover.HoverCross = Hover.HoverEdit = Hover.HoverTab = 0;
    spin_.SetHover(0);

    if (drag_.TableDrag()) {
        MoveDragBlock(*this);
        return;
    }
    if (zones_.HScroll().ThumbDragging() || zones_.VScroll().ThumbDragging()) {
        MoveScrollThumb(*this);
        return;
    }
    if (editor_.EditOpen()) {
        if (hit && hitColumn == editor_.EditColumn() && hitRow == editor_.EditRow())
            Hover.HoverEdit = 1;
        if (KeyState & KeyLButton) {
            // A held button drags the editor's text selection.
            editor_.SetCaret(CaretFromMouse());
            PlaceEditCaret();
            if (editor_.EditSelEnd() != editor_.CaretPos()) {
                editor_.Select(editor_.EditSelStart(), editor_.CaretPos());
                RedrawRequest |= RedrawFlag::Picture;
            }
            UpdateCursor();
            return;
        }
    }
    HoverSelectionFrame(*this);
    HoverInterpolationMarks(*this);
    ExtendTableBand(*this);
    if (HoverSpinButtons(*this, hit, hitColumn, hitRow))
        return;
    for (TabScrollBar *bar : {&zones_.HScroll(), &zones_.VScroll()}) {
        bar->SetMouse(Pointer.MouseX, Pointer.MouseY);
        if (bar->Layout() != TabScrollBar::ResultNothing)
            RedrawRequest |= RedrawFlag::Picture;
    }
}

namespace {

// Marks every item of one kind of the first columns x rows as being
// selected and commits.
void SelectAllOf(TSel &sel, const HitGrid &grid, uint32_t kind, int columns, int rows)
{
    sel.Clear();
    sel.Kind = kind;
    if (kind == TSel::KindX) {
        for (int i = 0; i < columns; ++i)
            sel.XFlags[std::size_t(i)] |= TSel::FlagPending;
    } else if (kind == TSel::KindY) {
        for (int j = 0; j < rows; ++j)
            sel.YFlags[std::size_t(j)] |= TSel::FlagPending;
    } else {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                sel.CellFlag(i, j) |= TSel::FlagPending;
    }
    sel.Bounds();
    sel.Commit(grid);
}

} // namespace

int TTabCore::TableMouseDown()
{
    if (!Current)
        return 0;
    CSheet &s = *Current;
    TSel &sel = s.Sel;
    int hitColumn = -2, hitRow = -2;
    const int hit = TableHits.HitTest(Pointer.MouseX, Pointer.MouseY, hitColumn, hitRow);
    const int x = Pointer.MouseX, y = Pointer.MouseY;
    const int xCount = std::clamp(s.X.Count, 0, kMaxColumns);
    const int yCount = std::clamp(s.Y.Count, 0, kMaxRows);

    if (spin_.SpinShown() && spin_.SpinHover()) {
        CommitCellEdit();
        spin_.Hold(spin_.SpinHover() == 1, TickCount);
        RedrawRequest |= RedrawFlag::Picture;
        return 1;
    }
    if (Hover.HoverInterpolation) {
        DoCommand(TabCmdInterpolate);
        return 1;
    }
    if (editor_.EditOpen()) {
        if (hit && hitColumn == editor_.EditColumn() && hitRow == editor_.EditRow()) {
            editor_.SetCaret(CaretFromMouse());
            editor_.Select(editor_.CaretPos(), editor_.CaretPos());
            PlaceEditCaret();
            RedrawRequest |= RedrawFlag::Picture;
            return 1;
        }
        CommitCellEdit();
        RedrawRequest |= RedrawFlag::Picture;
    }
    if (Hover.HoverCross || Hover.HoverDrag) {
        drag_.Start(Hover.HoverCross ? TabTableDrag::Stretch : TabTableDrag::Move, x, y,
                    {std::min(sel.PendLeft, sel.PendRight), std::min(sel.PendTop, sel.PendBottom),
                     std::max(sel.PendLeft, sel.PendRight), std::max(sel.PendTop, sel.PendBottom)});
        MouseMove();
        RedrawRequest |= RedrawFlag::Picture;
        return 1;
    }
    const double cw = Layout.ColumnWidth, rh = Layout.RowHeight;
    const bool xc = s.X.Collapsed != 0, yc = s.Y.Collapsed != 0;
    bool selectAll = false;
    if (xc && x > Layout.TableLeft + Layout.HeadColumnWidth + 2 && x <= Layout.CellsLeft + cw &&
        y > Layout.CellsTop - 30 && y < Layout.CellsTop)
        selectAll = true;
    else if (!xc && !yc && x > Layout.TableLeft + Layout.HeadColumnWidth + 2 &&
             x < Layout.CellsLeft && y > Layout.TableTop + Layout.HeadRowHeight + 2 &&
             y < Layout.CellsTop)
        selectAll = true;
    else if (yc && x > Layout.TableLeft && x < Layout.CellsLeft &&
             y > Layout.TableTop + Layout.HeadRowHeight + 2 && y <= Layout.CellsTop + rh)
        selectAll = true;
    if (selectAll) {
        if (sel.SelCount >= xCount * yCount)
            sel.Clear();
        else
            SelectAllOf(sel, TableHits, TSel::KindCells, xCount, yCount);
        RedrawRequest |= RedrawFlag::Picture;
        MouseMove();
        return 1;
    }
    int name = 0;
    if (yc && !xc && x > Layout.TableLeft + 1 && x < Layout.CellsLeft && y > Layout.TableTop &&
        y < Layout.TableTop + Layout.HeadRowHeight)
        name = 1;
    else if (!xc && !yc && x > Layout.TableLeft && x < Layout.CellsLeft && y > Layout.TableTop &&
             y < Layout.CellsTop)
        name = (Layout.HeadRowHeight * (x - Layout.TableLeft) >
                Layout.HeadColumnWidth * (y - Layout.TableTop))
                   ? 1
                   : 2;
    else if (xc && !yc && x > Layout.TableLeft && x < Layout.TableLeft + Layout.HeadColumnWidth &&
             y > Layout.CellsTop - 30 && y < Layout.CellsTop)
        name = 2;
    if (name) {
        SelectAllOf(sel, TableHits, name == 1 ? TSel::KindX : TSel::KindY, xCount, yCount);
        RedrawRequest |= RedrawFlag::Picture;
        return 1;
    }
    int r = zones_.HScroll().MouseDown();
    if (r == TabScrollBar::ResultPressScrolled)
        DoCommand(TabCmdScrollColumns);
    if (TabScrollBar::Pressing(r)) {
        RedrawRequest |= RedrawFlag::Picture;
        return 1;
    }
    r = zones_.VScroll().MouseDown();
    if (r == TabScrollBar::ResultPressScrolled)
        DoCommand(TabCmdScrollRows);
    if (TabScrollBar::Pressing(r)) {
        RedrawRequest |= RedrawFlag::Picture;
        return 1;
    }
    if (x < Layout.TableLeft || x >= Layout.CellsLeft + Layout.ShownColumns * cw ||
        y < Layout.TableTop || y >= Layout.CellsTop + Layout.ShownRows * rh)
        return 0;
    sel.BeginAt(TableHits, x, y, Pointer.ShiftDown, Pointer.CtrlDown);
    if (sel.Kind != 0)
        sel.Kind |= TSel::BandInTable;
    MouseMove();
    RedrawRequest |= RedrawFlag::Picture;
    return 1;
}

int TTabCore::TableMouseUp()
{
    if (!Current)
        return 0;
    if (spin_.SpinShown() && (spin_.SpinPlusHeld() || spin_.SpinMinusHeld())) {
        spin_.Release();
        if (!spin_.SpinRepeating()) {
            if (spin_.SpinHover() == 1)
                StepSelection(1);
            else if (spin_.SpinHover() == 2)
                StepSelection(-1);
        }
        RedrawRequest |= RedrawFlag::Picture;
        return 1;
    }
    if (drag_.TableDrag()) {
        ApplySelection();
        drag_.End();
        RedrawRequest |= RedrawFlag::Picture;
        UpdateCursor();
        return 1;
    }
    const int h = zones_.HScroll().MouseUp();
    const int v = zones_.VScroll().MouseUp();
    if (h == TabScrollBar::ResultPressed || v == TabScrollBar::ResultPressed)
        RedrawRequest |= RedrawFlag::Picture;
    if (h != TabScrollBar::ResultPressed && v != TabScrollBar::ResultPressed) {
        Current->Sel.Commit(TableHits);
        MouseMove();
        RedrawRequest |= RedrawFlag::Picture;
        return 0;
    }
    return 1;
}

int TTabCore::TableRightDown()
{
    if (!Current)
        return 0;
    CSheet &s = *Current;
    TSel &sel = s.Sel;
    if (sel.Kind != 0) {
        sel.Commit(TableHits);
        MouseMove();
        RedrawRequest |= RedrawFlag::Picture;
    }
    const int x = Pointer.MouseX, y = Pointer.MouseY;
    const int hits = TableHits.HitTestAll(x, y);
    const int column = TableHits.HitColumn, row = TableHits.HitRow;
    if (hits == HitNothing)
        sel.Clear();
    const int xCount = std::clamp(s.X.Count, 0, kMaxColumns);
    const int yCount = std::clamp(s.Y.Count, 0, kMaxRows);
    const bool xc = s.X.Collapsed != 0, yc = s.Y.Collapsed != 0;
    int area = 0;
    if (yc && !xc && x > Layout.TableLeft + 1 && x < Layout.CellsLeft && y > Layout.TableTop &&
        y < Layout.TableTop + Layout.HeadRowHeight)
        area = 1;
    else if (!xc && !yc && x > Layout.TableLeft && x < Layout.CellsLeft && y > Layout.TableTop &&
             y < Layout.CellsTop)
        area = (Layout.HeadRowHeight * (x - Layout.TableLeft) >
                Layout.HeadColumnWidth * (y - Layout.TableTop))
                   ? 1
                   : 2;
    else if (xc && !yc && x > Layout.TableLeft && x < Layout.TableLeft + Layout.HeadColumnWidth &&
             y > Layout.CellsTop - 30 && y < Layout.CellsTop)
        area = 2;
    if (x > Layout.TableLeft + Layout.HeadColumnWidth + 2 && x < Layout.CellsLeft &&
        y > Layout.TableTop + Layout.HeadRowHeight + 2 && y < Layout.CellsTop)
        area = 3;
    if (area) {
        SelectAllOf(sel, TableHits,
                    area == 1 ? TSel::KindX : (area == 2 ? TSel::KindY : TSel::KindCells), xCount,
                    yCount);
    } else if (hits & HitCell) {
        if (!(sel.GetFlags(column, row) & TSel::FlagSelected)) {
            sel.Clear();
            sel.Kind = TSel::KindCells;
            sel.CellFlag(column, row) |= TSel::FlagPending;
            sel.Bounds();
            sel.Commit(TableHits);
        }
    } else if (hits & HitColumnHead) {
        if (!(sel.GetFlags(column, -1) & TSel::FlagSelected)) {
            sel.Clear();
            sel.Kind = TSel::KindX;
            sel.XFlags[std::size_t(column)] |= TSel::FlagPending;
            sel.Bounds();
            sel.Commit(TableHits);
        }
    } else if (hits & HitRowHead) {
        if (!(sel.GetFlags(-1, row) & TSel::FlagSelected)) {
            sel.Clear();
            sel.Kind = TSel::KindY;
            sel.YFlags[std::size_t(row)] |= TSel::FlagPending;
            sel.Bounds();
            sel.Commit(TableHits);
        }
    } else if (hits & (HitColumnBand | HitRowBand)) {
        const bool wholeColumn = (hits & HitColumnBand) != 0;
        bool all = true;
        if (wholeColumn) {
            for (int j = 0; j < yCount; ++j)
                if ((!yc || j == s.Y.CursorIndex) && !(sel.GetFlags(column, j) & TSel::FlagSelected))
                    all = false;
        } else {
            for (int i = 0; i < xCount; ++i)
                if ((!xc || i == s.X.CursorIndex) && !(sel.GetFlags(i, row) & TSel::FlagSelected))
                    all = false;
        }
        if (!all) {
            sel.Clear();
            sel.Kind = TSel::KindCells;
            if (wholeColumn) {
                for (int j = 0; j < yCount; ++j)
                    if (!yc || j == s.Y.CursorIndex)
                        sel.CellFlag(column, j) |= TSel::FlagPending;
            } else {
                for (int i = 0; i < xCount; ++i)
                    if (!xc || i == s.X.CursorIndex)
                        sel.CellFlag(i, row) |= TSel::FlagPending;
            }
            sel.Bounds();
            sel.Commit(TableHits);
        }
    }
    RedrawRequest |= RedrawFlag::Picture;
    return 0;
}

int TTabCore::TableDblClick()
{
    if (!Current)
        return 0;
    if (spin_.SpinShown() && spin_.SpinHover()) {
        // Pressed as by a click: a fresh hold that has not auto-repeated yet,
        // drawn in its pressed look.
        spin_.Hold(spin_.SpinHover() == 1, TickCount);
        RedrawRequest |= RedrawFlag::Picture;
        return 1;
    }
    int column = -2, row = -2;
    const int hit = TableHits.HitTest(Pointer.MouseX, Pointer.MouseY, column, row);
    if (!hit || !ItemEditable(column, row)) {
        int r = zones_.HScroll().MouseDown();
        if (r == TabScrollBar::ResultPressScrolled)
            DoCommand(TabCmdScrollColumns);
        int taken = TabScrollBar::Pressing(r) ? 1 : 0;
        if (!taken) {
            r = zones_.VScroll().MouseDown();
            if (r == TabScrollBar::ResultPressScrolled)
                DoCommand(TabCmdScrollRows);
            taken = TabScrollBar::Pressing(r) ? 1 : 0;
        }
        if (taken)
            RedrawRequest |= RedrawFlag::Picture;
        UpdateCursor();
        return taken;
    }
    if (!(editor_.EditOpen() && editor_.EditColumn() == column && editor_.EditRow() == row))
        BeginCellEdit(column, row, 0);
    MouseMove();
    editor_.Select(0, int(editor_.EditText().size()));
    editor_.SetCaret(CaretFromMouse());
    PlaceEditCaret();
    RedrawRequest |= RedrawFlag::Picture;
    return 1;
}

int TTabCore::TableWheel(int dir)
{
    if (!spin_.SpinShown())
        return 0;
    StepSelection(dir);
    return 1;
}
