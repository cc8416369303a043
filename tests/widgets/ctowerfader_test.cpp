/*
 * Checks a vertical tower fader by its pixels, its number of drawings and the edit calls it sends.
 * The fixture writes two one-colour handle pictures and adds a fader that counts its drawings to
 * an offscreen frame. A changed value or highlight reaches the picture when frame->idle() runs;
 * shown() then reads the result, while pixel() can be called straight after a change. Mouse events
 * go through the frame, so they meet the fader as it was last drawn.
 */
#include "offscreen_frame_fixture.h"

#include "widgets/ctowerfader.h"

using namespace VSTGUI;
using widgettest::px;

namespace {

const CColor kLower(80, 91, 109, 255);
const CColor kUpper(145, 152, 170, 255);

// Counts its drawings.
class CountingFader : public CTowerFader {
public:
    using CTowerFader::CTowerFader;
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
        // Half the handle height turns its top into its centre: value 0.5 puts the top at 90 and
        // the split at 0.5 × 180 + 10 = 100.
        const int split = c.handleTop + 10;
        // The view is 30 wide and the handle 10, so the handle starts at 50 + (30 - 10) / 2 = 60.
        EXPECT_EQ(shown(65, c.handleTop), px(kWhiteCColor));      // the handle, centred at x 60..69
        EXPECT_EQ(shown(60, c.handleTop + 19), px(kWhiteCColor));
        EXPECT_EQ(shown(59, c.handleTop + 5), px(kBlackCColor));
        // Twelve rows from the split clear the handle, which reaches 10 rows either way. At value
        // 1 the split is 10 and the sample row would be -2, off the track, so it is left out.
        if (split - 12 > 10) {
            EXPECT_EQ(shown(65, split - 12), px(kUpper));     // above the handle
            EXPECT_EQ(shown(63, split - 12), px(kBlackCColor)); // 2 wide
        }
        if (split + 12 < 190) {
            EXPECT_EQ(shown(65, split + 12), px(kLower)); // below the handle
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
    // Taken after idle(), so the drawing owed to setValue is already counted and later differences
    // belong to the highlight calls alone.
    const int before = fader->draws;
    fader->setHighlight(true);
    frame->idle();
    // Without a highlight bitmap the request is dropped and not remembered: storing the bitmap
    // later does not switch the highlight on, it has to be asked for again.
    EXPECT_FALSE(fader->highlighted);
    EXPECT_EQ(fader->draws, before);
    EXPECT_EQ(shown(65, 5), px(kWhiteCColor));

    fader->setHighlightBitmap(highlight);
    frame->idle();
    EXPECT_EQ(fader->draws, before); // storing the bitmap does not redraw
    fader->setHighlight(true);
    frame->idle();
    // Asking for the state already in force costs no drawing, so two calls with true add one.
    fader->setHighlight(true);
    frame->idle();
    EXPECT_TRUE(fader->highlighted);
    EXPECT_EQ(fader->draws, before + 1);
    EXPECT_EQ(shown(65, 5), px(kMagentaCColor));
    fader->setHighlight(false);
    EXPECT_EQ(pixel(65, 5), px(kWhiteCColor));
    EXPECT_EQ(fader->draws, before + 2);
}

TEST_F(TowerFaderTest, PressOnTheDrawnHandleDragsIt) {
    fader->setValue(0.5f); // handle at (60, 90, 70, 110)
    frame->idle();
    // x 52 lies inside the view but left of the handle at 60..69. With free click off, such a
    // press changes nothing and asks for no further mouse events.
    EXPECT_EQ(press(52, 100), kMouseDownEventHandledButDontNeedMovedOrUpEvents); // beside it
    move(52, 50);
    release(52, 50);
    EXPECT_FLOAT_EQ(fader->getValue(), 0.5f);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(press(65, 100), kMouseEventHandled);
    move(65, 55);
    release(65, 55);
    EXPECT_FLOAT_EQ(fader->getValue(), 0.75f); // 45 of 180 pixels up
    EXPECT_EQ(editCalls(), (std::vector<std::string>{"begin 0", "end 0"}));
}

} // namespace
