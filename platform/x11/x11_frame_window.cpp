#include "platform/x11/x11_frame_window.h"

#include "platform/gui/cframe.h"
#include "platform/x11/x11_event_translate.h"
#include "platform/x11/x11_image_copy.h"
#include "platform/x11/x11_tooltip_window.h"
#include "platform/x11/xdnd_drag_source.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <string>

namespace VSTGUI {

namespace {

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                            FocusChangeMask | StructureNotifyMask;

unsigned int fontCursorFor(CCursorType type) {
    switch (type) {
    case kCursorWait:
        return XC_watch;
    case kCursorHSize:
        return XC_sb_h_double_arrow;
    case kCursorVSize:
        return XC_sb_v_double_arrow;
    case kCursorSizeAll:
        return XC_fleur;
    case kCursorNESWSize:
        return XC_bottom_left_corner;
    case kCursorNWSESize:
        return XC_bottom_right_corner;
    case kCursorCopy:
        return XC_plus;
    case kCursorNotAllowed:
        return XC_X_cursor;
    case kCursorHand:
        return XC_hand2;
    case kCursorIBeam:
        return XC_xterm;
    default:
        return XC_left_ptr;
    }
}

int pixels(CCoord units, double scale) {
    return std::max(1, static_cast<int>(std::ceil(units * scale)));
}

} // namespace

void X11FrameWindow::install() {
    setPlatformWindowFactory(&X11FrameWindow::factory);
}

IPlatformWindow* X11FrameWindow::factory(CFrame* frame, void* parentWindow, const CRect& size) {
    return create(frame, static_cast<Window>(reinterpret_cast<uintptr_t>(parentWindow)), size);
}

X11FrameWindow* X11FrameWindow::create(CFrame* frame, Window parent, const CRect& size) {
    if (frame == nullptr || parent == None) return nullptr;
    auto connection = std::make_unique<X11Connection>();
    if (!connection->isOpen()) return nullptr;
    X11FrameWindow* w = new X11FrameWindow(frame, std::move(connection), parent);
    if (!w->createWindow(size)) {
        delete w;
        return nullptr;
    }
    return w;
}

X11FrameWindow::X11FrameWindow(CFrame* f, std::unique_ptr<X11Connection> c, Window parent)
    : frame(f), connection(std::move(c)), parentWindow(parent) {}

bool X11FrameWindow::createWindow(const CRect& size) {
    Display* d = connection->get();
    const int screen = connection->screen();
    scale = frame->getScaleFactor();
    pixelWidth = pixels(size.getWidth(), scale);
    pixelHeight = pixels(size.getHeight(), scale);

    // The screen's default visual, whatever the parent's is: colormap and border are given, so
    // that a parent of another depth (an ARGB host window) still takes the child. No background:
    // the server leaves exposed parts alone until the frame's pixels arrive.
    XSetWindowAttributes a{};
    a.background_pixmap = None;
    a.border_pixel = 0;
    a.colormap = DefaultColormap(d, screen);
    a.bit_gravity = NorthWestGravity;
    a.event_mask = kEventMask;
    X11ErrorTrap trap(*connection);
    win = XCreateWindow(d, parentWindow, 0, 0, static_cast<unsigned>(pixelWidth),
                        static_cast<unsigned>(pixelHeight), 0, DefaultDepth(d, screen), InputOutput,
                        DefaultVisual(d, screen),
                        CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask, &a);
    if (!trap.check()) {
        // Most likely a parent id that names no window; the window (if any) is gone with it.
        win = None;
        return false;
    }
    copier = std::make_unique<X11ImageCopier>(d, screen, win);
    drag = std::make_unique<XdndDragSource>(d, win);
    tooltipWindow = std::make_unique<X11TooltipWindow>(d, screen);
    XMapWindow(d, win);
    XFlush(d);
    return true;
}

X11FrameWindow::~X11FrameWindow() {
    // On a lost connection Xlib turns every call into a no-op, so the same steps are safe there.
    drag.reset(); // ends a running drag: leave, selection given up
    tooltipWindow.reset();
    copier.reset();
    if (!connection->isBroken()) {
        Display* d = connection->get();
        for (Cursor& c : cursors)
            if (c != None) XFreeCursor(d, c);
        if (win != None && !destroyed) XDestroyWindow(d, win);
        XSync(d, False);
    }
    // The connection closes with its member.
}

CPoint X11FrameWindow::toFrame(int x, int y) const {
    return CPoint(x / scale, y / scale);
}

void X11FrameWindow::syncScale() {
    const double s = frame->getScaleFactor();
    if (s == scale) return;
    scale = s;
    setSize(frame->getViewSize());
}

// --- events -------------------------------------------------------------------------------------

void X11FrameWindow::processEvents() {
    if (inProcess || connection->isBroken()) return;
    inProcess = true;
    // A handler may close the editor and release the frame (and with it this window): the guard
    // keeps both until the drain is over, and nothing of this object is touched after its release.
    CBaseObjectGuard guard(frame);
    Display* d = connection->get();
    syncScale();
    while (!connection->isBroken() && XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        // Only the newest of a run of motion events matters.
        if (e.type == MotionNotify && !e.xmotion.send_event) {
            XEvent next;
            while (XPending(d) > 0 && (XPeekEvent(d, &next), next.type == MotionNotify) &&
                   next.xmotion.window == e.xmotion.window && !next.xmotion.send_event)
                XNextEvent(d, &e);
        }
        dispatch(e);
    }
    if (!connection->isBroken()) drag->idle();
    inProcess = false;
}

bool X11FrameWindow::isDuplicate(const XEvent& event) {
    EventKey key{event.type, 0, 0, 0, 0, event.xany.send_event != 0};
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
        key.time = event.xbutton.time;
        key.x = event.xbutton.x_root;
        key.y = event.xbutton.y_root;
        key.detail = event.xbutton.button;
        break;
    case MotionNotify:
        key.time = event.xmotion.time;
        key.x = event.xmotion.x_root;
        key.y = event.xmotion.y_root;
        break;
    case KeyPress:
    case KeyRelease:
        key.time = event.xkey.time;
        key.detail = event.xkey.keycode;
        break;
    default:
        return false;
    }
    // Hosts that forward copies of input to the plug-in's window send them as synthetic events
    // with the fields of the real one; whichever of the two comes second is dropped. Two real
    // events (or two synthetic ones) are never copies of each other, even in the same millisecond.
    for (const EventKey& r : recent)
        if (r.synthetic != key.synthetic && r.type == key.type && r.time == key.time && r.x == key.x &&
            r.y == key.y && r.detail == key.detail)
            return true;
    recent[recentNext] = key;
    recentNext = (recentNext + 1) % 8;
    return false;
}

void X11FrameWindow::dispatch(XEvent& e) {
    if (drag->handleEvent(e)) return;
    if (tooltipWindow->handleEvent(e)) return;
    if (e.xany.window != win) return;
    if (isDuplicate(e)) return;
    switch (e.type) {
    case Expose:
        dirty.push_back(CRect(e.xexpose.x / scale, e.xexpose.y / scale,
                              (e.xexpose.x + e.xexpose.width) / scale,
                              (e.xexpose.y + e.xexpose.height) / scale));
        frame->platformDrawRect(dirty.back());
        break;
    case ButtonPress:
        onButtonPress(e.xbutton);
        break;
    case ButtonRelease:
        onButtonRelease(e.xbutton);
        break;
    case MotionNotify:
        onMotion(e.xmotion);
        break;
    case EnterNotify:
        heldButtons = e.xcrossing.state;
        lastRootX = e.xcrossing.x_root;
        lastRootY = e.xcrossing.y_root;
        if (!drag->isTracking())
            frame->platformOnMouseMoved(toFrame(e.xcrossing.x, e.xcrossing.y),
                                        buttonStateFromX(e.xcrossing.state));
        break;
    case LeaveNotify:
        onLeave(e.xcrossing);
        break;
    case KeyPress:
        onKey(e.xkey, true);
        break;
    case KeyRelease:
        onKey(e.xkey, false);
        break;
    case DestroyNotify:
        // Only the server's word counts: anybody can send the event.
        if (!e.xany.send_event && e.xdestroywindow.window == win) destroyed = true;
        break;
    default:
        break;
    }
}

void X11FrameWindow::onButtonPress(const XButtonEvent& e) {
    lastRootX = e.x_root;
    lastRootY = e.y_root;
    heldButtons = e.state;
    const CPoint where = toFrame(e.x, e.y);
    const float wheel = wheelDistanceFromX(e.button);
    if (wheel != 0.0f) {
        frame->platformOnWheel(where, wheel, buttonStateFromX(e.state) & kModifierMask);
        return;
    }
    // While a drag follows the pointer, the press belongs to it (the pointer is grabbed).
    if (buttonBitFromX(e.button) == 0 || drag->isTracking()) return;
    lastPressTime = e.time;
    frame->platformOnMouseDown(where, buttonStateForPressOrRelease(e.state, e.button));
    // Keys go to the window only while a view of the frame wants them (a text being edited);
    // otherwise the host keeps its keyboard.
    if (!connection->isBroken() && frame->getFocusView() != nullptr && !destroyed)
        XSetInputFocus(connection->get(), win, RevertToParent, e.time);
}

void X11FrameWindow::onButtonRelease(const XButtonEvent& e) {
    lastRootX = e.x_root;
    lastRootY = e.y_root;
    if (buttonBitFromX(e.button) == 0) return; // the wheel's releases
    heldButtons = e.state & ~(Button1Mask << (e.button - Button1));
    if (drag->isTracking()) drag->buttonReleased(e.x_root, e.y_root, e.time);
    frame->platformOnMouseUp(toFrame(e.x, e.y), buttonStateForPressOrRelease(e.state, e.button));
    // A release outside the window ends a press that had carried the pointer out.
    const bool outside = e.x < 0 || e.y < 0 || e.x >= pixelWidth || e.y >= pixelHeight;
    if (outside && (heldButtons & (Button1Mask | Button2Mask | Button3Mask)) == 0)
        frame->platformOnMouseExited();
}

void X11FrameWindow::onMotion(const XMotionEvent& e) {
    lastRootX = e.x_root;
    lastRootY = e.y_root;
    heldButtons = e.state;
    if (drag->isTracking()) {
        drag->pointerMoved(e.x_root, e.y_root, e.time);
        return;
    }
    frame->platformOnMouseMoved(toFrame(e.x, e.y), buttonStateFromX(e.state));
}

void X11FrameWindow::onLeave(const XCrossingEvent& e) {
    // Leaving with a button held keeps the press going (the grab brings the events); grabs and
    // ungrabs of our own drag are no real leave either.
    if (e.mode != NotifyNormal || e.detail == NotifyInferior) return;
    if (e.state & (Button1Mask | Button2Mask | Button3Mask)) return;
    frame->platformOnMouseExited();
}

void X11FrameWindow::onKey(XKeyEvent& e, bool down) {
    char text[8] = {};
    KeySym sym = NoSymbol;
    const int n = XLookupString(&e, text, sizeof text - 1, &sym, nullptr);
    text[n > 0 ? n : 0] = 0;
    if (down && sym == XK_Escape && drag->isActive()) {
        drag->cancel(e.time);
        return;
    }
    VstKeyCode key = keyCodeFromX(sym, text, e.state);
    if (key.character == 0 && key.virt == 0) return;
    if (down)
        frame->platformOnKeyDown(key);
    else
        frame->platformOnKeyUp(key);
}

// --- output ---------------------------------------------------------------------------------------

void X11FrameWindow::invalidRect(const CRect& rect) {
    dirty.push_back(rect);
}

void X11FrameWindow::flush() {
    if (connection->isBroken() || destroyed || !copier) {
        dirty.clear();
        return;
    }
    syncScale();
    if (dirty.empty()) return;
    cairo_surface_t* backing = frame->getBackingSurface();
    for (const CRect& r : dirty) {
        // Whole device pixels, so that neighbouring copies leave no seams.
        const int x0 = static_cast<int>(std::floor(r.left * scale));
        const int y0 = static_cast<int>(std::floor(r.top * scale));
        const int x1 = static_cast<int>(std::ceil(r.right * scale));
        const int y1 = static_cast<int>(std::ceil(r.bottom * scale));
        copier->copy(backing, x0, y0, x1 - x0, y1 - y0);
    }
    dirty.clear();
    XFlush(connection->get());
}

void X11FrameWindow::setMouseCursor(CCursorType type) {
    if (connection->isBroken() || destroyed) return;
    const int index = static_cast<int>(type);
    if (index < 0 || index >= 11) return;
    if (type == kCursorDefault) {
        XUndefineCursor(connection->get(), win);
    } else {
        if (cursors[index] == None)
            cursors[index] = XCreateFontCursor(connection->get(), fontCursorFor(type));
        XDefineCursor(connection->get(), win, cursors[index]);
    }
    cursorShown = type;
    XFlush(connection->get());
}

DragResult X11FrameWindow::doDrag(CDropSource* source, const CPoint& /*offset*/, CBitmap* /*dragBitmap*/) {
    if (source == nullptr || connection->isBroken() || destroyed) return kDragError;
    // The first file of the source is offered; texts and bytes have no place in a file drag.
    for (int32_t i = 0; i < source->getCount(); ++i) {
        const void* buffer = nullptr;
        CDropSource::Type type = CDropSource::kError;
        const uint32_t size = source->getEntry(i, buffer, type);
        if (type != CDropSource::kFilePath || buffer == nullptr || size == 0) continue;
        const char* chars = static_cast<const char*>(buffer);
        const std::string path(chars, std::find(chars, chars + size, '\0'));
        if (!drag->beginFileDrag(path, lastPressTime)) return kDragError;
        drag->pointerMoved(lastRootX, lastRootY, CurrentTime);
        // The drag goes on in processEvents(); what the target does with the file is not known
        // yet. Copy is the one action offered.
        return kDragCopied;
    }
    return kDragRefused;
}

bool X11FrameWindow::getCurrentMousePosition(CPoint& where) {
    if (connection->isBroken() || destroyed) return false;
    Window rootReturn = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(connection->get(), win, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    where = toFrame(x, y);
    return true;
}

void X11FrameWindow::showTooltip(const CRect& viewRect, const char* utf8Text) {
    if (connection->isBroken() || destroyed || utf8Text == nullptr) return;
    // Below the view, in root coordinates.
    int rootX = 0, rootY = 0;
    Window child = None;
    XTranslateCoordinates(connection->get(), win, connection->root(), static_cast<int>(viewRect.left * scale),
                          static_cast<int>(viewRect.bottom * scale) + 2, &rootX, &rootY, &child);
    tooltipWindow->show(utf8Text, rootX, rootY);
}

void X11FrameWindow::hideTooltip() {
    if (connection->isBroken()) return;
    tooltipWindow->hide();
}

void X11FrameWindow::setSize(const CRect& newSize) {
    if (connection->isBroken() || destroyed) return;
    scale = frame->getScaleFactor();
    pixelWidth = pixels(newSize.getWidth(), scale);
    pixelHeight = pixels(newSize.getHeight(), scale);
    XResizeWindow(connection->get(), win, static_cast<unsigned>(pixelWidth),
                  static_cast<unsigned>(pixelHeight));
    dirty.push_back(CRect(0, 0, newSize.getWidth(), newSize.getHeight()));
    frame->platformDrawRect(dirty.back());
    XFlush(connection->get());
}

} // namespace VSTGUI
