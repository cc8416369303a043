// CAnimKnobT: a film-strip knob whose value is held on a scale of `steps` (128 by default). Through
// IDirectCall it can pass a value on to a second control.
//
// The strip is a plain pointer that the knob neither takes nor releases.
#pragma once

#include "platform/gui/vstgui.h"
#include "widgets/idirectcall.h"

#include <cstdint>

class CAnimKnobT : public VSTGUI::CAnimKnob, public IDirectCall {
public:
    CAnimKnobT(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, int32_t subPixmaps,
               int64_t heightOfOneImage, VSTGUI::CBitmap* background,
               const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));

    // Stores val × 128 / steps.
    void setValue(float val) override;
    // Counts below 1 are ignored.
    void setSteps(int64_t n);
    // Forwards the value, then answers the current value on the scale of `steps`.
    float forwardValue(float val);
    void setDirty(bool state = true) override;

    CLASS_METHODS(CAnimKnobT, VSTGUI::CAnimKnob)

    int64_t steps = 128;
};
