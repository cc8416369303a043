// CZoomView: a horizontal zoom bar, a frame and a handle dragged with the left button. The handle's
// width is the visible fraction and its left edge is the scroll position.
//
// It reports a change by switching the control's tag to the quantity that changed and telling the
// listener with the value set to it.
#pragma once

#include "platform/gui/vstgui.h"

#include <cstdint>

class CZoomView : public VSTGUI::CControl {
public:
    CZoomView(const VSTGUI::CRect& size, const VSTGUI::CColor& frameColour, const VSTGUI::CColor& handleColour,
              const VSTGUI::CColor& activeColour);
    CZoomView(const CZoomView& z);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    CLASS_METHODS(CZoomView, VSTGUI::CControl)

    float handleLength = 1.f; // handle width as a fraction of the view width
    float scroll = 0.f;       // handle's left edge as a fraction of the view width
    VSTGUI::CColor frameColour;
    VSTGUI::CColor handleColour;
    VSTGUI::CColor activeColour;
    VSTGUI::CRect handleRect;
    VSTGUI::CRect pressHandleRect;
    bool hovered = false;
    VSTGUI::CPoint pressPoint;
    int64_t scrollTag = -1;
    int64_t hoverTag = -1;
    bool dragging = false;

private:
    void reportUnder(int64_t reportTag, float reportValue);
};
