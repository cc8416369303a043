/*
 * Routes mouse events within a gang of sliders. Followers hand their events to the leader, which
 * tests its own handle first and then those of its followers, and keeps the choice in the pressed
 * flags between press and move. Qualified calls to CHorizontalSlider then do the actual dragging
 * without being forwarded again. A slider that is not ganged leaves mouse handling to the kit
 * slider.
 */
#include "editor/controls/hslider.h"

#include "platform/gui/cbitmap.h"

#include <cmath>

using namespace VSTGUI;

namespace {
// A normalised value as a travel fraction: limited to [0, 1], NaN taken as 0.
double travelFraction(float v) {
    // The negated test also catches NaN, for which every ordered comparison is false.
    if (!(v > 0.f)) return 0.0;
    return v < 1.f ? v : 1.0;
}
} // namespace

CHSlider::CHSlider(const CRect& r, IControlListener* l, int32_t t, int32_t iMinPos, int32_t iMaxPos,
                   CBitmap* handle, CBitmap* background, const CPoint& off, int32_t s)
    : CHorizontalSlider(r, l, t, iMinPos, iMaxPos, handle, background, off, s) {}

CHSlider::CHSlider(const CRect& r, IControlListener* l, int32_t t, const CPoint& offHandle, CCoord range,
                   CBitmap* handle, CBitmap* background, const CPoint& off, int32_t s)
    : CHorizontalSlider(r, l, t, offHandle, range, handle, background, off, s) {}

CHSlider::CHSlider(const CHSlider& s)
    : CHorizontalSlider(s), leader(s.leader), followerCount(s.followerCount), ganged(s.ganged),
      pressed(s.pressed) {
    for (int i = 0; i < kMaxFollowerSlots; ++i) followers[i] = s.followers[i];
}

void CHSlider::setLeader(CHSlider* l) {
    leader = l;
    // Set for a null leader too: that is how the leading slider itself enters the gang branches of
    // the mouse methods.
    ganged = true;
    if (l && l->followerCount < kMaxFollowers) l->followers[l->followerCount++] = this;
    setFreeClick(false);
}

bool CHSlider::hitHandle(const CPoint& where) const {
    // The travel is cut to whole pixels: value 0.5 over a range of 101 gives 50.5, which becomes
    // 50.
    const int32_t travel = static_cast<int32_t>(travelFraction(value) * rangeHandle);
    const CCoord left = std::trunc(size.left + offsetHandle.x + travel);
    const CCoord top = size.top + offsetHandle.y;
    const CCoord w = pHandle ? pHandle->getWidth() : 0;
    const CCoord h = pHandle ? pHandle->getHeight() : 0;
    return CRect(left, top, left + w, top + h).pointInside(where);
}

void CHSlider::setValue(float val) {
    CControl::setValue(val);
    setDirty(true);
}

CMouseEventResult CHSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!ganged) return CHorizontalSlider::onMouseDown(where, buttons);
    if (leader) return leader->onMouseDown(where, buttons);
    if (hitHandle(where)) {
        pressed = true;
        return CHorizontalSlider::onMouseDown(where, buttons);
    }
    const CButtonState masked(static_cast<int32_t>(buttons) & kFollowerButtonMask);
    // The loop does not stop at the first hit, so overlapping handles all become pressed;
    // onMouseMoved then moves just the first of them in joining order.
    for (int64_t i = 0; i < followerCount; ++i) {
        CHSlider* f = followers[i];
        if (!f->hitHandle(where)) continue;
        f->pressed = true;
        // The qualified call bypasses the virtual override, which would send the press back to the
        // leader and recurse without end.
        f->CHorizontalSlider::onMouseDown(where, masked);
    }
    // Reached even when no handle was hit: the press still counts as handled and the listener is
    // still told.
    if (listener) listener->valueChanged(this);
    return kMouseEventHandled;
}

CMouseEventResult CHSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!ganged) return CHorizontalSlider::onMouseMoved(where, buttons);
    if (leader) return leader->onMouseMoved(where, buttons);
    if (pressed) return CHorizontalSlider::onMouseMoved(where, buttons);
    const CButtonState masked(static_cast<int32_t>(buttons) & kFollowerButtonMask);
    for (int64_t i = 0; i < followerCount; ++i) {
        CHSlider* f = followers[i];
        if (f->pressed) return f->CHorizontalSlider::onMouseMoved(where, masked);
    }
    return kMouseEventHandled;
}

CMouseEventResult CHSlider::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (!ganged) return CHorizontalSlider::onMouseUp(where, buttons);
    if (leader) {
        pressed = false;
        return leader->onMouseUp(where, buttons);
    }
    pressed = false;
    const CButtonState masked(static_cast<int32_t>(buttons) & kFollowerButtonMask);
    for (int64_t i = 0; i < followerCount; ++i) {
        CHSlider* f = followers[i];
        if (!f->pressed) continue;
        f->pressed = false;
        // Ends the follower's drag and the edit its press began.
        f->CHorizontalSlider::onMouseUp(where, masked);
    }
    if (listener) listener->valueChanged(this);
    endEdit();
    return kMouseEventHandled;
}
