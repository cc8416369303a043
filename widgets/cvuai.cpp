/*
 * Turns input levels into a displayed value and a separately held peak. setValue scales the input,
 * raises the peak and shapes the value by mode; resetPeak later lets the peak fall back to the
 * shown value; draw puts the peak LED over the kit's meter. The hold relies on the frame's tick
 * count, so resetPeak needs a time from the same clock.
 */
#include "widgets/cvuai.h"

#include <cmath>

using namespace VSTGUI;

CVuAI::CVuAI(const CRect& r, CBitmap* on, CBitmap* off, int32_t n, int32_t s)
    : CVuMeter(r, on, off, n, s), activeOnBitmap(on), activeOffBitmap(off) {
    // A meter without LEDs still has a step and a peak position: it counts as one LED there.
    ledStep = 1.f / static_cast<float>(ledCount());
}

void CVuAI::setValue(float val) {
    // The raw input is compared, so a new gain or offset shows with the next different input.
    if (val == lastInput) return;
    lastInput = val;
    const float x = val * gain + offset;
    CFrame* frame = getFrame();
    if (x > peak && isAttached() && frame) {
        peakHoldUntil = frame->getTicks() + holdTime;
        peak = x;
        // A scaled 1.2 sets the clip flag and is held as 1; a later 0.9 leaves both alone, while
        // another level above 1 renews the hold.
        if (peak > 1.f) {
            clipped = true;
            peak = 1.f;
        } else {
            clipped = false;
        }
        peakReleased = false;
    }
    switch (mode) {
    case 0:
        value = x;
        break;
    case 1:
        // With ten LEDs a level of 0.03 is lifted to 0.1, enough for one LED; zero stays dark.
        value = (x > 0.f && x < ledStep) ? ledStep : x;
        break;
    case 2:
        // With ten LEDs 0.95 is shown as 0.9.
        value = (x > 1.f - ledStep && x != 1.f) ? 1.f - ledStep : x;
        break;
    default:
        break;
    }
    setDirty(true);
}

void CVuAI::resetPeak(uint32_t now, bool force) {
    if (!(peakHoldUntil <= now || force)) return;
    peak = value;
    peakReleased = true;
    setDirty(true);
    // The flag must be taken before the peak is limited to 1, or it would always come out false.
    clipped = peak > 1.f;
    if (peak > 1.f) peak = 1.f;
}

void CVuAI::draw(CDrawContext* context) {
    CVuMeter::draw(context);
    if (!showPeak) return;
    CBitmap* on = getOnBitmap();
    if (!on) return; // the LED's place is a part of the on-bitmap
    const CRect& rectOn = getOnRect();
    const double n = ledCount();
    CPoint src(0, 0);
    CRect led;
    if (getStyle() & kHorizontal) {
        const double i = std::trunc(n * (getMin() + peak) + 0.5);
        const double px = (i / n) * on->getWidth();
        src.x = px;
        led = CRect(rectOn.left + px - 2, rectOn.top, rectOn.left + px, rectOn.bottom);
    } else {
        // Adding 0.5 before truncating rounds to the nearest LED edge. Ten LEDs, a maximum of 1
        // and a peak of 0.75 give edge 3, which is 30 pixels down a bitmap 100 high. The same
        // offset serves as source and target, so the LED matches the picture around it.
        const double i = std::trunc(n * (getMax() - peak) + 0.5);
        const double py = (i / n) * on->getHeight();
        src.y = py;
        const double h = (clipped && peakLedHeight > 0) ? static_cast<double>(peakLedHeight) : 2.0;
        led = CRect(rectOn.left, rectOn.top + py, rectOn.right, rectOn.top + py + h);
    }
    CBitmap* picture = (clipped && clipBitmap) ? clipBitmap : on;
    picture->draw(context, led, src, 1.f);
}

void CVuAI::setActive(bool active) {
    // Both on-bitmaps are needed for a swap; otherwise the current pair stays and the view is just
    // redrawn.
    if (inactiveOnBitmap && activeOnBitmap) {
        setOnBitmap(active ? activeOnBitmap : inactiveOnBitmap);
        setOffBitmap(active ? activeOffBitmap : inactiveOffBitmap);
    }
    invalid();
}
