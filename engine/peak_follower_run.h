#pragma once

#include "engine/denormal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// A peak follower over a block, one sample per step: it rises with the rectified input at once and
// falls through a one-pole lowpass (a0, b1 in double precision, as COnePoleFilter runs them). The
// steps can run beside other work (the reverb's filter pass takes them); done tells that they ran.
struct CPeakFollowerRun {
    // Reads input, writes output; the lowpass's coefficients and state, and the previous output.
    CPeakFollowerRun(const float* input, float* output, double inputCoefficient, double feedbackCoefficient,
                     float lowpassState, float previous)
        : in(input), out(output), a0(inputCoefficient), b1(feedbackCoefficient), state(lowpassState),
          last(previous), peak(0.0f), done(false) {}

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
    // run, then marks the steps done.
    void runAll(int64_t n) {
        run(n);
        done = true;
    }
    // At rest: nothing held, so that silence in keeps it there.
    bool isAtRest() const { return state == 0.0f && last == 0.0f; }
    // The steps over n silent samples from rest, at once: each gives +0.0, which leaves the peak as it
    // is. Marks the steps done.
    void restThrough(int64_t n) {
        if (n <= 0) return;
        std::fill(out, out + n, 0.0f);
        state = 0.0f;
        last = 0.0f;
        done = true;
    }
    // For work that took every step beside its own.
    void markDone() { done = true; }

    bool isDone() const { return done; }
    float getState() const { return state; }
    float lastOutput() const { return last; }
    float blockPeak() const { return peak; } // the largest output so far

private:
    const float* in;
    float* out; // may be in: each step reads its sample before writing it
    double a0, b1;
    float state, last, peak;
    bool done;
};
