// The 3-D picture: axes with their name boxes, the shaded surface drawn from
// back to front, value labels, the live marker, the colour bar with its value
// scale and live pointer, and the angle readout.

#include "mapeditor/core/graph3d_labels.h"
#include "mapeditor/core/graph3d_projection.h"
#include "mapeditor/core/graph_scales.h"
#include "mapeditor/core/tab_core.h"
#include "mapeditor/graph_draw.h"
#include "mapeditor/tcanvas.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int kMaxTicks = 2000;

int HalfUp(double v)
{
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
    EdgeGrid(int columns, int rows) : columns_(columns + 3), cells_(size_t((columns + 3) * (rows + 3)), T{}) {}
    T &At(int i, int j) { return cells_[size_t((j + 2) * columns_ + (i + 2))]; }

private:
    int columns_;
    std::vector<T> cells_;
};

struct AxisEnds {
    Point3D Origin;
    Point3D End;
};

void AxisLine(TCanvas &canvas, const AxisEnds &a)
{
    canvas.MoveTo(GraphTrunc(a.Origin.X), GraphTrunc(a.Origin.Y));
    canvas.LineTo(GraphTrunc(a.End.X), GraphTrunc(a.End.Y));
}

void AxisNameBox(TCanvas &canvas, TTabCore &tab, const AxisEnds &a, const CAxe &axis)
{
    const TabText t = tab.AxisNameText(a.End.X, a.End.Y, axis);
    DrawRoundRect(canvas, t.Box.Left, t.Box.Top, t.Box.Right, t.Box.Bottom, 2, 2);
    canvas.TextOut(t.X, t.Y, t.Text);
}

} // namespace

void CanvasSurfacePainter::FillTriangle(QPoint a, QPoint b, QPoint c, TColor colour)
{
    PenBrush(canvas_, colour, colour);
    canvas_.Polygon({a, b, c});
}

void CanvasSurfacePainter::Line(QPoint from, QPoint to, TColor colour)
{
    canvas_.SetPenColour(colour);
    canvas_.MoveTo(from.x(), from.y());
    canvas_.LineTo(to.x(), to.y());
}

void DrawOutlinedText(TCanvas &canvas, int x, int y, const QString &text, int flags)
{
    const int w = canvas.TextWidth(text);
    const int h = canvas.TextHeight(text);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    TColor dark = 0x000000;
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
    if (!(flags & 8)) {
        canvas.SetFontColour(light);
        canvas.TextOut(x - w / 2 - 1, y - h / 2 - 1, text);
    }
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
}

void DrawGraph3D(TTabCore &tab, TCanvas &canvas, SurfaceRenderer renderer)
{
    TTabGraph &g = tab.Graph;
    if (tab.Current == nullptr || g.FirstAxis == nullptr || g.SecondAxis == nullptr ||
        g.DataAxis == nullptr)
        return;
    CSheet &sheet = *tab.Current;
    CAxe &first = *g.FirstAxis;
    CAxe &second = *g.SecondAxis;
    CAxe &data = *g.DataAxis;
    const bool percent = TTabCore::PercentDisplay(&sheet);
    const int L = g.GraphArea[0], T = g.GraphArea[2];
    const int R = tab.Width - g.GraphArea[1], B = tab.Height - g.GraphArea[3];
    const int x1 = L + 30, x2 = L + 90, yB = B, yT = T + 45;
    const TColor control = tab.Color;

    // 1. Colour range.
    double cLow = data.GraphLow, cHigh = data.GraphHigh;
    if (data.FullRange3D) {
        cLow = data.Min;
        cHigh = data.Max;
    }
    // An empty colour range colours everything with its low end.
    const double cSpan = cHigh - cLow != 0.0 ? cHigh - cLow : 1.0;

    // 2. Background.
    PenBrush(canvas, control, control);
    canvas.Rectangle(L, T, R, B);
    PenBrush(canvas, 0x000000, control);
    bool topView = false;

    // 3. Axes, first pass.
    const auto spanOf = [](const CAxe &a) { return double(a.GraphHigh) - double(a.GraphLow); };
    const Point3D o = Project3D(g, 0, 0, 0);
    const AxisEnds firstEnds{o, Project3D(g, spanOf(first), 0, 0)};
    const AxisEnds dataEnds{o, Project3D(g, 0, spanOf(data), 0)};
    const AxisEnds secondEnds{o, Project3D(g, 0, 0, spanOf(second))};
    AxisLine(canvas, firstEnds);
    AxisNameBox(canvas, tab, firstEnds, first);
    const int dxFirst = GraphTrunc(firstEnds.End.X - o.X);
    const int dirX = firstEnds.End.Depth - o.Depth < 0 ? -1 : 1;
    AxisLine(canvas, dataEnds);
    AxisNameBox(canvas, tab, dataEnds, data);
    topView = std::fabs(dataEnds.End.X - o.X) < 0.001 && std::fabs(dataEnds.End.Y - o.Y) < 0.001;
    AxisLine(canvas, secondEnds);
    AxisNameBox(canvas, tab, secondEnds, second);
    const int dxSecond = GraphTrunc(secondEnds.End.X - o.X);
    const int dirY = secondEnds.End.Depth - o.Depth < 0 ? -1 : 1;

    // 4. Column and row positions.
    const int n = std::clamp(first.Count, 0, TTabGraph::kCurveStride);
    const int m = std::clamp(second.Count, 0, TTabGraph::kCurveStride);
    const bool baseStrip = (sheet.Flags & sheetflag::BaseAdvanceLine) != 0;
    auto positions = [&](const CAxe &axis, int count, std::vector<double> &pos, int &lo, int &hi) {
        pos.assign(size_t(count + 3), 0.0);
        auto at = [&](int i) -> double & { return pos[size_t(i + 2)]; };
        for (int i = 0; i < count; ++i)
            at(i) = i;
        lo = 1;
        hi = count - 1;
        if (axis.NumericAxis) {
            lo = 0;
            hi = count;
            at(-1) = 0;
            for (int i = 0; i < count; ++i)
                at(i) = (size_t(i) < axis.Values.size() ? axis.Values[size_t(i)] : 0) - double(axis.GraphLow);
            at(count) = double(axis.GraphHigh) - axis.GraphLow;
            if (baseStrip && axis.Name == QLatin1String("RPM")) {
                at(-2) = 0;
                at(-1) = axis.Collapsed || count == 0 ? 0 : at(0);
                lo = -1;
            }
        }
    };
    std::vector<double> P, Q;
    int firstCol, lastCol, firstRow, lastRow;
    positions(first, n, P, firstCol, lastCol);
    positions(second, m, Q, firstRow, lastRow);
    auto Pat = [&](int i) { return P[size_t(i + 2)]; };
    auto Qat = [&](int j) { return Q[size_t(j + 2)]; };

    // 5. - 7. Cell grids with their flat continuation to the range's edges.
    EdgeGrid<double> V(n, m);
    EdgeGrid<int> S(n, m);
    const bool firstIsX = &first == &sheet.X;
    auto sheetCell = [&](int i, int j) {
        const int ii = first.Collapsed ? first.CursorIndex : i;
        const int jj = second.Collapsed ? second.CursorIndex : j;
        const int c = firstIsX ? ii : jj;
        const int r = firstIsX ? jj : ii;
        if (c < 0 || c >= kMaxColumns || r < 0 || r >= kMaxRows)
            return -1;
        return r * kRowStride + c;
    };
    const bool surface = n > 0 && m > 0;
    if (surface) {
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < n; ++i) {
                const int cell = sheetCell(i, j);
                if (cell < 0)
                    continue;
                const double v = size_t(cell) < data.Values.size() ? data.Values[size_t(cell)] : 0;
                V.At(i, j) = v - data.GraphLow;
                S.At(i, j) = sheet.Sel.CellFlags[size_t(cell)];
            }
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
        if (baseStrip) {
            const double base = double(tab.HostLines.BaseAdvance) - data.GraphLow;
            if (first.Name == QLatin1String("RPM") && !first.Collapsed)
                for (int j = -2; j <= m; ++j)
                    V.At(-2, j) = V.At(-1, j) = base;
            if (second.Name == QLatin1String("RPM") && !second.Collapsed)
                for (int i = -2; i <= n; ++i)
                    V.At(i, -2) = V.At(i, -1) = base;
        }
    }

    // 8. Live cell in graph orientation.
    int liveCol = -2, liveRow = -3;
    double liveValue = 0;
    TColor liveColour = tab.Colours[9];
    if ((sheet.Flags & sheetflag::LiveCursor) && sheet.LiveState > 0) {
        liveCol = sheet.X.Collapsed ? sheet.X.CursorIndex : (sheet.LiveColumn == -1 ? -2 : sheet.LiveColumn);
        liveRow = sheet.Y.Collapsed ? sheet.Y.CursorIndex : sheet.LiveRow;
        liveColour = sheet.LiveState == 2 ? tab.Colours[10] : tab.Colours[9];
        if (liveCol >= 0 && liveCol < kMaxColumns && liveRow >= 0 && liveRow < kMaxRows) {
            const size_t cell = size_t(liveRow * kRowStride + liveCol);
            liveValue = cell < data.Values.size() ? data.Values[cell] : 0;
        }
        if (!firstIsX)
            std::swap(liveCol, liveRow);
    }

    // 9. - 11. The surface, cells in ascending depth.
    const int savedFontSize = canvas.FontSize();
    canvas.SetFontSize(g.ValueLabelMode <= 2 ? 9 : 7);
    if (surface && firstCol <= lastCol && firstRow <= lastRow) {
        const double s = percent ? 1.0 : data.Scale;
        const double q = percent ? 1.0 : (data.Quantum != 0.0 ? data.Quantum : 1.0);
        const TColor surfaceLine = g.GraphQuality == 0 ? 0x000000 : 0xFFFFFF;
        const bool rowsInner = std::abs(dxSecond) > std::abs(dxFirst);
        const int startCol = dirX > 0 ? firstCol : lastCol;
        const int startRow = dirY > 0 ? firstRow : lastRow;
        const int outerStart = rowsInner ? startCol : startRow;
        const int outerDir = rowsInner ? dirX : dirY;
        const int outerLo = rowsInner ? firstCol : firstRow, outerHi = rowsInner ? lastCol : lastRow;
        const int innerStart = rowsInner ? startRow : startCol;
        const int innerDir = rowsInner ? dirY : dirX;
        const int innerLo = rowsInner ? firstRow : firstCol, innerHi = rowsInner ? lastRow : lastCol;
        CanvasSurfacePainter polygons(canvas);
        std::optional<SurfaceRaster> raster;
        if (renderer == SurfaceRenderer::Raster && SurfaceRaster::Supports(canvas.Image()))
            raster.emplace(canvas.Image());
        SurfacePainter &surfacePainter = raster ? static_cast<SurfacePainter &>(*raster) : polygons;
        struct Corner {
            double x, v, y;
            int flags;
            int col, row;
        };
        for (int a = outerStart; a >= outerLo && a <= outerHi; a += outerDir) {
            for (int b = innerStart; b >= innerLo && b <= innerHi; b += innerDir) {
                const int i = rowsInner ? a : b;
                const int j = rowsInner ? b : a;
                const Corner corners[4] = {
                    {Pat(i - 1), V.At(i - 1, j - 1), Qat(j - 1), S.At(i - 1, j - 1), i - 1, j - 1},
                    {Pat(i - 1), V.At(i - 1, j), Qat(j), S.At(i - 1, j), i - 1, j},
                    {Pat(i), V.At(i, j - 1), Qat(j - 1), S.At(i, j - 1), i, j - 1},
                    {Pat(i), V.At(i, j), Qat(j), S.At(i, j), i, j},
                };
                double mx = 0, mv = 0, my = 0;
                for (const Corner &c : corners) {
                    mx += c.x / 4;
                    mv += c.v / 4;
                    my += c.y / 4;
                }
                Point3D proj[5];
                SurfacePoint sp[5];
                for (int k = 0; k < 4; ++k) {
                    proj[k] = Project3D(g, corners[k].x, corners[k].v, corners[k].y);
                    sp[k] = {proj[k].X, proj[k].Y,
                             (corners[k].v + data.GraphLow - cLow) / cSpan * kPaletteTop3D};
                }
                proj[4] = Project3D(g, mx, mv, my);
                sp[4] = {proj[4].X, proj[4].Y, (mv + data.GraphLow - cLow) / cSpan * kPaletteTop3D};

                // The four triangles around the centre, one per edge, drawn
                // in ascending depth; equal depths keep their order.
                int edges[4][2] = {{2, 0}, {0, 1}, {3, 2}, {1, 3}};
                double key[4];
                for (int e = 0; e < 4; ++e)
                    key[e] = (proj[edges[e][0]].Depth + proj[edges[e][1]].Depth) / 2;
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
                    if (fa != 0 && fb != 0)
                        line = ((fa | fb) & TSel::FlagCorner) ? 0x008000 : 0xFF0000;
                    DrawSurfaceTriangle(surfacePainter, sp[edge[0]], sp[edge[1]], sp[4], 0xFF8888, 0xC0C0C0,
                                        line, g.GraphQuality);
                }

                // Labels and the live marker.
                bool visible[4];
                QString text[4];
                for (int k = 0; k < 4; ++k) {
                    const Corner &c = corners[k];
                    visible[k] = ValueLabelVisible(g.ValueLabelMode, c.col, c.row, c.flags,
                                                   sheet.Sel.SelCount, first, second, data, liveCol,
                                                   liveRow, sheet);
                    if (visible[k])
                        text[k] = FormatNumber(GraphTrunc((data.GraphLow + c.v) / q), s * q);
                }
                for (int k = 0; k < 4; ++k)
                    if (visible[k])
                        DrawOutlinedText(canvas, GraphTrunc(proj[k].X), GraphTrunc(proj[k].Y),
                                         text[k], corners[k].flags);
                int liveCorner = -1;
                for (int k = 0; k < 4; ++k)
                    if (corners[k].col == liveCol && corners[k].row == liveRow)
                        liveCorner = k;
                if (liveCorner >= 0) {
                    const int x = GraphTrunc(proj[liveCorner].X), y = GraphTrunc(proj[liveCorner].Y);
                    if (x >= 0 && y >= 0) {
                        canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
                        canvas.SetPenColour(0xFFFFFF);
                        int r = 6;
                        if (visible[liveCorner])
                            r = std::max(canvas.TextWidth(text[liveCorner]) / 2 +
                                             canvas.TextHeight(text[liveCorner]) / 4 + 2,
                                         7);
                        canvas.Ellipse(x - r, y - r, x + r, y + r);
                        PenBrush(canvas, 0x000000, liveColour);
                        r -= 1;
                        canvas.Ellipse(x - r, y - r, x + r, y + r);
                        if (visible[liveCorner])
                            DrawOutlinedText(canvas, x, y, text[liveCorner], 8);
                    }
                }
            }
        }
    }

    // 12. Restore.
    canvas.SetFontSize(savedFontSize);
    canvas.SetFontColour(0x000000);
    PenBrush(canvas, 0x000000, control);

    // 13. Axes that lie in front of the surface.
    if (dirY < 0 || topView)
        AxisLine(canvas, firstEnds);
    if (dirY < 0 || topView)
        AxisLine(canvas, dataEnds);
    if (dirX < 0 || topView)
        AxisLine(canvas, secondEnds);
    if (dirY < 0 || topView)
        AxisNameBox(canvas, tab, firstEnds, first);
    if (dirY < 0 || topView)
        AxisNameBox(canvas, tab, dataEnds, data);
    if (dirX < 0 || topView)
        AxisNameBox(canvas, tab, secondEnds, second);

    // 14. Colour bar, entry 0 at the bottom.
    auto barY = [&](int i) { return GraphTrunc(yB - double(yB - yT) * i / 61); };
    for (int i = 0; i <= 60; ++i) {
        const TColor c = PaletteColour3D(i);
        PenBrush(canvas, c, c);
        canvas.Rectangle(x1, barY(i + 1), x2, barY(i));
    }

    // 15. Value scale.
    PenBrush(canvas, 0x808080, control);
    canvas.SetFontColour(0x808080);
    const double k = percent ? 1.0 : data.Scale;
    const QString unit = percent ? QStringLiteral("%") : data.Unit;
    data.SelectStep(GraphTrunc(cSpan * k));
    double step = UsableStep(k) ? data.Step.LabelStep / k : 0.0;
    data.SelectStep(GraphTrunc((double(g.DataTop) - data.GraphLow) * k));
    if (2 * step > cSpan)
        step *= 0.2;
    const double ppu = double(yB - yT) / cSpan;
    int lastY = 2147483647;
    int tick = 0;
    for (double v = cLow; v <= cHigh && tick < kMaxTicks; v += step, ++tick) {
        const int y = yB - HalfUp((v - cLow) * ppu);
        const QString text = FormatTickLabel(data.Step.LabelStep, v * k) + unit;
        const int h = canvas.TextHeight(text);
        canvas.MoveTo(x1, y);
        canvas.LineTo(x2, y);
        if (int64_t(y) < int64_t(lastY) - h - 2) {
            lastY = y;
            canvas.TextOut(x1 - canvas.TextWidth(text) - 5, y - h / 2, text);
        }
        if (!UsableStep(step))
            break;
    }

    // 16. - 17. The live value on the scale.
    canvas.SetFontColour(0x000000);
    if (liveCol >= 0 && liveRow >= 0) {
        const double q = percent ? 1.0 : (data.Quantum != 0.0 ? data.Quantum : 1.0);
        // A value far outside the colour range points far off the bar (kept
        // within a range where the pixel arithmetic cannot overflow).
        const int y = std::clamp(GraphTrunc(yB - std::floor((liveValue - cLow) * ppu + 0.5)),
                                 -100000, 100000);
        const QString text = FormatNumber(GraphTrunc(liveValue / q), k * q) + unit;
        const int h = canvas.TextHeight(text);
        const int w = canvas.TextWidth(text);
        const int mid = (x1 + x2) / 2;
        PenBrush(canvas, 0xFFFFFF, 0xFFFFFF);
        canvas.Rectangle(mid, y - 8, x2 + w + 20, y + 9);
        canvas.SetPenColour(liveColour);
        const int dx[6] = {3, 2, 1, 1, 2, 3};
        const int dy[6] = {-3, -2, -1, 2, 3, 4};
        for (int e = 0; e < 6; ++e) {
            canvas.MoveTo(mid + dx[e], y + dy[e]);
            canvas.LineTo(x2 + 5, y + dy[e]);
        }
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

    // 18. Angle readout.
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.SetBrushColour(control);
    const QString angles = AngleReadout3D(g);
    canvas.TextOut((L + g.ValueColumnWidth - canvas.TextWidth(angles)) / 2, T + 25, angles);
}
