// The window side of a frame. The kit itself needs no display: a frame without a platform window
// draws into its backing image only (offscreen), which is how the tests use it. A real window (X11)
// implements this interface and feeds the frame's platform entry points (CFrame::platformOn...).
//
// Contract for an implementation:
// - Pixels: the frame keeps a backing image, CFrame::getBackingSurface(): a cairo ARGB32 image surface
//   (premultiplied alpha) of frame size × CFrame::getScaleFactor() pixels. After each idle pass the frame
//   calls invalidRect for every changed rectangle (frame units); the window copies that part of the
//   backing image to the screen, now or at its next expose. On an expose, call
//   CFrame::platformDrawRect(rect) and copy the rectangle.
// - Events: mouse and key events go to CFrame::platformOnMouseDown/Up/Moved/Exited/Wheel and
//   platformOnKeyDown/Up, with points in frame units (window pixels / scale factor) and button states
//   in CButtonState bits (X11 buttons 1/2/3 -> kLButton/kMButton/kRButton, buttons 4/5 -> the wheel with
//   distance +1/-1, Shift/Control/Alt -> kShift/kControl/kAlt). The frame adds kDoubleClick itself.
//   While a button is held, moves carry exactly the held button.
// - Threads: every call in both directions happens on the user-interface thread (the host's
//   effEditIdle); none may block.
// - Lifetime: the frame owns its window and deletes it when the frame is destroyed (its last forget).
#pragma once

#include "platform/gui/cbuttonstate.h"
#include "platform/gui/cdropsource.h"
#include "platform/gui/cgeometry.h"

namespace VSTGUI {

class CBitmap;
class CFrame;

class IPlatformWindow {
public:
    virtual ~IPlatformWindow() = default;

    // rect (frame units) of the backing image holds new pixels.
    virtual void invalidRect(const CRect& rect) = 0;
    virtual void setMouseCursor(CCursorType type) = 0;
    // Starts dragging the source's data out of the window. The drag may go on after the call returns
    // (a non-blocking state machine fed by the event drain): remember() the source to keep it.
    virtual DragResult doDrag(CDropSource* source, const CPoint& offset, CBitmap* dragBitmap) = 0;
    // The pointer position in frame units, also outside the window; false when unknown.
    virtual bool getCurrentMousePosition(CPoint& /*where*/) { return false; }
    // Shows a tooltip for the view rectangle (frame units) / hides it.
    virtual void showTooltip(const CRect& /*viewRect*/, const char* /*utf8Text*/) {}
    virtual void hideTooltip() {}
    // The frame's size changed (frame units); the window resizes itself.
    virtual void setSize(const CRect& /*newSize*/) {}
};

// Creates the window of a frame inside the host's parent window (an X11 Window id for X11), or returns
// null. The window layer installs it; without one, frames stay offscreen.
using PlatformWindowFactory = IPlatformWindow* (*)(CFrame* frame, void* parentWindow, const CRect& size);
void setPlatformWindowFactory(PlatformWindowFactory factory);
PlatformWindowFactory getPlatformWindowFactory();

} // namespace VSTGUI
