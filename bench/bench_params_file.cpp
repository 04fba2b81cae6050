// Writing and reading a whole parameter file in memory.
#include "params/defaults.h"
#include "params/param_file.h"
#include "params/param_file_reader.h"
#include "params/param_set.h"
#include "texts/message_slots.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

namespace {

// One build stamp for every write, so each iteration writes the file from the same inputs.
const BuildStamp kStamp{QStringLiteral("Jan  1 2020"), QStringLiteral("00:00:00")};

std::unique_ptr<ParamSet> DefaultSet()
{
    auto set = std::make_unique<ParamSet>();
    // The bike code byte is set before NewParams fills the defaults, so the defaults are made for
    // that code.
    set->Image.SetByte(AdrbBikeCode, 1);
    NewParams(*set, -1);
    set->MemoLines = {QStringLiteral("bench memo"), QStringLiteral("second line")};
    return set;
}

void BM_WriteParamFile(benchmark::State &state)
{
    const auto set = DefaultSet();
    for (auto _ : state) {
        QByteArray bytes = WriteParamFile(*set, kStamp);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_WriteParamFile);

void BM_ReadParamFile(benchmark::State &state)
{
    const auto source = DefaultSet();
    // The file is written once, outside the timed loop, so only the reading is measured.
    const QByteArray bytes = WriteParamFile(*source, kStamp);
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const LanguageState language;
    auto set = std::make_unique<ParamSet>();
    // The same set is read into on every iteration; ActivePageOnly is 1 for a page argument of 0
    // or more (here 1) and 0 for -1.
    set->ActivePageOnly = static_cast<uint8_t>(state.range(0) >= 0 ? 1 : 0);
    for (auto _ : state) {
        ReadParamFile(*set, static_cast<int>(state.range(0)), false, text, language);
        benchmark::DoNotOptimize(set->Image.data());
    }
    // Iterations times the file size, so the report also gives a reading rate.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadParamFile)->Arg(-1)->Arg(1);

} // namespace

BENCHMARK_MAIN();
