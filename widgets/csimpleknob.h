// CSimpleKnob: a rotary control whose needle, drawn from vectors, turns through 270 degrees with the
// value. Under it lies an optional two-frame bitmap (frame 1 while hovered) or a filled disc. While
// mouse-disabled a flat bar under the inner square stands in for the needle. Dragging, wheel and reset
// are the kit knob's.
//
// The bitmap is a plain pointer that the knob neither takes nor releases.
#pragma once

#include "platform/gui/vstgui.h"

#include <cstdint>

class CSimpleKnob : public VSTGUI::CKnob {
public:
    CSimpleKnob(const VSTGUI::CRect& size, int64_t insetX, int64_t insetY, VSTGUI::CBitmap* bitmap,
                int64_t frameCount, VSTGUI::IControlListener* listener, int32_t tag,
                const VSTGUI::CColor& discColour, const VSTGUI::CColor& needleColour, double needleThickness,
                double needleLength, double needleOffset);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    CLASS_METHODS(CSimpleKnob, VSTGUI::CKnob)

    VSTGUI::CColor discColour;   // the disc drawn when there is no bitmap
    VSTGUI::CColor needleColour; // needle and disabled bar
    double needleThickness;      // also the bar's height
    double needleLength;         // half the needle's length, as a fraction of the inner radius
    double needleOffset;         // the needle's middle from the centre, toward where it points
    VSTGUI::CRect innerRect;     // the square about whose centre the needle turns
    VSTGUI::CBitmap* bitmap;     // vertical film strip over the whole view, or null
    int64_t frameCount;
    bool hovered = false;
};
