// CDropdownButton: a push button that opens and closes the popup of a drop-down selector (CDropdownLst).
#pragma once

#include "platform/gui/ckickbutton.h"

class CDropdownLst;

class CDropdownButton : public VSTGUI::CKickButton {
public:
    // Registers with the selector as its button; no listener, tag 0.
    CDropdownButton(const VSTGUI::CRect& size, CDropdownLst* selector, int32_t unusedTag,
                    VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* bitmap,
                    const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    ~CDropdownButton() override;

    // True while the button handles a press (distinct from the kit button's own press state).
    bool isPressed() const { return buttonPressed; }
    void moveHorizontally(VSTGUI::CCoord dx);
    CDropdownLst* getSelector() const { return selector; }
    void forgetSelector() { selector = nullptr; }

    void draw(VSTGUI::CDrawContext* context) override;
    // Alt only lets the frame idle; otherwise the popup opens or closes, the kit button presses and the
    // selector takes the focus.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    CLASS_METHODS_NOCOPY(CDropdownButton, VSTGUI::CKickButton)

protected:
    CDropdownLst* selector; // not owned
    bool buttonPressed = false;
};
