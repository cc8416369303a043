// Cost of the whole plug-in as a host sees it: the built module is loaded through dlopen and its
// entry point, started with the usual host sequence and fed 512-frame stereo blocks at 44.1 kHz
// with a hit every beat at 120 BPM. Times are reported per frame.
//
// BM_PeerComparison runs our module and a lean Freeverb (Debian's dpf-plugins-vst) in the same
// process on the same signal, alternating them round by round so that the drift of a shared
// machine hits both alike; the ratio of the medians is the figure to read. It does so at every
// kernel level the processor has, as does BM_BaselineComparison.
#include "engine/kernel_isa.h"
#include "platform/vst/aeffectx.h"
#include "plugin/state_chunk.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr float kRate = 44100.0f;
constexpr VstInt32 kBlock = 512;
constexpr int kBeatFrames = 22050; // one beat at 120 BPM
constexpr int kBurstFrames = 64;
constexpr VstInt32 kNumValues = 55;
constexpr VstInt32 kReplayIndex = 51;
constexpr int kRounds = 7;
constexpr int kBlocksPerRound = 1000;
const char* const kPeerPath = "/usr/lib/vst/MaFreeverb-vst.so";

// Silence follows one hit whose tail is still dying away; quiet has had no hit at all, so the chain
// holds nothing but zeros (as after a tail that has died away to exact zeros).
enum Mode { kLive, kReplay, kSilence, kQuiet };

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    static const VstTimeInfo time = [] {
        VstTimeInfo t{};
        t.sampleRate = kRate;
        t.tempo = 120.0;
        t.timeSigNumerator = 4;
        t.timeSigDenominator = 4;
        t.flags = kVstTransportPlaying | kVstTempoValid | kVstTimeSigValid;
        return t;
    }();
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetTime:
        return reinterpret_cast<VstIntPtr>(&time);
    case audioMasterGetSampleRate:
        return static_cast<VstIntPtr>(kRate);
    case audioMasterGetBlockSize:
        return kBlock;
    default:
        return 0;
    }
}

// One plug-in instance, opened, set to 44.1 kHz and 512 frames and resumed, with its own outputs.
class Instance {
public:
    explicit Instance(const char* path) : module_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (!module_) return;
        using Entry = AEffect* (*)(audioMasterCallback);
        auto entry = reinterpret_cast<Entry>(dlsym(module_, "VSTPluginMain"));
        if (!entry) entry = reinterpret_cast<Entry>(dlsym(module_, "main")); // older Linux modules
        AEffect* effect = entry ? entry(hostCallback) : nullptr;
        if (!effect || effect->magic != kEffectMagic || effect->numInputs > 2 || effect->numOutputs > 2)
            return;
        effect_ = effect;
        dispatch(effOpen);
        dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        dispatch(effSetBlockSize, 0, kBlock);
        dispatch(effMainsChanged, 0, 1);
    }
    ~Instance() {
        if (effect_) {
            dispatch(effMainsChanged, 0, 0);
            dispatch(effClose);
        }
        if (module_) dlclose(module_);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    explicit operator bool() const { return effect_ != nullptr; }
    AEffect* effect() const { return effect_; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }
    // Both inputs get the same samples.
    void process(const float* input) {
        float* in[2] = {const_cast<float*>(input), const_cast<float*>(input)};
        float* out[2] = {left_.data(), right_.data()};
        effect_->processReplacing(effect_, in, out, kBlock);
    }

private:
    void* module_;
    AEffect* effect_ = nullptr;
    std::vector<float> left_ = std::vector<float>(kBlock), right_ = std::vector<float>(kBlock);
};

// One beat of input, played in a loop: a short decaying 1 kHz burst peaking near 0.8, well above
// the default threshold of 0.5, then silence. Blocks straddle the beat at changing offsets.
class Signal {
public:
    explicit Signal(bool hits) : samples_(kBeatFrames + kBlock, 0.0f) {
        if (hits)
            for (int i = 0; i < kBurstFrames; ++i)
                samples_[i] = 0.9f * (1.0f - float(i) / kBurstFrames) *
                              std::sin(2.0f * 3.14159265f * 1000.0f * i / kRate);
        // The first block's worth again after the beat, so that every block reads on.
        std::copy(samples_.begin(), samples_.begin() + kBlock, samples_.begin() + kBeatFrames);
    }
    const float* next() {
        const float* block = samples_.data() + position_;
        position_ = (position_ + kBlock) % kBeatFrames;
        return block;
    }

private:
    std::vector<float> samples_;
    int position_ = 0;
};

// Restores a state holding a frozen one-second hit recorded at this rate and 120 BPM, with "Replay"
// on. True when the hit was taken (the saved state then holds it again).
bool loadFrozenHit(Instance& plug) {
    AEffect* effect = plug.effect();
    std::vector<float> values(kNumValues);
    for (VstInt32 i = 0; i < kNumValues; ++i) values[i] = effect->getParameter(effect, i);
    values[kReplayIndex] = 1.0f;
    std::vector<float> hit(static_cast<size_t>(kRate));
    uint32_t noise = 12345;
    for (size_t i = 0; i < hit.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        hit[i] = (float(noise >> 8) / float(1u << 24) - 0.5f) * std::exp(-float(i) / 8000.0f);
    }
    std::vector<unsigned char> chunk(chunkByteSize(kNumValues, int64_t(hit.size())));
    writeChunk(chunk.data(), uint32_t(kRate), values.data(), kNumValues, int64_t(hit.size()), hit.data(),
               120.0f);
    const auto size = VstIntPtr(chunk.size());
    if (plug.dispatch(effSetChunk, 0, size, chunk.data()) != size) return false;
    // The values are applied in index order, and "ReverseReplay" at 0 after "Replay" switches replay
    // off again, as after any load; the host's automation of "Replay" turns it on.
    effect->setParameter(effect, kReplayIndex, 1.0f);
    void* saved = nullptr;
    return plug.dispatch(effGetChunk, 0, 0, &saved) == size;
}

// Brings an instance to the state its mode measures: a frozen hit to replay (ours only), or the tail
// of one hit dying away into silence, where a reverb without denormal care slows down.
bool prepare(Instance& plug, Mode mode, bool ours) {
    if (!plug) return false;
    if (mode == kReplay && ours) return loadFrozenHit(plug);
    if (mode == kSilence) plug.process(Signal(true).next());
    return true;
}

void reportPerFrame(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kBlock);
    // Shown as the time per frame, e.g. "52.1ns".
    state.counters["time/frame"] = benchmark::Counter(kBlock, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void BM_PluginProcess(benchmark::State& state, Mode mode) {
    Instance plug(BONGROVE_MODULE_PATH);
    if (!prepare(plug, mode, true)) {
        state.SkipWithError("module did not load or did not take the frozen hit");
        return;
    }
    Signal signal(mode != kSilence && mode != kQuiet);
    for (auto _ : state) {
        plug.process(signal.next());
        benchmark::ClobberMemory();
    }
    reportPerFrame(state);
}
BENCHMARK_CAPTURE(BM_PluginProcess, live, kLive);
BENCHMARK_CAPTURE(BM_PluginProcess, replay, kReplay);
BENCHMARK_CAPTURE(BM_PluginProcess, silence, kSilence);
BENCHMARK_CAPTURE(BM_PluginProcess, quiet, kQuiet);

double nsPerFrame(Instance& plug, Signal& signal, int blocks) {
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b) plug.process(signal.next());
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (double(blocks) * kBlock);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Copies of modules, each loaded at the kernel level that BONGROVE_KERNEL_LEVEL names when it
// loads. A module once loaded stays loaded in this process (a library it brings in holds on to
// it), so every level gets copies of its own, which load afresh; they are removed at the end.
class LevelCopies {
public:
    LevelCopies() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bongrove-bench-XXXXXX";
        if (mkdtemp(pattern.data())) folder_ = pattern;
    }
    ~LevelCopies() {
        for (const std::string& f : files_) unlink(f.c_str());
        if (!folder_.empty()) rmdir(folder_.c_str());
    }
    LevelCopies(const LevelCopies&) = delete;
    LevelCopies& operator=(const LevelCopies&) = delete;

    // The path of a new copy of the module at `from`, or an empty one when it could not be made.
    std::string copy(const char* from, const std::string& name) {
        if (folder_.empty()) return {};
        const std::string to = folder_ + "/" + name;
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(to, std::ios::binary);
        out << in.rdbuf();
        files_.push_back(to);
        return in && out.good() ? to : std::string();
    }

private:
    std::string folder_;
    std::vector<std::string> files_;
};

// Ours against another module, round by round, in each mode, at one kernel level (named in the
// counters); peerIsOurs prepares the other one as this plug-in.
bool compareAtLevel(benchmark::State& state, const std::string& level, const char* oursPath, const char* peerPath,
                    bool peerIsOurs) {
    const char* const names[] = {"live", "replay", "silence", "quiet"};
    for (Mode mode : {kLive, kReplay, kSilence, kQuiet}) {
        Instance ours(oursPath), peer(peerPath);
        if (!prepare(ours, mode, true) || !prepare(peer, mode, peerIsOurs)) {
            state.SkipWithError("a module did not load or did not take the frozen hit");
            return false;
        }
        const bool hits = mode != kSilence && mode != kQuiet;
        Signal oursSignal(hits), peerSignal(hits);
        nsPerFrame(ours, oursSignal, kBlocksPerRound / 4); // warm caches and branch predictors
        nsPerFrame(peer, peerSignal, kBlocksPerRound / 4);
        std::vector<double> oursTimes, peerTimes;
        for (int round = 0; round < kRounds; ++round) {
            oursTimes.push_back(nsPerFrame(ours, oursSignal, kBlocksPerRound));
            peerTimes.push_back(nsPerFrame(peer, peerSignal, kBlocksPerRound));
        }
        const double o = median(oursTimes), p = median(peerTimes);
        // The fastest rounds too: a busy machine only ever adds time, so their ratio is the
        // steadier one from run to run.
        const double ob = *std::min_element(oursTimes.begin(), oursTimes.end());
        const double pb = *std::min_element(peerTimes.begin(), peerTimes.end());
        const std::string name = level + " " + names[mode];
        state.counters[name + " ours ns/frame"] = o;
        state.counters[name + " peer ns/frame"] = p;
        state.counters[name + " ours/peer"] = o / p;
        state.counters[name + " fastest ours/peer"] = ob / pb;
        std::printf("%-6s %-8s ours %7.2f ns/frame   peer %7.2f ns/frame   ours/peer %.3f   fastest rounds %.3f\n",
                    level.c_str(), names[mode], o, p, o / p, ob / pb);
        std::fflush(stdout);
    }
    return true;
}

// compareAtLevel at every kernel level the processor has, from its own down to SSE2. The other
// module, when it is ours, is loaded at the same level, if it is a build that reads the variable.
void compareWith(benchmark::State& state, const char* peerPath, bool peerIsOurs) {
    const char* const before = std::getenv(kKernelLevelVariable);
    const std::string saved = before ? before : "";
    for (auto _ : state) {
        LevelCopies copies;
        for (int level = static_cast<int>(processorKernelLevel()); level >= 0; --level) {
            const std::string name = kernelLevelName(static_cast<KernelLevel>(level));
            setenv(kKernelLevelVariable, name.c_str(), 1);
            const std::string ours = copies.copy(BONGROVE_MODULE_PATH, name + "-ours.so");
            const std::string peer = peerIsOurs ? copies.copy(peerPath, name + "-other.so") : peerPath;
            if (ours.empty() || peer.empty()) {
                state.SkipWithError("could not copy a module for its kernel level");
                break;
            }
            if (!compareAtLevel(state, name, ours.c_str(), peer.c_str(), peerIsOurs)) break;
        }
    }
    if (before)
        setenv(kKernelLevelVariable, saved.c_str(), 1);
    else
        unsetenv(kKernelLevelVariable);
}

void BM_PeerComparison(benchmark::State& state) {
    if (access(kPeerPath, R_OK) != 0) {
        std::printf("peer %s is missing (package dpf-plugins-vst): comparison skipped\n", kPeerPath);
        state.SkipWithError("peer module missing");
        return;
    }
    compareWith(state, kPeerPath, false);
}
BENCHMARK(BM_PeerComparison)->Iterations(1)->Unit(benchmark::kMillisecond);

// With BONGROVE_BENCH_BASELINE naming another build of this plug-in (an older commit, say), the
// same rounds against it: the figure to read when a change has to prove itself on a busy machine.
void BM_BaselineComparison(benchmark::State& state) {
    const char* baseline = std::getenv("BONGROVE_BENCH_BASELINE");
    if (!baseline || access(baseline, R_OK) != 0) {
        state.SkipWithError("BONGROVE_BENCH_BASELINE names no readable module");
        return;
    }
    compareWith(state, baseline, true);
}
BENCHMARK(BM_BaselineComparison)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
