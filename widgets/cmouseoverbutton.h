// CMouseOverButton: a single LED (a CLed) whose two-frame strip shows its lower half while hovered.
//
// Without a background nothing is drawn; clicks still behave as for a drawn button.
#pragma once

#include "widgets/cled.h"

class CMouseOverButton : public CLed {
public:
    CMouseOverButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                     VSTGUI::CBitmap* background);
    ~CMouseOverButton() override = default;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

    bool isHovered() const { return hovered; }

    VSTGUI_TYPE_METHODS(CMouseOverButton, CLed)

protected:
    bool hovered = false;
};
