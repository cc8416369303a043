/*
 * Turns a pointer angle, a drag or a wheel step into a value, and draws that value as a handle
 * bitmap or a line. valueFromPoint and valueToPoint map between angle and value in coordinates
 * relative to the view's top-left corner, so their callers shift by size.left and size.top. A
 * press fixes the knob mode for the whole drag and records where it began; linear and relative
 * moves are computed from that start, not from the previous event.
 */
#include "platform/gui/cknob.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdrawcontext.h"
#include "platform/gui/cframe.h"

#include <cmath>

namespace VSTGUI {

namespace {
constexpr double kStartAngle = 225.0; // degrees, counter-clockwise from the right, y up
constexpr double kRangeAngle = 270.0; // clockwise
constexpr float kLinearRange = 200.f;
} // namespace

CKnob::CKnob(const CRect& r, IControlListener* l, int32_t t, CBitmap* background, CBitmap* handle,
             const CPoint& off, int32_t style)
    : CControl(r, l, t, background), offset(off), drawStyle(style) {
    // Goes through the setter so that the reference which the destructor gives back is taken here.
    setHandleBitmap(handle);
}

// Both knobs share the handle bitmap, so the copy takes a reference of its own. The drag state is
// left at its defaults: a copy made during a drag is not itself being dragged.
CKnob::CKnob(const CKnob& k)
    : CControl(k), offset(k.offset), pHandle(k.pHandle), drawStyle(k.drawStyle), zoomFactor(k.zoomFactor),
      colorHandle(k.colorHandle), inset(k.inset) {
    if (pHandle) pHandle->remember();
}

CKnob::~CKnob() {
    if (pHandle) pHandle->forget();
}

void CKnob::setHandleBitmap(CBitmap* bitmap) {
    if (bitmap == pHandle) return;
    if (bitmap) bitmap->remember();
    if (pHandle) pHandle->forget();
    pHandle = bitmap;
    setDirty(true);
}

float CKnob::valueFromPoint(const CPoint& p) const {
    const double dx = p.x - size.getWidth() / 2;
    const double dy = size.getHeight() / 2 - p.y;
    // atan2 gives -180 to 180, so t starts between 45 and 405 and is wrapped into -45 up to 315.
    // That splits the 90 degree gap at the bottom in the middle: its left half clamps to the
    // minimum, its right half to the maximum. A point straight up has the angle 90, so t is 135
    // and v is 0.5.
    double t = kStartAngle - std::atan2(dy, dx) * 180.0 / kPi; // degrees travelled clockwise from the start
    while (t < -45.0) t += 360.0;
    while (t >= 315.0) t -= 360.0;
    double v = t / kRangeAngle;
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    return getMin() + static_cast<float>(v) * getRange();
}

void CKnob::valueToPoint(CPoint& p) const {
    const double a = (kStartAngle - getValueNormalized() * kRangeAngle) * kPi / 180.0;
    // The smaller side sets the circle, so the handle's centre stays inset units within the view
    // even when the view is not square.
    const double radius = std::min(size.getWidth(), size.getHeight()) / 2 - inset;
    p.x = size.getWidth() / 2 + radius * std::cos(a);
    p.y = size.getHeight() / 2 - radius * std::sin(a);
}

void CKnob::draw(CDrawContext* context) {
    if (CBitmap* bg = getBackground()) bg->draw(context, size, offset);
    CPoint p;
    valueToPoint(p);
    if (pHandle) {
        const CCoord w = pHandle->getWidth(), h = pHandle->getHeight();
        const CRect r(size.left + p.x - w / 2, size.top + p.y - h / 2, size.left + p.x + w / 2,
                      size.top + p.y + h / 2);
        pHandle->draw(context, r);
    } else if (size.getWidth() > 0 && size.getHeight() > 0) {
        context->setDrawMode(kAntiAliasing | kNonIntegralMode);
        context->setFrameColor(colorHandle);
        context->setLineWidth(1);
        context->drawLine(size.getCenter(), CPoint(size.left + p.x, size.top + p.y));
    }
    setDirty(false);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    // The bracket is already open here, so a reset to the default falls inside it; endEdit must
    // then follow at once, as no drag starts.
    if (checkDefaultValue(buttons)) {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    dragging = true;
    firstPoint = where;
    entryValue = value;
    oldButton = buttons;
    mode = getFrame() ? getFrame()->getKnobMode() : kCircularMode;
    if (mode == kLinearMode) {
        const float range = (buttons & kZoomModifier) ? kLinearRange * zoomFactor : kLinearRange;
        // Value change per pixel: for a range of 1 it is 1 / 200 = 0.005, and with Shift and a
        // zoomFactor of 1.5 it is 1 / 300.
        coef = getRange() / range;
    } else {
        CPoint local(where);
        local.offset(-size.left, -size.top);
        startValue = valueFromPoint(local);
    }
    // A circular press without Shift turns the knob to the pointer at once.
    if (mode == kCircularMode && !(buttons & kZoomModifier)) return onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!dragging || !(buttons & kLButton)) return kMouseEventHandled;
    const float before = value;
    if (mode == kLinearMode) {
        // Up and right both count as positive: 30 pixels up and 10 to the left give 20.
        const float diff = static_cast<float>((firstPoint.y - where.y) + (where.x - firstPoint.x));
        if (buttons != oldButton) {
            // A modifier changed during the drag: a new scale, without a jump of the value.
            const float range = (buttons & kZoomModifier) ? kLinearRange * zoomFactor : kLinearRange;
            const float newCoef = getRange() / range;
            // Moves the base so that entryValue + diff * coef is the same under both scales. With
            // diff 60 and coef going from 1/200 to 1/300, the base gains 0.1 while the drag's
            // share falls from 0.3 to 0.2.
            entryValue += diff * (coef - newCoef);
            coef = newCoef;
            oldButton = buttons;
        }
        value = entryValue + diff * coef;
    } else {
        CPoint local(where);
        local.offset(-size.left, -size.top);
        const float v = valueFromPoint(local);
        if (mode == kRelativCircularMode) {
            value = entryValue + (v - startValue);
        } else if (buttons & kZoomModifier) {
            // Shift went down during the drag, so fine movement counts from the present value and
            // angle rather than from the press.
            if (!(oldButton & kZoomModifier)) {
                entryValue = value;
                startValue = v;
            }
            value = entryValue + (v - startValue) / zoomFactor;
        } else {
            value = v;
        }
        oldButton = buttons;
    }
    bounceValue();
    if (value != before) valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&) {
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const float& distance, const CButtonState& buttons) {
    return stepByWheel(distance, buttons);
}

} // namespace VSTGUI
