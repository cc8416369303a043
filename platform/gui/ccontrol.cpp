/*
 * Keeps a control's value within its range and reports changes made by the wheel or a default
 * click. Such a change runs as beginEdit, valueChanged, endEdit, so listener and frame see one
 * closed edit. setValue only stores the number; telling others is left to the caller.
 */
#include "platform/gui/ccontrol.h"

#include "platform/gui/cframe.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

CControl::CControl(const CRect& r, IControlListener* l, int32_t t, CBitmap* background)
    : CView(r), listener(l), tag(t) {
    setBackground(background);
    setWantsFocus(true);
    CView::setDirty(false);
    // The members start out different (1 and 0), which would make a new control count as dirty.
    oldValue = value;
}

// Dependents and the edit count are left out: a copy starts with nobody to notify and no open
// edit.
CControl::CControl(const CControl& c)
    : CView(c), listener(c.listener), tag(c.tag), oldValue(c.oldValue), defaultValue(c.defaultValue),
      value(c.value), vmin(c.vmin), vmax(c.vmax), wheelInc(c.wheelInc) {}

void CControl::setValue(float val) {
    if (val < vmin)
        val = vmin;
    else if (val > vmax)
        val = vmax;
    value = val;
}

float CControl::getValueNormalized() const {
    const float range = getRange();
    // Catches an empty or NaN range before the division. A reversed range works: min 1, max 0 and
    // value 0.25 give -0.75 / -1 = 0.75.
    if (!(range != 0.f) || std::isnan(value)) return 0.f;
    const float v = (value - vmin) / range;
    if (!(v > 0.f)) return 0.f;
    return v > 1.f ? 1.f : v;
}

void CControl::bounceValue() {
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

bool CControl::stepByWheel(const float& distance, const CButtonState& buttons) {
    if (!getMouseEnabled()) return false;
    const float before = value;
    // With the initial wheelInc of 0.1, a distance of 1 moves 0.5 to 0.6, or to 0.51 with Shift.
    value += ((buttons & kZoomModifier) ? 0.1f : 1.f) * distance * wheelInc;
    bounceValue();
    if (value != before) {
        invalid();
        beginEdit();
        valueChanged();
        endEdit();
    }
    // The wheel event counts as handled even when the value already sat at its limit and no edit
    // was sent.
    return true;
}

void CControl::valueChanged() {
    if (listener) listener->valueChanged(this);
    // A copy: a dependent may remove itself while it is told.
    const std::vector<CBaseObject*> list = dependents;
    for (CBaseObject* d : list) d->notify(this, kMessageValueChanged);
}

void CControl::beginEdit() {
    // Brackets nest: only the step from 0 to 1 is reported, and in endEdit only the step back to
    // 0.
    if (++editCount != 1) return;
    if (listener) listener->controlBeginEdit(this);
    if (CFrame* frame = getFrame()) frame->beginEdit(tag);
}

void CControl::endEdit() {
    if (editCount <= 0) return; // no open edit: a stray end must not unbalance later brackets
    if (--editCount != 0) return;
    if (listener) listener->controlEndEdit(this);
    if (CFrame* frame = getFrame()) frame->endEdit(tag);
}

bool CControl::checkDefaultValue(CButtonState buttons) {
    if (!(buttons.isLeftButton() && buttons.getModifierState() == kDefaultValueModifier)) return false;
    const float def = getDefaultValue();
    if (def != getValue()) {
        beginEdit();
        setValue(def);
        valueChanged();
        endEdit();
    }
    return true;
}

void CControl::setDirty(bool state) {
    CView::setDirty(state);
    if (!state) oldValue = value;
}

bool CControl::isDirty() const {
    // A NaN drawn once is unchanged while it stays a NaN.
    const bool changed = oldValue != value && !(std::isnan(oldValue) && std::isnan(value));
    return changed || CView::isDirty();
}

void CControl::addDependent(CBaseObject* dependent) {
    if (dependent && std::find(dependents.begin(), dependents.end(), dependent) == dependents.end())
        dependents.push_back(dependent);
}

void CControl::removeDependent(CBaseObject* dependent) {
    dependents.erase(std::remove(dependents.begin(), dependents.end(), dependent), dependents.end());
}

} // namespace VSTGUI
