// Parameter changes reach the engine in the same order and with the same result whichever thread
// makes them and whenever: before resume, between blocks, from another thread in the middle of a
// block, or as part of a program or chunk load. What the engine holds after the next block, what
// that block puts out and what the editor shows at the end are those of the single-thread order (a
// change another thread makes is applied with the latest value of its index, so the editor may not
// hear of the values in between).

#include "plug_fixture.h"
#include "threads_label.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

namespace {

// The changes of one test: the host's parameters, an equaliser band, and the two replay switches,
// whose order matters (each switches the other off; a refused reverse request is answered with 0).
const std::vector<std::pair<int32_t, float>> kChanges = {
    {kThresh, 0.3f},  {kDamping, 0.2f},       {kAttack, 0.3f}, {kDistortion, 0.5f},     {kDensity, 0.9f},
    {kDryWet, 0.25f}, {kOutGain, 0.75f},      {kLpType, 1.0f}, {kDistPost, 3 / 128.0f}, {32, 0.8f},
    {34, 0.0f},       {kReverseReplay, 1.0f}, {kReplay, 1.0f}, {kReverseReplay, 1.0f},  {kReplay, 0.0f},
    {kRelease, 0.6f},
};

struct EngineState {
    std::vector<float> stored;
    std::vector<float> scalars;
    std::vector<int64_t> choices;
    std::vector<float> block; // the output of the block after the changes
    bool operator==(const EngineState& o) const {
        return stored == o.stored && scalars == o.scalars && choices == o.choices && block == o.block;
    }
};

// A state chunk with the given values and a frozen hit of 20000 samples at 120 beats per minute,
// recorded at 44.1 kHz.
std::vector<unsigned char> chunkWithHit(CPlug* plug) {
    std::vector<unsigned char> chunk;
    auto be = [&chunk](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) chunk.push_back(static_cast<unsigned char>(v >> s));
    };
    auto le = [&chunk](float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        for (int s = 0; s < 32; s += 8) chunk.push_back(static_cast<unsigned char>(v >> s));
    };
    be(0x4BB4AA55u);
    be(1);
    be(kNumParams);
    be(44100);
    for (int32_t i = 0; i < kNumParams; ++i) le(plug->getParameter(i));
    be(20000);
    for (int i = 0; i < 20000; ++i) le(0.5f * std::sin(0.01f * static_cast<float>(i)));
    le(120.0f);
    return chunk;
}

class ThreadOrder : public PlugFixture {
public:
    // The table's rows drive the fixture from outside.
    using PlugFixture::editor;
    using PlugFixture::plug;
    using PlugFixture::run;
    using PlugFixture::start;

    EngineState snapshot(const std::vector<float>& out) {
        EngineState s;
        for (int32_t i = 0; i < kNumParams; ++i) s.stored.push_back(plug->getParameter(i));
        s.scalars = {plug->getThreshold(), plug->getDrive(),      plug->getDryTarget(),
                     plug->getWetTarget(), plug->getOutputGain(), plug->getBeatLength()};
        s.choices = {plug->isDistortionOn(), plug->getDistortionPosition(), plug->getLowpassType(),
                     plug->isReplayOn(), plug->isReverseOn()};
        s.block = out;
        return s;
    }
    // The last value the editor was told of each parameter it heard of.
    std::map<int32_t, float> parameterMessages() const {
        std::map<int32_t, float> out;
        for (const auto& r : editor.received)
            if (r.first < kNumParams) out[r.first] = r.second;
        return out;
    }
    static void applyChanges(CPlug* p) {
        for (const auto& c : kChanges) p->setParameter(c.first, c.second);
    }
    // Runs one block; `during` runs on another thread in the middle of it.
    std::vector<float> blockWithChangesFromAnotherThread(const std::function<void()>& during) {
        host.duringBlock = [&] { std::thread(during).join(); };
        return run(hitAt(512, 100));
    }
};

} // namespace

TEST_F(ThreadOrder, ChangesGiveTheSameStateWhicheverThreadMakesThem) {
    // The single-thread order: the changes made between two blocks on the audio thread.
    start();
    run(hitAt(512, 100));
    editor.received.clear();
    applyChanges(plug);
    const EngineState reference = snapshot(run(hitAt(512, 100)));
    const auto referenceMessages = parameterMessages();
    ASSERT_FALSE(reference.choices[3]) << "the last change switches replay off";
    ASSERT_EQ(reference.stored[kReverseReplay], 0.0f) << "refused: no reverse beat exists";

    struct Row {
        const char* name;
        std::function<std::vector<float>(ThreadOrder&)> run;
    };
    const Row rows[] = {
        {"from another thread during a block",
         [](ThreadOrder& t) {
             t.start();
             t.editor.received.clear();
             t.blockWithChangesFromAnotherThread([&t] { applyChanges(t.plug); });
             // Stored at once, applied at the start of the next block.
             EXPECT_EQ(t.plug->getParameter(kThresh), 0.3f);
             EXPECT_EQ(t.plug->getThreshold(), 0.5f);
             return t.run(hitAt(512, 100));
         }},
        {"from another thread between blocks",
         [](ThreadOrder& t) {
             t.start();
             t.run(hitAt(512, 100));
             t.editor.received.clear();
             std::thread([&t] { applyChanges(t.plug); }).join();
             return t.run(hitAt(512, 100));
         }},
    };
    for (const Row& row : rows) {
        TearDown();
        SetUp();
        const std::vector<float> out = row.run(*this);
        EXPECT_TRUE(snapshot(out) == reference) << row.name;
        EXPECT_EQ(parameterMessages(), referenceMessages) << row.name;
    }
}
THREADS_LABEL(ThreadOrder, ChangesGiveTheSameStateWhicheverThreadMakesThem);

// Before resume nothing processes: a change from another thread is applied at once, as on the
// thread that goes on to process.
TEST_F(ThreadOrder, ChangesBeforeResumeApplyAtOnce) {
    auto prepare = [this](bool otherThread) {
        plug->setSampleRate(44100.0f);
        plug->setBlockSize(512);
        if (otherThread)
            std::thread([this] { applyChanges(plug); }).join();
        else
            applyChanges(plug);
        EXPECT_EQ(plug->getThreshold(), 0.3f);
        plug->resume();
        return snapshot(run(hitAt(512, 100)));
    };
    const EngineState reference = prepare(false);
    TearDown();
    SetUp();
    EXPECT_TRUE(prepare(true) == reference);
}
THREADS_LABEL(ThreadOrder, ChangesBeforeResumeApplyAtOnce);

// After resume the audio thread is known only from its first block on. Until then a change from
// any thread is made at once, as before resume; a first block that begins while such a change is
// being made neither waits for it nor reads the engine: it is silent, and the next block plays
// with the change made.
TEST_F(ThreadOrder, AFirstBlockThatMeetsAChangeInProgressIsSilent) {
    struct BlockDuringChange : EditorRecorder {
        std::function<void()> onThreshold;
        void setParameter(int32_t index, float value) override {
            EditorRecorder::setParameter(index, value);
            if (index == kThresh && onThreshold) onThreshold();
        }
    } recorder;
    plug->setEditorParameters(&recorder);
    start();
    std::vector<float> during;
    recorder.onThreshold = [&] {
        // The change is being made on this thread: a host's audio thread starts its first block.
        std::thread([&] { during = run(hitAt(512, 100)); }).join();
    };
    std::thread([this] { plug->setParameter(kThresh, 0.3f); }).join();
    recorder.onThreshold = nullptr;
    EXPECT_EQ(plug->getThreshold(), 0.3f) << "made at once";
    ASSERT_EQ(during.size(), 512u);
    EXPECT_EQ(*std::max_element(during.begin(), during.end()), 0.0f);
    EXPECT_EQ(*std::min_element(during.begin(), during.end()), 0.0f);

    // The next block is the first one: it plays, and from then on other threads' changes queue.
    const std::vector<float> first = run(hitAt(512, 100));
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 0.0f);
    std::thread([this] { plug->setParameter(kThresh, 0.4f); }).join();
    EXPECT_EQ(plug->getThreshold(), 0.3f);
    run(hitAt(512, 100));
    EXPECT_EQ(plug->getThreshold(), 0.4f);
    plug->setEditorParameters(nullptr);
}
THREADS_LABEL(ThreadOrder, AFirstBlockThatMeetsAChangeInProgressIsSilent);

// A program or a chunk loaded on another thread while the audio runs: applied whole at the start
// of the next block, with the smoothers jumping to their targets as in a load on the audio thread.
TEST_F(ThreadOrder, LoadsFromAnotherThreadDuringABlock) {
    struct Load {
        const char* name;
        std::function<void(CPlug*, const std::vector<unsigned char>&)> apply;
    };
    const Load loads[] = {
        {"program", [](CPlug* p, const std::vector<unsigned char>&) { p->setProgram(0); }},
        {"chunk",
         [](CPlug* p, const std::vector<unsigned char>& chunk) {
             std::vector<unsigned char> copy(chunk);
             p->setChunk(copy.data(), static_cast<VstInt32>(copy.size()), false);
         }},
    };
    for (const Load& load : loads) {
        // The state to load: the changes, saved as a chunk (and as the program's values).
        TearDown();
        SetUp();
        start();
        applyChanges(plug);
        void* data = nullptr;
        const VstInt32 size = plug->getChunk(&data, false);
        const std::vector<unsigned char> chunk(static_cast<unsigned char*>(data),
                                               static_cast<unsigned char*>(data) + size);

        // Loaded between blocks on the audio thread...
        TearDown();
        SetUp();
        start();
        applyChanges(plug); // the program's values
        run(hitAt(512, 100));
        editor.received.clear();
        load.apply(plug, chunk);
        const EngineState reference = snapshot(run(hitAt(512, 100)));
        const auto referenceMessages = parameterMessages();

        // ...and from another thread in the middle of a block.
        TearDown();
        SetUp();
        start();
        applyChanges(plug);
        editor.received.clear();
        blockWithChangesFromAnotherThread([&] { load.apply(plug, chunk); });
        EXPECT_TRUE(snapshot(run(hitAt(512, 100))) == reference) << load.name;
        EXPECT_EQ(parameterMessages(), referenceMessages) << load.name;
    }
}
THREADS_LABEL(ThreadOrder, LoadsFromAnotherThreadDuringABlock);

// The editor renders a beat for a drag on its own thread and copies it out, as an export does,
// while the host resumes at other rates, which replaces the freeze storage: neither the render nor
// the copy ever reads storage that the resume released.
TEST_F(ThreadOrder, ExportRendersWhileResumeReplacesTheStorage) {
    start();
    std::vector<unsigned char> chunk = chunkWithHit(plug);
    ASSERT_EQ(plug->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()), false),
              static_cast<VstInt32>(chunk.size()));
    ASSERT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);

    std::atomic<bool> running{true};
    std::atomic<int> renders{0};
    std::atomic<int> unusable{0};
    std::thread editorThread([&] {
        std::vector<float> copy;
        while (running.load()) {
            int64_t frames = 0, channels = 0;
            float rate = 0.0f;
            for (bool fourBeats : {false, true})
                for (bool reverse : {false, true}) {
                    float** beat = plug->getDropBuffer(frames, channels, rate, fourBeats, false, reverse);
                    if (!beat || frames < 1 || (rate != 44100.0f && rate != 48000.0f)) {
                        ++unusable;
                        continue;
                    }
                    copy.assign(beat[0], beat[0] + frames);
                }
            ++renders;
        }
    });
    for (int k = 0; k < 6; ++k) {
        plug->suspend();
        plug->setSampleRate(k % 2 ? 44100.0f : 48000.0f);
        plug->resume();
    }
    while (renders.load() < 5) std::this_thread::yield();
    running.store(false);
    editorThread.join();
    EXPECT_EQ(plug->getFrozenLength(), 20000);
    EXPECT_EQ(unusable.load(), 0);
}
THREADS_LABEL(ThreadOrder, ExportRendersWhileResumeReplacesTheStorage);

// The channels that getDropBuffer hands out stay valid until its next call, also when a resume in
// between replaces the freeze storage; the next call renders from the new storage.
TEST_F(ThreadOrder, RenderedBeatOutlivesAResumeThatReplacesTheStorage) {
    start();
    std::vector<unsigned char> chunk = chunkWithHit(plug);
    ASSERT_EQ(plug->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()), false),
              static_cast<VstInt32>(chunk.size()));
    int64_t frames = 0, channels = 0;
    float rate = 0.0f;
    float** beat = plug->getDropBuffer(frames, channels, rate, true, false, false);
    ASSERT_NE(beat, nullptr);
    ASSERT_EQ(frames, 4 * 22050);
    const std::vector<float> rendered(beat[0], beat[0] + frames);

    plug->suspend();
    plug->setSampleRate(48000.0f);
    plug->resume();
    ASSERT_EQ(plug->getCapacity(), 480000);
    EXPECT_TRUE(std::equal(rendered.begin(), rendered.end(), beat[0]));

    float** next = plug->getDropBuffer(frames, channels, rate, true, false, false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(rate, 48000.0f);
    EXPECT_EQ(frames, 4 * 24000);
}
THREADS_LABEL(ThreadOrder, RenderedBeatOutlivesAResumeThatReplacesTheStorage);

// Right after resume the audio thread is not known yet and may be starting its first block while
// another thread automates: no change may reach the engine outside the audio thread meanwhile.
TEST_F(ThreadOrder, AutomationRightAfterResumeNeverRacesTheFirstBlock) {
    plug->setEditorParameters(nullptr); // the recorder is for one thread
    start();
    std::atomic<bool> changed{false};
    std::atomic<bool> running{true};
    std::thread automation([&] {
        for (unsigned step = 0; step < 300 && running.load(std::memory_order_relaxed); ++step) {
            plug->setParameter(static_cast<VstInt32>(step % 11), static_cast<float>(step * 7919u % 1000u) / 999.0f);
            // Relaxed: the first block is not ordered after these calls by anything of the test's.
            changed.store(true, std::memory_order_relaxed);
        }
    });
    while (!changed.load(std::memory_order_relaxed)) std::this_thread::yield();
    for (int block = 0; block < 8; ++block) run(hitAt(512, 100));
    running.store(false, std::memory_order_relaxed);
    automation.join();
    run(hitAt(512, 100));
    EXPECT_EQ(plug->getThreshold(), plug->getParameter(kThresh));
    EXPECT_EQ(plug->getOutputGain(), plug->paramToPlain(kOutGain, plug->getParameter(kOutGain)));
}
THREADS_LABEL(ThreadOrder, AutomationRightAfterResumeNeverRacesTheFirstBlock);

// The editor finishes a recording on its own thread while the audio thread runs and follows the
// host's tempo: the recording ended with its envelope, at the beat of that moment, and the calling
// thread makes the freeze at once; the audio thread replays the new hit from its next block.
TEST_F(ThreadOrder, FinishFreezeFromTheEditorThreadIsMadeByTheAudioThread) {
    const std::vector<float> silence(512, 0.0f);
    auto record = [&] {
        editor.received.clear();
        plug->setParameter(kMsgArmRecording, 1.0f);
        run(hitAt(512, 37));
        ASSERT_EQ(plug->getFreezeState(), CPlug::kFreezeRecording);
        for (int i = 0; i < 200 && editor.only(kMsgRecordingFinished).empty(); ++i) run(silence);
        ASSERT_FALSE(editor.only(kMsgRecordingFinished).empty());
    };
    start();
    record();

    // Asked for between blocks, the tempo moved since the recording ended.
    editor.received.clear();
    const int64_t length = plug->getRecordingLength();
    host.time.tempo = 100.0;
    run(silence);
    std::thread([this] { plug->finishFreeze(); }).join();
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);
    EXPECT_EQ(plug->getFrozenLength(), length);
    EXPECT_EQ(plug->getReverseLength(), 22050);
    EXPECT_FLOAT_EQ(plug->getTempoAtFreeze(), 120.0f);
    EXPECT_EQ(editor.only(kMsgFrozenReady).size(), 1u);
    editor.received.clear();
    run(silence);
    EXPECT_TRUE(editor.only(kMsgRecordingFinished).empty());

    // Asked for while blocks run, the tempo changing with every block.
    host.time.tempo = 120.0;
    run(silence);
    record();
    std::atomic<bool> asked{false};
    std::thread ui([&] {
        plug->finishFreeze();
        asked.store(true, std::memory_order_relaxed);
    });
    // Blocks go on until the request has been made and 400 more have run, so that an editor thread
    // the scheduler starts late on a busy machine still asks while blocks run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int block = 0, after = 0; after < 400 && plug->getFreezeState() != CPlug::kFreezeFrozen &&
                                   std::chrono::steady_clock::now() < deadline;
         ++block) {
        if (asked.load(std::memory_order_relaxed)) ++after;
        host.time.tempo = block % 2 ? 120.0 : 121.0;
        run(silence);
    }
    ui.join();
    EXPECT_TRUE(asked.load());
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);
    EXPECT_GT(plug->getReverseLength(), 0);
}
THREADS_LABEL(ThreadOrder, FinishFreezeFromTheEditorThreadIsMadeByTheAudioThread);
