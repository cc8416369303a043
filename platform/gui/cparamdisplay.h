// A control that shows its value as text over a background colour (or bitmap), with a frame.
#pragma once

#include "platform/gui/ccolor.h"
#include "platform/gui/ccontrol.h"
#include "platform/gui/cdrawdefs.h"
#include "platform/gui/cfont.h"

#include <functional>

namespace VSTGUI {

class CParamDisplay : public CControl {
public:
    // Writes the text for a value into a 256-byte buffer; false lets the display use "%.2f".
    using ValueToStringFunction = std::function<bool(float value, char utf8[256], CParamDisplay* display)>;

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    CParamDisplay(const CParamDisplay& p);
    ~CParamDisplay() override;

    // drawBack, then the value's text.
    void draw(CDrawContext* context) override;
    // The background bitmap, or (unless transparent) the back colour and, unless kNoFrame, the frame.
    virtual void drawBack(CDrawContext* context);
    // The text in the font and font colour, aligned in the view rectangle.
    virtual void drawText(CDrawContext* context, const char* utf8);

    // Holds a reference on the font.
    virtual void setFont(CFontRef font);
    CFontRef getFont() const { return fontID; }
    virtual void setFontColor(CColor color);
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(CColor color);
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    virtual void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    virtual void setStyle(int32_t val);
    int32_t getStyle() const { return style; }
    // Distance of the text from the left and right (x) and the top and bottom (y) edges.
    virtual void setTextInset(const CPoint& inset) { textInset = inset; }
    CPoint getTextInset() const { return textInset; }
    void setAntialias(bool state) { bAntialias = state; }
    bool getAntialias() const { return bAntialias; }
    void setValueToStringFunction(ValueToStringFunction f) { valueToString = std::move(f); }
    // The text draw() would show for the value.
    void formatValue(float val, char utf8[256]);

    CLASS_METHODS(CParamDisplay, CControl)

protected:
    CFontRef fontID = nullptr;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CHoriTxtAlign horiTxtAlign = kCenterText;
    int32_t style;
    bool bAntialias = true;
    CPoint textInset{0, 0};
    ValueToStringFunction valueToString;
};

} // namespace VSTGUI
