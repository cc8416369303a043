#pragma once

#include "engine/denormal.h"
#include "engine/filter.h"

#include <cstdint>

// One-pole lowpass (or highpass, mode 1) for parameter smoothing, the hit detector and the
// reverb's damping. Passes its input unchanged until a cutoff is set.
class COnePoleFilter : public IApCore, public IFilter {
public:
    COnePoleFilter();

    // Inline, so that the per-sample smoothers of a block loop cost no call.
    float process(float x) override {
        state = flushDenormal(static_cast<float>(static_cast<double>(x) * a0 + static_cast<double>(state) * b1));
        return mode == 1 ? x - state : state;
    }
    void setSampleRate(float hz) override;
    void setTime(float) override {}
    void setGain(float) override {}
    int64_t getType() override { return type; }
    void setCutoff(float hz) override;

    void processBlock(float* buffer, int64_t count);
    // Clears the state (the filter then starts from silence).
    void reset() { state = 0.0f; }

    double a0;         // input coefficient, 1 - b1
    double b1;         // feedback coefficient
    float state;       // last output of the lowpass
    double sampleRate; // Hz
    int64_t mode;      // 1 highpass, anything else lowpass
};
