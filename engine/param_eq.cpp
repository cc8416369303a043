#include "engine/param_eq.h"

#include <algorithm>
#include <cmath>

CParamEq::CParamEq()
    : bandCount(0), bands(nullptr), firstParam(-1), minFrequency(0.0f), maxFrequency(0.0f), octaveSpan(0.0f),
      sampleRate(44100.0f), paramCount(0), params(nullptr), dirty(nullptr), anyDirty(false),
      initialised(false), referencePath(false) {}

CParamEq::~CParamEq() {
    releaseBands();
}

void CParamEq::releaseBands() {
    delete[] bands;
    delete[] params;
    delete[] dirty;
    bands = nullptr;
    params = nullptr;
    dirty = nullptr;
}

void CParamEq::init(int64_t numBands, int64_t firstParameter, float minimumHz, float maximumHz) {
    releaseBands();
    bandCount = numBands;
    bands = new CBiquad[static_cast<size_t>(numBands)];
    firstParam = firstParameter;
    minFrequency = minimumHz;
    maxFrequency = maximumHz;
    paramCount = kParamsPerBand * numBands;
    params = new float[static_cast<size_t>(paramCount)];
    dirty = new uint8_t[static_cast<size_t>(numBands)];
    static const float defaults[kParamsPerBand] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    for (int64_t b = 0; b < numBands; ++b) {
        std::copy(defaults, defaults + kParamsPerBand, params + b * kParamsPerBand);
        dirty[b] = 0;
    }
    octaveSpan = eqOctaveSpan(minimumHz, maximumHz);
    initialised = true;
}

bool CParamEq::setParam(int64_t index, float value) {
    const int64_t i = index - firstParam;
    if (!initialised || i < 0 || i >= paramCount) return false;
    const float stored = i % kParamsPerBand == kGain ? static_cast<float>(gainScale.toPlain(value)) : value;
    if (stored == params[i]) return true;
    params[i] = stored;
    dirty[i / kParamsPerBand] = 1;
    anyDirty = true;
    return true;
}

bool CParamEq::update(bool force) {
    bool any = false;
    for (int64_t b = 0; b < bandCount; ++b) {
        if (!force && !dirty[b]) continue;
        dirty[b] = 0;
        any = true;
        const float* p = params + b * kParamsPerBand;
        const int64_t state = stepOf(p[kState]);
        const float gain = std::max(0.001f, p[kGain]);
        CBiquad& band = bands[b];
        if (state == 0) {
            band.switchOff();
            band.reset();
        } else if (state == 1) {
            const float width = eqBandwidth(p[kBandwidth]);
            const float frequency = frequencyCurve<double>(p[kFrequency], minFrequency, octaveSpan);
            const float q = 1.0f / std::max(0.0001f, width);
            band.designPeak(sampleRate, frequency, q, gain);
        } else {
            band.switchOff(); // off, but the filter keeps its history
        }
    }
    return any;
}

void CParamEq::process(float* samples, int64_t count) {
    constexpr int64_t kMaxStages = 16;
    CBiquad* stages[kMaxStages];
    int64_t n = 0;
    for (int64_t b = 0; b < bandCount; ++b) {
        if (bands[b].getType() == CBiquad::kOff) continue;
        for (CBiquad* s = &bands[b]; s; s = s->chainedStage()) {
            if (n == kMaxStages || referencePath) {
                processByBands(samples, count);
                return;
            }
            stages[n++] = s;
        }
    }
    if (n == 0) return;
    for (int64_t i = 0; i < count; ++i) {
        float x = samples[i];
        for (int64_t k = 0; k < n; ++k) x = stages[k]->processSample(x);
        samples[i] = x;
    }
    for (int64_t k = 0; k < n; ++k) stages[k]->syncHistory();
}

void CParamEq::processByBands(float* samples, int64_t count) {
    for (int64_t b = 0; b < bandCount; ++b)
        if (bands[b].getType() != CBiquad::kOff) bands[b].process(samples, count);
}

void CParamEq::reset() {
    for (int64_t b = 0; b < bandCount; ++b) bands[b].reset();
}
