/*
 * Checks a graph view that draws a line through points given in the range 0 to 1. The view owns an
 * offscreen context of its own size only while it is attached, and update() draws the line there
 * over the parent's background and marks the view dirty. Tests therefore add the view to a page,
 * set the points, call update() and then read the frame. The page is white on the left and grey on
 * the right, so a pixel shows which part of the background was copied.
 */
#include "offscreen_frame_fixture.h"

#include "widgets/cgraphdisplay.h"
#include "widgets/clinedisplay.h"

#include <cmath>

using namespace VSTGUI;
using widgettest::px;

namespace {

class GraphTest : public widgettest::OffscreenFrameTest {
protected:
    void SetUp() override {
        OffscreenFrameTest::SetUp();
        // The parent's background: left half white, right half grey.
        res.writePng("page.png", 300, 300, [](int x, int) { return x < 150 ? kWhiteCColor : kGreyCColor; });
        bg = new CBitmap("page.png");
        page = add(new CViewContainer(CRect(0, 0, 300, 300), frame, bg));
    }
    void TearDown() override {
        OffscreenFrameTest::TearDown();
        bg->forget();
    }
    CBitmap* bg = nullptr;
    CViewContainer* page = nullptr;
};

// A count of 4 means four segments and so five points. Point i has y = i / 4 and x = y squared: i
// = 3 gives 0.75 and 0.5625.
TEST_F(GraphTest, RootCurvePoints) {
    CLineDisplay d(CRect(0, 0, 100, 60), kRedCColor, 4);
    EXPECT_EQ(d.pointX.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(d.pointX[i], 0.f);
    d.setRootCurve();
    const float xs[] = {0.f, 0.0625f, 0.25f, 0.5625f, 1.f};
    const float ys[] = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(d.pointX[i], xs[i]) << i;
        EXPECT_FLOAT_EQ(d.pointY[i], ys[i]) << i;
    }
}

TEST_F(GraphTest, LineRunsFromTheLowerLeftToTheTopRightOverTheParentsBackground) {
    auto* d = new CLineDisplay(CRect(100, 20, 200, 80), kRedCColor, 4);
    EXPECT_EQ(d->offscreen, nullptr);
    page->addView(d);
    ASSERT_NE(d->offscreen, nullptr);
    EXPECT_EQ(d->offscreen->getWidth(), 100);
    EXPECT_EQ(d->offscreen->getHeight(), 60);
    d->setRootCurve();
    d->update();
    EXPECT_TRUE(d->isDirty());
    frame->idle();
    EXPECT_FALSE(d->isDirty());
    EXPECT_EQ(shown(199, 20), px(kRedCColor)); // the top-right corner
    EXPECT_EQ(shown(100, 79), px(kRedCColor)); // the lower-left corner
    // Background is taken from the view's place on the page: x 110 is left of 150 and white, x 190
    // grey.
    EXPECT_EQ(shown(110, 30), px(kWhiteCColor)); // the parent's background behind the view
    EXPECT_EQ(shown(190, 75), px(kGreyCColor));
}

TEST_F(GraphTest, ReattachingAfterAResizeGivesANewContextOfTheNewSize) {
    auto* d = new CLineDisplay(CRect(10, 10, 60, 40), kRedCColor, 2);
    page->addView(d);
    // An extra reference keeps the view alive while no container holds it; forget() at the end
    // gives it back.
    d->remember();
    page->removeView(d, false);
    EXPECT_EQ(d->offscreen, nullptr);
    d->setViewSize(CRect(10, 10, 130, 100));
    page->addView(d);
    ASSERT_NE(d->offscreen, nullptr);
    EXPECT_EQ(d->offscreen->getWidth(), 120);
    EXPECT_EQ(d->offscreen->getHeight(), 90);
    d->setRootCurve();
    d->update();
    EXPECT_EQ(pixel(129, 10), px(kRedCColor));
    d->forget();
}

TEST_F(GraphTest, FewPointsAndDetachedDrawingNeitherCrashNorDraw) {
    // Counts below 1 are raised to 1, because a line needs two points.
    for (int64_t n : {int64_t(0), int64_t(-3), int64_t(1)}) {
        SCOPED_TRACE(n);
        CLineDisplay d(CRect(0, 0, 40, 40), kRedCColor, n);
        EXPECT_EQ(d.pointCount, 1);
        ASSERT_EQ(d.pointX.size(), 2u);
        ASSERT_EQ(d.pointY.size(), 2u);
        d.setRootCurve();
        EXPECT_FLOAT_EQ(d.pointX[1], 1.f);
        EXPECT_FLOAT_EQ(d.pointY[1], 1.f);
        // Drawn while detached: nothing, and the view counts as drawn.
        COffscreenContext* target = COffscreenContext::create(nullptr, 40, 40);
        target->setFillColor(kBlueCColor);
        target->drawRect(CRect(0, 0, 40, 40), kDrawFilled);
        d.setDirty(true);
        // A detached view has no offscreen context to copy from, so the blue must survive. The
        // dirty flag is cleared all the same.
        d.draw(target);
        EXPECT_FALSE(d.isDirty());
        cairo_surface_t* s = target->getSurface();
        cairo_surface_flush(s);
        EXPECT_EQ(guitest::pixelAt(s, 39, 0), px(kBlueCColor));
        EXPECT_EQ(guitest::pixelAt(s, 20, 20), px(kBlueCColor));
        target->forget();
    }
}

TEST_F(GraphTest, OwnerSetsPointsAndAsksForAnUpdate) {
    auto* d = new CLineDisplay(CRect(0, 0, 100, 100), kRedCColor, 1);
    page->addView(d);
    d->pointX[0] = 0.f;
    // y 0.5 for both points gives a level line through the middle, row 50 of 100.
    d->pointY[0] = 0.5f;
    d->pointX[1] = 1.f;
    d->pointY[1] = 0.5f;
    d->update();
    EXPECT_EQ(pixel(50, 50), px(kRedCColor));
    EXPECT_EQ(shown(50, 40), px(kWhiteCColor));
    CGraphDisplay plain(CRect(0, 0, 10, 10));
    plain.update(); // does nothing
    EXPECT_FALSE(plain.isDirty());
}

} // namespace
