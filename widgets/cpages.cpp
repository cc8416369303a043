/*
 * Provides containers for pages that can be taken down again. The base container knows its parent
 * from attached until removed, which close depends on, and offers each press to a tracked control
 * before its children. The about page adds dismissal: after the base handling, a press ends the
 * frame's modal view and drops the page.
 */
#include "widgets/cpages.h"

using namespace VSTGUI;

// --- CViewContainer1 -------------------------------------------------------------------------------

CViewContainer1::CViewContainer1(const CRect& r, CFrame* frame, CBitmap* background)
    : CViewContainer(r, frame, background) {}

CViewContainer1::CViewContainer1(const CViewContainer1& c)
    : CViewContainer(c), transparent(c.transparent), drawEnabled(c.drawEnabled), trackedControl(c.trackedControl) {}

void CViewContainer1::close() {
    // Passing false detaches the page without releasing its reference, so the object outlives the
    // removal. Without a parent nothing happens.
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
        // The tracked control is tested in this container's own coordinates. A copy is shifted
        // because the base handler below still needs the original point.
        CPoint local(where);
        local.offset(-size.left, -size.top);
        if (tracked->isVisible() && tracked->getAlphaValue() > 0.f && tracked->getMouseEnabled() &&
            tracked->hitTest(local, buttons))
            tracked->onMouseDown(local, buttons);
    }
    return CViewContainer::onMouseDown(where, buttons);
}

// --- CViewContAbout --------------------------------------------------------------------------------

CViewContAbout::CViewContAbout(const CRect& r, CFrame* frame, CBitmap* background)
    : CViewContainer1(r, frame, background) {}

CMouseEventResult CViewContAbout::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // This page may give up the last reference on itself below: it stays alive until the handler ends.
    CBaseObjectGuard self(this);
    CViewContainer1::onMouseDown(where, buttons);
    if (CFrame* frame = getFrame()) {
        CView* modal = frame->getModalView();
        // Ends whatever modal view the frame has; the frame hands its reference back to us, and we
        // release it (another modal view then belongs to its owner's reference alone).
        frame->setModalView(nullptr);
        if (modal == this) {
            forget();
        } else {
            if (modal) modal->forget();
            // When the page is not the modal view it may be a plain child of the frame; true then
            // detaches and releases it in one step.
            if (frame->isChild(this)) frame->removeView(this, true);
        }
        frame->setDirty(true);
    }
    // The page may be gone after this press, so it asks for no moved or up events.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
