// What the pointer, the wheel and the right button do on the 2-D graph.

#include "mapeditor/core/format_number.h"
#include "mapeditor/core/graph2d_layout.h"
#include "mapeditor/core/graph_scales.h"
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_change.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_graph.h"
#include "mapeditor/core/tab_spin.h"
#include "mapeditor/core/tab_value_steps.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Pixel reach for hovering, used by HoverGraph for both the nearest point and the limiter lines.
// The tests are strict, so a point exactly 5 pixels away is out of reach.
constexpr int kHoverDistance = 5;

// Stores v at index i after clamping it to the int32 range; an index outside the axis's values is
// ignored. Callers add deltas in int64, so a value near the limit saturates instead of wrapping.
// For example, INT32_MAX + 3 is stored as INT32_MAX.
void SetValue(CAxe &axis, int i, int64_t v)
{
    if (i < 0 || size_t(i) >= axis.Values().size())
        return;
    axis.Values()[size_t(i)] = int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A null axis gives false. The comparison is an exact match on the axis name, and the base advance
// and limiter lines are offered only on such an axis.
bool IsRpm(const CAxe *axis)
{
    return axis != nullptr && axis->Name() == QLatin1String("RPM");
}

// Only axes whose values are positions can be moved by dragging along them;
// the values of an index axis (text ids, ...) are not positions.
bool AxisDraggable(const CAxe &axis)
{
    return axis.Editable() && axis.NumericAxis();
}

// Whether Hover names a point of the graph as it is laid out now. A hover
// left from another sheet (the sheet changed by key while the pointer stood
// still) may name a point past the current sheet's curves or points; the
// right button and the wheel then treat it as no point at all, so that they
// never select or step a cell outside the table.
bool HoverIsPoint(const TTabGraph &g)
{
    // A negative hover is a mark (none, left edge, limiter, start limiter). Without a horizontal
    // axis there is no layout to check against.
    if (g.Hover() < 0 || g.HorizontalAxis() == nullptr)
        return false;
    // Hover packs a point as curve * kCurveStride + point. With a stride of 50, hover 103 is point
    // 3 of curve 2.
    const int hx = g.Hover() % TTabGraph::kCurveStride;
    const int hy = g.Hover() / TTabGraph::kCurveStride;
    return hx < std::min(g.HorizontalAxis()->Count(), TTabGraph::kCurveStride) &&
           hy < std::min(g.CurveCount(), TTabGraph::kMaxCurves);
}

} // namespace

namespace {

// The geometry a pointer move over the 2-D graph works with.
struct GraphMove {
    // Built afresh by Graph2DMouseMove for each pointer move. It holds references into the graph
    // and sheet, so it is valid only during that call.
    TTabGraph &g;
    CSheet &sheet;
    CAxe &horizontal;
    CAxe &data;
    // Already clamped to 0..kCurveStride when built, so c * kCurveStride + i stays inside one
    // curve's slot of the pixel arrays.
    int points; // points per curve
    double hs;  // pixels per unit along and up
    double vs;
};

} // namespace

// Nested in TTabGraph so that its static steps can read and write the graph's private hover, curve
// and plot fields.
struct TTabGraph::Graph2DSteps {

// The hovered point follows the drag (dx, dy pixels from where it was taken)
// and the other points moved with it (Shift, Ctrl, the selection) go by as
// much; false when nothing moved.
static bool DragGraphPoint(TabCoreFace &t, const GraphMove &m, double dx, double dy)
{
    TTabGraph &g = m.g;
    CAxe &horizontal = m.horizontal;
    CAxe &data = m.data;
    const int hx = g.hover_ % TTabGraph::kCurveStride;
    const int hy = g.hover_ / TTabGraph::kCurveStride;
    // Rejects a hover that names no cell or lies past the current points or curves.
    const int cell = GraphPointCell(g, hy, hx);
    if (cell < 0 || hx >= m.points || hy >= g.curveCount_)
        return false;
    // The data axis is always revalidated. X or Y is added when the horizontal axis is that sheet
    // axis, because its values may change too.
    DimMask mask = DimFlag::Data;
    if (&horizontal == &m.sheet.X())
        mask |= DimFlag::X;
    if (&horizontal == &m.sheet.Y())
        mask |= DimFlag::Y;
    // The pointer offsets turn into stored values. The curve's raise is taken off, so newV is the
    // cell's own value, not its stacked height.
    int newX = GraphDragAxisValue(dx, m.hs, horizontal.GraphLow());
    int newV = GraphDragDataValue(dy, m.vs, GraphCurveRaise(g, hy), data.GraphLow());
    const int oldX = horizontal.ValueAt(hx);
    const int oldV = data.ValueAt(cell);
    // A dimension that may not change keeps its old value, so a drag on a read-only axis moves the
    // point along the other one only.
    if (!data.Editable())
        newV = oldV;
    if (!AxisDraggable(horizontal))
        newX = oldX;
    SetValue(data, cell, newV);
    SetValue(horizontal, hx, newX);
    t.ValidateSheet(t.Current(), mask);
    // The deltas are measured after ValidateSheet. The points that follow therefore move by the
    // change that is left after validation, not by the raw drag.
    const int dX = horizontal.ValueAt(hx) - oldX;
    const int dV = data.ValueAt(cell) - oldV;
    // Nothing moved, so the caller returns without status text or a scale redraw.
    if (dX == 0 && dV == 0)
        return false;
    // Shift adds every point of the hovered curve, and Ctrl adds the same point on every curve. If
    // the hovered cell is selected, all selected cells join, and the modifiers widen them in the
    // same way.
    GraphPointMask moved;
    const TSel &sel = m.sheet.Sel();
    GraphMovedSet(
        g.curveCount_, m.points, hx, hy, t.Pointer().ShiftDown != 0, t.Pointer().CtrlDown != 0,
        [&](int i, int c) {
            const int k = GraphPointCell(g, c, i);
            return k >= 0 && sel.CellFlags()[size_t(k)] != 0;
        },
        moved);
    // The horizontal axis value is shared by all curves. Recording each moved position once means
    // dX is added once per position, not once per curve.
    std::array<uint8_t, TTabGraph::kCurveStride> positionMet{};
    for (int c = 0; c < g.curveCount_ && c < TTabGraph::kMaxCurves; ++c) {
        for (int i = 0; i < m.points; ++i) {
            if (!moved[size_t(c * TTabGraph::kCurveStride + i)])
                continue;
            positionMet[size_t(i)] = 1;
            // The hovered point already holds its new value; adding dV again would move it twice.
            if (i == hx && c == hy)
                continue;
            const int k = GraphPointCell(g, c, i);
            if (k >= 0 && dV != 0)
                SetValue(data, k, int64_t(data.ValueAt(k)) + dV);
        }
    }
    // Position hx was set directly above.
    if (dX != 0)
        for (int i = 0; i < m.points; ++i)
            if (positionMet[size_t(i)] && i != hx)
                SetValue(horizontal, i, int64_t(horizontal.ValueAt(i)) + dX);
    // Validated again because the following points changed after the first validation.
    t.ValidateSheet(t.Current(), mask);
    t.RequestRedraw(RedrawFlag::Picture);
    // The new values may change the graph's scales. Snapping recomputes them and moves the pointer
    // back onto the dragged point.
    t.Graph().Graph2DSnapPointer(horizontal.ValueAt(hx), data.ValueAt(cell), hy, true, true);
    return true;
}

// The base advance line at the left edge follows a vertical drag.
static void DragBaseAdvance(TabCoreFace &t, const GraphMove &m, double dy)
{
    // The host line is not a sheet dimension, so validation runs with no dimension flags. Only the
    // vertical pointer position is snapped.
    t.HostLineState().BaseAdvance =
        GraphDragDataValue(dy, m.vs, GraphCurveRaise(m.g, m.g.DragCurve()), m.data.GraphLow());
    t.ValidateSheet(t.Current(), DimFlag::None);
    t.RequestRedraw(RedrawFlag::Picture);
    t.Graph().Graph2DSnapPointer(0, t.HostLines().BaseAdvance, m.g.DragCurve(), false, true);
}

// The limiter line follows a horizontal drag.
static void DragLimiter(TabCoreFace &t, const GraphMove &m, double dx)
{
    // Only x is snapped (moveY false), so the value 0 and curve 0 passed for y are not used.
    t.HostLineState().Limiter = GraphDragAxisValue(dx, m.hs, m.horizontal.GraphLow());
    t.ValidateSheet(t.Current(), DimFlag::None);
    t.RequestRedraw(RedrawFlag::Picture);
    t.Graph().Graph2DSnapPointer(t.HostLines().Limiter, 0, 0, true, false);
}

// A selection band being drawn grows to the pointer, held inside the plot.
static void ExtendGraphBand(TabCoreFace &t, TTabGraph &g, TSel &sel)
{
    // The pointer is held one pixel inside the plot. The std::max and std::min keep the clamp
    // bounds ordered when the plot is under two pixels across; for example, left 45 and width 1
    // give bounds 46..46.
    const int x = std::clamp(t.Pointer().MouseX, g.plotLeft_ + 1,
                             std::max(g.plotLeft_ + 1, g.plotLeft_ + g.plotWidth_ - 1));
    const int y =
        std::clamp(t.Pointer().MouseY, std::min(g.plotBottom_ - 1, g.plotBottom_ - g.plotHeight_ + 1),
                   g.plotBottom_ - 1);
    // The picture is redrawn only when Extend reports a change.
    if (sel.Extend(g.graphHits_, x, y, 0))
        t.RequestRedraw(RedrawFlag::Picture);
}

// What the pointer hovers without a button: the nearest point within reach
// (its curve becomes the active one), the base advance line at the left
// edge, or the limiter or start limiter line. A corner of the selection
// shows the interpolation hint instead.
static void HoverGraph(TabCoreFace &t, const GraphMove &m)
{
    TTabGraph &g = m.g;
    const CAxe &horizontal = m.horizontal;
    const SheetFlags flags = m.sheet.Flags();
    // The left-edge point counts as a candidate only when the sheet shows the base advance line on
    // an RPM axis.
    const bool leftEdge = (flags & SheetFlag::BaseAdvanceLine) && IsRpm(&horizontal);
    const GraphNearest nearest =
        FindNearestGraphPoint(g, m.points, leftEdge, t.Pointer().MouseX, t.Pointer().MouseY);
    // With no curves or points, the hover and active curve keep their previous values.
    if (!nearest.Found)
        return;
    // The active curve follows the nearest point even when it is out of reach.
    if (nearest.Curve != g.activeCurve_) {
        g.activeCurve_ = nearest.Curve;
        t.RequestRedraw(RedrawFlag::Picture);
    }
    int candidate = TTabGraph::HoverOf(TTabGraph::HoverMark::None);
    // Point -1 is the left-edge point and becomes the LeftEdge mark.
    if (nearest.Distance < kHoverDistance)
        candidate = nearest.Point < 0 ? TTabGraph::HoverOf(TTabGraph::HoverMark::LeftEdge)
                                      : nearest.Curve * TTabGraph::kCurveStride + nearest.Point;
    // Lines are tried only when no point is in reach. The limiter wins over the start limiter when
    // both are near.
    if (candidate == TTabGraph::HoverOf(TTabGraph::HoverMark::None) && IsRpm(&horizontal)) {
        auto nearLine = [&](int value) {
            // Pixel distance from the line to the pointer, taken through int64 so std::abs cannot
            // overflow.
            const int x = GraphTrunc(g.plotLeft_ + (double(value) - horizontal.GraphLow()) * m.hs -
                                     t.Pointer().MouseX);
            return std::abs(int64_t(x)) < kHoverDistance;
        };
        if ((flags & SheetFlag::LimiterLine) && nearLine(t.HostLines().Limiter))
            candidate = TTabGraph::HoverOf(TTabGraph::HoverMark::Limiter);
        else if ((flags & SheetFlag::StartLimiterLine) && nearLine(t.HostLines().StartLimiter))
            candidate = TTabGraph::HoverOf(TTabGraph::HoverMark::StartLimiter);
    }
    // A hovered point on a selection corner is dropped as a hover. The interpolation hint is set
    // instead, so a click runs Interpolate in Graph2DMouseDown.
    if (candidate >= 0) {
        const int cell = GraphPointCell(g, candidate / TTabGraph::kCurveStride,
                                        candidate % TTabGraph::kCurveStride);
        if (cell >= 0 && (m.sheet.Sel().CellFlags()[size_t(cell)] & TSel::FlagCorner)) {
            candidate = TTabGraph::HoverOf(TTabGraph::HoverMark::None);
            t.HoverState().HoverInterpolation = 1;
        }
    }
    if (t.Hover().HoverInterpolation != t.Hover().PrevHoverInterpolation)
        t.RequestRedraw(RedrawFlag::Picture);
    if (candidate != g.hover_) {
        g.hover_ = candidate;
        t.RequestRedraw(RedrawFlag::Picture);
    }
    t.Graph().Graph2DStatusText();
}

};

// The drag branch moves the grabbed element. Otherwise an open selection band grows, or the hover
// is updated while over the graph.
void TTabGraph::Graph2DMouseMove()
{
    if (core_.Current() == nullptr || horizontalAxis_ == nullptr || dataAxis_ == nullptr)
        return;
    CSheet &sheet = *core_.Current();
    // The pixel scales come from the last ComputeGraphScales/LayoutGraph2D.
    const GraphMove m{*this,
                      sheet,
                      *horizontalAxis_,
                      *dataAxis_,
                      std::clamp(horizontalAxis_->Count(), 0, kCurveStride),
                      scales_[0],
                      scales_[1]};

    if (dragging_) {
        // Plot coordinates minus the grab offset that GrabElement stored, so dx and dy are where
        // the grabbed element itself should be.
        const double dx = double(core_.Pointer().MouseX) - plotLeft_ - DragAnchorX();
        const double dy = double(core_.Pointer().MouseY) - plotBottom_ - DragAnchorY();
        // If a snap in this move has just set SkipMouseMove, the scales changed, so the scale area
        // is redrawn as well.
        const int skipBefore = core_.Pointer().SkipMouseMove;
        if (hover_ >= 0) {
            // No effective change, so there is no status update.
            if (!Graph2DSteps::DragGraphPoint(core_, m, dx, dy))
                return;
        } else if (hover_ == HoverOf(HoverMark::LeftEdge)) {
            Graph2DSteps::DragBaseAdvance(core_, m, dy);
        } else if (hover_ == HoverOf(HoverMark::Limiter)) {
            Graph2DSteps::DragLimiter(core_, m, dx);
        }
        if (core_.Pointer().SkipMouseMove && !skipBefore)
            core_.RequestRedraw(RedrawFlag::Scales);
        Graph2DStatusText();
        return;
    }

    if (sheet.Sel().Kind() & TSel::BandInGraph) {
        Graph2DSteps::ExtendGraphBand(core_, *this, sheet.Sel());
        return;
    }
    if (core_.Pointer().OverGraph)
        Graph2DSteps::HoverGraph(core_, m);
}

// Runs the layout again, then moves the pointer only along axes whose scale changed. Otherwise the
// element's pixel still sits under the pointer.
void TTabGraph::Graph2DSnapPointer(int x, int value, int curve, bool moveX, bool moveY)
{
    const double oldHs = scales_[0];
    const double oldVs = scales_[1];
    ComputeGraphScales();
    LayoutGraph2D();
    if (horizontalAxis_ == nullptr || dataAxis_ == nullptr)
        return;
    int newX = core_.Pointer().MouseX, newY = core_.Pointer().MouseY;
    bool move = false;
    if (moveX && scales_[0] != oldHs) {
        // This is the inverse of GraphDragAxisValue. With low 0, scale 0.5, x 200, plotLeft 45 and
        // anchor 3, the pointer goes to 148.
        newX = GraphTrunc((double(x) - horizontalAxis_->GraphLow()) * scales_[0] + plotLeft_ +
                          DragAnchorX());
        move = true;
    }
    if (moveY && scales_[1] != oldVs) {
        // The same for y: the curve's raise is added back, and pixels grow downward from
        // plotBottom_.
        newY = GraphTrunc(plotBottom_ -
                          (double(value) - dataAxis_->GraphLow() + GraphCurveRaise(*this, curve)) *
                              scales_[1] +
                          DragAnchorY());
        move = true;
    }
    // Where the window system does not let the pointer move, the next mouse
    // move reports the real position and the drag follows it from there.
    if (move && core_.MovePointerTo(newX, newY)) {
        core_.PointerState().MouseX = newX;
        core_.PointerState().MouseY = newY;
        // Marks that the program moved the pointer. Graph2DMouseMove compares this flag with its
        // value before the step.
        core_.PointerState().SkipMouseMove = 1;
    }
}

int TTabGraph::Graph2DMouseDown()
{
    // A second button press during a drag is consumed without effect.
    if (dragging_)
        return 1;
    if (core_.Current() == nullptr || horizontalAxis_ == nullptr || dataAxis_ == nullptr)
        return 0;
    TSel &sel = core_.Current()->Sel();
    const CAxe &horizontal = *horizontalAxis_;
    int grabX = core_.Pointer().MouseX, grabY = core_.Pointer().MouseY;
    // On empty space, a shown interpolation hint turns the click into Interpolate. Otherwise a
    // selection band starts at the clamped pointer.
    if (hover_ == HoverOf(HoverMark::None)) {
        if (core_.Hover().HoverInterpolation) {
            core_.DoCommand(TabCommand::Interpolate);
            return 1;
        }
        const int x = std::clamp(core_.Pointer().MouseX, plotLeft_ + 1,
                                 std::max(plotLeft_ + 1, plotLeft_ + plotWidth_ - 1));
        const int y =
            std::clamp(core_.Pointer().MouseY, std::min(plotBottom_ - 1, plotBottom_ - plotHeight_ + 1),
                       plotBottom_ - 1);
        sel.Begin(graphHits_, x, y, core_.Pointer().ShiftDown, core_.Pointer().CtrlDown);
        // The BandInGraph bit makes later moves extend the band and the button-up commit it.
        if (sel.Kind() != 0)
            sel.SetKind(sel.Kind() | TSel::BandInGraph);
        core_.MouseMove();
        core_.RequestRedraw(RedrawFlag::Picture);
        return 1;
    }
    if (hover_ >= 0) {
        const int hx = hover_ % kCurveStride;
        const int hy = hover_ / kCurveStride;
        // The press is still consumed (1) when the point cannot move or is stale, but no drag
        // starts.
        if (!AxisDraggable(horizontal) && !dataAxis_->Editable())
            return 1;
        if (hx >= std::min(horizontal.Count(), kCurveStride) || hy >= curveCount_)
            return 1;
        // The grab point is the element's own pixel, so the drag keeps the pointer's offset from
        // it.
        grabX = pixelX_[size_t(hover_)];
        grabY = pixelY_[size_t(hover_)];
    } else if (hover_ == HoverOf(HoverMark::LeftEdge)) {
        grabX = plotLeft_;
        // The active curve is clamped because leftPixelY_ holds one entry per curve.
        grabY = leftPixelY_[size_t(std::clamp(activeCurve_, 0, kMaxCurves - 1))];
    } else if (hover_ == HoverOf(HoverMark::Limiter)) {
        grabX = GraphTrunc(plotLeft_ + (double(core_.HostLines().Limiter) - horizontal.GraphLow()) * scales_[0]);
        grabY = plotBottom_;
    } else if (hover_ != HoverOf(HoverMark::StartLimiter)) {
        return 0;
    }
    dragging_ = 1;
    GrabElement(core_.Pointer().MouseX - grabX, core_.Pointer().MouseY - grabY, activeCurve_);
    core_.RequestRedraw(RedrawFlag::Picture);
    // Opens a change here; Graph2DMouseUp closes it with the data flag, so one drag forms one
    // change.
    core_.Change().BeginEndChange(DimFlag::None, changekind::Open);
    Graph2DStatusText();
    return 1;
}

int TTabGraph::Graph2DMouseUp()
{
    if (core_.Current() == nullptr)
        return 0;
    // Without a drag, the release commits whatever selection the press and moves built.
    if (!dragging_) {
        core_.Current()->Sel().Commit(graphHits_);
        core_.MouseMove();
        core_.RequestRedraw(RedrawFlag::Picture);
        return 0;
    }
    dragging_ = 0;
    core_.RequestRedraw(RedrawFlag::Picture);
    core_.Change().BeginEndChange(DimFlag::Data, changekind::Close);
    Graph2DStatusText();
    return 1;
}

int TTabGraph::Graph2DRightDown()
{
    if (core_.Current() == nullptr)
        return 0;
    TSel &sel = core_.Current()->Sel();
    // A right click off any point, or on a stale hover, clears the selection.
    if (!HoverIsPoint(*this)) {
        sel.Clear();
        return 0;
    }
    const int cell = GraphPointCell(*this, hover_ / kCurveStride, hover_ % kCurveStride);
    // A right click on a selected cell keeps the selection as it is.
    if (cell < 0 || sel.CellFlags()[size_t(cell)] != 0)
        return 0;
    // Otherwise that single cell becomes the selection. It is marked pending, bounded and
    // committed, as a left-click selection would be.
    sel.Clear();
    sel.SetKind(TSel::KindCells);
    sel.CellFlagAt(cell) = TSel::FlagPending;
    sel.Bounds();
    sel.Commit(graphHits_);
    return 0;
}

int TTabGraph::Graph2DWheel(int d)
{
    if (dragging_ || core_.Current() == nullptr || horizontalAxis_ == nullptr)
        return 0;
    TSel &sel = core_.Current()->Sel();
    // The wheel on a selected point steps the selection's values. On an unselected point it steps
    // that point alone through the spin cursor.
    if (HoverIsPoint(*this)) {
        const int hx = hover_ % kCurveStride;
        const int hy = hover_ / kCurveStride;
        const int cell = GraphPointCell(*this, hy, hx);
        if (cell >= 0 && sel.CellFlags()[size_t(cell)] != 0) {
            core_.ValueSteps().StepValue(d);
            return 1;
        }
        // Point and curve map back to sheet column and row. They are swapped when the graph runs
        // along Y, and a collapsed axis stays at its cursor.
        int column = hx, row = hy;
        if (horizontalAxis_ == &core_.Current()->Y())
            std::swap(column, row);
        if (core_.Current()->X().Collapsed())
            column = core_.Current()->X().CursorIndex();
        if (core_.Current()->Y().Collapsed())
            row = core_.Current()->Y().CursorIndex();
        // The spin target is saved and restored, so stepping an unselected point leaves the cursor
        // where it was.
        const int savedColumn = core_.Spin().SpinColumn(), savedRow = core_.Spin().SpinRow();
        const int savedShown = core_.Spin().SpinShown();
        core_.Spin().Aim(column, row, 1);
        core_.ValueSteps().StepSelection(d);
        core_.Spin().Aim(savedColumn, savedRow, savedShown);
        return 1;
    }
    // With no point hovered, the wheel still steps a cell selection.
    if (sel.SelKind() == TSel::KindCells) {
        core_.ValueSteps().StepValue(d);
        return 1;
    }
    return 0;
}

int TTabGraph::Graph2DKey(int key)
{
    (void)key;
    return 0;
}

void TTabGraph::Graph2DStatusText()
{
    if (core_.Current() == nullptr || horizontalAxis_ == nullptr || dataAxis_ == nullptr ||
        curveAxis_ == nullptr)
        return;
    const CAxe &horizontal = *horizontalAxis_;
    const CAxe &data = *dataAxis_;
    const CAxe &curveAxis = *curveAxis_;
    // While dragging, the hint is prefixed with the translated dragging text.
    const QString prefix = dragging_ ? TranslateText(3, lng3::kDragging) : QString();
    auto name = [](const CAxe &axis) { return TranslateText(3, axis.Name()); };
    if (hover_ >= 0) {
        const int hx = hover_ % kCurveStride;
        const int hy = hover_ / kCurveStride;
        const int cell = GraphPointCell(*this, hy, hx);
        // Values are read with bounds checks and show 0 when the index is past the stored values.
        const int raw = cell >= 0 && size_t(cell) < data.Values().size() ? data.Values()[size_t(cell)] : 0;
        static const QString percent = QStringLiteral("%");
        // Percent display shows the raw value unscaled. For example, raw 85 with scale 1.0 gives 0
        // decimals and "85 %".
        const QString value = TabCoreFace::PercentDisplay(core_.Current()) ? FormatNumber(raw, 1.0, &percent, 1)
                                                      : FormatNumber(raw, data.Scale(), &data.Unit(), 1);
        const int rawX = hx < int(horizontal.Values().size()) ? horizontal.Values()[size_t(hx)] : 0;
        const QString x = FormatNumber(rawX, horizontal.Scale(), &horizontal.Unit(), 1);
        // The curve axis value is shown only when there is more than one curve.
        if (curveCount_ != 1) {
            const int rawC = hy < int(curveAxis.Values().size()) ? curveAxis.Values()[size_t(hy)] : 0;
            graphHint_ = QStringLiteral("%1%2 = %3; %4 = %5; %6 = %7")
                              .arg(prefix, name(curveAxis),
                                   FormatNumber(rawC, curveAxis.Scale(), &curveAxis.Unit(), 1),
                                   name(horizontal), x, name(data), value);
        } else {
            graphHint_ = QStringLiteral("%1%2 = %3; %4 = %5")
                              .arg(prefix, name(horizontal), x, name(data), value);
        }
    } else if (hover_ == HoverOf(HoverMark::LeftEdge)) {
        // Base advance is a data value, so it uses the data axis scale. The limiter uses the
        // horizontal axis scale.
        graphHint_ = QStringLiteral("%1%2 = %3")
                          .arg(prefix, TranslateText(3, lng3::kBaseAdvance),
                               FormatNumber(core_.HostLines().BaseAdvance, data.Scale(), &data.Unit(), 1));
    } else if (hover_ == HoverOf(HoverMark::Limiter)) {
        graphHint_ = QStringLiteral("%1%2 = %3")
                          .arg(prefix, TranslateText(3, lng3::kLimiter),
                               FormatNumber(core_.HostLines().Limiter, horizontal.Scale(), &horizontal.Unit(), 1));
    }
}
