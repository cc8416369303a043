/*
 * Builds two controls on CLed, a radio group and a stepper. The group's root creates one child per
 * lamp, each pointing back to it as parent; a click first toggles the child, and selectIndex on
 * the root then turns that child's state into the reported number. The stepper works out its step
 * and zone edges at construction, and onMouseDown compares each click with those edges.
 */
#include "widgets/cradio.h"

#include "widgets/checked_trunc.h"

using namespace VSTGUI;
using widgets::checkedTrunc;

// --- CRadio2 --------------------------------------------------------------------------------------

CRadio2::CRadio2(int64_t type, const CRect& r, IControlListener* l, int32_t t, CBitmap* background,
                 int64_t count, int64_t a, int64_t s)
    : CLed(type, r, l, t, background, count, a, s, true) {
    // Inside a constructor the virtual call reaches this class's version, so the children are
    // CRadio2 objects.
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
    // The offsets start at one full step, not at zero: with dx 12 the children get 12, 24 and 36.
    float accX = dx, accY = dy;
    for (int64_t i = 1; i <= childCount; ++i) {
        // Unlike CLed's children these keep tag -1.
        children[i - 1] = new CRadio2(childRect(accX, accY), getBackground(), i, this, drawType);
        accX += dx;
        accY += dy;
    }
}

void CRadio2::toggle() {
    lit = !lit;
    if (lit && !parent)
        for (int64_t i = 0; i < childCount; ++i)
            if (CLed* child = getChild(i)) child->setLit(false);
    // selectIndex reads this value to tell selecting from deselecting, so it has to follow lit.
    value = lit ? 1.f : 0.f;
    doIdleStuff();
}

void CRadio2::selectIndex(int64_t k) {
    lit = false;
    const CLed* selected = getChild(k - 1);
    // k is one-based while getChild counts from zero. For k = 3 the child at 2 decides: lit gives
    // 3, dark gives 0.
    value = (selected && selected->getValue() > kLitThreshold) ? static_cast<float>(k) : 0.f;
    // The listener is told before the loop below switches the other lamps off.
    if (listener) listener->valueChanged(this);
    for (int64_t i = 0; i < childCount; ++i)
        if (i != k - 1)
            if (CLed* child = getChild(i)) child->setLit(false);
    setDirty(true);
}

void CRadio2::handleRadioClick(CPoint& where, int64_t buttons) {
    if (parent) toggle();
    CLed::handleClick(where, buttons);
}

// --- CUpDown --------------------------------------------------------------------------------------

CUpDown::CUpDown(const CRect& r, IControlListener* l, int32_t t, int64_t steps, int64_t zoneSize, bool h)
    : CLed(0, r, l, t, nullptr, 1, 0, 0, false), horizontal(h) {
    value = 0.5f;
    // Half the range is divided by the steps: 4 steps give 0.125, so four clicks lead from 0.5 to
    // either end.
    step = 0.5f / static_cast<float>(steps < 1 ? 1 : steps);
    const double z = static_cast<double>(zoneSize);
    // The dead zone is centred: left 10, width 100 and zoneSize 20 give edges 50 and 70. The edges
    // are not recomputed if the view moves later.
    zoneLeft = checkedTrunc(r.left + (r.getWidth() - z) * 0.5);
    zoneRight = zoneLeft + zoneSize;
    zoneTop = checkedTrunc(r.top + (r.getHeight() - z) * 0.5);
    zoneBottom = zoneTop + zoneSize;
}

void CUpDown::report() {
    // Each click is a complete edit of its own, because onMouseDown asks for no release event that
    // could end it.
    beginEdit();
    if (listener) listener->valueChanged(this);
    doIdleStuff();
    endEdit();
}

CMouseEventResult CUpDown::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Below the first edge (left, or top) comes `low`, beyond the second `high`.
    const int64_t p = checkedTrunc(horizontal ? where.x : where.y);
    const int64_t first = horizontal ? zoneLeft : zoneTop;
    const int64_t second = horizontal ? zoneRight : zoneBottom;
    // Both candidates are clamped to 0 and 1 here, so a click at a limit still reports but leaves
    // the value there.
    const float lowered = value - step < 0.f ? 0.f : value - step;
    const float raised = value + step > 1.f ? 1.f : value + step;
    if (p < first) {
        // With edges 50 and 70, value 0.5 and step 0.125, a horizontal click at 30 gives 0.375 and
        // one at 80 gives 0.625.
        value = horizontal ? lowered : raised; // left lowers, top raises
        report();
    } else if (p > second) {
        value = horizontal ? raised : lowered;
        report();
    } else if (p == first || p == second) {
        report();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CUpDown::setValue(float v) {
    value = v;
}

float CUpDown::getValue() const {
    return value;
}
