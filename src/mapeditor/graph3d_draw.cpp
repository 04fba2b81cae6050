// The 3-D picture: axes with their name boxes, the shaded surface drawn from
// back to front, value labels, the live marker, the colour bar with its value
// scale and live pointer, and the angle readout.

#include "mapeditor/core/format_number.h"
#include "mapeditor/core/graph3d_labels.h"
#include "mapeditor/core/graph3d_projection.h"
#include "mapeditor/core/graph_scales.h"
#include "mapeditor/core/tab_core.h"
#include "mapeditor/graph_draw.h"
#include "platform/tcanvas.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Upper bound on the value scale's tick loop in DrawValueScale, so a very small step over a wide
// colour range still ends.
constexpr int kMaxTicks = 2000;

int HalfUp(double v)
{
    // floor(v + 0.5) is already whole before GraphTrunc sees it, so halves round upward: 2.5 gives
    // 3 and -2.5 gives -2.
    return GraphTrunc(std::floor(v + 0.5));
}

// Pen and brush solid in the given colours; the canvas is only touched where
// they change (the shading sets them for every small triangle).
void PenBrush(TCanvas &canvas, TColor pen, TColor brush)
{
    if (canvas.GetPenStyle() != TCanvas::PenStyle::Solid)
        canvas.SetPenStyle(TCanvas::PenStyle::Solid);
    if (canvas.PenColour() != pen)
        canvas.SetPenColour(pen);
    if (canvas.GetBrushStyle() != TCanvas::BrushStyle::Solid)
        canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    if (canvas.BrushColour() != brush)
        canvas.SetBrushColour(brush);
}

// Grid of values or flags over positions -2 .. count (both axes).
template <typename T>
class EdgeGrid {
public:
    // Each row holds columns + 3 slots for positions -2 .. columns, so 4 columns give rows of 7.
    // All cells start as T{}, which is 0 for the value and flag grids.
    EdgeGrid(int columns, int rows) : columns_(columns + 3), cells_(size_t((columns + 3) * (rows + 3)), T{}) {}
    // Shifts both indices by 2 so that -2 maps to slot 0. There is no bounds check: i must lie in
    // -2 .. columns and j in -2 .. rows.
    T &At(int i, int j) { return cells_[size_t((j + 2) * columns_ + (i + 2))]; }

private:
    int columns_;
    std::vector<T> cells_;
};

struct AxisEnds {
    Point3D Origin;
    Point3D End;
};

// Only the projected X and Y are used. Depth plays no part in the line itself, and the pen is
// whatever the caller set.
void AxisLine(TCanvas &canvas, const AxisEnds &a)
{
    canvas.MoveTo(GraphTrunc(a.Origin.X), GraphTrunc(a.Origin.Y));
    canvas.LineTo(GraphTrunc(a.End.X), GraphTrunc(a.End.Y));
}

// The box is placed from the axis's projected end by AxisNameText. It is drawn with the current
// pen and brush, and then the name is written in the colour that AxisNameText gives.
void AxisNameBox(TCanvas &canvas, TTabCore &tab, const AxisEnds &a, const CAxe &axis)
{
    const TabText t = tab.Graph().AxisNameText(a.End.X, a.End.Y, axis);
    DrawRoundRect(canvas, t.Box.Left, t.Box.Top, t.Box.Right, t.Box.Bottom, 2, 2);
    canvas.SetFontColour(t.Colour);
    canvas.TextOut(t.X, t.Y, t.Text);
}

} // namespace

// On a scaled canvas the points are already the picture's pixels. The triangle goes straight to
// the painter with a cosmetic pen in the fill colour, so its outline matches its fill.
void CanvasSurfacePainter::FillTriangle(QPoint a, QPoint b, QPoint c, TColor colour)
{
    if (canvas_.Scaled()) {
        QPainter &p = canvas_.Painter();
        QPen pen(platform::ToQColor(colour));
        pen.setWidth(0);
        p.setPen(pen);
        p.setBrush(platform::ToQColor(colour));
        const QPoint points[3] = {a, b, c};
        p.drawPolygon(points, 3);
        return;
    }
    PenBrush(canvas_, colour, colour);
    canvas_.Polygon({a, b, c});
}

void CanvasSurfacePainter::Line(QPoint from, QPoint to, TColor colour)
{
    if (canvas_.Scaled()) {
        // The painter's one-pixel line, which paints its end point too.
        if (from == to)
            return;
        QPainter &p = canvas_.Painter();
        QPen pen(platform::ToQColor(colour));
        pen.setWidth(0);
        p.setPen(pen);
        p.drawLine(from, to);
        return;
    }
    // Only the pen colour is set here. The canvas keeps its pen style and width from earlier
    // calls.
    canvas_.SetPenColour(colour);
    canvas_.MoveTo(from.x(), from.y());
    canvas_.LineTo(to.x(), to.y());
}

// Triangles are passed on unchanged; only lines are widened.
void WideSurfaceLines::FillTriangle(QPoint a, QPoint b, QPoint c, TColor colour)
{
    painter_.FillTriangle(a, b, c, colour);
}

void WideSurfaceLines::Line(QPoint from, QPoint to, TColor colour)
{
    // The points lie where the canvas's pixel begins to the half; the lines
    // go to either side of them.
    const bool across = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
    // The loop draws width_ copies centred on the line. Width 2 gives offsets -1 and 0; width 3
    // gives -1, 0 and 1. A line at exactly 45 degrees counts as running across, so its copies are
    // shifted vertically.
    for (int k = -(width_ / 2); k < width_ - width_ / 2; ++k) {
        const QPoint shift = across ? QPoint(0, k) : QPoint(k, 0);
        painter_.Line(from + shift, to + shift, colour);
    }
}

// The brush is cleared so that neither copy paints a ground behind its glyphs. The function ends
// with a solid brush, whatever style the brush had before.
void DrawOutlinedText(TCanvas &canvas, int x, int y, const QString &text, int flags)
{
    const int w = canvas.TextWidth(text);
    const int h = canvas.TextHeight(text);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    TColor dark = 0x000000;
    // Later tests override earlier ones. Flags 0 give black and white, and any other flags give
    // the 0x44/0xDD pair. Bit 4 switches to the 0x004400 pair, and bit 8 makes the dark copy
    // black; flags 12 therefore end black.
    if (flags != 0)
        dark = 0x440000;
    if (flags & 4)
        dark = 0x004400;
    if (flags & 8)
        dark = 0x000000;
    canvas.SetFontColour(dark);
    canvas.TextOut(x - w / 2, y - h / 2, text);
    TColor light = 0xFFFFFF;
    if (flags != 0)
        light = 0xDD0000;
    if (flags & 4)
        light = 0x00DD00;
    // The light copy lies one pixel up and to the left, on top of the dark one. Bit 8 leaves it
    // out, so the text stays plain.
    if (!(flags & 8)) {
        canvas.SetFontColour(light);
        canvas.TextOut(x - w / 2 - 1, y - h / 2 - 1, text);
    }
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
}

namespace {

// The 3-D picture's frame: the graph area, the colour bar's place and the
// colour range the palette spans.
struct Graph3DFrame {
    // The graph area in canvas pixels, from the four margins in GraphArea.
    int L, T, R, B;
    int x1, x2, yB, yT; // colour bar: left, right, bottom, top
    // The colour range, counted in data values. cSpan is the divisor for both palette positions
    // and pixel scales, so it is never zero.
    double cLow, cHigh, cSpan;
    // In percent display the scale and the quantum are both 1, and the unit is "%".
    bool percent;
};

Graph3DFrame FrameOf(const TTabCore &tab, const CSheet &sheet, const CAxe &data)
{
    const TTabGraph &g = tab.Graph();
    Graph3DFrame f{};
    f.L = g.GraphArea()[0];
    f.T = g.GraphArea()[2];
    // GraphArea holds the margins: [1] is taken from the width and [3] from the height, while [0]
    // and [2] are the left and top offsets.
    f.R = tab.Width() - g.GraphArea()[1];
    f.B = tab.Height() - g.GraphArea()[3];
    // The colour bar has a fixed place: 60 pixels wide, starting 30 to the right of the area's
    // left edge, and running from the bottom edge up to 45 below the top.
    f.x1 = f.L + 30;
    f.x2 = f.L + 90;
    f.yB = f.B;
    f.yT = f.T + 45;
    f.percent = TTabCore::PercentDisplay(&sheet);
    f.cLow = data.GraphLow();
    f.cHigh = data.GraphHigh();
    // With FullRange3D the palette spans the data's own minimum and maximum instead of the graph's
    // low and high.
    if (data.FullRange3D()) {
        f.cLow = data.Min();
        f.cHigh = data.Max();
    }
    // An empty colour range colours everything with its low end.
    f.cSpan = f.cHigh - f.cLow != 0.0 ? f.cHigh - f.cLow : 1.0;
    return f;
}

// The three projected axes and which way the surface runs along them.
struct Graph3DAxes {
    AxisEnds First, Data, Second;
    // DxFirst and DxSecond are the screen widths of the two ground axes, which DrawSurface
    // compares to choose its loop nesting. DirX and DirY are +1 when depth grows along the axis,
    // and -1 otherwise.
    int DxFirst = 0, DirX = 1, DxSecond = 0, DirY = 1;
    // True when the data axis projects onto the origin to within 0.001 pixel, that is, when the
    // view is straight down onto the surface.
    bool TopView = false;
};

// Projects the axes and draws them with their name boxes (the first pass,
// behind the surface).
Graph3DAxes DrawAxesBehind(TTabCore &tab, TCanvas &canvas)
{
    const TTabGraph &g = tab.Graph();
    // Both ends are converted to double before the subtraction, so it is done in floating point.
    const auto spanOf = [](const CAxe &a) { return double(a.GraphHigh()) - double(a.GraphLow()); };
    const Point3D o = Project3D(g, 0, 0, 0);
    Graph3DAxes a;
    a.First = {o, Project3D(g, spanOf(*g.FirstAxis()), 0, 0)};
    a.Data = {o, Project3D(g, 0, spanOf(*g.DataAxis()), 0)};
    a.Second = {o, Project3D(g, 0, 0, spanOf(*g.SecondAxis()))};
    AxisLine(canvas, a.First);
    AxisNameBox(canvas, tab, a.First, *g.FirstAxis());
    a.DxFirst = GraphTrunc(a.First.End.X - o.X);
    // Equal depth at both ends counts as +1.
    a.DirX = a.First.End.Depth - o.Depth < 0 ? -1 : 1;
    AxisLine(canvas, a.Data);
    AxisNameBox(canvas, tab, a.Data, *g.DataAxis());
    a.TopView = std::fabs(a.Data.End.X - o.X) < 0.001 && std::fabs(a.Data.End.Y - o.Y) < 0.001;
    AxisLine(canvas, a.Second);
    AxisNameBox(canvas, tab, a.Second, *g.SecondAxis());
    a.DxSecond = GraphTrunc(a.Second.End.X - o.X);
    a.DirY = a.Second.End.Depth - o.Depth < 0 ? -1 : 1;
    return a;
}

// The graph positions of an axis's points (from index -2 on) and the range
// of cells drawn along it: a numeric axis reaches the graph's edges, the
// base-advance strip adds the flat band before the first rpm.
struct AxisPositions {
    // Holds count + 3 positions for indices -2 .. count, read through At.
    std::vector<double> Pos;
    // Cell i spans positions i-1 .. i. The defaults Lo 1 and Hi 0 form an empty range.
    int Lo = 1, Hi = 0;
    double At(int i) const { return Pos[size_t(i + 2)]; }
};

// On a plain axis, points sit at 0 .. count-1 and cells run from 1 to count-1. On a numeric axis,
// point i sits at its value minus GraphLow, with 0 added at -1 and the span added at count, so
// cells 0 .. count reach both edges. For example, values 10, 20 and 30 with low 0 and high 40 give
// positions 0, 10, 20, 30 and 40.
AxisPositions PositionsOf(const CAxe &axis, int count, bool baseStrip)
{
    AxisPositions p;
    p.Pos.assign(size_t(count + 3), 0.0);
    auto at = [&](int i) -> double & { return p.Pos[size_t(i + 2)]; };
    for (int i = 0; i < count; ++i)
        at(i) = i;
    p.Lo = 1;
    p.Hi = count - 1;
    if (axis.NumericAxis()) {
        p.Lo = 0;
        p.Hi = count;
        at(-1) = 0;
        for (int i = 0; i < count; ++i)
            at(i) = (size_t(i) < axis.Values().size() ? axis.Values()[size_t(i)] : 0) - double(axis.GraphLow());
        at(count) = double(axis.GraphHigh()) - axis.GraphLow();
        // The strip is added only on an axis named "RPM". With a first value of 300 above low,
        // cell -1 spans 0 .. 300 and cell 0 shrinks to zero width at 300.
        if (baseStrip && axis.Name() == QLatin1String("RPM")) {
            at(-2) = 0;
            at(-1) = axis.Collapsed() || count == 0 ? 0 : at(0);
            p.Lo = -1;
        }
    }
    return p;
}

// The cell values over the graph's low end and the selection flags, in
// graph orientation, continued flat to the range's edges.
struct SurfaceGrids {
    EdgeGrid<double> V;
    EdgeGrid<int> S;
};

// Graph index i runs along the first axis and j along the second. They become the sheet's column
// and row according to which axis is the sheet's X. A collapsed axis uses its cursor index for
// every i or j, so one sheet line is repeated across the surface.
void FillSurfaceGrids(const TTabCore &tab, const CSheet &sheet, SurfaceGrids &grids, int n, int m)
{
    const TTabGraph &g = tab.Graph();
    const CAxe &first = *g.FirstAxis();
    const CAxe &second = *g.SecondAxis();
    const CAxe &data = *g.DataAxis();
    const bool firstIsX = &first == &sheet.X();
    auto sheetCell = [&](int i, int j) {
        const int ii = first.Collapsed() ? first.CursorIndex() : i;
        const int jj = second.Collapsed() ? second.CursorIndex() : j;
        const int c = firstIsX ? ii : jj;
        const int r = firstIsX ? jj : ii;
        // A cell outside the sheet's bounds is skipped and keeps 0 in both grids. For V that means
        // a value equal to GraphLow.
        if (c < 0 || c >= kMaxColumns || r < 0 || r >= kMaxRows)
            return -1;
        return r * kRowStride + c;
    };
    EdgeGrid<double> &V = grids.V;
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i) {
            const int cell = sheetCell(i, j);
            if (cell < 0)
                continue;
            const double v = size_t(cell) < data.Values().size() ? data.Values()[size_t(cell)] : 0;
            V.At(i, j) = v - data.GraphLow();
            grids.S.At(i, j) = sheet.Sel().CellFlags()[size_t(cell)];
        }
    // The column pass must run before the row pass. Rows -2, -1 and m are filled only afterwards,
    // from the already extended columns, so a corner such as (-2, -2) ends with the value of (0,
    // 0). Both passes read index n-1 and m-1, so they need n and m to be at least 1.
    for (int j = -2; j <= m; ++j) {
        V.At(n, j) = V.At(n - 1, j);
        V.At(-1, j) = V.At(0, j);
        V.At(-2, j) = V.At(0, j);
    }
    for (int i = -2; i <= n; ++i) {
        V.At(i, m) = V.At(i, m - 1);
        V.At(i, -1) = V.At(i, 0);
        V.At(i, -2) = V.At(i, 0);
    }
    // The band at the base advance overrides the copied edge values on the -2 and -1 lines of each
    // uncollapsed "RPM" axis. This matches the strip that PositionsOf adds. S is not extended, so
    // edge flags stay 0.
    if (sheet.Flags() & SheetFlag::BaseAdvanceLine) {
        const double base = double(tab.HostLines().BaseAdvance) - data.GraphLow();
        if (first.Name() == QLatin1String("RPM") && !first.Collapsed())
            for (int j = -2; j <= m; ++j)
                V.At(-2, j) = V.At(-1, j) = base;
        if (second.Name() == QLatin1String("RPM") && !second.Collapsed())
            for (int i = -2; i <= n; ++i)
                V.At(i, -2) = V.At(i, -1) = base;
    }
}

// The live cell in graph orientation (column -2 / row -3: none), its value
// and ring colour.
struct LiveCell3D {
    // The lowest corner row is -2, so row -3 never matches a corner. Column -2 alone could, on a
    // base strip.
    int Col = -2, Row = -3;
    double Value = 0;
    TColor Colour = 0;
};

LiveCell3D LiveCellOf(const TTabCore &tab, const CSheet &sheet)
{
    const CAxe &data = *tab.Graph().DataAxis();
    LiveCell3D live;
    // Colour 9 is the default even when no live cursor is shown. Colour 10 is used only for live
    // state 2.
    live.Colour = tab.Colours()[9];
    if ((sheet.Flags() & SheetFlag::LiveCursor) && sheet.LiveState() > 0) {
        // A live column of -1 becomes -2, and a collapsed axis takes its cursor index in place of
        // the live position.
        live.Col = sheet.X().Collapsed() ? sheet.X().CursorIndex()
                                         : (sheet.LiveColumn() == -1 ? -2 : sheet.LiveColumn());
        live.Row = sheet.Y().Collapsed() ? sheet.Y().CursorIndex() : sheet.LiveRow();
        live.Colour = sheet.LiveState() == 2 ? tab.Colours()[10] : tab.Colours()[9];
        // The value is read only for a cell inside the sheet's bounds; otherwise it stays 0.
        if (live.Col >= 0 && live.Col < kMaxColumns && live.Row >= 0 && live.Row < kMaxRows) {
            const size_t cell = size_t(live.Row * kRowStride + live.Col);
            live.Value = cell < data.Values().size() ? data.Values()[cell] : 0;
        }
        // This swap matches FillSurfaceGrids' orientation: the column becomes the graph's j when
        // the first axis is not the sheet's X.
        if (tab.Graph().FirstAxis() != &sheet.X())
            std::swap(live.Col, live.Row);
    }
    return live;
}

// One corner of a surface cell: graph position, value, selection flags and
// its point of the sheet in graph orientation.
struct SurfaceCorner {
    // x and y are positions along the first and second axes. v is the value above GraphLow, which
    // is Project3D's middle coordinate.
    double x, v, y;
    int flags;
    // Indices in graph orientation, compared with the live cell and passed to ValueLabelVisible.
    int col, row;
};

// The value labels of a cell's corners and, on the live corner, the live
// marker with its label.
void DrawCornerLabels(TTabCore &tab, TCanvas &canvas, const CSheet &sheet, const SurfaceCorner (&corners)[4],
                      const Point3D (&proj)[5], const LiveCell3D &live, double scale, double quantum)
{
    // A corner is shared by up to four cells and is labelled again with each of them. Because
    // cells are drawn in depth order, its last drawing lies above the cells drawn before.
    const TTabGraph &g = tab.Graph();
    const CAxe &data = *g.DataAxis();
    bool visible[4];
    QString text[4];
    for (int k = 0; k < 4; ++k) {
        const SurfaceCorner &c = corners[k];
        visible[k] = ValueLabelVisible(g.ValueLabelMode(), c.col, c.row, c.flags, sheet.Sel().SelCount(),
                                       *g.FirstAxis(), *g.SecondAxis(), data, live.Col, live.Row, sheet);
        if (visible[k])
            text[k] = FormatNumber(GraphTrunc((data.GraphLow() + c.v) / quantum), scale * quantum);
    }
    for (int k = 0; k < 4; ++k)
        if (visible[k])
            DrawOutlinedText(canvas, GraphTrunc(proj[k].X), GraphTrunc(proj[k].Y), text[k],
                             corners[k].flags);
    // A corner matches only when both its column and its row equal the live cell's; the last match
    // wins.
    int liveCorner = -1;
    for (int k = 0; k < 4; ++k)
        if (corners[k].col == live.Col && corners[k].row == live.Row)
            liveCorner = k;
    if (liveCorner < 0)
        return;
    const int x = GraphTrunc(proj[liveCorner].X), y = GraphTrunc(proj[liveCorner].Y);
    // A marker whose centre lies left of or above the canvas is not drawn.
    if (x < 0 || y < 0)
        return;
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    canvas.SetPenColour(0xFFFFFF);
    // The marker is a white ring with a filled disc one pixel inside it. With a label, the radius
    // fits the text: 20 pixels wide and 12 high give 10 + 3 + 2 = 15, and it is never below 7.
    int r = 6;
    if (visible[liveCorner])
        r = std::max(canvas.TextWidth(text[liveCorner]) / 2 + canvas.TextHeight(text[liveCorner]) / 4 + 2, 7);
    canvas.Ellipse(x - r, y - r, x + r, y + r);
    PenBrush(canvas, 0x000000, live.Colour);
    r -= 1;
    canvas.Ellipse(x - r, y - r, x + r, y + r);
    if (visible[liveCorner])
        DrawOutlinedText(canvas, x, y, text[liveCorner], 8);
}

// The surface, cell by cell in ascending depth: four shaded triangles round
// each cell's centre, then its labels and the live marker.
void DrawSurface(TTabCore &tab, TCanvas &canvas, SurfaceRenderer renderer, const Graph3DFrame &f,
                 const Graph3DAxes &axes, const AxisPositions &P, const AxisPositions &Q,
                 SurfaceGrids &grids, const LiveCell3D &live)
{
    const TTabGraph &g = tab.Graph();
    const CSheet &sheet = *tab.Current();
    const CAxe &data = *g.DataAxis();
    const int firstCol = P.Lo, lastCol = P.Hi, firstRow = Q.Lo, lastRow = Q.Hi;
    EdgeGrid<double> &V = grids.V;
    EdgeGrid<int> &S = grids.S;
    // Percent display labels raw values. A zero quantum is replaced by 1, since labels divide by
    // it.
    const double s = f.percent ? 1.0 : data.Scale();
    const double q = f.percent ? 1.0 : (data.Quantum() != 0.0 ? data.Quantum() : 1.0);
    // Cell edges are black at graph quality 0, and white otherwise.
    const TColor surfaceLine = g.GraphQuality() == 0 ? 0x000000 : 0xFFFFFF;
    // When the second axis is wider on screen, the outer loop runs over the first axis's cells and
    // the inner loop over the second's; otherwise the other way round. Each loop starts at the end
    // that its axis's Dir selects.
    const bool rowsInner = std::abs(axes.DxSecond) > std::abs(axes.DxFirst);
    const int startCol = axes.DirX > 0 ? firstCol : lastCol;
    const int startRow = axes.DirY > 0 ? firstRow : lastRow;
    const int outerStart = rowsInner ? startCol : startRow;
    const int outerDir = rowsInner ? axes.DirX : axes.DirY;
    const int outerLo = rowsInner ? firstCol : firstRow, outerHi = rowsInner ? lastCol : lastRow;
    const int innerStart = rowsInner ? startRow : startCol;
    const int innerDir = rowsInner ? axes.DirY : axes.DirX;
    const int innerLo = rowsInner ? firstRow : firstCol, innerHi = rowsInner ? lastRow : lastCol;
    CanvasSurfacePainter polygons(canvas);
    std::optional<SurfaceRaster> raster;
    // The raster is used only when asked for and when SurfaceRaster supports the image; otherwise
    // the polygon painter draws the cells.
    if (renderer == SurfaceRenderer::Raster && SurfaceRaster::Supports(canvas.Image()))
        raster.emplace(canvas.Image());
    SurfacePainter &inner = raster ? static_cast<SurfacePainter &>(*raster) : polygons;
    // On a picture of more pixels than the canvas has, the surface is drawn
    // on the picture's pixels: a corner at x of the canvas's lies in the
    // middle of its pixel there, (x + 1/2) * ratio - 1/2, and the lines are
    // a pixel of the canvas wide.
    const double ratio = canvas.Ratio();
    // Lines are as many picture pixels wide as one canvas pixel, rounded and at least 1. Ratio 1.5
    // gives 2, and ratio 1.25 gives 1.
    WideSurfaceLines wide(inner, std::max(1, int(std::lround(ratio))));
    SurfacePainter &surfacePainter = canvas.Scaled() ? static_cast<SurfacePainter &>(wide) : inner;
    const auto onPicture = [&](SurfacePoint p) {
        if (canvas.Scaled()) {
            // With ratio 2, canvas x 10 becomes 20.5, the middle of picture pixels 20 and 21.
            p.X = (p.X + 0.5) * ratio - 0.5;
            p.Y = (p.Y + 0.5) * ratio - 0.5;
        }
        return p;
    };
    // Both loops end when the index leaves lo .. hi in either direction. The caller guarantees Lo
    // <= Hi, so each loop starts inside its range.
    for (int a = outerStart; a >= outerLo && a <= outerHi; a += outerDir) {
        for (int b = innerStart; b >= innerLo && b <= innerHi; b += innerDir) {
            const int i = rowsInner ? a : b;
            const int j = rowsInner ? b : a;
            // The corners are ordered (i-1, j-1), (i-1, j), (i, j-1) and (i, j).
            const SurfaceCorner corners[4] = {
                {P.At(i - 1), V.At(i - 1, j - 1), Q.At(j - 1), S.At(i - 1, j - 1), i - 1, j - 1},
                {P.At(i - 1), V.At(i - 1, j), Q.At(j), S.At(i - 1, j), i - 1, j},
                {P.At(i), V.At(i, j - 1), Q.At(j - 1), S.At(i, j - 1), i, j - 1},
                {P.At(i), V.At(i, j), Q.At(j), S.At(i, j), i, j},
            };
            // The centre averages the four corners in graph space, value included, and is
            // projected afterwards. It is not the mean of the projected points.
            double mx = 0, mv = 0, my = 0;
            for (const SurfaceCorner &c : corners) {
                mx += c.x / 4;
                mv += c.v / 4;
                my += c.y / 4;
            }
            Point3D proj[5];
            SurfacePoint sp[5];
            for (int k = 0; k < 4; ++k) {
                proj[k] = Project3D(g, corners[k].x, corners[k].v, corners[k].y);
                // The third component is the palette position: cLow maps to 0 and cHigh to
                // kPaletteTop3D. Values outside the colour range fall outside 0 .. kPaletteTop3D.
                sp[k] = {proj[k].X, proj[k].Y,
                         (corners[k].v + data.GraphLow() - f.cLow) / f.cSpan * kPaletteTop3D};
            }
            proj[4] = Project3D(g, mx, mv, my);
            sp[4] = {proj[4].X, proj[4].Y, (mv + data.GraphLow() - f.cLow) / f.cSpan * kPaletteTop3D};

            // The four triangles around the centre, one per edge, drawn
            // in ascending depth; equal depths keep their order.
            int edges[4][2] = {{2, 0}, {0, 1}, {3, 2}, {1, 3}};
            // Each triangle's sort key is the mean depth of its side's two corners.
            double key[4];
            for (int e = 0; e < 4; ++e)
                key[e] = (proj[edges[e][0]].Depth + proj[edges[e][1]].Depth) / 2;
            // Three passes of adjacent swaps are enough to sort four keys.
            for (int pass = 0; pass < 3; ++pass)
                for (int e = 0; e < 3; ++e)
                    if (key[e] > key[e + 1]) {
                        std::swap(key[e], key[e + 1]);
                        std::swap(edges[e][0], edges[e + 1][0]);
                        std::swap(edges[e][1], edges[e + 1][1]);
                    }
            for (const auto &edge : edges) {
                const int fa = corners[edge[0]].flags, fb = corners[edge[1]].flags;
                TColor line = surfaceLine;
                // A side is coloured only when both of its corners carry selection flags. A
                // FlagCorner on either corner gives 0x008000; otherwise the side is 0xFF0000.
                if (fa != 0 && fb != 0)
                    line = ((fa | fb) & TSel::FlagCorner) ? 0x008000 : 0xFF0000;
                DrawSurfaceTriangle(surfacePainter, onPicture(sp[edge[0]]), onPicture(sp[edge[1]]), onPicture(sp[4]),
                                    0xFF8888, 0xC0C0C0, line, g.GraphQuality());
            }
            // Labels are drawn in canvas coordinates through the canvas, after the cell's
            // triangles, so they lie over that cell.
            DrawCornerLabels(tab, canvas, sheet, corners, proj, live, s, q);
        }
    }
}

// The axes and name boxes that lie in front of the surface (all of them in
// the top view).
void DrawAxesInFront(TTabCore &tab, TCanvas &canvas, const Graph3DAxes &a)
{
    const TTabGraph &g = tab.Graph();
    // The first and data axes come to the front when DirY is negative, and the second axis when
    // DirX is negative. All lines are drawn before any name box, so no box is crossed by a line.
    const bool frontY = a.DirY < 0 || a.TopView, frontX = a.DirX < 0 || a.TopView;
    if (frontY)
        AxisLine(canvas, a.First);
    if (frontY)
        AxisLine(canvas, a.Data);
    if (frontX)
        AxisLine(canvas, a.Second);
    if (frontY)
        AxisNameBox(canvas, tab, a.First, *g.FirstAxis());
    if (frontY)
        AxisNameBox(canvas, tab, a.Data, *g.DataAxis());
    if (frontX)
        AxisNameBox(canvas, tab, a.Second, *g.SecondAxis());
}

// The colour bar, palette entry 0 at the bottom.
void DrawColourBar(TCanvas &canvas, const Graph3DFrame &f)
{
    // The bar's height is split into 61 equal steps: step 0 is at yB and step 61 at yT. A height
    // of 183 gives bands of 3 pixels.
    auto barY = [&](int i) { return GraphTrunc(f.yB - double(f.yB - f.yT) * i / 61); };
    for (int i = 0; i <= 60; ++i) {
        const TColor c = PaletteColour3D(i);
        PenBrush(canvas, c, c);
        canvas.Rectangle(f.x1, barY(i + 1), f.x2, barY(i));
    }
}

// The value scale beside the colour bar.
void DrawValueScale(TTabCore &tab, TCanvas &canvas, const Graph3DFrame &f)
{
    CAxe &data = *tab.Graph().DataAxis();
    PenBrush(canvas, 0x808080, tab.Color());
    canvas.SetFontColour(0x808080);
    const double k = f.percent ? 1.0 : data.Scale();
    const QString unit = f.percent ? QStringLiteral("%") : data.Unit();
    // The first SelectStep sets the tick spacing for the colour span, converted back to data
    // units. The second leaves the step for the data top in data.Step(), which the labels then
    // format with. Swapping the two calls changes the tick spacing.
    data.SelectStep(GraphTrunc(f.cSpan * k));
    double step = UsableStep(k) ? data.Step().LabelStep / k : 0.0;
    data.SelectStep(GraphTrunc((double(tab.Graph().DataTop()) - data.GraphLow()) * k));
    // A step more than half the span is cut to a fifth of itself, so at least two ticks appear:
    // span 10 with step 8 gives 1.6.
    if (2 * step > f.cSpan)
        step *= 0.2;
    const double ppu = double(f.yB - f.yT) / f.cSpan;
    // Starting at the largest int lets the first label through.
    int lastY = 2147483647;
    int tick = 0;
    for (double v = f.cLow; v <= f.cHigh && tick < kMaxTicks; v += step, ++tick) {
        const int y = f.yB - HalfUp((v - f.cLow) * ppu);
        const QString text = FormatTickLabel(data.Step().LabelStep, v * k) + unit;
        const int h = canvas.TextHeight(text);
        canvas.MoveTo(f.x1, y);
        canvas.LineTo(f.x2, y);
        // Every tick gets its line, but a label is drawn only when it sits at least h + 2 pixels
        // above the last one. With h 12 after a label at 200, y must be below 186. The comparison
        // is done in 64 bits.
        if (int64_t(y) < int64_t(lastY) - h - 2) {
            lastY = y;
            // The label is right-aligned 5 pixels left of the bar.
            canvas.TextOut(f.x1 - canvas.TextWidth(text) - 5, y - h / 2, text);
        }
        // A step that UsableStep rejects ends the loop after the first tick.
        if (!UsableStep(step))
            break;
    }
}

// The live value's pointer and label on the scale.
void DrawLiveValuePointer(TTabCore &tab, TCanvas &canvas, const Graph3DFrame &f, const LiveCell3D &live)
{
    const CAxe &data = *tab.Graph().DataAxis();
    canvas.SetFontColour(0x000000);
    // No pointer is drawn without a live cell, including the default -2 and -3, though the font
    // colour is still reset.
    if (live.Col < 0 || live.Row < 0)
        return;
    const double k = f.percent ? 1.0 : data.Scale();
    const QString unit = f.percent ? QStringLiteral("%") : data.Unit();
    const double ppu = double(f.yB - f.yT) / f.cSpan;
    const double q = f.percent ? 1.0 : (data.Quantum() != 0.0 ? data.Quantum() : 1.0);
    // A value far outside the colour range points far off the bar (kept
    // within a range where the pixel arithmetic cannot overflow).
    const int y = std::clamp(GraphTrunc(f.yB - std::floor((live.Value - f.cLow) * ppu + 0.5)),
                             -100000, 100000);
    // The label is formatted as the corner labels are: counted in quanta and scaled by k ×
    // quantum.
    const QString text = FormatNumber(GraphTrunc(live.Value / q), k * q) + unit;
    const int h = canvas.TextHeight(text);
    const int w = canvas.TextWidth(text);
    const int mid = (f.x1 + f.x2) / 2;
    const int x2 = f.x2;
    PenBrush(canvas, 0xFFFFFF, 0xFFFFFF);
    // A white box clears the room for the pointer and its label, from the bar's middle to 20
    // pixels past the text.
    canvas.Rectangle(mid, y - 8, x2 + w + 20, y + 9);
    canvas.SetPenColour(live.Colour);
    // Six lines in the live colour fill rows -3 .. 4 around the pointer, skipping rows 0 and 1.
    // Their start moves in towards the tip, so the fill narrows to a point at mid.
    const int dx[6] = {3, 2, 1, 1, 2, 3};
    const int dy[6] = {-3, -2, -1, 2, 3, 4};
    for (int e = 0; e < 6; ++e) {
        canvas.MoveTo(mid + dx[e], y + dy[e]);
        canvas.LineTo(x2 + 5, y + dy[e]);
    }
    // The black shaft on rows 0 and 1 and the two slanted strokes from the tip outline the arrow
    // head.
    canvas.SetPenColour(0x000000);
    canvas.MoveTo(mid, y);
    canvas.LineTo(x2 + 5, y);
    canvas.MoveTo(mid, y + 1);
    canvas.LineTo(x2 + 5, y + 1);
    canvas.MoveTo(mid, y);
    canvas.LineTo(mid + 8, y - 4);
    canvas.MoveTo(mid, y + 1);
    canvas.LineTo(mid + 8, y + 5);
    canvas.SetBrushColour(0xFFFFFF);
    canvas.TextOut(x2 + 10, y - h / 2, text);
}

void DrawAngleReadout(TTabCore &tab, TCanvas &canvas, const Graph3DFrame &f)
{
    const TTabGraph &g = tab.Graph();
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.SetBrushColour(tab.Color());
    const QString angles = AngleReadout3D(g);
    canvas.SetFontColour(0x000000);
    // The readout is centred over the width f.L plus the value column width, 25 pixels below the
    // area's top.
    canvas.TextOut((f.L + g.ValueColumnWidth() - canvas.TextWidth(angles)) / 2, f.T + 25, angles);
}

} // namespace

void DrawGraph3D(TTabCore &tab, TCanvas &canvas, SurfaceRenderer renderer)
{
    const TTabGraph &g = tab.Graph();
    // Without a current sheet or any of the three axes, nothing is drawn, not even the ground.
    if (tab.Current() == nullptr || g.FirstAxis() == nullptr || g.SecondAxis() == nullptr ||
        g.DataAxis() == nullptr)
        return;
    const CSheet &sheet = *tab.Current();
    const Graph3DFrame f = FrameOf(tab, sheet, *g.DataAxis());

    // A pen in the ground colour keeps the area's fill borderless. The black pen set next draws
    // the axes.
    PenBrush(canvas, tab.Color(), tab.Color());
    canvas.Rectangle(f.L, f.T, f.R, f.B);
    PenBrush(canvas, 0x000000, tab.Color());
    const Graph3DAxes axes = DrawAxesBehind(tab, canvas);

    // The counts are clamped to 0 .. kCurveStride, which bounds the grids' size.
    const int n = std::clamp(g.FirstAxis()->Count(), 0, TTabGraph::kCurveStride);
    const int m = std::clamp(g.SecondAxis()->Count(), 0, TTabGraph::kCurveStride);
    const bool baseStrip = (sheet.Flags() & SheetFlag::BaseAdvanceLine) != 0;
    const AxisPositions P = PositionsOf(*g.FirstAxis(), n, baseStrip);
    const AxisPositions Q = PositionsOf(*g.SecondAxis(), m, baseStrip);
    SurfaceGrids grids{EdgeGrid<double>(n, m), EdgeGrid<int>(n, m)};
    // With no cells on either axis the grids stay zero and are not filled, because
    // FillSurfaceGrids reads index n-1 and m-1.
    const bool surface = n > 0 && m > 0;
    if (surface)
        FillSurfaceGrids(tab, sheet, grids, n, m);
    const LiveCell3D live = LiveCellOf(tab, sheet);

    const int savedFontSize = canvas.FontSize();
    // Label sizes 9 and 7 apply only while the surface is drawn; the saved size is put back
    // afterwards.
    canvas.SetFontSize(g.ValueLabelMode() <= 2 ? 9 : 7);
    // An empty cell range also skips the surface, as on a plain axis with one point (Lo 1, Hi 0).
    if (surface && P.Lo <= P.Hi && Q.Lo <= Q.Hi)
        DrawSurface(tab, canvas, renderer, f, axes, P, Q, grids, live);
    canvas.SetFontSize(savedFontSize);
    canvas.SetFontColour(0x000000);
    PenBrush(canvas, 0x000000, tab.Color());

    // The steps after the surface run in this order: front axes over the surface, then the bar,
    // its scale, the live pointer over the scale, and finally the readout.
    DrawAxesInFront(tab, canvas, axes);
    DrawColourBar(canvas, f);
    DrawValueScale(tab, canvas, f);
    DrawLiveValuePointer(tab, canvas, f, live);
    DrawAngleReadout(tab, canvas, f);
}
