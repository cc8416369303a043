// The frozen hit survives what a host and a user do meanwhile: a new recording that is cancelled at
// any moment or never finished, a save during a recording, a rate change; the freeze state moves in
// one atomic step each, so no FREEZE or cancel is lost; and the host hears of a finished freeze.

#include "plug_fixture.h"
#include "plugin/hit_resample.h"
#include "plugin/state_chunk.h"
#include "run_divisor.h"
#include "threads_label.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

namespace {


class FreezeState : public PlugFixture {
protected:
    static std::vector<float> silence(std::size_t n) { return std::vector<float>(n, 0.0f); }
    // Arms, records one hit of the given height and runs blocks until the recording has ended.
    void recordEnded(float height) {
        plug->setParameter(kMsgArmRecording, 1.0f);
        run(hitAt(512, 37, height));
        ASSERT_EQ(plug->getFreezeState(), CPlug::kFreezeRecording);
        for (int i = 0; i < 200 && plug->getFreezeState() == CPlug::kFreezeRecording; ++i) run(silence(512));
        ASSERT_EQ(plug->getFreezeState(), CPlug::kFreezeRecorded);
    }
    void unlatch() {
        for (int i = 0; i < 400 && plug->isLatched(); ++i) run(silence(512));
    }
    std::vector<float> frozen() const {
        return std::vector<float>(plug->getFrozenSamples(), plug->getFrozenSamples() + plug->getFrozenLength());
    }
    std::vector<float> reverse() const {
        return std::vector<float>(plug->getReverseSamples(), plug->getReverseSamples() + plug->getReverseLength());
    }
    // The hit a chunk of the plug-in holds now, and its rate field.
    std::vector<float> savedHit(uint32_t* rate = nullptr) {
        void* data = nullptr;
        const VstInt32 size = plug->getChunk(&data, false);
        ChunkReader reader(static_cast<const unsigned char*>(data), static_cast<uint64_t>(size));
        EXPECT_TRUE(reader.readHeader());
        if (rate) *rate = reader.sampleRate();
        uint32_t length = 0;
        std::vector<float> hit;
        if (!reader.frozenLength(length) || !reader.hasHitAndTempo(length)) return hit;
        for (uint32_t i = 0; i < length; ++i) hit.push_back(reader.hitSample(i));
        return hit;
    }
};

} // namespace

// A save while a new recording runs holds the hit frozen before; one after the recording ended holds
// the new hit whole, also with no editor to finish it, and so does a first recording.
TEST_F(FreezeState, ASaveHoldsTheFrozenHitOrTheFinishedOneNeverAPartialOne) {
    plug->setEditorParameters(nullptr);
    start();
    const int displayUpdates = host.displayUpdates.load(); // the program applied at resume
    recordEnded(0.9f);
    // The first recording, finished by the save itself.
    const int64_t first = plug->getRecordingLength();
    const std::vector<float> firstSaved = savedHit();
    EXPECT_EQ(static_cast<int64_t>(firstSaved.size()), first);
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);
    const std::vector<float> old = frozen();
    EXPECT_EQ(firstSaved, old);
    unlatch();

    plug->setParameter(kMsgArmRecording, 1.0f);
    run(hitAt(512, 37, 0.7f));
    ASSERT_EQ(plug->getFreezeState(), CPlug::kFreezeRecording);
    EXPECT_EQ(savedHit(), old) << "during the recording";
    EXPECT_EQ(frozen(), old);
    for (int i = 0; i < 200 && plug->getFreezeState() == CPlug::kFreezeRecording; ++i) run(silence(512));
    ASSERT_EQ(plug->getFreezeState(), CPlug::kFreezeRecorded);
    const int64_t ended = plug->getRecordingLength();
    // Blocks go on without an editor: the recording keeps its length.
    run(silence(4096));
    EXPECT_EQ(plug->getRecordingLength(), ended);
    const std::vector<float> second = savedHit();
    EXPECT_EQ(static_cast<int64_t>(second.size()), ended);
    EXPECT_NE(second, old);
    EXPECT_EQ(frozen(), second);
    EXPECT_EQ(host.displayUpdates.load(), displayUpdates) << "a save is not told that the state it saves changed";
}

// The host hears of a finished freeze and of a cancel that brings the frozen hit back, as of other
// changes a save must keep; the hit frozen before is what the cancel leaves.
TEST_F(FreezeState, TheHostIsToldWhenTheFrozenHitChanges) {
    start();
    const int displayUpdates = host.displayUpdates.load(); // the program applied at resume
    recordEnded(0.9f);
    std::thread([this] { plug->finishFreeze(); }).join(); // the editor's idle
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);
    EXPECT_EQ(host.displayUpdates.load(), displayUpdates + 1);
    const std::vector<float> old = frozen();
    unlatch();
    recordEnded(0.7f);
    plug->setParameter(kMsgCancelRecording, 1.0f);
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);
    EXPECT_EQ(frozen(), old);
    EXPECT_EQ(host.displayUpdates.load(), displayUpdates + 2);
    // What was cancelled is never frozen later.
    plug->finishFreeze();
    EXPECT_EQ(frozen(), old);
}

// Cancel at random moments after FREEZE, the blocks running on a thread of their own with a hit
// every half second: armed, recording or ended, the hit frozen before stays, in the engine and in
// the saved chunk, after every cancel.
TEST_F(FreezeState, ACancelAtAnyMomentLeavesTheFrozenHitAsItWas) {
    plug->setEditorParameters(nullptr);
    start(44100.0f, 512);
    recordEnded(0.9f);
    plug->finishFreeze();
    const std::vector<float> old = frozen();
    const std::vector<float> oldReverse = reverse();
    ASSERT_FALSE(old.empty());
    unlatch();

    std::atomic<bool> running{true};
    std::thread audio([&] {
        std::vector<float> in(512), outL(512), outR(512);
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        auto next = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds(11610);
        for (int64_t block = 0; running.load(std::memory_order_relaxed); ++block) {
            std::fill(in.begin(), in.end(), 0.0f);
            if (block % 43 == 0)
                for (int i = 100; i < 164; ++i) in[static_cast<std::size_t>(i)] = i % 2 ? -0.9f : 0.9f;
            plug->processReplacing(inputs, outputs, 512);
            next += period;
            std::this_thread::sleep_until(next);
        }
    });
    std::mt19937 random(7);
    std::uniform_int_distribution<int> wait(0, 700);
    const int rounds = 24;
    int survived = 0, startedBefore = 0;
    for (int r = 0; r < rounds; ++r) {
        plug->setParameter(kMsgArmRecording, 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
        if (plug->getFreezeState() != CPlug::kFreezeArmed) ++startedBefore;
        plug->setParameter(kMsgCancelRecording, 1.0f);
        const bool same = frozen() == old && reverse() == oldReverse && savedHit() == old &&
                          plug->getFreezeState() == CPlug::kFreezeFrozen;
        survived += same ? 1 : 0;
    }
    running.store(false);
    audio.join();
    std::printf("[ cancel ] the frozen hit survived %d of %d cancels (%d after a recording began)\n", survived,
                rounds, startedBefore);
    EXPECT_EQ(survived, rounds);
    EXPECT_GT(startedBefore, 0) << "no cancel met a recording";
}
THREADS_LABEL(FreezeState, ACancelAtAnyMomentLeavesTheFrozenHitAsItWas);

// Arm and cancel raced against the audio thread's latch, triggers coming every few blocks: once a
// cancel has returned, no recording is under way or starts.
TEST_F(FreezeState, ArmAndCancelRacedAgainstTheLatchNeverRecordAfterTheCancel) {
    plug->setEditorParameters(nullptr);
    start(44100.0f, 32);
    load(kThresh, 0.895f); // a hit of 0.9 latches for about four blocks of 32 frames
    std::atomic<bool> running{true};
    std::atomic<int64_t> blocks{0};
    std::thread audio([&] {
        std::vector<float> in(32, 0.0f), outL(32), outR(32);
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        for (int64_t block = 0; running.load(std::memory_order_relaxed); ++block) {
            in[0] = block % 5 == 0 ? 0.9f : 0.0f;
            plug->processReplacing(inputs, outputs, 32);
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });
    while (blocks.load() < 10) std::this_thread::yield();
    int late = 0, recorded = 0;
    const int pairs = 200000 / kRunDivisor;
    for (int i = 0; i < pairs; ++i) {
        plug->setParameter(kMsgArmRecording, 1.0f);
        if (i % 3 == 0) std::this_thread::yield();
        recorded += plug->getFreezeState() == CPlug::kFreezeRecording ? 1 : 0;
        plug->setParameter(kMsgCancelRecording, 1.0f);
        const int32_t state = plug->getFreezeState();
        if (state != CPlug::kFreezeIdle && late == 0) std::printf("[ latch ] state %d after a cancel\n", state);
        late += state == CPlug::kFreezeIdle ? 0 : 1;
    }
    running.store(false);
    audio.join();
    std::printf("[ latch ] %d of %d cancels were overridden (%d arms met a recording)\n", late, pairs, recorded);
    EXPECT_EQ(late, 0);
}
THREADS_LABEL(FreezeState, ArmAndCancelRacedAgainstTheLatchNeverRecordAfterTheCancel);

namespace {

// The parameters of a chunk of the plug-in.
std::vector<float> chunkValues(CPlug& plug) {
    void* data = nullptr;
    const VstInt32 size = plug.getChunk(&data, false);
    ChunkReader reader(static_cast<const unsigned char*>(data), static_cast<uint64_t>(size));
    std::vector<float> values;
    if (!reader.readHeader()) return values;
    for (uint64_t i = 0; i < reader.count(); ++i) {
        float v = 0.0f;
        if (reader.value(i, v)) values.push_back(v);
    }
    return values;
}

// The editor's end of the path on the thread that runs the editor, as hosts load a preset from the
// open editor's thread; a hook sees each change it is told.
struct EditorThreadRecorder : EditorRecorder {
    std::thread::id editorThread = std::this_thread::get_id();
    std::function<void(int32_t)> onTell;
    bool isEditorThread() const override { return std::this_thread::get_id() == editorThread; }
    void setParameter(int32_t index, float value) override {
        EditorRecorder::setParameter(index, value);
        if (onTell) onTell(index);
    }
};

} // namespace

// A recording that ends on the audio thread while a chunk is being loaded is frozen after the load,
// not in its middle: a host that saves at once when it is told of a change (effGetChunk inside
// audioMasterUpdateDisplay) gets the state before the load or the state loaded, never a mix.
TEST_F(FreezeState, ARecordingEndingDuringALoadIsFrozenAfterTheLoadNotInItsMiddle) {
    EditorThreadRecorder ui;
    plug->setEditorParameters(&ui);
    start();
    auto onAudioThread = [](const std::function<void()>& blocks) { std::thread(blocks).join(); };
    plug->setParameter(kMsgArmRecording, 1.0f);
    onAudioThread([&] { run(hitAt(512, 37, 0.9f)); });
    ASSERT_EQ(plug->getFreezeState(), CPlug::kFreezeRecording);

    const std::vector<float> before = chunkValues(*plug);
    ASSERT_EQ(before.size(), static_cast<std::size_t>(kNumParams));
    void* data = nullptr;
    const VstInt32 size = plug->getChunk(&data, false);
    std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    std::vector<float> loaded = before;
    for (int32_t i : {kThresh, kDamping, kHold, kDensity, kDryWet, kOutGain}) {
        loaded[i] = 0.5f * before[i] + 0.25f;
        std::memcpy(&chunk[16 + 4 * i], &loaded[i], 4);
    }

    // The recording ends once the load has stored its first parameters.
    std::atomic<bool> ended{false};
    ui.onTell = [&](int32_t index) {
        if (index != kDamping || ended.exchange(true)) return;
        onAudioThread([&] {
            for (int i = 0; i < 400 && plug->getFreezeState() == CPlug::kFreezeRecording; ++i) run(silence(512));
        });
    };
    std::vector<std::vector<float>> savedWhenTold;
    host.onUpdateDisplay = [&] { savedWhenTold.push_back(chunkValues(*plug)); };
    ASSERT_EQ(plug->setChunk(chunk.data(), size, false), size);
    ui.onTell = nullptr;
    ASSERT_TRUE(ended.load());
    for (const std::vector<float>& saved : savedWhenTold)
        EXPECT_TRUE(saved == before || saved == loaded) << "a chunk saved in the middle of the load";

    // The next call off the audio thread freezes the recording, with the loaded values.
    savedWhenTold.clear();
    plug->finishFreeze();
    host.onUpdateDisplay = nullptr;
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);
    ASSERT_EQ(savedWhenTold.size(), 1u);
    EXPECT_EQ(savedWhenTold[0], loaded);
    EXPECT_GT(plug->getFrozenLength(), 0);
}
THREADS_LABEL(FreezeState, ARecordingEndingDuringALoadIsFrozenAfterTheLoadNotInItsMiddle);

// A hit of known content, restored at 44.1 kHz: moved to 48 and 96 kHz it keeps its length in
// seconds and its pitch within the resampler's error, the export names the rate of its samples,
// and the chunk gives the hit back as recorded, at its own rate.
TEST_F(FreezeState, TheHitKeepsItsOwnRateAcrossRateChanges) {
    // A 0.3 s tone of 1 kHz under a Hann window, as it would be sampled at any rate.
    auto tone = [](double rate) {
        const int64_t n = static_cast<int64_t>(0.3 * rate);
        std::vector<float> v(static_cast<std::size_t>(n));
        for (int64_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * t / 0.3);
            v[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * w * std::sin(2.0 * M_PI * 1000.0 * t));
        }
        return v;
    };
    plug->setEditorParameters(nullptr);
    start(44100.0f);
    const std::vector<float> original = tone(44100.0);
    {
        void* data = nullptr;
        const VstInt32 size = plug->getChunk(&data, false);
        std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        std::vector<unsigned char> withHit(chunkByteSize(kNumParams, static_cast<int64_t>(original.size())));
        float values[kNumParams];
        for (int i = 0; i < kNumParams; ++i) values[i] = plug->getParameter(i);
        writeChunk(withHit.data(), 44100, values, kNumParams, static_cast<int64_t>(original.size()),
                   original.data(), 120.0f);
        ASSERT_EQ(plug->setChunk(withHit.data(), static_cast<VstInt32>(withHit.size()), false),
                  static_cast<VstInt32>(withHit.size()));
    }
    for (double rate : {48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        plug->suspend();
        plug->setSampleRate(static_cast<float>(rate));
        plug->resume();
        const std::vector<float> expected = tone(rate);
        const std::vector<float> replayed = frozen();
        ASSERT_NEAR(static_cast<double>(replayed.size()), static_cast<double>(expected.size()), 1.0);
        double worst = 0.0;
        for (std::size_t i = 0; i < std::min(replayed.size(), expected.size()); ++i)
            worst = std::max(worst, std::fabs(static_cast<double>(replayed[i]) - expected[i]));
        std::printf("[ resample ] 44100 -> %.0f Hz: largest error %.2e (%.1f dB below the peak)\n", rate, worst,
                    20.0 * std::log10(worst / 0.5));
        EXPECT_LT(worst, 1e-4);
        int64_t frames = 0, channels = 0;
        float exportRate = 0.0f;
        float** hit = plug->getDropBuffer(frames, channels, exportRate, false, false, false);
        EXPECT_EQ(exportRate, static_cast<float>(rate));
        ASSERT_EQ(frames, static_cast<int64_t>(replayed.size()));
        EXPECT_TRUE(std::equal(replayed.begin(), replayed.end(), hit[0]));
        plug->getDropBuffer(frames, channels, exportRate, false, false, true);
        EXPECT_EQ(frames, static_cast<int64_t>(rate * 0.5)) << "the reverse beat is one beat at 120 BPM";
        uint32_t savedRate = 0;
        EXPECT_EQ(savedHit(&savedRate), original);
        EXPECT_EQ(savedRate, 44100u);
    }
    // Reopened at 44.1 kHz: the hit as it was.
    plug->suspend();
    plug->setSampleRate(44100.0f);
    plug->resume();
    EXPECT_EQ(frozen(), original);
    EXPECT_EQ(plug->getFrozenRate(), 44100.0);
}
