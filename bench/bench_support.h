#pragma once

// Shared reporting for the per-sample benchmarks.

#include <benchmark/benchmark.h>

#include <cstdint>

// Items are samples, so Google Benchmark's time per item is the time per sample; the counter
// shows it next to the time per block.
inline void reportPerSample(benchmark::State& state, int64_t samplesPerIteration) {
    state.SetItemsProcessed(state.iterations() * samplesPerIteration);
    state.counters["time/sample"] =
        benchmark::Counter(static_cast<double>(samplesPerIteration),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
