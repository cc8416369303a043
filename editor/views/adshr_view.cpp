/*
 * Shows an envelope as a curve with one sample per pixel column and turns mouse drags on its three
 * handles into parameter edits. The times arrive in setParameter, are scaled to pixel lengths for
 * the envelope base, rendered there and read back by draw through getCurve. zoomFactor and
 * shownScroll shape both the curve and layoutHandles, so the handles follow the segment ends. A
 * press sets pressedHandle and firstParameterFlag, which the drag and the edit notifications read
 * until endOpenEdits clears the handle. The index for the listener is set just before each call
 * and reset to −1 after it.
 */
#include "editor/views/adshr_view.h"

#include <algorithm>
#include <cmath>

using namespace VSTGUI;

namespace {
// An alpha of 125 lets the curve show through the marker line.
const CColor kDefaultMarkerColour(33, 155, 79, 125);
// The handles are 8 high, so they cover 4 to 12, 16 to 24 and 28 to 36 below the plot top. They
// never overlap, even when short times put all three at the same x.
constexpr double kHandleY[3] = {8, 20, 32}; // from the plot top

float clampUnit(float v) {
    if (!(v > 0.0f)) return 0.0f; // also a NaN
    return v > 1.0f ? 1.0f : v;
}

// Times that are not finite or negative count as 0.
float safeTime(float v) {
    return v > 0.0f && std::isfinite(v) ? v : 0.0f;
}

float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
} // namespace

// overflowLimit is computed from the member plotWidth, so plotWidth has to stay declared before
// it. A view 200 wide with a margin of 10 gets a plotWidth of 180 and an overflowLimit of 189.
CADSHRView::CADSHRView(const CRect& r, int64_t margin, const CColor& curve, const CColor& overflow,
                       const CColor& background)
    : CZoomer(r), CADSHR(), firstParameterFlag(false),
      plotWidth(static_cast<int64_t>(r.getWidth() - 2.0 * static_cast<double>(margin))),
      overflowLimit(plotWidth + margin - 1), plotLeft(static_cast<int64_t>(r.left + static_cast<double>(margin))),
      plotBottom(static_cast<int64_t>(r.bottom - static_cast<double>(margin))),
      plotHeight(static_cast<int64_t>(r.getHeight() - 2.0 * static_cast<double>(margin))), plotRect(r),
      viewBaseIndex(-1), attackTime(0), releaseTime(0), holdTime(0), fillColour(kWhiteCColor),
      fillEnabled(false), curveColour(curve), overflowColour(overflow), markerColour(kDefaultMarkerColour),
      backgroundColour(background), pressedHandle(-1), editedParameter(-1), editedValue(0),
      beatMarkerOffset(0), beatMarkerVisible(false) {
    immediateUpdate = false; // coefficients only in renderCurve
    plotRect.inset(static_cast<double>(margin), static_cast<double>(margin));
    // Half a handle width in from the plot edge; this place holds until layoutHandles first runs.
    const double x = plotRect.left + 4;
    initHandle(handles[kAttackHandle], plotRect, kParamAttackLength, kParamAttackSlope, "A", kWhiteCColor, 8, 8, x,
               plotRect.top + kHandleY[0]);
    // With −1 as second parameter, a drag of H with another button reports nothing to the
    // listener.
    initHandle(handles[kHoldHandle], plotRect, kParamHoldLength, -1, "H", kWhiteCColor, 8, 8, x,
               plotRect.top + kHandleY[1]);
    initHandle(handles[kReleaseHandle], plotRect, kParamReleaseLength, kParamReleaseSlope, "R", kWhiteCColor, 8, 8, x,
               plotRect.top + kHandleY[2]);
}

CADSHRView::CADSHRView(const CADSHRView& o)
    : CZoomer(o), CADSHR(o), firstParameterFlag(o.firstParameterFlag), plotWidth(o.plotWidth),
      overflowLimit(o.overflowLimit), plotLeft(o.plotLeft), plotBottom(o.plotBottom), plotHeight(o.plotHeight),
      plotRect(o.plotRect), viewBaseIndex(o.viewBaseIndex), attackTime(o.attackTime),
      releaseTime(o.releaseTime), holdTime(o.holdTime), fillColour(o.fillColour), fillEnabled(o.fillEnabled),
      curveColour(o.curveColour), overflowColour(o.overflowColour), markerColour(o.markerColour),
      backgroundColour(o.backgroundColour), pressedHandle(o.pressedHandle), editedParameter(o.editedParameter),
      editedValue(o.editedValue), beatMarkerOffset(o.beatMarkerOffset), beatMarkerVisible(o.beatMarkerVisible) {
    // threadCheck is not copied; the new view starts with a default one.
    for (int i = 0; i < 3; ++i) handles[i] = o.handles[i]; // each with its own label
}

CADSHRView::~CADSHRView() = default;

void CADSHRView::initHandle(CADSHRHandle& h, const CRect& area, int64_t first, int64_t second, const char* label,
                            const CColor& colour, double width, double height, double x, double y) {
    // Size and y must be in place before placeHandle, which builds the hit rectangle from them.
    h.width = width;
    h.height = height;
    h.area = area;
    h.areaCentreX = (area.left + area.right) / 2.0;
    h.y = y;
    placeHandle(h, x);
    h.label = label ? label : "";
    h.firstParameter = first;
    h.secondParameter = second;
    h.colour = colour;
    // Half the alpha, for example 255 becomes 127; drawHandle uses this colour while the mouse is
    // outside the view.
    h.dimColour = CColor(colour.r, colour.g, colour.b, static_cast<uint8_t>(colour.a >> 1));
}

// Moves a handle horizontally only. The hit rectangle is rebuilt with it, because hit testing and
// drawing both use that rectangle: x 50 with width 8 gives 46 to 54.
void CADSHRView::placeHandle(CADSHRHandle& h, double x) {
    h.x = x;
    h.hitRect = CRect(h.x - h.width / 2, h.y - h.height / 2, h.x + h.width / 2, h.y + h.height / 2);
    h.hitRect.normalize();
}

// --- parameters ---------------------------------------------------------------------------------------

void CADSHRView::setBaseIndex(int64_t index) {
    viewBaseIndex = index;
    CADSHR::setBaseIndex(0);
}

bool CADSHRView::setParameter(int64_t index, float v) {
    BONGROVE_ASSERT_VIEW_THREAD(threadCheck);
    const int64_t k = index - viewBaseIndex;
    if (viewBaseIndex < 0 || k < 0 || k >= paramCount) return false;
    // This comparison relies on the three lengths being numbered before the slopes.
    if (k <= kParamHoldLength) {
        v = safeTime(v);
        if (k == kParamAttackLength) attackTime = v;
        if (k == kParamReleaseLength) releaseTime = v;
        if (k == kParamHoldLength) holdTime = v;
        // Each length depends on the sum of all three, so a change to one time sends all of them
        // again. Times 1, 1 and 2 for attack, hold and release on a plot 200 wide at zoom 1 become
        // 50, 50 and 100 pixels. With a total of 0 nothing is sent, and the earlier curve and
        // handle places remain.
        const float totalTime = attackTime + holdTime + releaseTime;
        if (totalTime > 0.0f) {
            // Each time's share of the total, so that a total near the smallest floats gives no
            // infinite scale.
            const float span = static_cast<float>(plotWidth) * zoomFactor;
            // safeTime also turns a product that is not finite, from an extreme zoom factor, into
            // 0 before the envelope sees it.
            CADSHR::setParameter(kParamAttackLength, safeTime(attackTime / totalTime * span));
            CADSHR::setParameter(kParamReleaseLength, safeTime(releaseTime / totalTime * span));
            CADSHR::setParameter(kParamHoldLength, safeTime(holdTime / totalTime * span));
            layoutHandles();
        }
    } else {
        CADSHR::setParameter(k, clampUnit(v));
    }
    // Rendering waits until all three lengths are in, so one call renders at most once and never
    // from a mix of old and new lengths.
    if (dirty) {
        renderCurve();
        setDirty(true);
    }
    return false;
}

// Takes the normalised value, not the time that setParameter takes. It only sets where the next
// drag step starts from; the curve and the handle places do not depend on it, so no redraw is
// asked for.
void CADSHRView::setParameterValue(int64_t index, float v) {
    BONGROVE_ASSERT_VIEW_THREAD(threadCheck);
    if (viewBaseIndex < 0) return;
    v = clampUnit(v);
    switch (index - viewBaseIndex) {
    case kParamAttackLength:
        handles[kAttackHandle].firstValue = v;
        break;
    case kParamReleaseLength:
        handles[kReleaseHandle].firstValue = v;
        break;
    case kParamHoldLength:
        handles[kHoldHandle].firstValue = v;
        break;
    case kParamAttackSlope:
        handles[kAttackHandle].secondValue = v;
        break;
    case kParamReleaseSlope:
        handles[kReleaseHandle].secondValue = v;
        break;
    default:
        break;
    }
}

void CADSHRView::setBeatMarker(bool show, float v) {
    BONGROVE_ASSERT_VIEW_THREAD(threadCheck);
    // The negated comparison also catches a NaN.
    if (!(v >= 0.0f) || v > 1.0f || !show) {
        beatMarkerVisible = false;
    } else {
        // Rounded down to whole pixels: 0.5 on a plot 180 wide gives 90. Zoom and scroll do not
        // move the marker.
        beatMarkerOffset = static_cast<int64_t>(static_cast<float>(plotWidth) * v);
        beatMarkerVisible = true;
    }
    setDirty(true);
}

void CADSHRView::setColour(const CColor& colour, bool enabled) {
    fillColour = colour;
    fillEnabled = enabled;
    setDirty(true);
}

void CADSHRView::getEditedParameter(int64_t& parameter, float& v) const {
    // The index includes the base index and is meant to be read inside a listener call; otherwise
    // it is −1. Only a drag step refreshes the value, the begin and end calls set the index alone.
    parameter = editedParameter;
    v = editedValue;
}

// --- zoom and scroll ----------------------------------------------------------------------------------

float CADSHRView::setZoom(float z) {
    const float result = CZoomer::setZoom(finiteOrZero(z));
    // The pixel lengths contain the zoom factor, so the stored times are sent again to be
    // rescaled.
    setParameter(viewBaseIndex + kParamAttackLength, attackTime);
    setParameter(viewBaseIndex + kParamReleaseLength, releaseTime);
    setParameter(viewBaseIndex + kParamHoldLength, holdTime);
    // setParameter returns early without a base index and skips the layout when the total is 0, so
    // the handles are placed here in any case.
    layoutHandles();
    return result;
}

float CADSHRView::setScroll(float s) {
    const float result = CZoomer::setScroll(finiteOrZero(s));
    // Scrolling changes which samples are shown, not the samples, so only the handles need new
    // places.
    layoutHandles();
    return result;
}

// Puts A at the end of the attack, H at the end of the hold and R at the end of the release. Times
// 1, 1 and 2 on a plot 200 wide at zoom 2 and scroll 0.25 give a span of 400 and an offset of 100,
// so the handles stand 0, 100 and 300 right of the plot's left edge. They are not clamped to the
// plot.
void CADSHRView::layoutHandles() {
    const float totalTime = attackTime + holdTime + releaseTime;
    const float left = static_cast<float>(plotLeft);
    float xA = left, xH = left, xR = left;
    const float span = static_cast<float>(plotWidth) * zoomFactor;
    const float offset = span * shownScroll;
    // A zoom factor of 0 (an infinite scroll limit) or a NaN one shows nothing: the handles stay left.
    if (totalTime > 0.0f && std::isfinite(span) && std::isfinite(offset)) {
        xA = attackTime / totalTime * span + left - offset;
        xH = (attackTime + holdTime) / totalTime * span + left - offset;
        xR = left + span - offset;
    }
    placeHandle(handles[kAttackHandle], xA);
    placeHandle(handles[kHoldHandle], xH);
    placeHandle(handles[kReleaseHandle], xR);
}

// --- mouse --------------------------------------------------------------------------------------------

bool CADSHRView::hitTest(const CPoint& where, const CButtonState&) {
    // While a handle is pressed every press comes here, so that a second button ends the drag's edit.
    if (pressedHandle >= 0) return true;
    // Zoom and scroll can carry a handle outside the view, so the bounds are tested before the
    // handles.
    if (!(where.x >= size.left && where.x <= size.right && where.y >= size.top && where.y <= size.bottom))
        return false;
    for (const CADSHRHandle& h : handles)
        if (h.hitRect.pointInside(where)) return true;
    return false;
}

// Needs pressedHandle and firstParameterFlag as the press left them, so that begin and end name
// the same parameter.
void CADSHRView::notifyEdit(bool begin) {
    if (!listener || pressedHandle < 0) return;
    const CADSHRHandle& h = handles[pressedHandle];
    const int64_t parameter = firstParameterFlag ? h.firstParameter : h.secondParameter;
    if (parameter < 0) return;
    editedParameter = parameter + viewBaseIndex;
    if (begin)
        listener->controlBeginEdit(this);
    else
        listener->controlEndEdit(this);
    editedParameter = -1;
}

void CADSHRView::endOpenEdits() {
    if (pressedHandle < 0) return;
    // Must come before pressedHandle is cleared, as notifyEdit does nothing without a pressed
    // handle.
    notifyEdit(false);
    handles[pressedHandle].highlighted = false;
    pressedHandle = -1;
    setDirty(true);
}

CMouseEventResult CADSHRView::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // A press during a drag (another button) first ends the drag's edit.
    if (pressedHandle >= 0) endOpenEdits();
    // Set only after the old edit has ended. If another button goes down during a left drag on A,
    // the end still names the attack length and the new begin names the attack slope.
    firstParameterFlag = (buttons & kLButton) != 0;
    for (int64_t i = 0; i < 3; ++i) {
        CADSHRHandle& h = handles[i];
        if (!h.hitRect.pointInside(where)) continue;
        // notifyEdit reads this, so it is set before the begin call.
        pressedHandle = i;
        h.lastPoint = where;
        h.highlighted = true;
        notifyEdit(true);
        setDirty(true);
        return kMouseEventHandled;
    }
    return kMouseEventNotHandled;
}

// Turns the horizontal movement since the last step into a value change and returns the
// parameter's offset, or −1 for none. On a plot 200 wide, 20 pixels add 0.1, or 0.01 with Shift.
int64_t CADSHRView::dragHandle(CADSHRHandle& h, const CPoint& where, bool shift) {
    float v = firstParameterFlag ? h.firstValue : h.secondValue;
    const int64_t parameter = firstParameterFlag ? h.firstParameter : h.secondParameter;
    editedValue = v;
    editedParameter = parameter;
    const float dx = static_cast<float>(where.x - h.lastPoint.x);
    double range = h.area.right - h.area.left;
    if (shift) range *= 10.0;
    // Measuring from step to step lets Shift change during a drag without a jump, and a drag past
    // the end of the range reacts at once when it turns back.
    h.lastPoint = where;
    if (range > 0.0) v = clampUnit(v + static_cast<float>(static_cast<double>(dx) / range));
    editedValue = v;
    // The next step goes on from here, whenever the editor's echo of this one comes.
    (firstParameterFlag ? h.firstValue : h.secondValue) = v;
    return parameter;
}

CMouseEventResult CADSHRView::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (pressedHandle >= 0) {
        const int64_t offset = dragHandle(handles[pressedHandle], where, (buttons & kShift) != 0);
        if (offset >= 0) {
            // dragHandle left the bare offset here; the listener expects the base index added.
            editedParameter = offset + viewBaseIndex;
            if (listener) listener->valueChanged(this);
        }
        editedParameter = -1;
        return kMouseEventHandled;
    }
    for (CADSHRHandle& h : handles) {
        const bool over = h.hitRect.pointInside(where);
        // Asks for a redraw only when the hover state of a handle changes.
        if (over == h.highlighted) continue;
        h.highlighted = over;
        setDirty(true);
    }
    return kMouseEventNotHandled;
}

// Releasing any button ends the drag.
CMouseEventResult CADSHRView::onMouseUp(CPoint&, const CButtonState&) {
    if (pressedHandle < 0) return kMouseEventNotHandled;
    endOpenEdits();
    return kMouseEventHandled;
}

CMouseEventResult CADSHRView::onMouseEntered(CPoint&, const CButtonState&) {
    for (CADSHRHandle& h : handles) h.inside = true;
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CADSHRView::onMouseExited(CPoint&, const CButtonState&) {
    for (CADSHRHandle& h : handles) h.inside = false;
    setDirty(true);
    return kMouseEventHandled;
}

// --- drawing ------------------------------------------------------------------------------------------

void CADSHRView::draw(CDrawContext* context) {
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    setDirty(false);
    context->setFillColor(backgroundColour);
    context->setFrameColor(backgroundColour);
    context->setLineWidth(1.0);
    context->drawRect(size, kDrawFilledAndStroked);

    int64_t length = 0;
    const float* samples = getCurve(length);
    // Without a curve the handles and the beat marker are not drawn either.
    if (!samples || length <= 0 || plotWidth < 1) return;

    // Scroll positions beyond the curve (or negative ones) leave columns without a sample: those
    // are not drawn.
    const float startF = static_cast<float>(length) * shownScroll;
    // The clamp keeps the value in a range that converts to an integer safely defined by the
    // language. A length of 400 at scroll 0.25 starts at sample 100.
    const int64_t start = std::isfinite(startF) ? static_cast<int64_t>(std::max(
                                                      -static_cast<float>(length), std::min(startF, static_cast<float>(length))))
                                                : 0;
    const int64_t endX = std::min(plotLeft + length, plotLeft + plotWidth);
    const float height = static_cast<float>(plotHeight);
    const float bottom = static_cast<float>(plotBottom);
    auto sampleIndex = [&](int64_t x) { return start + x - plotLeft; };
    auto valid = [&](int64_t i) { return i >= 0 && i < length; };
    // Sample 0 lies on the plot bottom and sample 1 at plotHeight above it.
    auto yAt = [&](int64_t i) { return static_cast<double>(bottom - height * samples[i]); };

    context->setLineWidth(1.0);
    // The fill is one vertical line per column, drawn first so that the curve lies on top.
    if (fillEnabled) {
        context->setFrameColor(fillColour);
        for (int64_t x = plotLeft; x < endX; ++x) {
            const int64_t i = sampleIndex(x);
            if (!valid(i)) continue;
            const double px = static_cast<double>(x);
            context->drawLine(CPoint(px, plotBottom), CPoint(px, yAt(i)));
        }
    }
    context->setFrameColor(curveColour);
    context->setLineWidth(1.2);
    // The path starts on the base line, so its first segment rises vertically to the first visible
    // sample.
    context->moveTo(CPoint(static_cast<double>(plotLeft), static_cast<double>(plotBottom)));
    for (int64_t x = plotLeft; x < endX; ++x) {
        const int64_t i = sampleIndex(x);
        if (valid(i)) context->lineTo(CPoint(static_cast<double>(x), yAt(i)));
    }
    context->setFrameColor(overflowColour);
    // Carries on from the pen position the curve left, in the overflow colour, into the right
    // margin. With plotWidth 180 and margin 10, an unscrolled long curve adds samples 180 to 188.
    if (length > plotWidth) {
        const int64_t limit = std::min(length, overflowLimit);
        int64_t x = endX;
        for (int64_t i = sampleIndex(endX); i < limit; ++i, ++x)
            if (i >= 0) context->lineTo(CPoint(static_cast<double>(x), yAt(i)));
    }

    for (CADSHRHandle& h : handles) drawHandle(context, h);

    if (beatMarkerVisible) {
        context->setLineWidth(2.0);
        context->setFrameColor(markerColour);
        const double x = static_cast<double>(plotLeft + beatMarkerOffset);
        context->drawLine(CPoint(x, static_cast<double>(plotBottom)), CPoint(x, plotRect.top));
    }
}

void CADSHRView::drawHandle(CDrawContext* context, CADSHRHandle& h) {
    context->setDrawMode(kAntiAliasing);
    CColor colour = h.dimColour;
    double width = 1.0;
    if (h.inside) {
        colour = h.colour;
        // The thick outline needs the mouse inside the view as well as a hovered or pressed
        // handle.
        width = h.highlighted ? 3.0 : 1.0;
    }
    context->setLineWidth(width);
    context->setFrameColor(colour);
    context->setFontColor(colour);
    context->drawEllipse(h.hitRect, kDrawStroked);
    // The font is chosen before the label is measured below, since the width depends on it.
    context->setFont(kNormalFontVerySmall);
    CPoint at(h.x + h.width, h.y + h.height / 2);
    // In the right half the label goes to the left of the handle, away from the view's edge. A
    // handle at 190 with width 8 and a label 6 wide puts the text at 176.
    if (h.x > h.areaCentreX) {
        h.labelWidth = context->getStringWidth(h.label.c_str());
        at.x = h.x - h.labelWidth - h.width;
    }
    context->drawString(h.label.c_str(), at);
}
