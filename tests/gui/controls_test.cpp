/*
 * Drives the controls through a 200 by 200 frame: mouse, wheel and key events mostly enter through
 * the frame, and results are read back as values, as calls recorded by the listener and the
 * editor, or as pixels of the frame's backing surface. The fixture gives each test a new frame and
 * new recorders. Pixels are current only after the frame's idle has redrawn what is dirty, so the
 * order of value changes, idles and reads matters. Small subclasses write the value field directly
 * to reach states that setValue would clamp away.
 */
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VSTGUI;
using guitest::pixelAt;
using guitest::toPixel;

namespace {

// A bare control whose value the test may write directly, as widgets do.
class PlainControl : public CControl {
public:
    using CControl::CControl;
    // Goes around setValue and its clamping, so a test can store 65532 or a NaN.
    void writeDirect(float v) { value = v; }
    CLASS_METHODS(PlainControl, CControl)
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 200, 200), nullptr, &editor);
        frame->setBackgroundColor(kBlackCColor);
        editor.setFrame(frame);
    }
    // The frame goes here, while the editor and listener members whose addresses it and its
    // controls were given are still alive.
    void TearDown() override { frame->forget(); }
    // Hands the creator's reference to the frame, so tests do not forget a view they have added;
    // the typed pointer stays usable until TearDown.
    template <class T> T* add(T* view) {
        frame->addView(view);
        return view;
    }
    // The buttons argument also carries modifiers, for example kLButton | kControl for a click
    // that asks for the default value.
    CMouseEventResult press(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        return frame->onMouseDown(p, buttons);
    }
    void move(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        frame->onMouseMoved(p, buttons);
    }
    void release(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        frame->onMouseUp(p, buttons);
    }
    // Runs an idle before reading, so pending changes are drawn first. For an animated control
    // each call is therefore also one animation step; a test that needs several pixels of the same
    // step must read the surface with pixelAt.
    guitest::Pixel pixel(int x, int y) {
        frame->idle();
        return pixelAt(frame->getBackingSurface(), x, y);
    }

    guitest::TempResources res;
    guitest::RecordingEditor editor;
    guitest::RecordingListener listener;
    CFrame* frame = nullptr;
};

// Widgets write values directly (markers, overshoot); these expose that for the tests.
class WritableAnimKnob : public CAnimKnob {
public:
    using CAnimKnob::CAnimKnob;
    void writeDirect(float v) { value = v; }
};

class WritableVuMeter : public CVuMeter {
public:
    using CVuMeter::CVuMeter;
    void writeDirect(float v) { value = v; }
};

// One distinct colour per strip frame, in strip order, so that a pixel's colour tells which frame
// index was drawn.
const std::vector<CColor> kFrameColours = {kRedCColor, kGreenCColor, kBlueCColor, kYellowCColor, kCyanCColor};

} // namespace

TEST_F(ControlTest, EditCounterSendsNoticesOnlyAtTheOuterBracket) {
    auto* c = add(new PlainControl(CRect(0, 0, 10, 10), &listener, 7));
    // The count runs 1, 2, 1, 0, and only the steps from 0 to 1 and from 1 to 0 send a notice.
    c->beginEdit();
    c->beginEdit();
    c->endEdit();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin"}));
    c->endEdit();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 7", "end 7"}));
    // A stray end with no edit open does nothing, and later brackets stay whole.
    c->endEdit();
    // The count must stop at 0: at -1 the next beginEdit would only bring it back to 0 and its
    // notice would be lost.
    EXPECT_EQ(c->getEditCount(), 0);
    c->beginEdit();
    c->endEdit();
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 7", "end 7", "begin 7", "end 7"}));
    EXPECT_EQ(listener.calls.size(), 4u);
}

TEST_F(ControlTest, SetValueClampsWhileDirectWritesStay) {
    auto* c = add(new PlainControl(CRect(0, 0, 10, 10), &listener, 1));
    const struct { float in, out; } cases[] = {{0.25f, 0.25f}, {1.5f, 1.f}, {-3.f, 0.f}, {1.f, 1.f}};
    for (auto k : cases) {
        c->setValue(k.in);
        EXPECT_EQ(c->getValue(), k.out) << k.in;
    }
    c->writeDirect(65532.f); // a marker value survives until the next setValue
    frame->idle();
    EXPECT_EQ(c->getValue(), 65532.f);
    // The normalized value is limited to 1 even while the raw value lies far outside the range.
    EXPECT_EQ(c->getValueNormalized(), 1.f);
    c->setValue(65532.f);
    EXPECT_EQ(c->getValue(), 1.f);
    // Clamping follows the control's own range: with -1 to 3, the -2 below becomes -1 and not 0.
    c->setMin(-1);
    c->setMax(3);
    c->setValue(-2);
    EXPECT_EQ(c->getValue(), -1.f);
}

TEST_F(ControlTest, DirtyWhileTheValueDiffersFromTheDrawnOne) {
    auto* c = add(new PlainControl(CRect(0, 0, 10, 10), &listener, 1));
    // Drawing clears the dirty state that a new control starts with, so the checks below begin
    // from a known point.
    frame->idle();
    EXPECT_FALSE(c->isDirty());
    c->setValue(0.5f);
    EXPECT_TRUE(c->isDirty());
    // Clearing the state takes the current value over as the old value, which is what later
    // comparisons are made against.
    c->setDirty(false);
    EXPECT_FALSE(c->isDirty());
    EXPECT_EQ(c->getOldValue(), 0.5f);
    // Value and old value are equal here, so the explicit request alone has to make the control
    // dirty.
    c->setDirty(true);
    EXPECT_TRUE(c->isDirty());
}

TEST_F(ControlTest, ANaNDrawnOnceIsNotDirtyAgain) {
    auto* c = add(new PlainControl(CRect(0, 0, 10, 10), &listener, 1));
    // A NaN compares unequal even to itself, so a bare comparison of value and old value would
    // report dirty for good and redraw the control at each idle.
    c->writeDirect(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(c->isDirty());
    c->setDirty(false);
    EXPECT_FALSE(c->isDirty());
    c->writeDirect(0.5f);
    EXPECT_TRUE(c->isDirty());
    c->setDirty(false);
    // The change from a number to a NaN still has to count as a difference.
    c->writeDirect(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(c->isDirty());
}

TEST_F(ControlTest, ControlClickSetsTheDefaultValue) {
    auto* c = add(new PlainControl(CRect(0, 0, 10, 10), &listener, 4));
    c->setDefaultValue(0.75f);
    EXPECT_FALSE(c->checkDefaultValue(kLButton));
    // The combination must be exactly left button plus Control; an added Shift or another button
    // leaves the value alone.
    EXPECT_FALSE(c->checkDefaultValue(kLButton | kControl | kShift));
    EXPECT_FALSE(c->checkDefaultValue(kRButton | kControl));
    EXPECT_TRUE(c->checkDefaultValue(kLButton | kControl));
    EXPECT_EQ(c->getValue(), 0.75f);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "value", "end"}));
    listener.calls.clear();
    // The click still counts as handled, so the caller must not start a drag with it, but no empty
    // edit is sent.
    EXPECT_TRUE(c->checkDefaultValue(kLButton | kControl)); // already there: nothing reported
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(ControlTest, AnimKnobSelectsTheFilmStripFrame) {
    res.writeStrip("strip.png", 20, 20, kFrameColours);
    auto* strip = new CBitmap("strip.png");
    auto* knob = add(new WritableAnimKnob(CRect(10, 10, 30, 30), &listener, 1, strip));
    // The knob holds a reference of its own, so the test can give up its own right after
    // construction.
    strip->forget();
    // The count comes from the 100-pixel strip divided by the view's height of 20.
    EXPECT_EQ(knob->getNumSubPixmaps(), 5);
    // The index is the value times (frames - 1), cut to an integer: 0.74 * 4 = 2.96 gives 2 and
    // 0.99 * 4 = 3.96 gives 3, so the last frame appears only at the maximum.
    const struct {
        float value;
        int frame;
    } cases[] = {{0.f, 0}, {0.24f, 0}, {0.25f, 1}, {0.5f, 2}, {0.74f, 2}, {0.99f, 3}, {1.f, 4}};
    for (auto k : cases) {
        knob->setValue(k.value);
        EXPECT_EQ(knob->getFrameIndex(), k.frame) << k.value;
        EXPECT_EQ(pixel(20, 20), toPixel(kFrameColours[size_t(k.frame)])) << k.value;
    }
    // Values out of range or not a number pick the end frames instead of reading past the strip.
    knob->writeDirect(7.f);
    EXPECT_EQ(knob->getFrameIndex(), 4);
    // Converting a NaN to an integer is undefined in C++, so the index has to be settled before
    // any such conversion.
    knob->writeDirect(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(knob->getFrameIndex(), 0);
    EXPECT_EQ(pixel(20, 20), toPixel(kFrameColours[0]));
}

TEST_F(ControlTest, AnimKnobWithoutFramesOrStripDrawsNothing) {
    res.writeStrip("strip.png", 20, 20, kFrameColours);
    auto* strip = new CBitmap("strip.png");
    // Each knob lacks one thing needed for drawing: a frame count, a frame height, a loaded image,
    // or a view with any size.
    auto* noFrames = add(new CAnimKnob(CRect(0, 0, 20, 20), &listener, 1, 0, 20, strip));
    auto* zeroHeight = add(new CAnimKnob(CRect(40, 0, 60, 20), &listener, 1, 5, 0, strip));
    auto* missing = new CBitmap("missing.png");
    auto* empty = add(new CAnimKnob(CRect(80, 0, 100, 20), &listener, 1, missing));
    // A view without height leaves nothing to divide the strip's height by; the frame count has to
    // come out as 0.
    auto* zeroView = add(new CAnimKnob(CRect(120, 0, 120, 0), &listener, 1, strip));
    strip->forget();
    missing->forget();
    // The maximum asks for the last frame, where a count of 0 would lead to index -1.
    for (CAnimKnob* k : {noFrames, zeroHeight, empty, zeroView}) k->setValue(1.f);
    EXPECT_EQ(pixel(10, 10), toPixel(kBlackCColor));
    EXPECT_EQ(pixel(50, 10), toPixel(kBlackCColor));
    EXPECT_EQ(pixel(90, 10), toPixel(kBlackCColor));
    EXPECT_EQ(empty->getNumSubPixmaps(), 0);
    EXPECT_EQ(zeroView->getNumSubPixmaps(), 0);
}

TEST_F(ControlTest, OnOffButtonShowsTheLowerHalfAtTheMaximum) {
    res.writeStrip("onoff.png", 20, 10, {kRedCColor, kGreenCColor});
    // Both halves are blue, so the check of the disabled picture does not depend on the button's
    // value, which is 1 by then.
    res.writeStrip("disabled.png", 20, 10, {kBlueCColor, kBlueCColor});
    auto* bmp = new CBitmap("onoff.png");
    auto* disabled = new CBitmap("disabled.png");
    auto* button = add(new COnOffButton(CRect(0, 0, 20, 10), &listener, 3, bmp));
    bmp->forget();
    EXPECT_EQ(pixel(5, 5), toPixel(kRedCColor));
    button->setValue(1.f);
    EXPECT_EQ(pixel(5, 5), toPixel(kGreenCColor));
    button->setValue(0.5f); // only exactly the maximum shows the lower half
    EXPECT_EQ(pixel(5, 5), toPixel(kRedCColor));

    button->setValue(0.f);
    // The whole toggle, from begin to end, happens within the press, so the result tells the frame
    // that no move or release is needed.
    EXPECT_EQ(press(5, 5), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(button->getValue(), 1.f);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "value", "end"}));
    EXPECT_EQ(press(5, 5, kRButton), kMouseEventNotHandled);

    button->setDisabledBackground(disabled);
    disabled->forget();
    button->setMouseEnabled(false);
    // The value has not changed since the last drawing, so the redraw is requested explicitly.
    button->setDirty(true);
    EXPECT_EQ(pixel(5, 5), toPixel(kBlueCColor));
}

TEST_F(ControlTest, KickButtonReportsPressAndRelease) {
    res.writeStrip("kick.png", 20, 10, {kRedCColor, kGreenCColor});
    auto* bmp = new CBitmap("kick.png");
    add(new CKickButton(CRect(0, 0, 20, 10), &listener, 100005, 10, bmp));
    bmp->forget();
    // Unlike the on/off button, this one needs the release as well, so the press returns the plain
    // handled result.
    EXPECT_EQ(press(5, 5), kMouseEventHandled);
    EXPECT_EQ(pixel(5, 5), toPixel(kGreenCColor));
    release(5, 5);
    EXPECT_EQ(pixel(5, 5), toPixel(kRedCColor));
    // One edit spans press and release: value 1 is reported on the way down and 0 on the way up,
    // both inside a single begin and end.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "value", "value", "end"}));
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 100005", "end 100005"}));
}

TEST_F(ControlTest, KnobDragsLinearlyInTheEditorsKnobMode) {
    // The knob takes its drag mode from the editor, so this must be set before the press.
    editor.knobMode = kLinearMode;
    auto* knob = add(new CKnob(CRect(50, 50, 90, 90), &listener, 2, nullptr, nullptr));
    // Shift divides the drag speed by this factor, making the 200-pixel range 2000 pixels long.
    knob->setZoomFactor(10.f);
    knob->setValue(0.f);
    EXPECT_EQ(press(70, 70), kMouseEventHandled);
    move(70, 20); // 50 pixels up: a quarter of the 200-pixel range
    EXPECT_NEAR(knob->getValue(), 0.25f, 1e-6);
    // The drag has to start afresh from the current value here; measuring the whole 50 pixels at
    // the fine scale would give 50 / 2000 = 0.025.
    move(70, 20, kLButton | kShift); // Shift changes the scale without a jump
    EXPECT_NEAR(knob->getValue(), 0.25f, 1e-6);
    // 20 / 2000 adds 0.01 to the 0.25 already reached.
    move(70, 0, kLButton | kShift); // 20 more pixels at ten times finer
    EXPECT_NEAR(knob->getValue(), 0.26f, 1e-5);
    release(70, 0);
    EXPECT_EQ(editor.calls.front(), "begin 2");
    EXPECT_EQ(editor.calls.back(), "end 2");
    EXPECT_FALSE(knob->isEditing());

    EXPECT_EQ(press(70, 70, kRButton), kMouseEventNotHandled);
    knob->setDefaultValue(0.5f);
    // The default-value click completes within the press, so no edit is left open although no
    // release follows.
    EXPECT_EQ(press(70, 70, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(knob->getValue(), 0.5f);
    EXPECT_FALSE(knob->isEditing());

    knob->setWheelInc(0.05f);
    CPoint w(70, 70);
    // One wheel step adds the increment of 0.05; with Shift a step counts a tenth, so the one
    // below takes off 0.005.
    EXPECT_TRUE(frame->onWheel(w, 1.f, 0));
    EXPECT_NEAR(knob->getValue(), 0.55f, 1e-6);
    EXPECT_TRUE(frame->onWheel(w, -1.f, kShift));
    EXPECT_NEAR(knob->getValue(), 0.545f, 1e-6);
}

TEST_F(ControlTest, KnobFollowsThePointerAngleInCircularMode) {
    auto* knob = add(new CKnob(CRect(0, 0, 40, 40), &listener, 2, nullptr, nullptr));
    // The sweep covers 270 degrees and starts 45 degrees to the left of straight down. The left
    // side is thus 45 / 270 = 1/6, the top 135 / 270 = 0.5 and the right side 225 / 270 = 5/6.
    // Straight down lies in the gap and gives the minimum. The points use 39 because 40 is already
    // outside the half-open view.
    struct {
        CPoint p;
        float value;
    } cases[] = {{{20, 0}, 0.5f}, {{0, 20}, 1.f / 6}, {{39, 20}, 5.f / 6}, {{20, 39}, 0.f}};
    for (auto k : cases) {
        press(k.p.x, k.p.y);
        release(k.p.x, k.p.y);
        EXPECT_NEAR(knob->getValue(), k.value, 0.02) << k.p.x << "," << k.p.y;
    }
}

TEST_F(ControlTest, VerticalSliderWithBottomStyleHasOneAtTheTop) {
    res.writePng("handle.png", 10, 10, [](int, int) { return kWhiteCColor; });
    auto* handle = new CBitmap("handle.png");
    // Travel of the handle's top edge from y 0 to y 90 inside a 100-unit view.
    auto* slider = add(new CVerticalSlider(CRect(0, 0, 10, 100), &listener, 5, 0, 90, handle, nullptr,
                                           CPoint(0, 0), kBottom));
    handle->forget();
    slider->setValue(1.f);
    EXPECT_EQ(slider->getHandleRect(), CRect(0, 0, 10, 10));
    slider->setValue(0.f);
    // The handle is 10 high, so a top edge at 90 puts its bottom exactly on the view's edge at
    // 100.
    EXPECT_EQ(slider->getHandleRect(), CRect(0, 90, 10, 100));

    // Without free click a press counts only on the handle, which now covers y 90 to 100; a press
    // elsewhere must neither move the value nor open an edit.
    slider->setFreeClick(false);
    EXPECT_EQ(press(5, 20), kMouseDownEventHandledButDontNeedMovedOrUpEvents); // not on the handle
    EXPECT_EQ(slider->getValue(), 0.f);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(press(5, 95), kMouseEventHandled); // grabbed 5 below the handle's top
    // The grab offset of 5 is kept: the top edge goes to 45, half of the 90-unit travel, so the
    // value is 0.5 and does not jump by the offset.
    move(5, 50);
    EXPECT_NEAR(slider->getValue(), 0.5f, 1e-6);
    // 45 of 90 units would be 0.5 at normal speed; a tenth of that is 0.05 on top of the 0.5
    // reached.
    move(5, 50 - 45, kLButton | kShift); // fine: 45 pixels count a tenth
    EXPECT_NEAR(slider->getValue(), 0.55f, 1e-6);
    release(5, 5);
    EXPECT_FALSE(slider->isEditing());
}

TEST_F(ControlTest, VuMeterRevealsTheOnBitmapAndFalls) {
    res.writePng("on.png", 10, 100, [](int, int) { return kGreenCColor; });
    auto* on = new CBitmap("on.png");
    auto* meter = add(new WritableVuMeter(CRect(0, 0, 10, 100), on, nullptr, 10, kVertical));
    EXPECT_EQ(on->getNbReference(), 2); // the meter holds a reference
    on->forget();
    // This is the most the drawn level drops in one redraw; a rise, as in the next step, shows at
    // once.
    meter->setDecreaseStepValue(0.25f);
    meter->setValue(1.f);
    EXPECT_EQ(pixel(5, 1), toPixel(kGreenCColor));
    meter->setValue(0.f);
    frame->idle(); // falls by 0.25 to 0.75: the top 3 of 10 LEDs go dark
    // The surface is read directly because pixel() would run another idle and let the meter fall
    // one step further.
    cairo_surface_t* s = frame->getBackingSurface();
    EXPECT_EQ(pixelAt(s, 5, 29), toPixel(kBlackCColor));
    // 0.75 of 10 LEDs is 7.5, cut to 7 lit ones: 70 rows, which start at row 30.
    EXPECT_EQ(pixelAt(s, 5, 30), toPixel(kGreenCColor));
    EXPECT_TRUE(meter->isDirty()); // still falling: drawn again at the next idle
    frame->idle();
    EXPECT_EQ(pixelAt(s, 5, 49), toPixel(kBlackCColor));
    // At 0.5 five LEDs stay lit, so the light starts at row 50.
    EXPECT_EQ(pixelAt(s, 5, 50), toPixel(kGreenCColor));
    // These two idles bring the level to 0.25 and 0; the one inside pixel() then finds nothing
    // left to fall.
    frame->idle();
    frame->idle();
    EXPECT_EQ(pixel(5, 99), toPixel(kBlackCColor)); // down at the value
    EXPECT_FALSE(meter->isDirty());
    // An overshoot written directly is drawn as full and does not keep the meter dirty.
    meter->writeDirect(1.2f);
    meter->setDirty(true);
    EXPECT_EQ(pixel(5, 1), toPixel(kGreenCColor));
    frame->idle();
    // The drawn level stops at 1 while the value stays 1.2, so comparing the two without a limit
    // would redraw the meter at each idle.
    EXPECT_FALSE(meter->isDirty());
}

TEST_F(ControlTest, TextEditEditsInPlaceAndReportsOnEnter) {
    auto* edit = add(new CTextEdit(CRect(10, 10, 110, 30), &listener, 9, "Gain"));
    auto* other = add(new CTextEdit(CRect(10, 50, 110, 70), &listener, 10, "x"));
    EXPECT_EQ(edit->getHoriAlign(), kCenterText);
    press(50, 20);
    EXPECT_EQ(frame->getFocusView(), edit);
    EXPECT_TRUE(edit->isEditing());
    // Sends either a character or a virtual key through the frame and returns its answer: 1 when
    // the field took the key, -1 when no field is being edited.
    auto key = [this](int32_t ch, unsigned char virt = 0) {
        VstKeyCode k;
        k.character = ch;
        k.virt = virt;
        return frame->onKeyDown(k);
    };
    // The caret starts behind the text, so the field goes from "Gain" to "Gai" and "Gai!"; Home
    // then moves the caret to the front for the last character.
    EXPECT_EQ(key(0, VKEY_BACK), 1);
    EXPECT_EQ(key('!'), 1);
    EXPECT_EQ(key(0, VKEY_HOME), 1);
    EXPECT_EQ(key(0xC4), 1); // Ä
    // The key carries the code point 0xC4, while the text is held as UTF-8, where it takes the two
    // bytes C3 84.
    EXPECT_EQ(edit->getEditText(), "\xC3\x84Gai!");
    EXPECT_STREQ(edit->getText(), "Gain"); // unchanged until the editing ends
    frame->idle();                         // draws the caret without trouble
    // Return takes the edited text over, reports it as one complete edit and gives up the focus.
    EXPECT_EQ(key(0, VKEY_RETURN), 1);
    EXPECT_FALSE(edit->isEditing());
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_STREQ(edit->getText(), "\xC3\x84Gai!");
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "value", "end"}));
    EXPECT_EQ(key('a'), -1); // no field edits now

    // Escape ends with the old text; a press elsewhere ends the editing too.
    listener.calls.clear();
    press(50, 20);
    key('z');
    key(0, VKEY_ESCAPE);
    EXPECT_STREQ(edit->getText(), "\xC3\x84Gai!");
    press(50, 20);
    key('q');
    // This point lies outside both fields. Losing the focus keeps the typed text, unlike Escape,
    // so the q stays at the end.
    press(150, 150);
    EXPECT_FALSE(edit->isEditing());
    EXPECT_STREQ(edit->getText(), "\xC3\x84Gai!q");
    (void)other;
}

TEST_F(ControlTest, ParamDisplayDrawsItsColours) {
    auto* display = add(new CParamDisplay(CRect(0, 0, 50, 20)));
    display->setBackColor(kRedCColor);
    display->setFrameColor(kGreenCColor);
    display->setFontColor(kWhiteCColor);
    display->setValue(0.5f);
    // The corner pixel belongs to the frame line, while two units further in only the background
    // shows.
    EXPECT_EQ(pixel(0, 0), toPixel(kGreenCColor));
    EXPECT_EQ(pixel(2, 2), toPixel(kRedCColor));
    char text[256];
    display->formatValue(0.5f, text);
    EXPECT_STREQ(text, "0.50");
}

TEST_F(ControlTest, TextInsetMovesTheTextOfATextField) {
    // The leftmost column with light ink in the field's rows, or -1.
    auto inkLeft = [&](CTextEdit* field) {
        // Both fields must be drawn with their current settings before the surface is searched.
        frame->idle();
        const CRect r = field->getViewSize();
        // Columns form the outer loop, so the first hit is the leftmost ink whatever its row; the
        // red channel is enough for white text on black.
        for (int x = int(r.left); x < int(r.right); ++x)
            for (int y = int(r.top); y < int(r.bottom); ++y)
                if (pixelAt(frame->getBackingSurface(), x, y).r > 128) return x;
        return -1;
    };
    auto* plain = add(new CTextEdit(CRect(10, 10, 110, 30), &listener, 1, "Inset"));
    auto* inset = add(new CTextEdit(CRect(10, 50, 110, 70), &listener, 2, "Inset"));
    for (CTextEdit* f : {plain, inset}) {
        // Left alignment puts each text at a fixed distance from its field's edge, so the two
        // differ by the inset alone.
        f->setHoriAlign(kLeftText);
        f->setFontColor(kWhiteCColor);
        f->setBackColor(kBlackCColor);
        // A visible light border would be found in the first column and hide where the text
        // begins.
        f->setFrameColor(CColor(0, 0, 0, 0));
    }
    EXPECT_EQ(plain->getTextInset(), CPoint(0, 0));
    inset->setTextInset(CPoint(2, 0));
    EXPECT_EQ(inset->getTextInset(), CPoint(2, 0));
    const int left = inkLeft(plain);
    // A result of -1 means that no text was drawn, and the comparison below would then say
    // nothing.
    ASSERT_GE(left, 10);
    EXPECT_EQ(inkLeft(inset), left + 2);
    // A copy keeps the inset.
    auto* copy = static_cast<CTextEdit*>(inset->newCopy());
    EXPECT_EQ(copy->getTextInset(), CPoint(2, 0));
    // The copy was not added to the frame, so the test has to release it itself.
    copy->forget();
}

TEST(FileSelectorTest, SelectsNothing) {
    CNewFileSelector* selector = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile);
    selector->setTitle("Save");
    selector->setDefaultExtension(CFileExtension("WAVE", "wav"));
    // The dialog reports that nothing was chosen, so the count is 0 and even index 0 is past the
    // end, which yields null.
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0);
    EXPECT_EQ(selector->getSelectedFile(0), nullptr);
    selector->forget();
}
