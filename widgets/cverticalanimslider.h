// CVerticalAnimSlider: a vertical slider on the kit's CVerticalSlider, the top of its travel at value 1.
// It shows its value as a frame of a horizontal film strip. It has a fine factor for every drag, an
// accepted click range, and a disabled state that still reports clicks. An Alt+Control click sends the
// listener the marker value 65532, a right click 65533.
//
// The strip is a plain pointer that the slider neither takes nor releases (the kit keeps its own
// reference on the background it is given).
#pragma once

#include "platform/gui/vstgui.h"

#include <cstdint>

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
