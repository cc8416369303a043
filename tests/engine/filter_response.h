#pragma once

#include <algorithm>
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

// What a unit impulse does to an in-place block filter over a number of seconds (blocks of 512):
// the peak of every second and the response at one frequency (the discrete Fourier transform of
// the whole impulse response, which is the filter's frequency response once the impulse has died
// away). With settleBelow above 0 the run ends early, after the first 50 ms whose peak is below it.
struct ImpulseReport {
    std::vector<double> secondPeaks;
    double magnitude = 0.0;
    bool finite = true;
};

inline ImpulseReport impulseReport(const std::function<void(float*, int64_t)>& filter, double rate,
                                   int seconds, double hz, double settleBelow = 0.0) {
    ImpulseReport report;
    const int64_t perSecond = static_cast<int64_t>(rate);
    const int64_t total = perSecond * seconds;
    const double w = 2.0 * M_PI * hz / rate;
    std::vector<float> block(512);
    double re = 0.0, im = 0.0;
    double peak = 0.0;
    const int64_t window = std::max<int64_t>(1, perSecond / 20);
    double windowPeak = 0.0;
    bool settled = false;
    for (int64_t pos = 0; pos < total && !settled; pos += 512) {
        const int64_t n = std::min<int64_t>(512, total - pos);
        std::fill(block.begin(), block.end(), 0.0f);
        if (pos == 0) block[0] = 1.0f;
        filter(block.data(), n);
        // The phasor e^(-jwt), exact at the start of each block and turned by one step per sample.
        double c = std::cos(w * static_cast<double>(pos)), s = -std::sin(w * static_cast<double>(pos));
        const double stepC = std::cos(w), stepS = -std::sin(w);
        for (int64_t i = 0; i < n; ++i) {
            const int64_t at = pos + i;
            const double h = block[static_cast<size_t>(i)];
            if (!std::isfinite(h)) report.finite = false;
            re += h * c;
            im += h * s;
            const double nc = c * stepC - s * stepS;
            s = c * stepS + s * stepC;
            c = nc;
            peak = std::max(peak, std::fabs(h));
            windowPeak = std::max(windowPeak, std::fabs(h));
            if ((at + 1) % window == 0) {
                if (settleBelow > 0.0 && at >= window && windowPeak < settleBelow) settled = true;
                windowPeak = 0.0;
            }
            if ((at + 1) % perSecond == 0 || at + 1 == total) {
                report.secondPeaks.push_back(peak);
                peak = 0.0;
            }
        }
    }
    report.magnitude = std::sqrt(re * re + im * im);
    return report;
}
