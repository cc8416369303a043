// CPane: a bitmap area. It is two-state when its background is exactly twice its height: the lower half
// then shows while hovered. With ownSlice the background is a full-size image and the pane shows the
// part of it under itself.
//
// A plain pane reports every press. With dragOut it reports once per press, when the pointer leaves it
// with the button held (half-open: x == right is outside). A listener may start a drag there and
// release the pane: the pane keeps itself alive through the report (the references the listener
// released are not given back to it).
#pragma once

#include "platform/gui/ccontrol.h"

#include <cstdint>

class CPane : public VSTGUI::CControl {
public:
    // No listener, tag -1 (the factory sets them for drag-out panes). Null means no picture.
    CPane(const VSTGUI::CRect& size, VSTGUI::CBitmap* background);
    CPane(const CPane& other) = default;
    ~CPane() override = default;

    bool isTypeOf(const char* s) const override;
    VSTGUI::CBaseObject* newCopy() const override { return new CPane(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

    bool isTwoState() const { return twoState; }
    bool isHovered() const { return hovered; }
    bool isPressed() const { return pressed; }

    // Settings written by the control factory.
    bool ownSlice = false; // show the part of a full-size background under the pane
    bool dragOut = false;  // report once when the pointer leaves during a press

protected:
    bool pressed = false;
    bool hovered = false;
    bool inside = false;
    bool twoState = false;
};
