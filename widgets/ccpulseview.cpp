/*
 * Lets a set value fade inside draw(), which compares the frame's ticks with the last step and
 * keeps the view dirty while the value is above zero.
 */
#include "widgets/ccpulseview.h"

#include <algorithm>

using namespace VSTGUI;

// A strip of 10 frames gives a step of 0.1; without frames the value falls in one step.
CCPulseView::CCPulseView(const CRect& r, IControlListener* l, int32_t t, CBitmap* bg, int64_t interval,
                         const CPoint& off)
    : CAnimKnob(r, l, t, bg, off), decayInterval(interval),
      decayStep(getNumSubPixmaps() > 0 ? 1.f / static_cast<float>(getNumSubPixmaps()) : 1.f) {}

void CCPulseView::setValue(float val) {
    CControl::setValue(val);
    CFrame* frame = getFrame();
    lastDecayTicks = (isAttached() && frame) ? frame->getTicks() : 0;
}

void CCPulseView::draw(CDrawContext* context) {
    CAnimKnob::draw(context);
    if (!(value > 0.f)) return;
    if (CFrame* frame = getFrame()) {
        const uint32_t now = frame->getTicks();
        // The unsigned difference survives a wrap of the tick counter: 5 - 4294967290 gives 11.
        if (static_cast<int64_t>(static_cast<uint32_t>(now - lastDecayTicks)) > decayInterval) {
            value = std::max(value - decayStep, 0.f);
            lastDecayTicks = now;
        }
    }
    // Drawn again at the next idle, until the value is down.
    setDirty(true);
}
