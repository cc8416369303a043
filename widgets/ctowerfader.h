// CTowerFader: a vertical slider on the kit's CVerticalSlider, the top of its travel at value 1. Its
// track is two coloured line segments that meet at the handle; the handle bitmap can be swapped for a
// highlighted one. Mouse handling is the kit slider's. The kit's handle offset is set so that the
// handle it grabs is the centred one the fader draws.
//
// Bitmaps are plain pointers that the fader neither takes nor releases (the kit keeps its own reference
// on the handle it is given).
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
