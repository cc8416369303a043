// A small XDND drop target on a connection of its own: answers positions with a status (accepting
// or not), fetches the text/uri-list on a drop and reports XdndFinished, and records what it saw.
#pragma once

#include "x11_test_support.h"

#include <X11/Xlib.h>
#include <string>
#include <vector>

namespace x11test {

class XdndTestTarget {
public:
    // A top-level window at the root position, XdndAware with `version`. With a proxy, XdndProxy
    // points at a second (unmapped) window that receives the messages.
    XdndTestTarget(Display* display, int x, int y, int w, int h, int version = 5, bool useProxy = false);
    ~XdndTestTarget();

    void pump(); // handles every queued event of the connection

    Window window() const { return win; }
    Window messageWindow() const { return proxy != None ? proxy : win; }

    // Settings
    bool accept = true;
    int refuseFirstPositions = 0; // answer "no" to this many positions before accepting
    bool answerPositions = true;  // false: never send XdndStatus
    bool answerDrop = true;       // false: never fetch the data, never send XdndFinished

    // What it saw
    int enters = 0;
    int positions = 0;
    int leaves = 0;
    int drops = 0;
    int enterVersion = 0;
    std::vector<Atom> enterTypes;
    Window sourceWindow = None;
    int lastX = -1;
    int lastY = -1;
    bool received = false;
    std::string data; // the uri-list as received
    Atom dataType = None;
    bool finishedSent = false;

private:
    void onClientMessage(const XClientMessageEvent& m);
    void onSelectionNotify(const XSelectionEvent& s);
    void send(Window to, Atom type, long l1, long l2, long l3, long l4);

    Display* dpy;
    Window win = None;
    Window proxy = None;
    Atom aAware, aProxy, aEnter, aPosition, aStatus, aLeave, aDrop, aFinished, aSelection, aActionCopy,
        aUriList, aProperty;
};

} // namespace x11test
