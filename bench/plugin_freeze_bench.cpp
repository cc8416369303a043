// Cost of making the freeze, which the audio thread does at the start of a block when the editor
// finishes a recording on its own thread: the reverse beat built from a whole 10 s recording (the
// longest, when no editor finished it earlier) at 120 beats per minute, at 44.1, 96 and 384 kHz.
// The time per iteration is the extra time of that one block.
#include "plugin/beat_render.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

void BM_ReverseBeatOfAFullRecording(benchmark::State& state) {
    const double rate = static_cast<double>(state.range(0));
    const int64_t length = static_cast<int64_t>(10.0 * rate);
    const int64_t beat = static_cast<int64_t>(0.5 * rate);
    const int64_t fade = static_cast<int64_t>(rate * static_cast<double>(0.01f));
    std::vector<float> hit(static_cast<size_t>(length));
    for (size_t i = 0; i < hit.size(); ++i) hit[i] = 0.5f * std::sin(0.01f * static_cast<float>(i % 10000));
    std::vector<float> reverse(static_cast<size_t>(length));
    for (auto _ : state) {
        std::fill(reverse.begin(), reverse.begin() + beat, 0.0f);
        buildReverseBeat(hit.data(), length, beat, fade, reverse.data());
        benchmark::DoNotOptimize(reverse.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReverseBeatOfAFullRecording)->Arg(44100)->Arg(96000)->Arg(384000)->Unit(benchmark::kMicrosecond);

} // namespace
