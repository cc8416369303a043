/*
 * Splits an envelope stage's coefficients into two steps, the end value from the slope and then
 * the rest, so a caller can keep the end value while only the length changes.
 */
#include "engine/envelope_coefficients.h"

#include <cmath>

double attackEnd(float slope) {
    // The exponent in single precision, the power in double.
    const float exponent = 6.2f - 5.2f * slope;
    // Slope 0 gives about 0.0136, slope 1 gives 0.5.
    return std::pow(0.5, static_cast<double>(exponent));
}

double releaseEnd(float slope) {
    // The exponent in single precision; the end value rounded to single precision.
    const float exponent = 3.0f - 2.0f * slope;
    return static_cast<float>(std::pow(static_cast<double>(0.1f), static_cast<double>(exponent)));
}

AttackCoefficients attackCoefficients(int64_t length, float slope, double end) {
    const double A = static_cast<double>(length);
    AttackCoefficients c;
    // The A-th root, so A multiplications by it scale a value by end.
    c.factor = std::pow(end, 1.0 / A);
    c.step = end / A;
    c.timeStep = 1.0 / A;
    // Zero up to slope 0.65, then linear: 0.825 gives about 0.5, 1 about 1.
    c.squareWeight = slope > 0.65 ? (slope - 0.65) / 0.35 : 0.0;
    c.constantWeight = 1.0 - c.squareWeight;
    return c;
}

// The slope is unnamed because end already carries it; the parameter keeps the signature lookUp
// calls for both stages.
ReleaseCoefficients releaseCoefficients(int64_t length, float, double end) {
    const double R = static_cast<double>(length);
    ReleaseCoefficients c;
    c.factor = std::pow(end, 1.0 / R);
    c.step = end / R;
    return c;
}

AttackCoefficients computeAttackCoefficients(int64_t length, float slope) {
    return attackCoefficients(length, slope, attackEnd(slope));
}

ReleaseCoefficients computeReleaseCoefficients(int64_t length, float slope) {
    return releaseCoefficients(length, slope, releaseEnd(slope));
}
