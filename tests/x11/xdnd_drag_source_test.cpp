// The XDND drag source against a target window of the test's own, with the pointer positions
// handed to the state machine directly (no editor involved).
#include <gtest/gtest.h>

#include "platform/x11/x11_connection.h"
#include "platform/x11/xdnd_drag_source.h"

#include "x11_test_support.h"
#include "xdnd_test_target.h"

#include <X11/Xatom.h>
#include <memory>

using namespace VSTGUI;
using x11test::XdndTestTarget;

namespace {

// Slashes, letters, digits and "-_.~" stay as they are; the other characters here become % and two
// upper-case hex digits, byte by byte, so the two UTF-8 bytes of the accented letter give %C3%A9
// and a newline in the name gives %0A. A path that does not start with a slash, the empty one
// included, gives an empty list without even the CRLF.
TEST(FileUriList, PercentEncodesThePathAndEndsWithCrlf) {
    struct Case {
        const char* path;
        const char* uriList;
    } const cases[] = {
        {"/tmp/a.wav", "file:///tmp/a.wav\r\n"},
        {"/home/u/Documents/ZEM/bongrove/bongrovedrop(4Beats)12.wav",
         "file:///home/u/Documents/ZEM/bongrove/bongrovedrop%284Beats%2912.wav\r\n"},
        {"/a b/c#d?e%f&g;h'i\"j", "file:///a%20b/c%23d%3Fe%25f%26g%3Bh%27i%22j\r\n"},
        {"/x-y_z.~", "file:///x-y_z.~\r\n"},
        {"/caf\xc3\xa9\n", "file:///caf%C3%A9%0A\r\n"},
        {"relative/path.wav", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fileUriListFor(c.path), c.uriList) << c.path;
}

// Time for the source stands still unless a test adds to this, in milliseconds, so timeouts can be
// hit to the millisecond. The variable is shared by the tests of this file, which is why SetUp()
// puts it back to 1000.
uint64_t fakeNow = 0;
uint64_t fakeClock() {
    return fakeNow;
}

// Source and target sit on separate X connections, conn for the source and dpy for the target, so
// their messages really pass through the server as between two programs. Nothing arrives on its
// own: a test has to run step() or until() for either side to read its events.
class XdndDragSourceTest : public x11test::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        conn = std::make_unique<X11Connection>();
        ASSERT_TRUE(conn->isOpen());
        sourceWindow = x11test::createTopLevel(conn->get(), 0, 0, 100, 100);
        fakeNow = 1000;
        source = std::make_unique<XdndDragSource>(conn->get(), sourceWindow, fakeClock);
    }
    void TearDown() override {
        // The source works on the raw Display of conn, so it has to go before the connection does.
        source.reset();
        conn.reset();
        X11Test::TearDown();
    }

    // One round of both sides: the target answers, the source takes the answers and ticks.
    void step(XdndTestTarget& target) {
        // A message may still be on its way through the server when its reader looks, so one step
        // need not complete an exchange; tests that expect an answer use until().
        target.pump();
        Display* d = conn->get();
        // XNextEvent() blocks on an empty queue; asking XPending() first keeps the round from
        // hanging, and also flushes what the source has sent.
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            source->handleEvent(e);
        }
        // Ticking comes last, so that an answer already here is taken before a timeout or a
        // repeated position is considered.
        source->idle();
    }
    // The rounds do not move fakeNow, so however long the real wait is, the source's timeouts stay
    // out of it unless the condition itself advances the clock.
    bool until(XdndTestTarget& target, const std::function<bool()>& done) {
        return x11test::runUntil(done, [&] { step(target); });
    }

    // Declared before the source, so that implicit destruction, which runs in reverse order, also
    // ends the source first.
    std::unique_ptr<X11Connection> conn;
    Window sourceWindow = None;
    std::unique_ptr<XdndDragSource> source;
};

TEST_F(XdndDragSourceTest, DropsTheFileOnAnAcceptingTarget) {
    // Both passes use the same source, so the second also shows that a finished drag leaves it
    // ready for another.
    for (const bool proxy : {false, true}) {
        SCOPED_TRACE(proxy ? "through a proxy" : "direct");
        XdndTestTarget target(dpy, 300, 200, 200, 150, 5, proxy);
        ASSERT_TRUE(source->beginFileDrag("/tmp/my beat.wav", CurrentTime));
        // The selection is taken as soon as the drag begins, before there is a target to ask for
        // the data.
        EXPECT_EQ(XGetSelectionOwner(conn->get(), XInternAtom(conn->get(), "XdndSelection", False)),
                  sourceWindow);

        source->pointerMoved(50, 50, CurrentTime); // over the source itself: no target
        EXPECT_EQ(source->currentTarget(), static_cast<Window>(None));
        // The target covers x 300 to 500 and y 200 to 350, so this point lies inside. The target
        // is found within the call; only its acceptance needs rounds of messages.
        source->pointerMoved(350, 260, CurrentTime);
        EXPECT_EQ(source->currentTarget(), target.window());
        ASSERT_TRUE(until(target, [&] { return source->targetAccepts(); }))
            << target.enters << " " << target.positions << " " << source->targetVersion();
        EXPECT_EQ(target.enters, 1);
        EXPECT_EQ(target.enterVersion, 5);
        EXPECT_EQ(target.sourceWindow, sourceWindow);
        ASSERT_EQ(target.enterTypes.size(), 2u);
        EXPECT_EQ(target.enterTypes[0], XInternAtom(dpy, "text/uri-list", False));
        EXPECT_EQ(target.lastX, 350);
        EXPECT_EQ(target.lastY, 260);

        // The release point differs a little from the last position but is still over the target,
        // so the drop goes ahead.
        source->buttonReleased(352, 261, CurrentTime);
        ASSERT_TRUE(until(target, [&] { return !source->isActive(); }));
        EXPECT_EQ(source->lastOutcome(), XdndDragSource::Outcome::finished);
        EXPECT_EQ(target.drops, 1);
        EXPECT_TRUE(target.received);
        EXPECT_EQ(target.data, "file:///tmp/my%20beat.wav\r\n");
        EXPECT_EQ(target.dataType, XInternAtom(dpy, "text/uri-list", False));
        // The selection is given up once the target is done.
        EXPECT_EQ(XGetSelectionOwner(conn->get(), XInternAtom(conn->get(), "XdndSelection", False)),
                  static_cast<Window>(None));
    }
}

// The version in use is the lower of the target's and 5: 4 stays 4 and 7 becomes 5. A target that
// announces 2 is treated as no target at all, and the version then reads 0.
TEST_F(XdndDragSourceTest, ClampsTheVersionAndSkipsTargetsBelowThree) {
    struct Case {
        int aware;
        bool target;
        int version;
    } const cases[] = {{2, false, 0}, {3, true, 3}, {4, true, 4}, {5, true, 5}, {7, true, 5}};
    for (const Case& c : cases) {
        XdndTestTarget target(dpy, 300, 200, 200, 150, c.aware);
        ASSERT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
        source->pointerMoved(310, 210, CurrentTime);
        // Compares two truths: for version 2 the current target must not be this window, for the
        // others it must be.
        EXPECT_EQ(source->currentTarget() == target.window(), c.target) << c.aware;
        EXPECT_EQ(source->targetVersion(), c.version) << c.aware;
        if (c.target) {
            ASSERT_TRUE(until(target, [&] { return target.enters == 1; }));
            EXPECT_EQ(target.enterVersion, c.version);
        }
        source->cancel(CurrentTime);
        EXPECT_FALSE(source->isActive());
        // Lets the target read what the cancelled drag sent before its window goes and the next
        // case puts another in the same place.
        step(target);
    }
}

TEST_F(XdndDragSourceTest, LeavesWhenThePointerMovesOffAndRefusesAReleaseOutside) {
    XdndTestTarget target(dpy, 300, 200, 200, 150);
    ASSERT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
    source->pointerMoved(310, 210, CurrentTime);
    ASSERT_TRUE(until(target, [&] { return source->targetAccepts(); }));
    // (700, 700) is beyond the target's right and bottom edges, so the source drops its target at
    // once and sends a leave. With nothing under the pointer there is no answer to wait for, and
    // the release below ends the drag in the same call.
    source->pointerMoved(700, 700, CurrentTime);
    EXPECT_EQ(source->currentTarget(), static_cast<Window>(None));
    ASSERT_TRUE(until(target, [&] { return target.leaves == 1; }));
    source->buttonReleased(700, 700, CurrentTime);
    EXPECT_FALSE(source->isActive());
    EXPECT_EQ(source->lastOutcome(), XdndDragSource::Outcome::refused);
    step(target);
    EXPECT_EQ(target.drops, 0);
}

TEST_F(XdndDragSourceTest, KeepsAskingARestingPointerUntilTheTargetAccepts) {
    XdndTestTarget target(dpy, 300, 200, 200, 150);
    target.refuseFirstPositions = 3;
    ASSERT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
    source->pointerMoved(310, 210, CurrentTime);
    ASSERT_TRUE(until(target, [&] {
        // The single pointerMoved() above sends one position; the others must come from idle() as
        // the clock advances. Each check of the condition adds 20 ms, and three refusals plus the
        // accepted one make the four positions counted below.
        fakeNow += 20; // the pointer rests; time passes
        return source->targetAccepts();
    }));
    EXPECT_EQ(target.positions, 4);
    source->buttonReleased(310, 210, CurrentTime);
    ASSERT_TRUE(until(target, [&] { return !source->isActive(); }));
    EXPECT_EQ(source->lastOutcome(), XdndDragSource::Outcome::finished);
}

// Three moves make two messages: (310, 210) goes out at once, (320, 220) waits for the status and
// is overwritten by (330, 230), which is sent when the status arrives.
TEST_F(XdndDragSourceTest, SendsOnePositionAtATimeAndTheNewestNext) {
    XdndTestTarget target(dpy, 300, 200, 200, 150);
    ASSERT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
    source->pointerMoved(310, 210, CurrentTime);
    source->pointerMoved(320, 220, CurrentTime); // waits for the first status
    source->pointerMoved(330, 230, CurrentTime); // replaces the waiting one
    // Pumps the target alone. The source has not read the status yet, so a second position here
    // would mean that it did not wait.
    target.pump();
    EXPECT_EQ(target.positions, 1);
    ASSERT_TRUE(until(target, [&] { return target.positions == 2; }));
    EXPECT_EQ(target.lastX, 330);
    EXPECT_EQ(target.lastY, 230);
    source->cancel(CurrentTime);
    ASSERT_TRUE(until(target, [&] { return target.leaves == 1; }));
    EXPECT_EQ(source->lastOutcome(), XdndDragSource::Outcome::cancelled);
}

// A release that comes before the status is held back and the status then decides: acceptance
// leads to a drop and a finished drag, refusal to a leave and no drop.
TEST_F(XdndDragSourceTest, ReleaseWhileAStatusIsOutstandingWaitsForIt) {
    for (const bool accept : {true, false}) {
        XdndTestTarget target(dpy, 300, 200, 200, 150);
        target.accept = accept;
        ASSERT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
        source->pointerMoved(310, 210, CurrentTime);
        source->buttonReleased(310, 210, CurrentTime); // before the target answered
        EXPECT_EQ(source->getState(), XdndDragSource::State::releasePending);
        ASSERT_TRUE(until(target, [&] { return !source->isActive(); }));
        EXPECT_EQ(source->lastOutcome(),
                  accept ? XdndDragSource::Outcome::finished : XdndDragSource::Outcome::refused);
        EXPECT_EQ(target.drops, accept ? 1 : 0);
        if (!accept) {
            EXPECT_TRUE(until(target, [&] { return target.leaves == 1; }));
        }
    }
}

TEST_F(XdndDragSourceTest, GivesUpOnTargetsThatStopAnswering) {
    {
        // Never answers a position: the release decides after the status timeout.
        XdndTestTarget target(dpy, 300, 200, 200, 150);
        target.answerPositions = false;
        ASSERT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
        source->pointerMoved(310, 210, CurrentTime);
        source->buttonReleased(310, 210, CurrentTime);
        step(target);
        // The clock has not moved since the release, so a round without an answer must not end the
        // drag.
        EXPECT_TRUE(source->isActive());
        // The wait is now exactly the timeout long, which already counts as expired.
        fakeNow += XdndDragSource::kStatusTimeoutMs;
        step(target);
        EXPECT_FALSE(source->isActive());
        EXPECT_EQ(source->lastOutcome(), XdndDragSource::Outcome::timedOut);
        ASSERT_TRUE(until(target, [&] { return target.leaves == 1; }));
    }
    {
        // Takes the drop but never finishes: the data stays on offer until the timeout.
        XdndTestTarget target(dpy, 300, 200, 200, 150);
        target.answerDrop = false;
        ASSERT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
        source->pointerMoved(310, 210, CurrentTime);
        ASSERT_TRUE(until(target, [&] { return source->targetAccepts(); }));
        source->buttonReleased(310, 210, CurrentTime);
        ASSERT_TRUE(until(target, [&] { return target.drops == 1; }));
        // The clock stood still since the release, so this is 1 ms short of the limit: the source
        // must still be waiting, and the one added below tips it over.
        fakeNow += XdndDragSource::kFinishedTimeoutMs - 1;
        step(target);
        EXPECT_EQ(source->getState(), XdndDragSource::State::awaitingFinish);
        fakeNow += 1;
        step(target);
        EXPECT_FALSE(source->isActive());
        EXPECT_EQ(source->lastOutcome(), XdndDragSource::Outcome::timedOut);
    }
}

// No pointer move or target is needed: once the drag has begun, the source owns the selection and
// has to answer whichever client asks. The requests come from dpy and the answers from conn, so
// the wait has to serve the source's events as well.
TEST_F(XdndDragSourceTest, AnswersSelectionRequestsForTheOfferedTypes) {
    ASSERT_TRUE(source->beginFileDrag("/tmp/x y.wav", CurrentTime));
    const Window requestor = x11test::createTopLevel(dpy, 600, 600, 10, 10);
    const Atom selection = XInternAtom(dpy, "XdndSelection", False);
    const Atom property = XInternAtom(dpy, "BONGROVE_TEST_PROP", False);
    struct Case {
        const char* target;
        bool answered;
    } const cases[] = {
        {"text/uri-list", true}, {"text/plain", true}, {"TARGETS", true}, {"image/png", false}};
    for (const Case& c : cases) {
        const Atom type = XInternAtom(dpy, c.target, False);
        XConvertSelection(dpy, selection, type, property, requestor, CurrentTime);
        XFlush(dpy);
        XEvent notify{};
        // Only handleEvent() runs here, without idle(), so the answer has to come straight from
        // the request event.
        ASSERT_TRUE(x11test::runUntil(
            [&] { return XCheckTypedWindowEvent(dpy, requestor, SelectionNotify, &notify) == True; },
            [&] {
                Display* d = conn->get();
                while (XPending(d) > 0) {
                    XEvent e;
                    XNextEvent(d, &e);
                    source->handleEvent(e);
                }
            }));
        // A SelectionNotify whose property is None is how a selection owner refuses a type, so
        // image/png must still get a reply, just an empty-handed one.
        EXPECT_EQ(notify.xselection.property, c.answered ? property : static_cast<Atom>(None)) << c.target;
        if (!c.answered) continue;
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, rest = 0;
        unsigned char* value = nullptr;
        // The True argument deletes the property once it is read in full, so each case finds its
        // own data and not what the previous one left.
        ASSERT_EQ(XGetWindowProperty(dpy, requestor, property, 0, 1024, True, AnyPropertyType, &actual,
                                     &format, &count, &rest, &value),
                  Success);
        if (type == XInternAtom(dpy, "TARGETS", False)) {
            // A request for TARGETS is answered with a list of atoms, so the type is ATOM and not
            // the type asked for; the data types come back under their own name. text/plain
            // carries the same encoded URI line as text/uri-list.
            EXPECT_EQ(actual, XA_ATOM);
            EXPECT_EQ(count, 3u);
        } else {
            EXPECT_EQ(actual, type);
            EXPECT_EQ(format, 8);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(value), count), "file:///tmp/x%20y.wav\r\n");
        }
        XFree(value);
    }
    XDestroyWindow(dpy, requestor);
}

// When another client takes the selection the source can no longer deliver the data, so it must
// end the drag and tell the target with a leave. The loss reaches it as a SelectionClear event,
// hence the rounds below.
TEST_F(XdndDragSourceTest, LosingTheSelectionCancelsTheDrag) {
    XdndTestTarget target(dpy, 300, 200, 200, 150);
    ASSERT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
    source->pointerMoved(310, 210, CurrentTime);
    ASSERT_TRUE(until(target, [&] { return source->targetAccepts(); }));
    XSetSelectionOwner(dpy, XInternAtom(dpy, "XdndSelection", False), target.window(), CurrentTime);
    // Makes sure that the server has handled the change of owner before the rounds start.
    XSync(dpy, False);
    ASSERT_TRUE(until(target, [&] { return !source->isActive(); }));
    EXPECT_EQ(source->lastOutcome(), XdndDragSource::Outcome::cancelled);
    ASSERT_TRUE(until(target, [&] { return target.leaves == 1; }));
}

// A drop that awaits its finish does not block a new drag, unlike one still tracking the pointer.
// The new payload replaces the old one and the selection stays with the same window.
TEST_F(XdndDragSourceTest, ANewDragSupersedesADropStillWaitingForItsTarget) {
    XdndTestTarget target(dpy, 300, 200, 200, 150);
    target.answerDrop = false;
    ASSERT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
    source->pointerMoved(310, 210, CurrentTime);
    ASSERT_TRUE(until(target, [&] { return source->targetAccepts(); }));
    source->buttonReleased(310, 210, CurrentTime);
    ASSERT_TRUE(until(target, [&] { return target.drops == 1; }));
    EXPECT_EQ(source->getState(), XdndDragSource::State::awaitingFinish);
    ASSERT_TRUE(source->beginFileDrag("/tmp/b.wav", CurrentTime));
    EXPECT_TRUE(source->isTracking());
    EXPECT_EQ(source->payload(), "file:///tmp/b.wav\r\n");
    EXPECT_EQ(XGetSelectionOwner(conn->get(), XInternAtom(conn->get(), "XdndSelection", False)),
              sourceWindow);
}

TEST_F(XdndDragSourceTest, RefusesRelativePathsAndASecondDrag) {
    EXPECT_FALSE(source->beginFileDrag("a.wav", CurrentTime));
    EXPECT_FALSE(source->isActive());
    EXPECT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
    // The first drag is still tracking, so the second is turned down and must leave the payload of
    // the first untouched.
    EXPECT_FALSE(source->beginFileDrag("/tmp/b.wav", CurrentTime));
    EXPECT_EQ(source->payload(), "file:///tmp/a.wav\r\n");
}

TEST_F(XdndDragSourceTest, SurvivesStaleAndMalformedMessages) {
    XdndTestTarget target(dpy, 300, 200, 200, 150);
    ASSERT_TRUE(source->beginFileDrag("/tmp/a.wav", CurrentTime));
    const Atom status = XInternAtom(conn->get(), "XdndStatus", False);
    const Atom finished = XInternAtom(conn->get(), "XdndFinished", False);
    // Before any target: a status and a finished from strangers, of the wrong format too.
    for (const int format : {32, 8}) {
        for (const Atom type : {status, finished}) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = sourceWindow;
            e.xclient.message_type = type;
            e.xclient.format = format;
            e.xclient.data.l[0] = static_cast<long>(target.window()); // not entered yet
            e.xclient.data.l[1] = 1;
            // With an empty event mask the server delivers the event to the client that created
            // the window, which is the source's connection.
            XSendEvent(dpy, sourceWindow, False, NoEventMask, &e);
        }
    }
    // A window that does not exist as target of the stale messages, too.
    XSync(dpy, False);
    step(target);
    EXPECT_TRUE(source->isTracking());
    EXPECT_FALSE(source->targetAccepts());
    source->pointerMoved(310, 210, CurrentTime);
    ASSERT_TRUE(until(target, [&] { return source->targetAccepts(); }));
    // The target vanishes mid-drag: messages to it fail on the server, the drag goes on.
    X11ErrorTrap trap(*conn);
    XdndTestTarget* gone = new XdndTestTarget(dpy, 520, 200, 50, 50);
    // (530, 210) is inside the new window, which covers x 520 to 570 and y 200 to 250. No step
    // runs between here and the release, so the source reads no events while its target
    // disappears.
    source->pointerMoved(530, 210, CurrentTime);
    delete gone;
    source->pointerMoved(535, 215, CurrentTime);
    source->buttonReleased(535, 215, CurrentTime);
    trap.check();
    // An error about a single window must not be taken for the loss of the whole connection.
    EXPECT_FALSE(conn->isBroken());
    ASSERT_TRUE(until(target, [&] { return !source->isActive(); }));
}

} // namespace
