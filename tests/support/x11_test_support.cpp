/*
 * Gives the window tests exclusive use of a display through a lock file, and wraps the Xlib and
 * XTest calls they make. Window creation and pointer helpers wait for the server before returning,
 * so a test can go on to check the effect through another connection.
 */
#include "x11_test_support.h"

#include <X11/extensions/XTest.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace x11test {

DisplayLock::DisplayLock() {
    std::string name = "/tmp/bongrove-x11-tests";
    const char* display = std::getenv("DISPLAY");
    // A slash would name a folder, so ":0.1" becomes "_0.1" in the file name; without DISPLAY
    // nothing is added.
    for (const char* p = display ? display : ""; *p; ++p) name += (*p == '/' || *p == ':') ? '_' : *p;
    name += ".lock";
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) ::flock(fd, LOCK_EX);
}

DisplayLock::~DisplayLock() {
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
}

void X11Test::SetUp() {
    // A server busy with many short connections may turn one away for a moment.
    const char* name = std::getenv("DISPLAY");
    // Tries for about 100 ms in all, 20 times with 5 ms pauses; an unset or empty DISPLAY goes
    // straight to the skip.
    for (int attempt = 0; attempt < 20 && dpy == nullptr && name && *name; ++attempt) {
        dpy = XOpenDisplay(nullptr);
        if (dpy == nullptr) sleepMs(5);
    }
    if (dpy == nullptr) GTEST_SKIP() << "no X display";
    lock = new DisplayLock;
}

void X11Test::TearDown() {
    // The connection closes before the lock is released, so the next process does not start while
    // this one is still connected. The null checks matter because TearDown also runs after a skip.
    if (dpy) XCloseDisplay(dpy);
    dpy = nullptr;
    delete lock;
    lock = nullptr;
}

std::vector<Window> childrenOf(Display* d, Window w) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    std::vector<Window> out;
    if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
        out.assign(kids, kids + n);
        // Xlib allocates the list, and leaves it null for a window without children.
        if (kids) XFree(kids);
    }
    return out;
}

Window createTopLevel(Display* d, int x, int y, int w, int h, unsigned long background) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = background;
    a.event_mask = StructureNotifyMask | ExposureMask;
    const Window win = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w),
                                     static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    XMapRaised(d, win);
    XEvent e;
    do {
        // Takes only structure events of this window, so Expose events stay queued for the test.
        // Without StructureNotifyMask above, this loop would wait forever.
        XWindowEvent(d, win, StructureNotifyMask, &e);
    } while (e.type != MapNotify);
    XSync(d, False);
    return win;
}

bool runUntil(const std::function<bool()>& done, const std::function<void()>& step, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before the clock, so success seen after a slow step still counts
    // even past the deadline.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        sleepMs(2);
    }
    return true;
}

void drain(std::initializer_list<Display*> displays) {
    for (Display* d : displays) {
        XEvent e;
        while (XPending(d) > 0) XNextEvent(d, &e);
    }
}

bool haveXTest(Display* d) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor) != 0;
}

void movePointer(Display* d, int rootX, int rootY) {
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
    XSync(d, False);
}

void pressButton(Display* d, unsigned int button) {
    // The button stays down on the server until releaseButton, for every client, so pair the two
    // calls.
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XSync(d, False);
}

void releaseButton(Display* d, unsigned int button) {
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    XSync(d, False);
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace x11test
