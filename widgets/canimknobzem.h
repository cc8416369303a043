// CAnimKnobZem: a film-strip knob with a hover strip, overlays, a light needle, a circular hit area and a
// reset by right click. An alternate still picture can stand in for the strip; while it is set the
// knob ignores presses.
//
// Bitmaps are plain pointers that the knob neither takes nor releases (the kit keeps its own reference
// on the background it is given).
#pragma once

#include "platform/gui/vstgui.h"

#include <cstdint>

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
