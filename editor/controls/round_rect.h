// A rounded rectangle, filled and outlined.
#pragma once

#include "platform/gui/ccolor.h"
#include "platform/gui/ccontrol.h"

// The colours, radius and line width are public and read at each draw; a change shows only once
// the view is drawn again.
class CRoundRect : public VSTGUI::CControl {
public:
    CRoundRect(const VSTGUI::CRect& size, const VSTGUI::CColor& frameColour, const VSTGUI::CColor& fillColour,
               VSTGUI::IControlListener* listener, double lineWidth, double cornerRadius);
    // Used by newCopy, which CLASS_METHODS defines.
    CRoundRect(const CRoundRect& r) = default;

    void draw(VSTGUI::CDrawContext* context) override;

    CLASS_METHODS(CRoundRect, CControl)

    double cornerRadius;
    VSTGUI::CColor frameColour;
    VSTGUI::CColor fillColour;
    double lineWidth;
};
