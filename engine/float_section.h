#pragma once

#include "engine/denormal.h"

#include <cstdint>

// The recursion of a second-order direct-form-I section and the taking of its design, shared by the
// sections that keep their coefficients and history in public fields named alike (CBiquad,
// CButterFilter): a0 a1 a2 b1 b2, x0 x1 x2, y1 y2, the flag precise and the double-precision section.

// One sample through the section's fields, in single or double precision as designed.
template <typename Section> float stepSection(Section& s, float sample) {
    const float in = flushDenormal(sample);
    s.x2 = s.x1;
    s.x1 = s.x0;
    s.x0 = in;
    const float y = s.precise ? static_cast<float>(s.section.step(s.x0, s.x1, s.x2))
                              : flushDenormal(s.a0 * s.x0 + s.a1 * s.x1 + s.a2 * s.x2 - s.b1 * s.y1 - s.b2 * s.y2);
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

// A block through the section's double-precision recursion; the inputs, flushed, and the outputs
// are kept in the float history as well.
template <typename Section> void runPreciseSection(Section& s, float* buffer, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        const float in = flushDenormal(buffer[i]);
        s.x2 = s.x1;
        s.x1 = s.x0;
        s.x0 = in;
        const float y = static_cast<float>(s.section.step(s.x0, s.x1, s.x2));
        buffer[i] = y;
        s.y2 = s.y1;
        s.y1 = y;
    }
}

// A section's five coefficients as designed, every step of the design in T: float, or double for
// a design that single precision does not hold (precise_section.h).
template <typename T> struct SectionCoefficients {
    T a0, a1, a2, b1, b2;
};

// A single-precision design: the section's coefficients.
template <typename Section> void takeCoefficients(Section& s, const SectionCoefficients<float>& c) {
    s.a0 = c.a0;
    s.a1 = c.a1;
    s.a2 = c.a2;
    s.b1 = c.b1;
    s.b2 = c.b2;
}
// A double-precision design: the double-precision section's coefficients, and the float ones
// rounded from them.
template <typename Section> void takeCoefficients(Section& s, const SectionCoefficients<double>& c) {
    s.section.a0 = c.a0;
    s.section.a1 = c.a1;
    s.section.a2 = c.a2;
    s.section.b1 = c.b1;
    s.section.b2 = c.b2;
    takeCoefficients(s, SectionCoefficients<float>{static_cast<float>(c.a0), static_cast<float>(c.a1),
                                                   static_cast<float>(c.a2), static_cast<float>(c.b1),
                                                   static_cast<float>(c.b2)});
}

// After single-precision steps: a later design in double precision goes on from this history.
template <typename Section> void syncSectionHistory(Section& s) {
    if (s.precise) return;
    s.section.y1 = s.y1;
    s.section.y2 = s.y2;
}
