/*
 * Checks two vertical sliders in an offscreen frame by reading pixels and by sending mouse events.
 * For the tower fader the value places a handle, and the handle splits the track into an upper and
 * a lower colour. For the animated slider the value picks one of 128 frames lying side by side.
 * Presses and drags go through the frame, so the tests can compare what the listener was told with
 * the begin and end calls the editor received.
 */
#include "offscreen_frame_fixture.h"

#include "widgets/ctowerfader.h"
#include "widgets/cverticalanimslider.h"

using namespace VSTGUI;
using widgettest::px;

namespace {

const CColor kLower(80, 91, 109, 255);
const CColor kUpper(145, 152, 170, 255);

// Counts its drawings.
class CountingFader : public CTowerFader {
public:
    using CTowerFader::CTowerFader;
    // Forwards to the real drawing after counting, so the pixels stay those of the fader itself.
    void draw(CDrawContext* context) override {
        ++draws;
        CTowerFader::draw(context);
    }
    int draws = 0;
};

class TowerFaderTest : public widgettest::OffscreenFrameTest {
protected:
    void SetUp() override {
        OffscreenFrameTest::SetUp();
        res.writePng("handle.png", 10, 20, [](int, int) { return kWhiteCColor; });
        res.writePng("handle_hi.png", 10, 20, [](int, int) { return kMagentaCColor; });
        handle = new CBitmap("handle.png");
        highlight = new CBitmap("handle_hi.png");
        // As the editor builds it: the travel from the row's top to its bottom less the handle.
        fader = add(new CountingFader(CRect(50, 0, 80, 200), &listener, 0, 20, 0, 180, handle, kLower, 4, kUpper, 2));
        // With free click on, a press beside the handle would move it; the drag test needs such a
        // press to be refused.
        fader->setFreeClick(false);
    }
    void TearDown() override {
        OffscreenFrameTest::TearDown();
        handle->forget();
        highlight->forget();
    }
    CBitmap* handle = nullptr;
    CBitmap* highlight = nullptr;
    CountingFader* fader = nullptr;
};

TEST_F(TowerFaderTest, TrackSplitsAtTheHandle) {
    // The handle is 20 high in a row of 200, which leaves 180 pixels for its upper edge to move.
    EXPECT_DOUBLE_EQ(fader->travel, 180.0);
    struct Case {
        float value;
        int handleTop;
    };
    // Track from 10 to 190; split S = (1 - v) × 180 + 10, on the handle's centre line.
    for (const Case& c : {Case{1.f, 0}, Case{0.f, 180}, Case{0.5f, 90}}) {
        SCOPED_TRACE(c.value);
        fader->setValue(c.value);
        frame->idle();
        // Half of the handle's 20 rows. At value 0.5 the handle starts at 90 and the split lies at
        // 100.
        const int split = c.handleTop + 10;
        EXPECT_EQ(shown(65, c.handleTop), px(kWhiteCColor));      // the handle, centred at x 60..69
        EXPECT_EQ(shown(60, c.handleTop + 19), px(kWhiteCColor));
        EXPECT_EQ(shown(59, c.handleTop + 5), px(kBlackCColor));
        // Two rows beyond the handle's edge. At value 1 the split is 10, the start of the track,
        // so no upper part is left to look at; at value 0 the same holds for the lower part.
        if (split - 12 > 10) {
            EXPECT_EQ(shown(65, split - 12), px(kUpper));     // above the handle
            EXPECT_EQ(shown(63, split - 12), px(kBlackCColor)); // 2 wide
        }
        if (split + 12 < 190) {
            EXPECT_EQ(shown(65, split + 12), px(kLower)); // below the handle
            // The track is centred on x 65, so a width of 4 covers column 63 and a width of 2 does
            // not.
            EXPECT_EQ(shown(63, split + 12), px(kLower)); // 4 wide
        }
        if (c.value == 0.5f) { // the track runs from 10 to 190
            EXPECT_EQ(shown(65, 5), px(kBlackCColor));
            EXPECT_EQ(shown(65, 195), px(kBlackCColor));
            EXPECT_EQ(shown(65, 11), px(kUpper));
            EXPECT_EQ(shown(65, 188), px(kLower));
        }
    }
}

TEST_F(TowerFaderTest, HighlightNeedsABitmapAndRedrawsOncePerChange) {
    fader->setValue(1.f);
    frame->idle();
    const int before = fader->draws;
    // Without a highlight bitmap the request is dropped altogether: the flag stays false and
    // nothing is redrawn.
    fader->setHighlight(true);
    frame->idle();
    EXPECT_FALSE(fader->highlighted);
    EXPECT_EQ(fader->draws, before);
    EXPECT_EQ(shown(65, 5), px(kWhiteCColor));

    fader->setHighlightBitmap(highlight);
    frame->idle();
    EXPECT_EQ(fader->draws, before); // storing the bitmap does not redraw
    fader->setHighlight(true);
    frame->idle();
    // Asking for the state it already has must not cost another drawing, hence before + 1 below.
    fader->setHighlight(true);
    frame->idle();
    EXPECT_TRUE(fader->highlighted);
    EXPECT_EQ(fader->draws, before + 1);
    EXPECT_EQ(shown(65, 5), px(kMagentaCColor));
    fader->setHighlight(false);
    // No idle call comes before this; pixel() brings the frame up to date itself, which is the
    // second counted drawing.
    EXPECT_EQ(pixel(65, 5), px(kWhiteCColor));
    EXPECT_EQ(fader->draws, before + 2);
}

TEST_F(TowerFaderTest, PressOnTheDrawnHandleDragsIt) {
    fader->setValue(0.5f); // handle at (60, 90, 70, 110)
    frame->idle();
    // x 52 is inside the view but left of the handle, which starts at 60. The refused press opens
    // no edit, so the move and the release after it change nothing.
    EXPECT_EQ(press(52, 100), kMouseDownEventHandledButDontNeedMovedOrUpEvents); // beside it
    move(52, 50);
    release(52, 50);
    EXPECT_FLOAT_EQ(fader->getValue(), 0.5f);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(press(65, 100), kMouseEventHandled);
    move(65, 55);
    release(65, 55);
    // The drag is relative to the press: 45 / 180 = 0.25 is added to 0.5.
    EXPECT_FLOAT_EQ(fader->getValue(), 0.75f); // 45 of 180 pixels up
    EXPECT_EQ(editCalls(), (std::vector<std::string>{"begin 0", "end 0"}));
}

// A strip of 128 frames of width 20, side by side, frame f filled with (f, 255 - f, 7).
CColor frameColour(int f) {
    // f stays below 128, so neither cast wraps and red equals the frame number.
    return CColor(static_cast<uint8_t>(f), static_cast<uint8_t>(255 - f), 7);
}

class AnimSliderTest : public widgettest::OffscreenFrameTest {
protected:
    void SetUp() override {
        OffscreenFrameTest::SetUp();
        res.writePng("hstrip.png", 128 * 20, 200, [](int x, int) { return frameColour(x / 20); });
        strip = new CBitmap("hstrip.png");
        // A range of 200 pixels, 128 frames and a frame width of 20, which matches the strip
        // written above.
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
    // The frame is the value times the last frame number, cut to a whole number: 0.5 × 127 = 63.5
    // gives 63.
    EXPECT_EQ(shown(105, 50), px(frameColour(63))); // source x 63 × 20 = 1260
    slider->setValue(1.f);
    EXPECT_EQ(pixel(119, 199), px(frameColour(127)));
    slider->setValue(0.f);
    EXPECT_EQ(pixel(100, 0), px(frameColour(0)));
}

// A press with these buttons reports a number far outside 0 to 1 as a signal to the listener. The
// slider's own value is put back at once, without an edit bracket or a redraw.
TEST_F(AnimSliderTest, MarkersAreReportedAndTheValueRestored) {
    struct Case {
        int32_t buttons;
        float marker;
    };
    for (const Case& c : {Case{kLButton | kAlt | kControl, 65532.f}, Case{kRButton, 65533.f},
                          Case{kRButton | kControl, 65533.f}}) {
        listener.values.clear();
        EXPECT_EQ(press(110, 20, c.buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        ASSERT_EQ(listener.values.size(), 1u);
        EXPECT_EQ(listener.values[0], c.marker);
        EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
        EXPECT_FALSE(slider->isDirty());
    }
    EXPECT_TRUE(editCalls().empty());
    // The list is not cleared between the cases, so it holds one call from each of the three
    // presses.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"value", "value", "value"}));
}

TEST_F(AnimSliderTest, DisabledSliderReportsTheUnchangedValue) {
    slider->setMouseEnabled(false);
    // The view goes on receiving presses, so the slider itself has to refuse them; it then reports
    // its unchanged value once.
    EXPECT_TRUE(slider->getMouseEnabled()); // the kit's state stays on
    EXPECT_EQ(press(110, 20), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    move(110, 150);
    release(110, 150);
    EXPECT_EQ(listener.values, (std::vector<float>{0.5f}));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_TRUE(editCalls().empty());
}

TEST_F(AnimSliderTest, ClickRangeIsInclusive) {
    // The limits count from the view's left edge at x 100, so 5 to 15 accepts x 105 to 115, both
    // ends included.
    slider->clickLeft = 5;
    slider->clickRight = 15;
    struct Case {
        CCoord x;
        bool accepted;
    };
    for (const Case& c : {Case{104, false}, Case{105, true}, Case{115, true}, Case{116, false}}) {
        SCOPED_TRACE(c.x);
        slider->setValue(0.5f);
        editor.calls.clear();
        const CMouseEventResult r = press(c.x, 20);
        release(c.x, 20);
        EXPECT_EQ(r, c.accepted ? kMouseEventHandled : kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        // The top is value 1, so y 20 of 200 gives (200 - 20) / 200 = 0.9.
        EXPECT_FLOAT_EQ(slider->getValue(), c.accepted ? 0.9f : 0.5f); // a free click jumps to y 20
        EXPECT_EQ(editCalls().empty(), !c.accepted);
    }
}

TEST_F(AnimSliderTest, FineFactorMakesEveryDragFiner) {
    // Coarse: the press jumps to the pointer, 40 pixels up add 0.2.
    press(110, 100);
    move(110, 60);
    release(110, 60);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.7f);
    // A fine factor of 4: no jump, 40 pixels add a quarter of that.
    slider->setValue(0.5f);
    // 40 of 200 pixels are 0.2, and a quarter of that is 0.05, so 0.5 becomes 0.55. The factor
    // works through the zoom factor for the length of the drag, which is why that is checked
    // afterwards.
    slider->fineFactor = 4.f;
    press(110, 150);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    move(110, 110);
    release(110, 110);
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
    // With direct click this press would give 0.9.
    press(110, 20);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.2f);
    release(110, 20);
}

} // namespace
