// The freeze and the replay as the user meets them while audio blocks run in real time on a thread
// of their own, and after the host stopped them with the plug-in still resumed: a FREEZE click is
// never swallowed, the labels follow a restored state, a host thread and the editor racing on one
// index end agreeing, and the beat marker follows the envelope with no block running.

#include "realtime_editor.h"

#include <functional>
#include <random>

namespace editortest {
namespace {

constexpr int kIdleMs = 16;

class EditorFreeze : public RealtimeEditor {
protected:
    // Blocks of 512 frames at 44.1 kHz, at 120 beats per minute.
    void SetUp() override {
        RealtimeEditor::SetUp();
        if (HasFatalFailure()) return;
        host().time.tempo = 120.0;
        host().time.flags = kVstTempoValid;
        restart(44100.0f, 512);
    }
    void idles(int n) {
        for (int i = 0; i < n; ++i) {
            idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
        }
    }
    // Idles until the engine's freeze state is the given one (or a few seconds passed).
    bool idleUntil(int32_t state) {
        for (int i = 0; i < 400; ++i) {
            if (plug()->getFreezeState() == state) return true;
            idles(1);
        }
        return plug()->getFreezeState() == state;
    }
    // Rounds of a host thread and the editor setting "Thresh" within about a microsecond, in either
    // order; settle() then runs what the host runs next. Answers the rounds that end with the stored
    // value, the engine and the editor's control apart.
    int racesApart(int rounds, const std::function<void()>& settle) {
        std::mt19937 random(3);
        int apart = 0;
        for (int r = 0; r < rounds; ++r) {
            const float host = static_cast<float>(random() % 1000) / 1000.0f;
            const float user = static_cast<float>(random() % 1000) / 1000.0f;
            std::atomic<bool> go{false};
            std::thread other([&] {
                while (!go.load()) {
                }
                plug()->setParameter(kThresh, host);
            });
            go.store(true);
            plug()->setParameterFromEditor(kThresh, user);
            other.join();
            settle();
            const float stored = plug()->getParameter(kThresh);
            const bool agree = plug()->getThreshold() == stored && control(kRowThreshold)->getValue() == stored;
            apart += agree ? 0 : 1;
        }
        return apart;
    }
};

// The idle that finishes a recording freezes it at once; a FREEZE click right after it, before the
// next block, arms a new recording that no block overrides, with blocks running and stopped.
TEST_F(EditorFreeze, AFreezeClickAfterTheFinishingIdleIsNeverSwallowed) {
    for (bool blocksStop : {false, true}) {
        SCOPED_TRACE(blocksStop ? "blocks stopped" : "blocks running");
        startBlocks(kIdleMs);
        click(kRowFreeze);
        audio->hitOnce();
        // The recording ends with its envelope; no idle runs meanwhile.
        for (int i = 0; i < 400 && plug()->getFreezeState() != CPlug::kFreezeRecorded; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(plug()->getFreezeState(), CPlug::kFreezeRecorded);
        if (blocksStop) stopBlocks();
        // The idle that sees kMsgRecordingFinished freezes the recording.
        for (int i = 0; i < 50 && plug()->getFreezeState() != CPlug::kFreezeFrozen; ++i) idle();
        ASSERT_EQ(plug()->getFreezeState(), CPlug::kFreezeFrozen);
        click(kRowFreeze);
        EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeArmed);
        if (!blocksStop) idleWhileBlocks(4, kIdleMs);
        idles(3);
        EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeArmed);
        EXPECT_TRUE(visible(kRowWaitingLabel));
        EXPECT_TRUE(visible(kRowCancel));
        for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) EXPECT_FALSE(visible(row)) << row;
        click(kRowCancel);
        idles(1);
        if (blocksStop) audio.reset(new AudioBlocks(*plug(), 44100.0f, 512));
    }
}

// A state restored while a recording is armed, and while one runs, with the editor open: the labels
// show the restored frozen hit, as the engine holds it.
TEST_F(EditorFreeze, TheLabelsFollowARestoreWhileArmedOrRecording) {
    for (bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "recording" : "armed");
        startBlocks(kIdleMs);
        click(kRowFreeze);
        if (recording) {
            audio->hitOnce();
            ASSERT_TRUE(idleUntil(CPlug::kFreezeRecording));
            idles(2);
            EXPECT_TRUE(visible(kRowRecordingLabel));
        } else {
            EXPECT_TRUE(visible(kRowWaitingLabel));
        }
        std::thread([&] { ASSERT_TRUE(restoreHit(*plug(), testHit(24000), 120.0f)); }).join();
        idleWhileBlocks(3, kIdleMs);
        EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeFrozen);
        for (int64_t row : {kRowWaitingLabel, kRowCancel, kRowDotWalk, kRowRecordingLabel})
            EXPECT_FALSE(visible(row)) << row;
        for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) EXPECT_TRUE(visible(row)) << row;
    }
}

// A host thread and the editor set the same parameter within about a microsecond, in either order,
// and a host thread switches replay then reverse replay within one block: once the calls have
// returned and a block has run, the stored value, the engine and the editor agree.
TEST_F(EditorFreeze, AHostThreadAndTheEditorRacingOnOneIndexEndAgreeing) {
    ASSERT_TRUE(restoreHit(*plug(), testHit(24000), 120.0f));
    gui()->close();
    open();
    startBlocks(kIdleMs);
    const int rounds = 40;
    const int apart = racesApart(rounds, [&] {
        idleWhileBlocks(2, 2);
        idle();
    });
    EXPECT_EQ(apart, 0) << "of " << rounds;

    std::thread([&] {
        plug()->setParameter(kReplay, 1.0f);
        plug()->setParameter(kReverseReplay, 1.0f);
    }).join();
    idleWhileBlocks(2, kIdleMs);
    idle();
    EXPECT_EQ(plug()->getParameter(kReplay), 0.0f);
    EXPECT_EQ(plug()->getParameter(kReverseReplay), 1.0f);
    EXPECT_TRUE(plug()->isReplayOn());
    EXPECT_TRUE(plug()->isReverseOn());
    EXPECT_FLOAT_EQ(control(kRowReplay)->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(control(kRowReverseReplay)->getValue(), 1.0f);
    EXPECT_FALSE(visible(kRowFreeze));
}

// The same race while no block takes the changes: with the plug-in suspended, and resumed before its
// first block. The changes are made at once, one thread at a time: after the calls and the editor's
// idle, the stored value, the engine and the editor agree; so they do once blocks have run.
TEST_F(EditorFreeze, AHostThreadAndTheEditorRacingWhileNoBlockRunsEndAgreeing) {
    for (bool resumed : {false, true}) {
        SCOPED_TRACE(resumed ? "resumed, before the first block" : "suspended");
        plug()->suspend();
        if (resumed) plug()->resume();
        const int rounds = 200;
        EXPECT_EQ(racesApart(rounds, [&] { idle(); }), 0) << "of " << rounds;
        if (!resumed) plug()->resume();
        audio.reset(new AudioBlocks(*plug(), 44100.0f, 512));
        startBlocks(kIdleMs);
        idle();
        const float stored = plug()->getParameter(kThresh);
        EXPECT_EQ(plug()->getThreshold(), stored);
        EXPECT_EQ(control(kRowThreshold)->getValue(), stored);
        stopBlocks();
    }
}

// With the blocks stopped, the envelope view's beat marker follows an Attack, Hold or Release change
// at once, from the editor and (at the next idle) from a host thread.
TEST_F(EditorFreeze, WithBlocksStoppedTheBeatMarkerFollowsTheEnvelope) {
    // An envelope longer than the beat, so that the marker shows inside it.
    for (int32_t index : {kAttack, kHold, kRelease}) plug()->setParameterFromEditor(index, 0.7f);
    startBlocks(kIdleMs);
    idleWhileBlocks(4, kIdleMs); // the host's tempo reaches the marker
    stopBlocks();
    idles(2);
    CADSHRView* view = gui()->getEnvelopeView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isMarkerVisible());
    int64_t offset = view->getMarkerOffset();
    for (int32_t index : {kAttack, kHold, kRelease}) {
        SCOPED_TRACE(index);
        plug()->setParameterFromEditor(index, 0.9f);
        EXPECT_NE(view->getMarkerOffset(), offset) << "from the editor";
        offset = view->getMarkerOffset();
        std::thread([&] { plug()->setParameter(index, 0.6f); }).join();
        idle();
        EXPECT_NE(view->getMarkerOffset(), offset) << "from a host thread";
        offset = view->getMarkerOffset();
    }
}

} // namespace
} // namespace editortest
