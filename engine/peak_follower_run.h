#pragma once

#include "engine/denormal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// A peak follower over a block, one sample per step: it rises with the rectified input at once and
// falls through a one-pole lowpass (a0, b1 in double precision, as COnePoleFilter runs them). The
// steps can run beside other work (the reverb's filter pass takes them); done tells that they ran.
struct CPeakFollowerRun {
    const float* in;
    float* out; // may be in: each step reads its sample before writing it
    double a0, b1;
    float state, last, peak;
    bool done;

    __attribute__((always_inline)) void step(int64_t i) {
        const float x = std::fabs(in[i]);
        if (x > last) {
            state = x;
        } else {
            state = flushDenormal(static_cast<float>(a0 * x + b1 * state));
        }
        last = state;
        out[i] = state;
        peak = std::max(peak, state);
    }
    // Steps 0 to n - 1 on a copy the compiler can keep in registers.
    void run(int64_t n) {
        CPeakFollowerRun local = *this;
        for (int64_t i = 0; i < n; ++i) local.step(i);
        *this = local;
    }
};
