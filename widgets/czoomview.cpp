/*
 * Draws a bar whose handle shows a scroll position, and turns drags of that handle back into the
 * position. The handle rectangle links the two directions: drawing derives it from the scroll
 * fraction, while a drag moves the rectangle and derives the fraction from it. Reports go out
 * under a borrowed tag that is restored afterwards.
 */
#include "widgets/czoomview.h"

#include <cmath>

using namespace VSTGUI;

CZoomView::CZoomView(const CRect& size, const CColor& frame, const CColor& handle, const CColor& active)
    : CControl(size, nullptr, 0, nullptr), frameColour(frame), handleColour(handle), activeColour(active),
      handleRect(size) {}

CZoomView::CZoomView(const CZoomView& z) = default;

void CZoomView::draw(CDrawContext* context) {
    context->setFillColor(frameColour);
    context->setFrameColor(frameColour);
    context->drawRect(size, kDrawStroked);
    context->drawRect(size, kDrawFilled);
    const CColor c = (hovered || dragging) ? activeColour : handleColour;
    context->setFillColor(c);
    context->setFrameColor(c);
    const float w = static_cast<float>(getWidth());
    handleRect.top = size.top + 1;
    handleRect.bottom = size.bottom - 1;
    // Example: a view at left 10 with width 200, scroll 0.25 and handleLength 0.5 has its handle
    // from 60 to 160.
    handleRect.left = size.left + w * scroll;
    handleRect.right = handleRect.left + w * handleLength;
    context->drawRect(handleRect, kDrawFilled);
    setDirty(false);
}

void CZoomView::reportUnder(int64_t reportTag, float reportValue) {
    const int32_t oldTag = tag;
    setTag(static_cast<int32_t>(reportTag));
    // The value is not restored, so it stays at what was last reported.
    value = reportValue;
    if (listener) listener->valueChanged(this);
    setTag(oldTag);
}

CMouseEventResult CZoomView::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if ((buttons & kLButton) && handleRect.pointInside(where)) {
        dragging = true;
        pressPoint = where;
        pressHandleRect = handleRect;
    }
    return kMouseEventHandled;
}

CMouseEventResult CZoomView::onMouseMoved(CPoint& where, const CButtonState&) {
    if (dragging) {
        // Works on a copy of the rectangle at the press and shifts it back inside at either end,
        // keeping its width. With the view at left 10, a handle pressed at 60 and dragged by -80
        // would start at -20; it is moved back to 10, which is scroll 0.
        CRect r = pressHandleRect;
        r.offset(where.x - pressPoint.x, 0);
        if (r.left < size.left) r.offset(size.left - r.left, 0);
        if (r.right > size.right) r.offset(size.right - r.right, 0);
        handleRect = r;
        const CCoord width = getWidth();
        // Without width there is no fraction to take: the scroll position stays.
        if (width > 0) scroll = static_cast<float>((r.left - size.left) / width);
        invalid();
        if (scrollTag >= 0) reportUnder(scrollTag, scroll);
    }
    if (handleRect.pointInside(where)) {
        const bool was = hovered;
        hovered = true;
        // Only the entry of the pointer is reported, not each move over the handle.
        if (!was) {
            invalid();
            if (hoverTag >= 0) reportUnder(hoverTag, value);
        }
    } else {
        const bool was = hovered;
        hovered = false;
        if (was) invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CZoomView::onMouseUp(CPoint&, const CButtonState&) {
    dragging = false;
    return kMouseEventHandled;
}

CMouseEventResult CZoomView::onMouseExited(CPoint&, const CButtonState&) {
    hovered = false;
    invalid();
    return kMouseEventHandled;
}
