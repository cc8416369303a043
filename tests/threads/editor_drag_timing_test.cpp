// Drags in the editor's two views while audio blocks run in real time on a thread of their own, for
// each block size and idle period a host may use. The pointer moves as a window system delivers it:
// one move per idle (the event pump merges the motions in between), so a block may last several
// idles. Every move must count: the dragged value ends where the pointer asks, the equaliser's handle
// stays under the pointer, and each wheel step changes the bandwidth by one step.

#include "realtime_editor.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace editortest {
namespace {

using VSTGUI::CButtonState;
using VSTGUI::CPoint;

struct Timing {
    float rate;
    int frames;
    int idleMs;
};

constexpr int kSweepMs = 500;

class DragTiming : public RealtimeEditor, public ::testing::WithParamInterface<std::tuple<float, int, int>> {
protected:
    Timing timing() const {
        return Timing{std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam())};
    }
    void SetUp() override {
        RealtimeEditor::SetUp();
        if (HasFatalFailure()) return;
        restart(timing().rate, timing().frames);
    }
    // Moves the held pointer from `from` by `by` within kSweepMs, one move per idle. A host's idle
    // applies what other threads stored and then takes the pointer's move (idleFirst); a window
    // system may as well deliver the move before the idle. `check` runs after each move and after
    // each idle, with the pointer's place.
    template <typename Check> void sweep(CPoint from, CPoint by, bool idleFirst, Check&& check) {
        const auto begin = std::chrono::steady_clock::now();
        CPoint at = from;
        for (bool last = false; !last;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(timing().idleMs));
            const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            const double share = std::min(1.0, t / kSweepMs);
            last = share >= 1.0;
            if (idleFirst) {
                idle();
                check(at);
            }
            at = CPoint(std::round(from.x + share * by.x), std::round(from.y + share * by.y));
            frame()->platformOnMouseMoved(at, CButtonState(VSTGUI::kLButton));
            check(at);
            if (!idleFirst) {
                idle();
                check(at);
            }
        }
    }
    void report(const char* what, double value) const {
        std::printf("[timing] %s rate %.0f block %d idle %d ms: %.4f\n", what, timing().rate, timing().frames,
                    timing().idleMs, value);
    }
};

// "A" dragged 225 pixels to the right from Attack 0, in either order of idles and moves: Attack
// 225 / 281 (the plot's width), within a pixel's worth.
TEST_P(DragTiming, AnEnvelopeDragReachesTheValueThePointerAsks) {
    startBlocks(timing().idleMs);
    CADSHRView* view = gui()->getEnvelopeView();
    const double plot = static_cast<double>(view->plotWidth);
    constexpr double kPixels = 225;
    for (bool idleFirst : {true, false}) {
        SCOPED_TRACE(idleFirst ? "idle, then move" : "move, then idle");
        plug()->setParameter(kAttack, 0.0f);
        idleWhileBlocks(3, timing().idleMs);
        const CPoint start = envelopeHandle(CADSHRView::kAttackHandle);
        frame()->platformOnMouseDown(start, CButtonState(VSTGUI::kLButton));
        sweep(start, CPoint(kPixels, 0), idleFirst, [](CPoint) {});
        frame()->platformOnMouseUp(start + CPoint(kPixels, 0), CButtonState(VSTGUI::kLButton));
        idleWhileBlocks(3, timing().idleMs);
        const float reached = plug()->getParameter(kAttack);
        report(idleFirst ? "attack (idle, then move)" : "attack (move, then idle)", reached);
        EXPECT_NEAR(reached, kPixels / plot, 1.0 / plot);
        // The handle holds the value, and the curve the time, that the plug-in stored.
        EXPECT_FLOAT_EQ(view->handle(CADSHRView::kAttackHandle).firstValue, reached);
        EXPECT_FLOAT_EQ(view->attackTime, 0.744999f * reached * reached + 0.005001f);
    }
}

// A band's handle dragged 60 pixels right and 20 up, each move before its idle: after every move and
// every idle it stands under the pointer (the plot's frequency columns and gain rows place it within
// a pixel and a half).
TEST_P(DragTiming, AnEqualiserHandleStaysUnderThePointer) {
    startBlocks(timing().idleMs);
    constexpr int64_t kBand = 2;
    const CPoint start = bandHandle(kBand);
    frame()->platformOnMouseMoved(start, CButtonState(0));
    frame()->platformOnMouseDown(start, CButtonState(VSTGUI::kLButton));
    double worst = 0.0;
    sweep(start, CPoint(60, -20), false, [&](CPoint at) {
        const CPoint handle = bandHandle(kBand);
        worst = std::max({worst, std::fabs(handle.x - at.x), std::fabs(handle.y - at.y)});
    });
    frame()->platformOnMouseUp(start + CPoint(60, -20), CButtonState(VSTGUI::kLButton));
    idleWhileBlocks(3, timing().idleMs);
    const CPoint end = bandHandle(kBand);
    worst = std::max({worst, std::fabs(end.x - (start.x + 60)), std::fabs(end.y - (start.y - 20))});
    report("eq handle distance", worst);
    EXPECT_LE(worst, 1.5);
}

// Three wheel steps over a band's handle, each before an idle: the bandwidth rises by three steps of 0.05.
TEST_P(DragTiming, ThreeWheelStepsChangeTheBandwidthByThreeSteps) {
    startBlocks(timing().idleMs);
    constexpr int64_t kBand = 1;
    const int32_t bandwidth = static_cast<int32_t>(26 + 5 * kBand + 3);
    const float before = plug()->getParameter(bandwidth);
    const CPoint at = bandHandle(kBand);
    for (int step = 0; step < 3; ++step) {
        frame()->platformOnWheel(at, 1.0f, CButtonState(0));
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(timing().idleMs));
    }
    idleWhileBlocks(3, timing().idleMs);
    const float change = plug()->getParameter(bandwidth) - before;
    report("bandwidth change", change);
    EXPECT_NEAR(change, 0.15f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BlocksAndIdles, DragTiming,
                         ::testing::Combine(::testing::Values(44100.0f, 48000.0f), ::testing::Values(512, 1024, 2048),
                                            ::testing::Values(16, 33, 50)),
                         [](const ::testing::TestParamInfo<std::tuple<float, int, int>>& info) {
                             return std::to_string(static_cast<int>(std::get<0>(info.param))) + "Hz_" +
                                    std::to_string(std::get<1>(info.param)) + "frames_" +
                                    std::to_string(std::get<2>(info.param)) + "ms";
                         });

// Ten moves of a tenth of the plot each, all before one idle: the drag still covers the whole way.
class DragBatch : public RealtimeEditor {};

TEST_F(DragBatch, TenMovesBeforeOneIdleCoverTheWholeWay) {
    restart(48000.0f, 512);
    plug()->setParameter(kAttack, 0.0f);
    idle();
    startBlocks();
    CADSHRView* view = gui()->getEnvelopeView();
    const CPoint start = envelopeHandle(CADSHRView::kAttackHandle);
    const double step = static_cast<double>(view->plotWidth) / 10.0;
    frame()->platformOnMouseDown(start, CButtonState(VSTGUI::kLButton));
    for (int i = 1; i <= 10; ++i)
        frame()->platformOnMouseMoved(start + CPoint(i * step, 0), CButtonState(VSTGUI::kLButton));
    idle();
    frame()->platformOnMouseUp(start + CPoint(10 * step, 0), CButtonState(VSTGUI::kLButton));
    idleWhileBlocks(3, 16);
    const float reached = plug()->getParameter(kAttack);
    std::printf("[timing] ten moves, one idle: %.4f\n", reached);
    EXPECT_NEAR(reached, 1.0f, 1.0f / static_cast<float>(view->plotWidth));
}

} // namespace
} // namespace editortest
