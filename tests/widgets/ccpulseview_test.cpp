/*
 * Runs a pulse view on a simulated clock and checks how its value falls back to 0 and which strip
 * frame is shown on the way. The fixture writes a four-colour strip, so a pixel's colour names the
 * frame. Time passes only through editor.ticks: a test sets it, and the frame's idle call then
 * lets the view compare it with its last decay.
 */
#include "offscreen_frame_fixture.h"

#include "widgets/ccpulseview.h"

using namespace VSTGUI;
using widgettest::px;

namespace {

// Counts its drawings.
class CountingPulse : public CCPulseView {
public:
    using CCPulseView::CCPulseView;
    void draw(CDrawContext* context) override {
        ++draws;
        CCPulseView::draw(context);
    }
    int draws = 0;
};

class PulseTest : public widgettest::OffscreenFrameTest {
protected:
    void SetUp() override {
        OffscreenFrameTest::SetUp();
        res.writeStrip("pulse.png", 20, 20, {kRedCColor, kGreenCColor, kBlueCColor, kYellowCColor});
        strip = new CBitmap("pulse.png");
        pulse = add(new CountingPulse(CRect(0, 0, 20, 20), nullptr, -1, strip, 50));
        frame->idle();
    }
    // The strip's own reference is given up only after the base class has torn down the frame that
    // shows it.
    void TearDown() override {
        OffscreenFrameTest::TearDown();
        strip->forget();
    }
    void idleAt(uint32_t ticks) {
        editor.ticks = ticks;
        frame->idle();
    }
    CBitmap* strip = nullptr;
    CountingPulse* pulse = nullptr;
};

TEST_F(PulseTest, FallsOneFramePerIntervalAndStops) {
    // One step per frame of the strip: 1 / 4.
    EXPECT_FLOAT_EQ(pulse->decayStep, 0.25f);
    editor.ticks = 1000;
    pulse->setValue(1.f);
    EXPECT_EQ(pulse->lastDecayTicks, 1000u);
    idleAt(1000);
    EXPECT_EQ(shown(5, 5), px(kYellowCColor));
    idleAt(1050); // not more than the interval
    EXPECT_FLOAT_EQ(pulse->getValue(), 1.f);
    idleAt(1051);
    EXPECT_FLOAT_EQ(pulse->getValue(), 0.75f);
    idleAt(1060);
    EXPECT_FLOAT_EQ(pulse->getValue(), 0.75f);
    EXPECT_EQ(shown(5, 5), px(kBlueCColor)); // frame trunc(0.75 × 3) = 2
    // The ticks are 51 apart, just over the interval of 50, so each call takes one step: 0.5,
    // 0.25, 0.
    idleAt(1102);
    idleAt(1153);
    idleAt(1204);
    EXPECT_FLOAT_EQ(pulse->getValue(), 0.f);
    idleAt(1205);
    EXPECT_EQ(shown(5, 5), px(kRedCColor));
    const int draws = pulse->draws;
    idleAt(2000);
    idleAt(3000);
    EXPECT_EQ(pulse->draws, draws); // no redraws asked for at 0
    EXPECT_FALSE(pulse->isDirty());
}

TEST_F(PulseTest, TickWrapAround) {
    editor.ticks = 0xFFFFFFF0u;
    pulse->setValue(0.5f);
    idleAt(0xFFFFFFF0u);
    // The difference is taken in unsigned 32-bit arithmetic, so it stays right across the wrap:
    // 0x10 - 0xFFFFFFF0 = 0x20.
    idleAt(0x00000010u); // 32 ms later
    EXPECT_FLOAT_EQ(pulse->getValue(), 0.5f);
    idleAt(0x00000023u); // 51 ms later
    EXPECT_FLOAT_EQ(pulse->getValue(), 0.25f);
    EXPECT_EQ(pulse->lastDecayTicks, 0x23u);
}

TEST_F(PulseTest, DetachedSetValueStartsFromZero) {
    CCPulseView loose(CRect(0, 0, 20, 20), nullptr, -1, strip, 50);
    loose.setValue(1.f);
    // A view outside a frame has no clock to read, so the time stays 0.
    EXPECT_EQ(loose.lastDecayTicks, 0u);
    CCPulseView empty(CRect(0, 0, 20, 20), nullptr, -1, nullptr, 50);
    EXPECT_FLOAT_EQ(empty.decayStep, 1.f);
}

} // namespace
