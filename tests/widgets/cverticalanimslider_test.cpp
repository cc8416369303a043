/*
 * Checks a vertical slider that shows one frame of a horizontal picture strip for each value. The
 * fixture gives each of the 128 frames its own colour, so a single pixel tells which frame was
 * drawn, and starts the slider at 0.5. Presses then take one of several paths: a marker report, a
 * plain report from a disabled slider, a refusal outside the click range, or a drag inside a begin
 * and end pair. The recorded listener values and edit calls show which path was taken.
 */
#include "offscreen_frame_fixture.h"

#include "widgets/cverticalanimslider.h"

using namespace VSTGUI;
using widgettest::px;

namespace {

// A strip of 128 frames of width 20, side by side, frame f filled with (f, 255 - f, 7).
CColor frameColour(int f) {
    // Red holds the frame number and green its complement, so neighbouring frames differ in two
    // channels.
    return CColor(static_cast<uint8_t>(f), static_cast<uint8_t>(255 - f), 7);
}

class AnimSliderTest : public widgettest::OffscreenFrameTest {
protected:
    void SetUp() override {
        OffscreenFrameTest::SetUp();
        res.writePng("hstrip.png", 128 * 20, 200, [](int x, int) { return frameColour(x / 20); });
        strip = new CBitmap("hstrip.png");
        slider = add(new CVerticalAnimSlider(CRect(100, 0, 120, 200), &listener, 3, 0, 200, 128, 20, strip));
        slider->setValue(0.5f);
        frame->idle();
    }
    void TearDown() override {
        OffscreenFrameTest::TearDown();
        strip->forget();
    }
    CBitmap* strip = nullptr;
    CVerticalAnimSlider* slider = nullptr;
};

TEST_F(AnimSliderTest, ShowsTheFrameOfTheValue) {
    EXPECT_EQ(slider->clickRight, 20);
    // Frame 63 fits 0.5 × 127 = 63.5 cut down to a whole number; scaling by 128 would give 64.
    // Value 1 lands on frame 127, the last one.
    EXPECT_EQ(shown(105, 50), px(frameColour(63))); // source x 63 × 20 = 1260
    slider->setValue(1.f);
    EXPECT_EQ(pixel(119, 199), px(frameColour(127)));
    slider->setValue(0.f);
    EXPECT_EQ(pixel(100, 0), px(frameColour(0)));
}

TEST_F(AnimSliderTest, MarkersAreReportedAndTheValueRestored) {
    struct Case {
        int32_t buttons;
        float marker;
    };
    for (const Case& c : {Case{kLButton | kAlt | kControl, 65532.f}, Case{kRButton, 65533.f},
                          Case{kRButton | kControl, 65533.f}}) {
        // Only the values are cleared for each case. The calls pile up over the loop, which is why
        // three of them are expected at the end.
        listener.values.clear();
        EXPECT_EQ(press(110, 20, c.buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        ASSERT_EQ(listener.values.size(), 1u);
        // The marker lies far outside the range 0 to 1 and reaches the listener as the control's
        // value. The listener has to read it during the call, because the old value is back once
        // the press returns.
        EXPECT_EQ(listener.values[0], c.marker);
        EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
        EXPECT_FALSE(slider->isDirty());
    }
    EXPECT_TRUE(editCalls().empty());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"value", "value", "value"}));
}

TEST_F(AnimSliderTest, DisabledSliderReportsTheUnchangedValue) {
    slider->setMouseEnabled(false);
    EXPECT_TRUE(slider->getMouseEnabled()); // the kit's state stays on
    EXPECT_EQ(press(110, 20), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    move(110, 150);
    release(110, 150);
    // One report for press, move and release together: the press sends it, and the answer it gave
    // asks for no move or release.
    EXPECT_EQ(listener.values, (std::vector<float>{0.5f}));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_TRUE(editCalls().empty());
}

TEST_F(AnimSliderTest, ClickRangeIsInclusive) {
    slider->clickLeft = 5;
    slider->clickRight = 15;
    struct Case {
        CCoord x;
        bool accepted;
    };
    // The limits count from the view's left edge at 100, so 5 and 15 stand for x 105 and 115. The
    // other two cases lie one pixel outside.
    for (const Case& c : {Case{104, false}, Case{105, true}, Case{115, true}, Case{116, false}}) {
        SCOPED_TRACE(c.x);
        slider->setValue(0.5f);
        editor.calls.clear();
        const CMouseEventResult r = press(c.x, 20);
        release(c.x, 20);
        EXPECT_EQ(r, c.accepted ? kMouseEventHandled : kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        // y 20 in a view 200 high gives 1 - 20 / 200 = 0.9.
        EXPECT_FLOAT_EQ(slider->getValue(), c.accepted ? 0.9f : 0.5f); // a free click jumps to y 20
        EXPECT_EQ(editCalls().empty(), !c.accepted);
    }
}

TEST_F(AnimSliderTest, FineFactorMakesEveryDragFiner) {
    // Coarse: the press jumps to the pointer, 40 pixels up add 0.2.
    press(110, 100);
    move(110, 60);
    release(110, 60);
    // The press at y 100 sets 0.5 and the drag adds 40 / 200 = 0.2.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.7f);
    // A fine factor of 4: no jump, 40 pixels add a quarter of that.
    slider->setValue(0.5f);
    slider->fineFactor = 4.f;
    press(110, 150);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    move(110, 110);
    release(110, 110);
    // 40 / 200 / 4 = 0.05 on top of the untouched 0.5.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.55f);
    EXPECT_FLOAT_EQ(slider->getZoomFactor(), 10.f); // put back
    // Alt gives a plain coarse press whatever the fine factor.
    press(110, 100, kLButton | kAlt);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    release(110, 100, kLButton | kAlt);
    // Without direct click a press does not jump.
    slider->fineFactor = 1.f;
    slider->directClick = false;
    slider->setValue(0.2f);
    press(110, 20);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.2f);
    release(110, 20);
}

} // namespace
