// CCButtonMO: a button or a group of buttons (a CLed) with a mouse-over look. Its film strip has frames
// for the normal, pressed, hovered, lit and disabled states. The frame follows the lit state (not the
// value):
//   two-state flag: 0 dark, 1 lit, 2 disabled;
//   8 frames: 0 normal, 1 pressed, 2 hovered, 3 disabled, each + 4 when lit;
//   3 or 4 frames, scheme 1: dark 0, dark hovered 1, lit 2, lit hovered 3 (4 frames only);
//   3 or 4 frames, other schemes: 0 normal, 1 pressed or lit, 2 hovered, 3 disabled (4 frames only);
//   other frame counts use the 3/4-frame rule of their scheme, limited to the strip's last frame.
// In mouse-over mode (the default) a click acts when the button is released over it; a press that
// leaves the button before the release does nothing.
//
// Without a background nothing is drawn; clicks still behave as for a drawn button.
#pragma once

#include "widgets/cled.h"

class CCButtonMO : public CLed {
public:
    CCButtonMO(int64_t drawType, const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
               VSTGUI::CBitmap* background, int64_t count, int64_t angle, int64_t spacing, bool noChildren);
    // A child of a group.
    CCButtonMO(const VSTGUI::CRect& size, VSTGUI::CBitmap* background, int64_t index, CLed* parent,
               int64_t drawType);
    ~CCButtonMO() override = default;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;
    void setMouseEnabled(bool state = true) override;
    bool removed(VSTGUI::CView* parent) override;
    void setValue(float v) override;
    CLed** allocChildArray(int64_t n) override;
    CLed* createChild(const VSTGUI::CRect& size, VSTGUI::CBitmap* background, int64_t index, CLed* parent,
                      int64_t drawType) override;

    // Act on the release (true) or on the press; passed on to every child button.
    virtual void setMouseOverMode(bool flag);

    // Applied to the button and every child button.
    void setGroupValue(int64_t scheme);
    void setGroupFlag(bool flag);
    // The mouseable area: the view rectangle shrunk by dx left and right, dy top and bottom.
    void insetGroup(VSTGUI::CCoord dx, VSTGUI::CCoord dy);

    // The strip frame that the current state shows.
    int64_t getShownFrame() const;
    int64_t getFrameHeight() const { return frameHeight; }
    bool isHovered() const { return hovered; }
    bool isPressed() const { return pressed; }
    bool getMouseOverMode() const { return mouseOverMode; }

    VSTGUI_TYPE_METHODS(CCButtonMO, CLed)

protected:
    bool disabled = false;
    bool hovered = false;
    bool pressed = false;
    int64_t frameHeight = 0;
    bool mouseOverMode = true;
    VSTGUI::CButtonState rememberedButtons;
    bool twoState = false;
    int64_t scheme = 0;

private:
    template <class F> void forEachChildButton(F f);
};
