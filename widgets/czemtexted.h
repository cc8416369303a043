// CZemTextEd: an in-place text field on the kit's CTextEdit whose value stays apart from its text
// (setValue never changes the text). textToValue reads a plain decimal number from the text into the
// value.
#pragma once

#include "platform/gui/cbitmap.h"
#include "platform/gui/ctextedit.h"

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
