/*
 * Computes the gain curve of one equaliser band over a table of frequencies and, for a band shown
 * on a plot, keeps a draggable handle in step with it. Setters store a value, derive what the
 * curve needs and mark the shape dirty; computeResponse later turns that state into the curve in
 * channel 0, which multiplyInto folds into a product of several bands. The table is either owned,
 * from initLinearTable, or borrowed, through init, and one of the two has to run before a curve
 * can be computed. The handle version overrides the frequency and gain setters, so setParam moves
 * the handle too.
 */
#include "editor/views/filter_shape.h"

#include "editor/views/stopwatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// NaN becomes 0, then the value is limited to 0..1.
float safeNormalised(float v) {
    // The test is negated because every comparison with NaN is false: NaN fails v > 0 and leaves
    // here along with zero and the negatives.
    if (!(v > 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// Guards the two values that computeResponse divides by, directly or through a square root.
bool positiveFinite(float v) {
    return v > 0.0f && std::isfinite(v);
}

// The shelves' width term. A bandwidth of 0.2105 has the root 0.4588 and gives about 1.188, the s
// that goes with k 0.5.
float shelfTerm(float bandwidth) {
    return std::sqrt(bandwidth) * 1.5f + 0.5f;
}
} // namespace

// --- CFilterShape ---------------------------------------------------------------------------------

CFilterShape::CFilterShape()
    : state(kOff), gainFactor(1.0f), frequency(0.0f), k(0.5f), s(1.1882472f), stateValue(0.0f),
      gainValue(0.0f), frequencyValue(0.0f), bandwidthValue(kDefaultBandwidth), ownTable(nullptr),
      ownTableLength(0), table(nullptr), minFrequency(0.0f), maxFrequency(0.0f), octaves(0.0f),
      dirty(false) {}

// The buffer base starts empty and is filled below. A borrowed table is shared with the original,
// while an owned one is duplicated.
CFilterShape::CFilterShape(const CFilterShape& o)
    : CBuffer(), state(o.state), gainFactor(o.gainFactor), frequency(o.frequency), k(o.k), s(o.s),
      stateValue(o.stateValue), gainValue(o.gainValue), frequencyValue(o.frequencyValue),
      bandwidthValue(o.bandwidthValue), ownTable(nullptr), ownTableLength(0), table(o.table),
      minFrequency(o.minFrequency), maxFrequency(o.maxFrequency), octaves(o.octaves), dirty(o.dirty) {
    if (o.ownTable && o.ownTableLength > 0) {
        ownTable = new float[static_cast<size_t>(o.ownTableLength)];
        ownTableLength = o.ownTableLength;
        std::memcpy(ownTable, o.ownTable, sizeof(float) * static_cast<size_t>(ownTableLength));
    }
    // Without this the copy would read the original's own table, which goes when the original
    // does. If both pointers are null, the copy's stay null as well.
    if (o.table == o.ownTable) table = ownTable;
    if (o.channelCount() > 0) {
        CBuffer::resize(o.frameCount(), o.channelCount());
        for (int64_t c = 0; c < o.channelCount(); ++c)
            std::memcpy(channels()[c], o.channels()[c], sizeof(float) * static_cast<size_t>(o.frameCount()));
    }
}

CFilterShape::~CFilterShape() {
    releaseOwnTable();
}

// Clears table only where it points at the memory about to go; a borrowed table stays in place. A
// second call does nothing, as deleting null is allowed.
void CFilterShape::releaseOwnTable() {
    if (table == ownTable) table = nullptr;
    delete[] ownTable;
    ownTable = nullptr;
    ownTableLength = 0;
}

void CFilterShape::setGain(float value) {
    if (value == gainFactor) return;
    gainFactor = value;
    dirty = true;
}

void CFilterShape::setFrequency(float value) {
    if (value == frequencyValue) return;
    frequencyValue = value;
    // With a minimum of 20 and 10 octaves, the value 0.5 gives 20 × 2^5 = 640. Both inputs come
    // from initLinearTable.
    frequency = frequencyCurve(value, minFrequency, octaves);
    dirty = true;
}

// Derives k and s together, although the bell reads only k and the shelves only s, so a later
// change of state finds its term ready. Bandwidth 1 gives 2.0 for both.
void CFilterShape::setBandwidthValue(float value) {
    if (value == bandwidthValue) return;
    bandwidthValue = value;
    k = eqBandwidth(value);
    s = shelfTerm(value);
    dirty = true;
}

void CFilterShape::setParam(int64_t field, float value) {
    if (field < kState || field > kBandwidth) return;
    value = safeNormalised(value);
    switch (field) {
    case kState: {
        // The value is reduced to a state and stateValue is rebuilt from that state, so what is
        // stored is the state's own value and not the one that came in. A value that maps to the
        // present state does not cause a new computation.
        const int64_t newState = stepOf(value);
        if (newState != state) {
            state = newState;
            stateValue = stepValue(newState);
            dirty = true;
        }
        break;
    }
    case kFrequency:
        // A virtual call, as is setGain below: the handle version takes the value as a plot
        // position, the plain shape as the input of its own formula.
        setFrequency(value);
        break;
    case kGain:
        setGain(value);
        break;
    case kBandwidth:
        setBandwidthValue(value);
        break;
    }
}

bool CFilterShape::computeResponse() {
    if (!dirty) return false;
    float* out = channelCount() > 0 ? firstChannel() : nullptr;
    if (!out || !table) return false;
    // A band switched on before its frequency or gain arrived keeps the response it has.
    if (!positiveFinite(frequency) || !positiveFinite(gainFactor)) return false;
    // Cleared only after all the checks above, so a shape that lacks a table or a valid value
    // stays dirty and is tried again at the next call.
    dirty = false;
    // The root of the gain enters the bell twice, once multiplied and once divided. With gain 4, A
    // is 2; at the centre w is 1 and u is 0, so num / den is (2k)² / (k/2)² = 16, and its root is
    // the gain again.
    const float A = std::sqrt(gainFactor);
    const float f0 = frequency;
    // The loops run over the response length and index the table with it, so the table must hold
    // at least that many entries.
    const int64_t n = frameCount();
    switch (state) {
    case kBell:
        for (int64_t i = 0; i < n; ++i) {
            const float w = table[i] / f0;
            const float u = sqr(1.0f - w * w);
            const float num = u + sqr(k * A * w);
            const float den = u + sqr(k * w / A);
            out[i] = std::sqrt(num / den);
        }
        break;
    // With gain 4 the curve tends to 1 far below f0, is 2 at f0, where numerator and denominator
    // are equal, and tends to 4 far above.
    case kHighShelf:
        for (int64_t i = 0; i < n; ++i) {
            const float W = sqr(table[i] / f0);
            const float sAW = s * s * A * W;
            const float ratio = (sqr(1.0f - A * W) + sAW) / (sqr(A - W) + sAW);
            out[i] = static_cast<float>(static_cast<double>(A) * std::sqrt(static_cast<double>(ratio)));
        }
        break;
    // The high shelf's fraction turned over: gain 4 now gives nearly 4 far below f0, 2 at f0 and
    // nearly 1 far above.
    case kLowShelf:
        for (int64_t i = 0; i < n; ++i) {
            const float W = sqr(table[i] / f0);
            const float sAW = s * s * A * W;
            const float ratio = (sqr(A - W) + sAW) / (sqr(1.0f - A * W) + sAW);
            out[i] = static_cast<float>(static_cast<double>(A) * std::sqrt(static_cast<double>(ratio)));
        }
        break;
    // An off band keeps its old curve and still counts as computed; callers have to leave it out
    // by its state.
    default:
        break;
    }
    return true;
}

// One is neutral in a product, so a curve not yet computed changes nothing in multiplyInto. The
// dirty flag is left as it is.
void CFilterShape::resetResponse() {
    if (channelCount() > 0) std::fill(firstChannel(), firstChannel() + frameCount(), 1.0f);
}

// Uses the curve as it stands, so computeResponse has to come first. The array must hold
// frameCount() values.
void CFilterShape::multiplyInto(float* array) const {
    if (!array || channelCount() <= 0) return;
    for (int64_t i = 0; i < frameCount(); ++i) array[i] *= firstChannel()[i];
}

void CFilterShape::initLinearTable(float minimum, float maximum, float step, float fallbackMinimum) {
    gainFactor = 1.0f;
    frequency = 0.0f;
    stateValue = 0.0f;
    bandwidthValue = kDefaultBandwidth;
    k = 0.5f;
    s = 1.1882472f;
    minFrequency = minimum;
    maxFrequency = maximum;
    releaseOwnTable();
    octaves = 0.0f;
    // The maximum itself is left out: 0 to 1000 in steps of 100 gives 10 entries, 0 to 900, and 0
    // to 1050 gives 11. A zero step makes this infinite or NaN, which the checks below reject
    // before the conversion to an integer.
    const float entries = std::ceil((maximum - minimum) / step);
    // The octave count needs the logarithm of maximum / base, so a minimum of 0 is replaced by the
    // fallback.
    const float base = minimum == 0.0f && fallbackMinimum > 0.0f ? fallbackMinimum : minimum;
    // No table for a step that is not positive, an empty or inverted range, or no positive minimum.
    if (!(step > 0.0f) || !(maximum > minimum) || !(base > 0.0f) || !std::isfinite(entries) ||
        !std::isfinite(maximum) || entries > static_cast<float>(kMaxLinearTableEntries)) {
        CBuffer::resize(0, 1);
        return;
    }
    ownTableLength = static_cast<int64_t>(entries);
    ownTable = new float[static_cast<size_t>(ownTableLength)];
    // Starts at the minimum given, even where base differs. An entry of 0 is acceptable, since
    // table values are divided by f0 and not the other way round.
    float f = minimum;
    for (int64_t i = 0; i < ownTableLength; ++i) {
        ownTable[i] = f;
        f += step;
    }
    table = ownTable;
    resize(ownTableLength, 1);
    resetResponse();
    minFrequency = base;
    // With minimum 0, fallback 20 and maximum 20480 the ratio is 1024, which is 10 octaves.
    octaves = static_cast<float>(std::log(static_cast<double>(maximum / base)) / std::log(2.0));
}

// --- CFilterControl -------------------------------------------------------------------------------

CFilterControl::CFilterControl()
    : CFilterShape(), handleRect(-1, -1, -1, -1), plotRect(0, 0, 0, 0), handlePoint(-1, -1),
      anchorPoint(0, 0), handleWidth(0), handleHeight(0), halfWidth(0), halfHeight(0),
      anchorBandwidth(0.0f), gainScale(nullptr), highlighted(false) {}

CFilterControl::CFilterControl(const CFilterControl& o)
    : CFilterShape(o), handleRect(o.handleRect), plotRect(o.plotRect), handlePoint(o.handlePoint),
      anchorPoint(o.anchorPoint), handleWidth(o.handleWidth), handleHeight(o.handleHeight),
      halfWidth(o.halfWidth), halfHeight(o.halfHeight), anchorBandwidth(o.anchorBandwidth),
      gainScale(o.gainScale), highlighted(o.highlighted) {}

void CFilterControl::init(int64_t width, int64_t height, const VSTGUI::CRect& plot, const float* newTable) {
    handleWidth = width;
    handleHeight = height;
    halfWidth = width / 2;
    halfHeight = height / 2;
    plotRect = plot;
    releaseOwnTable();
    table = newTable;
    const double w = plot.right - plot.left;
    const int64_t n = w > 0.0 && std::isfinite(w) ? static_cast<int64_t>(w) : 0;
    resize(n, 1);
    resetResponse();
    if (bandwidthValue != kDefaultBandwidth) {
        bandwidthValue = kDefaultBandwidth;
        k = 0.5f;
        s = 1.1882472f;
        dirty = true;
    }
}

// Turns a distance from the left edge into an index that is valid for both table and response.
// With 300 columns, 150.7 gives 150 and 300.0 gives 299. The limits are tested before the cast,
// since converting a double too large for the integer is undefined. An empty response also gives
// 0, so callers check frameCount() before they index.
int64_t CFilterControl::columnLimit(double column) const {
    const int64_t last = frameCount() - 1;
    if (last < 0 || !(column > 0.0)) return 0;
    const int64_t c = column >= static_cast<double>(last) ? last : static_cast<int64_t>(column);
    return c;
}

// The halves are whole numbers, so a handle 15 wide gets a rectangle 14 wide, 7 to each side of
// the point.
void CFilterControl::placeHandle() {
    handleRect = VSTGUI::CRect(handlePoint.x - static_cast<double>(halfWidth),
                               handlePoint.y - static_cast<double>(halfHeight),
                               handlePoint.x + static_cast<double>(halfWidth),
                               handlePoint.y + static_cast<double>(halfHeight));
    handleRect.normalize();
}

void CFilterControl::setFrequency(float value) {
    value = value > 0.0f ? (value > 1.0f ? 1.0f : value) : 0.0f;
    // Unlike the plain shape, this does not return early on an equal value: a new band has value 0
    // but its handle at -1, so even a first 0 has to place it.
    dirty = true;
    frequencyValue = value;
    const int64_t column = columnLimit(static_cast<double>(value) * (plotRect.right - plotRect.left));
    handlePoint.x = plotRect.left + static_cast<double>(column);
    placeHandle();
    // The frequency is read from the table at the handle's column. Without a table it keeps its
    // last value.
    if (table && frameCount() > 0) frequency = table[column];
}

void CFilterControl::setGain(float value) {
    value = value > 0.0f ? (value > 1.0f ? 1.0f : value) : 0.0f;
    dirty = true;
    gainValue = value;
    gainFactor = static_cast<float>(gainScale ? gainScale->toPlain(value)
                                              : eqGain(static_cast<double>(value)));
    // Screen y grows downwards, so value 1 is the top edge. In a plot from 10 to 210, 0.75 gives
    // 10 + 0.25 × 200 = 60.
    handlePoint.y = plotRect.top + (1.0 - static_cast<double>(value)) * (plotRect.bottom - plotRect.top);
    placeHandle();
}

// Changes the caller's point, so a caller that needs the original position passes a copy.
void CFilterControl::setHandlePosition(VSTGUI::CPoint& point) {
    dirty = true;
    if (!(point.x > plotRect.left)) point.x = plotRect.left; // also a NaN
    if (point.x > plotRect.right) point.x = plotRect.right;
    if (!(point.y > plotRect.top)) point.y = plotRect.top;
    if (point.y > plotRect.bottom) point.y = plotRect.bottom;
    handlePoint = point;
    placeHandle();
    const int64_t column = columnLimit(point.x - plotRect.left);
    if (table && frameCount() > 0) frequency = table[column];
    const double width = plotRect.right - plotRect.left;
    // Taken from the column and not from the exact x. In a plot 300 wide the right edge is column
    // 299 and gives 299 / 300.
    frequencyValue = width > 0.0 ? static_cast<float>(static_cast<double>(column) / width) : 0.0f;
    const double height = plotRect.bottom - plotRect.top;
    if (!(height > 0.0)) return; // a flat plot has no gain axis
    // The inverse of the placement in setGain: y 60 in a plot from 10 to 210 gives 0.75 again.
    gainValue = static_cast<float>(1.0 - (point.y - plotRect.top) / height);
    gainFactor = static_cast<float>(gainScale ? gainScale->fromPosition(point.y)
                                              : gainAtPosition(point.y, plotRect.bottom, height));
}
