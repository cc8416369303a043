#include "engine/envelope_coefficients.h"

#include <cmath>

AttackCoefficients computeAttackCoefficients(int64_t length, float slope) {
    // The exponent in single precision, the rest in double.
    const float exponent = 6.2f - 5.2f * slope;
    const double B = std::pow(0.5, static_cast<double>(exponent));
    const double A = static_cast<double>(length);
    AttackCoefficients c;
    c.factor = std::pow(B, 1.0 / A);
    c.step = B / A;
    c.timeStep = 1.0 / A;
    c.squareWeight = slope > 0.65 ? (slope - 0.65) / 0.35 : 0.0;
    c.constantWeight = 1.0 - c.squareWeight;
    return c;
}

ReleaseCoefficients computeReleaseCoefficients(int64_t length, float slope) {
    // The exponent in single precision; the end value rounded to single precision.
    const float exponent = 3.0f - 2.0f * slope;
    const double D = static_cast<float>(std::pow(static_cast<double>(0.1f), static_cast<double>(exponent)));
    const double R = static_cast<double>(length);
    ReleaseCoefficients c;
    c.factor = std::pow(D, 1.0 / R);
    c.step = D / R;
    return c;
}
