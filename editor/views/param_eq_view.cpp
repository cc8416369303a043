/*
 * Draws the combined response of several equaliser bands with their handles, and turns mouse
 * gestures into parameter edits. Values from the editor go through setParam to a band and ask for
 * a redraw; drawing then recomputes the bands that changed and multiplies the active ones into one
 * curve. In the other direction a gesture changes the band first, then tells the listener, which
 * finds the parameter in editedParameter and the number in value. selectedBand and editOpen record
 * the gesture in progress, and each edit that is begun has to be ended before another band is
 * selected.
 */
#include "editor/views/param_eq_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

using namespace VSTGUI;

namespace {
// Spaced as on logarithmic paper, nine lines to a decade. The count of 29 is repeated in the loop
// of buildTable.
constexpr float kGridFrequencies[29] = {10,   20,   30,   40,   50,   60,   70,    80,   90,   100,
                                        200,  300,  400,  500,  600,  700,  800,   900,  1000, 2000,
                                        3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
const CColor kGainLineColour(255, 255, 255, 50);
const CColor kGridColour(255, 255, 255, 20);
const CColor kHandleInside(233, 233, 233, 255);
const CColor kHandleOutside(200, 200, 200, 255);
// A drag of 200 pixels covers the whole bandwidth range from 0 to 1.
constexpr double kBandwidthPerPixel = 0.005;

// A missing bitmap counts as size 0, which leaves the plot as large as the view. The check for a
// finite size comes before the cast, which would otherwise be undefined.
int64_t bitmapSide(CBitmap* bitmap, bool width) {
    if (!bitmap) return 0;
    const double v = width ? bitmap->getWidth() : bitmap->getHeight();
    return v > 0 && std::isfinite(v) ? static_cast<int64_t>(v) : 0;
}

// Handle rectangles include their edges.
bool inHandle(const CRect& r, const CPoint& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// NaN fails the comparison and becomes 0.
float clampUnit(double v) {
    if (!(v > 0.0)) return 0.0f;
    return v > 1.0 ? 1.0f : static_cast<float>(v);
}
} // namespace

// One control stands for many parameters, so the tag is not used and the base gets 0. The base
// gets no background either, as draw paints the bitmap itself.
CParamEqView2::CParamEqView2(const CFrequencyRange& range, const CRect& r, IControlListener* l,
                             int64_t numBands, int32_t /*tag*/, int64_t firstParameter, CBitmap* background,
                             CBitmap* handle, const CColor& backColour, const CColor& lineColour,
                             const CColor& /*thirdColour*/)
    : CControl(r, l, 0, nullptr), minFrequency(range.minimum), maxFrequency(range.maximum), viewRect(r),
      plotRect(r), points(0), bandCount(std::max<int64_t>(0, std::min(numBands, kMaxBands))),
      firstParam(firstParameter), backgroundBitmap(background), editedParameter(-1), paramCount(0),
      backgroundColour(backColour), curveColour(lineColour), fillColour(kWhiteCColor), fillEnabled(false),
      frequencyTable(nullptr), gridColumns{}, curve(nullptr), selectedBand(-1), editOpen{}, gainScale(),
      mouseInside(false), doubleClickEdit(true), selecting(false) {
    setWheelInc(0.05f);
    const int64_t handleWidth = bitmapSide(handle, true);
    const int64_t handleHeight = bitmapSide(handle, false);
    // Half a handle is kept free on each side, so that a handle centred on the plot's edge still
    // lies inside the view. A handle 15 wide takes 7 pixels left and right.
    plotRect.inset(static_cast<double>(handleWidth / 2), static_cast<double>(handleHeight / 2));
    // Has to follow the inset: the bands pass y positions within the reduced plot to this scale.
    gainScale.setRange(plotRect.top, plotRect.bottom);
    const double width = plotRect.right - plotRect.left;
    points = width > 0 ? static_cast<int64_t>(width) : 0;
    // Has to come before the loop, because the bands borrow the table's address. It stays null
    // when no table can be built.
    buildTable();
    for (int64_t b = 0; b < bandCount; ++b) {
        bands[b].gainScale = &gainScale;
        bands[b].init(handleWidth, handleHeight, plotRect, frequencyTable);
    }
    paramCount = bandCount * CFilterShape::kParamsPerBand;
}

void CParamEqView2::buildTable() {
    for (int64_t& c : gridColumns) c = -1;
    // Too narrow a plot, or a range without a positive span, has no table: only the background is drawn.
    if (points < 2 || minFrequency <= 0 || maxFrequency <= minFrequency) return;
    // Table and curve are made together and have one entry for each plot column, the same count
    // that each band's init derives from plotRect.
    frequencyTable = new float[static_cast<size_t>(points)];
    curve = new float[static_cast<size_t>(points)];
    const float minimum = static_cast<float>(minFrequency);
    const float octaveSpan = std::log(static_cast<float>(maxFrequency) / minimum) / std::log(2.0f);
    // One less than the number of points, so the first column has the minimum and the last the
    // maximum, apart from rounding. With 301 points the step is 1 / 300.
    const float step = 1.0f / static_cast<float>(points - 1);
    float u = 0.0f;
    for (int64_t i = 0; i < points; ++i) {
        frequencyTable[i] = frequencyCurve(u, minimum, octaveSpan);
        curve[i] = 1.0f;
        u += step;
    }
    // A frequency that the table does not enclose gets -1 and no line, such as 10 when the range
    // starts at 20.
    for (int64_t g = 0; g < 29; ++g) gridColumns[g] = findFrequencyIndex(kGridFrequencies[g]);
}

CParamEqView2::CParamEqView2(const CParamEqView2& o)
    : CControl(o), minFrequency(o.minFrequency), maxFrequency(o.maxFrequency), viewRect(o.viewRect),
      plotRect(o.plotRect), points(o.points), bandCount(o.bandCount), firstParam(o.firstParam),
      backgroundBitmap(o.backgroundBitmap), editedParameter(o.editedParameter), paramCount(o.paramCount),
      backgroundColour(o.backgroundColour), curveColour(o.curveColour), fillColour(o.fillColour),
      fillEnabled(o.fillEnabled), frequencyTable(nullptr), gridColumns{}, curve(nullptr),
      selectedBand(o.selectedBand), lastPoint(o.lastPoint), editOpen{}, gainScale(o.gainScale),
      mouseInside(o.mouseInside), doubleClickEdit(o.doubleClickEdit), selecting(false) {
    // The bands are copies of the original's (a member array cannot be copy-initialised one by one).
    for (int64_t i = 0; i < kMaxBands; ++i) {
        // Bands cannot be assigned, so each default-built one is destroyed and built again in the
        // same place. This covers the slots beyond bandCount too, as the members' destructors will
        // run for them all.
        bands[i].~CFilterControl();
        new (&bands[i]) CFilterControl(o.bands[i]);
    }
    std::copy(o.gridColumns, o.gridColumns + kGridSlots, gridColumns);
    std::copy(o.editOpen, o.editOpen + CFilterShape::kParamsPerBand, editOpen);
    if (o.frequencyTable) {
        frequencyTable = new float[static_cast<size_t>(points)];
        std::memcpy(frequencyTable, o.frequencyTable, sizeof(float) * static_cast<size_t>(points));
    }
    if (o.curve) {
        curve = new float[static_cast<size_t>(points)];
        std::memcpy(curve, o.curve, sizeof(float) * static_cast<size_t>(points));
    }
    // The copied bands still point at the original's table and scale, which would dangle once that
    // view is gone. If the original had no table, null is set here.
    for (int64_t b = 0; b < kMaxBands; ++b) {
        bands[b].table = frequencyTable;
        bands[b].gainScale = &gainScale;
    }
}

CParamEqView2::~CParamEqView2() {
    // The bands borrow this table and do not free it, so it is released once, here.
    delete[] frequencyTable;
    delete[] curve;
    frequencyTable = nullptr;
    curve = nullptr;
    // The bands go with the members.
}

// --- values from the editor ---------------------------------------------------------------------------

void CParamEqView2::setParam(int64_t index, float v) {
    BONGROVE_ASSERT_VIEW_THREAD(threadCheck);
    // Parameters lie band after band. With five fields to a band and firstParam 100, index 112
    // gives k 12, which is band 2, field 2, the gain.
    const int64_t k = index - firstParam;
    if (k < 0 || k >= paramCount) return;
    bands[k / CFilterShape::kParamsPerBand].setParam(k % CFilterShape::kParamsPerBand, v);
    // Only a redraw is requested; the response is computed when the curve is drawn, so several
    // changes before that cost one computation.
    invalid();
}

void CParamEqView2::setFillColour(const CColor& colour, bool enabled) {
    fillColour = colour;
    fillEnabled = enabled;
    setDirty(true);
}

// Finds the column whose entry is at or just below f, so the lines fall on the column to the left.
// The last entry only serves as an upper bound: a frequency equal to it or above gives -1.
int64_t CParamEqView2::findFrequencyIndex(float f) const {
    if (!frequencyTable) return -1;
    for (int64_t i = 0; i + 1 < points; ++i)
        if (frequencyTable[i] == f || (frequencyTable[i] < f && f < frequencyTable[i + 1])) return i;
    return -1;
}

// --- drawing ------------------------------------------------------------------------------------------

double CParamEqView2::yOf(float gain) const {
    // Keeps coordinates that are not finite out of the path. The middle is also the line from
    // which the fill is drawn.
    const double y = gainScale.toPosition(gain);
    return std::isfinite(y) ? y : (plotRect.top + plotRect.bottom) / 2.0;
}

void CParamEqView2::drawCurve(CDrawContext* context) {
    if (!frequencyTable || !curve) return;
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setLineWidth(1.0);
    bool first = true;
    for (int64_t b = 0; b < bandCount; ++b) {
        CFilterControl& band = bands[b];
        if (band.state <= 0) continue;
        // The result can be ignored: false means that nothing changed or that values are still
        // missing, and in both cases the band's last curve is used.
        band.computeResponse();
        const float* r = band.response();
        // A shorter response would be read past its end by the copy below.
        if (!r || band.points() < points) continue;
        if (first) {
            // The first active band replaces what the last drawing left in curve and the later
            // ones multiply into it, as filters in series do: 2.0 and 0.5 in one column give 1.0.
            std::memcpy(curve, r, sizeof(float) * static_cast<size_t>(points));
            first = false;
        } else {
            band.multiplyInto(curve);
        }
    }
    // With no band active the sum is a flat line at gain 1, not the curve of the last drawing.
    if (first) std::fill(curve, curve + points, 1.0f);

    const double left = plotRect.left;
    if (fillEnabled) {
        context->setFrameColor(fillColour);
        const double mid = (plotRect.top + plotRect.bottom) / 2.0;
        // The fill is one vertical line for each column, drawn before the curve so that the curve
        // stays on top.
        for (int64_t i = 0; i < points; ++i) {
            const double x = left + static_cast<double>(i);
            context->drawLine(CPoint(x, mid), CPoint(x, yOf(curve[i])));
        }
    }
    context->setFrameColor(curveColour);
    context->moveTo(CPoint(left, yOf(curve[0])));
    for (int64_t i = 1; i < points; ++i) context->lineTo(CPoint(left + static_cast<double>(i), yOf(curve[i])));
}

void CParamEqView2::draw(CDrawContext* context) {
    setDirty(false);
    context->setLineWidth(1.0);
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    if (backgroundBitmap) {
        backgroundBitmap->draw(context, viewRect);
    } else {
        context->setFillColor(backgroundColour);
        context->setFrameColor(backgroundColour);
        context->drawRect(viewRect, kDrawStroked);
        context->drawRect(viewRect, kDrawFilled);
    }
    if (frequencyTable) {
        const double h = plotRect.bottom - plotRect.top;
        context->setFrameColor(kGainLineColour);
        for (double share : {0.75, 0.25}) {
            // The lines for normalised gain 0.75 and 0.25, cut to whole pixels. A plot from 10 to
            // 210 has them at 60 and 160.
            const double y = std::trunc(plotRect.bottom - share * h);
            context->drawLine(CPoint(plotRect.left, y), CPoint(plotRect.right, y));
        }
        context->setFrameColor(kGridColour);
        for (int64_t g = 0; g < kGridSlots; ++g) {
            if (gridColumns[g] < 0) continue;
            const double x = plotRect.left + static_cast<double>(gridColumns[g]);
            context->drawLine(CPoint(x, plotRect.top), CPoint(x, plotRect.bottom));
        }
        drawCurve(context);
        // Handles come last and so lie over the grid and the curve. Bands that are off show none.
        for (int64_t b = 0; b < bandCount; ++b) {
            const CFilterControl& band = bands[b];
            if (band.state <= 0) continue;
            context->setLineWidth(band.highlighted ? 3.0 : 1.0);
            context->setFrameColor(mouseInside ? kHandleInside : kHandleOutside);
            context->drawEllipse(band.handleRect, kDrawStroked);
        }
    }
    setDirty(false);
}

// --- reports ------------------------------------------------------------------------------------------

float CParamEqView2::fieldValue(int64_t b, int64_t field) const {
    // Gives the normalised form that the listener receives. The state is converted from the band's
    // present state, so a change has to be stored before it is reported.
    const CFilterControl& band = bands[b];
    switch (field) {
    case CFilterShape::kState:
        return stepValue(band.state);
    case CFilterShape::kFrequency:
        return band.frequencyValue;
    case CFilterShape::kGain:
        return band.gainValue;
    case CFilterShape::kBandwidth:
        return band.bandwidthValue;
    default:
        return 0.0f;
    }
}

void CParamEqView2::reportParameter(int64_t b, int64_t field) {
    if (!listener) return;
    // Parameter and value are set before the call because the listener is handed nothing but this
    // view.
    editedParameter = firstParam + CFilterShape::kParamsPerBand * b + field;
    value = fieldValue(b, field);
    listener->valueChanged(this);
}

void CParamEqView2::beginField(int64_t b, int64_t field) {
    if (!listener) return;
    // The flag is kept by field and not by band, which is enough because one band is edited at a
    // time; selectedBand tells which.
    editOpen[field] = true;
    editedParameter = firstParam + CFilterShape::kParamsPerBand * b + field;
    listener->controlBeginEdit(this);
}

void CParamEqView2::endField(int64_t b, int64_t field) {
    if (!listener) return;
    editOpen[field] = false;
    editedParameter = firstParam + CFilterShape::kParamsPerBand * b + field;
    listener->controlEndEdit(this);
}

// Shares valueChanged with the parameter reports. While selecting is true, editedParameter holds a
// band number and not a parameter index, so the flag has to be cleared again before the next real
// report.
void CParamEqView2::reportHover(int64_t b, bool on) {
    if (!listener) return;
    selecting = true;
    editedParameter = b;
    value = on ? 1.0f : 0.0f;
    listener->valueChanged(this);
    selecting = false;
}

// The same channel as the hover report, with a value chosen by the caller.
void CParamEqView2::reportSelection(int64_t b, float v) {
    if (!listener) return;
    selecting = true;
    editedParameter = b;
    value = v;
    listener->valueChanged(this);
    selecting = false;
}

// --- mouse --------------------------------------------------------------------------------------------

int64_t CParamEqView2::bandAt(const CPoint& where) const {
    // Where handles overlap, the band with the lowest number is taken.
    for (int64_t b = 0; b < bandCount; ++b)
        if (inHandle(bands[b].handleRect, where)) return b;
    return -1;
}

void CParamEqView2::resetBandwidth(CFilterControl& band) {
    band.setBandwidthValue(CFilterShape::kDefaultBandwidth);
}

void CParamEqView2::setBandState(CFilterControl& band, int64_t state) {
    // An equal state leaves the band clean. Otherwise state, stateValue and dirty change together,
    // or the next drawing would show the curve of the former state.
    if (band.state == state) return;
    band.state = state;
    band.stateValue = stepValue(state);
    band.dirty = true;
}

bool CParamEqView2::hitTest(const CPoint& where, const CButtonState& buttons) {
    // A gesture in progress claims every position, so a drag goes on when the pointer leaves the
    // handle or the view.
    if (selectedBand >= 0) return true;
    if (!(where.x >= viewRect.left && where.x <= viewRect.right && where.y >= viewRect.top &&
          where.y <= viewRect.bottom))
        return false;
    // A double click counts anywhere in the view, because on free ground it switches a band on.
    // Other presses count only on a handle.
    if ((buttons & kDoubleClick) && (buttons & kLButton)) return true;
    return bandAt(where) >= 0;
}

void CParamEqView2::endOpenEdits() {
    // Ends exactly the edits that were begun, which differ by gesture: bandwidth for the right
    // button, frequency and gain for the left.
    if (selectedBand >= 0)
        for (int64_t f = 0; f < CFilterShape::kParamsPerBand; ++f)
            if (editOpen[f]) endField(selectedBand, f);
    // endField returns without clearing its flag when there is no listener, so the flags are
    // cleared here in any case.
    for (bool& open : editOpen) open = false;
    selectedBand = -1;
    setDirty(true);
}

CMouseEventResult CParamEqView2::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // A press during a drag (another button) first closes the drag's brackets.
    if (selectedBand >= 0) endOpenEdits();
    for (bool& open : editOpen) open = false;
    // Has to come before the search for a handle, since a double click is also valid where there
    // is none.
    if (doubleClickEdit && (buttons & kDoubleClick) && (buttons & kLButton)) return editByDoubleClick(where);
    const int64_t b = bandAt(where);
    if (b < 0) return kMouseEventNotHandled;
    selectedBand = b;
    CFilterControl& band = bands[b];
    if (!(buttons & kAlt)) {
        // The edits begun here stay open across all moves until the button is released, so the
        // listener can treat the drag as one change.
        if (buttons & kRButton) beginField(b, CFilterShape::kBandwidth);
        if (buttons & kLButton) {
            beginField(b, CFilterShape::kFrequency);
            beginField(b, CFilterShape::kGain);
        }
        // The bandwidth drag measures from this point and this value, not from the previous move.
        band.anchorPoint = where;
        band.anchorBandwidth = band.bandwidthValue;
        lastPoint = where;
        return kMouseEventHandled;
    }
    // A press with Alt switches the band off. The state is changed first, as the report reads it
    // back from the band, and the edit is begun and ended at once because no drag follows.
    setBandState(band, CFilterShape::kOff);
    resetBandwidth(band);
    beginField(b, CFilterShape::kState);
    reportParameter(b, CFilterShape::kState);
    endField(b, CFilterShape::kState);
    // The band is off and hidden now: it takes no drag, should Alt be let go with the button held.
    selectedBand = -1;
    return kMouseEventHandled;
}

CMouseEventResult CParamEqView2::editByDoubleClick(const CPoint& where) {
    for (int64_t b = 0; b < bandCount; ++b) {
        CFilterControl& band = bands[b];
        // The first loop handles a double click on an active handle, which switches that band off.
        // Bands already off are passed over, so their hidden handles do not take the click.
        if (!inHandle(band.handleRect, where) || band.state == 0) continue;
        setBandState(band, CFilterShape::kOff);
        resetBandwidth(band);
        selectedBand = b;
        beginField(b, CFilterShape::kState);
        reportParameter(b, CFilterShape::kState);
        endField(b, CFilterShape::kState);
        return kMouseEventHandled;
    }
    // On free ground the first band that is off is used. When all are in use, the click is taken
    // but changes nothing.
    int64_t b = -1;
    for (int64_t i = 0; i < bandCount && b < 0; ++i)
        if (bands[i].state == 0) b = i;
    if (b < 0) return kMouseEventHandled;
    selectedBand = b;
    CFilterControl& band = bands[b];
    // A copy, because setHandlePosition limits the point in place and where is constant.
    CPoint p = where;
    band.setHandlePosition(p);
    resetBandwidth(band);
    using F = CFilterShape;
    for (int64_t f : {F::kFrequency, F::kGain, F::kBandwidth, F::kState}) beginField(b, f);
    // Position and bandwidth are reported before the state, so the listener has them by the time
    // the band is switched on. All four edits are open around the reports.
    for (int64_t f : {F::kFrequency, F::kGain, F::kBandwidth}) reportParameter(b, f);
    setBandState(band, CFilterShape::kBell);
    reportParameter(b, F::kState);
    for (int64_t f : {F::kFrequency, F::kGain, F::kBandwidth, F::kState}) endField(b, f);
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CParamEqView2::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    for (int64_t b = 0; b < bandCount; ++b) {
        CFilterControl& band = bands[b];
        // The selected band counts as touched even when the pointer has left its handle, so its
        // highlight does not flicker during a drag. Only changes are reported.
        const bool on = inHandle(band.handleRect, where) || b == selectedBand;
        if (on == band.highlighted) continue;
        band.highlighted = on;
        setDirty(true);
        reportHover(b, on);
    }
    const int64_t s = selectedBand;
    if (s < 0) return kMouseEventHandled;
    CFilterControl& band = bands[s];
    // Compared as a whole below, so a move with both buttons or with a modifier key held changes
    // no parameter.
    const int32_t state = buttons;
    if (state == kRButton) {
        band.dirty = true;
        // Right and up widen the band. Moving 40 right and 20 up gives (40 + 20) × 0.005 = 0.3, so
        // 0.2 becomes 0.5. Measuring from the press keeps rounding from adding up, and a return to
        // the start restores the old value.
        const double change =
            ((where.x - band.anchorPoint.x) - (where.y - band.anchorPoint.y)) * kBandwidthPerPixel;
        const float bw = clampUnit(static_cast<float>(static_cast<double>(band.anchorBandwidth) + change));
        band.setBandwidthValue(bw);
        reportParameter(s, CFilterShape::kBandwidth);
        setDirty(true);
    } else if (state == kLButton) {
        // The limited copy sets the band, while the caller's point stays as it was.
        CPoint p = where;
        band.setHandlePosition(p);
        reportParameter(s, CFilterShape::kFrequency);
        reportParameter(s, CFilterShape::kGain);
        lastPoint = p;
        setDirty(true);
    }
    return kMouseEventHandled;
}

CMouseEventResult CParamEqView2::onMouseUp(CPoint&, const CButtonState&) {
    // Also harmless without a selection: then it clears the flags and asks for a redraw.
    endOpenEdits();
    return kMouseEventHandled;
}

bool CParamEqView2::onWheel(const CPoint& where, const float& distance, const CButtonState&) {
    // During a drag the wheel would take the selection from the dragged band: it does nothing then.
    if (selectedBand >= 0) return true;
    for (int64_t b = 0; b < bandCount; ++b) {
        CFilterControl& band = bands[b];
        if (!inHandle(band.handleRect, where)) continue;
        // Selected just for the length of this edit. The loop goes on afterwards, so each band
        // whose handle lies under the pointer is changed.
        selectedBand = b;
        beginField(b, CFilterShape::kBandwidth);
        // With the increment of 0.05 from the constructor, a distance of 1 takes 0.30 to 0.35, and
        // the result is held within 0 to 1.
        const float bw = clampUnit(static_cast<double>(band.bandwidthValue + distance * getWheelInc()));
        band.setBandwidthValue(bw);
        reportParameter(b, CFilterShape::kBandwidth);
        setDirty(true);
        endField(b, CFilterShape::kBandwidth);
        // If the selection stayed, hitTest would claim every position and the next move with a
        // button held would drag this band.
        selectedBand = -1;
    }
    return true;
}

CMouseEventResult CParamEqView2::onMouseEntered(CPoint&, const CButtonState&) {
    // Handles are drawn in the inside colour from now until the pointer leaves.
    mouseInside = true;
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CParamEqView2::onMouseExited(CPoint&, const CButtonState&) {
    mouseInside = false;
    // No move follows outside the view: a handle left from here loses its highlight and its label now
    // (the band of a drag keeps it until the release).
    for (int64_t b = 0; b < bandCount; ++b) {
        CFilterControl& band = bands[b];
        // Only highlighted bands are reported, so the listener gets one off report for each on
        // report.
        if (!band.highlighted || b == selectedBand) continue;
        band.highlighted = false;
        reportHover(b, false);
    }
    setDirty(true);
    return kMouseEventHandled;
}
