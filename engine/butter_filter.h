#pragma once

#include "engine/denormal.h"
#include "engine/float_section.h"
#include "engine/precise_section.h"

#include <cstdint>

// Second-order Butterworth section (lowpass, highpass, bandpass or bypass) that can chain a second
// section for a four-pole response. Silent until a sample rate and a cutoff are set.
//
// No virtual destructor: chained stages are owned and deleted through their own type.
class CButterFilter {
public:
    enum Type : int64_t { kLowpass = 0, kHighpass = 1, kBandpass = 2, kBypass = 3 };

    CButterFilter();
    ~CButterFilter();

    CButterFilter(const CButterFilter&) = delete;
    CButterFilter& operator=(const CButterFilter&) = delete;

    // Stores this stage's type; takes effect at the next setCutoff or setSampleRate.
    void setType(int64_t newType);
    // Stores the rate, redesigns this stage, then the chained ones.
    void setSampleRate(float hz);
    // Cutoffs below 1 Hz are raised to 1 Hz; every stage takes the cutoff and is redesigned.
    void setCutoff(float hz);
    void setFourPole(bool on);
    // In place; the chained stage runs over the block first.
    void process(float* buffer, int64_t count);
    // Clears the history of this stage and of every chained stage.
    void reset();
    // One sample through this stage only, as process computes it (process then still copies the
    // float history into the double-precision section once per block; see syncHistory).
    float processSample(float sample) { return stepSection(*this, sample); }
    // What process does after a block in single precision: a later design in double precision
    // goes on from this history.
    void syncHistory() { syncSectionHistory(*this); }

    // Further operations of the section, kept on purpose: the plug-in's own filters leave them unused.
    bool isActive() const;
    void setPolePair(int64_t k, int64_t n);
    void setResonance(float r);
    void setup(int64_t newType, float newDamping, float newSquare, float hz);
    void processVariant(float* buffer, int64_t count);
    static void bandCentreCos(float& out, float f1, float f2, float rate);

    // Redesigns this stage only. A design too close to 0 Hz or to Nyquist for single precision
    // (see precise_section.h) is made and run in double precision; the float coefficients then hold
    // the rounded double design.
    void computeCoefficients();

    // The settings and design as last made.
    float getCutoff() const { return cutoff; }
    float getDamping() const { return damping; }
    float getSampleRate() const { return sampleRate; }
    int64_t getType() const { return type; }
    // The second section of a four-pole filter, or null.
    CButterFilter* chainedStage() const { return chained; }

    // First-order allpass records for processVariant: coefficient, then input and output history.
    struct AllpassRecord {
        float coefficient;
        float state[8];
    };

    // Public: the filter row (filter_row.h) runs the section on its coefficients, history and
    // precision in place of process, and tests plant values in them.
    float a0, a1, a2, b1, b2;
    float x0, x1, x2;
    float y1, y2;
    bool precise;            // this stage designs and runs in double precision
    CPreciseSection section; // its coefficients and output history

private:
    float cutoff;     // Hz, at least 1 once set
    float damping;    // multiplies k in the denominator (1/Q)
    float square;     // multiplies k squared
    float bandwidth;  // Q of the bandpass
    float sampleRate; // Hz, 0 until set
    double activityThreshold;
    int64_t type;
    CButterFilter* chained; // second section of a four-pole filter, owned
    AllpassRecord allpass[4];
    double variantHistory[4]; // processVariant's allpass histories in double precision

    void designPrecise(float fc);
    void processVariantPrecise(float* buffer, int64_t count);
};
