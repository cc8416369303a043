#pragma once

#include "engine/pi.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Where single precision holds and where it does not.
//
// A second-order section whose poles sit close to z = 1 (a design frequency far below the sample
// rate) or close to z = -1 (close to Nyquist) is described by coefficients whose telling part is
// tiny next to their size: 1 + b1 + b2 is about w^2 / Q. Rounded to 24 bits, that part loses its
// digits and the poles wander, as far as outside the unit circle. Measured over the designs of the
// engine (Butterworth sections, every RBJ type, Q 0.5 to 10, gains 0.25 to 4), with e the distance
// of the design frequency from 0 or from Nyquist in radians per sample: with e^2 / Q above 1e-4 the
// single-precision design is within 0.001 dB of the exact response, its poles move by less than
// 0.1 % of their distance from the unit circle, and the single-precision recursion adds noise below
// -80 dB. Near 1e-5 the response is off by hundredths of a decibel, near 1e-6 by tenths to whole
// decibels, and below that the poles can leave the unit circle. Sections below the limit are
// designed and run in double precision: a Butterworth section of Q 0.71 below a cutoff of 0.00134
// times the rate (the 5 Hz DC highpass at every rate from 4 kHz up), an equaliser band below
// 0.00113 (Q 0.5) to 0.00503 (Q 10) times the rate.
constexpr double kSinglePrecisionLimit = 1e-4;

inline bool needsDoublePrecision(double omega, double q) {
    const double edge = std::fmin(std::fabs(omega), std::fabs(kPi - omega));
    return edge * edge < kSinglePrecisionLimit * q;
}

// The double-precision coefficients and output history of a second-order direct-form-I section.
// The inputs are floats and kept as floats by the owner; only the recursion needs the extra bits.
struct CPreciseSection {
    double a0 = 0.0, a1 = 0.0, a2 = 0.0, b1 = 0.0, b2 = 0.0;
    double y1 = 0.0, y2 = 0.0;

    // One step with the newest three inputs; an output too small for a normal float is +0.0.
    double step(float x0, float x1, float x2) {
        double y = a0 * x0 + a1 * x1 + a2 * x2 - b1 * y1 - b2 * y2;
        if (std::fabs(y) < static_cast<double>(std::numeric_limits<float>::min())) y = 0.0;
        y2 = y1;
        y1 = y;
        return y;
    }
    void clear() { y1 = y2 = 0.0; }
};
