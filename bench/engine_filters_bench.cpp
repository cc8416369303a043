// Per-sample cost of the engine's filters on 512-frame blocks. Items are samples, so the
// reported time per item is the time per sample.
#include "engine/butter_filter.h"
#include "engine/filter_row.h"
#include "engine/kernel_isa.h"
#include "engine/one_pole_filter.h"
#include "engine/param_eq.h"
#include "plugin/param_table.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int64_t kBlock = 512;

constexpr float kRate = 44100.0f;

std::vector<float> testSignal() {
    std::vector<float> v(kBlock);
    for (int64_t i = 0; i < kBlock; ++i) v[i] = 0.5f * std::sin(0.031f * i) + 0.25f * std::sin(0.37f * i);
    return v;
}

void BM_OnePoleFilter(benchmark::State& state) {
    COnePoleFilter f;
    f.setSampleRate(kRate);
    f.setCutoff(2600.0f);
    const std::vector<float> src = testSignal();
    std::vector<float> buf(kBlock);
    for (auto _ : state) {
        buf = src;
        f.processBlock(buf.data(), kBlock);
        benchmark::DoNotOptimize(buf.data());
    }
    reportPerSample(state, kBlock);
}
BENCHMARK(BM_OnePoleFilter);

void BM_ButterFilter(benchmark::State& state) {
    CButterFilter f;
    f.setType(CButterFilter::kLowpass);
    if (state.range(0) == 4) f.setFourPole(true);
    f.setSampleRate(kRate);
    f.setCutoff(414.7f);
    const std::vector<float> src = testSignal();
    std::vector<float> buf(kBlock);
    for (auto _ : state) {
        buf = src;
        f.process(buf.data(), kBlock);
        benchmark::DoNotOptimize(buf.data());
    }
    reportPerSample(state, kBlock);
}
BENCHMARK(BM_ButterFilter)->Arg(2)->Arg(4)->ArgName("poles");

// A highpass section in single precision (500 Hz) and in double precision (the 5 Hz DC highpass).
void BM_ButterHighpassPrecision(benchmark::State& state) {
    CButterFilter f;
    f.setType(CButterFilter::kHighpass);
    f.setSampleRate(kRate);
    f.setCutoff(static_cast<float>(state.range(0)));
    const std::vector<float> src = testSignal();
    std::vector<float> buf(kBlock);
    for (auto _ : state) {
        buf = src;
        f.process(buf.data(), kBlock);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetLabel(f.precise ? "double" : "single");
    reportPerSample(state, kBlock);
}
BENCHMARK(BM_ButterHighpassPrecision)->Arg(500)->Arg(5)->ArgName("hz");

// The equaliser as the plug-in runs it: band 1 off, bands 2 to 5 peaking with lifted gains.
void setUpBands(CParamEq& eq) {
    eq.setSampleRate(kRate);
    eq.init(kNumEqBands, kFirstEqParam, kEqMinFrequency, kEqMaxFrequency);
    eq.setParam(eqParam(0, CParamEq::kState), stepValue(3));
    for (int64_t b = 1; b < kNumEqBands; ++b) {
        eq.setParam(eqParam(b, CParamEq::kState), stepValue(1));
        eq.setParam(eqParam(b, CParamEq::kFrequency), 0.15f * (b + 1));
        eq.setParam(eqParam(b, CParamEq::kGain), 0.7f);
        eq.setParam(eqParam(b, CParamEq::kBandwidth), 4 / 19.0f);
    }
}

// The equaliser with the per-block update included.
void BM_ParamEqFiveBands(benchmark::State& state) {
    CParamEq eq;
    setUpBands(eq);
    const std::vector<float> src = testSignal();
    std::vector<float> buf(kBlock);
    for (auto _ : state) {
        buf = src;
        eq.update(false);
        eq.process(buf.data(), kBlock);
        benchmark::DoNotOptimize(buf.data());
    }
    reportPerSample(state, kBlock);
}
BENCHMARK(BM_ParamEqFiveBands);

// The filter row as the chain runs it after the reverb at rest (the two-pole damping lowpass, four
// equaliser bands and the double-precision DC highpass, in one pass) at each kernel level the
// processor has, the engine's level restored after. The row on its own: in the plug-in most of its
// steps run beside the reverb's damped feedback, which this leaves out.
void BM_FilterRow(benchmark::State& state) {
    const auto level = static_cast<KernelLevel>(state.range(0));
    if (level > processorKernelLevel()) {
        state.SkipWithError("the processor lacks this level");
        return;
    }
    CButterFilter damping, dc;
    damping.setType(CButterFilter::kLowpass);
    damping.setSampleRate(kRate);
    damping.setCutoff(6000.0f);
    dc.setType(CButterFilter::kHighpass);
    dc.setSampleRate(kRate);
    dc.setCutoff(5.0f);
    CParamEq eq;
    setUpBands(eq);
    eq.update(false);
    CFilterRow row;
    row.addButter(damping);
    row.addEqualiser(eq);
    row.addButter(dc);
    const KernelLevel before = kernelLevel();
    setKernelLevel(level);
    const std::vector<float> src = testSignal();
    std::vector<float> buf(kBlock);
    for (auto _ : state) {
        buf = src;
        row.process(buf.data(), kBlock);
        benchmark::DoNotOptimize(buf.data());
    }
    setKernelLevel(before);
    state.SetLabel(kernelLevelName(level));
    reportPerSample(state, kBlock);
}
BENCHMARK(BM_FilterRow)
    ->Arg(static_cast<int>(KernelLevel::kSse2))
    ->Arg(static_cast<int>(KernelLevel::kAvx))
    ->Arg(static_cast<int>(KernelLevel::kAvx512))
    ->ArgName("level");

} // namespace
