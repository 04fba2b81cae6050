// The 2-D graph picture: plot bands, limiter zone, grid, tick labels, axes,
// live lines, curves, point markers, live ring, hover frames, rubber band
// and the table-switch glyph, in this order.

#include "mapeditor/core/graph2d_layout.h"
#include "mapeditor/core/graph_scales.h"
#include "mapeditor/core/tab_core.h"
#include "mapeditor/graph_draw.h"
#include "mapeditor/tcanvas.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStride = TTabGraph::kCurveStride;
// No grid or label loop draws more lines than this, however small its step.
constexpr int kMaxTicks = 2000;

int ValueAt(const CAxe &axis, int i)
{
    if (i < 0 || size_t(i) >= axis.Values.size())
        return 0;
    return axis.Values[size_t(i)];
}

int Nearest(double v)
{
    return GraphTrunc(std::floor(v + 0.5));
}

bool IsRpm(const CAxe *axis)
{
    return axis != nullptr && axis->Name == QLatin1String("RPM");
}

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

void Frame(TCanvas &canvas, int x, int y)
{
    canvas.MoveTo(x - 5, y - 5);
    canvas.LineTo(x - 5, y + 4);
    canvas.LineTo(x + 4, y + 4);
    canvas.LineTo(x + 4, y - 5);
    canvas.LineTo(x - 5, y - 5);
}

} // namespace

void DrawRoundRect(TCanvas &canvas, int x1, int y1, int x2, int y2, int cw, int ch)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 2 || y2 - y1 < 2)
        return;
    QPainter &p = canvas.Painter();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRoundedRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1), cw / 2.0, ch / 2.0, Qt::AbsoluteSize);
}

void DrawGraph2D(TTabCore &tab, TCanvas &canvas)
{
    TTabGraph &g = tab.Graph;
    if (tab.Current == nullptr || g.HorizontalAxis == nullptr || g.DataAxis == nullptr ||
        g.CurveAxis == nullptr)
        return;
    CSheet &sheet = *tab.Current;
    const TSel &sel = sheet.Sel;
    const CAxe &horizontal = *g.HorizontalAxis;
    const CAxe &data = *g.DataAxis;
    const CAxe &curveAxis = *g.CurveAxis;
    const int flags = sheet.Flags;
    const int points = std::clamp(horizontal.Count, 0, kStride);
    const int curves = std::clamp(g.CurveCount, 0, TTabGraph::kMaxCurves);
    const double hs = g.Scales[0];
    const double vs = g.Scales[1];
    const bool percent = TTabCore::PercentDisplay(&sheet);
    const bool rpm = IsRpm(&horizontal);
    const int plotRight = g.PlotLeft + g.PlotWidth;
    const int plotTop = g.PlotBottom - g.PlotHeight;
    const int activeRaise = GraphCurveRaise(g, g.ActiveCurve);
    auto selectedAt = [&](int c, int i) {
        const int k = GraphPointCell(g, c, i);
        return k >= 0 ? int(sel.CellFlags[size_t(k)]) : 0;
    };

    // 1. Interpolation preview into the work buffer.
    bool preview = false;
    if (tab.HoverInterpolation && sel.IsRect && sel.PendLeft >= 0 && sel.PendTop >= 0 &&
        tab.WorkBuffer.size() >= size_t(kMaxCells)) {
        const int columns = std::clamp(sheet.X.Count, 0, kMaxColumns);
        const int rows = std::clamp(sheet.Y.Count, 0, kMaxRows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                tab.WorkBuffer[size_t(r * kRowStride + c)] = ValueAt(data, r * kRowStride + c);
        const int x0 = sel.RectLeft, x1 = sel.RectRight, y0 = sel.RectTop, y1 = sel.RectBottom;
        if (x0 >= 0 && y0 >= 0 && x0 <= x1 && y0 <= y1 && x1 < columns && y1 < rows &&
            sheet.X.Values.size() >= size_t(kMaxColumns) && sheet.Y.Values.size() >= size_t(kMaxRows)) {
            BilinearFillBlock(tab.WorkBuffer.data(), kRowStride,
                              sheet.X.NumericAxis ? sheet.X.Values.data() : nullptr,
                              sheet.Y.NumericAxis ? sheet.Y.Values.data() : nullptr, x0, y0, x1, y1);
            preview = true;
        }
    }

    // 2. Clear the graph area.
    PenBrush(canvas, tab.Color, tab.Color);
    canvas.Rectangle(g.GraphArea[0], g.GraphArea[2], tab.Width - g.GraphArea[1],
                     tab.Height - g.GraphArea[3]);

    // 3. Plot background and the active curve's band.
    const TColor plotColour = curves > 1 ? 0xF0FBFF : 0xFFFFFF;
    PenBrush(canvas, plotColour, plotColour);
    canvas.Rectangle(g.PlotLeft, g.PlotBottom, plotRight, plotTop);
    int bandBottom = g.PlotBottom, bandTop = plotTop;
    if (curves > 1) {
        bandBottom = g.PlotBottom - GraphTrunc(std::floor(activeRaise * vs - 0.5));
        bandTop = bandBottom -
                  GraphTrunc(std::floor((double(data.GraphHigh) - data.GraphLow) * vs));
        bandTop = std::max(bandTop, plotTop);
        PenBrush(canvas, 0xFFFFFF, 0xFFFFFF);
        canvas.Rectangle(g.PlotLeft, bandBottom, plotRight, bandTop);
    }

    // 4. Limiter zone.
    if ((flags & sheetflag::LimiterLine) && rpm) {
        const int xl = GraphTrunc((double(tab.HostLines.Limiter) - horizontal.GraphLow) * hs);
        const TColor zone = curves > 1 ? 0xC0D5DD : 0xDDDDDD;
        PenBrush(canvas, zone, zone);
        canvas.Rectangle(g.PlotLeft + xl, g.PlotBottom, plotRight, plotTop);
        if (curves > 1) {
            PenBrush(canvas, 0xDDDDDD, 0xDDDDDD);
            canvas.Rectangle(g.PlotLeft + xl, bandBottom, plotRight, bandTop);
        }
    }

    // 5. Grid.
    canvas.SetPenColour(0xC0C0C0);
    {
        const double step = horizontal.Step.GridStep / horizontal.Scale;
        int tick = 0;
        for (double v = horizontal.GraphLow; v <= horizontal.GraphHigh && tick < kMaxTicks; v += step, ++tick) {
            const int x = g.PlotLeft + Nearest((v - horizontal.GraphLow) * hs);
            Line(canvas, x, g.PlotBottom + 3, x, plotTop);
            if (!UsableStep(step))
                break;
        }
    }
    {
        const double step = percent ? data.Step.GridStep : data.Step.GridStep / data.Scale;
        int tick = 0;
        for (double v = data.GraphLow; v <= g.DataTop && tick < kMaxTicks; v += step, ++tick) {
            const int y = g.PlotBottom - Nearest((v - data.GraphLow) * vs);
            Line(canvas, g.PlotLeft - 3, y, plotRight, y);
            if (!UsableStep(step))
                break;
        }
        if (curves > 1)
            Line(canvas, g.PlotLeft - 3, bandBottom, plotRight, bandBottom);
    }

    // 6 - 7. Tick labels under and beside the plot, and the curves' names,
    // each clear of the others.
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    {
        const int size = canvas.FontSize();
        for (const TabText &t : tab.Graph2DTexts()) {
            canvas.SetFontSize(t.FontSize);
            canvas.TextOut(t.X, t.Y, t.Text);
        }
        canvas.SetFontSize(size);
    }

    // 8. Axes, two pixels thick.
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.SetPenColour(0x000000);
    Line(canvas, g.PlotLeft, g.PlotBottom, g.PlotLeft, plotTop - 1);
    Line(canvas, g.PlotLeft - 1, g.PlotBottom, g.PlotLeft - 1, plotTop - 1);
    Line(canvas, g.PlotLeft, g.PlotBottom, plotRight, g.PlotBottom);
    Line(canvas, g.PlotLeft, g.PlotBottom + 1, plotRight, g.PlotBottom + 1);

    // 9. Live lines.
    if ((flags & sheetflag::LiveCursor) && !(tab.Live.Missing & livemissing::All)) {
        auto liveLine = [&](int reading, TColor colour) {
            const double value = reading / horizontal.Scale;
            if (!(horizontal.GraphLow <= value && value <= horizontal.GraphHigh))
                return;
            const int x = GraphTrunc(g.PlotLeft + (value - horizontal.GraphLow) * hs);
            canvas.SetPenColour(colour);
            Line(canvas, x, g.PlotBottom, x, plotTop);
        };
        if (rpm)
            liveLine(tab.Live.Rpm, 0x00FF00);
        if (curveAxis.TextIds && ValueAt(curveAxis, 0) == 10010)
            liveLine(tab.Live.CoolantTemp, 0x00FF00);
        if (curveAxis.TextIds && ValueAt(curveAxis, 1) == 10020)
            liveLine(tab.Live.AirTemp, 0xFF0000);
    }

    // 10. Curves.
    const bool inRange = (flags & sheetflag::CurvesInRange) != 0;
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    canvas.SetPenWidth(2);
    for (int c = 0; c < curves; ++c) {
        const TColor colour = c == g.ActiveCurve ? 0x0000FF : 0x808080;
        int px = 0, py = 0;
        for (int i = -1; i <= points; ++i) {
            const bool bothSelected = i > 0 && i < points && selectedAt(c, i - 1) && selectedAt(c, i);
            canvas.SetPenColour(bothSelected ? 0xFF0000 : colour);
            int x, y;
            if (i < 0) {
                x = g.PlotLeft;
                y = g.LeftPixelY[size_t(c)];
            } else if (i < points) {
                x = g.PixelX[size_t(c * kStride + i)];
                y = g.PixelY[size_t(c * kStride + i)];
            } else {
                if (inRange || points == 0)
                    break;
                x = GraphTrunc(g.PlotLeft + (double(horizontal.GraphHigh) - horizontal.GraphLow) * hs);
                y = py;
            }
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
    canvas.SetPenWidth(1);

    // 11. The live point of the curves.
    int liveCurve = -1, livePoint = -1;
    TColor liveColour = tab.Colours[9];
    if ((flags & sheetflag::LiveCursor) && sheet.LiveState > 0) {
        int column = sheet.X.Collapsed ? 0 : sheet.LiveColumn;
        int row = sheet.Y.Collapsed ? 0 : sheet.LiveRow;
        if (&horizontal == &sheet.Y)
            std::swap(column, row);
        livePoint = column;
        liveCurve = row;
        liveColour = sheet.LiveState == 2 ? tab.Colours[10] : tab.Colours[9];
    }

    // 12. Point markers.
    const bool baseMarker = (flags & sheetflag::BaseAdvanceLine) && rpm;
    const bool tempLive = (flags & sheetflag::LiveCursor) && sheet.X.TextIds;
    for (int c = 0; c < curves; ++c) {
        const bool active = c == g.ActiveCurve;
        const double raise = GraphCurveRaise(g, c);
        int ringPoint = -3;
        TColor ringColour = liveColour;
        if (c == liveCurve) {
            ringPoint = livePoint;
        }
        if (tempLive && c == 0 && ValueAt(curveAxis, 0) == 10010) {
            ringPoint = sheet.LiveRowCoolant;
            ringColour = 0x00FF00;
        }
        if (tempLive && c == 1 && ValueAt(curveAxis, 1) == 10020) {
            ringPoint = sheet.LiveRowAir;
            ringColour = 0xFF0000;
        }
        for (int i = -1; i < points; ++i) {
            int x, y;
            int selFlags = 0;
            if (i < 0) {
                if (!baseMarker)
                    continue;
                x = g.PlotLeft;
                y = g.LeftPixelY[size_t(c)];
            } else {
                x = g.PixelX[size_t(c * kStride + i)];
                y = g.PixelY[size_t(c * kStride + i)];
                selFlags = selectedAt(c, i);
            }
            TColor pen = active ? 0x0000FF : 0x808080;
            TColor brush = active ? 0x00FFFF : 0x808080;
            if (selFlags) {
                pen = 0xFF0000;
                brush = (selFlags & TSel::FlagCorner) ? 0x008000 : 0xFF0000;
            }
            if (preview && i >= 0) {
                const int k = GraphPointCell(g, c, i);
                if (k >= 0) {
                    const int previewed = tab.WorkBuffer[size_t(k)];
                    y = GraphTrunc(g.PlotBottom - (double(previewed) - data.GraphLow + raise) * vs);
                    if (selFlags && previewed != ValueAt(data, k))
                        brush = 0x00FFFF;
                }
            }
            PenBrush(canvas, pen, brush);
            DrawRoundRect(canvas, x - 3, y - 3, x + 3, y + 3, 3, 3);
            if (selFlags)
                DrawRoundRect(canvas, x - 5, y - 5, x + 5, y + 5, 5, 5);
            if (i == ringPoint) {
                canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
                canvas.SetPenColour(ringColour);
                canvas.Ellipse(x - 7, y - 7, x + 7, y + 7);
                canvas.Ellipse(x - 8, y - 8, x + 8, y + 8);
            }
        }
    }

    // 13. Hover frames: the points a drag of the hovered element moves.
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    canvas.SetPenColour(g.Dragging ? 0xFF0000 : 0x0000FF);
    if (g.Hover == TTabGraph::kHoverLeftEdge && baseMarker) {
        for (int c = 0; c < curves; ++c)
            Frame(canvas, g.PlotLeft, g.LeftPixelY[size_t(c)]);
    } else if (g.Hover >= 0) {
        GraphPointMask moved;
        GraphMovedSet(curves, points, g.Hover % kStride, g.Hover / kStride, tab.ShiftDown != 0,
                      tab.CtrlDown != 0, [&](int i, int c) { return selectedAt(c, i) != 0; },
                      moved);
        for (int c = 0; c < curves; ++c)
            for (int i = 0; i < points; ++i)
                if (moved[size_t(c * kStride + i)])
                    Frame(canvas, g.PixelX[size_t(c * kStride + i)], g.PixelY[size_t(c * kStride + i)]);
    } else if (g.Hover == TTabGraph::kHoverLimiter && (flags & sheetflag::LimiterLine) && rpm) {
        const int x = g.PlotLeft + GraphTrunc((double(tab.HostLines.Limiter) - horizontal.GraphLow) * hs);
        canvas.SetPenWidth(2);
        Line(canvas, x, g.PlotBottom, x, plotTop);
        canvas.SetPenWidth(1);
    }

    // 14. Rubber band.
    if (sel.Kind & TSel::BandInGraph) {
        canvas.SetPenColour(0x0000FF);
        canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
        canvas.Rectangle(sel.AnchorX, sel.AnchorY, sel.PointX, sel.PointY);
    }
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);

    // 15. Table-switch glyph of a control without a sheet tab strip.
    if (tab.ShownViews == 2 && !(tab.CreateFlags & createflag::HotZones) &&
        tab.Glyphs[12] != nullptr) {
        const int n = sheet.Y.Collapsed ? 1 : std::min(sheet.Y.Count, tab.VisibleRows);
        canvas.Draw(tab.TableLeft - 10, GraphTrunc(tab.CellsTop + n * double(tab.RowHeight) - 2),
                    *tab.Glyphs[12]);
    }
}
