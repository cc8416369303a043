// Two further LEDs (CLed):
//
// CRadio2: an LED group in which a click on a dark LED selects it and reports its plain number
// (1..n, not divided by 128), a click on the selected LED deselects it and reports 0, and a click on
// the root inverts the root's own lamp and reports 0. Its children are CRadio2 objects with tag -1.
//
// CUpDown: a stepper without a picture, split into two click zones around a dead zone in the middle;
// a left click in one zone raises the value by one step, in the other lowers it (within 0 to 1).
// Clicks on the edges of the dead zone report the value unchanged, clicks inside it do nothing.
#pragma once

#include "widgets/cled.h"

class CRadio2 : public CLed {
public:
    CRadio2(int64_t drawType, const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
            VSTGUI::CBitmap* background, int64_t count, int64_t angle, int64_t spacing);
    // A child of a radio group.
    CRadio2(const VSTGUI::CRect& size, VSTGUI::CBitmap* background, int64_t index, CLed* parent,
            int64_t drawType);
    ~CRadio2() override = default;

    void selectIndex(int64_t index) override;
    void toggle() override;
    void createChildren() override;

    // toggle on a child, then CLed's handleClick.
    void handleRadioClick(VSTGUI::CPoint& where, int64_t buttons);

    VSTGUI_TYPE_METHODS(CRadio2, CLed)
};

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
