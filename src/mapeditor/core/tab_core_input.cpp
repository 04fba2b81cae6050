// Input dispatch of the control: mouse, wheel, keys and focus go to the
// control-wide handling (sheet tabs, check box, hot zones, view switch,
// popup, cursor, hint) and then to the views that are shown; and the tick.
#include "mapeditor/core/tab_core.h"
#include "mapeditor/core/tab_key.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Converts by plain int conversion, so the fraction is cut toward zero: 3.9 gives 3 and -2.7 gives
// -2. The autoscroll code uses it for pixel offsets built from doubles.
int Trunc(double v)
{
    return int(v);
}

} // namespace

// Keeps the raw bits for KeyState() and reduces Shift and Ctrl to the 0/1 flags in pointer_ that
// the handlers test. The redraw test compares the new keys with the stored flags, so it has to run
// before they are overwritten.
void TTabCore::SetKeyState(int state)
{
    keyState_ = state;
    const int shift = (state & KeyShift) ? 1 : 0;
    const int ctrl = (state & KeyCtrl) ? 1 : 0;
    // The 2-D graph's hover frames show what a drag would move, which Shift
    // and Ctrl widen: they follow the keys at once.
    if ((shownViews_ & TabView::Graph2D) && (shift != pointer_.ShiftDown || ctrl != pointer_.CtrlDown))
        redrawRequest_ |= RedrawFlag::Picture;
    // Written only after the comparison above; writing them first would make a change of Shift or
    // Ctrl never trigger the 2-D redraw.
    pointer_.ShiftDown = shift;
    pointer_.CtrlDown = ctrl;
}

// Only a real change of position runs MouseMove, so a repeated report of the same pixel does not
// recompute the hovers, the hint or the cursor.
void TTabCore::SetMousePos(int x, int y)
{
    if (x == pointer_.MouseX && y == pointer_.MouseY)
        return;
    pointer_.MouseX = x;
    pointer_.MouseY = y;
    MouseMove();
}

// Calls FocusControl only when the control is not focused; focused_ itself is set later by
// FocusIn.
void TTabCore::TakeFocus()
{
    if (!focused_)
        FocusControl();
}

void TTabCore::FocusIn()
{
    focused_ = 1;
    // Asks for a whole-picture redraw, the default flag of RequestRedraw.
    RequestRedraw();
}

void TTabCore::FocusOut()
{
    focused_ = 0;
    // Losing focus closes any open cell editor; no redraw is asked for here.
    editor_.CloseCellEditor();
}

// Clears every hover and area flag and rebuilds them from the stored mouse position. A running
// table drag or band, a 2-D drag, a 2-D band or a 3-D drag takes the move alone and returns early.
// Only otherwise do all shown views get it, followed by the sheet tabs, zones, hint and cursor.
void TTabCore::MouseMove()
{
    const TabTableLayout &layout = table_.Layout();
    // The skip flag is spent before current_ is checked, so one skip is used up even while no
    // sheet is shown.
    if (pointer_.SkipMouseMove) {
        pointer_.SkipMouseMove = 0;
        return;
    }
    if (!current_)
        return;
    // These are reset before the views run, so a hover that no view sets again this move stays 0.
    hover_.HoverDrag = hover_.HoverCross = hover_.HoverEdit = hover_.HoverTab = 0;
    spin_.SetHover(0);
    pointer_.OverTable = pointer_.OverGraph = 0;
    // A 2-D drag keeps its hint for as long as it lasts: its step writes the
    // hint anew where it moves something and leaves it where it moves
    // nothing (held at a limit).
    if (!((shownViews_ & TabView::Graph2D) && graph_.Dragging()))
        graph_.ClearGraphHint();
    // The previous value is kept so that UpdateHint can tell when the interpolation hover changed.
    hover_.PrevHoverInterpolation = hover_.HoverInterpolation;
    hover_.HoverInterpolation = 0;

    const bool tableShown = (shownViews_ & TabView::Table) != 0;
    const bool graph2d = (shownViews_ & TabView::Graph2D) != 0;
    const bool graph3d = (shownViews_ & TabView::Graph3D) != 0;
    if (current_->Enabled()) {
        // The area runs from TableLeft to 15 pixels past the last shown column, and likewise down.
        // For example, with CellsLeft 40, 5 shown columns and ColumnWidth 30, x must stay below 40
        // + 150 + 15 = 205.
        pointer_.OverTable =
            (tableShown && pointer_.MouseX >= layout.TableLeft &&
             pointer_.MouseX < layout.CellsLeft + layout.ShownColumns * layout.ColumnWidth + 15 &&
             pointer_.MouseY >= layout.TableTop &&
             pointer_.MouseY < layout.CellsTop + layout.ShownRows * layout.RowHeight + 15)
                ? 1
                : 0;
        // GraphArea holds four insets: [0] left and [2] top from the origin, [1] right and [3]
        // bottom from width_ and height_. Both edges count as inside; with width_ 400 and inset
        // 20, x = 380 is still over the graph.
        pointer_.OverGraph =
            ((graph2d || graph3d) && pointer_.MouseX >= graph_.GraphArea()[0] &&
             pointer_.MouseX <= width_ - graph_.GraphArea()[1] && pointer_.MouseY >= graph_.GraphArea()[2] &&
             pointer_.MouseY <= height_ - graph_.GraphArea()[3])
                ? 1
                : 0;
        // While a table drag or band runs, only the table sees the move. The sheet tab hover,
        // zones, hint and cursor are not updated until it ends.
        if (tableShown && (drag_.TableDrag() != TabTableDrag::Mode::None || (current_->Sel().Kind() & TSel::BandInTable))) {
            table_.TableMouseMove();
            return;
        }
        // The 2-D drag step may rewrite the graph hint, so the hint is refreshed right after it.
        if (graph2d && graph_.Dragging()) {
            graph_.Graph2DMouseMove();
            UpdateHint();
            return;
        }
        if (graph2d && (current_->Sel().Kind() & TSel::BandInGraph)) {
            graph_.Graph2DMouseMove();
            return;
        }
        if (graph3d && graph_.Dragging()) {
            graph_.Graph3DMouseMove();
            return;
        }
        // With nothing dragged, each shown view gets the move in turn: table, 2-D, 3-D.
        if (tableShown)
            table_.TableMouseMove();
        if (graph2d)
            graph_.Graph2DMouseMove();
        if (graph3d)
            graph_.Graph3DMouseMove();
    }
    // Sheet tabs are hit-tested only with two or more sheets and the pointer in rows 0 to 19 from
    // x = 2. The boxes are scanned in order, and the first whose right edge lies beyond the mouse
    // wins. This runs for a disabled sheet too.
    if (sheetCount_ >= 2 && pointer_.MouseX >= 2 && pointer_.MouseY >= 0 && pointer_.MouseY < 20) {
        for (const SheetTabBox &b : SheetTabBoxes(*this))
            if (b.Right > pointer_.MouseX) {
                hover_.HoverTab = b.Index + 1;
                break;
            }
    }
    // A disabled sheet still gets the tab hover, hint and cursor, but not the zone hover.
    if (!current_->Enabled()) {
        UpdateHint();
        UpdateCursor();
        return;
    }
    // HoverAt returning true asks for the whole picture to be redrawn.
    if (zones_.HoverAt(pointer_.MouseX, pointer_.MouseY))
        redrawRequest_ |= RedrawFlag::Picture;
    UpdateHint();
    UpdateCursor();
}

// A press is tried in this order: sheet tab, enable box, hot zones, view switch glyph, a running
// drag or band, the view under the pointer. If nothing takes it, the selection is cleared. A
// disabled sheet only reaches the first two.
void TTabCore::LButtonDown()
{
    if (!current_)
        return;
    if (hover_.HoverTab > 0) {
        SelectTable(hover_.HoverTab - 1);
        // Re-runs the hover pass against the newly selected sheet, so the hovers do not still
        // describe the old one.
        MouseMove();
        return;
    }
    // The enable box is only hit-tested with a single sheet, a title line, hot zones and the
    // sheet's EnableBox flag. Its area is x 10 to 25 and y 5 to 20, both inclusive.
    if (sheetCount_ == 1 && (createFlags_ & CreateFlag::TitleLine) &&
        (createFlags_ & CreateFlag::HotZones) && (current_->Flags() & SheetFlag::EnableBox) &&
        pointer_.MouseX >= 10 && pointer_.MouseX <= 25 && pointer_.MouseY >= 5 &&
        pointer_.MouseY <= 20) {
        DoCommand(TabCommand::ToggleEnabled);
        MouseMove();
        return;
    }
    if (!current_->Enabled())
        return;
    if (zones_.PressHoveredZone())
        return;
    // Without hot zones, the glyph swaps a table-only view for a 2-D-only view and back. With any
    // other view set, the click is still taken but nothing changes.
    if (!(createFlags_ & CreateFlag::HotZones) && OverViewSwitchGlyph()) {
        if (shownViews_ == TabView::Table)
            SetViewMode(TabView::Graph2D);
        else if (shownViews_ == TabView::Graph2D)
            SetViewMode(TabView::Table);
        return;
    }
    const bool tableShown = (shownViews_ & TabView::Table) != 0;
    const bool graph2d = (shownViews_ & TabView::Graph2D) != 0;
    const bool graph3d = (shownViews_ & TabView::Graph3D) != 0;
    if (tableShown && (drag_.TableDrag() != TabTableDrag::Mode::None || (current_->Sel().Kind() & TSel::BandInTable))) {
        table_.TableMouseDown();
        return;
    }
    if (graph2d && (graph_.Dragging() || (current_->Sel().Kind() & TSel::BandInGraph))) {
        graph_.Graph2DMouseDown();
        return;
    }
    if (graph3d && graph_.Dragging()) {
        graph_.Graph3DMouseDown();
        return;
    }
    // Each view's down handler returns whether it took the click; a false return falls through to
    // the next candidate.
    if (pointer_.OverTable && table_.TableMouseDown())
        return;
    if (pointer_.OverGraph && graph2d && graph_.Graph2DMouseDown()) {
        UpdateHint();
        return;
    }
    if (pointer_.OverGraph && graph3d && graph_.Graph3DMouseDown())
        return;
    // A click nothing took clears any selection; MouseMove then rebuilds the hovers for the empty
    // selection.
    if (current_->Sel().Kind() != 0 || current_->Sel().SelKind() != 0) {
        current_->Sel().Clear();
        MouseMove();
        redrawRequest_ |= RedrawFlag::Picture;
    }
}

void TTabCore::LButtonUp()
{
    if (!current_ || !current_->Enabled())
        return;
    // ReleasePressed gives -1 when no zone was held; otherwise the zone index itself becomes the
    // command code.
    if (const int released = zones_.ReleasePressed(); released >= 0) {
        DoCommand(TabCommand(released)); // zone n fires command n
        redrawRequest_ |= RedrawFlag::Picture;
        return;
    }
    const bool tableShown = (shownViews_ & TabView::Table) != 0;
    const bool graph2d = (shownViews_ & TabView::Graph2D) != 0;
    const bool graph3d = (shownViews_ & TabView::Graph3D) != 0;
    // A scroll-bar thumb being dragged ends wherever the button comes up,
    // also outside the table's area; else it would stay stuck to the mouse.
    const bool thumbDrag = zones_.HScroll().ThumbDragging() || zones_.VScroll().ThumbDragging();
    // A thumb drag goes to the table whenever the table is shown, even with no table drag or band.
    if (tableShown && (drag_.TableDrag() != TabTableDrag::Mode::None || (current_->Sel().Kind() & TSel::BandInTable) || thumbDrag)) {
        table_.TableMouseUp();
        return;
    }
    if (thumbDrag) {
        // The table was switched away meanwhile: just let go of the thumb.
        zones_.HScroll().MouseUp();
        zones_.VScroll().MouseUp();
        redrawRequest_ |= RedrawFlag::Picture;
    }
    if (graph2d && (graph_.Dragging() || (current_->Sel().Kind() & TSel::BandInGraph))) {
        // Dragging is read before Graph2DMouseUp ends the drag, so the hint is refreshed only when
        // a drag really finished.
        const bool dragging = graph_.Dragging() != 0;
        graph_.Graph2DMouseUp();
        if (dragging)
            UpdateHint();
        return;
    }
    if (graph3d && graph_.Dragging()) {
        graph_.Graph3DMouseUp();
        return;
    }
    if (pointer_.OverTable && table_.TableMouseUp())
        return;
    if (pointer_.OverGraph && graph2d && graph_.Graph2DMouseUp())
        return;
    if (pointer_.OverGraph && graph3d)
        graph_.Graph3DMouseUp();
}

// A right press on a sheet tab selects that sheet first, so the popup is built for it. Otherwise
// the views may take the press, and if none does the popup opens, also over a disabled sheet.
void TTabCore::RButtonDown()
{
    if (!current_)
        return;
    if (hover_.HoverTab > 0) {
        SelectTable(hover_.HoverTab - 1);
        redrawRequest_ |= RedrawFlag::Picture;
        popup_.BuildPopupMenu();
        ShowPopupMenu(pointer_.MouseX, pointer_.MouseY);
        return;
    }
    if (current_->Enabled()) {
        if (pointer_.OverTable && table_.TableRightDown())
            return;
        if ((shownViews_ & TabView::Graph2D) && pointer_.OverGraph && graph_.Graph2DRightDown())
            return;
        if ((shownViews_ & TabView::Graph3D) && pointer_.OverGraph && graph_.Graph3DRightDown())
            return;
    }
    popup_.BuildPopupMenu();
    ShowPopupMenu(pointer_.MouseX, pointer_.MouseY);
}

// Releasing the right button does nothing; all right-button work happens on the press.
void TTabCore::RButtonUp() {}

// A double click may press a hot zone again; otherwise only the table handles it.
void TTabCore::LButtonDblClk()
{
    if (!current_ || !current_->Enabled())
        return;
    if (zones_.PressHoveredZone())
        return;
    if (pointer_.OverTable)
        table_.TableDblClick();
}

void TTabCore::MouseWheelMessage(int delta)
{
    // A turn while a button is held is swallowed.
    if (keyState_ & (KeyLButton | KeyRButton))
        return;
    MouseWheel(delta);
}

// The delta is reduced to its sign, so any delta below 1, including 0, counts as -1. The views
// under the pointer get it first; if none takes it, a shown table scrolls by one, vertically when
// that bar is enabled, else horizontally.
void TTabCore::MouseWheel(int delta)
{
    if (!current_ || !current_->Enabled())
        return;
    const int d = delta < 1 ? -1 : 1;
    if (pointer_.OverTable && table_.TableWheel(d))
        return;
    if (pointer_.OverGraph) {
        if ((shownViews_ & TabView::Graph2D) && graph_.Graph2DWheel(d))
            return;
        if ((shownViews_ & TabView::Graph3D) && graph_.Graph3DWheel(d))
            return;
    }
    if (shownViews_ & TabView::Table) {
        // Opposite sign to d: a delta of 120 gives step -1, moving FirstVisible back by one column
        // or row.
        const int step = delta < 1 ? 1 : -1;
        if (zones_.VScroll().Enabled())
            table_.ScrollBy(0, step);
        else if (zones_.HScroll().Enabled())
            table_.ScrollBy(step, 0);
    }
}

// Folds each key into one code. Navigation keys become virtualKey * 256 (40 gives 10240) so they
// cannot clash with characters, Tab, Enter and Space keep their virtual key, and all others use
// the character. Handlers are tried from the common keys through table, 2-D and 3-D; the first
// that takes the code makes the return 1.
int TTabCore::KeyDown(int virtualKey, int character)
{
    int code;
    if (IsNavigationKey(virtualKey))
        code = virtualKey * 256;
    else if (virtualKey == KeyNumber(Key::Tab) || virtualKey == KeyNumber(Key::Enter) ||
             virtualKey == KeyNumber(Key::Space))
        code = virtualKey;
    else
        code = character;
    // A key with no character and no special meaning is not handled and returns 0.
    if (code == 0)
        return 0;
    if (HandleCommonKey(code))
        return 1;
    if ((shownViews_ & TabView::Table) && table_.TableKey(code))
        return 1;
    if ((shownViews_ & TabView::Graph2D) && graph_.Graph2DKey(code))
        return 1;
    if ((shownViews_ & TabView::Graph3D) && graph_.Graph3DKey(code))
        return 1;
    return 0;
}

int TTabCore::HandleCommonKey(int key)
{
    if (!current_)
        return 0;
    const bool editorTakes = (shownViews_ & TabView::Table) && editor_.EditOpen();
    // While the table's cell editor is open, + and - are left to it as typed characters instead of
    // stepping values.
    if (key == '+' || key == '-') {
        if (editorTakes)
            return 0;
        valueSteps_.StepValue(key == '+' ? 1 : -1);
        return 1;
    }
    if (key == KeyCode(Key::Insert)) {
        if (pointer_.CtrlDown) {
            DoCommand(TabCommand::Copy);
            return 1;
        }
        if (pointer_.ShiftDown) {
            DoCommand(TabCommand::Paste);
            return 1;
        }
        // Insert without Ctrl or Shift is not taken here and goes on to the views.
        return 0;
    }
    if (key == KeyCode(Key::CtrlC)) {
        DoCommand(TabCommand::Copy);
        return 1;
    }
    if (key == KeyCode(Key::CtrlV)) {
        DoCommand(TabCommand::Paste);
        return 1;
    }
    // Ctrl+Tab goes back to previousIndex_ when that sheet exists and is not hidden, otherwise it
    // stays put. Plain Tab steps forward and Shift+Tab back, wrapping and skipping hidden sheets.
    // With 4 sheets, current 3 and sheet 0 hidden, Tab lands on 1; the loop stops on the current
    // sheet if all others are hidden.
    if (key == KeyCode(Key::Tab) && sheetCount_ >= 2) {
        int target;
        if (pointer_.CtrlDown) {
            target = previousIndex_;
            if (target < 0 || target >= sheetCount_ || sheets_[std::size_t(target)].Hidden())
                target = currentIndex_;
        } else {
            const int step = pointer_.ShiftDown ? -1 : 1;
            target = currentIndex_;
            for (int n = 0; n < sheetCount_; ++n) {
                target += step;
                if (target < 0)
                    target = sheetCount_ - 1;
                else if (target >= sheetCount_)
                    target = 0;
                if (!sheets_[std::size_t(target)].Hidden() || target == currentIndex_)
                    break;
            }
        }
        // SelectTable runs even when the target is the current sheet.
        SelectTable(target);
        return 1;
    }
    return 0;
}

void TTabCore::UpdateCursor()
{
    // Priority is open editor, then a frame edge, then the fill handle, then the arrow;
    // ApplyCursor runs only when the wanted cursor differs from the one applied.
    TabCursor wanted = TabCursor::Arrow;
    if (hover_.HoverEdit)
        wanted = TabCursor::IBeam;
    else if (hover_.HoverDrag)
        wanted = TabCursor::SizeAll;
    else if (hover_.HoverCross)
        wanted = TabCursor::Cross;
    if (wanted == cursorId_)
        return;
    cursorId_ = wanted;
    ApplyCursor();
}

void TTabCore::UpdateHint()
{
    // Hints are assigned in rising precedence: cut-short title, hovered zone, interpolation
    // change, graph hint; the last that applies wins. A title is looked up only when no graph
    // hint, no zone and no interpolation hover exist.
    const int z = zones_.HoveredZone();
    const QString before = hint_;
    const int shownBefore = showHint_;
    if (graph_.GraphHint().isEmpty() && z == -1 && hover_.HoverInterpolation == 0) {
        showHint_ = 0;
        // Over a title cut short: its whole text.
        if (const QString title = CutTitleUnder(pointer_.MouseX, pointer_.MouseY); !title.isEmpty()) {
            hint_ = title;
            showHint_ = 1;
        }
    }
    if (z >= 0 && zones_.Zone(z).HintKey()) {
        hint_ = TranslateText(3, zones_.Zone(z).HintKey());
        showHint_ = 1;
    }
    if (hover_.HoverInterpolation != hover_.PrevHoverInterpolation) {
        hint_ = TranslateText(3, lng3::kInterpolation);
        showHint_ = 1;
    }
    if (!graph_.GraphHint().isEmpty()) {
        hint_ = graph_.GraphHint();
        showHint_ = 1;
    }
    // A hidden hint has its text cleared, so a later hint with the same text still counts as a
    // change.
    if (!showHint_)
        hint_.clear();
    // The host display is touched only when the text or its visibility changed.
    if (hint_ != before || showHint_ != shownBefore)
        ApplyHint();
}

namespace {

// A held in-table +/- button steps again on every tick from the sixth on;
// from the 26th a sheet with fast repeat for that item steps by ten on every
// other tick.
void RepeatSpinButton(TabCoreFace &t)
{
    const TabSpinButtons &spin = t.Spin();
    if (!spin.SpinShown() || !spin.SpinHover() || !(spin.SpinPlusHeld() || spin.SpinMinusHeld()))
        return;
    // Ticks since the press: a button pressed at tick 100 first repeats at tick 106. From tick
    // 126, with fast repeat it moves by 10 on even counts and skips odd ones.
    const int held = t.TickCount() - spin.SpinPressTick();
    if (held < 6)
        return;
    t.Spin().SetRepeating(1);
    int step = 1;
    if (held >= 26) {
        SheetFlag flag;
        // Row -1 is an X value and column -1 a Y value, so the sheet flag of that axis decides;
        // any other item is a cell.
        if (spin.SpinRow() == -1)
            flag = SheetFlag::FastRepeatX;
        else if (spin.SpinColumn() != -1)
            flag = SheetFlag::FastRepeatCells;
        else
            flag = SheetFlag::FastRepeatY;
        if (t.Current()->Flags() & flag)
            step = (held % 2 == 0) ? 10 : 0;
    }
    if (step != 0)
        t.ValueSteps().StepSelection(spin.SpinPlusHeld() ? step : -step);
}

// The open cell editor's caret shows and hides every eight ticks.
void BlinkCaret(TTabCore &t)
{
    TabCellEditor &e = t.Editor();
    if (!e.EditOpen())
        return;
    // At phases 0 and 8 the picture is painted at once rather than queued, so the caret change
    // shows on that tick.
    if (e.BlinkPhase() == 0 || e.BlinkPhase() == 8)
        t.PaintNow();
    e.StepBlink();
}

// How far the mouse is outside low .. high (negative before low, 0 inside).
int EdgeDistance(int mouse, int low, double high)
{
    // With low 40 and high 190.0, mouse 30 gives -10, mouse 195 gives 5, and mouse 100 gives 0.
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
    // The period shrinks with distance: d = 5 gives 95 / 10 = 9, so every ninth tick; d = 50 gives
    // 5; d = 85 gives 1, as does anything farther, through the max.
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
void AutoscrollBand(TabCoreFace &t, CellsEdges edges)
{
    // Each axis takes part only when the band's kind spans it. The anchor moves back by the pixels
    // actually scrolled, which may be less than asked at an end, so it stays on its cell. Then the
    // pointer is clamped one pixel inside the shown cells: with CellsLeft 40, right edge 190 and
    // mouse 250, x becomes 189.
    TSel &sel = t.Current()->Sel();
    if (!(sel.Kind() & TSel::BandInTable))
        return;
    const TabTableLayout &l = t.Table().Layout();
    const double cellsRight = edges.Right, cellsBottom = edges.Bottom;
    const int dx = (sel.Kind() & (TSel::KindCells | TSel::KindX | TSel::KindColumns))
                       ? EdgeDistance(t.Pointer().MouseX, l.CellsLeft, cellsRight)
                       : 0;
    const int dy = (sel.Kind() & (TSel::KindCells | TSel::KindY | TSel::KindRows))
                       ? EdgeDistance(t.Pointer().MouseY, l.CellsTop, cellsBottom)
                       : 0;
    const int sx = AutoscrollStep(t.TickCount(), dx), sy = AutoscrollStep(t.TickCount(), dy);
    if (!sx && !sy)
        return;
    const int fx = t.Current()->X().FirstVisible(), fy = t.Current()->Y().FirstVisible();
    t.Table().ScrollBy(sx, sy);
    const int movedX = t.Current()->X().FirstVisible() - fx, movedY = t.Current()->Y().FirstVisible() - fy;
    sel.MoveAnchor(-Trunc(movedX * double(l.ColumnWidth)), -Trunc(movedY * double(l.RowHeight)));
    const int x = std::clamp(t.Pointer().MouseX, l.CellsLeft + 1,
                             std::max(l.CellsLeft + 1, Trunc(cellsRight) - 1));
    const int y = std::clamp(t.Pointer().MouseY, l.CellsTop + 1,
                             std::max(l.CellsTop + 1, Trunc(cellsBottom) - 1));
    // Extend returns true when the selection changed, and only then is a redraw asked for.
    if (sel.Extend(t.Table().FullHitGrid(), x, y, 1))
        t.RequestRedraw(RedrawFlag::Picture);
}

// A selection dragged out of the table scrolls it along the axes it spans.
void AutoscrollDrag(TabCoreFace &t, CellsEdges edges)
{
    if (t.Drag().TableDrag() == TabTableDrag::Mode::None)
        return;
    const TSel &sel = t.Current()->Sel();
    const TabTableLayout &l = t.Table().Layout();
    // An axis scrolls only when the pending selection has a position on it and the axis is not
    // collapsed.
    const int dx = (sel.PendLeft() >= 0 && !t.Current()->X().Collapsed())
                       ? EdgeDistance(t.Pointer().MouseX, l.CellsLeft, edges.Right)
                       : 0;
    const int dy = (sel.PendTop() >= 0 && !t.Current()->Y().Collapsed())
                       ? EdgeDistance(t.Pointer().MouseY, l.CellsTop, edges.Bottom)
                       : 0;
    const int sx = AutoscrollStep(t.TickCount(), dx), sy = AutoscrollStep(t.TickCount(), dy);
    if (!sx && !sy)
        return;
    const int fx = t.Current()->X().FirstVisible(), fy = t.Current()->Y().FirstVisible();
    t.Table().ScrollBy(sx, sy);
    // The drag start moves back by the scrolled pixels, as the band anchor does; MouseMove then
    // re-runs the drag step at the new scroll position.
    t.Drag().ShiftStart(-Trunc((t.Current()->X().FirstVisible() - fx) * double(l.ColumnWidth)),
                        -Trunc((t.Current()->Y().FirstVisible() - fy) * double(l.RowHeight)));
    t.MouseMove();
}

// A held scroll bar part repeats.
void TickScrollBars(TabCoreFace &t)
{
    int r = t.Zones().HScroll().Tick();
    // A bar that scrolled runs its scroll command so FirstVisible follows it; a bar that only
    // changed its look asks for a redraw.
    if (r == TabScrollBar::ResultScrolled)
        t.DoCommand(TabCommand::ScrollColumns);
    else if (r == TabScrollBar::ResultRedraw)
        t.RequestRedraw(RedrawFlag::Picture);
    r = t.Zones().VScroll().Tick();
    if (r == TabScrollBar::ResultScrolled)
        t.DoCommand(TabCommand::ScrollRows);
    else if (r == TabScrollBar::ResultRedraw)
        t.RequestRedraw(RedrawFlag::Picture);
}

} // namespace

void TTabCore::CatchUpOutOfSight()
{
    // Runs once per spell out of sight: the flag is cleared first, then the live position and
    // corner buttons are brought up to date.
    if (!outOfSightBehind_ || !current_)
        return;
    outOfSightBehind_ = false;
    liveCursor_.UpdateLivePosition();
    zones_.UpdateCornerButtons(1);
}

void TTabCore::Tick()
{
    const TabTableLayout &layout = table_.Layout();
    // The counter advances before the current_ check, so the hold and autoscroll timing keeps
    // running even with no sheet.
    tickCount_ += 1;
    if (!current_)
        return;
    RepeatSpinButton(*this);
    BlinkCaret(*this);
    // Its page shown without a show event (a window not shown yet).
    if (outOfSightBehind_ && PageShown())
        CatchUpOutOfSight();
    // Bit 1 of the counter is set on ticks 2, 3, 6, 7 and so on, so live updates happen on two of
    // every four ticks. A hidden page only marks itself behind.
    if (tickCount_ & 2) {
        if (PageShown()) {
            liveCursor_.UpdateLivePosition();
            zones_.UpdateCornerButtons(0);
        } else {
            outOfSightBehind_ = true;
        }
    }
    if (!current_)
        return;
    // For example, CellsLeft 40 with 5 shown columns of width 30 puts the right edge at 190.
    const CellsEdges edges{layout.CellsLeft + layout.ShownColumns * double(layout.ColumnWidth),
                           layout.CellsTop + layout.ShownRows * double(layout.RowHeight)};
    AutoscrollBand(*this, edges);
    AutoscrollDrag(*this, edges);
    TickScrollBars(*this);

    FollowLanguage();
    Change().FlushPendingChange();
    // Renders only when something is pending, no render is already in progress, and the control is
    // on screen.
    if (redrawRequest_ != 0 && rendering_ == 0 && OnScreen())
        Render();
}

// Keeps the counter moving and marks the control behind, so the next visible Tick catches up. It
// still follows the language and flushes pending changes, but skips live updates, autoscroll and
// rendering.
void TTabCore::TickOutOfSight()
{
    tickCount_ += 1;
    if (!current_)
        return;
    outOfSightBehind_ = true;
    FollowLanguage();
    Change().FlushPendingChange();
}

void TTabCore::FollowLanguage()
{
    // Compares the global language index with the last one seen; a change lays the controls out
    // again and redraws the whole picture.
    if (int(LanguageIndex) == lastLanguage_)
        return;
    lastLanguage_ = int(LanguageIndex);
    LayoutControls();
    redrawRequest_ |= RedrawFlag::Picture;
}
