#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>

// A second-order section in state-variable form (trapezoidal integrators): the new design of a
// filter while the output cross-fades to it from the old one. Its two integrator states keep their
// meaning whatever the design, so a state taken over from another design starts it without the
// old history ringing through the new poles, as it would in the direct form that the filters run
// at rest.
//
// The design: g the prewarped frequency (tan of half the angle per sample), k the damping (1/Q of
// the poles), and the output mix m0 * input + m1 * band + m2 * low. A Butterworth lowpass of damping
// d is (g, d, 0, 0, 1); an RBJ peaking filter of gain A^2 and Q is (g, 1/(Q A), 1, k (A^2 - 1), 0).
// Both are the same transfer functions as the direct-form designs.
//
// takeHistory and giveHistory hand the state over from and back to a direct-form section at the
// same design: the hand-over keeps the outputs that follow (up to rounding).
struct CGlideSection {
    double ic1 = 0.0, ic2 = 0.0; // the integrators
    double g = 0.0, k = 0.0, m0 = 0.0, m1 = 0.0, m2 = 0.0;
    double a1 = 1.0, a2 = 0.0, a3 = 0.0; // from g and k
    // The last three inputs and the last two outputs, for the hand-over back.
    float x0 = 0.0f, x1 = 0.0f, x2 = 0.0f;
    double y1 = 0.0, y2 = 0.0;

    void setDesign(double frequency, double damping, double mix0, double mix1, double mix2) {
        g = frequency;
        k = damping;
        m0 = mix0;
        m1 = mix1;
        m2 = mix2;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    double step(float input) {
        const double v0 = input;
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = flush(2.0 * v1 - ic1);
        ic2 = flush(2.0 * v2 - ic2);
        double y = m0 * v0 + m1 * v1 + m2 * v2;
        if (std::fabs(y) < static_cast<double>(FLT_MIN)) y = 0.0;
        x2 = x1;
        x1 = x0;
        x0 = input;
        y2 = y1;
        y1 = y;
        return y;
    }

    // From a direct-form section's fields (x0 x1 x2, y1 y2, and the double-precision outputs when
    // it runs precise), at the design this section holds now.
    template <typename Section> void takeHistory(const Section& s) {
        const double out1 = s.precise ? s.section.y1 : double(s.y1);
        const double out2 = s.precise ? s.section.y2 : double(s.y2);
        takeHistory(s.x0, s.x1, s.x2, out1, out2);
    }

    // The newest input first: in1 and out1 are the last sample's input and output.
    void takeHistory(float in1, float in2, float in3, double out1, double out2) {
        // state' = A state + B input; output = C state + D input.
        const double A00 = 2.0 * a1 - 1.0, A01 = -2.0 * a2, A10 = 2.0 * a2, A11 = 1.0 - 2.0 * a3;
        const double B0 = 2.0 * a2, B1 = 2.0 * a3;
        const double C0 = m1 * a1 + m2 * a2, C1 = -m1 * a2 + m2 * (1.0 - a3);
        const double D = m0 + m1 * a2 + m2 * a3;
        // The state before the sample before last, from the two outputs it gave:
        //   C s = out2 - D in2,   C (A s + B in2) = out1 - D in1.
        const double o00 = C0, o01 = C1;
        const double o10 = C0 * A00 + C1 * A10, o11 = C0 * A01 + C1 * A11;
        const double r0 = out2 - D * in2;
        const double r1 = out1 - D * in1 - (C0 * B0 + C1 * B1) * in2;
        // Least squares, drawn towards the state of a constant input where the outputs do not tell
        // (a band at unity gain shows nothing of its integrators).
        const double mu = 1e-10;
        const double p0 = 0.0, p1 = in2;
        const double n00 = o00 * o00 + o10 * o10 + mu, n01 = o00 * o01 + o10 * o11, n11 = o01 * o01 + o11 * o11 + mu;
        const double q0 = o00 * r0 + o10 * r1 + mu * p0, q1 = o01 * r0 + o11 * r1 + mu * p1;
        const double det = n00 * n11 - n01 * n01;
        double s0 = (n11 * q0 - n01 * q1) / det;
        double s1 = (n00 * q1 - n01 * q0) / det;
        // On through the two samples.
        for (float in : {in2, in1}) {
            const double t0 = A00 * s0 + A01 * s1 + B0 * in;
            const double t1 = A10 * s0 + A11 * s1 + B1 * in;
            s0 = t0;
            s1 = t1;
        }
        ic1 = std::isfinite(s0) ? s0 : 0.0;
        ic2 = std::isfinite(s1) ? s1 : 0.0;
        x0 = in1;
        x1 = in2;
        x2 = in3;
        y1 = out1;
        y2 = out2;
    }

    // Back into a direct-form section whose coefficients are this section's design.
    template <typename Section> void giveHistory(Section& s) const {
        s.x0 = x0;
        s.x1 = x1;
        s.x2 = x2;
        s.y1 = static_cast<float>(y1);
        s.y2 = static_cast<float>(y2);
        s.section.y1 = s.precise ? y1 : double(s.y1);
        s.section.y2 = s.precise ? y2 : double(s.y2);
    }

    void clear() { *this = CGlideSection(); }

private:
    static double flush(double v) { return std::fabs(v) < 1e-30 ? 0.0 : v; }
};

// The weight of the new design in a cross-fade from an old filter to a new one: nothing while the
// new filter settles into the signal (its start, taken over from the old one's state, dies away
// with its own poles), then evenly up to all of it.
struct CFadeWeight {
    int64_t delay = 0, length = 1;
    void setTimes(double delayMs, double fadeMs, double rate) {
        delay = std::max<int64_t>(0, std::llround(delayMs * rate / 1000.0));
        length = std::max<int64_t>(1, std::llround(fadeMs * rate / 1000.0));
    }
    int64_t total() const { return delay + length; }
    double at(int64_t position) const {
        const double w = static_cast<double>(position + 1 - delay) / static_cast<double>(length);
        return w < 0.0 ? 0.0 : (w > 1.0 ? 1.0 : w);
    }
};
