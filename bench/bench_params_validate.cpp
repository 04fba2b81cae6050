// Cost of clamping a whole parameter image: once on a set that already
// satisfies every rule (the common case after an edit), once on images of
// random bytes where most rules have to move values.
#include "params/defaults.h"
#include "params/param_set.h"
#include "params/validate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

void BM_ValidateParams_Valid(benchmark::State &state)
{
    auto set = std::make_unique<ParamSet>();
    NewParams(*set, -1);
    for (auto _ : state) {
        ValidateParams(*set);
        benchmark::DoNotOptimize(set->Image.Bytes.data());
    }
}
BENCHMARK(BM_ValidateParams_Valid);

void BM_ValidateParams_Random(benchmark::State &state)
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<DeviceImage> images(64);
    for (auto &img : images)
        for (auto &b : img.Bytes)
            b = uint8_t(byte(rng));
    auto set = std::make_unique<ParamSet>();
    std::size_t i = 0;
    for (auto _ : state) {
        set->Image = images[i++ % images.size()];
        ValidateParams(*set);
        benchmark::DoNotOptimize(set->Image.Bytes.data());
    }
}
BENCHMARK(BM_ValidateParams_Random);

void BM_ClampAscendingBytes_Axis(benchmark::State &state)
{
    DeviceImage img;
    for (auto _ : state) {
        for (int i = 0; i < 15; ++i)
            img.SetByte(AdrbRpmAdv + i, uint8_t(255 - i));
        ClampAscendingBytes(img, AdrbRpmAdv, 1, 250, 15);
        benchmark::DoNotOptimize(img.Bytes.data());
    }
}
BENCHMARK(BM_ClampAscendingBytes_Axis);

} // namespace

BENCHMARK_MAIN();
