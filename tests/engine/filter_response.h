#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

// Steady-state gain of an in-place block filter at one frequency, measured with a sine: the first
// half of the run lets the filter settle, the second half is compared by its RMS.
inline double measuredGain(const std::function<void(float*, int64_t)>& filter, double hz, double rate) {
    const int64_t n = static_cast<int64_t>(rate); // one second
    std::vector<float> x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) x[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * hz * i / rate));
    std::vector<float> y = x;
    for (int64_t pos = 0; pos < n; pos += 512) filter(y.data() + pos, std::min<int64_t>(512, n - pos));
    double ein = 0.0, eout = 0.0;
    for (int64_t i = n / 2; i < n; ++i) {
        ein += double(x[i]) * x[i];
        eout += double(y[i]) * y[i];
    }
    return std::sqrt(eout / ein);
}

inline double toDb(double gain) {
    return 20.0 * std::log10(gain);
}
