#pragma once

// The parameter curves, each written once for the parameter store, the engine and the editor: what
// a normalised value 0..1 means in hertz, seconds, samples or as a factor. Where callers work in
// different precisions, the curve says so in its signature. Below them, CParamScale.

#include "engine/param_step.h"

#include <cmath>
#include <cstdint>

// --- switch parameters (band states, distortion position, lowpass type) -------------------------
// Step n is stored as n / kStepScale.
inline int64_t stepOf(float v) {
    return static_cast<int64_t>(v * kStepScale);
}
inline float stepValue(int64_t step) {
    return static_cast<float>(step) * (1.0f / kStepScale);
}

// --- equaliser ------------------------------------------------------------------------------------
constexpr float kEqMinFrequency = 20.0f;
constexpr float kEqMaxFrequency = 20000.0f;

// The octaves from minimum to maximum (log2 1000 for the equaliser's range).
inline float eqOctaveSpan(float minimum, float maximum) {
    return static_cast<float>(std::log2(static_cast<double>(maximum / minimum)));
}
// Frequency: minimum × 2^(v × octaves), the equaliser's from kEqMinFrequency. Power is the
// precision of the power: float for the store and the editor, double for the engine.
template <typename Power = float> inline float frequencyCurve(float v, float minimum, float octaves) {
    return static_cast<float>(std::pow(static_cast<Power>(2), static_cast<Power>(v * octaves))) * minimum;
}
// Bandwidth, the bell's 1/Q: 0.1 + 1.9 v.
inline float eqBandwidth(float v) {
    return 0.1f + 1.9f * v;
}
// Gain factor: base^(2v - 1), 0.25 to 4 for base 4.
inline double eqGain(double v, double base = 4.0) {
    return std::pow(base, 2.0 * v - 1.0);
}

// The gain at a screen position: base^(2 (bottom - position) / range - 1), range the plot's height.
inline double gainAtPosition(double position, double bottom, double range, double base = 4.0) {
    return std::pow(base, 2.0 * (bottom - position) / range - 1.0);
}

// --- envelope times -------------------------------------------------------------------------------
// Attack and release: a floor plus span × v² seconds; hold: v² seconds.
constexpr double kEnvelopeFloorSeconds = 0.005001;
constexpr float kAttackSpanSeconds = 0.744999f;
constexpr float kReleaseSpanSeconds = 1.494999f;
static_assert(static_cast<float>(kEnvelopeFloorSeconds) == 0.005001f, "the floor in float");

// span × v²: the part above the floor.
inline float envelopeRise(float v, float span) {
    return span * v * v;
}
// In seconds, in float (the editor's views).
inline float envelopeSeconds(float v, float span) {
    return envelopeRise(v, span) + static_cast<float>(kEnvelopeFloorSeconds);
}
inline float holdSeconds(float v) {
    return v * v;
}
// In samples at the rate sr, in double (the parameter store).
inline double envelopeSamples(float v, float span, double sr) {
    return sr * kEnvelopeFloorSeconds + sr * static_cast<double>(envelopeRise(v, span));
}
inline double holdSamples(float v, double sr) {
    return static_cast<double>(holdSeconds(v)) * sr;
}

// --- damping and output -------------------------------------------------------------------------
// Damping lowpass cutoff: 40 + 19960 (1 - v)³ Hz.
inline float dampingFrequency(float v) {
    const float inv = 1.0f - v;
    return 40.0f + 19960.0f * inv * inv * inv;
}
// Output gain factor: 4^(2v - 1) in float, the exponent as (v - 0.5) + (v - 0.5).
inline float outputGainFactor(float v) {
    return std::pow(4.0f, (v - 0.5f) + (v - 0.5f));
}

// --- distortion and mix ----------------------------------------------------------------------------
// Distortion drive, the k of the shaping curve: 15 v.
inline float distortionDrive(float v) {
    return 15.0f * v;
}
// The factor that takes the shaping curve 1 - e^(-k x) to 1 at full scale: 1 / (1 - e^(-k)).
inline float distortionNormalisation(float k) {
    return 1.0f / (1.0f - std::exp(-k));
}
// The shaping curve itself, odd, ±1 to ±1: norm (1 - e^(-k x)) above zero, norm (e^(k x) - 1) else.
inline float distortionCurve(float x, float k, float norm) {
    return x > 0.0f ? norm * (1.0f - std::exp(-k * x)) : norm * (std::exp(k * x) - 1.0f);
}
// Dry and wet gains of the mix: below the middle the dry signal whole and the wet rising as 2v;
// from the middle on the wet whole and the dry falling as 2 (1 - v).
struct DryWetGains {
    float dry;
    float wet;
};
inline DryWetGains dryWetGains(float v) {
    if (v < 0.5f) return {1.0f, 2.0f * v};
    return {2.0f * (1.0f - v), 1.0f};
}

// Exponential gain mapping with base 4 (0.25 .. 4 for a normalised 0 .. 1) shared by the
// plain-value conversion, the engine equaliser and the equaliser view, plus the view's
// mapping between a gain and a vertical screen position.
class CParamScale {
public:
    CParamScale();
    ~CParamScale() {}

    void setRange(double min, double max);

    double toPlain(double v) const;
    double toNormalized(double x) const;
    double toPosition(double gain) const;
    double fromPosition(double position) const;
    double roundTrip(double gain) const;

private:
    double max;    // screen position of the lowest gain (bottom)
    double min;    // screen position of the highest gain (top)
    double range;  // max - min
    double base;   // base of the exponential mapping
    double lnBase; // ln(base)
};
