/*
 * Builds a radio group on CLed, leaving the lamp and selection logic to CLed's toggleLamp and
 * selectByNumber. The root creates its children with itself as parent, and that pointer is what
 * tells a child from the root in handleRadioClick.
 */
#include "widgets/cradio2.h"

using namespace VSTGUI;

CRadio2::CRadio2(int64_t type, const CRect& r, IControlListener* l, int32_t t, CBitmap* background,
                 int64_t count, int64_t a, int64_t s)
    : CLed(type, r, l, t, background, count, a, s, true) {
    if (childCount >= 1) createChildren();
}

CRadio2::CRadio2(const CRect& r, CBitmap* background, int64_t i, CLed* p, int64_t type)
    : CLed(r, background, i, p, type) {}

void CRadio2::createChildren() {
    if (childCount < 1) return;
    float dx = 0.f, dy = 0.f;
    layoutStep(dx, dy);
    delete[] children;
    children = new CLed*[static_cast<size_t>(childCount)];
    // Child i lies i steps from the start, so the first one is already one step away.
    float accX = dx, accY = dy;
    for (int64_t i = 1; i <= childCount; ++i) {
        // Unlike CLed's children these keep tag -1.
        children[i - 1] = new CRadio2(childRect(accX, accY), getBackground(), i, this, drawType);
        accX += dx;
        accY += dy;
    }
}

// CLed's one-based toggle, without marking the lamp dirty.
void CRadio2::toggle() {
    toggleLamp();
}

// CLed's one-based selection, for every radio group.
void CRadio2::selectIndex(int64_t k) {
    selectByNumber(k);
}

void CRadio2::handleRadioClick(CPoint& where, int64_t buttons) {
    // The lamp must change before CLed handles the click, so that the handler works with the new
    // state.
    if (parent) toggle();
    CLed::handleClick(where, buttons);
}
