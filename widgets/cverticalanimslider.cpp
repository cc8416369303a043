/*
 * Shows the slider's value as a frame of a film strip and sorts presses before the kit slider sees
 * them. onMouseDown answers disabled, marker and out-of-range clicks itself and forwards the
 * others, with altered modifiers where needed. onMouseMoved lends the kit another zoom factor for
 * fine drags. Both put changed members back after the call, so the settings outlast the gesture.
 */
#include "widgets/cverticalanimslider.h"

#include <cmath>

using namespace VSTGUI;

CVerticalAnimSlider::CVerticalAnimSlider(const CRect& r, IControlListener* l, int32_t t, int32_t minPos,
                                         int32_t maxPos, int64_t frames, int64_t width, CBitmap* strip)
    : CVerticalSlider(r, l, t, minPos, maxPos, nullptr, strip, CPoint(0, 0), kBottom), frameWidth(width),
      frameCount(frames), clickRight(static_cast<int64_t>(r.getWidth())) {}

void CVerticalAnimSlider::draw(CDrawContext* context) {
    CPoint src(0, 0);
    // The frame index is cut to a whole number: 64 frames of width 30 at value 0.5 give 31.5, so
    // frame 31 at x 930. The last frame therefore appears only at value 1, and a negative value
    // shows the first.
    if (value >= 0.f)
        src.x = static_cast<CCoord>(static_cast<int64_t>(static_cast<double>(frameCount - 1) * value) * frameWidth);
    if (CBitmap* strip = getBackground()) strip->draw(context, size, src, 1.f);
    setDirty(false);
}

// The marker sits in the value only during the listener's call, so the listener must read it
// there; a value it stores in the meantime is overwritten by the old one.
CMouseEventResult CVerticalAnimSlider::reportMarker(float marker) {
    const float old = value;
    value = marker;
    if (listener) listener->valueChanged(this);
    value = old;
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CVerticalAnimSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!enabled) {
        if (listener) listener->valueChanged(this);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // This test has to precede the plain Alt test, which would otherwise catch the combination
    // too.
    if ((buttons & kAlt) && (buttons & kControl)) return reportMarker(65532.f);
    if (buttons & kAlt) {
        // A plain coarse press, whatever the fine factor and the other modifiers.
        const float saved = fineFactor;
        // onMouseMoved reads this factor: at 1 it forwards a move made during the press without
        // adding Shift.
        fineFactor = 1.f;
        const CMouseEventResult result = CVerticalSlider::onMouseDown(where, CButtonState(kLButton));
        fineFactor = saved;
        return result;
    }
    if (buttons & kRButton) return reportMarker(65533.f);
    const auto x = static_cast<int64_t>(where.x - size.left);
    if (x < clickLeft || x > clickRight) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // The mask keeps the mouse buttons and drops the other modifiers before Shift is added.
    const CButtonState passed = directClick ? buttons : CButtonState((buttons & kButtonMask) | kShift);
    return CVerticalSlider::onMouseDown(where, passed);
}

CMouseEventResult CVerticalAnimSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if ((buttons & kShift) || fineFactor == 1.f) return CVerticalSlider::onMouseMoved(where, buttons);
    const float saved = zoomFactor;
    zoomFactor = fineFactor;
    const CMouseEventResult result = CVerticalSlider::onMouseMoved(where, CButtonState(buttons | kShift));
    zoomFactor = saved;
    return result;
}
