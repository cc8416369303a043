// The frame's window on X11: a child of the host's parent window, on a connection of its own.
//
// The host drives everything through the editor's idle: processEvents() drains the connection and
// hands the input to the frame (and to a running drag), the frame's idle redraws into its backing
// image and reports the changed rectangles through invalidRect(), and flush() copies them to the
// window. Nothing blocks and no thread of ours touches X. The frame owns the window; deleting it
// destroys the window and closes the connection.
#pragma once

#include "platform/gui/iplatformwindow.h"
#include "platform/x11/x11_connection.h"

#include <X11/Xlib.h>
#include <memory>
#include <vector>

namespace VSTGUI {

class X11ImageCopier;
class XdndDragSource;
class X11TooltipWindow;

class X11FrameWindow : public IPlatformWindow {
public:
    // Opens a connection and a child window of `parent` with the frame's size (times its scale
    // factor). Null when there is no display or the parent cannot take a child.
    static X11FrameWindow* create(CFrame* frame, Window parent, const CRect& size);
    // The kit's window factory (parentWindow: the X11 Window id in a pointer).
    static IPlatformWindow* factory(CFrame* frame, void* parentWindow, const CRect& size);
    // Installs factory() as the kit's window factory.
    static void install();

    ~X11FrameWindow() override;

    // --- driven by the editor's idle ---
    // Handles every queued event. Safe to call re-entrantly (the inner call does nothing).
    void processEvents();
    // Copies the rectangles the frame reported (and the exposed ones) to the window.
    void flush();

    // --- IPlatformWindow ---
    void invalidRect(const CRect& rect) override;
    void setMouseCursor(CCursorType type) override;
    DragResult doDrag(CDropSource* source, const CPoint& offset, CBitmap* dragBitmap) override;
    bool getCurrentMousePosition(CPoint& where) override;
    void showTooltip(const CRect& viewRect, const char* utf8Text) override;
    void hideTooltip() override;
    void setSize(const CRect& newSize) override;

    // --- for the tests and the editor ---
    Display* display() const { return connection->get(); }
    Window window() const { return win; }
    Window parent() const { return parentWindow; }
    bool isBroken() const { return connection->isBroken(); }
    const X11Connection& getConnection() const { return *connection; }
    XdndDragSource* dragSource() const { return drag.get(); }
    X11TooltipWindow* tooltip() const { return tooltipWindow.get(); }
    // The window vanished under us (the host destroyed its parent first).
    bool isDestroyed() const { return destroyed; }

private:
    X11FrameWindow(CFrame* frame, std::unique_ptr<X11Connection> connection, Window parent);
    bool createWindow(const CRect& size);
    void dispatch(XEvent& event);
    bool isDuplicate(const XEvent& event);
    CPoint toFrame(int x, int y) const;
    void syncScale();
    void onButtonPress(const XButtonEvent& e);
    void onButtonRelease(const XButtonEvent& e);
    void onMotion(const XMotionEvent& e);
    void onKey(XKeyEvent& e, bool down);
    void onLeave(const XCrossingEvent& e);

    CFrame* frame;
    std::unique_ptr<X11Connection> connection;
    Window parentWindow;
    Window win = None;
    std::unique_ptr<X11ImageCopier> copier; // the frame's pixels to the window
    int pixelWidth = 0;
    int pixelHeight = 0;
    double scale = 1.0;
    std::vector<CRect> dirty; // frame units, waiting for flush()
    std::unique_ptr<XdndDragSource> drag;
    std::unique_ptr<X11TooltipWindow> tooltipWindow;
    Cursor cursors[11] = {};
    CCursorType cursorShown = kCursorDefault;
    Time lastPressTime = CurrentTime;
    int lastRootX = 0;
    int lastRootY = 0;
    unsigned int heldButtons = 0; // X button masks held, as the last event reported them
    bool inProcess = false;
    bool destroyed = false;

    // The last events handed on, to recognise synthetic copies of them.
    struct EventKey {
        int type;
        Time time;
        int x;
        int y;
        unsigned int detail;
        bool synthetic;
    };
    EventKey recent[8] = {};
    int recentNext = 0;
};

} // namespace VSTGUI
