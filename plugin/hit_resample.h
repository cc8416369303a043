#pragma once

// A frozen hit taken from one sample rate to another, at the same length in seconds and the same
// pitch, through soxr's very-high-quality converter (linear phase, so nothing is delayed).

#include <cstdint>
#include <vector>

// Writes outFrames samples of the mono hit in[0 .. inFrames) at inRate resampled to outRate into
// out (resized; silence where the converter gives fewer). outFrames below 0: the frames the same
// length in seconds gives. False when the rates are unusable or the converter fails; may throw
// std::bad_alloc.
bool resampleHit(const float* in, int64_t inFrames, double inRate, double outRate, std::vector<float>& out,
                 int64_t outFrames = -1);
