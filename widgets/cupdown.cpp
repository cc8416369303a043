/*
 * Turns a left click into one step of the value, depending on which side of a centred dead zone it
 * falls. The constructor works out the step and the zone edges once; onMouseDown compares the
 * click with the edges of one axis, stores the new value and then calls report, which passes it to
 * the listener. The value starts in the middle, at 0.5.
 */
#include "widgets/cupdown.h"

#include "widgets/checked_trunc.h"

using namespace VSTGUI;
using widgets::checkedTrunc;

CUpDown::CUpDown(const CRect& r, IControlListener* l, int32_t t, int64_t steps, int64_t zoneSize, bool h)
    : CLed(0, r, l, t, nullptr, 1, 0, 0, false), horizontal(h) {
    value = 0.5f;
    // The step divides half the range, as the value starts at 0.5: with 10 steps it is 0.05, and
    // ten clicks lead to either end.
    step = 0.5f / static_cast<float>(steps < 1 ? 1 : steps);
    const double z = static_cast<double>(zoneSize);
    // A view from 0 to 60 with a zone of 20 gets the edges 20 and 40.
    zoneLeft = checkedTrunc(r.left + (r.getWidth() - z) * 0.5);
    zoneRight = zoneLeft + zoneSize;
    zoneTop = checkedTrunc(r.top + (r.getHeight() - z) * 0.5);
    zoneBottom = zoneTop + zoneSize;
}

// The value must be stored before this call, because the listener receives only the control and
// reads the value from it.
void CUpDown::report() {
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
    const float lowered = value - step < 0.f ? 0.f : value - step;
    const float raised = value + step > 1.f ? 1.f : value + step;
    if (p < first) {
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
