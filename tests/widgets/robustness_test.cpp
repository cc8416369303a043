// Widgets built from odd sizes and missing pictures, and widgets told values from another thread.
#include "widget_fixture.h"

#include "widgets/ccbuttonmo.h"
#include "widgets/cdrumbutton.h"
#include "widgets/cled.h"
#include "widgets/cmouseoverbutton.h"
#include "widgets/cpane.h"
#include "threads_label.h"
#include "widgets/cdropdownlst.h"
#include "widgets/cvuai.h"
#include "widgets/czemtexted.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using namespace VSTGUI;
using widgettest::Calls;

namespace {

// Builds widgets from unusable sizes, pictures or values and checks, through the frame, what they
// draw and, through the listener, what they report. Two tests walk a table of factories: a widget
// is created when its turn comes, probed, and removed before the next one. The last test swaps in
// a frame that logs thread ids and lets a second thread hand values over while this one sets and
// draws them. The counted widgets share one global counter, which has to be reset before each
// measurement.
class RobustnessTest : public widgettest::WidgetTest {
protected:
    // The pointer also goes into the fixture's list, so the cases that use the bitmap do not
    // forget() it themselves.
    CBitmap* missing() {
        auto* b = new CBitmap("no-such-picture.png");
        bitmaps.push_back(b);
        return b;
    }
};

TEST_F(RobustnessTest, OddSizesAndMissingPicturesConstructDrawAndClick) {
    struct Case {
        const char* name;
        std::function<CControl*()> make;
        // True asks for -1 at the probed pixel, meaning no frame of the strip is there; false
        // accepts whichever frame is shown.
        bool drawsNothing;
        // Whether a click must leave at least one value at the listener. It is true in each case,
        // so a widget with nothing to draw still has to work.
        bool reports;
    };
    const CRect r(10, 10, 30, 30);
    // The lambdas put off construction until the loop, so just one case's control is in the frame
    // at a time.
    const std::vector<Case> cases = {
        {"LED in a zero-high view",
         [&] {
             return new CLed(0, CRect(10, 10, 30, 10), &listener, 1, strip("z.png", 20, 20, 2), 1, 0, 0,
                             false);
         },
         true, true},
        {"LED group in a zero-high view",
         [&] {
             return new CLed(0, CRect(10, 10, 30, 10), &listener, 1, strip("zg.png", 20, 20, 2), 3, 90, 55,
                             false);
         },
         true, true},
        {"LED with a bitmap lower than the view",
         [&] { return new CLed(0, r, &listener, 1, strip("low.png", 20, 10, 1), 1, 0, 0, false); }, false,
         true},
        {"LED with a missing picture",
         [&] { return new CLed(0, r, &listener, 1, missing(), 1, 0, 0, false); }, true, true},
        {"mouse-over button without a bitmap",
         [&] { return new CCButtonMO(0, r, &listener, 1, nullptr, 1, 0, 0, false); }, true, true},
        {"mouse-over group without a bitmap",
         [&] { return new CCButtonMO(0, r, &listener, 1, nullptr, 3, 0, 5, false); }, true, true},
        {"mouse-over button with a missing picture",
         [&] { return new CCButtonMO(0, r, &listener, 1, missing(), 1, 0, 0, false); }, true, true},
        {"mouse-over button in a zero-high view",
         [&] {
             return new CCButtonMO(0, CRect(10, 10, 30, 10), &listener, 1, strip("mz.png", 20, 20, 3), 1, 0,
                                   0, false);
         },
         true, true},
        {"hover button without a bitmap", [&] { return new CMouseOverButton(r, &listener, 1, nullptr); },
         true, true},
        {"pane without a bitmap",
         [&] {
             auto* p = new CPane(r, nullptr);
             // The constructor takes no listener here, so without this call the pane would have
             // nobody to report the click to.
             p->setListener(&listener);
             return p;
         },
         true, true},
        {"drum button without a bitmap",
         [&] { return new CDrumButton(r, &listener, 1, nullptr, nullptr, 0); }, true, true},
        {"drum button in a zero-high view",
         [&] {
             return new CDrumButton(CRect(10, 10, 30, 10), &listener, 1, strip("dz.png", 20, 20, 3), nullptr,
                                    0);
         },
         true, true},
        {"drum button with a missing picture",
         [&] { return new CDrumButton(r, &listener, 1, missing(), nullptr, 0); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CControl* control = add(c.make());
        if (auto* led = dynamic_cast<CLed*>(control)) {
            led->addFlaggedChildViews(frame, nullptr);
            // Bitmap height over view height would be 20 / 0 in the zero-high view and 10 / 20,
            // cut to 0, for the low bitmap. The count must still be at least 1.
            EXPECT_GE(led->getFrameCount(), 1);
        }
        if (auto* drum = dynamic_cast<CDrumButton*>(control)) {
            EXPECT_GE(drum->getFrameCount(), 1);
            drum->setValue(0.25f); // on: there would be a frame to draw
        }
        // Flagged by hand, so the probe does not depend on whether the set-up above asked for a
        // redraw.
        control->setDirty(true);
        // The point is two pixels below the top edge, within the rows 10 to 19 that even the
        // 10-pixel-high bitmap covers. For a zero-high view it lies just below the view, so -1
        // also shows that nothing spills out.
        const int shown = frameAt(20, 12);
        if (c.drawsNothing)
            EXPECT_EQ(shown, -1);
        else
            EXPECT_NE(shown, -1);
        // A click straight to the control (a zero-high view takes none through the frame).
        CPoint p(20, 10);
        control->onMouseDown(p, kLButton);
        control->onMouseUp(p, kLButton);
        frame->idle();
        // The press and the release are checked together, because it does not matter here which of
        // them reports.
        EXPECT_EQ(!listener.values.empty(), c.reports);
        // The check above asks just for a non-empty list, so values left over from this case would
        // let the next one pass wrongly.
        frame->removeAll();
        listener.values.clear();
        listener.calls.clear();
    }
}

// --- threads ----------------------------------------------------------------------------------------

class ThreadLog {
public:
    // Stores the id of the calling thread. The lock is needed because a wrong call would come from
    // the second thread while this one is drawing.
    void record() {
        std::lock_guard<std::mutex> lock(mutex);
        ids.push_back(std::this_thread::get_id());
    }
    // Returns a copy and leaves the log filled. The copy is made before the lock is released.
    std::vector<std::thread::id> take() {
        std::lock_guard<std::mutex> lock(mutex);
        return ids;
    }

private:
    std::mutex mutex;
    std::vector<std::thread::id> ids;
};

// Logs who calls invalidRect before passing the call on, which would expose a setDirty() or
// setVisible() that invalidates directly from the second thread.
class ThreadFrame : public CFrame {
public:
    // A virtual call made inside the CFrame constructor still resolves to CFrame, so the override
    // cannot run before log is set.
    ThreadFrame(const CRect& r, VSTGUIEditorInterface* e, ThreadLog* l) : CFrame(r, nullptr, e), log(l) {}
    void invalidRect(const CRect& rect) override {
        log->record();
        CFrame::invalidRect(rect);
    }
    ThreadLog* log;
};

// Adds the logging of draw() to a widget class. The log comes first and the other arguments go on
// to the widget's own constructor.
template <class Base> class Recording : public Base {
public:
    template <class... A>
    explicit Recording(ThreadLog* l, A&&... args) : Base(std::forward<A>(args)...), log(l) {}
    void draw(CDrawContext* context) override {
        log->record();
        Base::draw(context);
    }
    ThreadLog* log;
};

// Widgets that count their drawings in one counter.
int drawings = 0;
// Inherits the widget's constructors, so it is built like the plain class. The counter is shared
// between the types, so a measurement needs a single counted widget in the frame.
template <class Base> class Counted : public Base {
public:
    using Base::Base;
    void draw(CDrawContext* context) override {
        ++drawings;
        Base::draw(context);
    }
};

// NaN is unequal to itself, so a widget that compares its value with the last one drawn would see
// a change at each idle. Over five idles a count of 5 would show that, and 0 would mean the
// requested redraw was lost.
TEST_F(RobustnessTest, ANaNValueIsDrawnOnceAndNotAtEveryIdle) {
    struct Case {
        const char* name;
        std::function<CControl*()> make;
    };
    const CRect r(10, 10, 110, 40);
    const std::vector<Case> cases = {
        {"LED group root",
         [&] { return new Counted<CLed>(0, r, &listener, 1, strip("g.png", 100, 30, 2), 3, 0, 5, true); }},
        {"meter",
         [&] { return new Counted<CVuAI>(r, strip("on.png", 100, 30, 1), strip("off.png", 100, 30, 1), 10); }},
        {"drop-down", [&] { return new Counted<CDropdownLst>(r, &listener, 3, nullptr, nullptr, 0, 0); }},
        {"text field", [&] { return new Counted<CZemTextEd>(r, &listener, 4, "text", nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CControl* control = add(c.make());
        // Uses up the first drawing after construction, which would otherwise be mixed with the
        // one being measured.
        frame->idle();
        control->setValue(std::nanf(""));
        control->setDirty(true);
        drawings = 0;
        for (int i = 0; i < 5; ++i) frame->idle();
        EXPECT_EQ(drawings, 1);
        frame->removeAll();
    }
}

TEST_F(RobustnessTest, ValuesFromAnotherThreadArriveThroughAHandOverAndTheUserInterfaceThreadDraws) {
    ThreadLog log;
    frame->forget();
    frame = new ThreadFrame(CRect(0, 0, 400, 300), &editor, &log);
    frame->setBackgroundColor(widgettest::kFrameBackground);
    // Three LEDs, 20 wide with a gap of 5, have their centres at x = 20, 45 and 70, the points
    // read at the end.
    auto* group = new Recording<CLed>(&log, 0, CRect(10, 10, 30, 30), &listener, 1, strip("g.png", 20, 20, 2),
                                      3, 0, 5, false);
    group->addFlaggedChildViews(frame, nullptr);
    add(group);
    auto* button = add(new Recording<CCButtonMO>(&log, 0, CRect(10, 50, 30, 70), &listener, 2,
                                                 strip("b.png", 20, 20, 3), 1, 0, 0, false));
    button->setGroupValue(1);
    auto* drum = add(new Recording<CDrumButton>(&log, CRect(10, 90, 30, 110), &listener, 3,
                                                strip("d.png", 20, 20, 3), nullptr, 0));
    frame->idle();

    // Another thread stores its values for the user-interface thread, which sets them in its idle (as
    // the editor does); on the widgets it only raises the kit's atomic flags.
    struct {
        std::atomic<float> group{0.f};
        std::atomic<float> button{0.f};
        std::atomic<float> drum{0.f};
    } slot;
    // Runs on the test's own thread only; the second thread never calls setValue().
    auto apply = [&] {
        group->setValue(slot.group.load(std::memory_order_acquire));
        button->setValue(slot.button.load(std::memory_order_acquire));
        drum->setValue(slot.drum.load(std::memory_order_acquire));
    };
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; i < 2000; ++i) {
            slot.group.store(static_cast<float>(i % 3) / 128.f, std::memory_order_release);
            slot.button.store(static_cast<float>(i % 2), std::memory_order_release);
            slot.drum.store(i % 2 ? 0.25f : 0.375f, std::memory_order_release);
            group->setDirty(true);
            button->setDirty(true);
            drum->setDirty(true);
            group->setVisible(i % 2 == 0);
            button->setVisible(i % 3 != 0);
        }
        // The final state: LED 2 selected, the button lit, the drum on.
        slot.group.store(2.f / 128.f, std::memory_order_release);
        slot.button.store(1.f, std::memory_order_release);
        slot.drum.store(0.25f, std::memory_order_release);
        // Needed because the last round, i = 1999, is odd and leaves the group hidden.
        group->setVisible(true);
        button->setVisible(true);
        // Stored last with release order, so a reader that sees true also sees the final slots.
        done.store(true, std::memory_order_release);
    });
    const std::thread::id self = std::this_thread::get_id();
    while (!done.load(std::memory_order_acquire)) {
        apply();
        frame->idle();
    }
    other.join();
    // The loop may have applied older values just before done became true, so the final ones are
    // set and drawn once more.
    apply();
    frame->idle();
    const std::vector<std::thread::id> ids = log.take();
    // With an empty log the loop below would pass without checking anything.
    EXPECT_FALSE(ids.empty());
    for (const std::thread::id& id : ids) ASSERT_EQ(id, self);
    EXPECT_EQ(frameShown(20, 20), 0);
    EXPECT_EQ(frameShown(45, 20), 0);
    // The value 2 / 128 selects the third LED, so this one shows frame 1 and the two before it
    // frame 0.
    EXPECT_EQ(frameShown(70, 20), 1);
    EXPECT_EQ(frameShown(20, 60), 2);
    EXPECT_EQ(frameShown(20, 100), 0);
}
THREADS_LABEL(RobustnessTest, ValuesFromAnotherThreadArriveThroughAHandOverAndTheUserInterfaceThreadDraws);

} // namespace
