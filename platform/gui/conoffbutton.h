// A two-state button drawn from a two-frame strip: the lower half while the value is at its maximum.
#pragma once

#include "platform/gui/ccontrol.h"

namespace VSTGUI {

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = 0,
                 CBitmap* background = nullptr, int32_t style = 0);
    COnOffButton(const COnOffButton& b) = default;

    // The upper half of the background, or the lower half (offset bitmap height / 2) at the maximum;
    // the disabled background instead while the mouse is off and one is set.
    void draw(CDrawContext* context) override;
    // A left press toggles between min and max and reports it inside an edit bracket.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    int32_t getStyle() const { return style; }
    void setStyle(int32_t newStyle) { style = newStyle; }

    CLASS_METHODS(COnOffButton, CControl)

protected:
    // The picture for a value: the lower half of the strip when it is the maximum.
    void drawPicture(CDrawContext* context, float shownValue);

    int32_t style;
};

} // namespace VSTGUI
