// Per-sample cost of the reverb at 44.1 kHz (block-wise and per-sample reference), one channel, on 512-frame blocks, set up as the plug-in
// runs it. Items are samples, so the reported time per item is the time per sample.
#include "engine/reverb.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int64_t kBlock = 512;

void BM_ReverbProcess(benchmark::State& state, bool reference) {
    CReverb reverb;
    reverb.setReferencePath(reference);
    reverb.setSampleRate(44100.0f);
    reverb.setBlockSize(kBlock);
    const float params[CReverb::kParamCount] = {1.0f, 0.0f, 0.5f, 0.5f, 0.3f, 0.5f, 0.0f};
    for (int i = 0; i < CReverb::kParamCount; ++i) reverb.setParam(i, params[i]);

    // A few seconds of noise bursts, so the network is busy with normal-range values throughout.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> source(kBlock * 64);
    for (size_t i = 0; i < source.size(); ++i) source[i] = (i / kBlock) % 8 == 0 ? noise(random) : 0.0f;

    std::vector<float> block(kBlock);
    size_t offset = 0;
    for (auto _ : state) {
        std::memcpy(block.data(), source.data() + offset, sizeof(float) * kBlock);
        offset = (offset + kBlock) % source.size();
        float* channel = block.data();
        reverb.process(&channel, kBlock, 1);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state, kBlock);
}
// The block-wise network, and the per-sample elements it stands in for.
BENCHMARK_CAPTURE(BM_ReverbProcess, blocks, false);
BENCHMARK_CAPTURE(BM_ReverbProcess, reference, true);

} // namespace
