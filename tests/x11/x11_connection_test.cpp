/*
 * Checks how connection objects deal with Xlib errors inside a host's process. Xlib's error
 * handlers are process-wide, so one test installs a host handler first, provokes errors on both
 * connections and watches who counts them. Others kill a live connection from a second one and try
 * an unreachable display.
 */
#include <gtest/gtest.h>

#include "platform/x11/x11_connection.h"

#include "x11_test_support.h"

#include <memory>

using namespace VSTGUI;

namespace {

int hostHandlerCalls = 0;
int hostErrorHandler(Display*, XErrorEvent*) {
    ++hostHandlerCalls;
    return 0;
}

class X11ConnectionTest : public x11test::X11Test {};

TEST_F(X11ConnectionTest, ErrorsOnOurConnectionAreSwallowedAndOthersGoToTheHostsHandler) {
    hostHandlerCalls = 0;
    // Installed before the connection opens, so that this is the handler to be restored when it
    // closes.
    XErrorHandler before = XSetErrorHandler(hostErrorHandler);
    {
        X11Connection conn;
        ASSERT_TRUE(conn.isOpen());
        EXPECT_TRUE(X11Connection::errorHandlerInstalled());

        X11ErrorTrap trap(conn);
        XDestroyWindow(conn.get(), 0x7ffffff); // no such window
        EXPECT_FALSE(trap.check());
        EXPECT_EQ(conn.errorCount(), 1u);
        EXPECT_EQ(conn.lastErrorCode(), BadWindow);
        EXPECT_EQ(hostHandlerCalls, 0);

        // The host's own connection keeps its own handler.
        XDestroyWindow(dpy, 0x7ffffff);
        XSync(dpy, False);
        EXPECT_EQ(hostHandlerCalls, 1);
        EXPECT_EQ(conn.errorCount(), 1u);

        // A new trap reports only errors from its own lifetime: it passes although the
        // connection's count is still 1.
        X11ErrorTrap clean(conn);
        XNoOp(conn.get());
        EXPECT_TRUE(clean.check());
    }
    // With the last connection closed, the host's handler is back in place.
    EXPECT_FALSE(X11Connection::errorHandlerInstalled());
    // XSetErrorHandler returns the handler it replaces, so one call both checks and cleans up.
    EXPECT_EQ(XSetErrorHandler(before), hostErrorHandler);
}

TEST_F(X11ConnectionTest, ALostConnectionIsMarkedBrokenInsteadOfEndingTheProcess) {
    for (int round = 0; round < 2; ++round) {
        auto conn = std::make_unique<X11Connection>();
        ASSERT_TRUE(conn->isOpen());
        const Window w = XCreateSimpleWindow(conn->get(), conn->root(), 0, 0, 10, 10, 0, 0, 0);
        // Makes sure the server knows the window before the other connection names it to pick the
        // client to kill.
        XSync(conn->get(), False);
        EXPECT_FALSE(conn->isBroken());
        // The "host" kills our client, as a server shutdown would end the connection.
        XKillClient(dpy, w);
        XSync(dpy, False);
        XSync(conn->get(), False); // Xlib finds the connection gone
        EXPECT_TRUE(conn->isBroken());
        EXPECT_EQ(conn->atom("WM_NAME"), static_cast<Atom>(None));
        conn.reset();
    }
    EXPECT_FALSE(X11Connection::errorHandlerInstalled());
}

TEST(X11ConnectionWithoutDisplay, ReportsClosedForAnUnreachableDisplay) {
    X11Connection conn(":9876");
    EXPECT_FALSE(conn.isOpen());
    EXPECT_TRUE(conn.isBroken());
    EXPECT_EQ(conn.errorCount(), 0u);
}

} // namespace
