/*
 * Checks how a frame hands mouse, focus, redraw, tooltip and drag work to its views and its
 * editor. The fixture's helpers feed points into the frame, the probe views append what reaches
 * them to one shared log, and each test compares that log or a draw count with what it expects.
 * Drawing waits for an idle pass, and time moves only when a test raises the editor's tick value.
 * Since a frame takes over the reference of a view added to it, the pointers kept by the tests are
 * borrowed.
 */
#include "gui_test_support.h"
#include "threads_label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace VSTGUI;

namespace {

using Log = std::vector<std::string>;

// A view that logs its events and answers presses with a chosen result.
class ProbeView : public CView {
public:
    ProbeView(const CRect& r, std::string n, Log* l, CMouseEventResult down = kMouseEventHandled)
        : CView(r), name(std::move(n)), log(l), downResult(down) {}
    // Reports destruction through a flag outside the view, as the view itself can no longer be
    // asked.
    ~ProbeView() override {
        if (deleted) *deleted = true;
    }

    // Logs the point as received, which shows the coordinates the view was given. The result is
    // read after onDown returns, so a view that releases itself there depends on the caller
    // holding a reference until the handler is done.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override {
        log->push_back(name + " down " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y)));
        if (onDown) onDown(this);
        return downResult;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override {
        log->push_back(name + " up");
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint&, const CButtonState& buttons) override {
        // The button state is logged as a number: 0 for none, 2 for the left button, 16 for shift.
        log->push_back(name + " moved " + std::to_string(int32_t(buttons)));
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override {
        log->push_back(name + " entered");
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override {
        log->push_back(name + " exited");
        return kMouseEventHandled;
    }
    bool takeFocus() override {
        log->push_back(name + " takeFocus");
        return true;
    }
    bool looseFocus() override {
        log->push_back(name + " looseFocus");
        return true;
    }
    void draw(CDrawContext* context) override {
        ++draws;
        CView::draw(context);
        // Set after the base class has drawn, so the view is flagged again when draw returns.
        if (redirtyInDraw) setDirty(true);
    }

    std::string name;
    Log* log;
    CMouseEventResult downResult;
    // Runs in the middle of a press, which lets a test change the view tree or ask for a redraw
    // while the event is being handled.
    std::function<void(ProbeView*)> onDown;
    bool* deleted = nullptr;
    int draws = 0;
    bool redirtyInDraw = false;
};

// Logs only entering and leaving; presses and moves go through the normal container code to its
// children.
class ProbeContainer : public CViewContainer {
public:
    ProbeContainer(const CRect& r, std::string n, Log* l) : CViewContainer(r), name(std::move(n)), log(l) {}
    CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override {
        log->push_back(name + " entered");
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override {
        log->push_back(name + " exited");
        return kMouseEventHandled;
    }
    std::string name;
    Log* log;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame and the editor know each other, so the frame can ask for ticks and the editor
        // can be told what happens.
        frame = new CFrame(CRect(0, 0, 200, 100), nullptr, &editor);
        editor.setFrame(frame);
    }
    void TearDown() override {
        // A test may release the frame itself, and then sets the pointer to null to avoid a second
        // release here.
        if (frame) frame->forget();
    }
    // Views added later lie on top of earlier ones. The returned pointer is valid only until the
    // view is removed with release or the frame goes away.
    ProbeView* add(const CRect& r, const std::string& name, CMouseEventResult down = kMouseEventHandled) {
        auto* v = new ProbeView(r, name, &log, down);
        frame->addView(v);
        return v;
    }
    void press(CCoord x, CCoord y, int32_t buttons = kLButton) {
        // The handlers take the point by reference, so they need a local variable to work on.
        CPoint p(x, y);
        frame->onMouseDown(p, buttons);
    }
    void move(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        frame->onMouseMoved(p, buttons);
    }
    void release(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        frame->onMouseUp(p, buttons);
    }
    // Only the press, move and release entries (no hover noise).
    Log gesture() const {
        Log out;
        // Entries are dropped by their text, so anything else in the log, such as a focus entry,
        // stays in.
        for (const std::string& s : log)
            if (s.find("entered") == std::string::npos && s.find("exited") == std::string::npos)
                out.push_back(s);
        return out;
    }

    guitest::RecordingEditor editor;
    CFrame* frame = nullptr;
    Log log;
};

} // namespace

TEST_F(FrameTest, PressResultDecidesCaptureAndFallThrough) {
    struct Case {
        CMouseEventResult topResult;
        Log expected;
    };
    const Case cases[] = {
        // 2 passes the press to the view beneath, which then gets the move and the release.
        {kMouseEventNotHandled, {"top down 15,15", "below down 15,15", "below moved 2", "below up"}},
        // 0 (not implemented) passes it on as well.
        {kMouseEventNotImplemented, {"top down 15,15", "below down 15,15", "below moved 2", "below up"}},
        // 1 captures the move and the release.
        {kMouseEventHandled, {"top down 15,15", "top moved 2", "top up"}},
        // 3 ends the gesture: nobody gets the move or the release.
        {kMouseDownEventHandledButDontNeedMovedOrUpEvents, {"top down 15,15"}},
    };
    for (const Case& c : cases) {
        frame->removeAll();
        // Cleared after removeAll, so that entries caused by removing the previous case's views do
        // not count.
        log.clear();
        add(CRect(0, 0, 50, 50), "below");
        add(CRect(10, 10, 40, 40), "top", c.topResult);
        press(15, 15);
        // This point lies outside both views, so a view can receive the move and the release only
        // because it captured the press.
        move(60, 60);
        release(60, 60);
        EXPECT_EQ(gesture(), c.expected) << "top answers " << c.topResult;
    }
}

// The three upper views all cover the pressed point, and each is passed over for a different
// reason, until the press reaches the lowest one.
TEST_F(FrameTest, HiddenDisabledAndMissedViewsAreSkipped) {
    add(CRect(0, 0, 50, 50), "below");
    ProbeView* hidden = add(CRect(0, 0, 50, 50), "hidden");
    ProbeView* disabled = add(CRect(0, 0, 50, 50), "disabled");
    ProbeView* elsewhere = add(CRect(0, 0, 50, 50), "elsewhere");
    hidden->setVisible(false);
    disabled->setMouseEnabled(false);
    elsewhere->setMouseableArea(CRect(100, 0, 150, 50)); // hitTest uses the mouseable area
    press(5, 5);
    EXPECT_EQ(gesture(), (Log{"below down 5,5"}));
    hidden->setAlphaValue(0.f);
    hidden->setVisible(true);
    EXPECT_FALSE(hidden->isVisible()); // alpha 0 counts as invisible
}

TEST_F(FrameTest, NestedContainersHandOnLocalPoints) {
    auto* page = new CViewContainer(CRect(100, 20, 200, 100));
    frame->addView(page);
    auto* inner = new ProbeView(CRect(10, 10, 30, 30), "inner", &log);
    page->addView(inner);
    // The container's origin is subtracted once: (115,35) - (100,20) = (15,15). The inner view's
    // own origin stays in, so a view gets points in its container's coordinates.
    press(115, 35);
    release(115, 35);
    EXPECT_EQ(gesture(), (Log{"inner down 15,15", "inner up"}));
    CPoint p(10, 10);
    // The way back adds the same origin: (10,10) + (100,20) = (110,30).
    inner->localToFrame(p);
    EXPECT_EQ(p, CPoint(110, 30));
}

TEST_F(FrameTest, ModalViewTakesEveryEvent) {
    add(CRect(0, 0, 200, 100), "page");
    auto* modal = new ProbeView(CRect(50, 20, 100, 60), "modal", &log);
    ASSERT_TRUE(frame->setModalView(modal));
    EXPECT_EQ(frame->getModalView(), modal);
    // A second modal view, or a view that is already attached, is refused.
    auto* other = new ProbeView(CRect(0, 0, 10, 10), "other", &log);
    // A refused view stays with the caller, which is why this test releases it at the end.
    EXPECT_FALSE(frame->setModalView(other));
    press(5, 5); // outside the modal view: it still gets the press
    release(5, 5);
    EXPECT_EQ(gesture(), (Log{"modal down 5,5", "modal up"}));
    log.clear();
    CPoint w(5, 5);
    // The probe view does not log wheel events, so the comparison below still sees only the press.
    frame->onWheel(w, 1.f, 0);
    // Ending the modal view removes it without releasing it.
    modal->remember();
    ASSERT_TRUE(frame->setModalView(nullptr));
    EXPECT_FALSE(modal->isAttached());
    // One reference is the handed-back original and the other comes from remember(), so two calls
    // to forget() follow.
    EXPECT_EQ(modal->getNbReference(), 2);
    press(5, 5);
    EXPECT_EQ(gesture(), (Log{"page down 5,5"}));
    modal->forget();
    modal->forget();
    other->forget();
}

TEST_F(FrameTest, AddAndRemoveKeepTheReferenceCountsStraight) {
    bool deleted = false;
    auto* v = new ProbeView(CRect(0, 0, 10, 10), "v", &log);
    v->deleted = &deleted;
    EXPECT_EQ(v->getNbReference(), 1);
    ASSERT_TRUE(frame->addView(v)); // takes over the caller's reference
    EXPECT_EQ(v->getNbReference(), 1);
    EXPECT_FALSE(frame->addView(v)); // already in a container
    ASSERT_TRUE(frame->removeView(v, false));
    // The count did not change, so the test owns the view again and may add it a second time.
    EXPECT_EQ(v->getNbReference(), 1); // handed back, not released
    EXPECT_FALSE(v->isAttached());
    EXPECT_FALSE(frame->removeView(v)); // not a child: nothing happens
    EXPECT_FALSE(deleted);
    ASSERT_TRUE(frame->addView(v));
    // With true the container drops its reference, which is the last one, and the view is deleted.
    ASSERT_TRUE(frame->removeView(v, true));
    EXPECT_TRUE(deleted);

    bool childDeleted = false;
    auto* page = new CViewContainer(CRect(0, 0, 50, 50));
    auto* child = new ProbeView(CRect(0, 0, 10, 10), "child", &log);
    child->deleted = &childDeleted;
    page->addView(child); // before the page is attached
    EXPECT_FALSE(child->isAttached());
    frame->addView(page);
    EXPECT_TRUE(child->isAttached()); // attached with its container
    EXPECT_EQ(child->getFrame(), frame);
    // With false the child survives with its single reference, so it can go straight back into the
    // page.
    page->removeAll(false);
    EXPECT_EQ(child->getNbReference(), 1);
    page->addView(child);
    // Releasing the frame releases the page, which in turn releases the child.
    frame->forget(); // the frame releases what it still holds
    frame = nullptr;
    EXPECT_TRUE(childDeleted);
}

TEST_F(FrameTest, ViewMayRemoveAndReleaseItselfInsideItsHandler) {
    bool deleted = false;
    ProbeView* below = add(CRect(0, 0, 50, 50), "below");
    ProbeView* self = add(CRect(0, 0, 50, 50), "self", kMouseEventHandled);
    self->deleted = &deleted;
    // The view answers that it handled the press, which would normally make it the captured view,
    // but by then it has left the frame.
    self->onDown = [this](ProbeView* v) { frame->removeView(v, true); };
    press(5, 5);
    EXPECT_TRUE(deleted);
    move(6, 6);
    release(6, 6);
    // Nothing is captured any more: the move is a plain hover move (no buttons) to the view beneath,
    // which was not asked for the press and gets no release.
    EXPECT_EQ(gesture(), (Log{"self down 5,5", "below moved 0"}));

    // A view that removes the one beneath it and passes the press on: the removed view is skipped.
    log.clear();
    bool belowDeleted = false;
    below->deleted = &belowDeleted;
    ProbeView* remover = add(CRect(0, 0, 50, 50), "remover", kMouseEventNotHandled);
    // The view beneath is next in line for this press when it is deleted, so the frame must notice
    // the removal before passing the press on.
    remover->onDown = [this, below](ProbeView*) { frame->removeView(below, true); };
    press(5, 5);
    EXPECT_TRUE(belowDeleted);
    EXPECT_EQ(gesture(), (Log{"remover down 5,5"}));
}

TEST_F(FrameTest, EnterAndExitFollowThePointerThroughContainers) {
    auto* page = new ProbeContainer(CRect(100, 0, 200, 100), "page", &log);
    frame->addView(page);
    auto* knob = new ProbeView(CRect(10, 10, 40, 40), "knob", &log);
    page->addView(knob);
    ProbeView* left = add(CRect(0, 0, 50, 50), "left");
    move(10, 10, 0);
    // In the page's coordinates this is (20,20), inside the knob. The page is entered before the
    // knob, from the outside in.
    move(120, 20, 0);
    // This becomes (70,80) in the page, outside the knob but still inside the page, so only the
    // knob is left.
    move(170, 80, 0);
    // Outside the frame altogether, so the page is left last.
    move(300, 300, 0);
    const Log expected{"left entered", "left moved 0", "left exited", "page entered",
                       "knob entered", "knob moved 0", "knob exited", "page exited"};
    Log hover;
    for (const std::string& s : log)
        if (s.find("moved") == std::string::npos || s == "left moved 0" || s == "knob moved 0")
            hover.push_back(s);
    EXPECT_EQ(hover, expected);
    (void)left;
}

TEST_F(FrameTest, HoverMovesGoToTheViewUnderThePointerWithoutButtons) {
    add(CRect(0, 0, 50, 50), "a");
    add(CRect(60, 0, 100, 50), "b");
    // A modifier key is not a mouse button: the move still counts as hovering and goes to
    // whichever view is under the pointer.
    move(10, 10, kShift);
    move(70, 10, kShift);
    EXPECT_EQ(gesture(), (Log{"a moved 16", "b moved 16"}));
}

TEST_F(FrameTest, ChangeViewZOrderAndGetView) {
    ProbeView* a = add(CRect(0, 0, 50, 50), "a", kMouseEventNotHandled);
    ProbeView* b = add(CRect(0, 0, 50, 50), "b", kMouseEventNotHandled);
    // Two children have the indexes 0 and 1, so 2 is out of range.
    EXPECT_FALSE(frame->changeViewZOrder(a, 2)); // beyond the children: stays in place
    EXPECT_EQ(frame->getView(0), a);
    EXPECT_TRUE(frame->changeViewZOrder(a, 1));
    EXPECT_EQ(frame->getView(1), a);
    // Neither view handles the press, so the log shows the whole order of visits, from the highest
    // index down.
    press(5, 5);
    EXPECT_EQ(gesture(), (Log{"a down 5,5", "b down 5,5"})); // a lies on top now
    (void)b;
}

TEST_F(FrameTest, FocusChangeTellsOldAndNewView) {
    ProbeView* a = add(CRect(0, 0, 10, 10), "a");
    ProbeView* b = add(CRect(10, 0, 20, 10), "b");
    frame->setFocusView(a);
    frame->setFocusView(b);
    frame->setFocusView(nullptr);
    // The old view is told before the new one, and clearing the focus tells only the old one.
    EXPECT_EQ(log, (Log{"a takeFocus", "a looseFocus", "b takeFocus", "b looseFocus"}));
    EXPECT_EQ(frame->getFocusView(), nullptr);
    frame->setFocusView(a);
    // Removing the focused view must clear the focus, or the frame would keep a pointer to a
    // deleted view.
    frame->removeView(a);
    EXPECT_EQ(frame->getFocusView(), nullptr);
}

TEST_F(FrameTest, IdleRedrawsFlaggedViewsOncePerPass) {
    ProbeView* a = add(CRect(0, 0, 10, 10), "a");
    ProbeView* b = add(CRect(20, 0, 30, 10), "b");
    frame->idle();
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);
    frame->idle();
    EXPECT_EQ(a->draws, 1); // nothing flagged, nothing drawn

    // A flag set from another thread is picked up by the next idle; only that view is drawn.
    std::thread([a] { a->setDirty(true); }).join();
    frame->idle();
    EXPECT_EQ(a->draws, 2);
    EXPECT_EQ(b->draws, 1);

    // A view that flags itself while drawing is drawn again at the next idle, not in a loop.
    b->redirtyInDraw = true;
    b->invalid();
    frame->idle();
    EXPECT_EQ(b->draws, 2);
    frame->idle();
    EXPECT_EQ(b->draws, 3);
    // The previous pass left the view flagged once more, so the first idle below draws it a fourth
    // time and the second finds nothing to do.
    b->redirtyInDraw = false;
    frame->idle();
    frame->idle();
    EXPECT_EQ(b->draws, 4);

    // Hiding a view repaints what lies behind it, without drawing the hidden view.
    std::thread([a] { a->setVisible(false); }).join();
    frame->idle();
    EXPECT_EQ(a->draws, 2);
    // frame->setDirty redraws everything.
    frame->setDirty(true);
    frame->idle();
    // Hiding the first view did not touch this one, which lies elsewhere, so only the full redraw
    // adds to its count.
    EXPECT_EQ(b->draws, 5);
}
THREADS_LABEL(FrameTest, IdleRedrawsFlaggedViewsOncePerPass);

TEST_F(FrameTest, EditorServicesAreForwarded) {
    frame->beginEdit(7);
    frame->endEdit(7);
    frame->doIdleStuff();
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 7", "end 7", "idle"}));
    EXPECT_EQ(frame->getKnobMode(), kCircularMode); // the editor has none
    editor.knobMode = kLinearMode;
    EXPECT_EQ(frame->getKnobMode(), kLinearMode);
    // This value does not fit in a signed 32-bit number, so it shows that ticks pass through as
    // unsigned.
    editor.ticks = 0xFFFFFFF0u;
    EXPECT_EQ(frame->getTicks(), 0xFFFFFFF0u);
    frame->setCursor(kCursorVSize);
    EXPECT_EQ(frame->getCursor(), 3);
}

TEST_F(FrameTest, IdleRequestsInsideAnEventOnlyRedrawTheFrame) {
    ProbeView* v = add(CRect(0, 0, 50, 50), "v");
    v->onDown = [this](ProbeView* self) {
        self->setDirty(true);
        frame->doIdleStuff(); // from inside the press: the frame redraws, the editor is not called
    };
    // Draws everything once first, so that any further draw can come only from the press.
    frame->idle();
    const int before = v->draws;
    press(10, 10);
    // No idle pass was called from the test after the press, so this draw happened inside the
    // handler.
    EXPECT_EQ(v->draws, before + 1);
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_FALSE(frame->isDispatching());
    frame->doIdleStuff();
    EXPECT_EQ(editor.calls, std::vector<std::string>{"idle"});
}

TEST_F(FrameTest, TooltipShowsAfterTheDelay) {
    ProbeView* v = add(CRect(0, 0, 50, 50), "v");
    const char text[] = "Drop a Beat";
    // sizeof counts the terminating zero, so the stored bytes form a complete C string.
    v->setAttribute(kCViewTooltipAttribute, sizeof(text), text);
    frame->enableTooltips(true);
    move(10, 10, 0);
    // No time has passed since the pointer came to rest, so nothing is shown yet.
    frame->idle();
    EXPECT_EQ(frame->getShownTooltip(), "");
    editor.ticks += 1000;
    frame->idle();
    EXPECT_EQ(frame->getShownTooltip(), "Drop a Beat");
    press(10, 10);
    EXPECT_EQ(frame->getShownTooltip(), "");
}

TEST_F(FrameTest, DragIsRecordedOffscreen) {
    const char path[] = "/tmp/beat.wav";
    auto* source = new CDropSource(path, sizeof(path), CDropSource::kFilePath);
    // Without a platform window no real drag can start: the frame records the request and refuses
    // it.
    EXPECT_EQ(frame->doDrag(source, CPoint(200, 200), nullptr), kDragRefused);
    // The source is released before the record is read, so the record must hold its own copy of
    // the data.
    source->forget();
    const CFrame::RecordedDrag& drag = frame->getRecordedDrag();
    EXPECT_EQ(drag.count, 1);
    EXPECT_EQ(drag.offset, CPoint(200, 200));
    ASSERT_EQ(drag.data.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(drag.data[0].data()), "/tmp/beat.wav");
    EXPECT_EQ(drag.types[0], CDropSource::kFilePath);
}

TEST_F(FrameTest, PlatformPressesBecomeDoubleClicks) {
    std::vector<int32_t> seen;
    ProbeView* v = add(CRect(0, 0, 50, 50), "v");
    v->onDown = [&seen, this](ProbeView*) { (void)this; };
    // Stores the raw button value, which the probe view's press log leaves out. It also asks for
    // no further events, so each press stands alone although no release is sent.
    struct Catch : CView {
        std::vector<int32_t>* seen;
        Catch(const CRect& r, std::vector<int32_t>* s) : CView(r), seen(s) {}
        CMouseEventResult onMouseDown(CPoint&, const CButtonState& b) override {
            seen->push_back(b);
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
    };
    frame->addView(new Catch(CRect(0, 0, 50, 50), &seen));
    frame->platformOnMouseDown(CPoint(10, 10), kLButton);
    editor.ticks += 200;
    // It comes 200 ticks after the first press and only (2,1) away, which is soon and near enough
    // to add the double-click bit.
    frame->platformOnMouseDown(CPoint(12, 11), kLButton);
    editor.ticks += 200;
    frame->platformOnMouseDown(CPoint(12, 11), kLButton); // a third press counts as a first one
    editor.ticks += 400;
    frame->platformOnMouseDown(CPoint(12, 11), kLButton); // too late for a double click
    EXPECT_EQ(seen, (std::vector<int32_t>{kLButton, kLButton | kDoubleClick, kLButton, kLButton}));
    CPoint where;
    // There is no window to ask, so the frame answers with the position of the last press.
    EXPECT_TRUE(frame->getCurrentMouseLocation(where));
    EXPECT_EQ(where, CPoint(12, 11));
}
TEST(CBaseObjectTest, IsTypeOfWalksUpTheClassChain) {
    auto* c = new CViewContainer(CRect(0, 0, 10, 10));
    EXPECT_TRUE(c->isTypeOf("CViewContainer"));
    EXPECT_TRUE(c->isTypeOf("CView"));
    EXPECT_TRUE(c->isTypeOf("CBaseObject"));
    EXPECT_FALSE(c->isTypeOf("CControl"));
    // The copy is an object of the same class with a count of its own, so both have to be released
    // separately.
    CBaseObject* copy = c->newCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isTypeOf("CViewContainer"));
    EXPECT_EQ(copy->getNbReference(), 1);
    copy->forget();
    c->forget();
}
