// Dragging a file out of the editor with the XDND protocol (versions 3 to 5).
//
// The drag runs as a state machine fed by the editor's event drain: pointer motion and the button
// release from the source window, the target's XdndStatus and XdndFinished, and the selection
// requests of whoever wants the data. Nothing here waits for the server beyond the round trips of
// single requests, so a drop target on the very thread that drives the editor still gets its turn.
#pragma once

#include <X11/Xlib.h>
#include <cstdint>
#include <string>
#include <vector>

namespace VSTGUI {

// "file://" and the percent-encoded absolute path, ended by CRLF: the text/uri-list of one file.
// Empty for a path that is not absolute.
std::string fileUriListFor(const std::string& absolutePath);
// Everything but letters, digits, "-._~" and "/" becomes %XX (upper-case hex) of its byte.
std::string percentEncodePath(const std::string& path);

class XdndDragSource {
public:
    static constexpr int kProtocolVersion = 5;
    static constexpr int kMinimumVersion = 3;
    // Milliseconds: how long a target may take to answer a position, how often a resting pointer
    // repeats its position, and how long a dropped target may take to report that it finished.
    static constexpr uint64_t kStatusTimeoutMs = 1000;
    static constexpr uint64_t kRepeatPositionMs = 100;
    static constexpr uint64_t kFinishedTimeoutMs = 5000;

    enum class State {
        idle,           // no drag
        dragging,       // following the pointer
        releasePending, // released while a status was outstanding: its answer decides
        awaitingFinish, // dropped; serving the data until the target has it
    };
    enum class Outcome {
        none,      // no drag ended yet
        finished,  // the target took the drop and reported it done
        refused,   // released over no target, or one that did not accept
        timedOut,  // the target never answered the drop
        cancelled, // Escape, lost selection or the source went away
    };

    using Clock = uint64_t (*)(); // milliseconds, monotonic

    // The source window must belong to the display's connection; it receives the target's
    // messages and owns the selection during the drag.
    XdndDragSource(Display* display, Window sourceWindow, Clock clock = nullptr);
    ~XdndDragSource();
    XdndDragSource(const XdndDragSource&) = delete;
    XdndDragSource& operator=(const XdndDragSource&) = delete;

    // Starts dragging one file; `time` is the server time of the press that began the gesture.
    // False (and nothing started) for a path that is not absolute, while another drag follows the
    // pointer, or when the selection cannot be owned. A previous drop still waiting for its target
    // is given up.
    bool beginFileDrag(const std::string& absolutePath, Time time);
    bool isActive() const { return state != State::idle; }
    // Button and pointer belong to the drag from its start to its release.
    bool isTracking() const { return state == State::dragging; }
    State getState() const { return state; }
    Outcome lastOutcome() const { return outcome; }

    // Windows that are never drop targets (the editor's own, besides the source window).
    void addOwnWindow(Window w) { ownWindows.push_back(w); }

    // Pointer position in root-window coordinates with the event's time.
    void pointerMoved(int rootX, int rootY, Time time);
    void buttonReleased(int rootX, int rootY, Time time);
    // Escape: leaves the target and ends the drag.
    void cancel(Time time);

    // Takes the events that belong to the drag (XdndStatus, XdndFinished, SelectionRequest and
    // SelectionClear of the drag selection); true when the event was one of them.
    bool handleEvent(const XEvent& event);

    // Repeats positions, and gives up on targets that stopped answering. Call regularly.
    void idle();

    // The window the pointer is over (None when no XDND target), its protocol version, and
    // whether its last status accepted the drop.
    Window currentTarget() const { return target; }
    int targetVersion() const { return version; }
    bool targetAccepts() const { return accepted; }
    const std::string& payload() const { return data; }

private:
    struct TargetInfo {
        Window window = None;
        Window messageWindow = None; // the proxy, or the window itself
        int version = 0;
    };

    TargetInfo findTarget(int rootX, int rootY);
    int awareVersion(Window w, Window& messageWindow);
    bool isOwnWindow(Window w) const;
    void sendClientMessage(Atom type, long l1, long l2, long l3, long l4);
    void sendEnter();
    void sendPosition();
    void sendLeave();
    void sendDrop();
    void answerSelectionRequest(const XSelectionRequestEvent& request);
    void enterTarget(const TargetInfo& info);
    void leaveTarget();
    void finish(Outcome result, bool ownsSelection);
    void grabInput(Time time);
    void releaseInput();

    Display* display;
    Window source;
    Window root;
    Clock clock;
    std::vector<Window> ownWindows;

    Atom aAware, aProxy, aEnter, aPosition, aStatus, aLeave, aDrop, aFinished, aSelection, aTypeList,
        aActionCopy, aUriList, aTextPlain, aTargets;

    State state = State::idle;
    Outcome outcome = Outcome::none;
    std::string data;

    Window target = None;
    Window messageWindow = None;
    int version = 0;
    bool accepted = false;
    bool awaitingStatus = false;
    bool positionPending = false; // the pointer moved since the last position was sent
    int x = 0;
    int y = 0;
    Time lastTime = CurrentTime;
    Time selectionTime = CurrentTime;
    uint64_t sentAt = 0;   // when the last position went out
    uint64_t deadline = 0; // end of the wait for a status after release, or for XdndFinished
    bool pointerGrabbed = false;
    bool keyboardGrabbed = false;
};

} // namespace VSTGUI
