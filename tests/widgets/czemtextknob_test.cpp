/*
 * Checks a knob that shows its value as text, or as a frame of a picture strip. Presses follow one
 * of two paths: in step mode each press moves to the next step inside its own begin and end pair,
 * otherwise a press opens a linear drag that the release closes. Values set from code are capped
 * by maxValue, while drags are limited to the full range only. Drawing is judged from pixels,
 * mostly after invalid(), because writing the public fields does not redraw by itself.
 */
#include "offscreen_frame_fixture.h"
#include "widget_test_support.h"

#include "widgets/czemtextknob.h"

#include <cmath>

using namespace VSTGUI;
using widgettest::px;

namespace {

class TextKnobTest : public widgettest::OffscreenFrameTest {
protected:
    CZemTextKnob* addKnob(CBitmap* bg = nullptr) {
        auto* k = add(new CZemTextKnob(CRect(10, 10, 110, 40), &listener, 7, bg));
        // White text on the black frame is what inkLeft() looks for.
        k->textColour = kWhiteCColor;
        return k;
    }
    // The leftmost column of the view (10..110) with light ink in rows 10..40, or -1.
    int inkLeft() {
        // Draws whatever is pending first, so callers only need to call invalid() before
        // measuring.
        frame->idle();
        for (int x = 10; x < 110; ++x)
            for (int y = 10; y < 40; ++y)
                if (shown(x, y).r > 128) return x;
        return -1;
    }
};

TEST_F(TextKnobTest, StepModeCyclesThroughTheSteps) {
    CZemTextKnob* k = addKnob();
    k->setStrip(true, 4);
    // With 4 steps, press n gives n / 4 + 0.00025. The small surplus does not add up from press to
    // press. The fourth value lies just above 1, and the press after it wraps to 0.
    const float expected[] = {0.25025f, 0.50025f, 0.75025f, 1.00025f, 0.f};
    for (float e : expected) {
        listener.calls.clear();
        editor.calls.clear();
        EXPECT_EQ(press(50, 20), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_FLOAT_EQ(k->getValue(), e);
        EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "value", "end"}));
        EXPECT_EQ(editCalls(), (std::vector<std::string>{"begin 7", "end 7"}));
    }
    // An exact 1, set from code and without the surplus, counts as the last step too and wraps to
    // 0.
    k->setValue(1.f);
    press(50, 20);
    EXPECT_FLOAT_EQ(k->getValue(), 0.f);

    k->setValue(0.5f);
    listener.values.clear();
    press(50, 20, kRButton);
    EXPECT_FLOAT_EQ(k->getValue(), 0.f);
    k->setValue(0.5f);
    press(50, 20, kLButton | kAlt); // reports the unchanged value
    // Two reports only: the 0 from the right button and the 0.5 from the Alt press. The setValue()
    // between them is not reported.
    EXPECT_EQ(listener.values, (std::vector<float>{0.f, 0.5f}));
    EXPECT_FLOAT_EQ(k->getValue(), 0.5f);
}

TEST_F(TextKnobTest, DragIsLinearAndAModifierChangeKeepsTheValue) {
    editor.knobMode = kCircularMode; // the frame's mode does not matter
    CZemTextKnob* k = addKnob();
    k->setValue(0.f);
    EXPECT_EQ(press(50, 30), kMouseEventHandled);
    move(50, -70);
    // 100 pixels up make 0.5, so the full range takes 200 pixels.
    EXPECT_FLOAT_EQ(k->getValue(), 0.5f);
    release(50, -70);
    EXPECT_EQ(editCalls(), (std::vector<std::string>{"begin 7", "end 7"}));

    k->setValue(0.f);
    press(50, 30);
    move(50, -20); // 50 up: 0.25
    EXPECT_FLOAT_EQ(k->getValue(), 0.25f);
    move(50, -22, kLButton | kShift); // the buttons changed: range 5000 × 1.5 from here, no jump
    // The two pixels of this very event still count at the coarse rate, 2 / 200 = 0.01. The finer
    // range applies from the next move on.
    EXPECT_FLOAT_EQ(k->getValue(), 0.26f);
    move(50, -72, kLButton | kShift);
    EXPECT_NEAR(k->getValue(), 0.26f + 50.f / 7500.f, 1e-6);
    release(50, -72, kLButton | kShift);

    // Right and left both count, and the drag factor scales the distance.
    k->setValue(0.f);
    k->dragFactor = 2.f;
    press(50, 30);
    move(70, 30); // 20 right
    // 20 / 200 × 2 = 0.2.
    EXPECT_FLOAT_EQ(k->getValue(), 0.2f);
    move(-500, 30); // limited to the range
    EXPECT_FLOAT_EQ(k->getValue(), 0.f);
    release(-500, 30);

    // Control-click: the default value in one bracket, no drag.
    editor.calls.clear();
    EXPECT_EQ(press(50, 30, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(k->getValue(), k->getDefaultValue());
    EXPECT_EQ(editCalls(), (std::vector<std::string>{"begin 7", "end 7"}));
}

TEST_F(TextKnobTest, SetValueCapsWhileDragsDoNot) {
    CZemTextKnob* k = addKnob();
    k->maxValue = 0.46875f;
    k->setValue(0.9f);
    EXPECT_FLOAT_EQ(k->getValue(), 0.46875f);
    press(50, 30);
    move(50, -170);
    release(50, -170);
    // The drag covers 200 pixels, a full range, from 0.46875 and ends at 1. A drag therefore does
    // not pass through the cap that setValue() applies, and maxValue is no bound on what
    // getValue() returns.
    EXPECT_FLOAT_EQ(k->getValue(), 1.f);
}

TEST_F(TextKnobTest, ANaNLeavesTheValueAsItWas) {
    CZemTextKnob* k = addKnob();
    k->setValue(0.25f);
    k->setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(k->getValue(), 0.25f);
    k->maxValue = 0.5f;
    // Tried again with the other sign and a lowered maximum: comparisons with NaN are false, so a
    // simple cap would let it through.
    k->setValue(-std::nanf(""));
    EXPECT_FLOAT_EQ(k->getValue(), 0.25f);
}

TEST_F(TextKnobTest, WheelNeverStepsFine) {
    CZemTextKnob* k = addKnob();
    k->setValue(0.f);
    // Shift makes drags finer in the drag test above, but the wheel step stays at 0.1.
    wheel(50, 20, 1.f, kShift);
    EXPECT_FLOAT_EQ(k->getValue(), 0.1f);
}

TEST_F(TextKnobTest, TextStartsAtTheOffset) {
    CZemTextKnob* k = addKnob();
    k->setValue(0.5f);
    // Where the ink starts depends on the font and the text, so the offsets are checked as
    // differences from a measured position.
    const int plain = inkLeft();
    ASSERT_GE(plain, 10);
    k->textOffset = CPoint(5, 1);
    k->invalid();
    EXPECT_EQ(inkLeft(), plain + 5);
    k->setFixedText("50");
    k->invalid();
    // Measured anew because the fixed text may start at another column than the value text; moving
    // the offset back to 0 has to shift it by the same 5.
    const int fixedLeft = inkLeft();
    k->textOffset = CPoint(0, 0);
    k->invalid();
    EXPECT_EQ(inkLeft(), fixedLeft - 5);
    k->showText = false;
    k->invalid();
    EXPECT_EQ(inkLeft(), -1);
}

TEST_F(TextKnobTest, FixedTextIsBoundedAndTerminated) {
    CZemTextKnob* k = addKnob();
    const std::string longText(100, 'x');
    k->setFixedText(longText.c_str());
    // 63 characters are kept of the 100, with the terminating zero behind them. A null pointer
    // empties the text.
    EXPECT_EQ(std::string(k->fixedText), std::string(63, 'x'));
    k->setFixedText(nullptr);
    EXPECT_EQ(k->fixedText[0], 0);
}

TEST_F(TextKnobTest, BackgroundOverlayAndStrip) {
    res.writePng("tk_bg.png", 100, 30, [](int, int) { return kBlueCColor; });
    res.writePng("tk_over.png", 100, 30, [](int x, int) { return x < 10 ? kGreenCColor : kTransparentCColor; });
    res.writeStrip("tk_strip.png", 100, 30, {kRedCColor, kYellowCColor, kCyanCColor, kMagentaCColor});
    CBitmap bg("tk_bg.png"), over("tk_over.png"), strip("tk_strip.png");
    CZemTextKnob* k = addKnob(nullptr);
    k->setBackground(&bg);
    EXPECT_EQ(k->getBackground(), nullptr); // the kit's background stays
    k->overlayBitmap = &over;
    k->showText = false;
    EXPECT_EQ(pixel(60, 20), px(kBlueCColor));
    // x 12 is column 2 of the view, within the overlay's 10 green columns; at x 60 the overlay is
    // transparent and the background shows.
    EXPECT_EQ(shown(12, 20), px(kGreenCColor));

    // A strip: only its frame, no background and no text.
    k->showText = true;
    k->setStrip(false, 4);
    k->setStripBitmap(&strip, 4);
    // The strip is 120 high and holds 4 frames, so each is 120 / 4 = 30.
    EXPECT_EQ(k->stripFrameHeight, 30);
    k->setValue(0.5f);
    EXPECT_EQ(pixel(12, 20), px(kCyanCColor)); // frame trunc(4 × 0.5) = 2
    // Checks a full row through the text area, with showText on, so stray text would break the
    // single colour.
    for (int x = 10; x < 110; ++x) ASSERT_EQ(shown(x, 25), px(kCyanCColor)) << x;

    // Past the last step the last frame is shown, not what lies beyond the strip.
    k->setStrip(true, 4);
    k->setValue(1.f);
    press(50, 20); // 0
    // Four presses from 0 reach 1.00025. 4 × 1.00025 cut down gives frame 4, one past the last, so
    // the index has to be limited to 3.
    for (int i = 0; i < 4; ++i) press(50, 20);
    EXPECT_FLOAT_EQ(k->getValue(), 1.00025f);
    EXPECT_EQ(pixel(60, 20), px(kMagentaCColor));

    // No frames: one frame as high as the strip.
    k->setStripBitmap(&strip, 0);
    EXPECT_EQ(k->stripFrames, 1);
    EXPECT_EQ(k->stripFrameHeight, 120);
    k->invalid();
    EXPECT_EQ(pixel(60, 20), px(kRedCColor));
    // Still 1 while the knob has the background set: it takes no counted reference, so the owner
    // must keep the bitmap alive as long as the knob may draw it.
    EXPECT_EQ(bg.getNbReference(), 1);
}

TEST_F(TextKnobTest, BitmapFontDrawsTheTextCentredInTheView) {
    widgettest::BundleResources fontRes;
    // Glyphs 5 wide and 10 high, all of one colour.
    std::string table = "numchr 96\n";
    for (int k = 0; k < 96; ++k)
        table += "*" + std::to_string(k) + " " + std::to_string(k * 5) + " 0 " + std::to_string(k * 5 + 4) + " 10\n";
    fontRes.writeText("tkfont.txt", table);
    fontRes.writePng("tkfont.png", 96 * 5, 12, [](int, int y) { return y <= 10 ? kGreenCColor : CColor(0, 0, 0, 0); });
    CBmpFont* font = new CBmpFont("tkfont.png", "tkfont.txt");
    ASSERT_EQ(font->glyphsRead, 96);
    CZemTextKnob* k = addKnob();
    k->setBmpFont(font);
    k->setFixedText("AB");
    k->textOffset = CPoint(5, 0);
    frame->idle();
    // Two glyphs from x 15 to 24, vertically around the view's middle (25).
    EXPECT_EQ(shown(15, 25), px(kGreenCColor));
    EXPECT_EQ(shown(24, 25), px(kGreenCColor));
    EXPECT_EQ(shown(14, 25), px(kBlackCColor));
    EXPECT_EQ(shown(25, 25), px(kBlackCColor));
    EXPECT_EQ(shown(15, 12), px(kBlackCColor));
    EXPECT_EQ(shown(15, 38), px(kBlackCColor));
    // The knob goes first, so it can no longer draw with the font once the test gives up its
    // reference.
    frame->removeView(k);
    font->forget();
}

} // namespace
