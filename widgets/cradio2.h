// CRadio2: an LED group (a CLed) in which a click on a dark LED selects it and reports its plain number
// (1..n, not divided by 128). A click on the selected LED deselects it and reports 0. A click on the root
// inverts the root's own lamp and reports 0. Its children are CRadio2 objects with tag -1.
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
