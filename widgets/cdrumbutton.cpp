/*
 * Runs a pad button whose state is decided by its listener. A press puts a request number into
 * value and notifies; the answer comes back through setValue, which changes on or marked and asks
 * for a redraw, and draw picks the film-strip frames from these two flags. hitTest and onMouseDown
 * share hits, so both follow the same mask.
 */
#include "widgets/cdrumbutton.h"

#include "widgets/cbitmatrix.h"
#include "widgets/checked_trunc.h"

#include "platform/gui/cbitmap.h"

#include <cstring>

using namespace VSTGUI;
using widgets::checkedTrunc;

CDrumButton::CDrumButton(const CRect& r, IControlListener* l, int32_t t, CBitmap* background,
                         const void* maskData, int64_t maskLength)
    : COnOffButton(r, l, t, background, 0) {
    frameHeight = checkedTrunc(r.getHeight());
    // At least 1, because the next line divides by it. A 90-pixel strip in a 30-pixel view gives
    // 90 / 30 = 3 frames.
    if (frameHeight < 1) frameHeight = 1;
    frameCount = background ? checkedTrunc(background->getHeight()) / frameHeight : 1;
    if (frameCount < 1) frameCount = 1;
    if (maskData && maskLength > 0) {
        mask = new CBitMatrix(0, 0);
        mask->load(maskData, maskLength);
    }
}

CDrumButton::~CDrumButton() {
    delete mask;
    delete[] text;
}

bool CDrumButton::hits(const CPoint& where) const {
    if (mask) {
        bool bit = false;
        mask->get(checkedTrunc(where.x - size.left), checkedTrunc(where.y - size.top), bit);
        return bit;
    }
    return where.x >= size.left && where.x <= size.right && where.y >= size.top && where.y <= size.bottom;
}

bool CDrumButton::hitTest(const CPoint& where, const CButtonState&) {
    lastHit = hits(where);
    return lastHit;
}

CMouseEventResult CDrumButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Only a mask can refuse a press here; without one the point is not tested again.
    if (mask && !hits(where)) return kMouseEventNotHandled;
    value = (buttons & (kAlt | kRButton)) ? 0.75f : 0.125f;
    valueChanged();
    return kMouseEventHandled;
}

void CDrumButton::setValue(float v) {
    // These numbers are exact binary fractions, so == is reliable. A number outside the four
    // leaves on, marked and value untouched, and no redraw is asked for.
    if (v == 0.25f)
        on = true;
    else if (v == 0.375f)
        on = false;
    else if (v == 0.5f)
        marked = true;
    else if (v == 0.625f)
        marked = false;
    else
        return;
    invalid();
}

void CDrumButton::setOn(bool flag) {
    on = flag;
    invalid();
}

void CDrumButton::setText(const char* newText) {
    delete[] text;
    text = nullptr;
    if (newText) {
        const size_t n = std::strlen(newText);
        text = new char[n + 1];
        std::memcpy(text, newText, n + 1);
    }
    invalid();
}

void CDrumButton::draw(CDrawContext* context) {
    // Clear first: a command that arrives while this draws leaves the button dirty.
    setDirty(false);
    CBitmap* bitmap = getBackground();
    if (!bitmap) return;
    const bool isOnNow = on;
    const bool isMarkedNow = marked;
    auto drawFrame = [&](int64_t f) {
        bitmap->draw(context, size, CPoint(0, static_cast<CCoord>(f * frameHeight)));
    };
    if (!isOnNow && isMarkedNow) {
        drawFrame(1);
    } else if (isOnNow && !isMarkedNow) {
        drawFrame(0);
    } else if (isOnNow && isMarkedNow) {
        if (frameCount > 2) {
            drawFrame(2);
        } else {
            // Frame 0 must come last so that it lies over frame 1.
            drawFrame(1);
            drawFrame(0);
        }
    }
}
