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

// One direct-form-I step through the double-precision recursion, the input flushed in the buffer.
inline void stepPrecise(CBiquad& s, float& sample) {
    const float in = flushDenormal(sample);
    s.x2 = s.x1;
    s.x1 = s.x0;
    s.x0 = in;
    const float y = static_cast<float>(s.section.step(s.x0, s.x1, s.x2));
    sample = y;
    s.y2 = s.y1;
    s.y1 = y;
}
} // namespace

CBiquad::CBiquad() : chained(nullptr) {
    clearToPassThrough();
}

CBiquad::~CBiquad() {
    delete chained;
}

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
        for (int64_t i = 0; i < count; ++i) stepPrecise(*this, buffer[i]);
    } else {
        CFloatSectionRun run(*this);
        run.process(buffer, count);
        run.store(*this);
    }
    if (chained) chained->process(buffer, count);
}

void CBiquad::reset() {
    x0 = x1 = x2 = y1 = y2 = 0.0f;
    section.clear();
}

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
    // The same formulas as the single-precision design, every step in double.
    const double root = A;
    const double al = preciseAlpha;
    const double co = preciseCos;
    CPreciseSection& p = section;
    switch (type) {
    case kPeaking: {
        const double norm = root + al;
        p.a0 = (1.0 + al * root) * root / norm;
        p.a1 = -2.0 * co * root / norm;
        p.a2 = (1.0 - al * root) * root / norm;
        p.b1 = p.a1;
        p.b2 = (root - al) / norm;
        break;
    }
    case kHighShelf:
    case kLowShelf: {
        const double beta = 2.0 * std::sqrt(root) * al;
        const double ap = root + 1.0;
        const double am = root - 1.0;
        double n0, n1, n2, d0, d1, d2;
        if (type == kHighShelf) {
            n0 = root * (ap + am * co + beta);
            n1 = -2.0 * root * (am + ap * co);
            n2 = root * (ap + am * co - beta);
            d0 = ap - am * co + beta;
            d1 = 2.0 * (am - ap * co);
            d2 = ap - am * co - beta;
        } else {
            n0 = root * (ap - am * co + beta);
            n1 = 2.0 * root * (am - ap * co);
            n2 = root * (ap - am * co - beta);
            d0 = ap + am * co + beta;
            d1 = -2.0 * (am + ap * co);
            d2 = ap + am * co - beta;
        }
        p.a0 = n0 / d0;
        p.a1 = n1 / d0;
        p.a2 = n2 / d0;
        p.b1 = d1 / d0;
        p.b2 = d2 / d0;
        break;
    }
    case kBandpass:
    case kHighpass:
    case kLowpass:
        if (type == kBandpass) {
            p.a0 = al / (1.0 + al);
            p.a1 = 0.0;
            p.a2 = -p.a0;
        } else if (type == kHighpass) {
            p.a0 = 0.5 * (1.0 + co) / (1.0 + al);
            p.a1 = -2.0 * p.a0;
            p.a2 = p.a0;
        } else {
            p.a0 = 0.5 * (1.0 - co) / (1.0 + al);
            p.a1 = 2.0 * p.a0;
            p.a2 = p.a0;
        }
        p.b1 = -2.0 * co / (1.0 + al);
        p.b2 = (1.0 - al) / (1.0 + al);
        break;
    default:
        return; // off or not designed: the coefficients stay
    }
    a0 = static_cast<float>(p.a0);
    a1 = static_cast<float>(p.a1);
    a2 = static_cast<float>(p.a2);
    b1 = static_cast<float>(p.b1);
    b2 = static_cast<float>(p.b2);
}

void CBiquad::computeCoefficients() {
    // Without a rate the frequency terms are meaningless; keep the current coefficients.
    if (!(sampleRate > 0.0f)) return;
    if (precise) {
        computePreciseCoefficients();
        return;
    }
    const float co = cosOmega;
    switch (type) {
    case kPeaking: {
        const float norm = A + alpha;
        a0 = (1.0f + alpha * A) * A / norm;
        a1 = -2.0f * co * A / norm;
        a2 = (1.0f - alpha * A) * A / norm;
        b1 = a1;
        b2 = (A - alpha) / norm;
        break;
    }
    case kHighShelf:
    case kLowShelf: {
        const float beta = static_cast<float>(2.0 * std::sqrt(static_cast<double>(A)) * double(alpha));
        const float ap = A + 1.0f;
        const float am = A - 1.0f;
        float n0, n1, n2, d0, d1, d2;
        if (type == kHighShelf) {
            n0 = A * (ap + am * co + beta);
            n1 = -2.0f * A * (am + ap * co);
            n2 = A * (ap + am * co - beta);
            d0 = ap - am * co + beta;
            d1 = 2.0f * (am - ap * co);
            d2 = ap - am * co - beta;
        } else {
            n0 = A * (ap - am * co + beta);
            n1 = 2.0f * A * (am - ap * co);
            n2 = A * (ap - am * co - beta);
            d0 = ap + am * co + beta;
            d1 = -2.0f * (am + ap * co);
            d2 = ap + am * co - beta;
        }
        a0 = n0 / d0;
        a1 = n1 / d0;
        a2 = n2 / d0;
        b1 = d1 / d0;
        b2 = d2 / d0;
        break;
    }
    case kBandpass:
        a0 = alpha / (1.0f + alpha);
        a1 = 0.0f;
        a2 = -a0;
        b1 = -2.0f * co / (1.0f + alpha);
        b2 = (1.0f - alpha) / (1.0f + alpha);
        break;
    case kHighpass:
        a0 = 0.5f * (1.0f + co) / (1.0f + alpha);
        a1 = -2.0f * a0;
        a2 = a0;
        b1 = -2.0f * co / (1.0f + alpha);
        b2 = (1.0f - alpha) / (1.0f + alpha);
        break;
    case kLowpass:
        a0 = 0.5f * (1.0f - co) / (1.0f + alpha);
        a1 = 2.0f * a0;
        a2 = a0;
        b1 = -2.0f * co / (1.0f + alpha);
        b2 = (1.0f - alpha) / (1.0f + alpha);
        break;
    default:
        break; // off or not designed: the coefficients stay
    }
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
        if (type != kPeaking && type != kBandpass) {
            Q = kCascadeQFirst;
            chainedQ = kCascadeQSecond;
        }
        chained->design(type, rate, lower, upper, A, chainedQ);
        A = std::sqrt(A);
    }
    if (!(sampleRate > 0.0f)) return;
    float frequency = 0.0f;
    if (type == kPeaking || type == kBandpass) {
        frequency = std::sqrt(lowerEdge * upperEdge);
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
        setGain(depth * modulation[i]);
        float y;
        if (precise) {
            y = static_cast<float>(section.step(x0, x1, x2));
        } else {
            y = flushDenormal(a0 * x0 + a1 * x1 + a2 * x2 - b1 * y1 - b2 * y2);
            section.y1 = y;
            section.y2 = y1;
        }
        buffer[i] = y;
        y2 = y1;
        y1 = y;
    }
    if (chained) chained->process(buffer, count);
}
