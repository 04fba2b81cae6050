// Rendering time of the 2-D graph and the 3-D surface, off screen, for a
// 15 x 10 and a 50 x 30 map at colouring modes 4 and 5, next to the 55 ms
// tick that a picture has to fit in and as a multiple of filling the
// 800 x 500 picture once, measured in the same run (a figure that reads the
// same on any machine; a filter that leaves out Fill_800x500 drops it).
// The picture has the screen's device pixel ratio, as the control draws it
// there: QT_SCALE_FACTOR=2 measures a scaled screen (the fill is then of the
// picture's 1600 x 1000 pixels).
//
//   bench_mapeditor_graph [--save-png=DIR] [benchmark flags]
// or MARV_GRAPH_PNG=DIR: also writes one picture of each case as PNG.
#include "mapeditor/graph_draw.h"
#include "mapeditor/test_graph_scene.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kTickMs = 55.0;
constexpr const char *kFillName = "Fill_800x500";
std::string g_pngDir;

struct Case {
    int columns, rows, view, quality;
    SurfaceRenderer renderer = SurfaceRenderer::Raster;
};

std::string CaseName(const Case &c)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s_%dx%d_q%d%s", c.view == 2 ? "2D" : "3D", c.columns, c.rows,
                  c.quality, c.renderer == SurfaceRenderer::Polygons ? "_polygons" : "");
    return name;
}

void Render(benchmark::State &state, Case c)
{
    TTabCore tab{800, 500, CreateFlag::AllViews};
    graphscene::Build(tab, c.columns, c.rows, c.view == 2 ? TabView::Graph2D : TabView::Graph3D);
    tab.Graph().SetGraphQuality(c.quality);
    tab.Graph().SetValueLabelMode(2);
    QImage image = MakeCanvasPicture(tab.Width(), tab.Height(), qApp->devicePixelRatio());
    for (auto _ : state) {
        // A full rendering with new scales, as after a change of the values.
        graphscene::Relayout(tab);
        TCanvas canvas(image);
        canvas.SetFontSize(8);
        if (c.view == 2)
            DrawGraph2D(tab, canvas);
        else
            DrawGraph3D(tab, canvas, c.renderer);
        benchmark::ClobberMemory();
    }
    state.counters["tick_ms"] = kTickMs;
    if (!g_pngDir.empty()) {
        const QString path = QDir(QString::fromStdString(g_pngDir))
                                 .filePath(QString::fromStdString(CaseName(c) + ".png"));
        image.save(path);
    }
}

// The plain cost of filling the whole 800 x 500 picture once: the unit the
// renderings are also given in, so that their figures compare across machines
// and loads.
void FillPicture(benchmark::State &state)
{
    QImage image = MakeCanvasPicture(800, 500, qApp->devicePixelRatio());
    unsigned colour = 0xFF102030u;
    for (auto _ : state) {
        image.fill(colour);
        colour ^= 0x00010101u;
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// Prints the median of the repetitions in milliseconds next to the tick,
// and as a multiple of the fill of the picture measured in the same run.
class TickReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.aggregate_name != "median")
                continue;
            const double ms = run.GetAdjustedRealTime() *
                              (run.time_unit == benchmark::kMillisecond   ? 1.0
                               : run.time_unit == benchmark::kMicrosecond ? 1e-3
                                                                          : 1e-6);
            const std::string &name = run.run_name.function_name;
            if (name == kFillName) {
                fillMs_ = ms;
                std::printf("  %-28s median %8.4f ms per fill of 800 x 500\n", name.c_str(), ms);
                continue;
            }
            std::printf("  %-28s median %8.2f ms per render  (tick %.0f ms, %s)", name.c_str(), ms,
                        kTickMs, ms <= kTickMs ? "fits" : "does NOT fit");
            if (fillMs_ > 0)
                std::printf("  = %6.1f x fill", ms / fillMs_);
            std::printf("\n");
        }
    }

private:
    double fillMs_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (const char *dir = std::getenv("MARV_GRAPH_PNG"))
        g_pngDir = dir;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--save-png=", 11) == 0)
            g_pngDir = argv[i] + 11;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    QApplication app(count, args.data());
    if (!g_pngDir.empty())
        QDir().mkpath(QString::fromStdString(g_pngDir));
    std::printf("pictures at a device pixel ratio of %g\n", std::max(1.0, qApp->devicePixelRatio()));

    // First, so that every rendering after it is also given as a multiple.
    benchmark::RegisterBenchmark(kFillName, FillPicture)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    // The 2-D graph does not depend on the colouring mode; it is measured at
    // both all the same, as the control renders it with either set.
    // The 3-D surface also through the canvas polygons, the reference the
    // raster is checked against.
    constexpr SurfaceRenderer polygons = SurfaceRenderer::Polygons;
    const Case cases[] = {{15, 10, 2, 4},
                          {15, 10, 2, 5},
                          {50, 30, 2, 4},
                          {50, 30, 2, 5},
                          {15, 10, 4, 4},
                          {15, 10, 4, 5},
                          {50, 30, 4, 4},
                          {50, 30, 4, 5},
                          {15, 10, 4, 4, polygons},
                          {15, 10, 4, 5, polygons},
                          {50, 30, 4, 4, polygons},
                          {50, 30, 4, 5, polygons}};
    for (const Case &c : cases)
        benchmark::RegisterBenchmark(CaseName(c).c_str(), Render, c)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);

    benchmark::Initialize(&count, args.data());
    TickReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
