// The root container of an editor: routes the mouse and keys, keeps the modal and focus views, and
// redraws what changed in idle(), into a backing image that its platform window (if any) shows.
//
// Redraw model: drawing happens only in idle(). Views flag themselves (setDirty, invalid, setVisible,
// from any thread); idle() gathers the flagged rectangles, redraws each from the frame down (so what
// lies behind a transparent view is painted first) and hands them to the window. A view that flags
// itself again while it is drawn is drawn again at the next idle, not in a loop.
//
// Offscreen use (tests, no display): create the frame with a null parent window, feed it onMouseDown /
// onMouseMoved / onMouseUp / onWheel / onKeyDown (or the platformOn... entry points, which also make
// double clicks), call idle(), and read the pixels of getBackingSurface() (or write it as a PNG).
#pragma once

#include "platform/gui/cdropsource.h"
#include "platform/gui/cviewcontainer.h"
#include "platform/gui/iplatformwindow.h"
#include "platform/gui/vstguieditorinterface.h"

#include <atomic>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CFrame : public CViewContainer {
public:
    // parentWindow is the host's window (an X11 Window id); with a platform window factory installed
    // and a parentWindow given, the frame opens its window in it. Otherwise the frame is offscreen.
    CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // --- redraw ---
    // Redraws every flagged view; also runs the tooltip timer.
    void idle();
    void setDirty(bool state = true) override; // true: redraw everything at the next idle
    void invalid() override;                   // redraw everything at the next idle
    void invalidRect(const CRect& rect) override;
    // Redraws rect (frame units) into the backing image at once (window expose).
    void platformDrawRect(const CRect& rect);
    // The backing image (see IPlatformWindow); created on first use.
    cairo_surface_t* getBackingSurface();
    double getScaleFactor() const { return scaleFactor; }
    // Device pixels per frame unit (2 on a double-resolution display). Redraws everything.
    void setScaleFactor(double factor);

    // --- editor services ---
    VSTGUIEditorInterface* getEditor() const { return pEditor; }
    // Outside event dispatch: the editor's idle processing. While a mouse, wheel or key event is being
    // dispatched (a control calls it from inside its handler), only the frame's own idle() runs: the
    // dirty views are redrawn, and the editor's idle (which may reach the host, or remove the very view
    // that is handling the event) waits for the next idle from outside.
    void doIdleStuff();
    // True while an event is being dispatched (onMouseDown ... onKeyUp, and the platformOn... entry
    // points through them).
    bool isDispatching() const { return dispatchDepth > 0; }
    uint32_t getTicks() const;
    // The editor's knob mode (kCircularMode when it has none).
    virtual int32_t getKnobMode() const;
    void beginEdit(int32_t tag);
    void endEdit(int32_t tag);

    // --- modal and focus views ---
    // Adds the view on top and sends it every mouse event. False when a modal view exists or the view
    // is already attached. setModalView(nullptr) removes the modal view without releasing it.
    bool setModalView(CView* view);
    CView* getModalView() const { return pModalView; }
    // The old focus view gets looseFocus, the new one takeFocus.
    void setFocusView(CView* view);
    CView* getFocusView() const { return pFocusView; }

    // --- mouse ---
    void setCursor(CCursorType type);
    CCursorType getCursor() const { return cursor; }
    // In frame coordinates: the window's live position when it has one, else the last event's point.
    bool getCurrentMouseLocation(CPoint& where) const;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

    // --- tooltips: the view's kCViewTooltipAttribute, shown after the pointer rests on it ---
    void enableTooltips(bool state, uint32_t delayMs = 1000);
    bool tooltipsEnabled() const { return bTooltips; }
    // The tooltip shown now, empty when none (lets offscreen tests see it).
    const std::string& getShownTooltip() const { return shownTooltip; }

    // --- drag and drop ---
    DragResult doDrag(CDropSource* source, const CPoint& offset = CPoint(0, 0),
                      CBitmap* dragBitmap = nullptr);
    // Offscreen, a drag is recorded instead of being started (and refused).
    struct RecordedDrag {
        int32_t count = 0; // drags started so far
        CPoint offset;
        std::vector<std::vector<unsigned char>> data;
        std::vector<CDropSource::Type> types;
    };
    const RecordedDrag& getRecordedDrag() const { return recordedDrag; }

    // --- platform window ---
    // Takes ownership of the window (deleting any earlier one); null makes the frame offscreen.
    void setPlatformWindow(IPlatformWindow* window);
    IPlatformWindow* getPlatformWindow() const { return platformWindow; }
    void setViewSize(const CRect& rect, bool invalid = true) override;
    // Resizes the frame when the editor agrees (it may ask the host to resize its window first).
    bool setSize(CCoord width, CCoord height);
    // Entry points for the window: they track the pointer, add kDoubleClick to a second press of the same
    // button within 300 ms and 4 units, hide a shown tooltip and then dispatch like onMouseDown etc.
    CMouseEventResult platformOnMouseDown(CPoint where, CButtonState buttons);
    CMouseEventResult platformOnMouseUp(CPoint where, CButtonState buttons);
    CMouseEventResult platformOnMouseMoved(CPoint where, CButtonState buttons);
    // The pointer left the window: every hovered view gets onMouseExited.
    void platformOnMouseExited();
    bool platformOnWheel(CPoint where, float distance, CButtonState buttons);
    int32_t platformOnKeyDown(VstKeyCode& keyCode) { return onKeyDown(keyCode); }
    int32_t platformOnKeyUp(VstKeyCode& keyCode) { return onKeyUp(keyCode); }

    // Called by views that leave the tree (clears focus, capture, hover and modal references).
    void onViewRemoved(CView* view);

    CLASS_METHODS_NOCOPY(CFrame, CViewContainer)

private:
    void collectRedraws(CViewContainer* container, const CPoint& origin, const CRect& clip,
                        std::vector<CRect>& rects);
    void updateMouseViews(const CPoint& where, const CButtonState& buttons);
    void computeMouseChain(const CPoint& where, std::vector<CView*>& chain);
    void clearMouseViews(const CPoint& where, const CButtonState& buttons);
    void hideTooltip();
    void updateTooltip();
    void redrawRects(std::vector<CRect>& rects);

    VSTGUIEditorInterface* pEditor;
    IPlatformWindow* platformWindow = nullptr;
    CView* pModalView = nullptr;
    CView* pFocusView = nullptr;
    CCursorType cursor = kCursorDefault;
    double scaleFactor = 1.0;
    cairo_surface_t* backing = nullptr;
    std::atomic<bool> wholeFrameInvalid{true};
    std::vector<CRect> pendingRects; // user-interface thread only
    bool inIdle = false;
    int32_t dispatchDepth = 0; // events being dispatched (nested dispatch counts each level)
    struct DispatchScope {
        explicit DispatchScope(CFrame* f) : frame(f) { ++frame->dispatchDepth; }
        ~DispatchScope() { --frame->dispatchDepth; }
        CFrame* frame;
    };

    std::vector<CView*> mouseViews; // the views under the pointer, outermost first
    CPoint lastMouse;
    bool hasMouse = false;

    uint32_t lastDownTicks = 0;
    CPoint lastDownPoint;
    int32_t lastDownButton = 0;
    bool lastDownValid = false;

    bool bTooltips = false;
    uint32_t tooltipDelay = 1000;
    uint32_t lastMoveTicks = 0;
    std::string shownTooltip;
    CView* tooltipView = nullptr;

    RecordedDrag recordedDrag;
};

} // namespace VSTGUI
