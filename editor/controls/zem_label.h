// A text label: drawn over its own background bitmap, over the part of its page's background that
// lies under it, or over a colour; optional bitmap font, text offsets and scrolling text. A click
// stores the click position as the value and, when clickable, reports it.
#pragma once

#include "platform/gui/cparamdisplay.h"

#include <cstdint>

class CBmpFont;

class CZemLabel : public VSTGUI::CParamDisplay {
public:
    static constexpr int kTextBytes = 256; // 255 characters and the terminating zero

    CZemLabel(const VSTGUI::CRect& size, const char* text);
    ~CZemLabel() override = default;

    // Null keeps the text; longer texts are cut to 255 characters.
    void setText(const char* text);
    const char* getText() const { return text; }
    // Stores the bitmap and sizes the view rectangle (not the mouse area) to it; borrowed.
    void setBackgroundBitmap(VSTGUI::CBitmap* bitmap);
    void setBitmapFont(CBmpFont* font) { bitmapFont = font; }
    void setTextOffsetX(int64_t x) { textOffsetX = x; }
    void setTextOffsetY(int64_t y) { textOffsetY = y; }
    void setColours();
    // One call of the scrolling clock: every scrollPeriod calls the text moves on by one character.
    void scrollStep();
    int64_t getScrollOffset() const { return scrollOffset; }
    // The text as the next draw shows it.
    const char* getShownText();

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    CLASS_METHODS(CZemLabel, CParamDisplay)

    // Set directly by the control factory.
    int64_t scrollPeriod = 7;
    int64_t scrollCounter = 0;
    VSTGUI::CBitmap* pageBackground = nullptr; // borrowed
    bool clickable = false;

private:
    char text[kTextBytes] = {};
    char scrollBuffer[kTextBytes] = {};

public:
    VSTGUI::CColor labelFrameColour = VSTGUI::CColor(0, 0, 0, 0);
    VSTGUI::CBitmap* backgroundBitmap = nullptr; // borrowed
    CBmpFont* bitmapFont = nullptr;              // borrowed
    int64_t scrollOffset = 0;
    int64_t textOffsetX = 0;
    int64_t textOffsetY = 0;
};
