/*
 * Draws a bitmap area and turns mouse events into at most one report per press. onMouseDown sets
 * pressed and inside, onMouseMoved uses both to notice the pointer leaving, and onMouseUp ends the
 * press. Entering and leaving only flip hovered and request a redraw, in which draw picks the half
 * to show.
 */
#include "widgets/cpane.h"

#include "widgets/checked_trunc.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdrawcontext.h"

#include <cstring>

using namespace VSTGUI;
using widgets::checkedTrunc;

CPane::CPane(const CRect& r, CBitmap* background) : CControl(r, nullptr, -1, background) {
    // The comparison is exact and made once, here: a pane 20 high needs a bitmap 40 high, and one
    // of 41 leaves hovering without effect.
    twoState = background && background->getHeight() == 2.0 * r.getHeight();
}

bool CPane::isTypeOf(const char* s) const {
    return std::strcmp(s, "CPane") == 0 || CControl::isTypeOf(s);
}

void CPane::draw(CDrawContext* context) {
    setDirty(false);
    CBitmap* bitmap = getBackground();
    if (!bitmap) return;
    if (ownSlice) {
        // The pane's own position is the source offset, so a pane at (30, 50) shows the image from
        // (30, 50) on.
        bitmap->draw(context, size, CPoint(size.left, size.top));
        return;
    }
    const CCoord off = (hovered && twoState) ? static_cast<CCoord>(checkedTrunc(size.getHeight())) : 0;
    bitmap->draw(context, size, CPoint(0, off));
}

CMouseEventResult CPane::onMouseDown(CPoint&, const CButtonState&) {
    if (!dragOut) valueChanged();
    pressed = true;
    inside = true;
    return kMouseEventHandled;
}

CMouseEventResult CPane::onMouseUp(CPoint&, const CButtonState&) {
    pressed = false;
    return kMouseEventHandled;
}

CMouseEventResult CPane::onMouseMoved(CPoint& where, const CButtonState&) {
    // Clearing inside makes the first exit count once; coming back with the button held does not
    // re-arm it, only a new press does.
    if (inside && pressed && !size.pointInside(where)) {
        inside = false;
        if (dragOut && pressed) {
            // Cleared before the report, so isPressed() already answers false while the listener
            // runs.
            pressed = false;
            // The listener may remove and release the pane while it is told (a drag starts). Hold a
            // reference across the report, then top the count up to what it was before it.
            const int32_t before = getNbReference();
            remember();
            valueChanged();
            while (getNbReference() < before + 1) remember();
            forget();
        }
    }
    return kMouseEventHandled;
}

CMouseEventResult CPane::onMouseEntered(CPoint&, const CButtonState&) {
    hovered = true;
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CPane::onMouseExited(CPoint&, const CButtonState&) {
    hovered = false;
    setDirty(true);
    return kMouseEventHandled;
}
