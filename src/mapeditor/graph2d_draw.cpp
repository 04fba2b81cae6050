// The 2-D graph picture: plot bands, limiter zone, grid, tick labels, axes,
// live lines, curves, point markers, live ring, hover frames, rubber band
// and the table-switch glyph, in this order.

#include "mapeditor/core/graph2d_layout.h"
#include "mapeditor/core/graph_scales.h"
#include "mapeditor/core/tab_core.h"
#include "mapeditor/graph_draw.h"
#include "platform/tcanvas.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cmath>

namespace {

// Each curve owns kStride slots in the graph's pixel arrays, so point i of curve c is read at c *
// kStride + i; Plot2D clamps the point count to kStride so these reads stay within a curve's
// slots.
constexpr int kStride = TTabGraph::kCurveStride;
// No grid or label loop draws more lines than this, however small its step.
constexpr int kMaxTicks = 2000;

// Rounds half up before GraphTrunc: 2.5 gives 3 and -2.5 gives -2.
int Nearest(double v)
{
    return GraphTrunc(std::floor(v + 0.5));
}

// A null axis counts as not RPM. The limiter zone, the limiter hover line and the left-edge base
// marker are drawn only over an axis named exactly "RPM".
bool IsRpm(const CAxe *axis)
{
    return axis != nullptr && axis->Name() == QLatin1String("RPM");
}

// Callers that fill a rectangle pass the same colour for pen and brush, so its edge does not show.
void PenBrush(TCanvas &canvas, TColor pen, TColor brush)
{
    canvas.SetPenStyle(TCanvas::PenStyle::Solid);
    canvas.SetPenColour(pen);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.SetBrushColour(brush);
}

void Line(TCanvas &canvas, int x1, int y1, int x2, int y2)
{
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// A 10 x 10 square outline from x - 5 to x + 4 and y - 5 to y + 4, closed back at its starting
// corner.
void Frame(TCanvas &canvas, int x, int y)
{
    canvas.MoveTo(x - 5, y - 5);
    canvas.LineTo(x - 5, y + 4);
    canvas.LineTo(x + 4, y + 4);
    canvas.LineTo(x + 4, y - 5);
    canvas.LineTo(x - 5, y - 5);
}

} // namespace

// Passes the corner ellipse's width and height straight to the canvas's RoundRect.
void DrawRoundRect(TCanvas &canvas, int x1, int y1, int x2, int y2, int cw, int ch)
{
    canvas.RoundRect(x1, y1, x2, y2, cw, ch);
}

namespace {

// What every pass of the 2-D graph works from: the sheet, its three axes as
// the graph places them, the scales and the plot's edges.
struct Plot2D {
    TTabCore &tab;
    const TTabGraph &g;
    const CSheet &sheet;
    const TSel &sel;
    const CAxe &horizontal, &data, &curveAxis;
    SheetFlags flags;
    int points, curves;
    double hs, vs; // pixels per stored unit, horizontally and vertically
    bool percent, rpm;
    int plotRight, plotTop;
    // Dereferences all three axes, so the caller must have checked them for null, as DrawGraph2D
    // does. plotTop lies above plotBottom on screen: PlotBottom 300 and PlotHeight 200 give
    // plotTop 100.
    explicit Plot2D(TTabCore &t)
        : tab(t), g(t.Graph()), sheet(*t.Current()), sel(sheet.Sel()), horizontal(*g.HorizontalAxis()),
          data(*g.DataAxis()), curveAxis(*g.CurveAxis()), flags(sheet.Flags()),
          points(std::clamp(horizontal.Count(), 0, kStride)),
          curves(std::clamp(g.CurveCount(), 0, TTabGraph::kMaxCurves)), hs(g.Scales()[0]),
          vs(g.Scales()[1]), percent(TTabCore::PercentDisplay(&sheet)), rpm(IsRpm(&horizontal)),
          plotRight(g.PlotLeft() + g.PlotWidth()), plotTop(g.PlotBottom() - g.PlotHeight())
    {
    }
    // GraphPointCell maps a curve's point to a sheet cell. A negative cell reads as unselected
    // (0); otherwise the cell's selection flags are returned, and their FlagCorner bit picks the
    // marker's brush.
    int selectedAt(int c, int i) const
    {
        const int k = GraphPointCell(g, c, i);
        return k >= 0 ? int(sel.CellFlags()[size_t(k)]) : 0;
    }
    // Both lines need the sheet flag and an RPM horizontal axis.
    bool limiterShown() const { return (flags & SheetFlag::LimiterLine) && rpm; }
    bool baseMarker() const { return (flags & SheetFlag::BaseAdvanceLine) && rpm; }
};

// The active curve's band of the plot (the whole plot with one curve).
struct CurveBand {
    int Bottom, Top;
};

// Clears the graph area, fills the plot and the active curve's band.
CurveBand DrawPlotBackground(const Plot2D &p, TCanvas &canvas)
{
    // GraphArea()[0] and [2] are taken as the left and top edges; [1] and [3] are insets from the
    // control's right and bottom.
    const TTabGraph &g = p.g;
    PenBrush(canvas, p.tab.Color(), p.tab.Color());
    canvas.Rectangle(g.GraphArea()[0], g.GraphArea()[2], p.tab.Width() - g.GraphArea()[1],
                     p.tab.Height() - g.GraphArea()[3]);
    // With several curves the plot gets a tint, so the active curve's band, filled white below,
    // stands apart.
    const TColor plotColour = p.curves > 1 ? 0xF0FBFF : 0xFFFFFF;
    PenBrush(canvas, plotColour, plotColour);
    canvas.Rectangle(g.PlotLeft(), g.PlotBottom(), p.plotRight, p.plotTop);
    CurveBand band{g.PlotBottom(), p.plotTop};
    if (p.curves > 1) {
        const int activeRaise = GraphCurveRaise(g, g.ActiveCurve());
        // The band starts at the active curve's raise in pixels and spans the data axis's graph
        // range. For example, raise 10 and vs 2 give floor(19.5) = 19 pixels up; a data range of
        // 0..50 then makes the band 100 pixels tall. The top is held at plotTop.
        band.Bottom = g.PlotBottom() - GraphTrunc(std::floor(activeRaise * p.vs - 0.5));
        band.Top = band.Bottom -
                   GraphTrunc(std::floor((double(p.data.GraphHigh()) - p.data.GraphLow()) * p.vs));
        band.Top = std::max(band.Top, p.plotTop);
        PenBrush(canvas, 0xFFFFFF, 0xFFFFFF);
        canvas.Rectangle(g.PlotLeft(), band.Bottom, p.plotRight, band.Top);
    }
    return band;
}

// The shaded zone above the limiter.
void DrawLimiterZone(const Plot2D &p, TCanvas &canvas, const CurveBand &band)
{
    if (!p.limiterShown())
        return;
    const TTabGraph &g = p.g;
    // The zone starts at the limiter's distance from the axis's low end in pixels: limiter 6000,
    // GraphLow 1000 and hs 0.05 give xl = 250.
    const int xl = GraphTrunc((double(p.tab.HostLines().Limiter) - p.horizontal.GraphLow()) * p.hs);
    const TColor zone = p.curves > 1 ? 0xC0D5DD : 0xDDDDDD;
    PenBrush(canvas, zone, zone);
    canvas.Rectangle(g.PlotLeft() + xl, g.PlotBottom(), p.plotRight, p.plotTop);
    // Inside the active band the zone is drawn again in the plain grey, following the same
    // tinted-outside, plain-inside pattern as the background.
    if (p.curves > 1) {
        PenBrush(canvas, 0xDDDDDD, 0xDDDDDD);
        canvas.Rectangle(g.PlotLeft() + xl, band.Bottom, p.plotRight, band.Top);
    }
}

void DrawGrid(const Plot2D &p, TCanvas &canvas, const CurveBand &band)
{
    const TTabGraph &g = p.g;
    const CAxe &horizontal = p.horizontal;
    const CAxe &data = p.data;
    canvas.SetPenColour(0xC0C0C0);
    {
        // The grid step is turned into stored units through the axis scale. kMaxTicks bounds the
        // loop. When UsableStep rejects the step, only the line at GraphLow is drawn.
        const double step = horizontal.Step().GridStep / horizontal.Scale();
        int tick = 0;
        for (double v = horizontal.GraphLow(); v <= horizontal.GraphHigh() && tick < kMaxTicks; v += step, ++tick) {
            const int x = g.PlotLeft() + Nearest((v - horizontal.GraphLow()) * p.hs);
            // Vertical lines start 3 pixels below the plot, where they act as tick marks.
            Line(canvas, x, g.PlotBottom() + 3, x, p.plotTop);
            if (!UsableStep(step))
                break;
        }
    }
    // In percent display the grid step is taken unscaled. Horizontal lines run up to DataTop
    // rather than the axis's GraphHigh.
    const double step = p.percent ? data.Step().GridStep : data.Step().GridStep / data.Scale();
    int tick = 0;
    for (double v = data.GraphLow(); v <= g.DataTop() && tick < kMaxTicks; v += step, ++tick) {
        const int y = g.PlotBottom() - Nearest((v - data.GraphLow()) * p.vs);
        Line(canvas, g.PlotLeft() - 3, y, p.plotRight, y);
        if (!UsableStep(step))
            break;
    }
    // With several curves, one more line marks the bottom of the active band.
    if (p.curves > 1)
        Line(canvas, g.PlotLeft() - 3, band.Bottom, p.plotRight, band.Bottom);
}

// Tick labels under and beside the plot, and the curves' names, each clear
// of the others.
void DrawTickLabels(const Plot2D &p, TCanvas &canvas)
{
    // The labels' positions, sizes and colours come ready from Graph2DTexts. The font size is
    // restored afterwards and the font colour reset to black, so later text is not affected.
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    const int size = canvas.FontSize();
    for (const TabText &t : p.tab.Graph().Graph2DTexts()) {
        canvas.SetFontSize(t.FontSize);
        canvas.SetFontColour(t.Colour);
        canvas.TextOut(t.X, t.Y, t.Text);
    }
    canvas.SetFontSize(size);
    canvas.SetFontColour(0x000000);
}

// The two axes, two pixels thick.
void DrawAxes(const Plot2D &p, TCanvas &canvas)
{
    const TTabGraph &g = p.g;
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.SetPenColour(0x000000);
    // Each axis is drawn as two adjacent one-pixel lines: the left axis at PlotLeft and PlotLeft -
    // 1, the bottom axis at PlotBottom and PlotBottom + 1.
    Line(canvas, g.PlotLeft(), g.PlotBottom(), g.PlotLeft(), p.plotTop - 1);
    Line(canvas, g.PlotLeft() - 1, g.PlotBottom(), g.PlotLeft() - 1, p.plotTop - 1);
    Line(canvas, g.PlotLeft(), g.PlotBottom(), p.plotRight, g.PlotBottom());
    Line(canvas, g.PlotLeft(), g.PlotBottom() + 1, p.plotRight, g.PlotBottom() + 1);
}

// Vertical lines at the live rpm and, on a table over the coolant and air
// temperatures, at those.
void DrawLiveLines(const Plot2D &p, TCanvas &canvas)
{
    const TTabCore &tab = p.tab;
    const TTabGraph &g = p.g;
    const CAxe &horizontal = p.horizontal;
    // Nothing is drawn when the sheet has no live cursor or when any bit of livemissing::All is
    // set in the live data.
    if (!(p.flags & SheetFlag::LiveCursor) || (tab.LiveCursor().Live().Missing & livemissing::All))
        return;
    auto liveLine = [&](int reading, TColor colour) {
        // The reading is brought to stored units through the axis scale. A value outside
        // GraphLow..GraphHigh gets no line, so nothing is drawn beyond the plot.
        const double value = reading / horizontal.Scale();
        if (!(horizontal.GraphLow() <= value && value <= horizontal.GraphHigh()))
            return;
        const int x = GraphTrunc(g.PlotLeft() + (value - horizontal.GraphLow()) * p.hs);
        canvas.SetPenColour(colour);
        Line(canvas, x, g.PlotBottom(), x, p.plotTop);
    };
    if (p.rpm)
        liveLine(tab.LiveCursor().Live().Rpm, 0x00FF00);
    // The curve axis's text ids at positions 0 and 1 choose the two temperature lines;
    // DrawPointMarkers checks the same two values for its rings.
    if (p.curveAxis.TextIds() && p.curveAxis.ValueAt(0) == 10010)
        liveLine(tab.LiveCursor().Live().CoolantTemp, 0x00FF00);
    if (p.curveAxis.TextIds() && p.curveAxis.ValueAt(1) == 10020)
        liveLine(tab.LiveCursor().Live().AirTemp, 0xFF0000);
}

// Every curve, the active one in blue, a segment between two selected points
// in red.
void DrawCurves(const Plot2D &p, TCanvas &canvas)
{
    const TTabGraph &g = p.g;
    const int points = p.points;
    const bool inRange = (p.flags & SheetFlag::CurvesInRange) != 0;
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    canvas.SetPenWidth(2);
    // i runs from -1 to points. At -1 the point lies on the plot's left edge at LeftPixelY. At
    // points the last y is carried right to GraphHigh's x, unless CurvesInRange is set or the
    // curve has no points.
    for (int c = 0; c < p.curves; ++c) {
        const TColor colour = c == g.ActiveCurve() ? 0x0000FF : 0x808080;
        int px = 0, py = 0;
        for (int i = -1; i <= points; ++i) {
            // Only segments between two stored points can be highlighted; the left lead-in and the
            // right tail never are.
            const bool bothSelected = i > 0 && i < points && p.selectedAt(c, i - 1) && p.selectedAt(c, i);
            canvas.SetPenColour(bothSelected ? 0xFF0000 : colour);
            int x, y;
            if (i < 0) {
                x = g.PlotLeft();
                y = g.LeftPixelY()[size_t(c)];
            } else if (i < points) {
                x = g.PixelX()[size_t(c * kStride + i)];
                y = g.PixelY()[size_t(c * kStride + i)];
            } else {
                if (inRange || points == 0)
                    break;
                x = GraphTrunc(g.PlotLeft() + (double(p.horizontal.GraphHigh()) - p.horizontal.GraphLow()) * p.hs);
                y = py;
            }
            // Without CurvesInRange, the first point is reached as a step: across at the left
            // edge's height, then up or down to the point. With CurvesInRange, nothing is drawn
            // until i = 1, so the curve starts at its first point.
            if (i == 0 && !inRange) {
                Line(canvas, px, py, x, py);
                canvas.LineTo(x, y);
            } else if (i > 0) {
                Line(canvas, px, py, x, y);
            }
            px = x;
            py = y;
        }
    }
    // The pen width is set back to 1 for the passes that follow.
    canvas.SetPenWidth(1);
}

// The live point of the curves (curve -1: none) and its ring colour.
struct LivePoint2D {
    int Curve = -1, Point = -1;
    TColor Colour = 0;
};

LivePoint2D LivePointOf(const Plot2D &p)
{
    const CSheet &sheet = p.sheet;
    LivePoint2D live;
    live.Colour = p.tab.Colours()[9];
    // With no live cursor, or a LiveState of 0 or less, Curve stays -1 and no ring is drawn. A
    // collapsed axis counts as index 0. When the horizontal axis is the sheet's Y, column and row
    // swap, so Point always follows the horizontal axis. LiveState 2 uses Colours()[10].
    if ((p.flags & SheetFlag::LiveCursor) && sheet.LiveState() > 0) {
        int column = sheet.X().Collapsed() ? 0 : sheet.LiveColumn();
        int row = sheet.Y().Collapsed() ? 0 : sheet.LiveRow();
        if (&p.horizontal == &sheet.Y())
            std::swap(column, row);
        live.Point = column;
        live.Curve = row;
        live.Colour = sheet.LiveState() == 2 ? p.tab.Colours()[10] : p.tab.Colours()[9];
    }
    return live;
}

// The markers of every point (the interpolation preview moves them), the
// selection rings and the live ring.
void DrawPointMarkers(const Plot2D &p, TCanvas &canvas, bool preview, const LivePoint2D &live)
{
    const TTabCore &tab = p.tab;
    const TTabGraph &g = p.g;
    const CSheet &sheet = p.sheet;
    const bool baseMarker = p.baseMarker();
    const bool tempLive = (p.flags & SheetFlag::LiveCursor) && sheet.X().TextIds();
    for (int c = 0; c < p.curves; ++c) {
        const bool active = c == g.ActiveCurve();
        const double raise = GraphCurveRaise(g, c);
        // -3 never equals a loop index, which starts at -1, so a curve gets no ring by default.
        int ringPoint = -3;
        TColor ringColour = live.Colour;
        if (c == live.Curve) {
            ringPoint = live.Point;
        }
        // These checks come after the live curve's check, so on curves 0 and 1 the temperature
        // ring replaces the live ring.
        if (tempLive && c == 0 && p.curveAxis.ValueAt(0) == 10010) {
            ringPoint = sheet.LiveRowCoolant();
            ringColour = 0x00FF00;
        }
        if (tempLive && c == 1 && p.curveAxis.ValueAt(1) == 10020) {
            ringPoint = sheet.LiveRowAir();
            ringColour = 0xFF0000;
        }
        // The left-edge point at i = -1 gets a marker only when the base marker is shown.
        for (int i = -1; i < p.points; ++i) {
            int x, y;
            int selFlags = 0;
            if (i < 0) {
                if (!baseMarker)
                    continue;
                x = g.PlotLeft();
                y = g.LeftPixelY()[size_t(c)];
            } else {
                x = g.PixelX()[size_t(c * kStride + i)];
                y = g.PixelY()[size_t(c * kStride + i)];
                selFlags = p.selectedAt(c, i);
            }
            TColor pen = active ? 0x0000FF : 0x808080;
            TColor brush = active ? 0x00FFFF : 0x808080;
            if (selFlags) {
                pen = 0xFF0000;
                brush = (selFlags & TSel::FlagCorner) ? 0x008000 : 0xFF0000;
            }
            // The preview places the marker at the work buffer's value plus the curve's raise. For
            // example, a value of 40 with GraphLow 0, raise 10, vs 2 and PlotBottom 300 gives y =
            // 200. A selected point whose previewed value differs from its stored value gets
            // another brush.
            if (preview && i >= 0) {
                const int k = GraphPointCell(g, c, i);
                if (k >= 0) {
                    const int previewed = tab.WorkBuffer()[size_t(k)];
                    y = GraphTrunc(g.PlotBottom() - (double(previewed) - p.data.GraphLow() + raise) * p.vs);
                    if (selFlags && previewed != p.data.ValueAt(k))
                        brush = 0x00FFFF;
                }
            }
            PenBrush(canvas, pen, brush);
            DrawRoundRect(canvas, x - 3, y - 3, x + 3, y + 3, 3, 3);
            // A selected point gets a second, larger rounded rectangle round its marker.
            if (selFlags)
                DrawRoundRect(canvas, x - 5, y - 5, x + 5, y + 5, 5, 5);
            // Two ellipses of radius 7 and 8 make a ring two pixels thick.
            if (i == ringPoint) {
                canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
                canvas.SetPenColour(ringColour);
                canvas.Ellipse(x - 7, y - 7, x + 7, y + 7);
                canvas.Ellipse(x - 8, y - 8, x + 8, y + 8);
            }
        }
    }
}

// Frames round the points a drag of the hovered element moves, or the
// hovered limiter line drawn thick.
void DrawHoverFrames(const Plot2D &p, TCanvas &canvas)
{
    const TTabCore &tab = p.tab;
    const TTabGraph &g = p.g;
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    canvas.SetPenColour(g.Dragging() ? 0xFF0000 : 0x0000FF);
    // Hover takes one of three forms: the left-edge mark, a point index of zero or more, or the
    // limiter mark. The left-edge frames and the limiter line show only while that element is
    // drawn.
    if (g.Hover() == TTabGraph::HoverOf(TTabGraph::HoverMark::LeftEdge) && p.baseMarker()) {
        for (int c = 0; c < p.curves; ++c)
            Frame(canvas, g.PlotLeft(), g.LeftPixelY()[size_t(c)]);
    } else if (g.Hover() >= 0) {
        GraphPointMask moved;
        // Hover encodes curve * kStride + point; Hover = 2 * kStride + 5 means point 5 of curve 2.
        // GraphMovedSet marks in moved the points that a drag would move, given Shift, Ctrl and
        // the selection. Its predicate takes the point first and the curve second.
        GraphMovedSet(
            p.curves, p.points, g.Hover() % kStride, g.Hover() / kStride, tab.Pointer().ShiftDown != 0,
            tab.Pointer().CtrlDown != 0, [&](int i, int c) { return p.selectedAt(c, i) != 0; },
            moved);
        for (int c = 0; c < p.curves; ++c)
            for (int i = 0; i < p.points; ++i)
                if (moved[size_t(c * kStride + i)])
                    Frame(canvas, g.PixelX()[size_t(c * kStride + i)], g.PixelY()[size_t(c * kStride + i)]);
    } else if (g.Hover() == TTabGraph::HoverOf(TTabGraph::HoverMark::Limiter) && p.limiterShown()) {
        // This uses the same x as DrawLimiterZone, so the thick line sits on the zone's left edge.
        const int x = g.PlotLeft() + GraphTrunc((double(tab.HostLines().Limiter) - p.horizontal.GraphLow()) * p.hs);
        canvas.SetPenWidth(2);
        Line(canvas, x, g.PlotBottom(), x, p.plotTop);
        canvas.SetPenWidth(1);
    }
}

void DrawRubberBand(const Plot2D &p, TCanvas &canvas)
{
    const TSel &sel = p.sel;
    // The band's corners are the anchor and the pointer. The brush is set back to Solid whether or
    // not a band is drawn.
    if (sel.Kind() & TSel::BandInGraph) {
        canvas.SetPenColour(0x0000FF);
        canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
        canvas.Rectangle(sel.AnchorX(), sel.AnchorY(), sel.PointX(), sel.PointY());
    }
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
}

// The table-switch glyph of a control without a sheet tab strip.
void DrawTableSwitchGlyph(const Plot2D &p, TCanvas &canvas)
{
    const TTabCore &tab = p.tab;
    // The glyph is drawn only when Graph2D is the only view shown, the control was made without
    // HotZones and glyph 12 exists.
    if (tab.ShownViews() == TabView::Graph2D && !(tab.CreateFlags() & CreateFlag::HotZones) &&
        tab.Glyphs()[12] != nullptr) {
        // It sits 10 pixels left of the table, at the bottom of the rows shown: with CellsTop 40,
        // RowHeight 18 and n = 3, y is 92.
        const int n = p.sheet.Y().Collapsed() ? 1 : std::min(p.sheet.Y().Count(), tab.Table().VisibleRows());
        const TabTableLayout &layout = tab.Table().Layout();
        canvas.Draw(layout.TableLeft - 10, GraphTrunc(layout.CellsTop + n * double(layout.RowHeight) - 2),
                    *tab.Glyphs()[12]);
    }
}

} // namespace

// Nothing is drawn without a sheet or with any of the three axes null. The passes run in this
// order because each paints over the ones before it: the background first, the rubber band and the
// glyph last.
void DrawGraph2D(TTabCore &tab, TCanvas &canvas)
{
    const TTabGraph &g = tab.Graph();
    if (tab.Current() == nullptr || g.HorizontalAxis() == nullptr || g.DataAxis() == nullptr ||
        g.CurveAxis() == nullptr)
        return;
    const Plot2D p(tab);
    const bool preview = tab.Graph().FillGraphPreview();
    const CurveBand band = DrawPlotBackground(p, canvas);
    DrawLimiterZone(p, canvas, band);
    DrawGrid(p, canvas, band);
    DrawTickLabels(p, canvas);
    DrawAxes(p, canvas);
    DrawLiveLines(p, canvas);
    DrawCurves(p, canvas);
    DrawPointMarkers(p, canvas, preview, LivePointOf(p));
    DrawHoverFrames(p, canvas);
    DrawRubberBand(p, canvas);
    DrawTableSwitchGlyph(p, canvas);
}
