// Cost of one 512-frame block at 44.1 kHz with every setting at rest, and with one setting on its
// glide to a new value: before each block the setting is moved again (between two values), so that
// every block is a block of its glide. The blocks carry a noise hit every half second, the rest of
// the time its reverb tail.
#include "plugin/param_table.h"
#include "plugin/plug.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr float kRate = 44100.0f;
constexpr VstInt32 kBlock = 512;

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    static const VstTimeInfo time = [] {
        VstTimeInfo t{};
        t.sampleRate = kRate;
        t.tempo = 120.0;
        t.flags = kVstTransportPlaying | kVstTempoValid;
        return t;
    }();
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterGetTime) return reinterpret_cast<VstIntPtr>(&time);
    return 0;
}

// The setting that moves: none (at rest), or one of these, between two values.
struct Moving {
    int32_t index;
    float a, b;
};
const Moving kMoving[] = {
    {-1, 0.0f, 0.0f},                                 // at rest
    {kDamping, 0.2f, 0.8f},                           // the damping lowpass
    {eqParam(1, CParamEq::kGain), 0.3f, 0.9f},        // an equaliser band
    {kOutGain, 0.4f, 0.6f},                           // the output gain
};

void BM_BlockWithGlide(benchmark::State& state) {
    const Moving moving = kMoving[state.range(0)];
    CPlug plug(hostCallback);
    plug.setSampleRate(kRate);
    plug.setBlockSize(kBlock);
    plug.resume();
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    int64_t frame = 0;
    uint32_t noise = 12345;
    auto fill = [&] {
        for (VstInt32 i = 0; i < kBlock; ++i, ++frame) {
            const int64_t t = frame % 22050;
            noise = noise * 1664525u + 1013904223u;
            const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) - 0.5f;
            in[static_cast<std::size_t>(i)] = t < 4410 ? 1.6f * white * std::exp(-static_cast<float>(t) / 882.0f) : 0.0f;
        }
    };
    fill();
    plug.processReplacing(inputs, outputs, kBlock); // this thread is the audio thread from now on
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        if (moving.index >= 0) plug.setParameter(moving.index, (flip = !flip) ? moving.b : moving.a);
        plug.processReplacing(inputs, outputs, kBlock);
        benchmark::DoNotOptimize(outL.data());
    }
}
BENCHMARK(BM_BlockWithGlide)->DenseRange(0, 3)->ArgName("rest_damping_band_gain")->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
