/*
 * Runs the source side of an XDND file drag as a state machine fed by pointer calls, X events and
 * a periodic idle(). beginFileDrag() takes the selection and grabs the input; pointerMoved() finds
 * the target and tells it about entering, moving and leaving; buttonReleased() sends the drop or
 * waits for an outstanding status. The target fetches the file list through selection requests and
 * reports when it is done. idle() enforces the timeouts and repeats positions, and finish() is the
 * one way back to the idle state.
 */
#include "platform/x11/xdnd_drag_source.h"

#include "platform/os/monotonic_clock.h"

#include <X11/Xatom.h>
#include <algorithm>
#include <cstring>

namespace VSTGUI {

// Works on bytes, so each byte of a UTF-8 sequence gets its own escape: a space becomes %20 and é
// becomes %C3%A9. Slashes stay, as they separate the path's parts. The unsigned loop variable
// keeps c >> 4 within the hex table for bytes above 127.
std::string percentEncodePath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size() * 3);
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string fileUriListFor(const std::string& absolutePath) {
    if (absolutePath.empty() || absolutePath[0] != '/') return std::string();
    return "file://" + percentEncodePath(absolutePath) + "\r\n";
}

namespace {

uint64_t monotonicMs() {
    return monotonicTicks() / 1000000u;
}

// One 32-bit item of a window property of the given type, 0 when there is none. Failures (a window
// that vanished) read as none.
unsigned long readSingleItem(Display* display, Window w, Atom property, Atom request, Atom expected) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* value = nullptr;
    unsigned long result = 0;
    if (XGetWindowProperty(display, w, property, 0, 1, False, request, &type, &format, &count, &rest,
                           &value) == Success &&
        value != nullptr) {
        // Xlib hands out format 32 items as unsigned long, even where that is 64 bits wide, so a
        // cast to a 32-bit type would be wrong here.
        if (type == expected && format == 32 && count == 1) result = *reinterpret_cast<unsigned long*>(value);
    }
    if (value) XFree(value);
    return result;
}

// A window's XdndAware version, 0 when it has none.
int readAwareVersion(Display* display, Window w, Atom aware) {
    // XdndAware carries its version number in a property of type ATOM, hence the expected type.
    return static_cast<int>(readSingleItem(display, w, aware, AnyPropertyType, XA_ATOM));
}

Window readWindowProperty(Display* display, Window w, Atom property) {
    return static_cast<Window>(readSingleItem(display, w, property, XA_WINDOW, XA_WINDOW));
}

} // namespace

// A null clock selects the monotonic one. Timeouts compare values of this clock in milliseconds
// and never X server times.
XdndDragSource::XdndDragSource(Display* d, Window w, Clock c)
    : display(d), source(w), root(DefaultRootWindow(d)), clock(c ? c : monotonicMs) {
    aAware = XInternAtom(display, "XdndAware", False);
    aProxy = XInternAtom(display, "XdndProxy", False);
    aEnter = XInternAtom(display, "XdndEnter", False);
    aPosition = XInternAtom(display, "XdndPosition", False);
    aStatus = XInternAtom(display, "XdndStatus", False);
    aLeave = XInternAtom(display, "XdndLeave", False);
    aDrop = XInternAtom(display, "XdndDrop", False);
    aFinished = XInternAtom(display, "XdndFinished", False);
    aSelection = XInternAtom(display, "XdndSelection", False);
    aTypeList = XInternAtom(display, "XdndTypeList", False);
    aActionCopy = XInternAtom(display, "XdndActionCopy", False);
    aUriList = XInternAtom(display, "text/uri-list", False);
    aTextPlain = XInternAtom(display, "text/plain", False);
    aTargets = XInternAtom(display, "TARGETS", False);
}

XdndDragSource::~XdndDragSource() {
    if (state == State::dragging) leaveTarget();
    if (state != State::idle) finish(Outcome::cancelled, true);
}

bool XdndDragSource::beginFileDrag(const std::string& absolutePath, Time time) {
    if (state == State::dragging) return false;
    std::string uriList = fileUriListFor(absolutePath);
    if (uriList.empty()) return false;
    // A new gesture supersedes a drop whose target is still busy with the previous file.
    if (state == State::releasePending) leaveTarget();
    // The selection is not given up here, since it is taken again right below.
    if (state != State::idle) finish(Outcome::timedOut, false);

    XSetSelectionOwner(display, aSelection, source, time);
    // XSetSelectionOwner reports no failure, and the server ignores a request whose time is out of
    // date, so the ownership is read back before the drag starts.
    if (XGetSelectionOwner(display, aSelection) != source) return false;

    const Atom types[] = {aUriList, aTextPlain};
    XChangeProperty(display, source, aTypeList, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types), 2);

    data = std::move(uriList);
    state = State::dragging;
    outcome = Outcome::none;
    target = messageWindow = None;
    version = 0;
    accepted = awaitingStatus = positionPending = false;
    lastTime = selectionTime = time;
    // A failed grab does not stop the drag; the flags only record which grabs releaseInput() has
    // to undo.
    grabInput(time);
    XFlush(display);
    return true;
}

void XdndDragSource::grabInput(Time time) {
    // Turns the press's implicit grab into an active one, so that motion and the release keep
    // coming outside the window, and Escape reaches the drag wherever the focus is.
    pointerGrabbed = XGrabPointer(display, source, False,
                                  PointerMotionMask | ButtonMotionMask | ButtonPressMask | ButtonReleaseMask,
                                  GrabModeAsync, GrabModeAsync, None, None, time) == GrabSuccess;
    keyboardGrabbed =
        XGrabKeyboard(display, source, False, GrabModeAsync, GrabModeAsync, time) == GrabSuccess;
}

// Clearing the flags makes a second call harmless: buttonReleased() calls this and finish() does
// so again. The server ignores an ungrab dated before the grab, which is why lastTime starts at
// the grab's time.
void XdndDragSource::releaseInput() {
    if (pointerGrabbed) XUngrabPointer(display, lastTime);
    if (keyboardGrabbed) XUngrabKeyboard(display, lastTime);
    pointerGrabbed = keyboardGrabbed = false;
}

bool XdndDragSource::isOwnWindow(Window w) const {
    return w == source || std::find(ownWindows.begin(), ownWindows.end(), w) != ownWindows.end();
}

int XdndDragSource::awareVersion(Window w, Window& msgWindow) {
    msgWindow = w;
    // A proxy only counts when it names itself as proxy too; otherwise the property is stale.
    Window proxy = readWindowProperty(display, w, aProxy);
    if (proxy != None && readWindowProperty(display, proxy, aProxy) == proxy) {
        // The proxy's own version counts, and messages go to it, while the window under the
        // pointer stays the target that they name.
        msgWindow = proxy;
        return readAwareVersion(display, proxy, aAware);
    }
    return readAwareVersion(display, w, aAware);
}

// Each step asks the server which child of w contains the root position. An aware window stays in
// best while the descent goes on, so unaware children inside it do not lose it. The result has
// window None when nothing aware was found.
XdndDragSource::TargetInfo XdndDragSource::findTarget(int rootX, int rootY) {
    TargetInfo best;
    Window w = root;
    // Down from the root, child by child; the deepest aware window under the pointer wins. The
    // editor's own windows and what lies inside them are never targets.
    for (int depth = 0; depth < 64; ++depth) {
        int localX = 0, localY = 0;
        Window child = None;
        if (!XTranslateCoordinates(display, root, w, rootX, rootY, &localX, &localY, &child)) break;
        // Stopping at an own window keeps an aware ancestor that was found on the way down.
        if (child == None || isOwnWindow(child)) break;
        w = child;
        Window msg = None;
        const int v = awareVersion(w, msg);
        if (v >= kMinimumVersion) {
            best.window = w;
            best.messageWindow = msg;
            // Both sides speak the lower of the two versions.
            best.version = std::min(v, kProtocolVersion);
        }
    }
    return best;
}

// The event names the target but is delivered to messageWindow, and these differ when a proxy is
// in use. The first item is the source window, to which the target sends its answers. target and
// messageWindow must be set before the call.
void XdndDragSource::sendClientMessage(Atom type, long l1, long l2, long l3, long l4) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = display;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display, messageWindow, False, NoEventMask, &e);
}

void XdndDragSource::sendEnter() {
    // The version goes into the top byte, so 5 gives 0x05000000. The low bit stays clear, which
    // tells the target that the types in this message are the complete list and XdndTypeList need
    // not be read.
    sendClientMessage(aEnter, static_cast<long>(version) << 24, static_cast<long>(aUriList),
                      static_cast<long>(aTextPlain), None);
}

void XdndDragSource::sendPosition() {
    // Both root coordinates share one item: x = 300 and y = 200 give 0x012C00C8. The masks keep a
    // negative coordinate from spilling into the other half.
    sendClientMessage(aPosition, 0, (static_cast<long>(x & 0xffff) << 16) | (y & 0xffff),
                      static_cast<long>(lastTime), static_cast<long>(aActionCopy));
    awaitingStatus = true;
    positionPending = false;
    // Both the status timeout and the repeat interval in idle() count from here.
    sentAt = clock();
}

void XdndDragSource::sendLeave() {
    sendClientMessage(aLeave, 0, 0, 0, 0);
}

void XdndDragSource::sendDrop() {
    sendClientMessage(aDrop, 0, static_cast<long>(lastTime), 0, 0);
}

void XdndDragSource::enterTarget(const TargetInfo& info) {
    target = info.window;
    messageWindow = info.messageWindow;
    version = info.version;
    // Consent of the previous target must not carry over. With no status outstanding,
    // pointerMoved() can send the first position right after the enter message.
    accepted = false;
    awaitingStatus = false;
    sendEnter();
}

// Also fine without a target: no message goes out and the fields are just reset. The message needs
// target and messageWindow, so it is sent before they are cleared.
void XdndDragSource::leaveTarget() {
    if (target != None) sendLeave();
    target = messageWindow = None;
    version = 0;
    accepted = awaitingStatus = false;
}

void XdndDragSource::pointerMoved(int rootX, int rootY, Time time) {
    if (state != State::dragging) return;
    x = rootX;
    y = rootY;
    // CurrentTime is no real timestamp, so the last known time is kept for messages and ungrabs.
    if (time != CurrentTime) lastTime = time;
    const TargetInfo info = findTarget(rootX, rootY);
    // The message window is compared too, because a window can gain or lose its proxy while the
    // pointer stays over it.
    if (info.window != target || info.messageWindow != messageWindow) {
        leaveTarget();
        if (info.window != None) enterTarget(info);
    }
    if (target == None) return;
    // One position in flight at a time; the newest waits for the status of the previous one.
    if (awaitingStatus)
        positionPending = true;
    else
        sendPosition();
    XFlush(display);
}

void XdndDragSource::buttonReleased(int rootX, int rootY, Time time) {
    if (state != State::dragging) return;
    x = rootX;
    y = rootY;
    if (time != CurrentTime) lastTime = time;
    // The grabs end before any waiting, so a slow target does not hold up the user's pointer and
    // keyboard.
    releaseInput();
    if (target == None) {
        finish(Outcome::refused, true);
    } else if (awaitingStatus) {
        // The target has not judged the last position yet. Its status message then decides between
        // drop and leave in handleEvent(), or idle() gives up at the deadline.
        state = State::releasePending;
        deadline = clock() + kStatusTimeoutMs;
    } else if (accepted) {
        sendDrop();
        state = State::awaitingFinish;
        deadline = clock() + kFinishedTimeoutMs;
    } else {
        leaveTarget();
        finish(Outcome::refused, true);
    }
    XFlush(display);
}

void XdndDragSource::cancel(Time time) {
    if (state == State::idle) return;
    if (time != CurrentTime) lastTime = time;
    // Once the drop has been sent, a leave message no longer fits the protocol, so only this
    // side's state is ended.
    if (state != State::awaitingFinish) leaveTarget();
    finish(Outcome::cancelled, true);
    XFlush(display);
}

// Callers pass false for ownsSelection when the selection is lost already or about to be taken
// again. The owner is checked even so, to avoid clearing another client's selection. Emptying data
// makes later selection requests get a refusal.
void XdndDragSource::finish(Outcome result, bool ownsSelection) {
    releaseInput();
    if (ownsSelection && XGetSelectionOwner(display, aSelection) == source)
        XSetSelectionOwner(display, aSelection, None, lastTime);
    XDeleteProperty(display, source, aTypeList);
    target = messageWindow = None;
    version = 0;
    accepted = awaitingStatus = positionPending = false;
    data.clear();
    state = State::idle;
    outcome = result;
}

void XdndDragSource::answerSelectionRequest(const XSelectionRequestEvent& request) {
    XEvent reply;
    std::memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // None means refusal. The reply goes out in either case, because the requestor waits for it.
    reply.xselection.property = None;
    // Old clients leave the property out; the target atom then names it.
    const Atom property = request.property != None ? request.property : request.target;
    if (request.selection == aSelection && !data.empty()) {
        if (request.target == aTargets) {
            const Atom targets[] = {aTargets, aUriList, aTextPlain};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 3);
            reply.xselection.property = property;
        } else if (request.target == aUriList || request.target == aTextPlain) {
            // Both types get the same bytes, the URI list; only the property's type follows the
            // request.
            XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()),
                            static_cast<int>(data.size()));
            reply.xselection.property = property;
        }
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

bool XdndDragSource::handleEvent(const XEvent& event) {
    switch (event.type) {
    case SelectionRequest:
        // False leaves requests for other selections or windows to the caller; true means that the
        // event is used up, even if it changed nothing.
        if (event.xselectionrequest.owner != source || event.xselectionrequest.selection != aSelection)
            return false;
        answerSelectionRequest(event.xselectionrequest);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != source || event.xselectionclear.selection != aSelection)
            return false;
        // Giving the selection up at the end of a drag sends us a clear as well; when it arrives
        // after the next drag took the selection again, it is stale.
        if (XGetSelectionOwner(display, aSelection) == source) return true;
        // Somebody else took the selection: the data is no longer ours to give.
        if (state == State::dragging || state == State::releasePending) leaveTarget();
        // The selection belongs to another client now, so finish() must not try to clear it.
        if (state != State::idle) finish(Outcome::cancelled, false);
        XFlush(display);
        return true;
    case ClientMessage: {
        const XClientMessageEvent& m = event.xclient;
        if (m.window != source || m.format != 32) return false;
        if (m.message_type != aStatus && m.message_type != aFinished) return false;
        const Window from = static_cast<Window>(m.data.l[0]);
        // Answers of a target that the pointer has left already are stale.
        if (target == None || (from != target && from != messageWindow)) return true;
        if (m.message_type == aStatus) {
            // A late status, such as one arriving after idle() stopped waiting, is used up without
            // touching accepted.
            if (!awaitingStatus && state != State::releasePending) return true;
            awaitingStatus = false;
            // Only bit 0 is the verdict: flags of 3 accept, flags of 2 refuse.
            accepted = (m.data.l[1] & 1) != 0;
            if (state == State::releasePending) {
                if (accepted) {
                    sendDrop();
                    state = State::awaitingFinish;
                    deadline = clock() + kFinishedTimeoutMs;
                } else {
                    leaveTarget();
                    finish(Outcome::refused, true);
                }
            } else if (state == State::dragging && positionPending) {
                // Sends the newest pointer position, as pointerMoved() kept updating x and y;
                // positions in between are skipped.
                sendPosition();
            }
        } else if (state == State::awaitingFinish) {
            // Before version 5 the message carries no verdict; the drop was accepted to get here.
            const bool ok = version < 5 || (m.data.l[1] & 1) != 0;
            // A finished message in any other state falls through without effect, since no drop
            // has been sent then.
            finish(ok ? Outcome::finished : Outcome::refused, true);
        }
        XFlush(display);
        return true;
    }
    default:
        return false;
    }
}

void XdndDragSource::idle() {
    if (state == State::idle) return;
    const uint64_t now = clock();
    switch (state) {
    case State::dragging:
        if (target == None) break;
        // Giving up on the answer lets a held-back position go out on the next line, within the
        // same call.
        if (awaitingStatus && now - sentAt >= kStatusTimeoutMs) awaitingStatus = false; // lost answer
        // Targets may refuse the first positions of a drag, so a resting pointer keeps asking.
        if (!awaitingStatus && (positionPending || now - sentAt >= kRepeatPositionMs)) sendPosition();
        break;
    case State::releasePending:
        // No drop was sent yet, so the target is told that the drag left it.
        if (now >= deadline) {
            leaveTarget();
            finish(Outcome::timedOut, true);
        }
        break;
    case State::awaitingFinish:
        // The target has the drop already, so no leave is sent. finish() withdraws the data, and a
        // target that asks for it later is refused.
        if (now >= deadline) finish(Outcome::timedOut, true);
        break;
    case State::idle:
        break;
    }
    XFlush(display);
}

} // namespace VSTGUI
