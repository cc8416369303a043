#pragma once

#include "engine/denormal.h"
#include "engine/iap_core.h"
#include "engine/ifilter.h"
#include "engine/peak_follower_run.h"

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
    float getState() const { return state; }
    // Sets the state: a jump to a value, with no steps between.
    void setState(float value) { state = value; }
    // A highpass (mode 1) or a lowpass (mode 0).
    void setHighpass(bool on) { mode = on ? 1 : 0; }
    bool isHighpass() const { return mode == 1; }
    double inputCoefficient() const { return a0; }
    double feedbackCoefficient() const { return b1; }
    double getSampleRate() const { return sampleRate; }
    // True when the lowpass's next step towards target gives its present state again, so that every
    // further step would too; never for a highpass.
    bool staysAt(float target) const;
    // A peak follower over in (into out) that falls through this lowpass from its present state;
    // last is the follower's previous output. takeFollowerState keeps the state a follower ended in.
    CPeakFollowerRun peakFollower(const float* in, float* out, float last) const {
        return CPeakFollowerRun(in, out, a0, b1, state, last);
    }
    void takeFollowerState(const CPeakFollowerRun& follower) { state = follower.getState(); }

    // The last output of the lowpass. Public: the silence checks' tests plant values in it.
    float state;

private:
    double a0;         // input coefficient, 1 - b1
    double b1;         // feedback coefficient
    double sampleRate; // Hz
    int64_t mode;      // 1 highpass, anything else lowpass
};
