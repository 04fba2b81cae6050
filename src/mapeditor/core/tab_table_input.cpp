// Mouse handling of the table view: hovering the selection frame, its fill
// handle, the interpolation marks, the in-table buttons and the editor;
// clicks, bands, drags, the right button, the double click and the wheel.
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_celleditor.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_drag.h"
#include "mapeditor/core/tab_spin.h"
#include "mapeditor/core/tab_table.h"
#include "mapeditor/core/tab_value_steps.h"
#include "mapeditor/core/tab_zones.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Truncates toward zero, so -0.9 becomes 0. A drag less than one column left of its start gives dx
// 0, the same as one less than a column right.
int Trunc(double v)
{
    return int(v);
}

// Points on the edges count as inside, on all four sides.
bool InRect(const TRect &r, int x, int y)
{
    return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

} // namespace

// Turns an item range, with -1 for the header row or column, into the pixel frame of its cells,
// and returns false when the range cannot be drawn. With clip, each edge is held inside the shown
// area and cut[] records, per edge (left, top, right, bottom), -1 when it was raised to the low
// limit, 1 when it was lowered to the high limit and 0 otherwise.
bool TabTableView::SelectionFrame(int c0, int r0, int c1, int r1, int &left, int &top, int &right,
                              int &bottom, int cut[4], bool clip) const
{
    if (!core_.Current())
        return false;
    const CSheet &s = *core_.Current();
    const int fx = s.X().FirstVisible(), fy = s.Y().FirstVisible();
    if (c0 > c1)
        std::swap(c0, c1);
    if (r0 > r1)
        std::swap(r0, r1);
    // Indices below -1, such as -2 for none, have no frame.
    if (c0 < -1 || r0 < -1)
        return false;
    // On a collapsed s.X() only the item at CursorIndex() is drawn, placed at the first visible
    // position. A range that misses it, or one lying on the header row alone, has no frame.
    if (s.X().Collapsed()) {
        if (r0 < 0)
            return false;
        if (c0 >= 0) {
            if (c0 <= s.X().CursorIndex() && s.X().CursorIndex() <= c1)
                c0 = c1 = fx;
            else
                return false;
        }
    }
    if (s.Y().Collapsed()) {
        if (c0 < 0)
            return false;
        if (r0 >= 0) {
            if (r0 <= s.Y().CursorIndex() && s.Y().CursorIndex() <= r1)
                r0 = r1 = fy;
            else
                return false;
        }
    }
    const double cw = layout_.ColumnWidth, rh = layout_.RowHeight;
    const auto col = [&](int i) { return Trunc(layout_.CellsLeft + i * cw); };
    const auto row = [&](int j) { return Trunc(layout_.CellsTop + j * rh); };
    // Example: CellsLeft 100, column width 40, first visible 3. Column 5 starts at 100 + 2*40 =
    // 180, and the right edge of column 6 is col(4) = 260. Index -1 maps onto the header column.
    left = c0 == -1 ? layout_.TableLeft : col(c0 - fx);
    right = c1 == -1 ? layout_.TableLeft + layout_.HeadColumnWidth : col(c1 - fx + 1);
    top = r0 == -1 ? layout_.TableTop : row(r0 - fy);
    bottom = r1 == -1 ? layout_.TableTop + layout_.HeadRowHeight : row(r1 - fy + 1);
    if (!clip) {
        cut[0] = cut[1] = cut[2] = cut[3] = 0;
        return true;
    }
    // The limits depend on where the range starts: a header start confines the frame to the header
    // band, otherwise the frame is confined to the shown cells.
    const int xLow = c0 == -1 ? layout_.TableLeft : layout_.CellsLeft;
    const int xHigh = c0 == -1 ? layout_.TableLeft + layout_.HeadColumnWidth
                               : Trunc(layout_.CellsLeft + layout_.ShownColumns * cw);
    const int yLow = r0 == -1 ? layout_.TableTop : layout_.CellsTop;
    const int yHigh = r0 == -1 ? layout_.TableTop + layout_.HeadRowHeight
                               : Trunc(layout_.CellsTop + layout_.ShownRows * rh);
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

// The steps of TableMouseMove. Each reads the core's pointer, hover and drag state, and as a
// nested type they can read the view's layout_.
struct TabTableView::TableMouseSteps {

// A drag of the selection (TableDrag 2 moves it, otherwise the fill handle
// stretches it) moves the drag block with the mouse, inside the table.
static void MoveDragBlock(TabCoreFace &t)
{
    const CSheet &s = *t.Current();
    const TSel &sel = s.Sel();
    const int xCount = std::clamp(s.X().Count(), 1, kMaxColumns);
    const int yCount = std::clamp(s.Y().Count(), 1, kMaxRows);
    // dx and dy are the whole cells moved since the drag began, always measured from the start
    // point. The block is therefore rebuilt from the pending selection on each move, not
    // accumulated.
    const int dx = Trunc((t.Pointer().MouseX - t.Drag().DragStartX()) / double(t.Table().layout_.ColumnWidth));
    const int dy = Trunc((t.Pointer().MouseY - t.Drag().DragStartY()) / double(t.Table().layout_.RowHeight));
    int c0 = std::min(sel.PendLeft(), sel.PendRight()), c1 = std::max(sel.PendLeft(), sel.PendRight());
    int r0 = std::min(sel.PendTop(), sel.PendBottom()), r1 = std::max(sel.PendTop(), sel.PendBottom());
    const bool xValues = r0 == -1, yValues = c0 == -1;
    // Move shifts both ends and then pushes the block back inside the table without changing its
    // size. Columns 2..4 moved by -4 become -2..0 and then 0..2.
    if (t.Drag().TableDrag() == TabTableDrag::Mode::Move) {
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
        // Stretch moves only the far end. If it crosses the near end the two are swapped, then
        // both are clipped to the table, so a stretch can also shrink the block.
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
    // A header selection keeps -1 on its header axis, so DragKind in ApplySelection sees the same
    // kind when the drag ends.
    if (xValues)
        r0 = r1 = -1;
    if (yValues)
        c0 = c1 = -1;
    const std::array<int, 4> block{c0, r0, c1, r1};
    // A redraw is requested only when SetBlock returns true.
    if (t.Drag().SetBlock(block))
        t.RequestRedraw(RedrawFlag::Picture);
}

// A held scroll bar thumb follows the mouse and scrolls the table.
static void MoveScrollThumb(TabCoreFace &t)
{
    TabScrollBar &h = t.Zones().HScroll();
    // The horizontal bar is used when its thumb is held; otherwise the vertical bar is.
    TabScrollBar &bar = h.ThumbDragging() ? h : t.Zones().VScroll();
    bar.SetMouse(t.Pointer().MouseX, t.Pointer().MouseY);
    const int r = bar.Layout();
    // ResultScrolled runs the matching scroll command, and any result other than ResultNothing
    // requests a redraw.
    if (r == TabScrollBar::ResultScrolled)
        t.DoCommand(&bar == &h ? TabCommand::ScrollColumns : TabCommand::ScrollRows);
    if (r != TabScrollBar::ResultNothing)
        t.RequestRedraw(RedrawFlag::Picture);
}

// Whether the mouse lies more than slack pixels outside the shown part of
// what a selection covers (cells, X values or Y values).
static bool OutsideShown(const TabCoreFace &t, int slack, bool cells, bool xs)
{
    const TabTableLayout &layout = t.Table().layout_;
    const int x = t.Pointer().MouseX, y = t.Pointer().MouseY;
    // The right and bottom edges of the cell area are exclusive. The header bands are tested with
    // inclusive edges widened by slack.
    const double right = layout.CellsLeft + layout.ShownColumns * double(layout.ColumnWidth);
    const double bottom = layout.CellsTop + layout.ShownRows * double(layout.RowHeight);
    if (cells)
        return x < layout.CellsLeft - slack || x >= right + slack ||
               y < layout.CellsTop - slack || y >= bottom + slack;
    if (xs)
        return x < layout.CellsLeft - slack || x >= right + slack ||
               y < layout.TableTop - slack ||
               y > layout.TableTop + layout.HeadRowHeight + slack;
    return x < layout.TableLeft - slack ||
           x > layout.TableLeft + layout.HeadColumnWidth + slack ||
           y < layout.CellsTop - slack || y >= bottom + slack;
}

static bool SelectionEditable(const CSheet &s, bool cells, bool xs)
{
    // The cells kind checks s.Data(), xs checks s.X(), and anything else checks s.Y().
    if (cells)
        return s.Data().Editable() != 0;
    if (xs)
        return s.X().Editable() != 0;
    return s.Y().Editable() != 0;
}

// Over the committed selection's frame: Hover.HoverDrag names the edge (1 top,
// 2 left, 4 right, 8 bottom), Hover.HoverCross the fill handle at its corner.
static void HoverSelectionFrame(TabCoreFace &t)
{
    const TSel &sel = t.Current()->Sel();
    // Acts only without an active band or drag (Kind() 0), with something selected and with a
    // start not below -1.
    if (!(sel.Kind() == 0 && sel.SelCount() != 0 && sel.PendLeft() >= -1))
        return;
    const bool cellsKind = sel.PendLeft() >= 0 && sel.PendTop() >= 0;
    // When neither cellsKind nor xKind holds, the selection is of s.Y() values.
    const bool xKind = sel.PendTop() == -1 && sel.PendLeft() >= 0;
    int L, T, R, B, cut[4];
    // The frame is unclipped, so an edge scrolled off screen still has coordinates; OutsideShown
    // below limits the result.
    if (!t.Table().SelectionFrame(sel.PendLeft(), sel.PendTop(), sel.PendRight(), sel.PendBottom(), L, T, R,
                                 B, cut, false))
        return;
    const int x = t.Pointer().MouseX, y = t.Pointer().MouseY;
    // The fill handle reacts within 5 pixels of the bottom right corner; the edges react within 2
    // pixels.
    if (std::abs(x - R) <= 5 && std::abs(y - B) <= 5)
        t.HoverState().HoverCross = 1;
    // Edges are tested top, left, right, bottom, and later tests win, so at the bottom right
    // corner 8 replaces 4.
    if (x >= L - 2 && x <= R + 2 && std::abs(y - T) <= 2)
        t.HoverState().HoverDrag = 1;
    if (std::abs(x - L) <= 2 && y >= T - 2 && y <= B + 2)
        t.HoverState().HoverDrag = 2;
    if (std::abs(x - R) <= 2 && y >= T - 2 && y <= B + 2)
        t.HoverState().HoverDrag = 4;
    if (std::abs(y - B) <= 2 && x >= L - 2 && x <= R + 2)
        t.HoverState().HoverDrag = 8;
    if (OutsideShown(t, 2, cellsKind, xKind))
        t.HoverState().HoverDrag = t.HoverState().HoverCross = 0;
    // The fill handle wins over an edge under the same point.
    if (t.Hover().HoverCross)
        t.HoverState().HoverDrag = 0;
    // A selection whose values cannot be edited offers neither a move nor a fill.
    if (!SelectionEditable(*t.Current(), cellsKind, xKind))
        t.HoverState().HoverDrag = t.HoverState().HoverCross = 0;
}

// Over one of the interpolation marks in the corners of a selected
// rectangle: Hover.HoverInterpolation, which wins over the frame.
static void HoverInterpolationMarks(TabCoreFace &t)
{
    const TabTableLayout &layout = t.Table().layout_;
    const CSheet &s = *t.Current();
    const TSel &sel = s.Sel();
    if (!sel.IsRect())
        return;
    const int fx = s.X().FirstVisible(), fy = s.Y().FirstVisible();
    const double cw = layout.ColumnWidth, rh = layout.RowHeight;
    // rectX means the rectangle lies on the header row (s.X() values); rectY means it lies on the
    // header column (s.Y() values).
    const bool rectX = sel.RectTop() == -1, rectY = sel.RectLeft() == -1;
    bool shown = true;
    int L = 0, R = 0, T = 0, B = 0;
    if (rectY) {
        L = layout.TableLeft;
        R = layout.TableLeft + layout.HeadColumnWidth - 1;
    } else if (s.X().Collapsed()) {
        shown = sel.RectLeft() <= s.X().CursorIndex() && s.X().CursorIndex() <= sel.RectRight();
        L = layout.CellsLeft;
        R = Trunc(layout.CellsLeft + cw - 1);
    } else {
        L = Trunc(layout.CellsLeft + (sel.RectLeft() - fx) * cw);
        R = Trunc(layout.CellsLeft + (sel.RectRight() - fx + 1) * cw - 1);
    }
    if (rectX) {
        T = layout.TableTop;
        B = layout.TableTop + layout.HeadRowHeight - 1;
    } else if (s.Y().Collapsed()) {
        shown = shown && sel.RectTop() <= s.Y().CursorIndex() && s.Y().CursorIndex() <= sel.RectBottom();
        T = layout.CellsTop;
        B = Trunc(layout.CellsTop + rh - 1);
    } else {
        T = Trunc(layout.CellsTop + (sel.RectTop() - fy) * rh);
        B = Trunc(layout.CellsTop + (sel.RectBottom() - fy + 1) * rh - 1);
    }
    // Each mark reaches one row height from its corner.
    const int d = Trunc(rh);
    const int x = t.Pointer().MouseX, y = t.Pointer().MouseY;
    // Each corner mark is the triangle of points within d pixels, in Manhattan distance, of that
    // corner, and it must also lie inside the rectangle. With row height 20, a point 5 right of L
    // and 10 below T sums to 15, which is inside the top left mark.
    if (shown && ((x >= L && y >= T && (x - L) + (y - T) <= d) ||
                  (x <= R && y >= T && (R - x) + (y - T) <= d) ||
                  (x >= L && y <= B && (x - L) + (B - y) <= d) ||
                  (x <= R && y <= B && (R - x) + (B - y) <= d)) &&
        x >= L && x <= R && y >= T && y <= B)
        t.HoverState().HoverInterpolation = 1;
    const bool cells = !rectX && !rectY;
    // Unlike the frame, the marks allow no slack outside the shown area.
    if (OutsideShown(t, 0, cells, rectX) || !SelectionEditable(s, cells, rectX))
        t.HoverState().HoverInterpolation = 0;
    // A mark wins over the frame and the handle, and a redraw is requested on every move that
    // lands on a mark.
    if (t.Hover().HoverInterpolation) {
        t.HoverState().HoverDrag = t.HoverState().HoverCross = 0;
        t.RequestRedraw(RedrawFlag::Picture);
    }
}

// A rubber band in the table follows the mouse, held inside the cells.
static void ExtendTableBand(TabCoreFace &t)
{
    const TabTableLayout &layout = t.Table().layout_;
    TSel &sel = t.Current()->Sel();
    // Only bands that TableMouseDown started inside the table carry BandInTable.
    if (!(sel.Kind() & TSel::BandInTable))
        return;
    const double cw = layout.ColumnWidth, rh = layout.RowHeight;
    // The mouse is clamped one pixel inside the shown cells, so the band is extended with a point
    // in the cells even when the mouse is outside them. The max keeps the range valid when nothing
    // is shown.
    const int x = std::clamp(t.Pointer().MouseX, layout.CellsLeft + 1,
                             std::max(layout.CellsLeft + 1,
                                      Trunc(layout.CellsLeft + layout.ShownColumns * cw) - 1));
    const int y = std::clamp(
        t.Pointer().MouseY, layout.CellsTop + 1,
        std::max(layout.CellsTop + 1, Trunc(layout.CellsTop + layout.ShownRows * rh) - 1));
    if (sel.Extend(t.Table().fullHitGrid_, x, y, 0))
        t.RequestRedraw(RedrawFlag::Picture);
}

// The in-table +/- buttons: hovered, released when the mouse leaves them,
// moved to the editable item under the mouse or hidden. True when the mouse
// is over one of them (nothing else then reacts).
static bool HoverSpinButtons(TabCoreFace &t, int hit, int hitColumn, int hitRow)
{
    const TSel &sel = t.Current()->Sel();
    // During a band or drag the buttons are hidden and give way to it.
    if (sel.Kind() != 0) {
        if (t.Spin().SpinShown()) {
            t.Spin().Hide();
            t.RequestRedraw(RedrawFlag::Picture);
        }
        return false;
    }
    if (t.Spin().SpinShown()) {
        // Hover 1 is the plus button and 2 the minus button. Over either, the other hover kinds
        // are cleared.
        if (InRect(t.Spin().SpinPlusRect(), t.Pointer().MouseX, t.Pointer().MouseY))
            t.Spin().SetHover(1);
        else if (InRect(t.Spin().SpinMinusRect(), t.Pointer().MouseX, t.Pointer().MouseY))
            t.Spin().SetHover(2);
        if (t.Spin().SpinHover())
            t.HoverState().HoverDrag = t.HoverState().HoverCross = t.HoverState().HoverInterpolation = 0;
    }
    if (!t.Spin().SpinHover() && !t.Hover().HoverDrag && !t.Hover().HoverCross && !t.Hover().HoverInterpolation) {
        // The mouse left a held button, so the hold is released and the move counts as taken.
        if (t.Spin().SpinPlusHeld() || t.Spin().SpinMinusHeld()) {
            t.Spin().Release();
            t.RequestRedraw(RedrawFlag::Picture);
            t.UpdateCursor();
            return true;
        }
        if (hit && t.ItemEditable(hitColumn, hitRow)) {
            // The buttons are placed only when they are not already on this item, so moves inside
            // one item neither re-place them nor redraw.
            if (!(t.Spin().SpinShown() && t.Spin().SpinColumn() == hitColumn && t.Spin().SpinRow() == hitRow)) {
                t.RequestRedraw(RedrawFlag::Picture);
                t.Table().PlaceSpinButtons(hitColumn, hitRow);
            }
        } else if (t.Spin().SpinShown()) {
            t.Spin().Hide();
            t.RequestRedraw(RedrawFlag::Picture);
        }
    }
    // True only over a button; the release above also returns true.
    return t.Spin().SpinHover() != 0;
}

};

// Hover flags are cleared and rebuilt on every move. An active drag or a held scroll thumb takes
// the move alone, and a held left button in an open editor drags its text selection.
void TabTableView::TableMouseMove()
{
    if (!core_.Focused() || !core_.Current())
        return;
    int hitColumn = -2, hitRow = -2;
    const int hit = tableHits_.HitTest(core_.Pointer().MouseX, core_.Pointer().MouseY, hitColumn, hitRow);
    core_.HoverState().HoverDrag = core_.HoverState().HoverCross = core_.HoverState().HoverEdit = core_.HoverState().HoverTab = 0;
    core_.Spin().SetHover(0);

    if (core_.Drag().TableDrag() != TabTableDrag::Mode::None) {
        TableMouseSteps::MoveDragBlock(core_);
        return;
    }
    if (core_.Zones().HScroll().ThumbDragging() || core_.Zones().VScroll().ThumbDragging()) {
        TableMouseSteps::MoveScrollThumb(core_);
        return;
    }
    if (core_.Editor().EditOpen()) {
        // HoverEdit is set only over the item being edited.
        if (hit && hitColumn == core_.Editor().EditColumn() && hitRow == core_.Editor().EditRow())
            core_.HoverState().HoverEdit = 1;
        if (core_.KeyState() & TabCoreFace::KeyLButton) {
            // A held button drags the editor's text selection.
            core_.Editor().SetCaret(core_.Editor().CaretFromMouse());
            core_.Editor().PlaceEditCaret();
            // A redraw is requested only when the text selection's end actually moved.
            if (core_.Editor().EditSelEnd() != core_.Editor().CaretPos()) {
                core_.Editor().Select(core_.Editor().EditSelStart(), core_.Editor().CaretPos());
                core_.RequestRedraw(RedrawFlag::Picture);
            }
            core_.UpdateCursor();
            return;
        }
    }
    // Order matters: the interpolation marks clear the frame hovers set before them, and the spin
    // buttons, tested after both, clear all three.
    TableMouseSteps::HoverSelectionFrame(core_);
    TableMouseSteps::HoverInterpolationMarks(core_);
    TableMouseSteps::ExtendTableBand(core_);
    if (TableMouseSteps::HoverSpinButtons(core_, hit, hitColumn, hitRow))
        return;
    // Moves not taken above update both scroll bars' hover look.
    for (TabScrollBar *bar : {&core_.Zones().HScroll(), &core_.Zones().VScroll()}) {
        bar->SetMouse(core_.Pointer().MouseX, core_.Pointer().MouseY);
        if (bar->Layout() != TabScrollBar::ResultNothing)
            core_.RequestRedraw(RedrawFlag::Picture);
    }
}

namespace {

// Marks every item of one kind of the first columns x rows as being
// selected and commits.
void SelectAllOf(TSel &sel, const HitGrid &grid, uint32_t kind, int columns, int rows)
{
    // Clearing first means only the flags set here become the selection on Commit. Bounds computes
    // its extent before that.
    sel.Clear();
    sel.SetKind(kind);
    if (kind == TSel::KindX) {
        for (int i = 0; i < columns; ++i)
            sel.XFlag(i) |= TSel::FlagPending;
    } else if (kind == TSel::KindY) {
        for (int j = 0; j < rows; ++j)
            sel.YFlag(j) |= TSel::FlagPending;
    } else {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                sel.CellFlag(i, j) |= TSel::FlagPending;
    }
    sel.Bounds();
    sel.Commit(grid);
}

} // namespace

// Handles a press in priority order: spin button, interpolation mark, open editor, frame or fill
// handle, select-all and header zones, scroll bars, and finally a new band. Returns 0 without a
// sheet or outside the table.
int TabTableView::TableMouseDown()
{
    if (!core_.Current())
        return 0;
    CSheet &s = *core_.Current();
    TSel &sel = s.Sel();
    int hitColumn = -2, hitRow = -2;
    const int hit = tableHits_.HitTest(core_.Pointer().MouseX, core_.Pointer().MouseY, hitColumn, hitRow);
    const int x = core_.Pointer().MouseX, y = core_.Pointer().MouseY;
    const int xCount = std::clamp(s.X().Count(), 0, kMaxColumns);
    const int yCount = std::clamp(s.Y().Count(), 0, kMaxRows);

    if (core_.Spin().SpinShown() && core_.Spin().SpinHover()) {
        // Any open edit is committed first. Hold receives plus when the hover is 1, and the
        // current tick count.
        core_.Editor().CommitCellEdit();
        core_.Spin().Hold(core_.Spin().SpinHover() == 1, core_.TickCount());
        core_.RequestRedraw(RedrawFlag::Picture);
        return 1;
    }
    if (core_.Hover().HoverInterpolation) {
        core_.DoCommand(TabCommand::Interpolate);
        return 1;
    }
    if (core_.Editor().EditOpen()) {
        // A click in the edited item places the caret and collapses the text selection onto it. A
        // click elsewhere commits the edit and falls through, so the same press can go on to
        // select.
        if (hit && hitColumn == core_.Editor().EditColumn() && hitRow == core_.Editor().EditRow()) {
            core_.Editor().SetCaret(core_.Editor().CaretFromMouse());
            core_.Editor().Select(core_.Editor().CaretPos(), core_.Editor().CaretPos());
            core_.Editor().PlaceEditCaret();
            core_.RequestRedraw(RedrawFlag::Picture);
            return 1;
        }
        core_.Editor().CommitCellEdit();
        core_.RequestRedraw(RedrawFlag::Picture);
    }
    if (core_.Hover().HoverCross || core_.Hover().HoverDrag) {
        // The block starts as the ordered pending selection {left, top, right, bottom}, the layout
        // ApplySelection reads. MouseMove computes the block for the current point at once.
        core_.Drag().Start(core_.Hover().HoverCross ? TabTableDrag::Mode::Stretch : TabTableDrag::Mode::Move, x, y,
                    {std::min(sel.PendLeft(), sel.PendRight()), std::min(sel.PendTop(), sel.PendBottom()),
                     std::max(sel.PendLeft(), sel.PendRight()), std::max(sel.PendTop(), sel.PendBottom())});
        core_.MouseMove();
        core_.RequestRedraw(RedrawFlag::Picture);
        return 1;
    }
    const double cw = layout_.ColumnWidth, rh = layout_.RowHeight;
    const bool xc = s.X().Collapsed() != 0, yc = s.Y().Collapsed() != 0;
    bool selectAll = false;
    // The select-all zones lie between the headers and the cells and depend on which axes are
    // collapsed. With s.X() collapsed, the zone is the strip up to 30 pixels above the cells, over
    // the first cell column.
    if (xc && x > layout_.TableLeft + layout_.HeadColumnWidth + 2 && x <= layout_.CellsLeft + cw &&
        y > layout_.CellsTop - 30 && y < layout_.CellsTop)
        selectAll = true;
    else if (!xc && !yc && x > layout_.TableLeft + layout_.HeadColumnWidth + 2 &&
             x < layout_.CellsLeft && y > layout_.TableTop + layout_.HeadRowHeight + 2 &&
             y < layout_.CellsTop)
        selectAll = true;
    else if (yc && x > layout_.TableLeft && x < layout_.CellsLeft &&
             y > layout_.TableTop + layout_.HeadRowHeight + 2 && y <= layout_.CellsTop + rh)
        selectAll = true;
    if (selectAll) {
        // Toggles: when the selection count already reaches xCount*yCount, the click clears the
        // selection instead.
        if (sel.SelCount() >= xCount * yCount)
            sel.Clear();
        else
            SelectAllOf(sel, tableHits_, TSel::KindCells, xCount, yCount);
        core_.RequestRedraw(RedrawFlag::Picture);
        core_.MouseMove();
        return 1;
    }
    int name = 0;
    // In an uncollapsed corner the diagonal splits the zone. HeadRowHeight*(x-left) >
    // HeadColumnWidth*(y-top) means above the diagonal and picks 1, all X values. For a header 40
    // wide and 20 high, a point 30 right and 5 down gives 600 > 200, so 1.
    if (yc && !xc && x > layout_.TableLeft + 1 && x < layout_.CellsLeft && y > layout_.TableTop &&
        y < layout_.TableTop + layout_.HeadRowHeight)
        name = 1;
    else if (!xc && !yc && x > layout_.TableLeft && x < layout_.CellsLeft && y > layout_.TableTop &&
             y < layout_.CellsTop)
        name = (layout_.HeadRowHeight * (x - layout_.TableLeft) >
                layout_.HeadColumnWidth * (y - layout_.TableTop))
                   ? 1
                   : 2;
    else if (xc && !yc && x > layout_.TableLeft && x < layout_.TableLeft + layout_.HeadColumnWidth &&
             y > layout_.CellsTop - 30 && y < layout_.CellsTop)
        name = 2;
    if (name) {
        SelectAllOf(sel, tableHits_, name == 1 ? TSel::KindX : TSel::KindY, xCount, yCount);
        core_.RequestRedraw(RedrawFlag::Picture);
        return 1;
    }
    // The horizontal bar is tried first. A press that scrolled at once also runs the scroll
    // command, and any Pressing result ends the press here.
    int r = core_.Zones().HScroll().MouseDown();
    if (r == TabScrollBar::ResultPressScrolled)
        core_.DoCommand(TabCommand::ScrollColumns);
    if (TabScrollBar::Pressing(r)) {
        core_.RequestRedraw(RedrawFlag::Picture);
        return 1;
    }
    r = core_.Zones().VScroll().MouseDown();
    if (r == TabScrollBar::ResultPressScrolled)
        core_.DoCommand(TabCommand::ScrollRows);
    if (TabScrollBar::Pressing(r)) {
        core_.RequestRedraw(RedrawFlag::Picture);
        return 1;
    }
    // Presses outside the table area are left unhandled with 0.
    if (x < layout_.TableLeft || x >= layout_.CellsLeft + layout_.ShownColumns * cw ||
        y < layout_.TableTop || y >= layout_.CellsTop + layout_.ShownRows * rh)
        return 0;
    // Shift and Ctrl are passed through to BeginAt. BandInTable lets ExtendTableBand follow this
    // band on later moves.
    sel.BeginAt(tableHits_, x, y, core_.Pointer().ShiftDown, core_.Pointer().CtrlDown);
    if (sel.Kind() != 0)
        sel.SetKind(sel.Kind() | TSel::BandInTable);
    core_.MouseMove();
    core_.RequestRedraw(RedrawFlag::Picture);
    return 1;
}

int TabTableView::TableMouseUp()
{
    if (!core_.Current())
        return 0;
    if (core_.Spin().SpinShown() && (core_.Spin().SpinPlusHeld() || core_.Spin().SpinMinusHeld())) {
        core_.Spin().Release();
        // A release before auto repeat began counts as one step, in the direction of the button
        // now under the mouse. A release off both buttons (hover 0) steps nothing.
        if (!core_.Spin().SpinRepeating()) {
            if (core_.Spin().SpinHover() == 1)
                core_.ValueSteps().StepSelection(1);
            else if (core_.Spin().SpinHover() == 2)
                core_.ValueSteps().StepSelection(-1);
        }
        core_.RequestRedraw(RedrawFlag::Picture);
        return 1;
    }
    if (core_.Drag().TableDrag() != TabTableDrag::Mode::None) {
        // ApplySelection reads the drag mode and the block, so it runs before End.
        ApplySelection();
        core_.Drag().End();
        core_.RequestRedraw(RedrawFlag::Picture);
        core_.UpdateCursor();
        return 1;
    }
    // Both bars receive the release. When neither reports ResultPressed, the pending selection is
    // committed and 0 is returned.
    const int h = core_.Zones().HScroll().MouseUp();
    const int v = core_.Zones().VScroll().MouseUp();
    if (h == TabScrollBar::ResultPressed || v == TabScrollBar::ResultPressed)
        core_.RequestRedraw(RedrawFlag::Picture);
    if (h != TabScrollBar::ResultPressed && v != TabScrollBar::ResultPressed) {
        core_.Current()->Sel().Commit(tableHits_);
        core_.MouseMove();
        core_.RequestRedraw(RedrawFlag::Picture);
        return 0;
    }
    return 1;
}

// Commits an active band first. Then the header zones and the corner select whole kinds, and any
// other hit item replaces the selection unless it is already selected. Always returns 0.
int TabTableView::TableRightDown()
{
    if (!core_.Current())
        return 0;
    CSheet &s = *core_.Current();
    TSel &sel = s.Sel();
    if (sel.Kind() != 0) {
        sel.Commit(tableHits_);
        core_.MouseMove();
        core_.RequestRedraw(RedrawFlag::Picture);
    }
    const int x = core_.Pointer().MouseX, y = core_.Pointer().MouseY;
    const int hits = tableHits_.HitTestAll(x, y);
    const int column = tableHits_.HitColumn(), row = tableHits_.HitRow();
    // A right click on nothing clears the selection.
    if (hits == HitNothing)
        sel.Clear();
    const int xCount = std::clamp(s.X().Count(), 0, kMaxColumns);
    const int yCount = std::clamp(s.Y().Count(), 0, kMaxRows);
    const bool xc = s.X().Collapsed() != 0, yc = s.Y().Collapsed() != 0;
    int area = 0;
    if (yc && !xc && x > layout_.TableLeft + 1 && x < layout_.CellsLeft && y > layout_.TableTop &&
        y < layout_.TableTop + layout_.HeadRowHeight)
        area = 1;
    else if (!xc && !yc && x > layout_.TableLeft && x < layout_.CellsLeft && y > layout_.TableTop &&
             y < layout_.CellsTop)
        area = (layout_.HeadRowHeight * (x - layout_.TableLeft) >
                layout_.HeadColumnWidth * (y - layout_.TableTop))
                   ? 1
                   : 2;
    else if (xc && !yc && x > layout_.TableLeft && x < layout_.TableLeft + layout_.HeadColumnWidth &&
             y > layout_.CellsTop - 30 && y < layout_.CellsTop)
        area = 2;
    // The corner between the headers and the cells (area 3) selects all cells; unlike a left
    // click, it never toggles back to empty.
    if (x > layout_.TableLeft + layout_.HeadColumnWidth + 2 && x < layout_.CellsLeft &&
        y > layout_.TableTop + layout_.HeadRowHeight + 2 && y < layout_.CellsTop)
        area = 3;
    if (area) {
        SelectAllOf(sel, tableHits_,
                    area == 1 ? TSel::KindX : (area == 2 ? TSel::KindY : TSel::KindCells), xCount,
                    yCount);
    } else if (hits & HitCell) {
        // A right click on an already selected cell keeps the whole selection as it is.
        if (!(sel.GetFlags(column, row) & TSel::FlagSelected)) {
            sel.Clear();
            sel.SetKind(TSel::KindCells);
            sel.CellFlag(column, row) |= TSel::FlagPending;
            sel.Bounds();
            sel.Commit(tableHits_);
        }
    } else if (hits & HitColumnHead) {
        if (!(sel.GetFlags(column, -1) & TSel::FlagSelected)) {
            sel.Clear();
            sel.SetKind(TSel::KindX);
            sel.XFlag(column) |= TSel::FlagPending;
            sel.Bounds();
            sel.Commit(tableHits_);
        }
    } else if (hits & HitRowHead) {
        if (!(sel.GetFlags(-1, row) & TSel::FlagSelected)) {
            sel.Clear();
            sel.SetKind(TSel::KindY);
            sel.YFlag(row) |= TSel::FlagPending;
            sel.Bounds();
            sel.Commit(tableHits_);
        }
    } else if (hits & (HitColumnBand | HitRowBand)) {
        // A band hit means a whole column or row, but on a collapsed axis only the CursorIndex()
        // item counts. The selection is kept when all of those items are already selected.
        const bool wholeColumn = (hits & HitColumnBand) != 0;
        bool all = true;
        if (wholeColumn) {
            for (int j = 0; j < yCount; ++j)
                if ((!yc || j == s.Y().CursorIndex()) && !(sel.GetFlags(column, j) & TSel::FlagSelected))
                    all = false;
        } else {
            for (int i = 0; i < xCount; ++i)
                if ((!xc || i == s.X().CursorIndex()) && !(sel.GetFlags(i, row) & TSel::FlagSelected))
                    all = false;
        }
        if (!all) {
            sel.Clear();
            sel.SetKind(TSel::KindCells);
            if (wholeColumn) {
                for (int j = 0; j < yCount; ++j)
                    if (!yc || j == s.Y().CursorIndex())
                        sel.CellFlag(column, j) |= TSel::FlagPending;
            } else {
                for (int i = 0; i < xCount; ++i)
                    if (!xc || i == s.X().CursorIndex())
                        sel.CellFlag(i, row) |= TSel::FlagPending;
            }
            sel.Bounds();
            sel.Commit(tableHits_);
        }
    }
    core_.RequestRedraw(RedrawFlag::Picture);
    return 0;
}

int TabTableView::TableDblClick()
{
    if (!core_.Current())
        return 0;
    if (core_.Spin().SpinShown() && core_.Spin().SpinHover()) {
        // Pressed as by a click: a fresh hold that has not auto-repeated yet,
        // drawn in its pressed look.
        core_.Spin().Hold(core_.Spin().SpinHover() == 1, core_.TickCount());
        core_.RequestRedraw(RedrawFlag::Picture);
        return 1;
    }
    int column = -2, row = -2;
    const int hit = tableHits_.HitTest(core_.Pointer().MouseX, core_.Pointer().MouseY, column, row);
    // With no hit or a non-editable item, the double click acts as a press on the scroll bars and
    // returns 1 only if one of them took it.
    if (!hit || !core_.ItemEditable(column, row)) {
        int r = core_.Zones().HScroll().MouseDown();
        if (r == TabScrollBar::ResultPressScrolled)
            core_.DoCommand(TabCommand::ScrollColumns);
        int taken = TabScrollBar::Pressing(r) ? 1 : 0;
        if (!taken) {
            r = core_.Zones().VScroll().MouseDown();
            if (r == TabScrollBar::ResultPressScrolled)
                core_.DoCommand(TabCommand::ScrollRows);
            taken = TabScrollBar::Pressing(r) ? 1 : 0;
        }
        if (taken)
            core_.RequestRedraw(RedrawFlag::Picture);
        core_.UpdateCursor();
        return taken;
    }
    // Opens the editor unless it is already open on this item, then selects all of its text and
    // places the caret from the mouse.
    if (!(core_.Editor().EditOpen() && core_.Editor().EditColumn() == column && core_.Editor().EditRow() == row))
        core_.Editor().BeginCellEdit(column, row, 0);
    core_.MouseMove();
    core_.Editor().Select(0, int(core_.Editor().EditText().size()));
    core_.Editor().SetCaret(core_.Editor().CaretFromMouse());
    core_.Editor().PlaceEditCaret();
    core_.RequestRedraw(RedrawFlag::Picture);
    return 1;
}

int TabTableView::TableWheel(int dir)
{
    // The wheel steps the selection by dir only while the spin buttons are shown; otherwise it
    // returns 0 and does nothing.
    if (!core_.Spin().SpinShown())
        return 0;
    core_.ValueSteps().StepSelection(dir);
    return 1;
}
