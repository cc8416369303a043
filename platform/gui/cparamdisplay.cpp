/*
 * Formats a control's value as text and paints it over a background. draw runs drawBack,
 * formatValue and drawText in that order, so the text lies on top. The display holds a reference
 * on its font, taken in setFont or the copy constructor and given back in the destructor.
 */
#include "platform/gui/cparamdisplay.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdrawcontext.h"

#include <cstdio>

namespace VSTGUI {

CParamDisplay::CParamDisplay(const CRect& r, CBitmap* background, int32_t s)
    : CControl(r, nullptr, -1, background), style(s) {
    setFont(kNormalFont);
    setWantsFocus(false);
    // setFont above has marked the view dirty; this clears it again, so it has to come last.
    CControl::setDirty(false);
}

CParamDisplay::CParamDisplay(const CParamDisplay& p)
    : CControl(p), fontID(p.fontID), fontColor(p.fontColor), backColor(p.backColor), frameColor(p.frameColor),
      horiTxtAlign(p.horiTxtAlign), style(p.style), bAntialias(p.bAntialias), textInset(p.textInset),
      valueToString(p.valueToString) {
    if (fontID) fontID->remember();
}

CParamDisplay::~CParamDisplay() {
    if (fontID) fontID->forget();
}

void CParamDisplay::setFont(CFontRef font) {
    // A null font is ignored and the current one kept.
    if (!font || font == fontID) return;
    font->remember();
    if (fontID) fontID->forget();
    fontID = font;
    setDirty(true);
}

void CParamDisplay::setFontColor(CColor color) {
    fontColor = color;
    setDirty(true);
}

void CParamDisplay::setBackColor(CColor color) {
    backColor = color;
    setDirty(true);
}

void CParamDisplay::setFrameColor(CColor color) {
    frameColor = color;
    setDirty(true);
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align) {
    horiTxtAlign = align;
    setDirty(true);
}

void CParamDisplay::setStyle(int32_t val) {
    style = val;
    setDirty(true);
}

void CParamDisplay::formatValue(float val, char utf8[256]) {
    // Emptied first, so a function that returns true without writing leaves an empty text instead
    // of stray bytes. If it returns false, whatever it wrote is overwritten by the default format,
    // which turns 0.5 into "0.50".
    utf8[0] = 0;
    if (valueToString && valueToString(val, utf8, this)) return;
    std::snprintf(utf8, 256, "%.2f", static_cast<double>(val));
}

void CParamDisplay::draw(CDrawContext* context) {
    drawBack(context);
    char text[256];
    formatValue(value, text);
    drawText(context, text);
    setDirty(false);
}

void CParamDisplay::drawBack(CDrawContext* context) {
    if (CBitmap* bg = getBackground()) {
        // A bitmap replaces both the fill and the frame, and it is drawn even when the
        // transparency or kNoDrawStyle is set.
        bg->draw(context, size);
        return;
    }
    if (getTransparency() || (style & kNoDrawStyle)) return;
    if (backColor.a > 0) {
        context->setFillColor(backColor);
        context->drawRect(size, kDrawFilled);
    }
    // Either 3D style suppresses the flat frame just as kNoFrame does, and so does a fully
    // transparent frame colour.
    if (!(style & (k3DIn | k3DOut | kNoFrame)) && frameColor.a > 0) {
        context->setFrameColor(frameColor);
        context->setLineWidth(1);
        context->drawRect(size, kDrawStroked);
    }
}

void CParamDisplay::drawText(CDrawContext* context, const char* utf8) {
    if ((style & kNoTextStyle) || !utf8 || !*utf8) return;
    context->setFont(fontID ? fontID : kNormalFont);
    context->setFontColor(fontColor);
    CRect area = size;
    area.inset(textInset.x, textInset.y);
    context->drawString(utf8, area, horiTxtAlign, bAntialias);
}

} // namespace VSTGUI
