// Renders the table view of a 15 x 10 and a 50 x 30 map off screen and times
// TTab::Render against the 55 ms tick, at the screen's device pixel ratio
// (QT_SCALE_FACTOR=2 measures a scaled screen). With MARV_BENCH_PNG_DIR set (or the
// flag --png=<dir>) the pictures are saved there as PNG files to look at.
#include "mapeditor/tab.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string g_pngDir;
// Median of the last run of each map, printed once at the end.
double g_median[2] = {0.0, 0.0};

std::unique_ptr<TTab> MakeMap(int columns, int rows)
{
    auto tab = std::make_unique<TTab>(640, 400, CreateFlag::AllViews);
    tab->AddTable("Ignition advance", "RPM", "TPS", "Advance", columns, rows,
                  SheetFlag::LiveCursor | SheetFlag::GraphOverY | SheetFlag::FastRepeatCells);
    CSheet &s = tab->Sheet(0);
    s.X().SetMin(0);
    s.X().SetMax(200);
    s.X().SetScale(100);
    s.Y().SetMin(0);
    s.Y().SetMax(1000);
    s.Data().SetMin(-100);
    s.Data().SetMax(600);
    s.Data().SetScale(0.1);
    for (int i = 0; i < 50; ++i)
        s.X().Values()[size_t(i)] = 10 + i * 3;
    for (int j = 0; j < 30; ++j)
        s.Y().Values()[size_t(j)] = j * 30;
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 50; ++i)
            s.Data().Values()[size_t(j * 50 + i)] = 50 + i * 7 + j * 11;
    tab->SelectTable(0);
    // A selection of a block and the live cursor, so that the marks are drawn.
    s.Sel().SelectOne(tab->Table().TableHits(), 2, 2);
    s.Sel().ExtendTo(tab->Table().TableHits(), 5, 4);
    s.SetLiveState(1);
    s.SetLiveColumn(3);
    s.SetLiveRow(6);
    tab->SetFocused(1);
    return tab;
}

void Save(TTab &tab, const char *name)
{
    if (g_pngDir.empty())
        return;
    QDir().mkpath(QString::fromStdString(g_pngDir));
    const QString path = QString::fromStdString(g_pngDir) + QStringLiteral("/") + QLatin1String(name);
    tab.OffScreen().save(path);
}

void RenderMap(benchmark::State &state, int columns, int rows, const char *png, int slot)
{
    auto tab = MakeMap(columns, rows);
    std::vector<double> ms;
    for (auto _ : state) {
        tab->ClearRedrawRequest();
        tab->RequestRedraw(RedrawFlag::Picture | RedrawFlag::Scales);
        const auto t0 = std::chrono::steady_clock::now();
        tab->Render();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        const double median = ms[ms.size() / 2];
        state.counters["median_ms"] = median;
        state.counters["tick_ms"] = 55.0;
        g_median[slot] = median;
    }
    Save(*tab, png);
}

void BM_RenderTable15x10(benchmark::State &state)
{
    RenderMap(state, 15, 10, "table_15x10.png", 0);
}

void BM_RenderTable50x30(benchmark::State &state)
{
    RenderMap(state, 50, 30, "table_50x30.png", 1);
}

BENCHMARK(BM_RenderTable15x10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTable50x30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (const char *dir = std::getenv("MARV_BENCH_PNG_DIR"))
        g_pngDir = dir;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--png=", 6) == 0)
            g_pngDir = argv[i] + 6;
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    QApplication app(n, args.data());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("pictures at a device pixel ratio of %g\n", std::max(1.0, qApp->devicePixelRatio()));
    std::printf("table view 15x10: median %.3f ms per render (tick 55 ms)\n", g_median[0]);
    std::printf("table view 50x30: median %.3f ms per render (tick 55 ms)\n", g_median[1]);
    if (!g_pngDir.empty())
        std::printf("pictures saved in %s\n", g_pngDir.c_str());
    return 0;
}
