// CCPulseView: a film-strip view of a pulse. Once set, its value falls back to zero by one strip frame
// per decay interval, one step per redraw at most, so that a pulse shows and fades.
//
// The strip is a plain pointer that the view neither takes nor releases.
#pragma once

#include "platform/gui/vstgui.h"

#include <cstdint>

class CCPulseView : public VSTGUI::CAnimKnob {
public:
    CCPulseView(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                VSTGUI::CBitmap* background, int64_t decayInterval,
                const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));

    // The kit's setValue; the decay starts from the frame's tick count now.
    void setValue(float val) override;
    void draw(VSTGUI::CDrawContext* context) override;

    CLASS_METHODS(CCPulseView, VSTGUI::CAnimKnob)

    int64_t decayInterval;        // milliseconds
    float decayStep;              // one strip frame
    uint32_t lastDecayTicks = 0;
};
