/*
 * Computes zoom and scroll from drags and the wheel and reports each to the listener under its own
 * tag. The zoom has to be settled first, because setZoom derives the visible fraction and
 * setScroll takes its upper limit from it. A zoom drag can therefore report twice for one move,
 * first the zoom and then the scroll position that keeps the anchor in place.
 */
#include "widgets/czoomer.h"

#include <cmath>

using namespace VSTGUI;

namespace {

float limit01(float v) {
    if (v < 0.f) return 0.f;
    if (v > 1.f) return 1.f;
    return v;
}

} // namespace

// Starts with no listener and tag 0; until a listener is set, changes are stored but reported to
// nobody.
CZoomer::CZoomer(const CRect& size) : CControl(size, nullptr, 0, nullptr) {}

CZoomer::CZoomer(const CZoomer& z) = default;

void CZoomer::setTags(int64_t newScrollTag, int64_t newZoomTag) {
    scrollTag = newScrollTag;
    zoomTag = newZoomTag;
}

float CZoomer::setZoom(float z) {
    zoom = z;
    zoomFactor = (maxZoomFactor - 1.f) * z + 1.f;
    inverseZoomFactor = 1.f / zoomFactor;
    invalid();
    setScroll(scroll);
    return zoom;
}

float CZoomer::setScroll(float s) {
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
    // The whole drag is measured from these values. A pointer that overshoots the range and comes
    // back gives the same result at the same place, which adding up single moves would not.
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
        // Comes before the report, so that a listener reading the control finds zoom, factors and
        // scroll limit already matching the value.
        setZoom(value);
        tellListener();
        const CCoord width = getWidth();
        if (width > 0) {
            const float s = zoomAnchor - static_cast<float>((pressOffset * inverseZoomFactor) / width);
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
        // Example: pressed at scroll 0.5 with a sensitivity of 0.005, a move of 40 pixels to the
        // right gives 0.5 - 0.2 = 0.3.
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
    const int32_t oldTag = tag;
    setTag(static_cast<int32_t>(zoomTag));
    setZoom(value);
    tellListener();
    setTag(oldTag);
    return true;
}
