/*
 * Designs second-order sections from a cutoff and a sample rate with the bilinear transform, and
 * runs them over blocks in place. The setters store a value and, apart from setType and
 * setPolePair, redesign at once through computeCoefficients, which also decides whether the stage
 * works in float or in double; process and processVariant follow that choice. Up to two sections
 * form a list through chained, each with its own damping and history, and the cutoff, the rate and
 * reset are passed along it.
 */
#include "engine/butter_filter.h"

#include "engine/denormal.h"
#include "engine/float_section_run.h"
#include "engine/nyquist_limit.h"
#include "engine/pi.h"

#include <cmath>
#include <limits>

namespace {
constexpr float kSingleDamping = 1.41421f;
constexpr float kFourPoleDampingFirst = 1.8478f;  // 2 cos(pi/8)
constexpr float kFourPoleDampingSecond = 0.7654f; // 2 cos(3 pi/8)

// The Butterworth design of a type from k = cot(pi fc / rate), the damping d (which multiplies k),
// the square q (which multiplies k squared) and the bandpass's Q, every step in T. Any type but
// highpass and bandpass is designed as a lowpass (a bypass never processes).
template <typename T> SectionCoefficients<T> designSection(int64_t type, T k, T d, T q, T bandwidth) {
    SectionCoefficients<T> c;
    if (type == CButterFilter::kHighpass) {
        // Highpass: k squared scales 1, -2, 1, which add up to zero, so a constant input dies
        // away.
        const T n = T(1) / (k * d + T(1) + k * q * k);
        const T k2 = k * k;
        c.a0 = k2 * n;
        c.a1 = T(-2) * c.a0;
        c.a2 = c.a0;
        c.b1 = T(2) * (q - k2) * n;
        c.b2 = (k2 + q - k * d) * n;
    } else if (type == CButterFilter::kBandpass) {
        const T k2 = k * k;
        const T g = k / bandwidth;
        const T n = T(1) / (g + T(1) + k2);
        c.a0 = g * n;
        c.a1 = T(0);
        c.a2 = -c.a0;
        c.b1 = T(2) * (T(1) - k2) * n;
        c.b2 = (k2 + T(1) - g) * n;
    } else {
        // Lowpass at a quarter of the rate: k = 1, d = 1.41421 and q = 1 give n = 0.29289, so the
        // a's are 0.29289, 0.58579 and 0.29289, b1 = 0 and b2 = 0.17157. The a's add up to
        // 1.17157, and so do 1 + b1 + b2, so a constant passes at gain 1.
        const T n = T(1) / (k * d + T(1) + k * q * k);
        c.a0 = n;
        c.a1 = T(2) * n;
        c.a2 = n;
        c.b1 = T(2) * (T(1) - k * q * k) * n;
        c.b2 = (T(1) - k * d + k * q * k) * n;
    }
    return c;
}
} // namespace

CButterFilter::CButterFilter()
    : a0(0.0f), a1(0.0f), a2(0.0f), b1(0.0f), b2(0.0f), x0(0.0f), x1(0.0f), x2(0.0f), y1(0.0f), y2(0.0f),
      precise(false), cutoff(0.0f), damping(kSingleDamping), square(1.0f), bandwidth(1.0f), sampleRate(0.0f),
      activityThreshold(0.0), type(kLowpass), chained(nullptr), variantHistory() {
    for (AllpassRecord& r : allpass) {
        r.coefficient = 0.0f;
        for (float& s : r.state) s = 0.0f;
    }
}

CButterFilter::~CButterFilter() {
    delete chained;
}

void CButterFilter::setType(int64_t newType) {
    type = newType;
}

void CButterFilter::setSampleRate(float hz) {
    sampleRate = hz;
    computeCoefficients();
    if (chained) chained->setSampleRate(hz);
}

void CButterFilter::setCutoff(float hz) {
    if (hz < 1.0f) hz = 1.0f;
    for (CButterFilter* s = this; s; s = s->chained) {
        s->cutoff = hz;
        s->computeCoefficients();
    }
}

void CButterFilter::computeCoefficients() {
    // Without a rate or a cutoff there is nothing to design; the filter keeps its coefficients
    // (silent when never designed).
    if (!(sampleRate > 0.0f) || !(cutoff > 0.0f)) return;
    // Only the local fc is limited. The stored cutoff stays as asked, so a later, higher rate can
    // reach it.
    const float fc = static_cast<float>(limitToNyquist(cutoff, sampleRate));
    const double poleQ = type == kBandpass ? double(bandwidth) : std::sqrt(double(square)) / double(damping);
    precise = needsDoublePrecision(2.0 * kPi * double(fc) / double(sampleRate), poleQ);
    if (precise) {
        designPrecise(fc);
        return;
    }
    const float arg = kPiFloat * fc / sampleRate;
    const float k = static_cast<float>(1.0 / std::tan(static_cast<double>(arg)));
    takeCoefficients(*this, designSection<float>(type, k, damping, square, bandwidth));
}

void CButterFilter::designPrecise(float fc) {
    const double k = 1.0 / std::tan(kPi * double(fc) / double(sampleRate));
    takeCoefficients(*this, designSection<double>(type, k, damping, square, bandwidth));
}

void CButterFilter::reset() {
    for (CButterFilter* s = this; s; s = s->chained) {
        s->x0 = s->x1 = s->x2 = s->y1 = s->y2 = 0.0f;
        // The history is held in floats and again in the double section, and a redesign may switch
        // from one to the other, so both are cleared.
        s->section.clear();
        for (AllpassRecord& r : s->allpass)
            for (float& v : r.state) v = 0.0f;
        for (double& v : s->variantHistory) v = 0.0;
    }
}

void CButterFilter::setFourPole(bool on) {
    if (on) {
        if (chained) return;
        chained = new CButterFilter();
        chained->setSampleRate(sampleRate);
        damping = kFourPoleDampingFirst;
        square = 1.0f;
        setCutoff(cutoff);
        // The setCutoff above has already designed the new stage, but as a lowpass with the
        // two-pole damping. Its own type and damping go in before the second setCutoff, which
        // designs it with them.
        chained->type = type;
        chained->damping = kFourPoleDampingSecond;
        chained->square = 1.0f;
        chained->setCutoff(cutoff);
    } else {
        delete chained;
        chained = nullptr;
        damping = kSingleDamping;
        square = 1.0f;
        setCutoff(cutoff);
    }
}

void CButterFilter::process(float* buffer, int64_t count) {
    if (type == kBypass) return;
    // CDampingGlide relies on this order when it moves histories: the chained stage sees the raw
    // input, this one the chained stage's output.
    if (chained) chained->process(buffer, count);
    if (precise) {
        runPreciseSection(*this, buffer, count);
        return;
    }
    CFloatSectionRun run(*this);
    run.process(buffer, count);
    run.store(*this);
}

bool CButterFilter::isActive() const {
    return std::fabs(y1) > activityThreshold || std::fabs(y2) > activityThreshold;
}

// Damping of pair k of n in a Butterworth filter of order 2n: pair 1 of 1 gives 1.41421, pairs 1
// and 2 of 2 give 1.8478 and 0.7654. n must not be 0. The value waits for the next redesign.
void CButterFilter::setPolePair(int64_t k, int64_t n) {
    damping = static_cast<float>(2.0 * std::cos((2.0 * double(k) - 1.0) * kPi / (4.0 * double(n))));
    square = 1.0f;
}

// The two laws meet at s = 1.707107, where both give about 0.5858, so the damping has no jump. r =
// 0 gives 1.41421, r = 0.5 gives 0.7071 and r = 1 gives 0.5. r must stay above -0.5, where the
// divisor reaches zero. Only this stage is redesigned.
void CButterFilter::setResonance(float r) {
    const float s = r + 1.0f;
    damping = s > 1.707107f ? 1.0f / s : kSingleDamping / (2.0f * s - 1.0f);
    computeCoefficients();
}

void CButterFilter::setup(int64_t newType, float newDamping, float newSquare, float hz) {
    type = newType;
    damping = newDamping;
    square = newSquare;
    setCutoff(hz);
}

void CButterFilter::processVariant(float* buffer, int64_t count) {
    // Direct form II with each delay element replaced by a first-order allpass; state[0] holds an
    // allpass's previous input, state[1] its previous output.
    AllpassRecord& ap1 = allpass[0];
    AllpassRecord& ap2 = allpass[1];
    if (precise) {
        processVariantPrecise(buffer, count);
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        const float in = flushDenormal(buffer[i]);
        // Both outputs are read before either allpass moves on, so w depends on the input and
        // earlier samples only, and the loop can be computed.
        const float s1 = ap1.state[1];
        const float s2 = ap2.state[1];
        const float w = flushDenormal(-b2 * s2 - b1 * s1 + in);
        buffer[i] = flushDenormal(a0 * w + a1 * s1 + a2 * s2);

        const float u1 = flushDenormal(ap1.coefficient * w - ap1.state[0] + ap1.coefficient * ap1.state[1]);
        ap1.state[0] = w;
        ap1.state[1] = u1;

        const float v = flushDenormal(s1);
        const float u2 = flushDenormal(ap2.coefficient * v - ap2.state[0] + ap2.coefficient * ap2.state[1]);
        ap2.state[0] = v;
        ap2.state[1] = u2;
    }
    variantHistory[0] = ap1.state[0];
    variantHistory[1] = ap1.state[1];
    variantHistory[2] = ap2.state[0];
    variantHistory[3] = ap2.state[1];
}

void CButterFilter::processVariantPrecise(float* buffer, int64_t count) {
    // The same structure in double precision; the float records mirror the history.
    const double floor = static_cast<double>(std::numeric_limits<float>::min());
    // The limit is the smallest normal float, far above a double's own, so the float copies made
    // after the loop never turn denormal.
    auto flush = [floor](double v) { return std::fabs(v) < floor ? 0.0 : v; };
    const CPreciseSection& p = section;
    const double l1 = allpass[0].coefficient;
    const double l2 = allpass[1].coefficient;
    double* h = variantHistory;
    for (int64_t i = 0; i < count; ++i) {
        const double in = flushDenormal(buffer[i]);
        const double s1 = h[1];
        const double s2 = h[3];
        const double w = flush(-p.b2 * s2 - p.b1 * s1 + in);
        buffer[i] = flushDenormal(static_cast<float>(p.a0 * w + p.a1 * s1 + p.a2 * s2));
        const double u1 = flush(l1 * w - h[0] + l1 * h[1]);
        h[0] = w;
        h[1] = u1;
        // Takes s1, not h[1], which already holds the new output.
        const double u2 = flush(l2 * s1 - h[2] + l2 * h[3]);
        h[2] = s1;
        h[3] = u2;
    }
    allpass[0].state[0] = static_cast<float>(h[0]);
    allpass[0].state[1] = static_cast<float>(h[1]);
    allpass[1].state[0] = static_cast<float>(h[2]);
    allpass[1].state[1] = static_cast<float>(h[3]);
}

// Edges of 4000 and 8000 Hz at a rate of 48000 Hz give 0.7071 / 0.9659 = 0.7321. Edges half the
// rate apart would make the divisor zero.
void CButterFilter::bandCentreCos(float& out, float f1, float f2, float rate) {
    out = static_cast<float>(std::cos(kPi * (double(f1) + double(f2)) / double(rate)) /
                             std::cos(kPi * (double(f2) - double(f1)) / double(rate)));
}
