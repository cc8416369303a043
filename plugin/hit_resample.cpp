/*
 * Converts a mono hit between sample rates with a single soxr call over the whole hit, so no
 * converter state outlives the function.
 */
#include "plugin/hit_resample.h"

#include <soxr.h>

#include <cmath>

bool resampleHit(const float* in, int64_t inFrames, double inRate, double outRate, std::vector<float>& out,
                 int64_t outFrames) {
    // The rates are tested by negated comparisons so that NaN is refused too.
    if (!(inRate >= 1.0) || !(outRate >= 1.0) || inFrames < 0 || (inFrames > 0 && !in)) return false;
    // Duration is kept: 44100 frames taken from 44100 to 48000 Hz become 48000.
    if (outFrames < 0) outFrames = static_cast<int64_t>(std::llround(static_cast<double>(inFrames) * outRate / inRate));
    out.assign(static_cast<std::size_t>(outFrames), 0.0f);
    if (inFrames == 0 || outFrames == 0) return true;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, SOXR_LINEAR_PHASE);
    std::size_t done = 0;
    const soxr_error_t error =
        soxr_oneshot(inRate, outRate, 1, in, static_cast<std::size_t>(inFrames), nullptr, out.data(),
                     static_cast<std::size_t>(outFrames), &done, &io, &quality, nullptr);
    return error == nullptr;
}
