#pragma once

#include "engine/denormal.h"

#include <cstdint>

// The single-precision recursion of a second-order direct-form-I section, shared by the sections
// that keep their coefficients and history in public fields named alike (CBiquad, CButterFilter):
// a0 a1 a2 b1 b2, x0 x1 x2, y1 y2, the flag precise and the double-precision section.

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

// After single-precision steps: a later design in double precision goes on from this history.
template <typename Section> void syncSectionHistory(Section& s) {
    if (s.precise) return;
    s.section.y1 = s.y1;
    s.section.y2 = s.y2;
}
