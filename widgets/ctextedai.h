// CTextEdAI: a CZemTextEd with an active and an inactive look. A press marks the field as pressed until
// the release reaches it; meanwhile the vertical-resize cursor shows while the pointer moves. The
// release clears the frame's focus when the field has it, and reports the field.
#pragma once

#include "platform/gui/ccolor.h"
#include "widgets/cactinact.h"
#include "widgets/czemtexted.h"

class CTextEdAI : public CZemTextEd, public CActInact {
public:
    CTextEdAI(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, const char* text,
              VSTGUI::CBitmap* background);

    // Remembered as the active colour, then applied.
    void setFontColor(VSTGUI::CColor color) override;
    // Remembered as the active bitmap, then stored.
    void setSecondBitmap(VSTGUI::CBitmap* bitmap) override;
    // Active: the active bitmap (when set) and the active colour. Inactive: inactiveFontColor unless its
    // alpha is 0. The mouse and the value stay as they are.
    void setActive(bool active) override;
    // Ignored while mouseEnabledLocked is set.
    void setMouseEnabled(bool state = true) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    bool isPressed() const { return pressed; }
    VSTGUI::CColor getActiveFontColor() const { return activeFontColor; }

    CLASS_METHODS(CTextEdAI, CZemTextEd)

    VSTGUI::CColor inactiveFontColor{0, 0, 0, 0}; // alpha 0: going inactive keeps the colour
    bool mouseEnabledLocked = false;

protected:
    VSTGUI::CBitmap* activeBitmap = nullptr;
    VSTGUI::CColor activeFontColor = VSTGUI::kWhiteCColor;
    bool pressed = false;
};
