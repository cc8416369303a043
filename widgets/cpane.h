// Three small controls:
//
// CPane: a bitmap area. Two-state when its background is exactly twice its height: the lower half is
// then shown while hovered. With the own-slice flag the background is a full-size image and the pane
// shows the part of it under itself. A plain pane reports every press; in drag-out mode it reports
// once per press, when the pointer leaves it (half-open: x == right is outside) with the button held.
// A listener may start a drag there and release the pane: the pane keeps itself alive through the
// report (the references the listener released are not given back to it).
//
// CDotWalk: a busy indicator, a faint box in which a vertical line moves 5 pixels on at every redraw
// and starts again at the left; it marks itself dirty while it draws, so it is drawn at every idle.
//
// CInvisibleButton: a control that draws nothing; only a subclass that supplies newCopy can be made.
#pragma once

#include "platform/gui/ccolor.h"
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

class CDotWalk : public VSTGUI::CControl {
public:
    CDotWalk(const VSTGUI::CRect& size, const VSTGUI::CColor& colour);
    CDotWalk(const CDotWalk& other) = default;
    ~CDotWalk() override = default;

    bool isTypeOf(const char* s) const override;
    VSTGUI::CBaseObject* newCopy() const override { return new CDotWalk(*this); }
    void draw(VSTGUI::CDrawContext* context) override;

    int64_t getPosition() const { return position; }

protected:
    VSTGUI::CColor colour;
    int64_t position = 0;
    int64_t width = 0;
};

class CInvisibleButton : public VSTGUI::CControl {
public:
    CInvisibleButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag);
    ~CInvisibleButton() override = default;

    VSTGUI_TYPE_METHODS(CInvisibleButton, VSTGUI::CControl)
    void draw(VSTGUI::CDrawContext* context) override;
};
