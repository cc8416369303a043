/*
 * Designs the one-pole filter and runs it over blocks through the inline process. A new sample
 * rate takes effect only at the next setCutoff, so set the rate first.
 */
#include "engine/one_pole_filter.h"

#include "engine/denormal.h"
#include "engine/nyquist_limit.h"
#include "engine/pi.h"

#include <cmath>
#include <cstring>

COnePoleFilter::COnePoleFilter() : state(0.0f), a0(1.0), b1(0.0), sampleRate(44100.0), mode(0) {
    type = kApOnePole;
}

void COnePoleFilter::setSampleRate(float hz) {
    sampleRate = hz;
}

void COnePoleFilter::setCutoff(float hz) {
    // Without a rate there is nothing to design; keep the current coefficients.
    if (!(sampleRate > 0.0)) return;
    const double f = limitToNyquist(hz, sampleRate);
    // At 44100 Hz a cutoff of 1000 Hz gives b1 of about 0.867 and a0 of about 0.133.
    b1 = std::exp(-kTwoPi * f / sampleRate);
    a0 = 1.0 - b1;
}

void COnePoleFilter::processBlock(float* buffer, int64_t count) {
    for (int64_t i = 0; i < count; ++i) buffer[i] = process(buffer[i]);
}

bool COnePoleFilter::staysAt(float target) const {
    if (mode == 1) return false;
    const float next =
        flushDenormal(static_cast<float>(static_cast<double>(target) * a0 + static_cast<double>(state) * b1));
    // Compares bits, so +0.0 and -0.0 count as different states.
    return std::memcmp(&next, &state, sizeof(float)) == 0;
}
