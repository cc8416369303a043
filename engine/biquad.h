#pragma once

#include "engine/denormal.h"
#include "engine/float_section.h"
#include "engine/precise_section.h"

#include <cstdint>

// Second-order section designed by the RBJ audio-equaliser formulas, with an optional chained
// section for a fourth-order response. Passes its input unchanged until designed.
//
// No virtual destructor: chained stages are owned and deleted through their own type.
class CBiquad {
public:
    enum Type : int64_t {
        kNotDesigned = -2,
        kOff = 0,
        kPeaking = 1,
        kHighShelf = 2,
        kLowShelf = 3,
        kBandpass = 4, // constant 0 dB peak gain
        kHighpass = 5,
        kLowpass = 6,
    };

    CBiquad();
    ~CBiquad();

    CBiquad(const CBiquad&) = delete;
    CBiquad& operator=(const CBiquad&) = delete;

    // In place: this stage over the whole block, then each chained stage in turn.
    void process(float* buffer, int64_t count);
    // One sample through this stage only, as process computes it (process then still copies the
    // float history into the double-precision section once per block; see syncHistory).
    float processSample(float sample) { return stepSection(*this, sample); }
    // What process does after a block in single precision: a later design in double precision
    // goes on from this history.
    void syncHistory() { syncSectionHistory(*this); }
    // Clears the history of this stage only.
    void reset();
    // gain is a linear amplitude factor; peaking and band-pass centre on the geometric mean of
    // the edges, high shelf and high-pass use the lower edge, low shelf and low-pass the upper.
    void design(int64_t newType, float rate, float lower, float upper, float gain, float q);
    void designPeak(float rate, float frequency, float q, float gain);
    // Kept on purpose, though the plug-in does not use them: the chained stage, the gain and
    // amplitude setters, and the modulated process.
    void setCascade(bool on);
    void setGain(float gain);
    void setAmplitude(float value);
    void processModulated(float* buffer, int64_t count, const float* modulation, float depth);
    // Back to a pass-through section without a chained stage.
    int init();

    // Recomputes the coefficients of this stage from type, A, alpha and cos omega. A design too
    // close to 0 Hz or to Nyquist for single precision (see precise_section.h) is made and run in
    // double precision; the float coefficients then hold the rounded double design.
    void computeCoefficients();

    // The design as last made: the rate, the centre (radians per sample), Q, the edges (Hz) and alpha.
    float getSampleRate() const { return sampleRate; }
    float getOmega() const { return omega; }
    float getQ() const { return Q; }
    float getLowerEdge() const { return lowerEdge; }
    float getUpperEdge() const { return upperEdge; }
    float getAlpha() const { return alpha; }
    // The chained stage of a fourth-order response, or null.
    CBiquad* chainedStage() const { return chained; }
    int64_t getType() const { return type; }
    // Marks this stage off, keeping its coefficients and history; an owner then skips it.
    void switchOff() { type = kOff; }

    // Public: the filter row (filter_row.h) runs the section on its coefficients, history and
    // precision in place of process, and tests plant values in them.
    float a0, a1, a2; // feed-forward, normalised
    float b1, b2;     // feedback, normalised
    float x0, x1, x2;
    float y1, y2;
    bool precise;            // this stage designs and runs in double precision
    CPreciseSection section; // the double-precision coefficients and output history
    // Public: a test plants it to tell whether a band was redesigned.
    float A; // square root of the linear gain (this stage's share in a cascade)

private:
    int64_t type;
    float sampleRate;
    float omega;
    float Q;
    float lowerEdge, upperEdge;
    float alpha;
    float cosOmega;
    CBiquad* chained;    // owned
    double preciseAlpha; // alpha and cos omega of the design frequency, in double precision
    double preciseCos;

    void setFrequency(float hz);
    void computePreciseCoefficients();
    void clearToPassThrough();
};
