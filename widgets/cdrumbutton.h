// CDrumButton: a pad-like on/off button drawn from a film strip by two states of its own, on and
// marked. Its clickable area is a bit mask of the view's size, one bit per pixel (without a mask the
// whole view, edges included).
//
// A click does not change the button: it reports a request value, 0.75 for the right button or Alt,
// else 0.125. The listener answers through setValue, a command channel compared exactly: 0.25 on,
// 0.375 off, 0.5 marked, 0.625 unmarked.
//
// Drawing: off and unmarked draws nothing; marked only frame 1; on frame 0. On and marked draws frame
// 2, or on a strip of two frames or fewer frame 1 with frame 0 over it. The frame height is the view's.
#pragma once

#include "platform/gui/conoffbutton.h"

#include <cstdint>

class CBitMatrix;

class CDrumButton : public VSTGUI::COnOffButton {
public:
    // The mask bytes are read once (in the bit-mask file format); the caller keeps them.
    CDrumButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                VSTGUI::CBitmap* background, const void* maskData, int64_t maskLength);
    ~CDrumButton() override;
    CDrumButton(const CDrumButton&) = delete;
    CDrumButton& operator=(const CDrumButton&) = delete;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    bool hitTest(const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons = -1) override;
    void setValue(float v) override;

    void setOn(bool flag);
    // Keeps a copy (null clears it); the button does not draw it.
    void setText(const char* text);

    bool isOn() const { return on; }
    bool isMarked() const { return marked; }
    const char* getText() const { return text; }
    const CBitMatrix* getMask() const { return mask; }
    bool getLastHit() const { return lastHit; }
    int64_t getFrameCount() const { return frameCount; }

    VSTGUI_TYPE_METHODS(CDrumButton, VSTGUI::COnOffButton)
    VSTGUI::CBaseObject* newCopy() const override { return nullptr; }

protected:
    // With a mask: the bit at the point (relative to the view's corner); without: the closed view.
    bool hits(const VSTGUI::CPoint& where) const;

    CBitMatrix* mask = nullptr;
    bool on = false;
    bool marked = false;
    int64_t frameHeight = 1;
    int64_t frameCount = 1;
    bool lastHit = false;
    char* text = nullptr;
};
