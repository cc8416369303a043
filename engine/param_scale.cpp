/*
 * Converts gain factors to normalised values and to screen positions, and back, by powers and
 * logarithms of one base.
 */
#include "engine/param_scale.h"

#include <cmath>

CParamScale::CParamScale() : max(100.0), min(0.0), range(100.0), base(4.0), lnBase(std::log(4.0)) {}

void CParamScale::setRange(double newMin, double newMax) {
    min = newMin;
    max = newMax;
    range = newMax - newMin;
}

double CParamScale::toPlain(double v) const {
    return eqGain(v, base);
}

double CParamScale::toNormalized(double x) const {
    return 0.5 + 0.5 * std::log(x) / std::log(base);
}

// With the initial range of 0 to 100, gain 4 lands at 0, gain 1 at 50 and gain 0.25 at 100. The
// gain must be above zero.
double CParamScale::toPosition(double gain) const {
    return max - (std::log(gain) / lnBase + 1.0) * range / 2.0;
}

double CParamScale::fromPosition(double position) const {
    return gainAtPosition(position, max, range, base);
}

double CParamScale::roundTrip(double gain) const {
    return fromPosition(toPosition(gain));
}
