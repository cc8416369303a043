// Vertical sliders on the kit's CVerticalSlider, both with the top end of the travel at value 1.
//
// CTowerFader: a track of two coloured line segments that meet at the handle, and a handle bitmap that
// can be swapped for a highlighted one. Mouse handling is the kit slider's; the kit's handle offset is
// set so that the handle it grabs is the centred one the fader draws.
//
// CVerticalAnimSlider: shows its value as a frame of a horizontal film strip, with a fine factor for
// every drag, an accepted click range, a disabled state that still reports clicks, and the marker values
// 65532 (Alt+Control click) and 65533 (right click) sent to the listener.
//
// Bitmaps are plain pointers that the sliders neither take nor release (the kit keeps its own
// reference on the handle and the background it is given).
#pragma once

#include "platform/gui/vstgui.h"

#include <cstdint>

class CTowerFader : public VSTGUI::CVerticalSlider {
public:
    CTowerFader(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, int64_t lineInset,
                int32_t minPos, int32_t maxPos, VSTGUI::CBitmap* handle, const VSTGUI::CColor& lowerColour,
                int64_t lowerWidth, const VSTGUI::CColor& upperColour, int64_t upperWidth);

    // Only with a highlight bitmap and a changed state: stores it and asks for a redraw.
    void setHighlight(bool state);
    void setHighlightBitmap(VSTGUI::CBitmap* bitmap) { highlightBitmap = bitmap; }

    void draw(VSTGUI::CDrawContext* context) override;

    CLASS_METHODS(CTowerFader, VSTGUI::CVerticalSlider)

    VSTGUI::CBitmap* handleBitmap;
    VSTGUI::CBitmap* highlightBitmap = nullptr;
    VSTGUI::CColor lowerColour; // the line below the handle
    int64_t lowerWidth;
    VSTGUI::CColor upperColour; // the line above the handle
    int64_t upperWidth;
    VSTGUI::CRect lineRect;     // the lines are placed from it
    double travel;              // lineRect height less the handle's height
    int64_t lineInset;          // each end of the track lies half of this inside the handle's travel
    bool highlighted = false;
};

class CVerticalAnimSlider : public VSTGUI::CVerticalSlider {
public:
    CVerticalAnimSlider(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                        int32_t minPos, int32_t maxPos, int64_t frameCount, int64_t frameWidth,
                        VSTGUI::CBitmap* strip);

    // Stores `enabled` only: the kit's mouse state stays on, so a disabled slider still gets clicks.
    void setMouseEnabled(bool state = true) override { enabled = state; }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    CLASS_METHODS(CVerticalAnimSlider, VSTGUI::CVerticalSlider)

    float fineFactor = 1.f;  // when not 1, every drag is fine with this zoom factor
    bool directClick = true; // when false, a left click goes to the kit as a Shift-click (no jump)
    bool enabled = true;     // when false, a click only reports the unchanged value
    int64_t frameWidth;
    int64_t frameCount;      // frames side by side from left to right
    int64_t clickLeft = 0;   // accepted click range, pixels from the view's left edge (inclusive)
    int64_t clickRight;

private:
    VSTGUI::CMouseEventResult reportMarker(float marker);
};
