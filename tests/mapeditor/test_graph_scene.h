// A realistic ignition map for the graph tests and benchmarks: an "RPM" X
// axis with the base-advance and limiter lines, a throttle Y axis, a smooth
// advance surface, a live cursor cell and step tables like the pages give.
#pragma once

#include "mapeditor/core/tab_core.h"
#include "mapeditor/graph_draw.h"
#include "platform/tcanvas.h"
#include "support/with_field.h"

#include <QImage>

#include <cmath>

namespace graphscene {

inline const StepEntry kRpmSteps[] = {
    {3000, 500, 500, 0, 1000}, {8000, 1000, 1000, 0, 2000}, {20000, 2000, 1000, 0, 2000}, {0, 0, 0, 0, 0}};
inline const StepEntry kTpsSteps[] = {{20, 5, 5, 0, 5}, {200, 10, 10, 0, 20}, {0, 0, 0, 0, 0}};
inline const StepEntry kAdvanceSteps[] = {
    {10, 1, 1, 0, 2}, {30, 5, 5, 0, 5}, {100, 10, 5, 0, 10}, {500, 50, 50, 0, 100}, {0, 0, 0, 0, 0}};

inline void Relayout(TTabCore &tab)
{
    tab.Graph().ComputeGraphScales();
    if (tab.ShownViews() & TabView::Graph2D)
        tab.Graph().LayoutGraph2D();
    if (tab.ShownViews() & TabView::Graph3D)
        tab.Graph().PrepareGraph3D();
}

// Fills sheet 0 of tab (added here) with columns x rows cells and makes it
// current for the given view (the 2-D or the 3-D graph); the scales and
// the layout or projection are computed.
inline CSheet &Build(TTabCore &tab, int columns, int rows, TabView view,
                     SheetFlags flags = SheetFlag::LiveCursor | SheetFlag::BaseAdvanceLine |
                                        SheetFlag::LimiterLine)
{
    const int index = tab.AddTable("Ignition", "RPM", "TPS", "Advance", columns, rows, flags);
    CSheet &s = tab.Sheet(size_t(index));
    s.X().SetScale(100.0);
    s.X().SetUnit("rpm");
    s.X().SetMin(5);
    s.X().SetMax(160);
    s.Y().SetUnit("%");
    s.Y().SetMax(100);
    s.Data().SetUnit("deg");
    s.Data().SetMin(-10);
    s.Data().SetMax(60);
    s.X().SetStepTable(kRpmSteps);
    s.Y().SetStepTable(kTpsSteps);
    s.Data().SetStepTable(kAdvanceSteps);
    for (int c = 0; c < columns; ++c)
        s.X().Values()[size_t(c)] = columns > 1 ? 8 + c * (130 - 8) / (columns - 1) : 40;
    for (int r = 0; r < rows; ++r)
        s.Y().Values()[size_t(r)] = rows > 1 ? r * 100 / (rows - 1) : 50;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double u = columns > 1 ? double(c) / (columns - 1) : 0.5;
            const double w = rows > 1 ? double(r) / (rows - 1) : 0.5;
            s.Data().Values()[size_t(r * kRowStride + c)] =
                int(8 + 30 * std::sin(u * 2.6) * (1.0 - 0.6 * w) + 6 * std::cos(w * 4 + u * 3));
        }
    tab.SetHostLines(With(tab.HostLines(), &HostLine::BaseAdvance, 10));
    tab.SetHostLines(With(tab.HostLines(), &HostLine::Limiter, 120));
    s.SetLiveColumn(columns / 3);
    s.SetLiveRow(rows / 2);
    s.SetLiveState(1);
    tab.LiveCursor().SetLive(With(tab.LiveCursor().Live(), &TabLiveValues::Rpm, 5000));

    static_cast<TabCoreFace &>(tab).MakeCurrent(index);
    tab.SetViewMode(view);
    tab.UseSheetAxes();
    Relayout(tab);
    return s;
}

// One picture of the shown graph.
inline QImage Render(TTabCore &tab, SurfaceRenderer renderer = SurfaceRenderer::Raster)
{
    QImage image(tab.Width(), tab.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(image);
        canvas.SetFontSize(8);
        if (tab.ShownViews() & TabView::Graph2D)
            DrawGraph2D(tab, canvas);
        if (tab.ShownViews() & TabView::Graph3D)
            DrawGraph3D(tab, canvas, renderer);
    }
    return image;
}

} // namespace graphscene
