// Sliders: a handle bitmap that travels over rangeHandle pixels along the slider's axis.
//
// Geometry (view-local, from the view's top-left corner): the handle's leading edge (left or top) lies
// at offsetHandle + t × rangeHandle along the axis, never before offsetHandle + minPos, and at
// offsetHandle on the other axis; t is the normalised value, or 1 − t for kRight (horizontal) and
// kBottom (vertical, so that the top end is 1). The first constructor takes the travel as minimum and
// maximum handle positions in the parent's coordinates (minPos = iMinPos − the view's left or top,
// rangeHandle = iMaxPos − iMinPos); the second takes offsetHandle and rangeHandle directly.
//
// Mouse: only the left button. With free click off, only a press on the handle starts a drag. A press
// on the handle grabs it where it was hit; a free click elsewhere puts the handle's middle under the
// pointer. Shift (kZoomModifier) never jumps and moves zoomFactor times finer. Control-click resets to
// the default value.
#pragma once

#include "platform/gui/ccontrol.h"

namespace VSTGUI {

class CSlider : public CControl {
public:
    CSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
            CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
            int32_t style = kLeft | kHorizontal);
    CSlider(const CRect& size, IControlListener* listener, int32_t tag, const CPoint& offsetHandle,
            CCoord rangeHandle, CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
            int32_t style = kLeft | kHorizontal);
    CSlider(const CSlider& s);
    ~CSlider() override;

    // The background (from the offset point), then the handle.
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    // Ends the edit bracket of the drag.
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    // value += distance × wheel increment (a tenth of it with Shift), reported in an edit bracket.
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;

    virtual void setHandle(CBitmap* handle);
    virtual CBitmap* getHandle() const { return pHandle; }
    virtual void setOffsetHandle(const CPoint& val) { offsetHandle = val; }
    virtual CPoint getOffsetHandle() const { return offsetHandle; }
    virtual void setFreeClick(bool val) { bFreeClick = val; }
    virtual bool getFreeClick() const { return bFreeClick; }
    virtual void setZoomFactor(float val) { zoomFactor = val; }
    virtual float getZoomFactor() const { return zoomFactor; }
    void setOffset(const CPoint& val) { offset = val; }
    CPoint getOffset() const { return offset; }
    int32_t getStyle() const { return style; }
    // The handle's rectangle at the current value, in the parent's coordinates.
    CRect getHandleRect() const;

    CLASS_METHODS(CSlider, CControl)

protected:
    bool isHorizontal() const { return (style & kHorizontal) != 0; }
    bool isInverse() const { return isHorizontal() ? (style & kRight) != 0 : (style & kBottom) != 0; }
    CCoord handleLength() const; // the handle's size along the axis
    CCoord leadingEdgeFor(float normalized) const;
    float normalizedFromLeadingEdge(CCoord lead) const;

    CPoint offset;
    CPoint offsetHandle;
    CCoord rangeHandle = 0;
    CCoord minPos = 0;
    CBitmap* pHandle = nullptr;
    int32_t style;
    float zoomFactor = 10.f;
    bool bFreeClick = true;

    // Drag state.
    bool dragging = false;
    bool fine = false;
    CCoord grab = 0;
    CPoint fineStart;
    CPoint lastPoint;
    float fineStartValue = 0.f;
};

class CHorizontalSlider : public CSlider {
public:
    CHorizontalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos,
                      int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0), int32_t style = kLeft);
    CHorizontalSlider(const CRect& size, IControlListener* listener, int32_t tag, const CPoint& offsetHandle,
                      CCoord rangeHandle, CBitmap* handle, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0), int32_t style = kLeft);
    CLASS_METHODS(CHorizontalSlider, CSlider)
};

class CVerticalSlider : public CSlider {
public:
    CVerticalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos,
                    int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0), int32_t style = kBottom);
    CVerticalSlider(const CRect& size, IControlListener* listener, int32_t tag, const CPoint& offsetHandle,
                    CCoord rangeHandle, CBitmap* handle, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0), int32_t style = kBottom);
    CLASS_METHODS(CVerticalSlider, CSlider)
};

} // namespace VSTGUI
