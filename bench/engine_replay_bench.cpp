// Per-sample cost of the replay pool on 512-frame mono blocks with 1, 10 and 50 slots playing.
// Items are samples of the output block, so the reported time per item is the time per sample.
#include "engine/replay_pool.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int64_t kBlock = 512;

void BM_ReplayPool(benchmark::State& state) {
    const int64_t playing = state.range(0);
    // A 10 s hit at 44.1 kHz, as long as the freeze buffer.
    std::vector<float> hit(441000);
    for (size_t i = 0; i < hit.size(); ++i) hit[i] = static_cast<float>(i % 1000) * 0.001f;
    const float* channels[1] = {hit.data()};
    const int64_t blocksPerHit = static_cast<int64_t>(hit.size()) / kBlock;

    CReplayPool pool;
    pool.allocate(kBlock, 1);
    pool.setSource(channels, 1, static_cast<int64_t>(hit.size()));
    std::vector<float> out(kBlock);
    float* outChannels[1] = {out.data()};
    int64_t blocks = 0;
    for (auto _ : state) {
        // Restart the whole set before the slots run out, staggered through the block.
        if (blocks++ % blocksPerHit == 0) {
            pool.stopAll();
            pool.setSource(channels, 1, static_cast<int64_t>(hit.size()));
            for (int64_t s = 0; s < playing; ++s) pool.start(s * 7);
        }
        pool.render(outChannels, kBlock, 1);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state, kBlock);
}
BENCHMARK(BM_ReplayPool)->Arg(1)->Arg(10)->Arg(50)->ArgName("slots");

} // namespace
