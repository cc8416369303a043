// Shared pieces of the widget window tests: film strips of plain colours, so that one window pixel
// tells the frame a widget shows, and a fixture that opens an editor under the stand-in parent and
// reads the window's pixels.
#pragma once

#include "x11_test_editor.h"

#include "platform/x11/x11_frame_window.h"

#include <X11/Xutil.h>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace x11test {

// A bitmap of frames stacked vertically, each filled with one colour (0xRRGGBB). The caller owns
// the one reference.
VSTGUI::CBitmap* makeStrip(int width, int frameHeight, std::initializer_list<uint32_t> colours);

// A pixel of a window as 0xRRGGBB, each channel widened or cut to 8 bits; 0xdeadbeef when the
// window cannot be read.
uint32_t readPixel(Display* d, Window w, int x, int y);

// An editor of type EditorT opened in the stand-in parent; needs a TrueColor screen.
template <class EditorT>
class WidgetWindowTest : public EditorWindowTest<EditorT> {
protected:
    using Base = EditorWindowTest<EditorT>;
    WidgetWindowTest(int x, int y, int width, int height, unsigned long background)
        : Base(x, y, width, height, background), originX(x), originY(y) {}
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped()) return;
        if (DefaultVisual(this->dpy, DefaultScreen(this->dpy))->c_class != TrueColor)
            GTEST_SKIP() << "needs TrueColor";
    }
    // One host idle round: the editor's idle, then the test's own connection.
    void idle() {
        this->dispatch(effEditIdle);
        drain({this->dpy});
    }
    bool idleUntil(const std::function<bool()>& done) {
        return runUntil(done, [&] { idle(); });
    }
    // The window's pixel at a frame point.
    uint32_t windowPixel(int x, int y) {
        XSync(this->window()->display(), False);
        return readPixel(this->dpy, this->window()->window(), x, y);
    }
    bool showsUntil(int x, int y, uint32_t rgb) {
        return idleUntil([&] { return windowPixel(x, y) == rgb; });
    }
    // Opens the editor and waits until its window is on screen and drawn.
    void openAndShow() {
        ASSERT_EQ(this->dispatch(effEditOpen, 0, 0, this->parentPtr()), 1);
        ASSERT_NE(this->window(), nullptr);
        ASSERT_TRUE(idleUntil([&] {
            XWindowAttributes a;
            return XGetWindowAttributes(this->dpy, this->window()->window(), &a) && a.map_state == IsViewable;
        }));
        for (int i = 0; i < 3; ++i) idle();
    }
    // The pointer at a frame point (which may lie outside the window).
    void pointerTo(int x, int y) { movePointer(this->dpy, originX + x, originY + y); }

private:
    int originX, originY;
};

} // namespace x11test
