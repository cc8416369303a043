// The GUI kit's own connection to the X server.
//
// A plug-in lives inside somebody else's process: an X error on our connection must never reach
// Xlib's default handler, which prints and exits. Every open connection is registered with one
// error handler for the process; errors on our connections are counted and swallowed, errors on
// any other connection go on to whatever handler was installed before ours. A lost connection
// (the server went away, or killed our client) marks the connection broken instead of ending the
// process; a broken connection answers no events and sends nothing.
#pragma once

#include <X11/Xlib.h>
#include <cstdint>

namespace VSTGUI {

class X11Connection {
public:
    // Opens the display named by DISPLAY (or the given name); isOpen() tells whether it worked.
    // A server that turns the connection away is tried again a few times (about 30 ms in all),
    // since a busy one does so for a moment.
    explicit X11Connection(const char* displayName = nullptr);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool isOpen() const { return display != nullptr; }
    Display* get() const { return display; }
    int screen() const { return display ? DefaultScreen(display) : 0; }
    Window root() const { return display ? RootWindow(display, screen()) : 0; }

    // True once the connection to the server is lost; nothing should use it after that but the
    // destructor.
    bool isBroken() const;
    // Protocol errors reported for this connection so far, and the code of the last one.
    uint32_t errorCount() const;
    int lastErrorCode() const;

    // XInternAtom, or None on a broken connection.
    Atom atom(const char* name) const;

    // Whether the process-wide error handler is in place (while any connection is open).
    static bool errorHandlerInstalled();

private:
    Display* display = nullptr;
};

// Counts the errors that arrive on a connection between its construction and check(), which
// synchronises with the server first so that every error of the requests made meanwhile is in.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(const X11Connection& connection);
    // True when no error arrived since construction.
    bool check();

private:
    const X11Connection& connection;
    uint32_t errorsBefore;
};

} // namespace VSTGUI
