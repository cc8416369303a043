/*
 * Checks page containers in an offscreen frame: how they close, stop drawing, reset the cursor and
 * pass on presses, and how an about page removes itself when clicked. Small coloured views placed
 * on the pages make drawing visible as pixels and keep the points of the presses they receive.
 * Much of the checking is about ownership, because a closed page is left to whoever holds a
 * reference, while a clicked about page is released by the frame. Children are placed in the
 * page's coordinates, but presses and pixels are given in the frame's.
 */
#include "offscreen_frame_fixture.h"

#include "widgets/cviewcontabout.h"
#include "widgets/cviewcontainer1.h"

using namespace VSTGUI;
using widgettest::px;

namespace {

// Fills itself and records the presses it gets, with their points.
class PressView : public CView {
public:
    // The answer can be chosen per view, as it decides whether a press travels on to other views
    // and whether moves and the release follow it.
    PressView(const CRect& r, CColor c, CMouseEventResult answer = kMouseEventHandled)
        : CView(r), colour(c), result(answer) {}
    void draw(CDrawContext* context) override {
        context->setFillColor(colour);
        context->drawRect(size, kDrawFilled);
        // Marks the view as drawn; left dirty, it would be painted again at the next idle.
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override {
        // Stores a copy, since the point is passed by reference and the caller may change it
        // afterwards.
        points.push_back(where);
        return result;
    }
    CColor colour;
    CMouseEventResult result;
    std::vector<CPoint> points;
};

// Misses every hit test.
class MissingView : public PressView {
public:
    using PressView::PressView;
    // Lets a test place a view under the pointer that still counts as not hit.
    bool hitTest(const CPoint&, const CButtonState&) override { return false; }
};

class PageTest : public widgettest::OffscreenFrameTest {
protected:
    // The page starts at (50, 50), so a child at (10, 10) in the page lies at (60, 60) in the
    // frame.
    CViewContainer1* addPage() {
        auto* page = add(new CViewContainer1(CRect(50, 50, 250, 250), frame));
        page->setBackgroundColor(kRedCColor);
        return page;
    }
};

// Closing detaches the page but drops no reference. The page has one reference when added and two
// after remember, and it must still have two after close, even when close is called again.
TEST_F(PageTest, CloseTakesThePageOutWithoutReleasingIt) {
    CViewContainer1 loose(CRect(0, 0, 10, 10), frame);
    loose.close(); // never attached
    EXPECT_EQ(loose.parent, nullptr);

    CViewContainer1* page = addPage();
    EXPECT_EQ(page->parent, frame);
    page->remember(); // the editor's own reference
    page->close();
    EXPECT_FALSE(frame->isChild(page));
    EXPECT_EQ(page->parent, nullptr);
    EXPECT_EQ(page->getNbReference(), 2); // not released: the frame handed its reference back
    page->close();                        // already out: nothing
    EXPECT_EQ(page->getNbReference(), 2);
    // Drops the editor's reference and leaves one, which the frame takes over when the page is
    // added again.
    page->forget();

    EXPECT_TRUE(frame->addView(page));
    EXPECT_EQ(page->parent, frame);
    EXPECT_EQ(pixel(100, 100), px(kRedCColor));

    // A copy lies in no container: closing it does nothing to the original's.
    CBaseObject* copy = page->newCopy();
    EXPECT_EQ(static_cast<CViewContainer1*>(copy)->parent, nullptr);
    static_cast<CViewContainer1*>(copy)->close();
    EXPECT_TRUE(frame->isChild(page));
    copy->forget();

    // Attached inside another page: the parent is that container.
    auto* inner = new CViewContainer1(CRect(10, 10, 50, 50), frame);
    page->addView(inner);
    EXPECT_EQ(inner->parent, page);
    // The container's reference comes back to the test here, so the forget below is what frees the
    // inner page.
    inner->close();
    EXPECT_FALSE(page->isChild(inner));
    inner->forget();
}

TEST_F(PageTest, DrawingCanBeSwitchedOff) {
    CViewContainer1* page = addPage();
    page->addView(new PressView(CRect(10, 10, 50, 50), kGreenCColor));
    EXPECT_EQ(pixel(100, 100), px(kRedCColor));
    EXPECT_EQ(shown(70, 70), px(kGreenCColor));
    // This is a plain field, so the page has to be invalidated by hand before the change can be
    // seen.
    page->drawEnabled = false;
    page->invalid();
    EXPECT_EQ(pixel(100, 100), px(kBlackCColor));
    // The child vanishes together with the page's background, so switching off covers the whole
    // content.
    EXPECT_EQ(shown(70, 70), px(kBlackCColor));
}

TEST_F(PageTest, EnteringAndPressingResetTheCursor) {
    addPage();
    // A cursor other than the default is set first, so that the default found afterwards must come
    // from the page.
    frame->setCursor(kCursorHand);
    move(100, 100, 0);
    EXPECT_EQ(frame->getCursor(), kCursorDefault);
    // The pointer is already inside, so no new entering happens and the press itself has to reset
    // the cursor.
    frame->setCursor(kCursorIBeam);
    press(100, 100);
    EXPECT_EQ(frame->getCursor(), kCursorDefault);
    CViewContainer1 loose(CRect(0, 0, 10, 10), frame);
    CPoint p(1, 1);
    EXPECT_EQ(loose.onMouseEntered(p, 0), kMouseEventHandled); // without a frame: nothing to set
}

// The tracked control gets the press before the children do, without having to be a child itself.
// If it is one as well, it gets the press twice: once as the tracked control and once through the
// usual routing. A control that is hidden, fully transparent, mouse-disabled or missed by its hit
// test gets none.
TEST_F(PageTest, TrackedControlIsOfferedThePressFirst) {
    struct Case {
        const char* name;
        bool child;  // the tracked control is also the child under the pointer
        int hide;    // 0 shown, 1 hidden, 2 alpha 0, 3 mouse-disabled, 4 missed by its hit test
        size_t seen; // presses that reach the tracked control
    };
    const Case cases[] = {
        {"not a child", false, 0, 1}, {"also the child", true, 0, 2}, {"hidden", false, 1, 0},
        {"alpha 0", false, 2, 0},     {"mouse-disabled", false, 3, 0}, {"missed", false, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CViewContainer1* page = addPage();
        // Covers the whole page and so receives what the usual routing delivers, unless a child
        // above it takes the press.
        auto* beneath = new PressView(CRect(0, 0, 200, 200), kBlueCColor, kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        page->addView(beneath);
        PressView* tracked = c.hide == 4 ? new MissingView(CRect(10, 10, 60, 60), kGreenCColor)
                                         : new PressView(CRect(10, 10, 60, 60), kGreenCColor);
        if (c.hide == 1) tracked->setVisible(false);
        if (c.hide == 2) tracked->setAlphaValue(0.f);
        if (c.hide == 3) tracked->setMouseEnabled(false);
        if (c.child) page->addView(tracked);
        page->trackedControl = tracked;
        press(70, 75);
        release(70, 75);
        ASSERT_EQ(tracked->points.size(), c.seen);
        // The press at (70, 75) minus the page's origin (50, 50) gives (20, 25).
        for (const CPoint& p : tracked->points) EXPECT_EQ(p, CPoint(20, 25)); // in the page's coordinates
        // The usual routing goes on whatever the tracked control answered.
        EXPECT_EQ(beneath->points.size(), c.child ? 0u : 1u);
        // Cleared before the control can be freed, so that the page does not keep a pointer to a
        // dead view.
        page->trackedControl = nullptr;
        // A control that was never added still has the reference it was created with, which the
        // test must drop; as a child it goes with the page.
        if (!c.child) tracked->forget();
        frame->removeView(page, true);
    }
}

// Records its destruction.
class RecordingAbout : public CViewContAbout {
public:
    RecordingAbout(const CRect& r, CFrame* f, int* count) : CViewContAbout(r, f), destroyed(count) {}
    ~RecordingAbout() override { ++*destroyed; }
    // The counter lives in the test and must outlive the view, because it is read after the view
    // is gone.
    int* destroyed;
};

// The click lands on a child that would answer as handled, yet the result is the about page's own,
// and the page is freed along with the child.
TEST_F(PageTest, AboutPageShownModalGoesAwayOnAnyClick) {
    add(new PressView(CRect(0, 0, 300, 300), kBlueCColor));
    int destroyed = 0;
    auto* about = new RecordingAbout(CRect(50, 50, 250, 250), frame, &destroyed);
    about->setBackgroundColor(kYellowCColor);
    auto* inside = new PressView(CRect(10, 10, 60, 60), kGreenCColor);
    about->addView(inside);
    ASSERT_TRUE(frame->setModalView(about));
    EXPECT_EQ(pixel(200, 200), px(kYellowCColor));
    EXPECT_EQ(shown(70, 70), px(kGreenCColor));
    EXPECT_EQ(press(70, 70), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    // The answer to the press told the frame to send no moves or release to the view, which
    // matters because the view no longer exists.
    release(70, 70);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(frame->getNbViews(), 1);
    EXPECT_EQ(pixel(200, 200), px(kBlueCColor));
    EXPECT_EQ(shown(70, 70), px(kBlueCColor));
}

// Without being modal, the page reacts to presses inside its own area, with the right button as
// well.
TEST_F(PageTest, AboutPageAsAPlainChildIsRemovedOnce) {
    int destroyed = 0;
    add(new RecordingAbout(CRect(50, 50, 250, 250), frame, &destroyed));
    EXPECT_EQ(press(10, 10), kMouseEventNotHandled); // beside it: not reached
    EXPECT_EQ(press(100, 100, kRButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(frame->getNbViews(), 0);

    // Inside another container it is not the frame's to release: it stays.
    auto* holder = add(new CViewContainer(CRect(0, 0, 300, 300)));
    auto* nested = new RecordingAbout(CRect(50, 50, 250, 250), frame, &destroyed);
    holder->addView(nested);
    EXPECT_EQ(press(100, 100), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(holder->isChild(nested));
    // Removing the holder releases the nested page too, which brings the count to 2.
    frame->removeView(holder, true);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(PageTest, AboutPageEndsAnotherModalViewAndReleasesTheFramesReference) {
    int destroyed = 0;
    add(new RecordingAbout(CRect(0, 0, 100, 100), frame, &destroyed));
    auto* modal = new CViewContainer1(CRect(150, 150, 250, 250), frame);
    // Makes two references: the one from creation, which goes to the frame, and this one, which
    // must survive.
    modal->remember(); // its owner's reference
    ASSERT_TRUE(frame->setModalView(modal));
    CPoint p(50, 50);
    auto* about = static_cast<CViewContAbout*>(frame->getView(0));
    // The page is called directly, because the frame routes presses to the modal view while there
    // is one.
    EXPECT_EQ(about->onMouseDown(p, kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(modal->getNbReference(), 1); // the frame's reference is released; its owner's is left
    modal->forget();
}

} // namespace
