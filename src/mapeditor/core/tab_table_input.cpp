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
    const double cw = ColumnWidth, rh = RowHeight;
    const auto col = [&](int i) { return Trunc(CellsLeft + i * cw); };
    const auto row = [&](int j) { return Trunc(CellsTop + j * rh); };
    left = c0 == -1 ? TableLeft : col(c0 - fx);
    right = c1 == -1 ? TableLeft + HeadColumnWidth : col(c1 - fx + 1);
    top = r0 == -1 ? TableTop : row(r0 - fy);
    bottom = r1 == -1 ? TableTop + HeadRowHeight : row(r1 - fy + 1);
    if (!clip) {
        cut[0] = cut[1] = cut[2] = cut[3] = 0;
        return true;
    }
    const int xLow = c0 == -1 ? TableLeft : CellsLeft;
    const int xHigh = c0 == -1 ? TableLeft + HeadColumnWidth : Trunc(CellsLeft + ShownColumns * cw);
    const int yLow = r0 == -1 ? TableTop : CellsTop;
    const int yHigh = r0 == -1 ? TableTop + HeadRowHeight : Trunc(CellsTop + ShownRows * rh);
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

void TTabCore::TableMouseMove()
{
    if (!Focused || !Current)
        return;
    CSheet &s = *Current;
    TSel &sel = s.Sel;
    int hitColumn = -2, hitRow = -2;
    const int hit = TableHits.HitTest(MouseX, MouseY, hitColumn, hitRow);
    const bool leftHeld = (KeyState & KeyLButton) != 0;
    HoverDrag = HoverCross = SpinHover = HoverEdit = HoverTab = 0;
    const int fx = s.X.FirstVisible, fy = s.Y.FirstVisible;
    const double cw = ColumnWidth, rh = RowHeight;
    const int xCount = std::clamp(s.X.Count, 1, kMaxColumns);
    const int yCount = std::clamp(s.Y.Count, 1, kMaxRows);

    if (TableDrag) {
        const int dx = Trunc((MouseX - DragStartX) / cw);
        const int dy = Trunc((MouseY - DragStartY) / rh);
        int c0 = std::min(sel.PendLeft, sel.PendRight), c1 = std::max(sel.PendLeft, sel.PendRight);
        int r0 = std::min(sel.PendTop, sel.PendBottom), r1 = std::max(sel.PendTop, sel.PendBottom);
        const bool xValues = r0 == -1, yValues = c0 == -1;
        if (TableDrag == 2) {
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
        if (block != DragBlock) {
            DragBlock = block;
            RedrawRequest |= redraw::Picture;
        }
        return;
    }

    if (HScroll.ThumbDragging || VScroll.ThumbDragging) {
        TabScrollBar &bar = HScroll.ThumbDragging ? HScroll : VScroll;
        bar.MouseX = MouseX;
        bar.MouseY = MouseY;
        const int r = bar.Layout();
        if (r == 2)
            DoCommand(&bar == &HScroll ? TabCmdScrollColumns : TabCmdScrollRows);
        if (r != 0)
            RedrawRequest |= redraw::Picture;
        return;
    }

    if (EditOpen) {
        if (hit && hitColumn == EditColumn && hitRow == EditRow)
            HoverEdit = 1;
        if (leftHeld) {
            CaretPos = CaretFromMouse();
            PlaceEditCaret();
            if (EditSelEnd != CaretPos) {
                EditSelEnd = CaretPos;
                RedrawRequest |= redraw::Picture;
            }
            UpdateCursor();
            return;
        }
    }

    const bool cellsKind = sel.PendLeft >= 0 && sel.PendTop >= 0;
    const bool xKind = sel.PendTop == -1 && sel.PendLeft >= 0;
    const auto outsideShown = [&](int slack, bool cells, bool xs) {
        const double right = CellsLeft + ShownColumns * cw, bottom = CellsTop + ShownRows * rh;
        if (cells)
            return MouseX < CellsLeft - slack || MouseX >= right + slack ||
                   MouseY < CellsTop - slack || MouseY >= bottom + slack;
        if (xs)
            return MouseX < CellsLeft - slack || MouseX >= right + slack ||
                   MouseY < TableTop - slack || MouseY > TableTop + HeadRowHeight + slack;
        return MouseX < TableLeft - slack || MouseX > TableLeft + HeadColumnWidth + slack ||
               MouseY < CellsTop - slack || MouseY >= bottom + slack;
    };
    const auto selectionEditable = [&](bool cells, bool xs) {
        if (cells)
            return s.Data.Editable != 0;
        if (xs)
            return s.X.Editable != 0;
        return s.Y.Editable != 0;
    };

    if (sel.Kind == 0 && sel.SelCount != 0 && sel.PendLeft >= -1) {
        int L, T, R, B, cut[4];
        if (SelectionFrame(sel.PendLeft, sel.PendTop, sel.PendRight, sel.PendBottom, L, T, R, B,
                           cut, false)) {
            const int x = MouseX, y = MouseY;
            if (std::abs(x - R) <= 5 && std::abs(y - B) <= 5)
                HoverCross = 1;
            if (x >= L - 2 && x <= R + 2 && std::abs(y - T) <= 2)
                HoverDrag = 1;
            if (std::abs(x - L) <= 2 && y >= T - 2 && y <= B + 2)
                HoverDrag = 2;
            if (std::abs(x - R) <= 2 && y >= T - 2 && y <= B + 2)
                HoverDrag = 4;
            if (std::abs(y - B) <= 2 && x >= L - 2 && x <= R + 2)
                HoverDrag = 8;
            if (outsideShown(2, cellsKind, xKind))
                HoverDrag = HoverCross = 0;
            if (HoverCross)
                HoverDrag = 0;
            if (!selectionEditable(cellsKind, xKind))
                HoverDrag = HoverCross = 0;
        }
    }

    if (sel.IsRect) {
        const bool rectX = sel.RectTop == -1, rectY = sel.RectLeft == -1;
        bool shown = true;
        int L = 0, R = 0, T = 0, B = 0;
        if (rectY) {
            L = TableLeft;
            R = TableLeft + HeadColumnWidth - 1;
        } else if (s.X.Collapsed) {
            shown = sel.RectLeft <= s.X.CursorIndex && s.X.CursorIndex <= sel.RectRight;
            L = CellsLeft;
            R = Trunc(CellsLeft + cw - 1);
        } else {
            L = Trunc(CellsLeft + (sel.RectLeft - fx) * cw);
            R = Trunc(CellsLeft + (sel.RectRight - fx + 1) * cw - 1);
        }
        if (rectX) {
            T = TableTop;
            B = TableTop + HeadRowHeight - 1;
        } else if (s.Y.Collapsed) {
            shown = shown && sel.RectTop <= s.Y.CursorIndex && s.Y.CursorIndex <= sel.RectBottom;
            T = CellsTop;
            B = Trunc(CellsTop + rh - 1);
        } else {
            T = Trunc(CellsTop + (sel.RectTop - fy) * rh);
            B = Trunc(CellsTop + (sel.RectBottom - fy + 1) * rh - 1);
        }
        const int d = Trunc(rh);
        const int x = MouseX, y = MouseY;
        if (shown && ((x >= L && y >= T && (x - L) + (y - T) <= d) ||
                      (x <= R && y >= T && (R - x) + (y - T) <= d) ||
                      (x >= L && y <= B && (x - L) + (B - y) <= d) ||
                      (x <= R && y <= B && (R - x) + (B - y) <= d)) &&
            x >= L && x <= R && y >= T && y <= B)
            HoverInterpolation = 1;
        const bool cells = !rectX && !rectY;
        if (outsideShown(0, cells, rectX) || !selectionEditable(cells, rectX))
            HoverInterpolation = 0;
        if (HoverInterpolation) {
            HoverDrag = HoverCross = 0;
            RedrawRequest |= redraw::Picture;
        }
    }

    if (sel.Kind & TSel::BandInTable) {
        const int x = std::clamp(MouseX, CellsLeft + 1,
                                 std::max(CellsLeft + 1, Trunc(CellsLeft + ShownColumns * cw) - 1));
        const int y = std::clamp(MouseY, CellsTop + 1,
                                 std::max(CellsTop + 1, Trunc(CellsTop + ShownRows * rh) - 1));
        if (sel.Extend(FullHitGrid, x, y, 0))
            RedrawRequest |= redraw::Picture;
    }

    if (sel.Kind != 0) {
        if (SpinShown) {
            SpinShown = 0;
            RedrawRequest |= redraw::Picture;
        }
    } else {
        if (SpinShown) {
            if (InRect(SpinPlusRect, MouseX, MouseY))
                SpinHover = 1;
            else if (InRect(SpinMinusRect, MouseX, MouseY))
                SpinHover = 2;
            if (SpinHover)
                HoverDrag = HoverCross = HoverInterpolation = 0;
        }
        if (!SpinHover && !HoverDrag && !HoverCross && !HoverInterpolation) {
            if (SpinPlusHeld || SpinMinusHeld) {
                SpinPlusHeld = SpinMinusHeld = 0;
                RedrawRequest |= redraw::Picture;
                UpdateCursor();
                return;
            }
            if (hit && ItemEditable(hitColumn, hitRow)) {
                if (!(SpinShown && SpinColumn == hitColumn && SpinRow == hitRow)) {
                    RedrawRequest |= redraw::Picture;
                    PlaceSpinButtons(hitColumn, hitRow);
                }
            } else if (SpinShown) {
                SpinShown = 0;
                RedrawRequest |= redraw::Picture;
            }
        }
        if (SpinHover)
            return;
    }

    for (TabScrollBar *bar : {&HScroll, &VScroll}) {
        bar->MouseX = MouseX;
        bar->MouseY = MouseY;
        if (bar->Layout() != 0)
            RedrawRequest |= redraw::Picture;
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
    const int hit = TableHits.HitTest(MouseX, MouseY, hitColumn, hitRow);
    const int x = MouseX, y = MouseY;
    const int xCount = std::clamp(s.X.Count, 0, kMaxColumns);
    const int yCount = std::clamp(s.Y.Count, 0, kMaxRows);

    if (SpinShown && SpinHover) {
        CommitCellEdit();
        if (SpinHover == 1)
            SpinPlusHeld = 1;
        else
            SpinMinusHeld = 1;
        SpinRepeating = 0;
        SpinPressTick = TickCount;
        RedrawRequest |= redraw::Picture;
        return 1;
    }
    if (HoverInterpolation) {
        DoCommand(TabCmdInterpolate);
        return 1;
    }
    if (EditOpen) {
        if (hit && hitColumn == EditColumn && hitRow == EditRow) {
            CaretPos = CaretFromMouse();
            EditSelStart = EditSelEnd = CaretPos;
            PlaceEditCaret();
            RedrawRequest |= redraw::Picture;
            return 1;
        }
        CommitCellEdit();
        RedrawRequest |= redraw::Picture;
    }
    if (HoverCross || HoverDrag) {
        TableDrag = HoverCross ? 1 : 2;
        DragStartX = x;
        DragStartY = y;
        DragBlock = {std::min(sel.PendLeft, sel.PendRight), std::min(sel.PendTop, sel.PendBottom),
                     std::max(sel.PendLeft, sel.PendRight), std::max(sel.PendTop, sel.PendBottom)};
        MouseMove();
        RedrawRequest |= redraw::Picture;
        return 1;
    }
    const double cw = ColumnWidth, rh = RowHeight;
    const bool xc = s.X.Collapsed != 0, yc = s.Y.Collapsed != 0;
    bool selectAll = false;
    if (xc && x > TableLeft + HeadColumnWidth + 2 && x <= CellsLeft + cw && y > CellsTop - 30 &&
        y < CellsTop)
        selectAll = true;
    else if (!xc && !yc && x > TableLeft + HeadColumnWidth + 2 && x < CellsLeft &&
             y > TableTop + HeadRowHeight + 2 && y < CellsTop)
        selectAll = true;
    else if (yc && x > TableLeft && x < CellsLeft && y > TableTop + HeadRowHeight + 2 &&
             y <= CellsTop + rh)
        selectAll = true;
    if (selectAll) {
        if (sel.SelCount >= xCount * yCount)
            sel.Clear();
        else
            SelectAllOf(sel, TableHits, TSel::KindCells, xCount, yCount);
        RedrawRequest |= redraw::Picture;
        MouseMove();
        return 1;
    }
    int name = 0;
    if (yc && !xc && x > TableLeft + 1 && x < CellsLeft && y > TableTop && y < TableTop + HeadRowHeight)
        name = 1;
    else if (!xc && !yc && x > TableLeft && x < CellsLeft && y > TableTop && y < CellsTop)
        name = (HeadRowHeight * (x - TableLeft) > HeadColumnWidth * (y - TableTop)) ? 1 : 2;
    else if (xc && !yc && x > TableLeft && x < TableLeft + HeadColumnWidth && y > CellsTop - 30 &&
             y < CellsTop)
        name = 2;
    if (name) {
        SelectAllOf(sel, TableHits, name == 1 ? TSel::KindX : TSel::KindY, xCount, yCount);
        RedrawRequest |= redraw::Picture;
        return 1;
    }
    int r = HScroll.MouseDown();
    if (r == 6)
        DoCommand(TabCmdScrollColumns);
    if (r == 5 || r == 6) {
        RedrawRequest |= redraw::Picture;
        return 1;
    }
    r = VScroll.MouseDown();
    if (r == 6)
        DoCommand(TabCmdScrollRows);
    if (r == 5 || r == 6) {
        RedrawRequest |= redraw::Picture;
        return 1;
    }
    if (x < TableLeft || x >= CellsLeft + ShownColumns * cw || y < TableTop ||
        y >= CellsTop + ShownRows * rh)
        return 0;
    sel.BeginAt(TableHits, x, y, ShiftDown, CtrlDown);
    if (sel.Kind != 0)
        sel.Kind |= TSel::BandInTable;
    MouseMove();
    RedrawRequest |= redraw::Picture;
    return 1;
}

int TTabCore::TableMouseUp()
{
    if (!Current)
        return 0;
    if (SpinShown && (SpinPlusHeld || SpinMinusHeld)) {
        SpinPlusHeld = SpinMinusHeld = 0;
        if (!SpinRepeating) {
            if (SpinHover == 1)
                StepSelection(1);
            else if (SpinHover == 2)
                StepSelection(-1);
        }
        RedrawRequest |= redraw::Picture;
        return 1;
    }
    if (TableDrag) {
        ApplySelection();
        TableDrag = 0;
        RedrawRequest |= redraw::Picture;
        UpdateCursor();
        return 1;
    }
    const int h = HScroll.MouseUp();
    const int v = VScroll.MouseUp();
    if (h == 5 || v == 5)
        RedrawRequest |= redraw::Picture;
    if (h != 5 && v != 5) {
        Current->Sel.Commit(TableHits);
        MouseMove();
        RedrawRequest |= redraw::Picture;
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
        RedrawRequest |= redraw::Picture;
    }
    const int x = MouseX, y = MouseY;
    const int hits = TableHits.HitTestAll(x, y);
    const int column = TableHits.HitColumn, row = TableHits.HitRow;
    if (hits == HitNothing)
        sel.Clear();
    const int xCount = std::clamp(s.X.Count, 0, kMaxColumns);
    const int yCount = std::clamp(s.Y.Count, 0, kMaxRows);
    const bool xc = s.X.Collapsed != 0, yc = s.Y.Collapsed != 0;
    int area = 0;
    if (yc && !xc && x > TableLeft + 1 && x < CellsLeft && y > TableTop && y < TableTop + HeadRowHeight)
        area = 1;
    else if (!xc && !yc && x > TableLeft && x < CellsLeft && y > TableTop && y < CellsTop)
        area = (HeadRowHeight * (x - TableLeft) > HeadColumnWidth * (y - TableTop)) ? 1 : 2;
    else if (xc && !yc && x > TableLeft && x < TableLeft + HeadColumnWidth && y > CellsTop - 30 &&
             y < CellsTop)
        area = 2;
    if (x > TableLeft + HeadColumnWidth + 2 && x < CellsLeft && y > TableTop + HeadRowHeight + 2 &&
        y < CellsTop)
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
    RedrawRequest |= redraw::Picture;
    return 0;
}

int TTabCore::TableDblClick()
{
    if (!Current)
        return 0;
    if (SpinShown && SpinHover) {
        if (SpinHover == 1)
            SpinPlusHeld = 1;
        else
            SpinMinusHeld = 1;
        // Pressed as by a click: a fresh hold that has not auto-repeated yet,
        // drawn in its pressed look.
        SpinRepeating = 0;
        SpinPressTick = TickCount;
        RedrawRequest |= redraw::Picture;
        return 1;
    }
    int column = -2, row = -2;
    const int hit = TableHits.HitTest(MouseX, MouseY, column, row);
    if (!hit || !ItemEditable(column, row)) {
        int r = HScroll.MouseDown();
        if (r == 6)
            DoCommand(TabCmdScrollColumns);
        int taken = (r == 5 || r == 6) ? 1 : 0;
        if (!taken) {
            r = VScroll.MouseDown();
            if (r == 6)
                DoCommand(TabCmdScrollRows);
            taken = (r == 5 || r == 6) ? 1 : 0;
        }
        if (taken)
            RedrawRequest |= redraw::Picture;
        UpdateCursor();
        return taken;
    }
    if (!(EditOpen && EditColumn == column && EditRow == row))
        BeginCellEdit(column, row, 0);
    MouseMove();
    EditSelStart = 0;
    EditSelEnd = int(EditText.size());
    CaretPos = CaretFromMouse();
    PlaceEditCaret();
    RedrawRequest |= redraw::Picture;
    return 1;
}

int TTabCore::TableWheel(int dir)
{
    if (!SpinShown)
        return 0;
    StepSelection(dir);
    return 1;
}
