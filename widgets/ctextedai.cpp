/*
 * Remembers an active colour and bitmap beside those CZemTextEd currently uses. The overridden
 * setters record and pass on, while setActive applies a look without recording it. The mouse
 * handlers share pressed, which spans the time from press to release.
 */
#include "widgets/ctextedai.h"

#include "platform/gui/cframe.h"

using namespace VSTGUI;

CTextEdAI::CTextEdAI(const CRect& size, IControlListener* listener, int32_t tag, const char* text,
                     CBitmap* background)
    : CZemTextEd(size, listener, tag, text, background) {}

void CTextEdAI::setFontColor(CColor color) {
    activeFontColor = color;
    CZemTextEd::setFontColor(color);
}

void CTextEdAI::setSecondBitmap(CBitmap* bitmap) {
    activeBitmap = bitmap;
    CZemTextEd::setSecondBitmap(bitmap);
}

void CTextEdAI::setActive(bool active) {
    if (active) {
        if (activeBitmap) CZemTextEd::setSecondBitmap(activeBitmap);
        CZemTextEd::setFontColor(activeFontColor);
    } else if (inactiveFontColor.a != 0) {
        // Calls the base setter directly; this class's own setFontColor would overwrite the
        // remembered active colour.
        CZemTextEd::setFontColor(inactiveFontColor);
    }
}

void CTextEdAI::setMouseEnabled(bool state) {
    if (mouseEnabledLocked) return;
    CZemTextEd::setMouseEnabled(state);
}

CMouseEventResult CTextEdAI::onMouseDown(CPoint& where, const CButtonState& buttons) {
    pressed = true;
    return CZemTextEd::onMouseDown(where, buttons);
}

CMouseEventResult CTextEdAI::onMouseMoved(CPoint& /*where*/, const CButtonState& /*buttons*/) {
    if (pressed)
        if (CFrame* frame = getFrame()) frame->setCursor(kCursorVSize);
    return kMouseEventHandled;
}

CMouseEventResult CTextEdAI::onMouseUp(CPoint& where, const CButtonState& buttons) {
    CFrame* frame = getFrame();
    if (pressed) {
        // The focus is given up before the report, so an edit in progress ends before the listener
        // hears of the field.
        if (frame && frame->getFocusView() == this) frame->setFocusView(nullptr);
        if (listener) listener->valueChanged(this);
    }
    pressed = false;
    if (frame) frame->setCursor(kCursorDefault);
    // Goes straight to CView, past any release handling of the text field classes between.
    return CView::onMouseUp(where, buttons);
}
