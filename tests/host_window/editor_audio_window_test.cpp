// The built module's editor in a real window, dragged with the real pointer while the host runs the
// audio blocks in real time on a thread of its own (2048 frames at 48 kHz: each block lasts about
// three of the host's idles): the knob's drag is stored as the pointer asks, and undo and redo give
// the values before and after it.

#include "x11_test_support.h"
#include "plugin/param_table.h"

#include "test_host.h"
#include "threads_label.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace x11test;

namespace {

constexpr int kParentX = 10, kParentY = 10;
constexpr float kRate = 48000.0f;
constexpr int kFrames = 2048;
// Row 21 (the "Attack" knob, 39 x 39 at (48, 243) on page 0, which lies at the frame's origin), and
// the undo and redo buttons (10 x 9 at (360, 12) and (430, 12)).
constexpr int kKnobX = 48 + 19, kKnobY = 243 + 19;
constexpr int kUndoX = 365, kRedoX = 435, kButtonsY = 16;

class EditorAudioWindow : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        if (!haveXTest(dpy)) GTEST_SKIP() << "no XTEST";
        ASSERT_NE(host.load(), nullptr);
        host.start(kRate, kFrames);
        host.recordCalls = false; // the audio thread calls back too
        ERect* r = nullptr;
        ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &r), 1);
        ASSERT_NE(r, nullptr);
        parent = createTopLevel(dpy, kParentX, kParentY, r->right - r->left, r->bottom - r->top);
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        idles(10);
        running = true;
        audio = std::thread([this] {
            std::vector<float> in(kFrames, 0.0f), outL(kFrames), outR(kFrames);
            const auto period = std::chrono::microseconds(static_cast<int64_t>(1e6 * kFrames / kRate));
            auto next = std::chrono::steady_clock::now();
            while (running.load()) {
                host.process(in.data(), in.data(), outL.data(), outR.data(), kFrames);
                ++blocks;
                next += period;
                if (std::chrono::steady_clock::now() > next + period) next = std::chrono::steady_clock::now();
                std::this_thread::sleep_until(next);
            }
        });
        // From the first block on, the editor's changes wait for the audio thread.
        ASSERT_TRUE(runUntil([&] { return blocks.load() >= 2; }, [&] { idles(1); }));
    }
    void TearDown() override {
        if (dpy) releaseButton(dpy, 1);
        running = false;
        if (audio.joinable()) audio.join();
        if (host.effect()) host.dispatch(effEditClose);
        if (parent) XDestroyWindow(dpy, parent);
        host.close();
        X11Test::TearDown();
    }
    // The host's idle every 16 ms.
    void idles(int n) {
        for (int i = 0; i < n; ++i) {
            host.dispatch(effEditIdle);
            sleepMs(16);
        }
    }
    void clickAt(int x, int y) {
        movePointer(dpy, kParentX + x, kParentY + y);
        idles(2);
        pressButton(dpy, 1);
        releaseButton(dpy, 1);
        idles(4);
    }

    TestHost host;
    Window parent = 0;
    std::thread audio;
    std::atomic<bool> running{false};
    std::atomic<int64_t> blocks{0};
};

TEST_F(EditorAudioWindow, AKnobDragIsStoredAndUndoneWhileBlocksRun) {
    const float before = host.getParameter(kAttack);
    movePointer(dpy, kParentX + kKnobX, kParentY + kKnobY);
    idles(2);
    pressButton(dpy, 1);
    idles(1);
    for (int i = 1; i <= 4; ++i) {
        movePointer(dpy, kParentX + kKnobX, kParentY + kKnobY - 10 * i);
        if (i < 4) idles(1);
    }
    releaseButton(dpy, 1); // with the last move, before the next idle
    idles(6);
    const float after = host.getParameter(kAttack);
    ASSERT_GT(after, before);

    clickAt(kUndoX, kButtonsY);
    EXPECT_FLOAT_EQ(host.getParameter(kAttack), before);
    clickAt(kRedoX, kButtonsY);
    EXPECT_FLOAT_EQ(host.getParameter(kAttack), after);
}
THREADS_LABEL(EditorAudioWindow, AKnobDragIsStoredAndUndoneWhileBlocksRun);

} // namespace
