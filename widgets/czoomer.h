// CZoomer: zoom and scroll for looking at a wide content through a narrower view. It holds a zoom amount
// and a scroll position (both 0..1) and turns the zoom into a factor between 1 and maxZoomFactor. A left
// drag moves the scroll position (the content follows the pointer). A right drag changes the zoom and
// keeps the content under the press point in place; the wheel zooms. It draws nothing: subclasses lay
// themselves out from zoomFactor and shownScroll.
//
// It reports a change by switching the control's tag to the quantity that changed and telling the
// listener with the value set to it.
#pragma once

#include "platform/gui/vstgui.h"

#include <cstdint>

class CZoomer : public VSTGUI::CControl {
public:
    explicit CZoomer(const VSTGUI::CRect& size);
    CZoomer(const CZoomer& z);

    void setTags(int64_t scrollTag, int64_t zoomTag);
    // Both return what they stored: the zoom, and the scroll position after its upper limit.
    virtual float setZoom(float z);
    virtual float setScroll(float s);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance, const VSTGUI::CButtonState& buttons) override;

    CLASS_METHODS(CZoomer, VSTGUI::CControl)

    bool scrollDragging = false;
    bool zoomDragging = false;
    int64_t scrollTag = -1;
    int64_t zoomTag = -1;
    float zoom = 0.f;
    float scroll = 0.f;          // the position the mouse handling works from
    float sensitivity = 0.005f;  // value change per pixel of a drag
    VSTGUI::CPoint pressPoint;
    int64_t pressOffset = 0;     // trunc(press x - view left) of a zoom drag
    float pressZoom = 0.f;
    float pressScroll = 0.f;
    float scrollSensitivity = -1.f; // used for the scroll drag when positive
    float zoomAnchor = 0.f;         // content position under the pointer when a zoom drag began
    float maxZoomFactor = 10.f;
    float shownScroll = 0.f;        // for drawing and layout; written only by setScroll
    float zoomFactor = 1.f;
    float inverseZoomFactor = 1.f;  // the visible fraction of the content
    bool enabled = true;            // gates the three mouse handlers (not the wheel)

protected:
    void tellListener();
};
