/*
 * Swaps a slider between its normal and alternate handle as it is switched on and off. The
 * constructors remember the handle the kit slider took, setHighlight exchanges it, and the
 * destructor relies on that remembered pointer to restore it.
 */
#include "editor/controls/zem_vertical_slider.h"

using namespace VSTGUI;

CZemVerticalSlider::CZemVerticalSlider(const CRect& r, IControlListener* l, int32_t t, int32_t iMinPos,
                                       int32_t iMaxPos, CBitmap* handle, CBitmap* background,
                                       const CPoint& off, int32_t s)
    : CVerticalSlider(r, l, t, iMinPos, iMaxPos, handle, background, off, s), normalHandle(getHandle()) {}

CZemVerticalSlider::CZemVerticalSlider(const CRect& r, IControlListener* l, int32_t t, const CPoint& offHandle,
                                       CCoord range, CBitmap* handle, CBitmap* background, const CPoint& off,
                                       int32_t s)
    : CVerticalSlider(r, l, t, offHandle, range, handle, background, off, s), normalHandle(getHandle()) {}

CZemVerticalSlider::~CZemVerticalSlider() {
    // setHandle balances the references: the alternate handle goes back to its owner, and the kit
    // slider's destructor releases the normal one.
    if (getHandle() != normalHandle) setHandle(normalHandle);
}

void CZemVerticalSlider::setHighlight(bool on) {
    enabled = on;
    // Switching off without an alternate handle keeps the current one; the mouse setting and the
    // enabled flag still change.
    if (on) {
        setHandle(normalHandle);
    } else if (alternateHandle) {
        setHandle(alternateHandle);
    }
    setMouseEnabled(on);
    setDirty(true);
}
