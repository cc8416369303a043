// Further controls of the film-strip knob family.
//
// CZemTextKnob: shows its value as text ("%5.2f") or a fixed text over a background, or only a frame
// of a film strip; dragged linearly (whatever the frame's knob mode), or stepped through stepCount
// positions with each click; setValue caps the value at maxValue.
//
// CCPulseView: once set, its value falls back to zero by one strip frame per decay interval, one step
// per redraw at most, so that a pulse shows and fades.
//
// CAnimKnobT: a film-strip knob whose value is held on a scale of `steps` (128 by default), and which can
// pass a value on to a second control through IDirectCall.
//
// Bitmaps and fonts are plain pointers that the controls neither take nor release.
#pragma once

#include "platform/gui/vstgui.h"
#include "widgets/bmp_font.h"

#include <cstdint>

class CZemTextKnob : public VSTGUI::CAnimKnob {
public:
    static constexpr int kFixedTextSize = 64;

    CZemTextKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                 VSTGUI::CBitmap* background);

    void setStrip(bool state, int64_t count);
    // Frames below 1 count as 1.
    void setStripBitmap(VSTGUI::CBitmap* bitmap, int64_t frames);
    void setBmpFont(CBmpFont* f);
    // The knob's own background; the kit's stays as it was.
    void setBackground(VSTGUI::CBitmap* bitmap) override;
    // Copies at most kFixedTextSize - 1 bytes and always terminates; null or "" shows the value again.
    void setFixedText(const char* text);

    void setValue(float val) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    void draw(VSTGUI::CDrawContext* context) override;

    CLASS_METHODS(CZemTextKnob, VSTGUI::CAnimKnob)

    bool stepMode = false;
    int64_t stepCount = 0;          // number of steps; also selects the strip frame
    VSTGUI::CPoint pressPoint;      // drag: where the press happened
    VSTGUI::CPoint lastPoint;       // drag: where the pointer was last seen
    float entryState = 0.f;         // drag: value reference
    float range = 0.f;              // drag: range in pixels
    float coefficient = 0.f;        // drag: value per pixel
    uint32_t oldButtons = 0;        // drag: the button and modifier bits last seen
    CBmpFont* bmpFont = nullptr;    // null: the context font
    VSTGUI::CBitmap* background;    // drawn first, over the whole view
    VSTGUI::CBitmap* overlayBitmap = nullptr;
    VSTGUI::CBitmap* stripBitmap = nullptr; // when set, only a frame of it is drawn
    int64_t stripFrames = 0;
    int64_t stripFrameHeight = 0;
    VSTGUI::CFontRef font;
    VSTGUI::CColor textColour{0, 0, 100, 255};
    bool showText = true;
    char fixedText[kFixedTextSize] = {};  // drawn instead of the value when not empty
    VSTGUI::CPoint textOffset{0, 0};      // moves the text from the view's top-left corner
    float dragFactor = 1.f;
    float maxValue = 1.f;
};

class CCPulseView : public VSTGUI::CAnimKnob {
public:
    CCPulseView(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                VSTGUI::CBitmap* background, int64_t decayInterval,
                const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));

    // The kit's setValue; the decay starts from the frame's tick count now.
    void setValue(float val) override;
    void draw(VSTGUI::CDrawContext* context) override;

    CLASS_METHODS(CCPulseView, VSTGUI::CAnimKnob)

    int64_t decayInterval;        // milliseconds
    float decayStep;              // one strip frame
    uint32_t lastDecayTicks = 0;
};

class IDirectCall {
public:
    virtual void setTarget(VSTGUI::CControl* control) { target = control; }
    // Sets the value on the target, when there is one.
    virtual void forward(float val) {
        if (target) target->setValue(val);
    }

    VSTGUI::CControl* target = nullptr;

protected:
    ~IDirectCall() = default;
};

class CAnimKnobT : public VSTGUI::CAnimKnob, public IDirectCall {
public:
    CAnimKnobT(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, int32_t subPixmaps,
               int64_t heightOfOneImage, VSTGUI::CBitmap* background,
               const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));

    // Stores val × 128 / steps.
    void setValue(float val) override;
    // Counts below 1 are ignored.
    void setSteps(int64_t n);
    // Forwards the value, then answers the current value on the scale of `steps`.
    float forwardValue(float val);
    void setDirty(bool state = true) override;

    CLASS_METHODS(CAnimKnobT, VSTGUI::CAnimKnob)

    int64_t steps = 128;
};
