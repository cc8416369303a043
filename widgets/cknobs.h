// Rotary controls of the editor's main page.
//
// CSimpleKnob: a needle drawn from vectors that turns through 270 degrees with the value, over an
// optional two-frame bitmap (frame 1 while hovered) or a filled disc; while mouse-disabled a flat bar
// under the inner square stands in for the needle. Dragging, wheel and reset are the kit knob's.
//
// CAnimKnobZem: a film-strip knob with a hover strip, an alternate still picture (which also makes the
// knob ignore presses), overlays, a light needle, a circular hit area and a reset by right click.
//
// Bitmaps are plain pointers that the knobs neither take nor release (the kit keeps its own reference
// on the background it is given).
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

class CAnimKnobZem : public VSTGUI::CAnimKnob {
public:
    CAnimKnobZem(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, int32_t subPixmaps,
                 double heightOfOneImage, VSTGUI::CBitmap* background,
                 const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));

    void setAltBitmap(VSTGUI::CBitmap* bitmap) { altBitmap = bitmap; }
    bool hasAltBitmap() const { return altBitmap != nullptr; }
    void setAnimated(bool state);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance, const VSTGUI::CButtonState& buttons) override;

    CLASS_METHODS(CAnimKnobZem, VSTGUI::CAnimKnob)

    bool rightClickReset = false;                    // a right click sets 0 and tells the listener
    bool animated = true;                            // false with altBitmap: the still picture is shown
    VSTGUI::CBitmap* altBitmap = nullptr;            // while set, presses are swallowed
    VSTGUI::CBitmap* overlayBitmap = nullptr;        // over the whole view
    VSTGUI::CBitmap* centredOverlayBitmap = nullptr; // at its own size, centred; replaces overlayBitmap
    VSTGUI::CBitmap* normalBackground;               // the strip while the pointer is outside
    VSTGUI::CBitmap* hoverBackground = nullptr;      // the strip while the pointer is over the knob
    bool hitCircle = false;                          // presses count only inside the circle
    float hitRadiusSquared = 0.f;
    float hitCentreX = 0.f;
    float hitCentreY = 0.f;
    bool showNeedle = false;
};
