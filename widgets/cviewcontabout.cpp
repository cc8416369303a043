#include "widgets/cviewcontabout.h"

using namespace VSTGUI;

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
            if (frame->isChild(this)) frame->removeView(this, true);
        }
        frame->setDirty(true);
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
