/*
 * Drives a strip knob with mouse and wheel events inside an offscreen frame and checks its value,
 * the reported calls and the pixels drawn. The fixture writes small pictures in plain colours, so
 * the colour of a pixel tells which bitmap and which frame of the strip was used. A recorder view
 * lies beneath the knob and counts the presses the knob lets through. Each test starts at value
 * 0.5, which is frame 2 of 5, the blue one.
 */
#include "offscreen_frame_fixture.h"

#include "widgets/canimknobzem.h"

using namespace VSTGUI;
using widgettest::px;

namespace {

// A view beneath the knob that records the presses that reach it.
class PressRecorder : public CView {
public:
    using CView::CView;
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override {
        ++presses;
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    int presses = 0;
};

// One colour per frame. With five frames the index is trunc(value × 4), so 0.25 is green, 0.5 blue
// and 0.75 yellow.
const std::vector<CColor> kStripColours = {kRedCColor, kGreenCColor, kBlueCColor, kYellowCColor, kCyanCColor};

class AnimKnobTest : public widgettest::OffscreenFrameTest {
protected:
    void SetUp() override {
        OffscreenFrameTest::SetUp();
        res.writeStrip("strip.png", 60, 60, kStripColours);
        // Only frame 2 is magenta. Magenta at value 0.5 therefore proves both that the hover strip
        // is in use and that the frame index was kept.
        res.writeStrip("hover.png", 60, 60, {kWhiteCColor, kWhiteCColor, kMagentaCColor, kWhiteCColor, kWhiteCColor});
        res.writePng("alt.png", 60, 60, [](int, int) { return kMagentaCColor; });
        res.writePng("dot.png", 20, 20, [](int, int) { return kGreyCColor; });
        strip = new CBitmap("strip.png");
        hover = new CBitmap("hover.png");
        alt = new CBitmap("alt.png");
        dot = new CBitmap("dot.png");
        // Added before the knob, so it lies below it, and it is 10 pixels larger on each side. A
        // press the knob doesn't take lands here.
        beneath = add(new PressRecorder(CRect(90, 90, 170, 170)));
        knob = add(new CAnimKnobZem(CRect(100, 100, 160, 160), &listener, 4, 5, 60.0, strip));
        knob->setValue(0.5f);
        knob->setDefaultValue(0.25f);
        // The circle is given in frame coordinates, not relative to the view, and its radius is
        // stored squared: 30 × 30 = 900 around (130, 130).
        knob->hitCircle = true;
        knob->hitRadiusSquared = 30.f * 30.f;
        knob->hitCentreX = 130.f;
        knob->hitCentreY = 130.f;
        frame->idle();
    }
    void TearDown() override {
        // The frame and its views go first because they still refer to the bitmaps; only then does
        // the test drop its own references.
        OffscreenFrameTest::TearDown();
        for (CBitmap* b : {strip, hover, alt, dot}) b->forget();
    }
    CBitmap* strip = nullptr;
    CBitmap* hover = nullptr;
    CBitmap* alt = nullptr;
    CBitmap* dot = nullptr;
    PressRecorder* beneath = nullptr;
    CAnimKnobZem* knob = nullptr;
};

TEST_F(AnimKnobTest, ConstructorKeepsTheStripAsNormalBackground) {
    EXPECT_EQ(knob->normalBackground, strip);
    EXPECT_EQ(knob->getBackground(), strip);
    EXPECT_TRUE(knob->animated);
    EXPECT_FALSE(knob->hasAltBitmap());
    EXPECT_EQ(knob->getNumSubPixmaps(), 5);
}

TEST_F(AnimKnobTest, Presses) {
    struct Case {
        const char* name;
        CCoord x, y;
        int32_t buttons;
        bool withAlt;
        bool reset;
        CMouseEventResult result; // what the frame answers
        int beneathPresses;
        float value;
        std::vector<std::string> calls; // listener
        std::vector<std::string> edits; // editor
    };
    // At (101, 101) the squared distance is 29² + 29² = 1682, above 900, so the press falls
    // through. At (130, 100) it is exactly 900, which still counts as inside. A right-click reset
    // goes to 0, reports no edit and lets the press through to the view beneath; a control click
    // goes to the default 0.25 between begin and end and is kept.
    const std::vector<Case> cases = {
        {"corner outside the circle", 101, 101, kLButton, false, false, kMouseDownEventHandledButDontNeedMovedOrUpEvents,
         1, 0.5f, {}, {}},
        {"exactly on the circle", 130, 100, kLButton | kShift, false, false, kMouseEventHandled, 0, 0.5f, {"begin"},
         {"begin 4"}},
        {"alternate bitmap swallows", 130, 130, kLButton, true, false, kMouseEventHandled, 0, 0.5f, {}, {}},
        {"alternate bitmap swallows the reset", 130, 130, kRButton, true, true, kMouseEventHandled, 0, 0.5f, {}, {}},
        {"right click resets", 130, 130, kRButton, false, true, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1,
         0.f, {"value"}, {}},
        {"right click without reset", 130, 130, kRButton, false, false,
         kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1, 0.5f, {}, {}},
        {"control click: default", 130, 130, kLButton | kControl, false, false,
         kMouseDownEventHandledButDontNeedMovedOrUpEvents, 0, 0.25f, {"begin", "value", "end"},
         {"begin 4", "end 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a row can change is set again first, and the call lists are cleared last, so
        // calls made by this setup don't count.
        knob->setValue(0.5f);
        knob->setAltBitmap(c.withAlt ? alt : nullptr);
        knob->rightClickReset = c.reset;
        beneath->presses = 0;
        listener.calls.clear();
        editor.calls.clear();
        EXPECT_EQ(press(c.x, c.y, c.buttons), c.result);
        EXPECT_EQ(beneath->presses, c.beneathPresses);
        EXPECT_FLOAT_EQ(knob->getValue(), c.value);
        EXPECT_EQ(listener.calls, c.calls);
        EXPECT_EQ(editCalls(), c.edits);
        // Ends the drag that a handled press may have started; otherwise the next row's press
        // would meet a knob still being dragged.
        release(c.x, c.y, c.buttons);
    }
}

TEST_F(AnimKnobTest, ControlClickResetIsDrawnAtTheNextIdle) {
    EXPECT_EQ(shown(130, 130), px(kBlueCColor)); // 0.5: frame 2
    press(130, 130, kLButton | kControl);
    // The default 0.25 is frame trunc(0.25 × 4) = 1.
    EXPECT_EQ(pixel(130, 130), px(kGreenCColor));
}

TEST_F(AnimKnobTest, AlternatePictureOverlaysAndNeedle) {
    knob->setAltBitmap(alt);
    frame->idle();
    EXPECT_EQ(shown(130, 130), px(kBlueCColor)); // still animated: the strip
    // The alternate picture replaces the strip only once animation is off; setting the bitmap
    // alone changes how presses are handled but not what is drawn.
    knob->setAnimated(false);
    EXPECT_EQ(pixel(130, 130), px(kMagentaCColor));
    knob->setAnimated(true);
    knob->setAltBitmap(nullptr);

    knob->overlayBitmap = dot; // 20 × 20 at the view's top-left corner
    // The overlay is a plain field, and assigning it doesn't request a redraw, so the knob is
    // marked dirty by hand.
    knob->setDirty(true);
    EXPECT_EQ(pixel(105, 105), px(kGreyCColor));
    EXPECT_EQ(shown(130, 130), px(kBlueCColor));

    knob->centredOverlayBitmap = dot; // replaces the overlay: centred, (120, 120, 140, 140)
    knob->setDirty(true);
    EXPECT_EQ(pixel(105, 105), px(kBlueCColor));
    // The centre 130 ± 10 gives 120 to 140: (120, 120) and (139, 139) lie inside, (141, 141) just
    // outside.
    EXPECT_EQ(shown(120, 120), px(kGreyCColor));
    EXPECT_EQ(shown(139, 139), px(kGreyCColor));
    EXPECT_EQ(shown(141, 141), px(kBlueCColor));
    knob->centredOverlayBitmap = nullptr;
    knob->overlayBitmap = nullptr;

    // The light needle points up at 0.5, from the centre (130, 130) out to 8 + 15 = 23 pixels.
    knob->showNeedle = true;
    knob->setDirty(true);
    // This pixel is 18 above the centre, within the needle's 23. The points 20 below and 20 to the
    // left would be coloured if the needle pointed that way.
    const guitest::Pixel up = pixel(130, 112);
    EXPECT_GT(up.r, 150);
    EXPECT_GT(up.g, 150); // a light grey over the blue frame
    EXPECT_EQ(shown(130, 150), px(kBlueCColor));
    EXPECT_EQ(shown(110, 130), px(kBlueCColor));
}

TEST_F(AnimKnobTest, HoverSwapsTheStripOnlyWithAHoverBackground) {
    move(130, 130, 0);
    EXPECT_EQ(pixel(130, 130), px(kBlueCColor));
    // The mouse has to leave first, because the hover strip is put in on entering, not while
    // moving inside.
    move(10, 10, 0);
    knob->hoverBackground = hover;
    move(130, 130, 0);
    EXPECT_EQ(knob->getBackground(), hover);
    EXPECT_EQ(pixel(130, 130), px(kMagentaCColor));
    move(10, 10, 0);
    EXPECT_EQ(knob->getBackground(), strip);
    EXPECT_EQ(pixel(130, 130), px(kBlueCColor));
    CPoint p(130, 130);
    knob->hoverBackground = nullptr;
    // Called directly, both handlers still report the event as handled without a hover strip, and
    // the background isn't replaced by null.
    EXPECT_EQ(knob->onMouseEntered(p, 0), kMouseEventHandled);
    EXPECT_EQ(knob->onMouseExited(p, 0), kMouseEventHandled);
    EXPECT_EQ(knob->getBackground(), strip);
}

TEST_F(AnimKnobTest, WheelStepsAndRedraws) {
    // One wheel notch adds the increment: 0.5 + 0.25 = 0.75, which is frame 3, the yellow one.
    knob->setWheelInc(0.25f);
    EXPECT_TRUE(wheel(130, 130, 1.f));
    EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);
    EXPECT_EQ(pixel(130, 130), px(kYellowCColor));
}

} // namespace
