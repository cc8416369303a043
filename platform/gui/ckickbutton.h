// A push button: the value is at its maximum while the left button is held on it. The press and the
// release each report the value; the edit bracket spans the press.
#pragma once

#include "platform/gui/ccontrol.h"

namespace VSTGUI {

class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint(0, 0));
    // One image as high as the view.
    CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));
    CKickButton(const CKickButton& b) = default;

    // Frame 0 of the strip, or frame 1 (offset heightOfOneImage) while the value is at its maximum.
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void setHeightOfOneImage(CCoord h) { heightOfOneImage = h; }

    CLASS_METHODS(CKickButton, CControl)

protected:
    CPoint offset;
    CCoord heightOfOneImage;
    bool pressed = false;
};

} // namespace VSTGUI
