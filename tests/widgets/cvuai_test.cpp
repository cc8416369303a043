/*
 * Checks a level meter in three respects: how an input becomes the shown value, how the peak is
 * held and released, and what is drawn. An input is scaled by gain, shifted by offset and bent by
 * the mode; the peak and the clipped flag are kept beside the shown value. The peak needs a clock,
 * which the meter has only while it sits in a frame, and falls back when resetPeak() is called
 * after the hold time or is forced. The drawing tests let the bar drop at once so that the peak
 * LED stands alone.
 */
#include "offscreen_frame_fixture.h"

#include "widgets/cvuai.h"

#include <cmath>
#include <functional>

using namespace VSTGUI;
using widgettest::px;

namespace {

// Each picture has a single colour, so the colour of a pixel tells which bitmap it came from:
// green for the normal one, red for clipping, blue for inactive.
class VuTest : public widgettest::OffscreenFrameTest {
protected:
    void SetUp() override {
        OffscreenFrameTest::SetUp();
        res.writePng("vu.png", 20, 140, [](int, int) { return kGreenCColor; });
        res.writePng("vuh.png", 140, 20, [](int, int) { return kGreenCColor; });
        res.writePng("clip.png", 20, 140, [](int, int) { return kRedCColor; });
        res.writePng("vu_off.png", 20, 140, [](int, int) { return kBlueCColor; });
        on = new CBitmap("vu.png");
        onH = new CBitmap("vuh.png");
        clip = new CBitmap("clip.png");
        inactive = new CBitmap("vu_off.png");
    }
    void TearDown() override {
        OffscreenFrameTest::TearDown();
        // The test holds one reference to each bitmap from its creation and releases it after the
        // base class has finished.
        for (CBitmap* b : {on, onH, clip, inactive}) b->forget();
    }
    // As the editor builds it: 140 LEDs, vertical, no off-bitmap.
    CVuAI* addMeter() { return add(new CVuAI(CRect(10, 10, 30, 150), on, nullptr, 140, kVertical)); }

    CBitmap* on = nullptr;
    CBitmap* onH = nullptr;
    CBitmap* clip = nullptr;
    CBitmap* inactive = nullptr;
};

TEST_F(VuTest, SetValueSequences) {
    struct Case {
        const char* name;
        std::function<void(CVuAI&)> setup;
        std::vector<float> inputs;
        // The value getValue() returns after the last input. It may exceed 1, while the peak is
        // limited to 1: an input of 0.6 at gain 2 shows 1.2 with a peak of 1.
        float shown;
        float peak;
        bool clipped;
    };
    const float step = 1.f / 140.f;
    // The modes bend the shown value but not the peak. Mode 1 lifts 0.001 to one LED step while
    // its peak stays 0.001. Mode 2 keeps 0.999 and 1.5 one step below the top and lets an exact 1
    // through.
    const std::vector<Case> cases = {
        {"plain", [](CVuAI&) {}, {0.5f}, 0.5f, 0.5f, false},
        {"peak holds the maximum", [](CVuAI&) {}, {0.5f, 0.8f, 0.2f}, 0.2f, 0.8f, false},
        {"gain 2 clips", [](CVuAI& m) { m.gain = 2.f; }, {0.6f}, 1.2f, 1.f, true},
        {"offset", [](CVuAI& m) { m.offset = 0.25f; }, {0.5f}, 0.75f, 0.75f, false},
        {"mode 1 faint signal", [](CVuAI& m) { m.mode = 1; }, {0.001f}, step, 0.001f, false},
        {"mode 1 silence", [](CVuAI& m) { m.mode = 1; }, {0.f}, 0.f, 0.f, false},
        {"mode 2 below the top", [](CVuAI& m) { m.mode = 2; }, {0.999f}, 1.f - step, 0.999f, false},
        {"mode 2 above 1", [](CVuAI& m) { m.mode = 2; }, {1.5f}, 1.f - step, 1.f, true},
        {"mode 2 exactly 1", [](CVuAI& m) { m.mode = 2; }, {1.f}, 1.f, 1.f, false},
        {"other mode keeps the shown value", [](CVuAI& m) { m.mode = 7; }, {0.5f}, 0.f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new meter for each case, because the peak and the clipped flag outlive a single input
        // and would leak into the next case.
        auto* m = addMeter();
        c.setup(*m);
        for (float v : c.inputs) m->setValue(v);
        EXPECT_FLOAT_EQ(m->getValue(), c.shown);
        EXPECT_FLOAT_EQ(m->peak, c.peak);
        EXPECT_EQ(m->clipped, c.clipped);
        // Silence raises no peak, so the hold time is checked only where there was something to
        // hold.
        if (c.peak > 0.f) { // a new maximum was held
            EXPECT_FALSE(m->peakReleased);
            EXPECT_EQ(m->peakHoldUntil, editor.ticks + 3000u);
        }
        frame->removeView(m);
    }
}

TEST_F(VuTest, OnlyANewInputAsksForARedraw) {
    auto* m = addMeter();
    // A fall of the full range per step lets the bar settle at once; a slow decay could keep the
    // meter dirty without any new input.
    m->setDecreaseStepValue(1.f);
    frame->idle();
    EXPECT_FALSE(m->isDirty());
    // Zero equals the shown value but not the stored last input, so the first zero still counts as
    // a change. The second one does not.
    m->setValue(0.f); // differs from the initial last input
    EXPECT_TRUE(m->isDirty());
    frame->idle();
    EXPECT_FALSE(m->isDirty());
    m->setValue(0.f);
    EXPECT_FALSE(m->isDirty());
}

TEST_F(VuTest, DetachedMeterShowsButHoldsNoPeak) {
    // This meter is never added to a frame and so has no clock for a hold time. The shown value
    // works regardless, and the peak fields keep their initial state.
    CVuAI m(CRect(0, 0, 20, 140), on, nullptr, 140, kVertical);
    m.setValue(0.5f);
    EXPECT_FLOAT_EQ(m.getValue(), 0.5f);
    EXPECT_FLOAT_EQ(m.peak, 0.f);
    EXPECT_TRUE(m.peakReleased);
    EXPECT_EQ(m.peakHoldUntil, 0u);
}

TEST_F(VuTest, ResetPeakAfterTheHoldTimeOrWhenForced) {
    auto* m = addMeter();
    m->setValue(0.8f); // held until 4000
    // The lower value leaves the held peak alone but is what the peak falls back to on release.
    m->setValue(0.2f);
    m->resetPeak(3999, false);
    EXPECT_FLOAT_EQ(m->peak, 0.8f);
    EXPECT_FALSE(m->peakReleased);
    // The end of the hold time is inclusive: 3999 still holds and 4000 releases. The peak drops to
    // the shown 0.2, not to 0.
    m->resetPeak(4000, false);
    EXPECT_FLOAT_EQ(m->peak, 0.2f);
    EXPECT_TRUE(m->peakReleased);

    m->gain = 2.f;
    m->setValue(0.6f); // shown 1.2, peak 1, clipped
    // Forcing ignores the time, so 0 will do. The new peak comes from the shown value, here 1.2
    // limited to 1.
    m->resetPeak(0, true);
    EXPECT_FLOAT_EQ(m->peak, 1.f);
    EXPECT_TRUE(m->clipped); // the shown value is still above 1
    m->setValue(0.3f);
    // Clipping is latched: 0.3 × 2 = 0.6 is below 1, yet the flag stays until a reset finds the
    // shown value no longer above 1.
    EXPECT_TRUE(m->clipped);
    m->resetPeak(0, true);
    EXPECT_FLOAT_EQ(m->peak, 0.6f);
    EXPECT_FALSE(m->clipped);
}

TEST_F(VuTest, PeakLedOfAVerticalMeter) {
    auto* m = addMeter();
    m->setDecreaseStepValue(1.f);
    m->setValue(0.5f);
    // The first input sets the peak and the second takes the bar away, so the green left on the
    // meter is the peak LED alone.
    m->setValue(0.f);
    frame->idle();
    // i = trunc(140 × (1 - 0.5) + 0.5) = 70: two rows from 10 + 70.
    EXPECT_EQ(shown(20, 79), px(kBlackCColor));
    EXPECT_EQ(shown(20, 80), px(kGreenCColor));
    EXPECT_EQ(shown(20, 81), px(kGreenCColor));
    EXPECT_EQ(shown(20, 82), px(kBlackCColor));
    EXPECT_EQ(shown(20, 149), px(kBlackCColor)); // the bar is down

    // Clipped: the clip picture at the top, peakLedHeight rows high.
    m->clipBitmap = clip;
    m->peakLedHeight = 4;
    // The brief gain of 4 takes 0.5 to 2 and latches the clipped flag, which then survives the
    // return to zero.
    m->gain = 4.f;
    m->setValue(0.5f);
    m->gain = 1.f;
    m->setValue(0.f);
    frame->idle();
    EXPECT_TRUE(m->clipped);
    for (int y = 10; y < 14; ++y) EXPECT_EQ(shown(20, y), px(kRedCColor)) << y;
    EXPECT_EQ(shown(20, 14), px(kBlackCColor));

    // Hides the clip picture too. Writing this field asks for no drawing by itself, hence the
    // setDirty() after it.
    m->showPeak = false;
    m->setDirty(true);
    EXPECT_EQ(pixel(20, 11), px(kBlackCColor));
}

TEST_F(VuTest, PeakLedOfAHorizontalMeter) {
    auto* m = add(new CVuAI(CRect(10, 200, 150, 220), onH, nullptr, 140, kHorizontal));
    m->setDecreaseStepValue(1.f);
    m->setValue(0.5f);
    m->setValue(0.f);
    frame->idle();
    // i = 70: the LED spans x 10 + 68 .. 10 + 70.
    EXPECT_EQ(shown(77, 210), px(kBlackCColor));
    EXPECT_EQ(shown(78, 210), px(kGreenCColor));
    EXPECT_EQ(shown(79, 210), px(kGreenCColor));
    EXPECT_EQ(shown(80, 210), px(kBlackCColor));
}

TEST_F(VuTest, SetActiveSwapsThePairsWhenBothAreSet) {
    auto* m = addMeter();
    // Leaves the bar alone on the meter, so the sampled colour is that of the on-bitmap.
    m->showPeak = false;
    m->setValue(1.f);
    frame->idle();
    EXPECT_EQ(shown(20, 100), px(kGreenCColor));
    m->setActive(false); // no inactive bitmaps: only redrawn
    EXPECT_EQ(m->getOnBitmap(), on);
    EXPECT_EQ(pixel(20, 100), px(kGreenCColor));
    m->inactiveOnBitmap = inactive;
    // The repeated false is not skipped as unchanged: it picks up the bitmap stored since the
    // first call. An inactive on-bitmap is enough for the swap, and the off-bitmap stays null.
    m->setActive(false);
    EXPECT_EQ(m->getOnBitmap(), inactive);
    EXPECT_EQ(m->getOffBitmap(), nullptr);
    EXPECT_EQ(pixel(20, 100), px(kBlueCColor));
    m->setActive(true);
    EXPECT_EQ(m->getOnBitmap(), on);
    EXPECT_EQ(pixel(20, 100), px(kGreenCColor));
    m->setLink(42);
    EXPECT_EQ(m->link, 42);
}

// Records its destruction.
class TrackedVu : public CVuAI {
public:
    // The counter belongs to the caller and has to outlive the meter, whose destructor writes to
    // it.
    TrackedVu(const CRect& r, CBitmap* on, int* destroyed) : CVuAI(r, on, nullptr, 140, kVertical), flag(destroyed) {}
    ~TrackedVu() override { ++*flag; }
    int* flag;
};

TEST_F(VuTest, MeterWorksThroughItsKitMeterPart) {
    int destroyed = 0;
    // Held through the base type, so value, drawing and destruction reach CVuAI only by virtual
    // dispatch. With gain 2 the input 0.6 has to come back as 1.2.
    CVuMeter* meter = new TrackedVu(CRect(10, 10, 30, 150), on, &destroyed);
    frame->addView(meter);
    meter->setValue(0.5f);
    auto* vu = static_cast<CVuAI*>(meter);
    EXPECT_FLOAT_EQ(vu->peak, 0.5f);
    vu->gain = 2.f;
    meter->setValue(0.6f);
    EXPECT_FLOAT_EQ(meter->getValue(), 1.2f);
    EXPECT_EQ(pixel(20, 11), px(kGreenCColor)); // drawn as CVuAI: clamped to full
    // Passing true gives up the frame's reference as well, which was the last one, so the meter is
    // destroyed inside this call.
    frame->removeView(meter, true);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(on->getNbReference(), 1); // the kit meter's reference went with it
}

TEST_F(VuTest, MeterWithoutLedsStaysFinite) {
    auto* m = add(new CVuAI(CRect(10, 10, 30, 150), on, nullptr, 0, kVertical));
    // With no LEDs, 1 divided by the count would be infinite; the step is 1 instead.
    EXPECT_FLOAT_EQ(m->ledStep, 1.f);
    for (uint32_t mode : {0u, 1u, 2u}) {
        m->mode = mode;
        // The inputs cover an ordinary level, silence and a level above 1 in each of the three
        // modes, with a drawing after each input and after the forced reset.
        for (float v : {0.3f, 0.f, 1.2f, 0.7f}) {
            m->setValue(v);
            frame->idle();
        }
        m->resetPeak(0, true);
        frame->idle();
        for (float f : {m->ledStep, m->peak, m->getValue(), m->lastInput}) EXPECT_TRUE(std::isfinite(f));
    }
    m->gain = 3.f;
    m->setValue(0.5f);
    EXPECT_TRUE(m->clipped);
    frame->idle();
    EXPECT_FLOAT_EQ(m->peak, 1.f);
}

} // namespace
