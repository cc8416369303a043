/*
 * Turns mouse input into zoom and scroll positions, for a control that magnifies content and for a
 * bar with a draggable handle. In both, the press that begins a drag stores the starting state,
 * later moves compute their result from that state and not from the previous move, and the release
 * ends the drag. Results reach the listener through the control's tag and value, so both have to
 * be set before the listener is called. The two classes do not call each other, and nothing here
 * carries a position from one to the other.
 */
#include "widgets/czoom.h"

#include <cmath>

using namespace VSTGUI;

namespace {

// The handlers limit their values here first, because setZoom stores its argument unchecked and
// setScroll limits only the upper end.
float limit01(float v) {
    if (v < 0.f) return 0.f;
    if (v > 1.f) return 1.f;
    return v;
}

} // namespace

// --- CZoomer ---------------------------------------------------------------------------------------

CZoomer::CZoomer(const CRect& size) : CControl(size, nullptr, 0, nullptr) {}

CZoomer::CZoomer(const CZoomer& z) = default;

void CZoomer::setTags(int64_t newScrollTag, int64_t newZoomTag) {
    scrollTag = newScrollTag;
    zoomTag = newZoomTag;
}

// Maps the zoom linearly to the factor: with maxZoomFactor 10 a zoom of 0.5 gives 9 * 0.5 + 1 =
// 5.5, so about 0.18 of the content is visible. Zoom 0 gives factor 1, the whole content.
float CZoomer::setZoom(float z) {
    zoom = z;
    zoomFactor = (maxZoomFactor - 1.f) * z + 1.f;
    inverseZoomFactor = 1.f / zoomFactor;
    invalid();
    // Zooming out lowers the upper scroll limit, so the stored position goes through the limit
    // again. This has to follow the new inverseZoomFactor, from which the limit is taken.
    setScroll(scroll);
    return zoom;
}

float CZoomer::setScroll(float s) {
    // The left edge of the view can go no further than the end of the content minus the visible
    // fraction: with 0.18 visible the limit is 0.82, and at zoom 0 it is 0.
    const float upper = 1.f - inverseZoomFactor;
    scroll = s >= upper ? upper : s;
    shownScroll = scroll;
    return scroll;
}

void CZoomer::draw(CDrawContext*) {}

void CZoomer::tellListener() {
    if (listener) listener->valueChanged(this);
}

CMouseEventResult CZoomer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!enabled) return kMouseEventHandled;
    pressZoom = zoom;
    pressScroll = scroll;
    pressPoint = where;
    if (buttons & kLButton) {
        scrollDragging = true;
    } else if (buttons & kRButton) {
        zoomDragging = true;
        pressOffset = static_cast<int64_t>(where.x - size.left);
        const CCoord width = getWidth();
        // A view without width has no content position under the pointer: the anchor stays.
        if (width > 0)
            zoomAnchor = scroll + static_cast<float>((pressOffset * inverseZoomFactor) / width);
    }
    if (tag >= 0) beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CZoomer::onMouseMoved(CPoint& where, const CButtonState&) {
    if (!enabled) return kMouseEventHandled;
    const float dx = static_cast<float>(where.x - pressPoint.x);
    if (zoomDragging) {
        setTag(static_cast<int32_t>(zoomTag));
        value = limit01(pressZoom + sensitivity * dx);
        setZoom(value);
        tellListener();
        const CCoord width = getWidth();
        if (width > 0) {
            // Solves for the scroll position that brings zoomAnchor back under the press point.
            // Example: with width 200, press offset 50 and zoom 0 the anchor is 0.25; a drag of
            // 100 pixels raises the zoom to 0.5, and 0.25 - 50 * 0.18 / 200 is about 0.205.
            const float s = zoomAnchor - static_cast<float>((pressOffset * inverseZoomFactor) / width);
            // Outside this range the anchor cannot be held: the position limited by setZoom stands
            // and no scroll report goes out.
            if (s > 0.f && s < 1.f - inverseZoomFactor) {
                setTag(static_cast<int32_t>(scrollTag));
                scroll = s;
                value = s;
                tellListener();
            }
        }
    } else if (scrollDragging) {
        setTag(static_cast<int32_t>(scrollTag));
        const float k = scrollSensitivity > 0.f ? scrollSensitivity : sensitivity;
        value = limit01(pressScroll - k * dx);
        setScroll(value);
        tellListener();
    }
    return kMouseEventHandled;
}

CMouseEventResult CZoomer::onMouseUp(CPoint&, const CButtonState&) {
    if (!enabled) return kMouseEventHandled;
    scrollDragging = false;
    zoomDragging = false;
    endEdit();
    return kMouseEventHandled;
}

bool CZoomer::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    value = limit01(zoom + distance * 0.01f);
    // A wheel step is complete in itself, so the tag is lent to the zoom report and put back at
    // once.
    const int32_t oldTag = tag;
    setTag(static_cast<int32_t>(zoomTag));
    setZoom(value);
    tellListener();
    setTag(oldTag);
    return true;
}

// --- CZoomView -------------------------------------------------------------------------------------

CZoomView::CZoomView(const CRect& size, const CColor& frame, const CColor& handle, const CColor& active)
    : CControl(size, nullptr, 0, nullptr), frameColour(frame), handleColour(handle), activeColour(active),
      handleRect(size) {}

CZoomView::CZoomView(const CZoomView& z) = default;

// Computes the handle rectangle that the mouse handlers test against, so a scroll or handleLength
// set from outside moves the sensitive area only with the next drawing.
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
    handleRect.left = size.left + w * scroll;
    handleRect.right = handleRect.left + w * handleLength;
    context->drawRect(handleRect, kDrawFilled);
    setDirty(false);
}

void CZoomView::reportUnder(int64_t reportTag, float reportValue) {
    const int32_t oldTag = tag;
    setTag(static_cast<int32_t>(reportTag));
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
