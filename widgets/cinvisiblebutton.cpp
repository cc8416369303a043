/*
 * Draws nothing, yet clears the dirty flag and records the current value as old.
 */
#include "widgets/cinvisiblebutton.h"

using namespace VSTGUI;

CInvisibleButton::CInvisibleButton(const CRect& r, IControlListener* l, int32_t t)
    : CControl(r, l, t, nullptr) {}

void CInvisibleButton::draw(CDrawContext*) {
    setDirty(false);
    setOldValue(value);
}
