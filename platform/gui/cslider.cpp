/*
 * Maps a value to the place of a handle along one axis, and a pointer position back to a value.
 * leadingEdgeFor and normalizedFromLeadingEdge do the two conversions on the handle's left or top
 * edge, relative to the view; drawing and hit testing share getHandleRect, so the handle is
 * grabbed where it is seen. A press records the grab distance, moves turn the pointer into a
 * value, and the release closes the edit bracket. While Shift is held, moves are measured from a
 * recorded point and value instead.
 */
#include "platform/gui/cslider.h"

#include "platform/gui/cbitmap.h"

#include <algorithm>

namespace VSTGUI {

namespace {
// Sets one orientation bit and clears the other, so a style passed with the wrong one, or with
// both, cannot turn the subclass round.
int32_t horizontalStyle(int32_t s) {
    return (s | kHorizontal) & ~kVertical;
}
int32_t verticalStyle(int32_t s) {
    return (s | kVertical) & ~kHorizontal;
}
} // namespace

CSlider::CSlider(const CRect& r, IControlListener* l, int32_t t, int32_t iMinPos, int32_t iMaxPos,
                 CBitmap* handle, CBitmap* background, const CPoint& off, int32_t s)
    : CControl(r, l, t, background), offset(off), style(s) {
    // The orientation must be settled before isHorizontal() is asked below, as it decides which
    // edge of the view is subtracted.
    if (!(style & (kHorizontal | kVertical))) style |= kHorizontal;
    setHandle(handle);
    // The positions come in the same coordinates as the view rectangle and are stored relative to
    // it. With r.left 10, iMinPos 15 and iMaxPos 115, minPos becomes 5 and rangeHandle 100.
    minPos = isHorizontal() ? iMinPos - r.left : iMinPos - r.top;
    rangeHandle = static_cast<CCoord>(iMaxPos) - iMinPos;
    setDirty(false);
}

CSlider::CSlider(const CRect& r, IControlListener* l, int32_t t, const CPoint& offHandle, CCoord range,
                 CBitmap* handle, CBitmap* background, const CPoint& off, int32_t s)
    : CControl(r, l, t, background), offset(off), offsetHandle(offHandle), rangeHandle(range), style(s) {
    if (!(style & (kHorizontal | kVertical))) style |= kHorizontal;
    setHandle(handle);
    // setHandle marks the view dirty when it takes a bitmap, so the flag is cleared after it.
    setDirty(false);
}

CSlider::CSlider(const CSlider& s)
    : CControl(s), offset(s.offset), offsetHandle(s.offsetHandle), rangeHandle(s.rangeHandle),
      minPos(s.minPos), pHandle(s.pHandle), style(s.style), zoomFactor(s.zoomFactor),
      bFreeClick(s.bFreeClick) {
    // The bitmap is shared with the source, and each slider's destructor gives back one reference.
    // A drag under way in the source is not carried over.
    if (pHandle) pHandle->remember();
}

CSlider::~CSlider() {
    if (pHandle) pHandle->forget();
}

void CSlider::setHandle(CBitmap* handle) {
    if (handle == pHandle) return;
    if (handle) handle->remember();
    if (pHandle) pHandle->forget();
    pHandle = handle;
    setDirty(true);
}

CCoord CSlider::handleLength() const {
    if (!pHandle) return 0;
    return isHorizontal() ? pHandle->getWidth() : pHandle->getHeight();
}

// With an axis offset of 4, minPos 0 and a range of 100, a normalized value of 0.25 puts the edge
// at 29, or at 79 when the slider is inverse.
CCoord CSlider::leadingEdgeFor(float normalized) const {
    const float t = isInverse() ? 1.f - normalized : normalized;
    const CCoord axisOffset = isHorizontal() ? offsetHandle.x : offsetHandle.y;
    return std::max(axisOffset + minPos, axisOffset + t * rangeHandle);
}

float CSlider::normalizedFromLeadingEdge(CCoord lead) const {
    const CCoord axisOffset = isHorizontal() ? offsetHandle.x : offsetHandle.y;
    // A slider without travel has no positions to tell apart; returning here also avoids dividing
    // by zero.
    if (!(rangeHandle > 0)) return 0.f;
    float t = static_cast<float>((lead - axisOffset) / rangeHandle);
    // Clamped before the inversion, so a pointer dragged beyond either end of the travel yields
    // exactly that end's value.
    t = std::min(1.f, std::max(0.f, t));
    return isInverse() ? 1.f - t : t;
}

CRect CSlider::getHandleRect() const {
    const CCoord w = pHandle ? pHandle->getWidth() : 0;
    const CCoord h = pHandle ? pHandle->getHeight() : 0;
    const CCoord lead = leadingEdgeFor(getValueNormalized());
    CRect r = isHorizontal() ? CRect(lead, offsetHandle.y, lead + w, offsetHandle.y + h)
                             : CRect(offsetHandle.x, lead, offsetHandle.x + w, lead + h);
    // Adding the view's corner brings the rectangle into the coordinates of the mouse point and of
    // drawing.
    return r.offset(size.left, size.top);
}

void CSlider::draw(CDrawContext* context) {
    if (CBitmap* bg = getBackground()) bg->draw(context, size, offset);
    if (pHandle) pHandle->draw(context, getHandleRect());
    setDirty(false);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    const CRect handleRect = getHandleRect();
    const bool onHandle = handleRect.pointInside(where);
    // Without free click, a press beside the handle is used up but changes nothing, and no edit
    // bracket is opened for it.
    if (!bFreeClick && !onHandle) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    if (checkDefaultValue(buttons)) {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    const CCoord axis = isHorizontal() ? where.x - size.left : where.y - size.top;
    const CCoord lead = isHorizontal() ? handleRect.left - size.left : handleRect.top - size.top;
    // The distance from the handle's leading edge to the pointer, kept through the drag. Pressing
    // at 46 on a handle that starts at 40 gives 6, so the handle does not jump; a press beside a
    // handle 20 long gives 10, which centres it under the pointer.
    grab = onHandle ? axis - lead : handleLength() / 2;
    dragging = true;
    fine = (buttons & kZoomModifier) != 0;
    fineStart = where;
    lastPoint = where;
    fineStartValue = value;
    if (fine) return kMouseEventHandled; // a fine press does not jump
    // Run as a move, so that a free click beside the handle takes effect at once.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!dragging || !(buttons & kLButton)) return kMouseEventHandled;
    const float before = value;
    const CCoord axis = isHorizontal() ? where.x - size.left : where.y - size.top;
    if (buttons & kZoomModifier) {
        if (!fine) {
            // Shift pressed during the drag: fine steps from the last point on.
            fine = true;
            // Starting from the previous point makes the movement of this very event count as fine
            // too.
            fineStart = lastPoint;
            fineStartValue = value;
        }
        const CCoord delta = isHorizontal() ? where.x - fineStart.x : where.y - fineStart.y;
        // Fine movement is divided by zoomFactor: 20 pixels of a 100 pixel range with a factor of
        // 10 change the normalized value by 0.02. Without travel or with a zero factor the value
        // stays at fineStartValue.
        float dt =
            (rangeHandle > 0 && zoomFactor != 0) ? static_cast<float>(delta / rangeHandle) / zoomFactor : 0.f;
        if (isInverse()) dt = -dt;
        value = fineStartValue + dt * getRange();
    } else {
        if (fine) {
            // Shift released: keep the handle where it is under the pointer.
            fine = false;
            // During fine steps the handle lags behind the pointer, so the old grab distance no
            // longer fits and would make the value jump.
            grab = axis - leadingEdgeFor(getValueNormalized());
        }
        value = getMin() + normalizedFromLeadingEdge(axis - grab) * getRange();
    }
    lastPoint = where;
    bounceValue();
    // Compared after bounceValue, so a move that leaves the final value as it was is not reported.
    if (value != before) valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const CButtonState&) {
    dragging = false;
    fine = false;
    endEdit();
    return kMouseEventHandled;
}

bool CSlider::onWheel(const CPoint&, const float& distance, const CButtonState& buttons) {
    return stepByWheel(distance, buttons);
}

// The style is corrected on its way to the base constructor, because that one already uses the
// orientation to work out minPos.
CHorizontalSlider::CHorizontalSlider(const CRect& r, IControlListener* l, int32_t t, int32_t iMinPos,
                                     int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& off,
                                     int32_t s)
    : CSlider(r, l, t, iMinPos, iMaxPos, handle, background, off, horizontalStyle(s)) {}

CHorizontalSlider::CHorizontalSlider(const CRect& r, IControlListener* l, int32_t t, const CPoint& offHandle,
                                     CCoord range, CBitmap* handle, CBitmap* background, const CPoint& off,
                                     int32_t s)
    : CSlider(r, l, t, offHandle, range, handle, background, off, horizontalStyle(s)) {}

CVerticalSlider::CVerticalSlider(const CRect& r, IControlListener* l, int32_t t, int32_t iMinPos,
                                 int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& off,
                                 int32_t s)
    : CSlider(r, l, t, iMinPos, iMaxPos, handle, background, off, verticalStyle(s)) {}

CVerticalSlider::CVerticalSlider(const CRect& r, IControlListener* l, int32_t t, const CPoint& offHandle,
                                 CCoord range, CBitmap* handle, CBitmap* background, const CPoint& off,
                                 int32_t s)
    : CSlider(r, l, t, offHandle, range, handle, background, off, verticalStyle(s)) {}

} // namespace VSTGUI
