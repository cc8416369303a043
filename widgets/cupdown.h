// CUpDown: a stepper (a CLed) without a picture, split into two click zones around a dead zone in the
// middle. A left click in one zone raises the value by one step, in the other lowers it (within 0 to 1).
// Clicks on the edges of the dead zone report the value unchanged; clicks inside it do nothing.
#pragma once

#include "widgets/cled.h"

class CUpDown : public CLed {
public:
    // steps below 1 count as 1; zoneSize is the dead zone's width (horizontal) or height (vertical).
    CUpDown(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, int64_t steps,
            int64_t zoneSize, bool horizontal);
    ~CUpDown() override = default;

    // Always answers kMouseDownEventHandledButDontNeedMovedOrUpEvents.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    // Stores the value unchanged, without a redraw.
    void setValue(float v) override;
    float getValue() const override;

    float getStep() const { return step; }

    VSTGUI_TYPE_METHODS(CUpDown, CLed)

protected:
    // beginEdit, the listener's valueChanged (when there is one), doIdleStuff, endEdit.
    void report();

    float step = 0.5f;
    int64_t zoneLeft = 0;
    int64_t zoneRight = 0;
    int64_t zoneTop = 0;
    int64_t zoneBottom = 0;
    bool horizontal = false;
};
