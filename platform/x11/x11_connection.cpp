#include "platform/x11/x11_connection.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace VSTGUI {

namespace {

struct ConnectionRecord {
    Display* display;
    uint32_t errors;
    int lastError;
    bool broken;
};

// Xlib keeps one error handler for the whole process, so our connections share one registry.
// Handlers run on whichever thread made the failing call; the lock is never held across an X call.
std::mutex registryLock;
std::vector<ConnectionRecord> registry;
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIOErrorHandler = nullptr;
bool handlersInstalled = false;

ConnectionRecord* findRecord(Display* display) {
    for (ConnectionRecord& r : registry)
        if (r.display == display) return &r;
    return nullptr;
}

int onXError(Display* display, XErrorEvent* event) {
    XErrorHandler chained = nullptr;
    {
        std::lock_guard<std::mutex> guard(registryLock);
        if (ConnectionRecord* r = findRecord(display)) {
            ++r->errors;
            r->lastError = event->error_code;
            return 0;
        }
        chained = previousErrorHandler;
    }
    return chained ? chained(display, event) : 0;
}

int onXIOError(Display* display) {
    XIOErrorHandler chained = nullptr;
    {
        std::lock_guard<std::mutex> guard(registryLock);
        if (ConnectionRecord* r = findRecord(display)) {
            r->broken = true;
            return 0;
        }
        chained = previousIOErrorHandler;
    }
    return chained ? chained(display) : 0;
}

// Xlib ends the process when this returns on a connection without an exit handler; with one it
// returns to the caller, and the connection stays marked as failed so that further calls do nothing.
void onXIOErrorExit(Display* display, void*) {
    std::lock_guard<std::mutex> guard(registryLock);
    if (ConnectionRecord* r = findRecord(display)) r->broken = true;
}

void registerConnection(Display* display) {
    std::lock_guard<std::mutex> guard(registryLock);
    registry.push_back(ConnectionRecord{display, 0, 0, false});
    if (!handlersInstalled) {
        previousErrorHandler = XSetErrorHandler(onXError);
        previousIOErrorHandler = XSetIOErrorHandler(onXIOError);
        handlersInstalled = true;
    }
}

void unregisterConnection(Display* display) {
    std::lock_guard<std::mutex> guard(registryLock);
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [display](const ConnectionRecord& r) { return r.display == display; }),
                   registry.end());
    if (!registry.empty() || !handlersInstalled) return;
    // Put the earlier handlers back, unless somebody installed another one after ours: that one
    // stays, since taking it away would break its owner.
    XErrorHandler current = XSetErrorHandler(previousErrorHandler);
    if (current != onXError) XSetErrorHandler(current);
    XIOErrorHandler currentIO = XSetIOErrorHandler(previousIOErrorHandler);
    if (currentIO != onXIOError) XSetIOErrorHandler(currentIO);
    previousErrorHandler = nullptr;
    previousIOErrorHandler = nullptr;
    handlersInstalled = false;
}

Display* openDisplayRetrying(const char* displayName) {
    // A busy server may turn a connection away for a moment (a full listen queue, a connection
    // dropped during setup); a few short retries ride that out. Without any display named there
    // is nothing to wait for.
    const char* name = displayName ? displayName : std::getenv("DISPLAY");
    const int attempts = name && *name ? 5 : 1;
    for (int attempt = 1;; ++attempt) {
        Display* d = XOpenDisplay(displayName);
        if (d != nullptr || attempt == attempts) return d;
        std::this_thread::sleep_for(std::chrono::milliseconds(1 << attempt));
    }
}

} // namespace

X11Connection::X11Connection(const char* displayName) {
    display = openDisplayRetrying(displayName);
    if (display == nullptr) return;
    registerConnection(display);
    XSetIOErrorExitHandler(display, onXIOErrorExit, nullptr);
}

X11Connection::~X11Connection() {
    if (display == nullptr) return;
    // Closing still talks to the server; errors of that last round trip must stay ours.
    XCloseDisplay(display);
    unregisterConnection(display);
}

bool X11Connection::isBroken() const {
    if (display == nullptr) return true;
    std::lock_guard<std::mutex> guard(registryLock);
    const ConnectionRecord* r = findRecord(display);
    return r == nullptr || r->broken;
}

uint32_t X11Connection::errorCount() const {
    std::lock_guard<std::mutex> guard(registryLock);
    const ConnectionRecord* r = findRecord(display);
    return r ? r->errors : 0;
}

int X11Connection::lastErrorCode() const {
    std::lock_guard<std::mutex> guard(registryLock);
    const ConnectionRecord* r = findRecord(display);
    return r ? r->lastError : 0;
}

Atom X11Connection::atom(const char* name) const {
    if (isBroken()) return None;
    return XInternAtom(display, name, False);
}

bool X11Connection::errorHandlerInstalled() {
    std::lock_guard<std::mutex> guard(registryLock);
    return handlersInstalled;
}

X11ErrorTrap::X11ErrorTrap(const X11Connection& c) : connection(c), errorsBefore(c.errorCount()) {}

bool X11ErrorTrap::check() {
    if (connection.isBroken()) return false;
    XSync(connection.get(), False);
    return !connection.isBroken() && connection.errorCount() == errorsBefore;
}

} // namespace VSTGUI
