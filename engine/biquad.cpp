/*
 * Designs second-order filter coefficients and runs audio through them in single or double
 * precision. A design call stores its parameters, setFrequency turns the rate, frequency and Q
 * into alpha and cos omega and picks the precision, and computeCoefficients feeds those terms and
 * A to designSection. The gain setters replace A and reuse the stored frequency terms, so they
 * change coefficients only after a design with a rate. process runs this stage, then hands the
 * same buffer to the chained one.
 */
#include "engine/biquad.h"

#include "engine/denormal.h"
#include "engine/float_section_run.h"
#include "engine/nyquist_limit.h"
#include "engine/pi.h"

#include <cmath>

namespace {
constexpr float kSingleQ = 0.7071f;
constexpr float kCascadeQFirst = 0.54118f; // 1 / (2 cos(pi/8))
constexpr float kCascadeQSecond = 1.3065f; // 1 / (2 cos(3 pi/8))

// The RBJ design of a type from A (the square root of the linear gain), alpha and cos omega, every
// step in T; false, with c as it was, for a type without a design (off or not designed).
template <typename T> bool designSection(int64_t type, T root, T al, T co, SectionCoefficients<T>& c) {
    switch (type) {
    case CBiquad::kPeaking: {
        // Numerator and denominator are both multiplied by root, so norm takes the place of 1 + al
        // / root. At root 1 this gives a0 = 1, a1 = b1 and a2 = b2, and the section passes its
        // input unchanged.
        const T norm = root + al;
        c.a0 = (T(1) + al * root) * root / norm;
        c.a1 = T(-2) * co * root / norm;
        c.a2 = (T(1) - al * root) * root / norm;
        c.b1 = c.a1;
        c.b2 = (root - al) / norm;
        return true;
    }
    case CBiquad::kHighShelf:
    case CBiquad::kLowShelf: {
        const T beta = static_cast<T>(2.0 * std::sqrt(static_cast<double>(root)) * static_cast<double>(al));
        const T ap = root + T(1);
        const T am = root - T(1);
        T n0, n1, n2, d0, d1, d2;
        if (type == CBiquad::kHighShelf) {
            n0 = root * (ap + am * co + beta);
            n1 = T(-2) * root * (am + ap * co);
            n2 = root * (ap + am * co - beta);
            d0 = ap - am * co + beta;
            d1 = T(2) * (am - ap * co);
            d2 = ap - am * co - beta;
        } else {
            n0 = root * (ap - am * co + beta);
            n1 = T(2) * root * (am - ap * co);
            n2 = root * (ap - am * co - beta);
            d0 = ap + am * co + beta;
            d1 = T(-2) * (am + ap * co);
            d2 = ap + am * co - beta;
        }
        c.a0 = n0 / d0;
        c.a1 = n1 / d0;
        c.a2 = n2 / d0;
        c.b1 = d1 / d0;
        c.b2 = d2 / d0;
        return true;
    }
    case CBiquad::kBandpass:
    case CBiquad::kHighpass:
    case CBiquad::kLowpass:
        // None of these three types reads root, so the gain has no effect on them.
        if (type == CBiquad::kBandpass) {
            c.a0 = al / (T(1) + al);
            c.a1 = T(0);
            c.a2 = -c.a0;
        } else if (type == CBiquad::kHighpass) {
            c.a0 = T(0.5) * (T(1) + co) / (T(1) + al);
            c.a1 = T(-2) * c.a0;
            c.a2 = c.a0;
        } else {
            // Scaled for unity gain at 0 Hz: a0 + a1 + a2 and 1 + b1 + b2 both come to 2 (1 - co)
            // / (1 + al).
            c.a0 = T(0.5) * (T(1) - co) / (T(1) + al);
            c.a1 = T(2) * c.a0;
            c.a2 = c.a0;
        }
        c.b1 = T(-2) * co / (T(1) + al);
        c.b2 = (T(1) - al) / (T(1) + al);
        return true;
    default:
        return false;
    }
}
} // namespace

CBiquad::CBiquad() : chained(nullptr) {
    clearToPassThrough();
}

CBiquad::~CBiquad() {
    delete chained;
}

// Leaves chained alone, so the constructor has to set it and init has to delete it first.
void CBiquad::clearToPassThrough() {
    a0 = 1.0f;
    a1 = a2 = b1 = b2 = 0.0f;
    x0 = x1 = x2 = y1 = y2 = 0.0f;
    sampleRate = 0.0f;
    type = kNotDesigned;
    omega = Q = lowerEdge = upperEdge = A = alpha = cosOmega = 0.0f;
    precise = false;
    preciseAlpha = preciseCos = 0.0;
    section = CPreciseSection();
}

int CBiquad::init() {
    delete chained;
    chained = nullptr;
    clearToPassThrough();
    return 0;
}

void CBiquad::process(float* buffer, int64_t count) {
    if (precise) {
        runPreciseSection(*this, buffer, count);
    } else {
        CFloatSectionRun run(*this);
        run.process(buffer, count);
        run.store(*this);
    }
    if (chained) chained->process(buffer, count);
}

void CBiquad::reset() {
    x0 = x1 = x2 = y1 = y2 = 0.0f;
    // The double-precision section has an output history of its own, which would ring on if only
    // the floats were zeroed.
    section.clear();
}

// Q and a sampleRate above 0 must be set first, as both are divisors here. At 48000 Hz, a
// frequency of 12000 Hz gives omega = pi / 2 and cos omega = 0, and with Q = 0.5 alpha is 1.
void CBiquad::setFrequency(float hz) {
    const float f = static_cast<float>(limitToNyquist(hz, sampleRate));
    omega = f * kTwoPiFloat / sampleRate;
    alpha = static_cast<float>(std::sin(static_cast<double>(omega)) / (2.0 * static_cast<double>(Q)));
    cosOmega = std::cos(omega);
    const double w = kTwoPi * double(f) / double(sampleRate);
    precise = needsDoublePrecision(w, double(Q));
    preciseAlpha = std::sin(w) / (2.0 * double(Q));
    preciseCos = std::cos(w);
}

void CBiquad::computePreciseCoefficients() {
    SectionCoefficients<double> c;
    if (designSection<double>(type, A, preciseAlpha, preciseCos, c)) takeCoefficients(*this, c);
}

void CBiquad::computeCoefficients() {
    // Without a rate the frequency terms are meaningless; keep the current coefficients.
    if (!(sampleRate > 0.0f)) return;
    if (precise) {
        computePreciseCoefficients();
        return;
    }
    SectionCoefficients<float> c;
    // A type without a design leaves c unfilled, so the current coefficients must stay.
    if (designSection<float>(type, A, alpha, cosOmega, c)) takeCoefficients(*this, c);
}

void CBiquad::design(int64_t newType, float rate, float lower, float upper, float gain, float q) {
    sampleRate = rate;
    type = newType;
    lowerEdge = lower;
    upperEdge = upper;
    Q = q;
    A = std::sqrt(gain);
    if (chained) {
        // Each of the two sections carries half of the gain in decibels.
        float chainedQ = q;
        // These Qs make two equal-frequency sections a fourth-order Butterworth response. Peaking
        // and band-pass are left out because their Q is worked out from the edges below.
        if (type != kPeaking && type != kBandpass) {
            Q = kCascadeQFirst;
            chainedQ = kCascadeQSecond;
        }
        // For a gain of 16, A is 4 here; the chained stage takes 4 as its gain and gets A = 2, and
        // this stage's A becomes 2 as well. Each section then has a gain of 4, together 16.
        chained->design(type, rate, lower, upper, A, chainedQ);
        A = std::sqrt(A);
    }
    if (!(sampleRate > 0.0f)) return;
    float frequency = 0.0f;
    if (type == kPeaking || type == kBandpass) {
        frequency = std::sqrt(lowerEdge * upperEdge);
        // The q passed in gives way to the one the edges imply: 500 and 2000 Hz give a centre of
        // 1000 Hz and Q = 1000 / 1500, about 0.67.
        Q = frequency / (upperEdge - lowerEdge);
    } else if (type == kHighShelf || type == kHighpass) {
        frequency = lowerEdge;
    } else if (type == kLowShelf || type == kLowpass) {
        frequency = upperEdge;
    }
    setFrequency(frequency);
    computeCoefficients();
}

void CBiquad::designPeak(float rate, float frequency, float q, float gain) {
    sampleRate = rate;
    type = kPeaking;
    Q = q;
    A = std::sqrt(gain);
    if (!(sampleRate > 0.0f)) return;
    setFrequency(frequency);
    computeCoefficients();
}

void CBiquad::setCascade(bool on) {
    float gain;
    if (on) {
        if (chained) return;
        gain = A * A;
        chained = new CBiquad();
    } else {
        // Recovers the total gain from A, which is its fourth root in a cascade and its square
        // root otherwise: A = 2 in a cascade means 16. It has to be read before chained is
        // cleared.
        gain = chained ? A * A * A * A : A * A;
        delete chained;
        chained = nullptr;
    }
    // A peak made by designPeak has a centre and a Q but no edges, and a band centred between two
    // missing edges has no frequency (its Q would be 0 / 0): the edges are worked out from the
    // centre and Q instead, so that the redesign keeps the band.
    if ((type == kPeaking || type == kBandpass) && !(lowerEdge > 0.0f && upperEdge > lowerEdge) &&
        sampleRate > 0.0f && omega > 0.0f && Q > 0.0f) {
        const double centre = double(omega) * double(sampleRate) / kTwoPi;
        const double half = 0.5 / double(Q);
        // Solves for edges whose geometric mean is the centre and whose distance is centre / Q. A
        // centre of 1000 Hz with Q = 1 gives about 618 and 1618 Hz, from which design gets the
        // same centre and Q back.
        const double lower = centre * (std::sqrt(1.0 + half * half) - half);
        lowerEdge = static_cast<float>(lower);
        upperEdge = static_cast<float>(lower + centre / double(Q));
    }
    design(type, sampleRate, lowerEdge, upperEdge, gain, kSingleQ);
}

void CBiquad::setGain(float gain) {
    if (chained) chained->setGain(gain);
    A = std::sqrt(gain);
    computeCoefficients();
}

// The value is A itself, the square root of the linear gain, so 2 here equals setGain(4).
void CBiquad::setAmplitude(float value) {
    if (chained) chained->setAmplitude(value);
    A = value;
    computeCoefficients();
}

void CBiquad::processModulated(float* buffer, int64_t count, const float* modulation, float depth) {
    for (int64_t i = 0; i < count; ++i) {
        const float in = flushDenormal(buffer[i]);
        x2 = x1;
        x1 = x0;
        x0 = in;
        // Redesigns for every sample, with the product as linear gain; it must not be negative,
        // because setGain takes its square root.
        setGain(depth * modulation[i]);
        float y;
        if (precise) {
            y = static_cast<float>(section.step(x0, x1, x2));
        } else {
            y = flushDenormal(a0 * x0 + a1 * x1 + a2 * x2 - b1 * y1 - b2 * y2);
            // Keeps the double-precision history in step, so a later design that switches
            // precision goes on from these outputs. y1 still holds the previous output here, so
            // this must come before the shift below.
            section.y1 = y;
            section.y2 = y1;
        }
        buffer[i] = y;
        y2 = y1;
        y1 = y;
    }
    if (chained) chained->process(buffer, count);
}
