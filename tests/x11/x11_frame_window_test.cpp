// The editor in a real window: a test window plays the host's parent, XTest plays the user.
#include <gtest/gtest.h>

#include "x11_test_editor.h"
#include "xdnd_test_target.h"

#include "platform/x11/x11_frame_window.h"
#include "platform/x11/x11_tooltip_window.h"
#include "platform/x11/xdnd_drag_source.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <memory>

using namespace VSTGUI;
using namespace x11test;

namespace {

// Root position of the parent window. XTest moves the pointer in root coordinates, so every frame
// point is shifted by this before use.
constexpr int kParentX = 100;
constexpr int kParentY = 100;

// Hosts the editor in a test window and drives it through XTest. Injecting input does not show its
// effect at once: a test has to run idle rounds, usually through idleUntil, before it looks at the
// scene or the listener.
class FrameWindowTest : public EditorWindowTest<TestEditor> {
protected:
    FrameWindowTest() : EditorWindowTest(kParentX, kParentY, kSceneWidth, kSceneHeight, 0xff00ff) {}

    // One host idle round: the editor's idle, then the test's own connection (the drop target's
    // when there is one).
    void idle() {
        dispatch(effEditIdle);
        if (target)
            target->pump();
        else
            drain({dpy});
    }
    bool idleUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
        return runUntil(
            done, [&] { idle(); }, timeoutMs);
    }
    // Opens the editor and waits until its window is on screen and drawn.
    void openAndShow() {
        // The ASSERT macros need a function that returns void, and a failure here leaves this
        // helper only.
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, parentPtr()), 1);
        ASSERT_NE(window(), nullptr);
        // A window is viewable only when its ancestors are mapped too, so this waits for the
        // parent as well as for the child.
        ASSERT_TRUE(idleUntil([&] {
            XWindowAttributes a;
            return XGetWindowAttributes(dpy, window()->window(), &a) && a.map_state == IsViewable;
        }));
        // The extra rounds give the editor time to handle the first exposure. The editor draws
        // over its own connection, so that one is synced; a sync on dpy would not wait for its
        // requests.
        for (int i = 0; i < 3; ++i) idle();
        XSync(window()->display(), False);
    }
    // Root position of a frame point.
    int rootX(double x) const { return kParentX + static_cast<int>(x); }
    // The editor's window sits at the parent's origin, so at scale 1 the frame y 80 is root y 180.
    // With another scale factor the caller multiplies first.
    int rootY(double y) const { return kParentY + static_cast<int>(y); }
    // No idle round runs between press and release, so the caller has to idle before it checks the
    // result.
    void click(double x, double y, unsigned int button = 1) {
        movePointer(dpy, rootX(x), rootY(y));
        pressButton(dpy, button);
        releaseButton(dpy, button);
    }

    // The screen's channel layout, to turn window pixels into 0xRRGGBB and to cut a colour down
    // to the precision the screen keeps.
    struct Channel {
        int shift = 0;
        int bits = 0;
    };
    // Finds where a colour mask starts and how wide it is: 0xff0000 gives shift 16 and 8 bits,
    // 0xf800 gives shift 11 and 5 bits.
    static Channel channelOf(unsigned long mask) {
        Channel c;
        // Without a set bit the first loop below would never find an end.
        if (mask == 0) return c;
        while (((mask >> c.shift) & 1) == 0) ++c.shift;
        while (((mask >> (c.shift + c.bits)) & 1) != 0) ++c.bits;
        return c;
    }
    bool trueColorScreen() const { return DefaultVisual(dpy, DefaultScreen(dpy))->c_class == TrueColor; }
    // Moves each channel to the top of its 8-bit place and leaves the missing low bits zero, as
    // quantise does, so that the two can be compared exactly. A full red of 5 bits is 31, becomes
    // 31 << 3 = 0xf8 and ends up as 0xf80000.
    uint32_t decode(unsigned long pixel) const {
        const Visual* v = DefaultVisual(dpy, DefaultScreen(dpy));
        uint32_t rgb = 0;
        int position = 16;
        for (unsigned long mask : {v->red_mask, v->green_mask, v->blue_mask}) {
            const Channel c = channelOf(mask);
            const uint32_t value = static_cast<uint32_t>((pixel & mask) >> c.shift);
            rgb |= ((value << (8 - std::min(8, c.bits))) & 0xff) << position;
            position -= 8;
        }
        return rgb;
    }
    // Clears the low bits that the screen can't hold. With 5, 6 and 5 bits 0x123456 becomes
    // 0x103450; with 8 bits in each channel nothing changes.
    uint32_t quantise(uint32_t rgb) const {
        const Visual* v = DefaultVisual(dpy, DefaultScreen(dpy));
        uint32_t out = 0;
        int position = 16;
        for (unsigned long mask : {v->red_mask, v->green_mask, v->blue_mask}) {
            const int bits = std::min(8, channelOf(mask).bits);
            out |= (((rgb >> position) & 0xff) & (0xffu << (8 - bits)) & 0xff) << position;
            position -= 8;
        }
        return out;
    }
    // On a TrueColor screen the green mask is itself the pixel value of full green.
    unsigned long encodeGreen() const { return DefaultVisual(dpy, DefaultScreen(dpy))->green_mask; }

    // The window's pixels, 0xRRGGBB.
    std::vector<uint32_t> readWindow() {
        // The drawing goes over the editor's connection and the reading over dpy. Without this
        // sync the image could be fetched before the last drawing requests were carried out.
        XSync(window()->display(), False);
        XImage* image =
            XGetImage(dpy, window()->window(), 0, 0, kSceneWidth, kSceneHeight, AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image) return pixels;
        for (int y = 0; y < kSceneHeight; ++y)
            for (int x = 0; x < kSceneWidth; ++x) pixels.push_back(decode(XGetPixel(image, x, y)));
        XDestroyImage(image);
        return pixels;
    }
    // The same scene drawn by an offscreen frame; `change` adjusts it before drawing.
    std::vector<uint32_t> renderOffscreen(const std::function<void(TestScene&)>& change = nullptr) {
        RecordingListener listener;
        TestScene scene;
        // Without a parent the frame draws into its backing surface alone.
        CFrame* frame = new CFrame(CRect(0, 0, kSceneWidth, kSceneHeight), nullptr, nullptr);
        buildScene(frame, &listener, scene);
        if (change) change(scene);
        frame->idle();
        cairo_surface_t* s = frame->getBackingSurface();
        // Cairo asks for a flush before the pixels are read directly, since drawing may still be
        // pending.
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        // The stride counts bytes and may be larger than four times the width, so each row is
        // found on the byte pointer before the cast. The mask then drops the top byte, which is no
        // colour.
        const int stride = cairo_image_surface_get_stride(s);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kSceneHeight; ++y)
            for (int x = 0; x < kSceneWidth; ++x)
                pixels.push_back(
                    quantise(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xffffff));
        // Frees the frame with its surface, so `data` must not be used after this; the pixels have
        // been copied by now.
        frame->forget();
        return pixels;
    }
    // Both vectors must hold a full scene, row by row, and `area` must lie within it. Its right
    // and bottom edges are not counted.
    static int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                               const CRect& area) {
        int n = 0;
        for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y)
            for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x)
                if (a[static_cast<size_t>(y * kSceneWidth + x)] !=
                    b[static_cast<size_t>(y * kSceneWidth + x)])
                    ++n;
        return n;
    }

    // Set by the drag tests to a target on their own stack, null in the others. The fixture does
    // not own it.
    XdndTestTarget* target = nullptr;
};

const CRect kWholeScene(0, 0, kSceneWidth, kSceneHeight);

TEST_F(FrameWindowTest, OpensAChildOfTheParentAtTheEditorsSizeAndClosesIt) {
    openAndShow();
    const Window child = window()->window();
    // Comparing the whole list also shows that the editor put nothing else into the parent.
    EXPECT_EQ(childrenOf(dpy, parent), std::vector<Window>{child});
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(dpy, child, &a));
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, kSceneWidth);
    EXPECT_EQ(a.height, kSceneHeight);
    EXPECT_NE(window()->display(), dpy); // a connection of its own
    dispatch(effEditClose);
    XSync(dpy, False);
    EXPECT_TRUE(childrenOf(dpy, parent).empty());
    EXPECT_EQ(editor->getFrame(), nullptr);
}

TEST_F(FrameWindowTest, AnOpenWithoutCloseReplacesTheOldWindow) {
    openAndShow();
    const Window first = window()->window();
    CFrame* firstFrame = editor->getFrame();
    // Keeps the old frame alive past the second opening, so that its reference count can still be
    // read. A count of 1 afterwards is this reference alone.
    firstFrame->remember();
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parentPtr()), 1);
    // The new window is created over the new connection, so that one has to be synced before dpy
    // asks for the parent's children.
    XSync(window()->display(), False);
    EXPECT_EQ(firstFrame->getNbReference(), 1); // the editor let go of it
    firstFrame->forget();
    const std::vector<Window> children = childrenOf(dpy, parent);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_NE(children[0], first);
    EXPECT_EQ(children[0], window()->window());
}

TEST_F(FrameWindowTest, FollowsTheFramesSizeAndScaleFactor) {
    openAndShow();
    XWindowAttributes a;
    // Twice the pixels, the same frame units: a click lands on the same control.
    editor->getFrame()->setScaleFactor(2.0);
    idle();
    XSync(window()->display(), False);
    ASSERT_TRUE(XGetWindowAttributes(dpy, window()->window(), &a));
    EXPECT_EQ(a.width, 2 * kSceneWidth);
    EXPECT_EQ(a.height, 2 * kSceneHeight);
    // A window is clipped to its parent, so the parent has to grow along or the pointer could not
    // reach the doubled part.
    XResizeWindow(dpy, parent, 2 * kSceneWidth, 2 * kSceneHeight);
    XSync(dpy, False);
    click(2 * 100, 2 * 80, 4); // the wheel over fader B at (100, 80)
    ASSERT_TRUE(idleUntil([&] { return editor->scene.faderB->wheelDistances.size() == 1; }));
    editor->getFrame()->setScaleFactor(1.0);
    // Back at scale 1 one frame unit is one pixel, so the window must take exactly these numbers.
    editor->getFrame()->setViewSize(CRect(0, 0, 200, 120));
    idle();
    XSync(window()->display(), False);
    ASSERT_TRUE(XGetWindowAttributes(dpy, window()->window(), &a));
    EXPECT_EQ(a.width, 200);
    EXPECT_EQ(a.height, 120);
}

TEST_F(FrameWindowTest, ClicksDragsAndTheWheelReachTheControls) {
    openAndShow();
    TestFader* fader = editor->scene.faderA;
    // Drops the calls made during opening, so that the counts below cover this drag alone.
    testHost.calls.clear();
    // Press in the fader's middle, drag up to 10 units below its top, release outside the frame.
    movePointer(dpy, rootX(40), rootY(80));
    pressButton(dpy, 1);
    for (int y = 70; y >= 30; y -= 10) movePointer(dpy, rootX(40), rootY(y));
    movePointer(dpy, rootX(300), rootY(30));
    releaseButton(dpy, 1);
    ASSERT_TRUE(idleUntil(
        [&] { return !editor->listener.events.empty() && editor->listener.events.back() == "1:end"; }));
    const auto& ev = editor->listener.events;
    EXPECT_EQ(ev.front(), "1:begin");
    // The press reports one value and the moves at least one more. How many moves arrive
    // separately is left open.
    EXPECT_GE(std::count(ev.begin(), ev.end(), "1:value"), 2);
    EXPECT_EQ(fader->downButtons, std::vector<int32_t>{kLButton});
    for (int32_t b : fader->moveButtons) EXPECT_EQ(b, kLButton); // the held button, nothing more
    // Only y sets the value, so the last move to x 300 still counts: fader A spans 20 to 140, and
    // y 30 gives 110 / 120, about 0.917.
    EXPECT_NEAR(fader->getValue(), (140.0 - 30.0) / 120.0, 1e-6);
    // The whole gesture is one edit for the host, however many values it contained.
    EXPECT_EQ(testHost.count(audioMasterBeginEdit), 1);
    EXPECT_EQ(testHost.count(audioMasterEndEdit), 1);

    // Modifiers come along with the press.
    const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
    XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
    click(40, 100);
    // Let go before the checks, or the clicks further down would carry Shift as well.
    XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
    XSync(dpy, False);
    ASSERT_TRUE(idleUntil([&] { return fader->downButtons.size() == 2; }));
    EXPECT_EQ(fader->downButtons[1], kLButton | kShift);

    // Buttons 4 and 5 are the wheel.
    click(100, 80, 4);
    click(100, 80, 5);
    ASSERT_TRUE(idleUntil([&] { return editor->scene.faderB->wheelDistances.size() == 2; }));
    EXPECT_EQ(editor->scene.faderB->wheelDistances, (std::vector<float>{1.0f, -1.0f}));
    // A wheel button must not also arrive as an ordinary press.
    EXPECT_TRUE(editor->scene.faderB->downButtons.empty());

    // A second click at once is a double click (after a pause, so that the first is none).
    sleepMs(400);
    fader->downButtons.clear();
    click(40, 100);
    click(40, 100);
    ASSERT_TRUE(idleUntil([&] { return fader->downButtons.size() == 2; }));
    EXPECT_FALSE(CButtonState(fader->downButtons[0]).isDoubleClick());
    EXPECT_TRUE(CButtonState(fader->downButtons[1]).isDoubleClick());
}

TEST_F(FrameWindowTest, PointerLeavingTheWindowEndsTheHover) {
    openAndShow();
    TestFader* fader = editor->scene.faderA;
    movePointer(dpy, rootX(40), rootY(80));
    ASSERT_TRUE(idleUntil([&] { return fader->entered == 1; }));
    movePointer(dpy, rootX(400), rootY(80));
    ASSERT_TRUE(idleUntil([&] { return fader->exited == 1; }));
    // While a button is held the press goes on outside; after a release out there nothing is
    // left hovered.
    movePointer(dpy, rootX(40), rootY(80));
    pressButton(dpy, 1);
    movePointer(dpy, rootX(400), rootY(80));
    // The fader fills moveButtons only during an edit, so an entry proves that the press was still
    // being followed.
    ASSERT_TRUE(idleUntil([&] { return fader->moveButtons.size() >= 1; }));
    releaseButton(dpy, 1);
    ASSERT_TRUE(idleUntil(
        [&] { return !editor->listener.events.empty() && editor->listener.events.back() == "1:end"; }));
    // The plain hover gave the first pair and the press the second. Leaving with the button held
    // and then releasing outside must not count two exits.
    EXPECT_EQ(fader->entered, 2);
    EXPECT_EQ(fader->exited, 2);
}

TEST_F(FrameWindowTest, TheWindowShowsWhatTheOffscreenFrameDrawsAndCopiesOnlyWhatChanged) {
    // The colour masks used by decode and quantise describe a pixel directly only on such a
    // visual.
    if (!trueColorScreen()) GTEST_SKIP() << "needs a TrueColor screen";
    openAndShow();
    const std::vector<uint32_t> expected = renderOffscreen();
    EXPECT_EQ(differingPixels(readWindow(), expected, kWholeScene), 0);

    // Scribble over the window behind the frame's back, then change one fader: only the
    // fader's rectangle is copied again, the scribble elsewhere stays.
    GC gc = XCreateGC(dpy, window()->window(), 0, nullptr);
    XSetForeground(dpy, gc, encodeGreen());
    XFillRectangle(dpy, window()->window(), gc, 0, 0, kSceneWidth, kSceneHeight);
    XFreeGC(dpy, gc);
    XSync(dpy, False);
    // The scene starts this fader at 0.75, so the value really changes and the fader needs drawing
    // again.
    editor->scene.faderB->setValue(0.25f);
    idle();
    idle();
    const std::vector<uint32_t> changed = renderOffscreen([](TestScene& s) { s.faderB->setValue(0.25f); });
    const std::vector<uint32_t> shown = readWindow();
    EXPECT_EQ(differingPixels(shown, changed, editor->scene.faderB->getViewSize()), 0);
    const CRect faderA = editor->scene.faderA->getViewSize();
    // A point 5 pixels inside fader A, which was not changed: it must still show the scribble.
    EXPECT_EQ(shown[static_cast<size_t>(faderA.top + 5) * kSceneWidth + static_cast<size_t>(faderA.left + 5)],
              quantise(0x00ff00u));

    // An exposure brings all of it back.
    XClearArea(dpy, window()->window(), 0, 0, 0, 0, True);
    XSync(dpy, False);
    idle();
    idle();
    EXPECT_EQ(differingPixels(readWindow(), changed, kWholeScene), 0);
}

TEST_F(FrameWindowTest, TooltipAppearsAfterTheHoverDelayAndGoesWithAPress) {
    openAndShow();
    const char text[] = "Drop a Beat";
    // The size includes the terminating zero: 12 bytes for 11 characters.
    editor->scene.dragArea->setAttribute(kCViewTooltipAttribute, sizeof text, text);
    editor->getFrame()->enableTooltips(true, 100);
    // The middle of the drag area, which spans 140 to 220 across and 20 to 60 down.
    movePointer(dpy, rootX(180), rootY(40));
    idle();
    idle();
    // The delay of 100 has only just begun, so the tooltip must not be up after two rounds.
    EXPECT_FALSE(window()->tooltip()->isShown());
    ASSERT_TRUE(idleUntil([&] { return window()->tooltip()->isShown(); }));
    EXPECT_EQ(window()->tooltip()->text(), "Drop a Beat");
    XSync(window()->display(), False);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(dpy, window()->tooltip()->window(), &a));
    EXPECT_EQ(a.map_state, IsViewable);
    // Just below the view, from its left edge (the tooltip is a top-level window).
    EXPECT_EQ(a.x, rootX(140));
    // The view ends at 60, so a gap of up to 6 pixels is accepted.
    EXPECT_GE(a.y, rootY(60));
    EXPECT_LE(a.y, rootY(66));
    pressButton(dpy, 1);
    ASSERT_TRUE(idleUntil([&] { return !window()->tooltip()->isShown(); }));
    releaseButton(dpy, 1);
}

TEST_F(FrameWindowTest, DraggingTheDragAreaDropsTheFileOnAnXdndTarget) {
    XdndTestTarget dropTarget(dpy, 500, 100, 200, 150);
    target = &dropTarget;
    openAndShow();
    const std::string path = "/tmp/bongrove export/bongrovedrop(4Beats)7.wav";
    DragResult result = kDragError;
    // Runs inside the drag area's mouse move handler, so the drag starts while the frame is still
    // delivering that event. Tag 3 is the drag area; the faders report here too and are ignored.
    editor->listener.onValueChanged = [&](CControl* c) {
        if (c->getTag() != 3) return;
        // The length covers the terminating zero of the path.
        CDropSource* source =
            new CDropSource(path.c_str(), static_cast<uint32_t>(path.size() + 1), CDropSource::kFilePath);
        result = editor->getFrame()->doDrag(source, CPoint(200, 200));
        source->forget();
    };
    auto step = [&] { idle(); };
    // Press on the area and pull out of it: the area reports and the drag begins.
    movePointer(dpy, rootX(180), rootY(40));
    pressButton(dpy, 1);
    movePointer(dpy, rootX(180), rootY(70));
    ASSERT_TRUE(runUntil([&] { return editor->scene.dragArea->reported; }, step));
    // doDrag does not wait for the drop: it has already answered kDragCopied while the drag source
    // is still active. The real end is read from lastOutcome further down.
    EXPECT_EQ(result, kDragCopied);
    ASSERT_TRUE(window()->dragSource()->isActive());
    // Crosses in steps of 50 into the target, which spans 500 to 700 across and 100 to 250 down. A
    // round after each step lets source and target exchange their messages on the way.
    for (int x = 250; x <= 600; x += 50) {
        movePointer(dpy, x, 170);
        step();
    }
    // The button may go up only after the target has agreed, since a release before that would not
    // lead to a drop.
    ASSERT_TRUE(runUntil([&] { return window()->dragSource()->targetAccepts(); }, step));
    releaseButton(dpy, 1);
    ASSERT_TRUE(
        runUntil([&] { return dropTarget.finishedSent && !window()->dragSource()->isActive(); }, step));
    // The path arrives as a file URI: the space becomes %20, the brackets %28 and %29, the slashes
    // stay. A text/uri-list line ends with CR and LF.
    EXPECT_EQ(dropTarget.data, "file:///tmp/bongrove%20export/bongrovedrop%284Beats%297.wav\r\n");
    EXPECT_EQ(window()->dragSource()->lastOutcome(), XdndDragSource::Outcome::finished);
    EXPECT_TRUE(editor->scene.dragArea->released); // the release reached the frame too
    // Several moves ended over the target, yet it must be entered just once.
    EXPECT_EQ(dropTarget.enters, 1);
    EXPECT_GE(dropTarget.positions, 1);
    // The editor keeps working afterwards.
    click(40, 100);
    ASSERT_TRUE(idleUntil([&] { return editor->scene.faderA->downButtons.size() == 1; }));
}

TEST_F(FrameWindowTest, EscapeCancelsADrag) {
    XdndTestTarget dropTarget(dpy, 500, 100, 200, 150);
    target = &dropTarget;
    openAndShow();
    editor->listener.onValueChanged = [&](CControl* c) {
        if (c->getTag() != 3) return;
        // Lives on the stack and is gone when this callback returns, while the drag goes on. The
        // length 11 is ten characters and the terminating zero.
        CDropSource source("/tmp/a.wav", 11, CDropSource::kFilePath);
        editor->getFrame()->doDrag(&source);
    };
    movePointer(dpy, rootX(180), rootY(40));
    pressButton(dpy, 1);
    movePointer(dpy, rootX(180), rootY(70));
    movePointer(dpy, 600, 170);
    // Escape has to come after the target was entered, otherwise there would be no leave message
    // to wait for.
    ASSERT_TRUE(idleUntil([&] { return dropTarget.enters == 1; }));
    const KeyCode escape = XKeysymToKeycode(dpy, XK_Escape);
    XTestFakeKeyEvent(dpy, escape, True, CurrentTime);
    XTestFakeKeyEvent(dpy, escape, False, CurrentTime);
    XSync(dpy, False);
    ASSERT_TRUE(idleUntil([&] { return !window()->dragSource()->isActive() && dropTarget.leaves == 1; }));
    EXPECT_EQ(window()->dragSource()->lastOutcome(), XdndDragSource::Outcome::cancelled);
    // The button was held all through the cancel. Its release comes late and must not turn into a
    // drop, and the rounds after it give a wrong drop time to show up.
    releaseButton(dpy, 1);
    for (int i = 0; i < 5; ++i) idle();
    EXPECT_EQ(dropTarget.drops, 0);
}

TEST_F(FrameWindowTest, KeysReachTheFocusViewOnceItWasClicked) {
    openAndShow();
    const KeyCode a = XKeysymToKeycode(dpy, XK_a);
    click(180, 110); // the key view takes the focus, the window the keyboard
    ASSERT_TRUE(idleUntil([&] { return editor->getFrame()->getFocusView() == editor->scene.keyView; }));
    // The server sends keys to the window that has the input focus. The frame's focus view alone
    // is not enough, so the X focus is awaited before typing.
    ASSERT_TRUE(idleUntil([&] {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(dpy, &focus, &revert);
        return focus == window()->window();
    }));
    XTestFakeKeyEvent(dpy, a, True, CurrentTime);
    XTestFakeKeyEvent(dpy, a, False, CurrentTime);
    XSync(dpy, False);
    ASSERT_TRUE(idleUntil([&] { return !editor->scene.keyView->characters.empty(); }));
    EXPECT_EQ(editor->scene.keyView->characters[0], 'a');
}

TEST_F(FrameWindowTest, SurvivesMalformedAndSyntheticEvents) {
    openAndShow();
    const Window w = window()->window();
    // Takes the event by value, so the caller's copy keeps its own window field. With an empty
    // mask the server delivers to the client that created the window, whatever events that client
    // selected.
    auto send = [&](XEvent e) {
        e.xany.window = w;
        XSendEvent(dpy, w, False, NoEventMask, &e);
    };
    XEvent e;
    // Releases and moves of a press that never happened, wheel and odd buttons, wild coordinates.
    for (unsigned int button : {1u, 3u, 4u, 9u, 255u}) {
        e = XEvent{};
        e.type = ButtonRelease;
        e.xbutton.button = button;
        e.xbutton.x = -30000;
        e.xbutton.y = 30000;
        e.xbutton.state = Button1Mask | Button5Mask;
        send(e);
    }
    e = XEvent{};
    e.type = MotionNotify;
    e.xmotion.x = 1 << 20;
    e.xmotion.y = -(1 << 20);
    e.xmotion.state = Button1Mask | Button2Mask | Button3Mask;
    send(e);
    // XDND messages out of turn, with nonsense in them and in the wrong format.
    for (const char* name : {"XdndStatus", "XdndFinished", "XdndEnter", "XdndDrop"}) {
        for (int format : {8, 16, 32}) {
            e = XEvent{};
            e.type = ClientMessage;
            e.xclient.message_type = XInternAtom(dpy, name, False);
            e.xclient.format = format;
            // Fills the whole payload with ones, so window ids, atoms and versions read from it
            // make no sense.
            for (long& l : e.xclient.data.l) l = -1;
            send(e);
        }
    }
    // A selection request from a window that does not exist, and a stray selection clear.
    e = XEvent{};
    e.type = SelectionRequest;
    e.xselectionrequest.owner = w;
    // An id that stands for no window, so an answer sent to it brings an X error back to the
    // editor's connection.
    e.xselectionrequest.requestor = 0x7ffffff;
    e.xselectionrequest.selection = XInternAtom(dpy, "XdndSelection", False);
    e.xselectionrequest.target = XInternAtom(dpy, "text/uri-list", False);
    e.xselectionrequest.property = XInternAtom(dpy, "P", False);
    XSendEvent(dpy, w, False, NoEventMask, &e);
    e = XEvent{};
    e.type = SelectionClear;
    e.xselectionclear.selection = XInternAtom(dpy, "XdndSelection", False);
    send(e);
    // Exposures far outside the window, a faked destruction, keys without symbols, a leave with
    // every mode.
    e = XEvent{};
    e.type = Expose;
    e.xexpose.x = -5000;
    e.xexpose.y = 70000;
    e.xexpose.width = 65535;
    e.xexpose.height = 65535;
    send(e);
    e = XEvent{};
    // Unlike the real destruction in AParentDestroyedBeforeCloseDoesNoHarm, this one must not set
    // isDestroyed.
    e.type = DestroyNotify;
    e.xdestroywindow.event = w;
    e.xdestroywindow.window = w;
    send(e);
    e = XEvent{};
    e.type = KeyPress;
    e.xkey.keycode = 255;
    e.xkey.state = 0xffff;
    send(e);
    for (int mode : {NotifyNormal, NotifyGrab, NotifyUngrab, 77}) {
        e = XEvent{};
        e.type = LeaveNotify;
        e.xcrossing.mode = mode;
        e.xcrossing.detail = 99;
        send(e);
    }
    // Makes sure the server has taken all the events before the editor's rounds begin.
    XSync(dpy, False);
    for (int i = 0; i < 5; ++i) idle();
    EXPECT_FALSE(window()->isBroken());
    EXPECT_FALSE(window()->isDestroyed());
    // Releases and moves alone must not make up a press.
    EXPECT_TRUE(editor->scene.faderA->downButtons.empty());
    // Still alive and listening.
    click(40, 100);
    ASSERT_TRUE(idleUntil([&] { return editor->scene.faderA->downButtons.size() == 1; }));
    EXPECT_EQ(editor->scene.faderA->downButtons[0], kLButton);
}

TEST_F(FrameWindowTest, SyntheticCopiesOfRealEventsAreDropped) {
    openAndShow();
    const Window w = window()->window();
    TestFader* fader = editor->scene.faderA;
    // The test sees the same real moves as the editor (motion may be selected by many clients),
    // so it can forward a copy of one, as some hosts do.
    XSelectInput(dpy, w, PointerMotionMask);
    movePointer(dpy, rootX(40), rootY(80));
    ASSERT_TRUE(idleUntil([&] { return fader->hoverMoves >= 1; }));
    // The count so far is kept, because the number of hover moves caused by the first pointer move
    // is not fixed.
    const int before = fader->hoverMoves;
    movePointer(dpy, rootX(40), rootY(60));
    XEvent real;
    // Waits with an empty step on purpose: idle() drains dpy and could throw away the very event
    // wanted here.
    ASSERT_TRUE(runUntil([&] { return XCheckWindowEvent(dpy, w, PointerMotionMask, &real) == True; }, [] {}));
    XSendEvent(dpy, w, False, NoEventMask, &real); // a copy: dropped
    XEvent other = real;
    // The real move went to y 60, so this one differs from it. The root position is changed along
    // to keep the event consistent.
    other.xmotion.y = 50;
    other.xmotion.y_root = rootY(50);
    XSendEvent(dpy, w, False, NoEventMask, &other); // synthetic but new: handled
    XSync(dpy, False);
    // The real move to 60 and the changed one to 50 make two. The exact copy would make a third,
    // so more rounds follow before the count is checked for equality.
    ASSERT_TRUE(idleUntil([&] { return fader->hoverMoves >= before + 2; }));
    for (int i = 0; i < 3; ++i) idle();
    EXPECT_EQ(fader->hoverMoves, before + 2);
}

TEST_F(FrameWindowTest, AParentThatIsNoWindowLeavesTheFrameOffscreen) {
    void* bogus = reinterpret_cast<void*>(static_cast<uintptr_t>(0x7ffffff));
    // Opening still reports success: the editor keeps a frame without a platform window, and idle
    // and close have to cope with that.
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, bogus), 1);
    ASSERT_NE(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->getFrame()->getPlatformWindow(), nullptr);
    idle();
    dispatch(effEditClose);
}

TEST_F(FrameWindowTest, AParentDestroyedBeforeCloseDoesNoHarm) {
    openAndShow();
    // Destroying a window destroys its children, so the editor loses its window without having
    // closed it.
    XDestroyWindow(dpy, parent);
    parent = None;
    XSync(dpy, False);
    ASSERT_TRUE(idleUntil([&] { return window()->isDestroyed(); }));
    // Gives the next idle something to draw although the window is gone.
    editor->scene.faderA->setValue(0.3f);
    idle();
    dispatch(effEditClose);
    EXPECT_EQ(editor->getFrame(), nullptr);
}

TEST_F(FrameWindowTest, ALostConnectionEndsNothingButTheWindow) {
    openAndShow();
    // Closes the connection of the client that created the window. That is the editor's own one,
    // so dpy stays usable.
    XKillClient(dpy, window()->window());
    XSync(dpy, False);
    ASSERT_TRUE(idleUntil([&] {
        XSync(window()->display(), False); // lets Xlib find out
        return window()->isBroken();
    }));
    editor->scene.faderA->setValue(0.3f);
    idle();
    dispatch(effEditClose);
    EXPECT_EQ(editor->getFrame(), nullptr);
    // A new opening gets a new connection.
    openAndShow();
    EXPECT_FALSE(window()->isBroken());
}

TEST_F(FrameWindowTest, OpensAndClosesFiftyTimes) {
    for (int round = 0; round < 50; ++round) {
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, parentPtr()), 1) << round;
        ASSERT_NE(window(), nullptr) << round;
        editor->getFrame()->enableTooltips(true, 0);
        // A new value in each round, from 0 to 0.98, so that there is something to redraw before
        // the close.
        editor->scene.faderA->setValue(round / 50.0f);
        idle();
        // Every tenth round also hovers over fader A with a tooltip delay of 0 and then leaves:
        // root (5, 5) lies outside the parent at (100, 100).
        if (round % 10 == 0) {
            movePointer(dpy, rootX(40), rootY(80));
            idle();
            movePointer(dpy, 5, 5);
        }
        idle();
        dispatch(effEditClose);
        ASSERT_EQ(editor->getFrame(), nullptr);
    }
    XSync(dpy, False);
    EXPECT_TRUE(childrenOf(dpy, parent).empty());
    EXPECT_EQ(editor->opens, 50);
}

} // namespace
