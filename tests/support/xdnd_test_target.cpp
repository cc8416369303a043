/*
 * Plays the receiving side of XDND, so that a test can drag onto a real window and inspect what
 * arrived. The constructor creates and announces the window; after that nothing happens until the
 * test calls pump(), which hands client messages and selection replies to their handlers. A drop
 * takes two steps: its message only requests the data, and the reply, handled as a later event,
 * stores it and sends XdndFinished.
 */
#include "xdnd_test_target.h"

#include <X11/Xatom.h>
#include <cstring>

namespace x11test {

XdndTestTarget::XdndTestTarget(Display* d, int x, int y, int w, int h, int version, bool useProxy) : dpy(d) {
    aAware = XInternAtom(dpy, "XdndAware", False);
    aProxy = XInternAtom(dpy, "XdndProxy", False);
    aEnter = XInternAtom(dpy, "XdndEnter", False);
    aPosition = XInternAtom(dpy, "XdndPosition", False);
    aStatus = XInternAtom(dpy, "XdndStatus", False);
    aLeave = XInternAtom(dpy, "XdndLeave", False);
    aDrop = XInternAtom(dpy, "XdndDrop", False);
    aFinished = XInternAtom(dpy, "XdndFinished", False);
    aSelection = XInternAtom(dpy, "XdndSelection", False);
    aActionCopy = XInternAtom(dpy, "XdndActionCopy", False);
    aUriList = XInternAtom(dpy, "text/uri-list", False);
    aProperty = XInternAtom(dpy, "BONGROVE_TEST_DROP", False);

    win = createTopLevel(dpy, x, y, w, h, 0x204060);
    // Xlib reads format 32 property data as an array of longs, whatever the size of long, so the
    // version is widened before its address is passed.
    const unsigned long v = static_cast<unsigned long>(version);
    if (useProxy) {
        // Neither mapping nor an event selection is needed: an event sent with an empty mask goes
        // to the client that created the window.
        proxy = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
        XChangeProperty(dpy, win, aProxy, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&proxy), 1);
        // The protocol has the proxy name itself too, which lets a source tell a live proxy from a
        // stale window id.
        XChangeProperty(dpy, proxy, aProxy, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&proxy), 1);
        XChangeProperty(dpy, proxy, aAware, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&v), 1);
    } else {
        XChangeProperty(dpy, win, aAware, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&v), 1);
    }
    // The source is on another connection, so the server must have the window and its properties
    // before the constructor returns.
    XSync(dpy, False);
}

XdndTestTarget::~XdndTestTarget() {
    if (proxy != None) XDestroyWindow(dpy, proxy);
    XDestroyWindow(dpy, win);
    XSync(dpy, False);
}

void XdndTestTarget::pump() {
    while (XPending(dpy) > 0) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == ClientMessage)
            onClientMessage(e.xclient);
        else if (e.type == SelectionNotify)
            onSelectionNotify(e.xselection);
    }
}

void XdndTestTarget::send(Window to, Atom type, long l1, long l2, long l3, long l4) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(win);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(dpy, to, False, NoEventMask, &e);
    XFlush(dpy);
}

void XdndTestTarget::onClientMessage(const XClientMessageEvent& m) {
    if (m.window != win) return; // the event's window names the target, also through a proxy
    const Window from = static_cast<Window>(m.data.l[0]);
    if (m.message_type == aEnter) {
        ++enters;
        sourceWindow = from;
        // The top byte holds the version: 5 << 24 gives 5. Up to three offered types follow in
        // l[2] to l[4], with None for unused places.
        enterVersion = static_cast<int>((static_cast<unsigned long>(m.data.l[1]) >> 24) & 0xff);
        enterTypes.clear();
        for (int i = 2; i <= 4; ++i)
            if (m.data.l[i] != None) enterTypes.push_back(static_cast<Atom>(m.data.l[i]));
    } else if (m.message_type == aPosition) {
        ++positions;
        // Root coordinates share one long, x in the high 16 bits: 19660840 is 300 * 65536 + 40, so
        // x 300 and y 40.
        lastX = static_cast<int>((static_cast<unsigned long>(m.data.l[2]) >> 16) & 0xffff);
        lastY = static_cast<int>(static_cast<unsigned long>(m.data.l[2]) & 0xffff);
        if (!answerPositions) return;
        // This position is already counted, so with refuseFirstPositions at 2 the first and second
        // get "no" and the third is accepted.
        const bool yes = accept && positions > refuseFirstPositions;
        send(from, aStatus, yes ? 1 : 0, 0, 0, yes ? static_cast<long>(aActionCopy) : 0);
    } else if (m.message_type == aLeave) {
        ++leaves;
    } else if (m.message_type == aDrop) {
        ++drops;
        if (!answerDrop) return;
        // Uses the drop's own timestamp and returns without the data, which the owner announces by
        // a SelectionNotify.
        XConvertSelection(dpy, aSelection, aUriList, aProperty, win, static_cast<Time>(m.data.l[2]));
        XFlush(dpy);
    }
}

void XdndTestTarget::onSelectionNotify(const XSelectionEvent& s) {
    if (s.requestor != win) return;
    // None means the conversion failed; XdndFinished still goes out below, so the source is not
    // left waiting.
    if (s.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, rest = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(dpy, win, s.property, 0, 65536, True, AnyPropertyType, &type, &format, &count,
                               &rest, &value) == Success &&
            value) {
            data.assign(reinterpret_cast<const char*>(value), count);
            dataType = type;
            received = true;
        }
        if (value) XFree(value);
    }
    send(sourceWindow, aFinished, received ? 1 : 0, received ? static_cast<long>(aActionCopy) : 0, 0, 0);
    finishedSent = true;
}

} // namespace x11test
