#pragma once

#include <cstdint>

// Loops of the plug-in's mixing stage, four samples at a time with SSE2. Each lane does the same
// float operations in the same order as the scalar expression in its comment, so both give the
// same bits.

// out[i] = (a[i] + b[i]) * 0.5f.
void mixDownKernel(const float* a, const float* b, float* out, int64_t n);

// out[i] = dry * x[i] + wet * w[i].
void dryWetKernel(const float* x, const float* w, float* out, int64_t n, float dry, float wet);

// out[i] = dry * x[i] + w[i] * env[i] * wet.
void dryShapedWetKernel(const float* x, const float* w, const float* env, float* out, int64_t n, float dry,
                        float wet);

// The largest of start and x[0..n), as a running std::max(peak, x[i]) gives it for a start of +0.0
// or above: a NaN is passed over, and a zero never replaces a zero peak.
float peakKernel(const float* x, int64_t n, float start);

// True when no sample is an infinity or a NaN.
bool allFiniteKernel(const float* x, int64_t n);

// Every infinity and NaN becomes +0.0 (a rare repair: one sample at a time).
void zeroNonFiniteKernel(float* x, int64_t n);
