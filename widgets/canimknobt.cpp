/*
 * Converts a film-strip knob's value to and from a scale of `steps` and keeps the old value in
 * line with redraws.
 */
#include "widgets/canimknobt.h"

#include "widgets/index_step.h"

using namespace VSTGUI;

CAnimKnobT::CAnimKnobT(const CRect& r, IControlListener* l, int32_t t, int32_t frames, int64_t frameHeight,
                       CBitmap* bg, const CPoint& off)
    : CAnimKnob(r, l, t, frames, static_cast<CCoord>(frameHeight), bg, off) {}

void CAnimKnobT::setValue(float val) {
    // With 64 steps, 0.25 is stored as 0.5; with the default 128 the value is unchanged.
    CControl::setValue(val * widgets::kIndexScale / static_cast<float>(steps));
}

void CAnimKnobT::setSteps(int64_t n) {
    if (n >= 1) steps = n;
}

float CAnimKnobT::forwardValue(float val) {
    forward(val);
    return value * widgets::kIndexStep * static_cast<float>(steps);
}

void CAnimKnobT::setDirty(bool state) {
    if (!state) setOldValue(value);
    CAnimKnob::setDirty(state);
}
