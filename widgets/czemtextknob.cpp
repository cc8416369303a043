/*
 * Gives a knob two ways of working, clicking through steps or dragging in a straight line, and
 * draws the value as a strip frame or as text. onMouseDown either finishes a step at once or
 * records the drag's reference point, value and scale, from which onMouseMoved computes each new
 * value. Because moves are measured from that reference and not from the previous move, rounding
 * does not build up.
 */
#include "widgets/czemtextknob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace VSTGUI;

namespace {
// Both are the pixels of drag for the full value range: the first from the press on, the second
// once the buttons or modifiers change during the drag.
constexpr float kPressRange = 200.f;
constexpr float kChangedRange = 5000.f;
} // namespace

CZemTextKnob::CZemTextKnob(const CRect& r, IControlListener* l, int32_t t, CBitmap* bg)
    : CAnimKnob(r, l, t, bg, CPoint(0, 0)), background(bg), font(kNormalFont) {}

void CZemTextKnob::setStrip(bool state, int64_t count) {
    stepMode = state;
    stepCount = count;
}

void CZemTextKnob::setStripBitmap(CBitmap* bitmap, int64_t frames) {
    stripBitmap = bitmap;
    // The minimum of 1 keeps the division below valid; a bitmap 640 high with 64 frames gives a
    // frame height of 10.
    stripFrames = frames < 1 ? 1 : frames;
    stripFrameHeight = bitmap ? static_cast<int64_t>(bitmap->getHeight() / static_cast<double>(stripFrames)) : 0;
}

void CZemTextKnob::setBmpFont(CBmpFont* f) {
    bmpFont = f;
    setDirty(true);
}

void CZemTextKnob::setBackground(CBitmap* bitmap) {
    background = bitmap;
    invalid();
}

void CZemTextKnob::setFixedText(const char* text) {
    if (!text) text = "";
    // strncpy adds no terminator when the text fills the space, hence the explicit zero.
    std::strncpy(fixedText, text, kFixedTextSize - 1);
    fixedText[kFixedTextSize - 1] = 0;
}

void CZemTextKnob::setValue(float val) {
    // Without this test std::min would return maxValue for NaN and the knob would jump to its top.
    if (std::isnan(val)) return; // the value stays as it was
    CControl::setValue(std::min(maxValue, val));
}

bool CZemTextKnob::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    // The zoom modifier is removed, so the wheel turns at the same rate with or without it.
    return CKnob::onWheel(where, distance, CButtonState(buttons & ~kZoomModifier));
}

CMouseEventResult CZemTextKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    beginEdit();
    if (stepMode) {
        if (!(buttons & kAlt)) {
            // With 4 steps, value 0 gives i = 1 and the new value 1.001 / 4 = 0.25025. The extra
            // 0.001 keeps the next truncation at 1 where rounding might yield 0. Going past the
            // last step wraps to 0, which also avoids a division when stepCount is 0.
            const int64_t i = static_cast<int64_t>(static_cast<double>(stepCount) * value) + 1;
            value = i > stepCount ? 0.f : static_cast<float>((i + 0.001) / static_cast<double>(stepCount));
        }
        if (buttons & kRButton) value = 0.f;
        // Step mode reports every click, even an Alt click that leaves the value alone.
        if (listener) listener->valueChanged(this);
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Each early exit closes the edit begun above; a drag returns from here with it still open.
    if (checkDefaultValue(buttons)) {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    pressPoint = where;
    lastPoint = CPoint(-1, -1);
    entryState = value;
    range = kPressRange;
    coefficient = getRange() / range;
    oldButtons = static_cast<uint32_t>(static_cast<int32_t>(buttons));
    if (buttons & kLButton) {
        if (buttons & kShift) range = kPressRange * zoomFactor;
        // Since lastPoint equals the press position, the onMouseMoved call below returns at once
        // and a press alone changes nothing.
        lastPoint = where;
        coefficient = getRange() / range;
    }
    return onMouseMoved(where, buttons);
}

CMouseEventResult CZemTextKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton) || where == lastPoint) return kMouseEventHandled;
    lastPoint = where;
    // Up and right both raise the value: 10 pixels up and 5 right count as 15.
    const auto diff = static_cast<float>((pressPoint.y - where.y) + (where.x - pressPoint.x));
    const auto state = static_cast<uint32_t>(static_cast<int32_t>(buttons));
    if (state != oldButtons) {
        // A modifier changed during the drag: a new scale from here on, without a jump.
        range = kChangedRange;
        if (buttons & kShift) range *= zoomFactor;
        const float newCoefficient = getRange() / range;
        // Shifts the reference to make up for the new scale. Over a range of 1, 40 pixels at 0.005
        // from 0.5 stand at 0.7; the new scale 0.0002 moves the reference to 0.692, and 0.692 +
        // 0.008 is 0.7 again with a dragFactor of 1.
        entryState += (coefficient - newCoefficient) * diff;
        coefficient = newCoefficient;
        oldButtons = state;
    }
    value = entryState + dragFactor * diff * coefficient;
    bounceValue();
    // The comparison comes after bounceValue, so dragging on beyond an end does not keep calling
    // the listener.
    if (value != getOldValue() && listener) listener->valueChanged(this);
    if (isDirty()) invalid();
    return kMouseEventHandled;
}

void CZemTextKnob::draw(CDrawContext* context) {
    setDirty(false);
    const CPoint textPosition(size.left + textOffset.x, size.top + textOffset.y);
    if (stripBitmap) {
        auto index = static_cast<int64_t>(static_cast<double>(stepCount) * value);
        // With 4 steps and 4 frames, value 1 gives index 4, which is limited to 3, the last frame.
        index = std::max<int64_t>(0, std::min<int64_t>(index, stripFrames - 1));
        stripBitmap->draw(context, size, CPoint(0, static_cast<CCoord>(index * stripFrameHeight)), 1.f);
        return;
    }
    if (background) background->draw(context, size, CPoint(0, 0), 1.f);
    if (overlayBitmap) overlayBitmap->draw(context, size, CPoint(0, 0), 1.f);
    if (!showText) return;
    if (!bmpFont) {
        context->setFont(font);
        context->setFontColor(textColour);
    }
    char number[32];
    const char* text = fixedText;
    if (!fixedText[0]) {
        // The field is at least five characters wide, so 0.5 appears with a leading space.
        std::snprintf(number, sizeof(number), "%5.2f", static_cast<double>(value));
        text = number;
    }
    if (bmpFont) {
        bmpFont->drawString(text, context, textPosition, size, 1);
    } else {
        const CRect area(textPosition.x, textPosition.y, size.right, size.bottom);
        context->drawString(text, area, kLeftText, true);
    }
}
