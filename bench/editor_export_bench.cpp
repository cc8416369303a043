// The export of a drop area as the user waits for it: the rendered beat written as a 24-bit WAV
// file through STK, on the user-interface thread, while an audio thread processes blocks.
//
// CPlug runs at 192 kHz and 24 beats per minute with a one-second hit restored from a chunk, so
// the four-beat loop fills the whole 10-second buffer: 1,920,000 frames. Each export writes into a
// temporary HOME; the file is removed outside the timed part.
// One exporter serves every export, as the editor keeps one for its whole life. Reported: real time per export
// (median and maximum over the repetitions, and the first export of the process), and the audio
// thread's longest block with and without exports running.
#include "editor/export/beat_export.h"
#include "plugin/plug.h"
#include "plugin/state_chunk.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kRate = 192000.0f;
constexpr double kTempo = 24.0;
constexpr VstInt32 kBlock = 512;
constexpr int64_t kFourBeatFrames = 1920000;

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    static const VstTimeInfo time = [] {
        VstTimeInfo t{};
        t.sampleRate = kRate;
        t.tempo = kTempo;
        t.flags = kVstTransportPlaying | kVstTempoValid;
        return t;
    }();
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterGetTime) return reinterpret_cast<VstIntPtr>(&time);
    return 0;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// One plug-in with a frozen hit, a temporary HOME and an audio thread that can run beside it.
class ExportRig {
public:
    ExportRig() {
        char pattern[] = "/tmp/bongrove-bench-XXXXXX";
        if (::mkdtemp(pattern)) home = pattern;
        ::mkdir((home + "/Documents").c_str(), 0755);
        plug = new CPlug(hostCallback);
        plug->setSampleRate(kRate);
        plug->setBlockSize(kBlock);
        plug->resume();
        runBlocks(4);
        restoreHit();
    }
    ~ExportRig() {
        stopAudio();
        delete exporter;
        delete plug;
        if (!home.empty()) ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    bool frozen() const { return plug->getFrozenLength() > 0; }

    // Exports the row's beat; answers the frame count written (0 on failure). The file is removed.
    // One exporter for the whole run, as the editor keeps one.
    int64_t exportOnce(bool four, bool reverse, double& seconds) {
        if (!exporter) exporter = new CBeatExporter(*plug, home.c_str(), nullptr);
        std::string path;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = exporter->exportBeat(four, reverse, path);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) return 0;
        int64_t frames = 0, channels = 0;
        CMultiFrames::readAudioFileInfo(path, frames, channels);
        ::unlink(path.c_str());
        return frames;
    }

    int64_t renderedFrames(bool four, bool reverse) {
        int64_t frames = 0, channels = 0;
        float rate = 0.0f;
        plug->getDropBuffer(frames, channels, rate, four, false, reverse);
        return frames;
    }

    void startAudio() {
        longestBlock.store(0.0);
        running.store(true);
        audio = std::thread([this] {
            std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
            float* inputs[2] = {in.data(), in.data()};
            float* outputs[2] = {outL.data(), outR.data()};
            while (running.load(std::memory_order_relaxed)) {
                const auto start = std::chrono::steady_clock::now();
                plug->processReplacing(inputs, outputs, kBlock);
                const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (s > longestBlock.load(std::memory_order_relaxed)) longestBlock.store(s);
                // About the pace of a real stream, so that the two threads share the machine.
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    double stopAudio() {
        running.store(false);
        if (audio.joinable()) audio.join();
        return longestBlock.load();
    }

private:
    void runBlocks(int n) {
        std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        for (int i = 0; i < n; ++i) plug->processReplacing(inputs, outputs, kBlock);
    }
    void restoreHit() {
        std::vector<float> values(55);
        for (int i = 0; i < 55; ++i) values[i] = plug->getParameter(i);
        std::vector<float> hit(static_cast<std::size_t>(kRate));
        for (std::size_t i = 0; i < hit.size(); ++i)
            hit[i] = 0.8f * std::exp(-static_cast<float>(i) / 40000.0f) * std::sin(0.01f * static_cast<float>(i));
        std::vector<unsigned char> chunk(chunkByteSize(55, static_cast<int64_t>(hit.size())));
        writeChunk(chunk.data(), static_cast<uint32_t>(kRate), values.data(), 55,
                   static_cast<int64_t>(hit.size()), hit.data(), static_cast<float>(kTempo));
        plug->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()), false);
    }

    std::string home;
    CPlug* plug = nullptr;
    CBeatExporter* exporter = nullptr;
    std::thread audio;
    std::atomic<bool> running{false};
    std::atomic<double> longestBlock{0.0};
};

ExportRig& rig() {
    static ExportRig instance;
    return instance;
}

double firstExportSeconds = -1.0;

void runExport(benchmark::State& state, bool four, bool reverse, int64_t expectedFrames) {
    ExportRig& r = rig();
    if (!r.frozen()) {
        state.SkipWithError("no frozen hit");
        return;
    }
    const int64_t rendered = r.renderedFrames(four, reverse);
    if (expectedFrames > 0 && rendered != expectedFrames) {
        state.SkipWithError("the rendering has not the expected length");
        return;
    }
    r.startAudio();
    double longest = 0.0;
    for (auto _ : state) {
        double seconds = 0.0;
        const int64_t frames = r.exportOnce(four, reverse, seconds);
        if (frames != rendered) {
            state.SkipWithError("the export wrote another frame count");
            break;
        }
        if (firstExportSeconds < 0.0) firstExportSeconds = seconds;
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
    }
    const double longestBlockWith = r.stopAudio();
    r.startAudio();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double longestBlockWithout = r.stopAudio();
    state.counters["frames"] = static_cast<double>(rendered);
    state.counters["longest_export_ms"] = longest * 1e3;
    state.counters["first_export_ms"] = firstExportSeconds * 1e3;
    state.counters["block_max_with_ms"] = longestBlockWith * 1e3;
    state.counters["block_max_without_ms"] = longestBlockWithout * 1e3;
}

void BM_ExportFourBeats(benchmark::State& state) { runExport(state, true, false, kFourBeatFrames); }
void BM_ExportHit(benchmark::State& state) { runExport(state, false, false, 0); }
void BM_ExportOneReverseBeat(benchmark::State& state) { runExport(state, false, true, 0); }

} // namespace

BENCHMARK(BM_ExportFourBeats)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
BENCHMARK(BM_ExportHit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_ExportOneReverseBeat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
