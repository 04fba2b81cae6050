/*
 * Maps sheet cells to the points and pixels of the 2-D graph and back. LayoutGraph2D derives the
 * plot rectangle, pixels per unit, strides and curve base from the window and the axes.
 * BuildGraphPoints then fills the pixel arrays and the hit grid from them. GraphPointCell and
 * GraphCurveRaise read those strides and offsets, so they match the last layout. The drag helpers
 * invert the value-to-pixel mapping. FillGraphPreview copies the table into the work buffer and
 * fills the selected rectangle for the interpolation preview.
 */
#include "mapeditor/core/graph2d_layout.h"

#include "mapeditor/core/graph_scales.h"
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_graph.h"
#include "mapdata/interpolation.h"

#include <algorithm>
#include <cmath>

int GraphPointCell(const TTabGraph &g, int curve, int point)
{
    // With X horizontal, along is 1 and across is kRowStride, so point 3 of curve 2 is 3 +
    // 2*kRowStride (plus the base). With Y horizontal the strides swap. The int64 arithmetic keeps
    // large products from overflowing before the range test.
    const int64_t cell = int64_t(point) * g.StrideAlong() + int64_t(curve) * g.StrideAcross() + g.CurveBase();
    if (point < 0 || curve < 0 || cell < 0 || cell >= kMaxCells)
        return -1;
    return int(cell);
}

int GraphCurveRaise(const TTabGraph &g, int curve)
{
    // The last curve is not raised and earlier ones stack above it. With 3 curves and offset 100,
    // curve 0 is raised 200 and curve 2 by 0.
    const int64_t raise = int64_t(g.CurveCount() - curve - 1) * g.CurveOffset();
    return int(std::clamp<int64_t>(raise, -2147483647, 2147483647));
}

// Ties keep the first point found, in curve order and then point order. The left-edge point (-1)
// is tried first in each curve.
GraphNearest FindNearestGraphPoint(const TTabGraph &g, int pointCount, bool leftEdge, int x, int y)
{
    GraphNearest best;
    const int curves = std::clamp(g.CurveCount(), 0, TTabGraph::kMaxCurves);
    pointCount = std::clamp(pointCount, 0, TTabGraph::kCurveStride);
    for (int c = 0; c < curves; ++c) {
        for (int i = leftEdge ? -1 : 0; i < pointCount; ++i) {
            int px, py;
            if (i < 0) {
                px = g.PlotLeft();
                py = g.LeftPixelY()[size_t(c)];
            } else {
                px = g.PixelX()[size_t(c * TTabGraph::kCurveStride + i)];
                py = g.PixelY()[size_t(c * TTabGraph::kCurveStride + i)];
            }
            const double dx = double(px) - x;
            const double dy = double(py) - y;
            const int d = GraphTrunc(std::sqrt(dx * dx + dy * dy));
            if (!best.Found || d < best.Distance) {
                best.Found = true;
                best.Curve = c;
                best.Point = i;
                best.Distance = d;
            }
        }
    }
    return best;
}

int GraphDragAxisValue(double d, double scale, int low)
{
    if (!(scale > 0.0))
        return low;
    // Rounds to the nearest unit. With d 37.3 and scale 0.5, 74.6 + 0.5 floors to 75, plus low
    // gives the value. A zero, negative or NaN scale yields low.
    return GraphTrunc(double(GraphTrunc(std::floor(d / scale + 0.5))) + low);
}

int GraphDragDataValue(double dy, double scale, int raise, int low)
{
    if (!(scale > 0.0))
        return low;
    // Pixels grow downward, so the steps are negated, and the curve's raise is removed. With dy
    // -40, scale 0.5, raise 20 and low 0, the result is 80 - 20 = 60.
    const double steps = -std::floor(dy / scale + 0.5);
    return GraphTrunc(double(GraphTrunc(steps)) - double(raise) + low);
}

namespace {

// Pixels per stored unit over a range; an empty range counts as one unit.
double PixelsPer(int pixels, int64_t span)
{
    return double(pixels) / double(span > 0 ? span : 1);
}

} // namespace

void TTabGraph::LayoutGraph2D()
{
    if (core_.Current() == nullptr || horizontalAxis_ == nullptr || dataAxis_ == nullptr ||
        curveAxis_ == nullptr)
        return;
    // These pixel constants fix the plot rectangle inside graphArea_, and the right margin is
    // wider when several curves are drawn.
    const int rightMargin = curveCount_ > 1 ? 30 : 15;
    plotLeft_ = graphArea_[0] + 45;
    plotBottom_ = core_.Height() - graphArea_[3] - 18;
    plotWidth_ = core_.Width() - graphArea_[0] - graphArea_[1] - 45 - rightMargin;
    plotHeight_ = core_.Height() - graphArea_[2] - graphArea_[3] - 8 - 18;
    scales_[0] = PixelsPer(plotWidth_,
                            int64_t(horizontalAxis_->GraphHigh()) - horizontalAxis_->GraphLow());
    // The vertical span runs to dataTop_ rather than to the data axis's GraphHigh.
    scales_[1] = PixelsPer(plotHeight_, int64_t(dataTop_) - dataAxis_->GraphLow());
    if (curveCount_ >= 2)
        activeCurve_ = std::clamp(activeCurve_, 0, curveCount_ - 1);
    else
        activeCurve_ = 0;
    // Along the horizontal axis cells step by 1 when it is X, and by a row when it is Y.
    strideAlong_ = 1;
    strideAcross_ = kRowStride;
    if (horizontalAxis_ == &core_.Current()->Y())
        std::swap(strideAlong_, strideAcross_);
    // A collapsed curve axis draws only the line at its cursor, so the cell base starts there.
    curveBase_ = curveAxis_->Collapsed() ? curveAxis_->CursorIndex() * strideAcross_ : 0;
    // Must follow the stride and scale updates above, since point pixels depend on them.
    BuildGraphPoints();
}

void TTabGraph::BuildGraphPoints()
{
    HitGrid &hits = graphHits_;
    // The hit grid is reset before the guard, so with no sheet or axes no point can be hit.
    hits.Reset();
    hits.SetBounds(core_.Width(), core_.Height());
    if (core_.Current() == nullptr || horizontalAxis_ == nullptr || dataAxis_ == nullptr)
        return;
    hits.SetSize(std::clamp(core_.Current()->X().Count(), 0, kMaxColumns),
                 std::clamp(core_.Current()->Y().Count(), 0, kMaxRows));

    const CAxe &horizontal = *horizontalAxis_;
    const CAxe &data = *dataAxis_;
    const int points = std::clamp(horizontal.Count(), 0, kCurveStride);
    const int curves = std::clamp(curveCount_, 0, kMaxCurves);
    const bool baseLine = (core_.Current()->Flags() & SheetFlag::BaseAdvanceLine) != 0 &&
                          horizontal.Name() == QLatin1String("RPM");
    const double hs = scales_[0];
    const double vs = scales_[1];
    for (int c = 0; c < curves; ++c) {
        const double raise = GraphCurveRaise(*this, c);
        // i = -1 is the left-edge point: it sits at the plot's left and at the base advance value
        // when that line is shown, otherwise at the curve's first value.
        for (int i = -1; i < points; ++i) {
            double h, v;
            if (i >= 0) {
                // A non-numeric axis places points by index; a numeric one places them by value
                // above GraphLow.
                h = horizontal.NumericAxis() ? double(horizontal.ValueAt(i)) - horizontal.GraphLow()
                                           : double(i);
                v = double(data.ValueAt(GraphPointCell(*this, c, i))) - data.GraphLow();
            } else {
                h = 0;
                v = baseLine ? double(core_.HostLines().BaseAdvance) - data.GraphLow()
                             : double(data.ValueAt(GraphPointCell(*this, c, 0))) - data.GraphLow();
            }
            v += raise;
            const int x = GraphTrunc(plotLeft_ + h * hs);
            const int y = GraphTrunc(plotBottom_ - v * vs);
            if (i < 0) {
                leftPixelY_[size_t(c)] = y;
                continue;
            }
            pixelX_[size_t(c * kCurveStride + i)] = x;
            pixelY_[size_t(c * kCurveStride + i)] = y;
            const int cell = GraphPointCell(*this, c, i);
            // Each point gets a 5x5 pixel hit box at the cell's column and row.
            if (cell >= 0)
                hits.Cell(cell % HitGrid::MaxColumns, cell / HitGrid::MaxColumns) =
                    HitRect{x - 2, y - 2, x + 2, y + 2};
        }
    }
    hits.UseSections(false, false, false, false, true);
}

bool TTabGraph::FillGraphPreview()
{
    const CSheet &sheet = *core_.Current();
    const TSel &sel = sheet.Sel();
    // A preview exists only while the interpolation hint shows for a rectangular selection, and
    // when the work buffer holds the whole table.
    if (!(core_.Hover().HoverInterpolation && sel.IsRect() && sel.PendLeft() >= 0 && sel.PendTop() >= 0 &&
          core_.WorkBufferState().size() >= size_t(kMaxCells)))
        return false;
    const CAxe &data = *dataAxis_;
    const int columns = std::clamp(sheet.X().Count(), 0, kMaxColumns);
    const int rows = std::clamp(sheet.Y().Count(), 0, kMaxRows);
    // The whole table is copied first, so cells outside the rectangle keep their values in the
    // preview.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            core_.WorkBufferState()[size_t(r * kRowStride + c)] = data.ValueAt(r * kRowStride + c);
    const int x0 = sel.RectLeft(), x1 = sel.RectRight(), y0 = sel.RectTop(), y1 = sel.RectBottom();
    if (x0 >= 0 && y0 >= 0 && x0 <= x1 && y0 <= y1 && x1 < columns && y1 < rows &&
        sheet.X().Values().size() >= size_t(kMaxColumns) && sheet.Y().Values().size() >= size_t(kMaxRows)) {
        // Only numeric axes pass their values as positions; an index axis passes nullptr.
        BilinearFillBlock(core_.WorkBufferState().data(), kRowStride,
                          sheet.X().NumericAxis() ? sheet.X().Values().data() : nullptr,
                          sheet.Y().NumericAxis() ? sheet.Y().Values().data() : nullptr, x0, y0, x1, y1);
        return true;
    }
    // The work buffer still holds the copied table when this returns false.
    return false;
}
