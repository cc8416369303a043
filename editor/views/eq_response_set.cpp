/*
 * Multiplies the responses of the active bands into pooled buffers that several holders can share.
 * Values pass through setParameter, which only stores and flags them, and applyParameters, which
 * hands them to the bands; acquireResponse then returns the current product or computes a new one.
 * init has to run first, as it sets up the bands, the parameter arrays and the pool. Use counts
 * keep acquireResponse from overwriting a buffer that is still held.
 */
#include "editor/views/eq_response_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// The bands in state > 0, bit b for band b.
uint32_t activeMask(const CFilterShape* bands, int64_t count) {
    // Bands 0 and 2 active give 5. The band limit of 10 fits the 32 bits.
    uint32_t mask = 0;
    for (int64_t b = 0; b < count; ++b)
        if (bands[b].state > 0) mask |= 1u << b;
    return mask;
}
} // namespace

CEqResponseSet::CEqResponseSet()
    : buffers(nullptr), currentBuffer(-1), bufferCount(0), bufferFrames(0), firstParam(0), bandCount(0),
      responseLength(0), paramCount(0), paramValues(nullptr), paramChanged(nullptr), anyChanged(false) {}

CEqResponseSet::~CEqResponseSet() {
    destroyBuffers();
    delete[] paramValues;
    delete[] paramChanged;
}

void CEqResponseSet::init(int64_t numBuffers, int64_t numBands, int64_t firstParameter, float minimum,
                          float maximum, float step, float fallbackMinimum) {
    firstParam = firstParameter;
    bandCount = std::max<int64_t>(0, std::min(numBands, kMaxBands));
    for (int64_t b = 0; b < bandCount; ++b) bands[b].initLinearTable(minimum, maximum, step, fallbackMinimum);
    // Every band gets the same table settings, so the first band's length serves for all.
    responseLength = bandCount > 0 ? bands[0].ownTableLength : 0;
    paramCount = bandCount * CFilterShape::kParamsPerBand;
    // Needs paramCount from the line above, just as createBuffers needs responseLength.
    initParameters();
    createBuffers(numBuffers, responseLength);
}

void CEqResponseSet::initParameters() {
    delete[] paramValues;
    delete[] paramChanged;
    paramValues = new float[static_cast<size_t>(paramCount)];
    // The trailing parentheses clear the flags, so changes not yet applied are dropped here.
    paramChanged = new uint8_t[static_cast<size_t>(paramCount)]();
    for (int64_t p = 0; p < paramCount; ++p) {
        // The arrays run band by band: the quotient is the band and the remainder the setting
        // within it.
        const CFilterShape& shape = bands[p / CFilterShape::kParamsPerBand];
        float v = 0.0f;
        switch (p % CFilterShape::kParamsPerBand) {
        case CFilterShape::kState:
            v = stepValue(shape.state);
            break;
        case CFilterShape::kFrequency:
            v = shape.frequencyValue;
            break;
        case CFilterShape::kGain:
            v = shape.gainValue;
            break;
        case CFilterShape::kBandwidth:
            v = shape.bandwidthValue;
            break;
        default:
            break;
        }
        paramValues[p] = v;
    }
    anyChanged = false;
}

void CEqResponseSet::setParameter(int64_t index, float value) {
    const int64_t p = index - firstParam;
    if (p < 0 || p >= paramCount) return;
    // An equal value raises no flag; a NaN never compares equal, so it is flagged each time.
    if (value == paramValues[p]) return;
    paramValues[p] = value;
    paramChanged[p] = 1;
    anyChanged = true;
}

void CEqResponseSet::applyParameters(bool force) {
    for (int64_t p = 0; p < paramCount; ++p) {
        if (!force && !paramChanged[p]) continue;
        CFilterShape& band = bands[p / CFilterShape::kParamsPerBand];
        if (p % CFilterShape::kParamsPerBand == CFilterShape::kGain) {
            // A plain shape takes its gain as the factor itself.
            float v = paramValues[p];
            v = v > 0.0f ? (v > 1.0f ? 1.0f : v) : 0.0f; // also a NaN
            // The band keeps the normalised value beside the factor, and initParameters reads it
            // back. A value of 0.75 gives the factor 2, and 0.5 gives 1.
            band.gainValue = v;
            band.setGain(static_cast<float>(eqGain(static_cast<double>(v))));
        } else {
            band.setParam(p % CFilterShape::kParamsPerBand, paramValues[p]);
        }
        paramChanged[p] = 0;
    }
    anyChanged = false;
}

bool CEqResponseSet::computeInto(int64_t bufferIndex) {
    if (bufferIndex < 0 || bufferIndex >= bufferCount || !buffers) return false;
    CEqBuffer& target = buffers[bufferIndex];
    if (target.channelCount() <= 0) return false;
    float* out = target.firstChannel();
    // The shorter of the two lengths, so neither the buffer nor the table is overrun.
    const int64_t n = std::min(responseLength, target.frameCount());
    bool recomputed = false;
    bool first = true;
    // Recorded with the product so that acquireResponse can tell when the set of active bands has
    // changed.
    target.activeBands = activeMask(bands, bandCount);
    for (int64_t b = 0; b < bandCount; ++b) {
        CFilterShape& shape = bands[b];
        if (shape.state <= 0) continue;
        if (shape.computeResponse()) recomputed = true;
        const float* r = shape.response();
        if (!r || shape.frameCount() < n) continue;
        // The first response is copied and the later ones multiplied in, so the buffer needs no
        // filling with 1 beforehand. Samples of 0.5 and 2 from two bands give 1. With no active
        // band the old contents stay.
        if (first) {
            std::memcpy(out, r, sizeof(float) * static_cast<size_t>(n));
            first = false;
        } else {
            for (int64_t i = 0; i < n; ++i) out[i] *= r[i];
        }
    }
    return recomputed;
}

// Shares the current buffer while nothing has changed. If a holder still has buffer 0 when a band
// changes, the new product goes into another free buffer and the holder's data stays as it was.
CEqBuffer* CEqResponseSet::acquireResponse() {
    bool anyActive = false;
    bool anyDirty = false;
    for (int64_t b = 0; b < bandCount; ++b) {
        // Changes to a band that is off do not count, since it adds nothing to the product.
        if (bands[b].state <= 0) continue;
        anyActive = true;
        if (bands[b].dirty) anyDirty = true;
    }
    if (!anyActive) return nullptr;
    // A band switched off or on since the current product was made is a change as well.
    if (!anyDirty && currentBuffer >= 0 && currentBuffer < bufferCount &&
        buffers[currentBuffer].activeBands == activeMask(bands, bandCount)) {
        CEqBuffer* current = &buffers[currentBuffer];
        ++current->useCount;
        return current;
    }
    CEqBuffer* buffer = findFreeBuffer();
    if (!buffer) return nullptr;
    computeInto(buffer->index);
    // Every non-null result needs one releaseResponse, or the buffer stays taken.
    ++buffer->useCount;
    return buffer;
}

void CEqResponseSet::releaseResponse(CEqBuffer* buffer) {
    if (!buffer || !buffers) return;
    // Only a buffer of this pool.
    if (buffer < buffers || buffer >= buffers + bufferCount) return;
    if (buffer->useCount > 0) --buffer->useCount;
}

// Prefers the current buffer when nobody holds it, otherwise takes the first free one and makes it
// current. The use count is left for the caller to raise.
CEqBuffer* CEqResponseSet::findFreeBuffer() {
    if (currentBuffer >= 0 && currentBuffer < bufferCount && buffers[currentBuffer].useCount < 1)
        return &buffers[currentBuffer];
    for (int64_t i = 0; i < bufferCount; ++i)
        if (buffers[i].useCount < 1) {
            currentBuffer = i;
            return &buffers[i];
        }
    return nullptr;
}

void CEqResponseSet::createBuffers(int64_t count, int64_t frames) {
    // The old pool goes whatever its use counts say, so pointers acquired earlier must not be used
    // after this.
    destroyBuffers();
    if (count <= 0) return;
    buffers = new CEqBuffer[static_cast<size_t>(count)];
    bufferCount = count;
    bufferFrames = std::max<int64_t>(0, frames);
    for (int64_t i = 0; i < count; ++i) {
        buffers[i].index = i;
        // One channel is enough, as computeInto writes only the first.
        buffers[i].resize(bufferFrames, 1);
        buffers[i].useCount = 0;
    }
}

void CEqResponseSet::destroyBuffers() {
    delete[] buffers;
    buffers = nullptr;
    bufferCount = 0;
    bufferFrames = 0;
    // With −1, acquireResponse cannot take a buffer of the deleted pool for the current one.
    currentBuffer = -1;
}
