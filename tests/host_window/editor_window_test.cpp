// The built module's editor in a real X11 window, driven through the host interface as a host does.

#include "x11_test_support.h"

#include "bundle_art.h"
#include "test_host.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace x11test;

namespace {

class EditorWindow : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(backSize(backWidth, backHeight));
        ASSERT_NE(host.load(), nullptr);
        host.start();
        // The parent is 40 pixels larger each way, so a child that merely filled it would fail the
        // size checks.
        parent = createTopLevel(dpy, 10, 10, backWidth + 40, backHeight + 40);
    }
    void TearDown() override {
        if (parent) XDestroyWindow(dpy, parent);
        X11Test::TearDown();
    }
    // Each round gives the editor its idle call and then drains the test's own connection; the
    // pause leaves time for events to arrive before the next round.
    void idle(int times = 3) {
        for (int i = 0; i < times; ++i) {
            host.dispatch(effEditIdle);
            drain({dpy});
            sleepMs(5);
        }
    }
    // The sync makes the server finish this connection's earlier requests before the children are
    // listed. IsViewable also demands that the parent is mapped, so a child that was created but
    // never shown does not count.
    bool mappedChildOfSize(int w, int h) {
        XSync(dpy, False);
        for (Window c : childrenOf(dpy, parent)) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(dpy, c, &a) && a.map_state == IsViewable && a.width == w && a.height == h)
                return true;
        }
        return false;
    }
    // Counts children whatever their size or map state, so a hidden leftover window is noticed as
    // well.
    size_t childCount() {
        XSync(dpy, False);
        return childrenOf(dpy, parent).size();
    }

    TestHost host;
    Window parent = 0;
    int backWidth = 0;
    int backHeight = 0;
};

} // namespace

TEST_F(EditorWindow, TheHostSeesAnEditorOfBackPngsSizeBeforeItOpens) {
    // Hosts look at this flag to learn whether there is an editor to ask for, so it must be set
    // before any editor call.
    EXPECT_EQ(host.effect()->flags & effFlagsHasEditor, effFlagsHasEditor);
    ERect* r = nullptr;
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &r), 1);
    ASSERT_NE(r, nullptr);
    // The test server's screen is not dense: the factor is 1.
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->top, 0);
    EXPECT_EQ(r->right, backWidth);
    EXPECT_EQ(r->bottom, backHeight);
}

TEST_F(EditorWindow, OpensAMappedChildOfThatSizeAndCloseRemovesIt) {
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    idle();
    EXPECT_TRUE(mappedChildOfSize(backWidth, backHeight));
    host.dispatch(effEditClose);
    EXPECT_EQ(childCount(), 0u);
}

// A window left behind by any of the fifty rounds would still be a child of the same parent at the
// end, so one count after the loop is enough.
TEST_F(EditorWindow, FiftyOpeningsAndTheHostsOddOrdersLeaveNothingBehind) {
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1) << i;
        idle(1);
        host.dispatch(effEditClose);
    }
    EXPECT_EQ(childCount(), 0u);
    // An open without a close before the next open, and a close without an open.
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    // The second open must succeed and leave one child, not two. One close then has to remove it,
    // and the extra close must change nothing.
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    idle();
    EXPECT_EQ(childCount(), 1u);
    EXPECT_TRUE(mappedChildOfSize(backWidth, backHeight));
    host.dispatch(effEditClose);
    host.dispatch(effEditClose);
    EXPECT_EQ(childCount(), 0u);
}

TEST_F(EditorWindow, AParentThatIsNoWindowGivesNoEditor) {
    // The open must answer 0 for an id that names no window. The idle and close that follow act on
    // an editor that never opened, and the instance must still open in a real parent afterwards.
    EXPECT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(0x7ffff0))), 0);
    host.dispatch(effEditIdle);
    host.dispatch(effEditClose);
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    host.dispatch(effEditClose);
}

TEST_F(EditorWindow, ClosingThePlugInWithItsEditorOpenClosesTheEditorFirst) {
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    idle();
    EXPECT_EQ(childCount(), 1u);
    // No effEditClose is sent here: closing the plug-in has to remove the child window itself. The
    // parent is still alive, so a window left over would be counted.
    EXPECT_EQ(host.close(), 1);
    EXPECT_EQ(childCount(), 0u);
}
