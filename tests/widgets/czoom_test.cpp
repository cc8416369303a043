/*
 * Checks two controls: CZoomer, a surface whose right drag and wheel change a zoom and whose left
 * drag changes a scroll position, and CZoomView, a bar with a handle for the scroll position. In
 * CZoomer the zoom sets a factor, the factor's inverse is the visible share, and the scroll may
 * run up to 1 less that share. Both controls report several quantities to one listener by changing
 * their tag for the report. The fixture therefore records the tag together with the value at the
 * moment of the call. CZoomView finds its handle through a rectangle laid out by drawing, so a
 * frame must be drawn before a press.
 */
#include "offscreen_frame_fixture.h"

#include "widgets/czoomer.h"
#include "widgets/czoomview.h"

#include <cmath>
#include <utility>

using namespace VSTGUI;
using widgettest::px;

namespace {

class ZoomTest : public widgettest::OffscreenFrameTest {
protected:
    void SetUp() override {
        OffscreenFrameTest::SetUp();
        // The tag is read inside the callback because some reports put the old tag back right
        // afterwards, when it would be too late to tell scroll from zoom.
        listener.onValue = [this](CControl* c) { reports.emplace_back(c->getTag(), c->getValue()); };
    }
    CZoomer* addZoomer(const CRect& r = CRect(0, 0, 200, 50)) {
        auto* z = add(new CZoomer(r));
        z->setListener(&listener);
        // Scroll reports go out under 5 and zoom reports under 6, in that order of arguments.
        z->setTags(5, 6);
        return z;
    }
    std::vector<std::pair<int32_t, float>> reports; // (tag, value) of each report
};

// The factor is 1 + 9 × zoom and the scroll's upper limit is 1 less its inverse. Zoom 0.5 gives
// 5.5 and a limit of 1 - 1 / 5.5, about 0.818.
struct ZoomCase {
    float zoom;
    float scrollIn;
    float factor;
    float inverse;
    float scrollOut;
};

TEST_F(ZoomTest, ZoomSetsFactorAndLimitsScroll) {
    const ZoomCase cases[] = {
        {1.f, 0.95f, 10.f, 0.1f, 0.9f},   // above the limit: the limit
        {1.f, 0.5f, 10.f, 0.1f, 0.5f},    // inside: kept
        {0.f, 0.5f, 1.f, 1.f, 0.f},       // zoom 0: nothing to scroll
        {0.f, -0.2f, 1.f, 1.f, -0.2f},    // no lower limit
        {0.5f, 1.f, 5.5f, 1.f / 5.5f, 1.f - 1.f / 5.5f},
    };
    for (const ZoomCase& c : cases) {
        CZoomer z(CRect(0, 0, 200, 50));
        EXPECT_FLOAT_EQ(z.setZoom(c.zoom), c.zoom);
        EXPECT_FLOAT_EQ(z.zoomFactor, c.factor) << c.zoom;
        EXPECT_FLOAT_EQ(z.inverseZoomFactor, c.inverse) << c.zoom;
        EXPECT_FLOAT_EQ(z.setScroll(c.scrollIn), c.scrollOut) << c.zoom << " " << c.scrollIn;
        EXPECT_FLOAT_EQ(z.scroll, c.scrollOut);
        EXPECT_FLOAT_EQ(z.shownScroll, c.scrollOut);
    }
    // setZoom limits the scroll position anew.
    CZoomer z(CRect(0, 0, 200, 50));
    z.setZoom(1.f);
    z.setScroll(0.8f);
    z.setZoom(0.5f);
    // 0.8 is still below the limit of about 0.818 at this zoom, so it stays. At zoom 0 the limit
    // is 0 and the position goes with it.
    EXPECT_FLOAT_EQ(z.scroll, 0.8f);
    z.setZoom(0.f);
    EXPECT_FLOAT_EQ(z.scroll, 0.f);
    EXPECT_FLOAT_EQ(z.shownScroll, 0.f);
}

TEST_F(ZoomTest, CopyKeepsEveryMemberAndType) {
    CZoomer z(CRect(0, 0, 200, 50));
    // The values set here differ from the defaults the other tests rely on, so a member left out
    // of the copy would show.
    z.setTags(3, 4);
    z.setZoom(0.25f);
    z.setScroll(0.1f);
    z.sensitivity = 0.02f;
    z.enabled = false;
    CBaseObject* copy = z.newCopy();
    auto* c = static_cast<CZoomer*>(copy);
    EXPECT_TRUE(c->isTypeOf("CZoomer"));
    EXPECT_TRUE(c->isTypeOf("CControl"));
    EXPECT_FALSE(c->isTypeOf("CZoomView"));
    EXPECT_EQ(c->scrollTag, 3);
    EXPECT_EQ(c->zoomTag, 4);
    EXPECT_FLOAT_EQ(c->zoom, 0.25f);
    EXPECT_FLOAT_EQ(c->zoomFactor, z.zoomFactor);
    EXPECT_FLOAT_EQ(c->shownScroll, 0.1f);
    EXPECT_FLOAT_EQ(c->sensitivity, 0.02f);
    EXPECT_FALSE(c->enabled);
    // newCopy() hands the caller a reference, which is given up here.
    copy->forget();

    CZoomView v(CRect(0, 0, 100, 10), kRedCColor, kGreenCColor, kBlueCColor);
    v.hoverTag = 9;
    CBaseObject* vc = v.newCopy();
    EXPECT_TRUE(vc->isTypeOf("CZoomView"));
    EXPECT_FALSE(vc->isTypeOf("CZoomer"));
    EXPECT_EQ(static_cast<CZoomView*>(vc)->hoverTag, 9);
    EXPECT_EQ(static_cast<CZoomView*>(vc)->activeColour, kBlueCColor);
    vc->forget();
}

TEST_F(ZoomTest, WheelStepsUpToTheCapUnderTheZoomTag) {
    CZoomer* z = addZoomer();
    // The control's own tag is neither of the two report tags, so a tag left behind by the wheel
    // would be noticed.
    z->setTag(2);
    EXPECT_TRUE(wheel(50, 20, 1.f));
    EXPECT_FLOAT_EQ(z->zoom, 0.01f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 6);
    EXPECT_FLOAT_EQ(reports[0].second, 0.01f);
    EXPECT_EQ(z->getTag(), 2); // put back
    z->setZoom(0.995f);
    wheel(50, 20, 1.f);
    // 0.995 + 0.01 stops at 1, and three more steps leave it there. The -200 that follows would
    // lead to -1 and stops at 0.
    wheel(50, 20, 3.f);
    EXPECT_FLOAT_EQ(z->zoom, 1.f);
    EXPECT_FLOAT_EQ(z->zoomFactor, 10.f);
    wheel(50, 20, -200.f);
    EXPECT_FLOAT_EQ(z->zoom, 0.f);
    // The wheel works while the mouse handlers are off, and sends no edit bracket.
    z->enabled = false;
    wheel(50, 20, 10.f);
    EXPECT_FLOAT_EQ(z->zoom, 0.1f);
    EXPECT_TRUE(editCalls().empty());
}

TEST_F(ZoomTest, RightDragZoomsAndKeepsTheAnchoredContent) {
    CZoomer* z = addZoomer();
    EXPECT_EQ(press(100, 20, kRButton), kMouseEventHandled);
    // The press stores which part of the content lies under the pointer: 100 of 200 pixels at zoom
    // 0 is 0.5.
    EXPECT_FLOAT_EQ(z->zoomAnchor, 0.5f);
    EXPECT_EQ(z->pressOffset, 100);
    move(200, 20, kRButton);
    EXPECT_FLOAT_EQ(z->zoom, 0.5f);
    const float inv = 1.f / 5.5f;
    // Moves the left edge so that content 0.5 stays 100 pixels into the view: 0.5 - 100 / 5.5 /
    // 200, about 0.409. It uses the pointer's place at the press, not its present one at 200.
    const float anchored = 0.5f - 100.f * inv / 200.f;
    ASSERT_EQ(reports.size(), 2u);
    // The zoom is reported before the scroll, so the scroll tag is the one left on the control for
    // the end call. Unlike the wheel, this drag does not put the tag back.
    EXPECT_EQ(reports[0].first, 6);
    EXPECT_FLOAT_EQ(reports[0].second, 0.5f);
    EXPECT_EQ(reports[1].first, 5);
    EXPECT_FLOAT_EQ(reports[1].second, anchored);
    EXPECT_FLOAT_EQ(z->scroll, anchored);
    EXPECT_FLOAT_EQ(z->shownScroll, 0.f); // the drag stores scroll only
    // The content position under the pointer is what it was at the press.
    EXPECT_FLOAT_EQ(z->scroll + 100.f * z->inverseZoomFactor / 200.f, 0.5f);
    release(200, 20, kRButton);
    EXPECT_FALSE(z->zoomDragging);
    // Begin under the construction tag, end under the tag reported last.
    EXPECT_EQ(editCalls(), (std::vector<std::string>{"begin 0", "end 5"}));
}

TEST_F(ZoomTest, RightDragWithoutAnAnchoredPositionInsideReportsOnlyTheZoom) {
    CZoomer* z = addZoomer();
    press(0, 20, kRButton); // anchor 0: the anchored position is 0, not inside (0, limit)
    move(100, 20, kRButton);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 6);
    EXPECT_FLOAT_EQ(z->zoom, 0.5f);
    EXPECT_FLOAT_EQ(z->scroll, 0.f);
    release(100, 20, kRButton);
    EXPECT_EQ(editCalls(), (std::vector<std::string>{"begin 0", "end 6"}));
    // The next drag begins under the tag left from the last report.
    press(0, 20, kRButton);
    EXPECT_EQ(editCalls().back(), "begin 6");
}

TEST_F(ZoomTest, LeftDragMovesTheScrollAgainstThePointer) {
    CZoomer* z = addZoomer();
    z->setZoom(1.f);
    z->setScroll(0.5f);
    press(50, 20);
    move(90, 20);
    // 40 of 200 pixels to the right take away 0.2, so the content follows the pointer.
    EXPECT_FLOAT_EQ(z->scroll, 0.3f);
    EXPECT_FLOAT_EQ(z->shownScroll, 0.3f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 5);
    EXPECT_FLOAT_EQ(reports[0].second, 0.3f);
    move(-500, 20); // far left: limited to 1, then to the zoom's limit
    EXPECT_FLOAT_EQ(z->scroll, 0.9f);
    move(5000, 20); // never negative
    EXPECT_FLOAT_EQ(z->scroll, 0.f);
    release(5000, 20);
    // The sensitivity is the scroll change per pixel: 20 pixels to the left at 0.01 add 0.2.
    z->scrollSensitivity = 0.01f;
    press(50, 20);
    move(30, 20);
    EXPECT_FLOAT_EQ(z->scroll, 0.2f);
    release(30, 20);

    // Placed below the first zoomer so that presses reach it. At zoom 0 the limit is 0, and no
    // drag direction can move the scroll.
    CZoomer* flat = addZoomer(CRect(0, 60, 200, 100));
    flat->setScroll(0.f);
    for (CCoord x : {0.0, -100.0, 100.0}) {
        press(50, 80);
        move(x, 80);
        release(x, 80);
        EXPECT_FLOAT_EQ(flat->scroll, 0.f) << x;
    }
}

TEST_F(ZoomTest, DisabledZoomerIgnoresPressesButAnswersHandled) {
    CZoomer* z = addZoomer();
    z->enabled = false;
    // The answer is the same as for an accepted press, so callers cannot tell from it that the
    // zoomer is off; only the missing reports and flags show it.
    EXPECT_EQ(press(50, 20), kMouseEventHandled);
    move(150, 20);
    release(150, 20);
    EXPECT_EQ(press(50, 20, kRButton), kMouseEventHandled);
    move(150, 20, kRButton);
    release(150, 20, kRButton);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(editCalls().empty());
    EXPECT_FALSE(z->scrollDragging || z->zoomDragging);
    EXPECT_FLOAT_EQ(z->zoom, 0.f);
}

TEST_F(ZoomTest, NoBracketWhileTheTagIsNegative) {
    CZoomer* z = addZoomer();
    // The bracket depends on the control's current tag, not on the scroll and zoom tags, which are
    // still 5 and 6.
    z->setTag(-1);
    press(50, 20);
    release(50, 20);
    EXPECT_TRUE(editCalls().empty());
}

TEST_F(ZoomTest, ZeroWidthViewsKeepEveryValueFinite) {
    // The handlers are called directly, without a frame. Left and right edge are both 10, so a
    // division by the width would give infinity or NaN.
    CZoomer z(CRect(10, 0, 10, 50));
    z.setListener(&listener);
    z.setTags(5, 6);
    CPoint p(10, 10);
    z.onMouseDown(p, kRButton);
    CPoint q(110, 10);
    z.onMouseMoved(q, kRButton);
    z.onMouseUp(q, kRButton);
    for (float v : {z.zoom, z.scroll, z.zoomAnchor, z.zoomFactor, z.inverseZoomFactor, z.shownScroll,
                    z.getValue()})
        EXPECT_TRUE(std::isfinite(v));
    // 100 pixels still give 0.5, as in the view 200 wide: the zoom step is 0.005 per pixel and
    // does not depend on the width.
    EXPECT_FLOAT_EQ(z.zoom, 0.5f);
    z.onMouseDown(p, kLButton);
    z.onMouseMoved(q, kLButton);
    EXPECT_TRUE(std::isfinite(z.scroll));

    CZoomView v(CRect(10, 0, 10, 10), kRedCColor, kGreenCColor, kBlueCColor);
    // Set by hand because nothing has drawn this view and laid the handle out.
    v.handleRect = CRect(10, 0, 20, 10); // a press on a handle that sticks out of the empty view
    v.setListener(&listener);
    v.scrollTag = 1;
    CPoint a(12, 5);
    v.onMouseDown(a, kLButton);
    CPoint b(40, 5);
    v.onMouseMoved(b, kLButton);
    // Shows that the press did start a drag, so the finite values below come from the code that
    // deals with the width.
    EXPECT_TRUE(v.dragging);
    EXPECT_TRUE(std::isfinite(v.scroll));
    for (float r : listener.values) EXPECT_TRUE(std::isfinite(r));
}

class ZoomViewTest : public ZoomTest {
protected:
    CZoomView* addView(float handleLength) {
        auto* v = add(new CZoomView(CRect(10, 10, 210, 30), kRedCColor, kGreenCColor, kBlueCColor));
        v->handleLength = handleLength;
        v->setListener(&listener);
        v->scrollTag = 3;
        v->hoverTag = 4;
        frame->idle(); // draws: lays out the handle
        return v;
    }
};

TEST_F(ZoomViewTest, DrawsFrameAndHandleInTheirColours) {
    CZoomView* v = addView(0.25f);
    v->scroll = 0.5f;
    v->invalid();
    frame->idle();
    // The handle starts at 10 + 0.5 × 200 = 110 and is 0.25 × 200 = 50 wide. It keeps one row free
    // above and below for the frame.
    EXPECT_EQ(v->handleRect, CRect(110, 11, 160, 29));
    EXPECT_EQ(shown(50, 20), px(kRedCColor));
    EXPECT_EQ(shown(130, 20), px(kGreenCColor));
    EXPECT_EQ(shown(130, 10), px(kRedCColor)); // the frame above the handle
    move(130, 20, 0);                          // hover: active colour
    EXPECT_TRUE(v->hovered);
    EXPECT_EQ(pixel(130, 20), px(kBlueCColor));
}

TEST_F(ZoomViewTest, HandleDragReportsScrollAndStaysInside) {
    CZoomView* v = addView(0.25f);
    EXPECT_EQ(press(20, 20), kMouseEventHandled);
    EXPECT_TRUE(v->dragging);
    // Drops what the press itself may have reported, so the first entry belongs to the move.
    reports.clear();
    move(60, 20);
    // 40 of 200 pixels make 0.2, and the handle moves with the pointer, opposite to a drag on the
    // zoomer.
    EXPECT_FLOAT_EQ(v->scroll, 0.2f);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].first, 3);
    EXPECT_FLOAT_EQ(reports[0].second, 0.2f);
    EXPECT_EQ(v->getTag(), 0);
    move(1000, 20);
    // The handle's right edge stops at the end of the bar, so the scroll ends at 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(v->scroll, 0.75f);
    move(-1000, 20);
    EXPECT_FLOAT_EQ(v->scroll, 0.f);
    release(-1000, 20);
    EXPECT_FALSE(v->dragging);
    EXPECT_TRUE(editCalls().empty());
    // A press beside the handle (its right edge is outside) starts no drag.
    press(60, 20);
    EXPECT_FALSE(v->dragging);
    release(60, 20);
}

TEST_F(ZoomViewTest, FullLengthHandleIsPushedBackToZero) {
    CZoomView* v = addView(1.f);
    press(100, 20);
    move(150, 20);
    // The limit is 1 less the handle length, here 0, so no drag can leave 0 and a move to the left
    // does not turn it negative.
    EXPECT_FLOAT_EQ(v->scroll, 0.f);
    move(20, 20);
    EXPECT_FLOAT_EQ(v->scroll, 0.f);
    release(20, 20);
}

TEST_F(ZoomViewTest, HoverReportsOncePerEntry) {
    CZoomView* v = addView(0.25f);
    move(20, 20, 0);
    move(30, 20, 0);
    move(40, 20, 0);
    // Three moves over the handle give one report, sent on entry under the hover tag. Leaving the
    // handle or the view clears hovered, and only then does the next entry report again.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 4);
    EXPECT_EQ(v->getTag(), 0);
    move(100, 20, 0); // off the handle, still on the bar
    EXPECT_FALSE(v->hovered);
    move(20, 20, 0);
    EXPECT_EQ(reports.size(), 2u);
    move(20, 100, 0); // out of the view
    EXPECT_FALSE(v->hovered);
    move(25, 20, 0);
    EXPECT_EQ(reports.size(), 3u);
}

} // namespace
