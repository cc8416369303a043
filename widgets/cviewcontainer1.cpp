/*
 * Adds a parent link, a drawing switch and an early press target to the kit's container. attached
 * and removed keep the link current, and close relies on it to leave the parent, doing nothing
 * while there is none.
 */
#include "widgets/cviewcontainer1.h"

using namespace VSTGUI;

CViewContainer1::CViewContainer1(const CRect& r, CFrame* frame, CBitmap* background)
    : CViewContainer(r, frame, background) {}

// The parent link is left null: the copy gets its own through attached.
CViewContainer1::CViewContainer1(const CViewContainer1& c)
    : CViewContainer(c), transparent(c.transparent), drawEnabled(c.drawEnabled), trackedControl(c.trackedControl) {}

void CViewContainer1::close() {
    if (CViewContainer* p = parent) p->removeView(this, false);
}

bool CViewContainer1::attached(CView* parentView) {
    parent = parentView ? parentView->asViewContainer() : nullptr;
    return CViewContainer::attached(parentView);
}

bool CViewContainer1::removed(CView* parentView) {
    parent = nullptr;
    return CViewContainer::removed(parentView);
}

void CViewContainer1::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (drawEnabled) CViewContainer::drawRect(context, updateRect);
}

CMouseEventResult CViewContainer1::onMouseEntered(CPoint&, const CButtonState&) {
    if (CFrame* frame = getFrame()) frame->setCursor(kCursorDefault);
    return kMouseEventHandled;
}

CMouseEventResult CViewContainer1::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (CFrame* frame = getFrame()) frame->setCursor(kCursorDefault);
    if (CView* tracked = trackedControl) {
        CPoint local(where);
        // The tracked control is tested in the container's own coordinates: with the left edge at
        // 100, a press at x 130 becomes 30. The shift is made on a copy, because the usual routing
        // below still needs the original point. That routing follows whatever the tracked control
        // answers.
        local.offset(-size.left, -size.top);
        if (tracked->isVisible() && tracked->getAlphaValue() > 0.f && tracked->getMouseEnabled() &&
            tracked->hitTest(local, buttons))
            tracked->onMouseDown(local, buttons);
    }
    return CViewContainer::onMouseDown(where, buttons);
}
