// The editor while a host thread and an audio thread call its parameter setter as fast as they can
// and the user-interface thread idles, edits a knob, undoes and redoes. Built alone with
// ThreadSanitizer in scripts/test.sh; in the normal build it checks the values that arrive.

#include "open_editor.h"

#include "plugin/param_table.h"

#include <atomic>
#include <thread>

namespace editortest {
namespace {

class EditorThreads : public LiveEditor {};

float hostValue(int32_t index, int round) {
    return static_cast<float>((index * 7 + round) % 101) / 100.0f;
}

TEST_F(EditorThreads, HostAndAudioThreadsOnlyHandOverValues) {
    std::atomic<bool> userDone{false};
    std::atomic<int> lastRound{0};
    std::thread host([&] {
        int round = 0;
        while (!userDone.load(std::memory_order_acquire)) {
            for (int32_t i = 0; i < kNumParams; ++i) gui()->setParameter(i, hostValue(i, round));
            ++round;
        }
        // One last round after the user's edits: these values are what the knobs show at the end.
        for (int32_t i = 0; i < kNumParams; ++i) gui()->setParameter(i, hostValue(i, round));
        lastRound.store(round);
    });
    std::thread audio([&] {
        int n = 0;
        while (!userDone.load(std::memory_order_acquire)) {
            gui()->setParameter(kMsgInputLevel, (n % 10) / 10.0f);
            gui()->setParameter(kMsgOutputLevel, (n % 7) / 7.0f);
            gui()->setParameter(kMsgTriggerLamp, static_cast<float>(n % 2));
            gui()->setParameter(kMsgRecordingStarted, 1.0f);
            gui()->setParameter(kMsgRecordingFinished, 1.0f);
            gui()->setParameter(kMsgBeatRatio, 0.5f);
            ++n;
        }
    });
    for (int i = 0; i < 200; ++i) {
        idle();
        if (i % 20 == 5) {
            gui()->beginEdit(kRowAttack);
            plug()->setParameter(kAttack, static_cast<float>(i % 100) / 100.0f);
            gui()->endEdit(kRowAttack);
        }
        if (i % 20 == 10) gui()->undo();
        if (i % 20 == 15) gui()->redo();
    }
    userDone.store(true, std::memory_order_release);
    host.join();
    audio.join();
    idle();
    const int round = lastRound.load();
    for (int64_t row = 21; row <= 31; ++row) {
        const int64_t parameter = gui()->getRowParameter(row);
        VSTGUI::CControl* c = control(row);
        if (parameter < 0 || !c) continue;
        EXPECT_FLOAT_EQ(c->getValue(), hostValue(static_cast<int32_t>(parameter), round)) << row;
    }
}

} // namespace
} // namespace editortest
