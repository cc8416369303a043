// A rotary control. The value runs clockwise over 270 degrees from the lower left (value 0) through the
// top (0.5) to the lower right (1). Dragging follows the frame's knob mode: circular (the value follows
// the pointer's angle), relative circular (angle changes add up) or linear (200 pixels up or right
// span the range; Shift makes the range zoomFactor times longer). Control-click resets to the default.
#pragma once

#include "platform/gui/ccolor.h"
#include "platform/gui/ccontrol.h"

namespace VSTGUI {

class CKnob : public CControl {
public:
    CKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0), int32_t drawStyle = 0);
    CKnob(const CKnob& k);
    ~CKnob() override;

    // The background (from the offset point), then the handle bitmap on the circle, or a line in the
    // handle colour from the centre when there is no handle bitmap.
    void draw(CDrawContext* context) override;
    // Only a press with the left button alone (any modifiers) is taken; others are not handled.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    // Ends the edit bracket of the drag.
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    // value += distance × wheel increment (a tenth of it with Shift), reported in an edit bracket.
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;

    virtual void setZoomFactor(float f) { zoomFactor = f; }
    virtual float getZoomFactor() const { return zoomFactor; }
    void setHandleBitmap(CBitmap* bitmap);
    CBitmap* getHandleBitmap() const { return pHandle; }
    void setColorHandle(const CColor& c) { colorHandle = c; }
    CColor getColorHandle() const { return colorHandle; }
    void setInsetValue(CCoord v) { inset = v; }
    int32_t getDrawStyle() const { return drawStyle; }

    // The value that the angle of a point (relative to the view's top-left corner) stands for, and back.
    virtual float valueFromPoint(const CPoint& point) const;
    virtual void valueToPoint(CPoint& point) const;

    CLASS_METHODS(CKnob, CControl)

protected:
    CPoint offset;
    CBitmap* pHandle = nullptr;
    int32_t drawStyle;
    float zoomFactor = 1.5f;
    CColor colorHandle = kWhiteCColor;
    CCoord inset = 3;

    // Drag state.
    bool dragging = false;
    int32_t mode = 0; // the knob mode of the drag (kCircularMode, ...)
    CPoint firstPoint;
    float entryValue = 0.f;
    float startValue = 0.f;
    float coef = 0.f;
    CButtonState oldButton;
};

} // namespace VSTGUI
