// Cost of one 512-frame block at 44.1 kHz while another thread automates the host parameters at a
// given rate: before each block (outside the timed part) a second thread queues the changes that
// the rate gives in one block's time (11.6 ms), cycling through the eleven host parameters with
// fresh values; the block then applies them and processes a hit train. Argument: changes a second
// (0, 10,000 and 100,000); a block applies each changed parameter once, with its latest value.
//
// BM_ParameterChange: the cost of one change of one parameter (each of the 55, by index), made on
// the audio thread between blocks, where it is applied at once: stored, converted and handed to the
// engine. Every call alternates between two values, so each is a change; no hit runs, so the
// envelopes compute their coefficients at once.
//
// BM_BlockWithGlide: the block with every setting at rest, and with one setting on its glide to a
// new value: before each block the setting is moved again (between two values), so that every block
// is a block of its glide. The blocks carry a noise hit every half second, the rest of the time its
// reverb tail.
#include "plugin/param_table.h"
#include "plugin/plug.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>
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

// A thread of the host's that makes a batch of parameter changes whenever it is asked to.
class Automation {
public:
    explicit Automation(CPlug& plug) : thread([this, &plug] { run(plug); }) {}
    ~Automation() {
        quit = true;
        thread.join();
    }
    // Queues `count` changes from the other thread and returns once they are made.
    void queue(int count) {
        pending.store(count, std::memory_order_release);
        while (pending.load(std::memory_order_acquire) != 0) std::this_thread::yield();
    }

private:
    void run(CPlug& plug) {
        unsigned step = 0;
        while (!quit.load(std::memory_order_relaxed)) {
            const int count = pending.load(std::memory_order_acquire);
            if (count == 0) {
                std::this_thread::yield();
                continue;
            }
            for (int i = 0; i < count; ++i, ++step)
                plug.setParameter(static_cast<VstInt32>(step % 11u), static_cast<float>((step * 7919u) % 1000u) / 1000.0f);
            pending.store(0, std::memory_order_release);
        }
    }

    std::atomic<int> pending{0};
    std::atomic<bool> quit{false};
    std::thread thread;
};

// The plug-in at 44.1 kHz and 512 frames, resumed, with a block of input and outputs for it.
struct StartedPlug {
    StartedPlug() : plug(hostCallback) {
        plug.setSampleRate(kRate);
        plug.setBlockSize(kBlock);
        plug.resume();
    }
    // The next block of a hit train: one decaying hit every half second.
    void fill() {
        for (VstInt32 i = 0; i < kBlock; ++i, ++frame) {
            const int64_t t = frame % 22050;
            in[static_cast<std::size_t>(i)] = t < 441 ? 0.8f * std::exp(-static_cast<float>(t) / 100.0f) : 0.0f;
        }
    }
    void process() {
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        plug.processReplacing(inputs, outputs, kBlock);
    }
    CPlug plug;
    std::vector<float> in = std::vector<float>(kBlock), outL = std::vector<float>(kBlock),
                       outR = std::vector<float>(kBlock);
    int64_t frame = 0;
};

void BM_BlockUnderAutomation(benchmark::State& state) {
    const int perBlock = static_cast<int>(std::lround(static_cast<double>(state.range(0)) * kBlock / kRate));
    StartedPlug started;
    CPlug& plug = started.plug;
    started.fill();
    started.process(); // this thread is the audio thread from now on
    Automation automation(plug);
    for (auto _ : state) {
        state.PauseTiming();
        started.fill();
        if (perBlock > 0) automation.queue(perBlock);
        state.ResumeTiming();
        started.process();
        benchmark::DoNotOptimize(started.outL.data());
    }
    state.counters["changes/block"] = perBlock;
}
// Two values of a parameter, each a change from the other, that keep the plug-in as it is otherwise:
// the switches go on and off, the distortion between its positions before and after the reverb.
std::pair<float, float> changeValues(VstInt32 index) {
    switch (index) {
    case kReplay:
    case kReverseReplay:
    case kLpType:
        return {0.0f, 1.0f};
    case kDistPost:
        return {1.0f / 128, 2.0f / 128};
    default:
        return {0.3f, 0.7f};
    }
}

void BM_ParameterChange(benchmark::State& state) {
    const auto index = static_cast<VstInt32>(state.range(0));
    StartedPlug started;
    started.process(); // this thread is the audio thread from now on
    const std::pair<float, float> values = changeValues(index);
    bool second = false;
    for (auto _ : state) {
        started.plug.setParameter(index, second ? values.second : values.first);
        second = !second;
    }
    state.SetLabel(kParamTable[index].name);
}
BENCHMARK(BM_ParameterChange)->DenseRange(0, kNumParams - 1)->ArgName("index")->MinTime(0.1);

BENCHMARK(BM_BlockUnderAutomation)->Arg(0)->Arg(10000)->Arg(100000)->ArgName("changes_per_s")
    ->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3)->ReportAggregatesOnly(true);

// The setting that moves: none (at rest), or one of these, between two values.
struct Moving {
    int32_t index;
    float a, b;
};
const Moving kMoving[] = {
    {-1, 0.0f, 0.0f},                          // at rest
    {kDamping, 0.2f, 0.8f},                    // the damping lowpass
    {eqParam(1, CParamEq::kGain), 0.3f, 0.9f}, // an equaliser band
    {kOutGain, 0.4f, 0.6f},                    // the output gain
};

void BM_BlockWithGlide(benchmark::State& state) {
    const Moving moving = kMoving[state.range(0)];
    StartedPlug started;
    std::vector<float>& in = started.in;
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
    started.process(); // this thread is the audio thread from now on
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        if (moving.index >= 0) started.plug.setParameter(moving.index, (flip = !flip) ? moving.b : moving.a);
        started.process();
        benchmark::DoNotOptimize(started.outL.data());
    }
}
BENCHMARK(BM_BlockWithGlide)->DenseRange(0, 3)->ArgName("rest_damping_band_gain")->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

// A flood: a host thread calls setParameter without pause at a given rate (10,000 and 100,000 calls
// a second, the host parameters in turn) while the blocks run in real time on the benchmark's
// thread, 512 frames at 44.1 kHz each. Each block is timed alone; the counters give the 99th
// percentile and the longest block, in microseconds.
void BM_BlockUnderFlood(benchmark::State& state) {
    const double perSecond = static_cast<double>(state.range(0));
    StartedPlug started;
    started.fill();
    started.process(); // this thread is the audio thread from now on
    CPlug& plug = started.plug;
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> quit{false};
    std::thread flood([&] {
        const Clock::time_point start = Clock::now();
        uint64_t made = 0;
        unsigned step = 0;
        while (!quit.load(std::memory_order_relaxed)) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            const uint64_t due = static_cast<uint64_t>(elapsed * perSecond);
            for (; made < due; ++made, ++step)
                plug.setParameter(static_cast<VstInt32>(step % 11u), static_cast<float>((step * 7919u) % 1000u) / 1000.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    const auto period = std::chrono::microseconds(static_cast<int64_t>(1e6 * kBlock / kRate));
    std::vector<double> seconds;
    Clock::time_point next = Clock::now();
    for (auto _ : state) {
        started.fill();
        const Clock::time_point begin = Clock::now();
        started.process();
        const double took = std::chrono::duration<double>(Clock::now() - begin).count();
        benchmark::DoNotOptimize(started.outL.data());
        state.SetIterationTime(took);
        seconds.push_back(took);
        next += period;
        std::this_thread::sleep_until(next);
    }
    quit.store(true);
    flood.join();
    std::sort(seconds.begin(), seconds.end());
    if (!seconds.empty()) {
        state.counters["p99_us"] = 1e6 * seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)];
        state.counters["max_us"] = 1e6 * seconds.back();
    }
}
BENCHMARK(BM_BlockUnderFlood)->Arg(10000)->Arg(100000)->ArgName("calls_per_s")->UseManualTime()
    ->Unit(benchmark::kMicrosecond)->Iterations(400);

} // namespace
