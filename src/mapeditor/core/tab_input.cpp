// Input dispatch of the control: mouse, wheel, keys and focus go to the
// control-wide handling (sheet tabs, check box, hot zones, view switch,
// popup, cursor, hint) and then to the views that are shown; and the tick.
#include "mapeditor/core/tab_core.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Converts by truncation toward zero, e.g. -2.7 gives -2.
int Trunc(double v)
{
    return int(v);
}

// Virtual keys of the keyboard as the dispatch numbers them.
constexpr int VkTab = 9;
constexpr int VkEnter = 13;
constexpr int VkSpace = 32;
constexpr int VkInsert = 45;

} // namespace

// Shift and Ctrl are copied from KeyState as 0 or 1. Handlers that test Pointer.ShiftDown or
// CtrlDown rely on this being called first.
void TTabCore::ReadModifiers()
{
    Pointer.ShiftDown = (KeyState & KeyShift) ? 1 : 0;
    Pointer.CtrlDown = (KeyState & KeyCtrl) ? 1 : 0;
}

// MouseMove runs only when the position really changes.
void TTabCore::SetMousePos(int x, int y)
{
    if (x == Pointer.MouseX && y == Pointer.MouseY)
        return;
    Pointer.MouseX = x;
    Pointer.MouseY = y;
    MouseMove();
}

void TTabCore::TakeFocus()
{
    if (!Focused)
        FocusControl();
}

// Only marks the picture dirty; Tick renders it.
void TTabCore::RequestRedraw()
{
    RedrawRequest |= RedrawFlag::Picture;
}

void TTabCore::FocusIn()
{
    Focused = 1;
    RequestRedraw();
}

// Losing focus closes any open cell editor.
void TTabCore::FocusOut()
{
    Focused = 0;
    CloseCellEditor();
}

// Rebuilds all hover state from the pointer. A drag or a band in progress captures the move for
// its view; otherwise every shown view gets it. Sheet tabs, hot zones, hint and cursor are updated
// last.
void TTabCore::MouseMove()
{
    // One move is swallowed after SkipMouseMove is set, and the flag is reset.
    if (Pointer.SkipMouseMove) {
        Pointer.SkipMouseMove = 0;
        return;
    }
    if (!Current)
        return;
    // All hover flags are reset first, so each view handler sets only what it is over now.
    Hover.HoverDrag = Hover.HoverCross = Hover.HoverEdit = Hover.HoverTab = 0;
    spin_.SetHover(0);
    Pointer.OverTable = Pointer.OverGraph = 0;
    Graph.GraphHint.clear();
    // The previous value is kept so UpdateHint can tell whether the interpolation hover changed.
    Hover.PrevHoverInterpolation = Hover.HoverInterpolation;
    Hover.HoverInterpolation = 0;

    const bool tableShown = (ShownViews & TabView::Table) != 0;
    const bool graph2d = (ShownViews & TabView::Graph2D) != 0;
    const bool graph3d = (ShownViews & TabView::Graph3D) != 0;
    if (Current->Enabled) {
        // The table's hit area reaches 15 pixels beyond the last shown column and row.
        Pointer.OverTable =
            (tableShown && Pointer.MouseX >= Layout.TableLeft &&
             Pointer.MouseX < Layout.CellsLeft + Layout.ShownColumns * Layout.ColumnWidth + 15 &&
             Pointer.MouseY >= Layout.TableTop &&
             Pointer.MouseY < Layout.CellsTop + Layout.ShownRows * Layout.RowHeight + 15)
                ? 1
                : 0;
        Pointer.OverGraph =
            ((graph2d || graph3d) && Pointer.MouseX >= Graph.GraphArea[0] &&
             Pointer.MouseX <= Width - Graph.GraphArea[1] && Pointer.MouseY >= Graph.GraphArea[2] &&
             Pointer.MouseY <= Height - Graph.GraphArea[3])
                ? 1
                : 0;
        // Capture order: a table drag or table band, then a 2-D drag (which also refreshes the
        // hint), a 2-D band, then a 3-D drag.
        if (tableShown && (drag_.TableDrag() || (Current->Sel.Kind & TSel::BandInTable))) {
            TableMouseMove();
            return;
        }
        if (graph2d && Graph.Dragging) {
            Graph2DMouseMove();
            UpdateHint();
            return;
        }
        if (graph2d && (Current->Sel.Kind & TSel::BandInGraph)) {
            Graph2DMouseMove();
            return;
        }
        if (graph3d && Graph.Dragging) {
            Graph3DMouseMove();
            return;
        }
        if (tableShown)
            TableMouseMove();
        if (graph2d)
            Graph2DMouseMove();
        if (graph3d)
            Graph3DMouseMove();
    }
    // Sheet tabs sit in the strip y 0 to 19 and exist only with two or more sheets. The first box
    // whose right edge lies past the mouse is hovered, stored one-based so that 0 means no tab.
    if (SheetCount >= 2 && Pointer.MouseX >= 2 && Pointer.MouseY >= 0 && Pointer.MouseY < 20) {
        for (const SheetTabBox &b : SheetTabBoxes(*this))
            if (b.Right > Pointer.MouseX) {
                Hover.HoverTab = b.Index + 1;
                break;
            }
    }
    // A disabled sheet still gets its tab hover, hint and cursor, but no view or zone hover.
    if (!Current->Enabled) {
        UpdateHint();
        UpdateCursor();
        return;
    }
    if (zones_.HoverAt(Pointer.MouseX, Pointer.MouseY))
        RedrawRequest |= RedrawFlag::Picture;
    UpdateHint();
    UpdateCursor();
}

// Handles a left press in order: sheet tab, enable box, hot zone, view switch glyph, then any drag
// or band under way, then the view under the mouse. A press that nothing takes clears the
// selection.
void TTabCore::LButtonDown()
{
    if (!Current)
        return;
    ReadModifiers();
    if (Hover.HoverTab > 0) {
        SelectTable(Hover.HoverTab - 1);
        MouseMove();
        return;
    }
    // The enable box's hit square is x 10 to 25, y 5 to 20. It is tested before the Enabled check,
    // so a disabled sheet can be switched back on.
    if (SheetCount == 1 && (CreateFlags & CreateFlag::TitleLine) &&
        (CreateFlags & CreateFlag::HotZones) && (Current->Flags & SheetFlag::EnableBox) &&
        Pointer.MouseX >= 10 && Pointer.MouseX <= 25 && Pointer.MouseY >= 5 &&
        Pointer.MouseY <= 20) {
        DoCommand(TabCmdToggleEnabled);
        MouseMove();
        return;
    }
    if (!Current->Enabled)
        return;
    if (zones_.PressHoveredZone())
        return;
    // The glyph toggles only between Table and Graph2D; any other view mode is left as it is.
    if (!(CreateFlags & CreateFlag::HotZones) && OverViewSwitchGlyph()) {
        if (ShownViews == TabView::Table)
            SetViewMode(TabView::Graph2D);
        else if (ShownViews == TabView::Graph2D)
            SetViewMode(TabView::Table);
        return;
    }
    const bool tableShown = (ShownViews & TabView::Table) != 0;
    const bool graph2d = (ShownViews & TabView::Graph2D) != 0;
    const bool graph3d = (ShownViews & TabView::Graph3D) != 0;
    if (tableShown && (drag_.TableDrag() || (Current->Sel.Kind & TSel::BandInTable))) {
        TableMouseDown();
        return;
    }
    if (graph2d && (Graph.Dragging || (Current->Sel.Kind & TSel::BandInGraph))) {
        Graph2DMouseDown();
        return;
    }
    if (graph3d && Graph.Dragging) {
        Graph3DMouseDown();
        return;
    }
    // Each of these handlers reports whether it took the press; if it did not, the next view is
    // tried.
    if (Pointer.OverTable && TableMouseDown())
        return;
    if (Pointer.OverGraph && graph2d && Graph2DMouseDown()) {
        UpdateHint();
        return;
    }
    if (Pointer.OverGraph && graph3d && Graph3DMouseDown())
        return;
    // A press that no handler took clears any selection.
    if (Current->Sel.Kind != 0 || Current->Sel.SelKind != 0) {
        Current->Sel.Clear();
        MouseMove();
        RedrawRequest |= RedrawFlag::Picture;
    }
}

void TTabCore::LButtonUp()
{
    if (!Current || !Current->Enabled)
        return;
    // A released zone yields its command number, or a negative value when none was pressed.
    if (const int released = zones_.ReleasePressed(); released >= 0) {
        DoCommand(released);
        RedrawRequest |= RedrawFlag::Picture;
        return;
    }
    const bool tableShown = (ShownViews & TabView::Table) != 0;
    const bool graph2d = (ShownViews & TabView::Graph2D) != 0;
    const bool graph3d = (ShownViews & TabView::Graph3D) != 0;
    // A scroll-bar thumb being dragged ends wherever the button comes up,
    // also outside the table's area; else it would stay stuck to the mouse.
    const bool thumbDrag = zones_.HScroll().ThumbDragging() || zones_.VScroll().ThumbDragging();
    if (tableShown && (drag_.TableDrag() || (Current->Sel.Kind & TSel::BandInTable) || thumbDrag)) {
        TableMouseUp();
        return;
    }
    if (thumbDrag) {
        // The table was switched away meanwhile: just let go of the thumb.
        zones_.HScroll().MouseUp();
        zones_.VScroll().MouseUp();
        RedrawRequest |= RedrawFlag::Picture;
    }
    if (graph2d && (Graph.Dragging || (Current->Sel.Kind & TSel::BandInGraph))) {
        // Read before Graph2DMouseUp, so the hint is refreshed only when a drag was actually going
        // on at release.
        const bool dragging = Graph.Dragging != 0;
        Graph2DMouseUp();
        if (dragging)
            UpdateHint();
        return;
    }
    if (graph3d && Graph.Dragging) {
        Graph3DMouseUp();
        return;
    }
    if (Pointer.OverTable && TableMouseUp())
        return;
    if (Pointer.OverGraph && graph2d && Graph2DMouseUp())
        return;
    if (Pointer.OverGraph && graph3d)
        Graph3DMouseUp();
}

// A right press on a sheet tab selects that sheet and opens the popup. Elsewhere the view handlers
// may take it, and any press they leave opens the popup.
void TTabCore::RButtonDown()
{
    if (!Current)
        return;
    if (Hover.HoverTab > 0) {
        SelectTable(Hover.HoverTab - 1);
        RedrawRequest |= RedrawFlag::Picture;
        BuildPopupMenu();
        ShowPopupMenu(Pointer.MouseX, Pointer.MouseY);
        return;
    }
    if (Current->Enabled) {
        if (Pointer.OverTable && TableRightDown())
            return;
        if ((ShownViews & TabView::Graph2D) && Pointer.OverGraph && Graph2DRightDown())
            return;
        if ((ShownViews & TabView::Graph3D) && Pointer.OverGraph && Graph3DRightDown())
            return;
    }
    BuildPopupMenu();
    ShowPopupMenu(Pointer.MouseX, Pointer.MouseY);
}

void TTabCore::RButtonUp() {}

// A hot zone takes a double click before the table does.
void TTabCore::LButtonDblClk()
{
    if (!Current || !Current->Enabled)
        return;
    if (zones_.PressHoveredZone())
        return;
    if (Pointer.OverTable)
        TableDblClick();
}

void TTabCore::MouseWheelMessage(int delta)
{
    // A turn while a button is held is swallowed.
    if (KeyState & (KeyLButton | KeyRButton))
        return;
    MouseWheel(delta);
}

// Only the wheel's direction counts, and a delta of 0 counts as a turn toward -1. The table, then
// the 2-D graph, then the 3-D graph may take the turn; otherwise a shown table scrolls.
void TTabCore::MouseWheel(int delta)
{
    if (!Current || !Current->Enabled)
        return;
    const int d = delta < 1 ? -1 : 1;
    if (Pointer.OverTable && TableWheel(d))
        return;
    if (Pointer.OverGraph) {
        if ((ShownViews & TabView::Graph2D) && Graph2DWheel(d))
            return;
        if ((ShownViews & TabView::Graph3D) && Graph3DWheel(d))
            return;
    }
    if (ShownViews & TabView::Table) {
        // A positive delta scrolls back by one. The vertical bar is used if enabled, else the
        // horizontal one.
        const int step = delta < 1 ? 1 : -1;
        if (zones_.VScroll().Enabled())
            ScrollBy(0, step);
        else if (zones_.HScroll().Enabled())
            ScrollBy(step, 0);
    }
}

// Returns 1 when the key was handled.
int TTabCore::KeyDown(int virtualKey, int character)
{
    ReadModifiers();
    int code;
    // Key codes 33 to 40, 45 and 46 are multiplied by 256 so they cannot collide with character
    // codes; for example, Insert becomes 11520. Tab, Enter and Space pass as their key codes, and
    // every other key passes as its character, where 0 means nothing to handle.
    if ((virtualKey >= 33 && virtualKey <= 40) || virtualKey == 45 || virtualKey == 46)
        code = virtualKey * 256;
    else if (virtualKey == VkTab || virtualKey == VkEnter || virtualKey == VkSpace)
        code = virtualKey;
    else
        code = character;
    if (code == 0)
        return 0;
    if (HandleCommonKey(code))
        return 1;
    if ((ShownViews & TabView::Table) && TableKey(code))
        return 1;
    if ((ShownViews & TabView::Graph2D) && Graph2DKey(code))
        return 1;
    if ((ShownViews & TabView::Graph3D) && Graph3DKey(code))
        return 1;
    return 0;
}

int TTabCore::HandleCommonKey(int key)
{
    if (!Current)
        return 0;
    // While a shown table has its cell editor open, '+' and '-' are left to it as text.
    const bool editorTakes = (ShownViews & TabView::Table) && editor_.EditOpen();
    if (key == '+' || key == '-') {
        if (editorTakes)
            return 0;
        StepValue(key == '+' ? 1 : -1);
        return 1;
    }
    // Ctrl+Insert copies and Shift+Insert pastes; Insert alone is not handled here.
    if (key == VkInsert * 256) {
        if (Pointer.CtrlDown) {
            DoCommand(TabCmdCopy);
            return 1;
        }
        if (Pointer.ShiftDown) {
            DoCommand(TabCmdPaste);
            return 1;
        }
        return 0;
    }
    if (key == 3) {
        DoCommand(TabCmdCopy);
        return 1;
    }
    if (key == 22) {
        DoCommand(TabCmdPaste);
        return 1;
    }
    // Ctrl+Tab returns to the previous sheet if that sheet is valid and not hidden, else stays on
    // the current one. Tab and Shift+Tab step forward or back with wrap-around, skipping hidden
    // sheets. For example, with 3 sheets, current sheet 2 and sheet 0 hidden, Tab lands on 1.
    if (key == VkTab && SheetCount >= 2) {
        int target;
        if (Pointer.CtrlDown) {
            target = PreviousIndex;
            if (target < 0 || target >= SheetCount || Sheets[std::size_t(target)].Hidden)
                target = CurrentIndex;
        } else {
            const int step = Pointer.ShiftDown ? -1 : 1;
            target = CurrentIndex;
            for (int n = 0; n < SheetCount; ++n) {
                target += step;
                if (target < 0)
                    target = SheetCount - 1;
                else if (target >= SheetCount)
                    target = 0;
                // The loop also stops once it comes back to the current sheet, so with every other
                // sheet hidden the selection stays put.
                if (!Sheets[std::size_t(target)].Hidden || target == CurrentIndex)
                    break;
            }
        }
        SelectTable(target);
        return 1;
    }
    return 0;
}

// Cursor priority runs from edit to drag to cross, then arrow. ApplyCursor runs only when the
// choice changes.
void TTabCore::UpdateCursor()
{
    int wanted = TabCursorArrow;
    if (Hover.HoverEdit)
        wanted = TabCursorIBeam;
    else if (Hover.HoverDrag)
        wanted = TabCursorSizeAll;
    else if (Hover.HoverCross)
        wanted = TabCursorCross;
    if (wanted == CursorId)
        return;
    CursorId = wanted;
    ApplyCursor();
}

// Later sources override earlier ones: a zone's hint, then a change in interpolation hover, then
// the graph's hint. A hovered zone without a hint key leaves ShowHint as it was. ApplyHint runs
// only when the text or its visibility changes.
void TTabCore::UpdateHint()
{
    const int z = zones_.HoveredZone();
    const QString before = Hint;
    const int shownBefore = ShowHint;
    if (Graph.GraphHint.isEmpty() && z == -1 && Hover.HoverInterpolation == 0)
        ShowHint = 0;
    if (z >= 0 && zones_.Zone(z).HintKey()) {
        Hint = TranslateText(3, zones_.Zone(z).HintKey());
        ShowHint = 1;
    }
    if (Hover.HoverInterpolation != Hover.PrevHoverInterpolation) {
        Hint = TranslateText(3, lng3::kInterpolation);
        ShowHint = 1;
    }
    if (!Graph.GraphHint.isEmpty()) {
        Hint = Graph.GraphHint;
        ShowHint = 1;
    }
    if (!ShowHint)
        Hint.clear();
    if (Hint != before || ShowHint != shownBefore)
        ApplyHint();
}

namespace {

// A held in-table +/- button steps again on every tick from the sixth on;
// from the 26th a sheet with fast repeat for that item steps by ten on every
// other tick.
void RepeatSpinButton(TTabCore &t)
{
    // held counts ticks since the press. For example, at held 26 the step is 10 and at 27 it is 0,
    // so a sheet with fast repeat steps by ten on every other tick.
    const TabSpinButtons &spin = t.Spin();
    if (!spin.SpinShown() || !spin.SpinHover() || !(spin.SpinPlusHeld() || spin.SpinMinusHeld()))
        return;
    const int held = t.TickCount - spin.SpinPressTick();
    if (held < 6)
        return;
    t.Spin().SetRepeating(1);
    int step = 1;
    if (held >= 26) {
        SheetFlag flag;
        // The flag is chosen by what the spin button belongs to: row -1 picks FastRepeatX, a set
        // column picks FastRepeatCells, and anything else picks FastRepeatY.
        if (spin.SpinRow() == -1)
            flag = SheetFlag::FastRepeatX;
        else if (spin.SpinColumn() != -1)
            flag = SheetFlag::FastRepeatCells;
        else
            flag = SheetFlag::FastRepeatY;
        if (t.Current->Flags & flag)
            step = (held % 2 == 0) ? 10 : 0;
    }
    if (step != 0)
        t.StepSelection(spin.SpinPlusHeld() ? step : -step);
}

// The open cell editor's caret shows and hides every eight ticks.
void BlinkCaret(TTabCore &t)
{
    TabCellEditor &e = t.Editor();
    if (!e.EditOpen())
        return;
    // The caret is painted at once, not through a redraw request, at phases 0 and 8 only.
    if (e.BlinkPhase() == 0 || e.BlinkPhase() == 8)
        t.PaintNow();
    e.StepBlink();
}

// How far the mouse is outside low .. high (negative before low, 0 inside).
int EdgeDistance(int mouse, int low, double high)
{
    // high is fractional. For example, mouse 305 against high 300.4 gives 4, and mouse 10 against
    // low 20 gives -10.
    if (mouse < low)
        return mouse - low;
    if (mouse >= high)
        return Trunc(mouse - high);
    return 0;
}

// The table scrolls one point towards a mouse d pixels outside it, the
// more often the farther out: every tick from 90 pixels on.
int AutoscrollStep(int tickCount, int d)
{
    if (d == 0)
        return 0;
    // A scroll happens on every p-th tick. For example, d 5 gives p 9, and any distance of 90 or
    // more gives p 1.
    const int p = std::max(1, (100 - std::abs(d)) / 10);
    return (tickCount % p == 0) ? (d < 0 ? -1 : 1) : 0;
}

// The right and bottom edges of the shown cells as the tick found them.
struct CellsEdges {
    double Right = 0.0;
    double Bottom = 0.0;
};

// A selection band being drawn out of the table scrolls it and goes on
// growing to the cell at the table's edge.
void AutoscrollBand(TTabCore &t, CellsEdges edges)
{
    TSel &sel = t.Current->Sel;
    if (!(sel.Kind & TSel::BandInTable))
        return;
    const TabTableLayout &l = t.Layout;
    const double cellsRight = edges.Right, cellsBottom = edges.Bottom;
    // Only the axes the band's kind spans can scroll: columns for cells, X or columns, and rows
    // for cells, Y or rows.
    const int dx = (sel.Kind & (TSel::KindCells | TSel::KindX | TSel::KindColumns))
                       ? EdgeDistance(t.Pointer.MouseX, l.CellsLeft, cellsRight)
                       : 0;
    const int dy = (sel.Kind & (TSel::KindCells | TSel::KindY | TSel::KindRows))
                       ? EdgeDistance(t.Pointer.MouseY, l.CellsTop, cellsBottom)
                       : 0;
    const int sx = AutoscrollStep(t.TickCount, dx), sy = AutoscrollStep(t.TickCount, dy);
    if (!sx && !sy)
        return;
    const int fx = t.Current->X.FirstVisible, fy = t.Current->Y.FirstVisible;
    t.ScrollBy(sx, sy);
    const int movedX = t.Current->X.FirstVisible - fx, movedY = t.Current->Y.FirstVisible - fy;
    // The anchor moves back by the scrolled pixels, so the band still starts on the same cell. For
    // example, one column of 60 pixels takes 60 off AnchorX.
    sel.AnchorX -= Trunc(movedX * double(l.ColumnWidth));
    sel.AnchorY -= Trunc(movedY * double(l.RowHeight));
    // The mouse is clamped inside the shown cells, so the band grows to the cell at the edge even
    // while the mouse is far outside.
    const int x = std::clamp(t.Pointer.MouseX, l.CellsLeft + 1,
                             std::max(l.CellsLeft + 1, Trunc(cellsRight) - 1));
    const int y = std::clamp(t.Pointer.MouseY, l.CellsTop + 1,
                             std::max(l.CellsTop + 1, Trunc(cellsBottom) - 1));
    if (sel.Extend(t.FullHitGrid, x, y, 1))
        t.RedrawRequest |= RedrawFlag::Picture;
}

// A selection dragged out of the table scrolls it along the axes it spans.
void AutoscrollDrag(TTabCore &t, CellsEdges edges)
{
    if (!t.Drag().TableDrag())
        return;
    const TSel &sel = t.Current->Sel;
    const TabTableLayout &l = t.Layout;
    // An axis scrolls only when the dragged selection has a pending start on it and that axis is
    // not collapsed.
    const int dx = (sel.PendLeft >= 0 && !t.Current->X.Collapsed)
                       ? EdgeDistance(t.Pointer.MouseX, l.CellsLeft, edges.Right)
                       : 0;
    const int dy = (sel.PendTop >= 0 && !t.Current->Y.Collapsed)
                       ? EdgeDistance(t.Pointer.MouseY, l.CellsTop, edges.Bottom)
                       : 0;
    const int sx = AutoscrollStep(t.TickCount, dx), sy = AutoscrollStep(t.TickCount, dy);
    if (!sx && !sy)
        return;
    const int fx = t.Current->X.FirstVisible, fy = t.Current->Y.FirstVisible;
    t.ScrollBy(sx, sy);
    // The drag's start point moves back by the scrolled pixels; MouseMove then recomputes the drag
    // at the new scroll position.
    t.Drag().ShiftStart(-Trunc((t.Current->X.FirstVisible - fx) * double(l.ColumnWidth)),
                        -Trunc((t.Current->Y.FirstVisible - fy) * double(l.RowHeight)));
    t.MouseMove();
}

// A held scroll bar part repeats.
void TickScrollBars(TTabCore &t)
{
    // A repeat that scrolled sends the scroll command; a repeat that only changed the bar's look
    // asks for a redraw.
    int r = t.Zones().HScroll().Tick();
    if (r == TabScrollBar::ResultScrolled)
        t.DoCommand(TabCmdScrollColumns);
    else if (r == TabScrollBar::ResultRedraw)
        t.RedrawRequest |= RedrawFlag::Picture;
    r = t.Zones().VScroll().Tick();
    if (r == TabScrollBar::ResultScrolled)
        t.DoCommand(TabCmdScrollRows);
    else if (r == TabScrollBar::ResultRedraw)
        t.RedrawRequest |= RedrawFlag::Picture;
}

} // namespace

// TickCount advances even without a current sheet, so the repeat, blink and autoscroll timings
// keep counting.
void TTabCore::Tick()
{
    TickCount += 1;
    if (!Current)
        return;
    RefreshKeyState();
    ReadModifiers();
    // Holding Shift or Ctrl can change how the 2-D graph is drawn, so a change of either redraws
    // it.
    const bool modifiersChanged = Graph.NoteModifiers(Pointer.ShiftDown, Pointer.CtrlDown);
    if (ViewMode == TabView::Graph2D && modifiersChanged)
        RedrawRequest |= RedrawFlag::Picture;

    RepeatSpinButton(*this);
    BlinkCaret(*this);
    // True on two ticks out of every four.
    if (TickCount & 2) {
        UpdateLivePosition();
        zones_.UpdateCornerButtons(0);
    }
    // Current is checked again before the autoscroll steps use it.
    if (!Current)
        return;
    const CellsEdges edges{Layout.CellsLeft + Layout.ShownColumns * double(Layout.ColumnWidth),
                           Layout.CellsTop + Layout.ShownRows * double(Layout.RowHeight)};
    AutoscrollBand(*this, edges);
    AutoscrollDrag(*this, edges);
    TickScrollBars(*this);

    // A change of language lays the controls out again and redraws them with the new texts.
    if (int(LanguageIndex) != LastLanguage) {
        LastLanguage = int(LanguageIndex);
        LayoutControls();
        RedrawRequest |= RedrawFlag::Picture;
    }
    Change().FlushPendingChange();
    // Rendering happens only on request, not while a render is already running, and only while the
    // control is on screen.
    if (RedrawRequest != 0 && Rendering == 0 && OnScreen())
        Render();
}
