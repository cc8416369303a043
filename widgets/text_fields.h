// Text fields and labels on the kit's text classes.
//
// CZemTextEd: an in-place text field whose value stays apart from its text (setValue never changes the
// text); textToValue reads a plain decimal number from the text into the value. CTextEdAI adds an active
// and an inactive look. CTextEd1 can keep the text it showed before the user typed. CLabel is a static
// label with its own 256-byte text.
#pragma once

#include "platform/gui/cbitmap.h"
#include "platform/gui/ccolor.h"
#include "platform/gui/cparamdisplay.h"
#include "platform/gui/ctextedit.h"
#include "widgets/cactinact.h"

class CZemTextEd : public VSTGUI::CTextEdit {
public:
    CZemTextEd(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, const char* text,
               VSTGUI::CBitmap* background);

    // Stores the (clamped) value only: the text and the look stay as they are.
    void setValue(float value) override;
    // Horizontal alignment: 0 left, 1 centred, 2 right (other values are ignored).
    void setTextStyle(int32_t align);
    // Stored for the owner's use; the field does not draw it. Not owned.
    virtual void setSecondBitmap(VSTGUI::CBitmap* bitmap) { secondBitmap = bitmap; }
    VSTGUI::CBitmap* getSecondBitmap() const { return secondBitmap; }

    // Reads the text (at most 255 bytes) as a decimal number by the C locale's rules, ',' read as '.'.
    // A text with anything but digits, '.' and ',' leaves the value as it is, as does an empty number
    // range; otherwise the value becomes (number - textRangeMin) / (textRangeMax - textRangeMin). An
    // empty text reads as 0. Finally the value is limited to the control's range.
    void textToValue();
    void setTextRange(float minimum, float maximum) {
        textRangeMin = minimum;
        textRangeMax = maximum;
    }
    float getTextRangeMin() const { return textRangeMin; }
    float getTextRangeMax() const { return textRangeMax; }

    CLASS_METHODS(CZemTextEd, VSTGUI::CTextEdit)

protected:
    float textRangeMin = 0.f;
    float textRangeMax = 1.f;
    VSTGUI::CBitmap* secondBitmap = nullptr;
    char conversionBuffer[256] = {};
};

// A press marks the field as pressed until the release reaches it: the vertical-resize cursor shows
// while it moves, and the release clears the frame's focus when the field has it and reports the field.
class CTextEdAI : public CZemTextEd, public CActInact {
public:
    CTextEdAI(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, const char* text,
              VSTGUI::CBitmap* background);

    // Remembered as the active colour, then applied.
    void setFontColor(VSTGUI::CColor color) override;
    // Remembered as the active bitmap, then stored.
    void setSecondBitmap(VSTGUI::CBitmap* bitmap) override;
    // Active: the active bitmap (when set) and the active colour. Inactive: inactiveFontColor unless its
    // alpha is 0. The mouse and the value stay as they are.
    void setActive(bool active) override;
    // Ignored while mouseEnabledLocked is set.
    void setMouseEnabled(bool state = true) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    bool isPressed() const { return pressed; }
    VSTGUI::CColor getActiveFontColor() const { return activeFontColor; }

    CLASS_METHODS(CTextEdAI, CZemTextEd)

    VSTGUI::CColor inactiveFontColor{0, 0, 0, 0}; // alpha 0: going inactive keeps the colour
    bool mouseEnabledLocked = false;

protected:
    VSTGUI::CBitmap* activeBitmap = nullptr;
    VSTGUI::CColor activeFontColor = VSTGUI::kWhiteCColor;
    bool pressed = false;
};

class CTextEd1 : public VSTGUI::CTextEdit {
public:
    CTextEd1(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, const char* text,
             VSTGUI::CBitmap* background);

    // Ends the editing as the kit does (the typed text is taken over and reported); with keepText the
    // field then shows the text from before the editing again (at most 255 bytes of it).
    bool looseFocus() override;

    CLASS_METHODS(CTextEd1, VSTGUI::CTextEdit)

    bool keepText = false;
};

class CLabel : public VSTGUI::CParamDisplay {
public:
    CLabel(const VSTGUI::CRect& size, const char* text);

    // Copies at most 255 bytes (null keeps the text); marks the view dirty either way.
    void setLabel(const char* text);
    const char* getLabel() const { return label; }
    // Back colour fill, frame in the font colour, the label centred in the display's font.
    void draw(VSTGUI::CDrawContext* context) override;

    CLASS_METHODS(CLabel, VSTGUI::CParamDisplay)

protected:
    char label[256] = {};
};
