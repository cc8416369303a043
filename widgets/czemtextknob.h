// CZemTextKnob: a film-strip knob that shows its value as text ("%5.2f"), a fixed text over a
// background, or only a frame of a film strip. It is dragged linearly (whatever the frame's knob mode),
// or with stepMode stepped through stepCount positions by each click. setValue caps the value at
// maxValue.
//
// Bitmaps and fonts are plain pointers that the knob neither takes nor releases.
#pragma once

#include "platform/gui/vstgui.h"
#include "widgets/cbmpfont.h"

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
