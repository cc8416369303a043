// Shared pieces of the window tests: a fixture that skips without a display and keeps the tests
// of all processes on one display from moving the same pointer at once, plain test windows, an
// event loop over several connections, and XTest pointer helpers.
#pragma once

// GoogleTest before Xlib: Xlib's macros (None, Bool, Status) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace x11test {

// ctest runs the test processes in parallel on one server; the pointer and the stacking order are
// shared, so every window test holds this lock (an flock on a file named after the display).
class DisplayLock {
public:
    DisplayLock();
    ~DisplayLock();
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

private:
    int fd = -1;
};

// Opens a connection of the test's own (the "host" side) and takes the lock; skips the test when
// there is no display.
class X11Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Display* dpy = nullptr;
    DisplayLock* lock = nullptr;
};

// A mapped, override-redirect top-level window at the given root position (no window manager
// moves it), raised above all others; returns after the server has mapped it.
Window createTopLevel(Display* d, int x, int y, int w, int h, unsigned long background = 0x303030);

// The child windows of a window.
std::vector<Window> childrenOf(Display* d, Window w);

// Runs `step` (which should drain events of the connections it serves) until `done` returns true
// or the time runs out; true when done.
bool runUntil(const std::function<bool()>& done, const std::function<void()>& step, int timeoutMs = 3000);

// Handles nothing, only keeps the queues of the given connections from filling.
void drain(std::initializer_list<Display*> displays);

// Pointer through the XTEST extension, synchronised with the server.
bool haveXTest(Display* d);
void movePointer(Display* d, int rootX, int rootY);
void pressButton(Display* d, unsigned int button);
void releaseButton(Display* d, unsigned int button);
void sleepMs(int ms);

} // namespace x11test
