// Per-sample cost of the live envelopes on 512-frame blocks, with 1 and with 20 voices running.
// Items are samples, so the reported time per item is the time per sample.
#include "engine/meta_adshr.h"
#include "plugin/param_table.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int64_t kBlock = 512;

void BM_MetaAdshr(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    CMetaAdshr env;
    env.setBaseIndex(kAttack);
    // Long stages, so that every voice stays in its attack or release for the whole run; the
    // voices are restarted whenever they finish to keep the count constant.
    env.setParameter(kAttack, 200000.0f);
    env.setParameter(kRelease, 400000.0f);
    env.setParameter(kHold, 0.0f);
    env.setParameter(kAttackSlope, 0.8f);
    env.setParameter(kReleaseSlope, 0.5f);
    env.setBlockSize(kBlock);
    for (int v = 0; v < voices; ++v) env.restart();
    for (auto _ : state) {
        for (int v = 0; v < voices && env.firstIdle() >= 0 && env.firstIdle() < voices; ++v) env.restart();
        benchmark::DoNotOptimize(env.render(kBlock));
    }
    reportPerSample(state, kBlock);
}
BENCHMARK(BM_MetaAdshr)->Arg(1)->Arg(20)->ArgName("voices");

} // namespace
