/*
 * Shows a fixed text in a framed box: a new text is copied into the label's own buffer and marks
 * the view dirty, and the next draw paints it and clears that mark.
 */
#include "widgets/clabel.h"

#include "platform/gui/cdrawcontext.h"
#include "widgets/utf8_cut.h"

using namespace VSTGUI;

// With a null listener, the label has nobody to report to.
CLabel::CLabel(const CRect& size, const char* text) : CParamDisplay(size, nullptr, 0) {
    setLabel(text);
}

void CLabel::setLabel(const char* text) {
    if (text) utf8CopyCut(label, sizeof label, text);
    setDirty(true);
}

void CLabel::draw(CDrawContext* context) {
    context->setFillColor(backColor);
    context->drawRect(size, kDrawFilled);
    context->setFrameColor(fontColor);
    context->drawRect(size, kDrawStroked);
    context->setFont(fontID ? fontID : kNormalFont);
    context->setFontColor(fontColor);
    context->drawString(label, size, kCenterText, true);
    setDirty(false);
}
