#pragma once

#include "engine/denormal.h"
#include "engine/float_section.h"

#include <cstdint>

// A block's run of the single-precision recursion with the coefficients and the history in locals:
// the block's floats could otherwise alias the section's fields, which would make every sample store
// and reload them. Gives the same samples as stepSection on a section that is not precise.
struct CFloatSectionRun {
    float c0, c1, c2, d1, d2;
    float h0, h1, h2, o1, o2;

    template <typename Section>
    explicit CFloatSectionRun(const Section& s)
        : c0(s.a0), c1(s.a1), c2(s.a2), d1(s.b1), d2(s.b2), h0(s.x0), h1(s.x1), h2(s.x2), o1(s.y1), o2(s.y2) {}

    __attribute__((always_inline)) float step(float sample) {
        const float in = flushDenormal(sample);
        h2 = h1;
        h1 = h0;
        h0 = in;
        const float y = flushDenormal(c0 * h0 + c1 * h1 + c2 * h2 - d1 * o1 - d2 * o2);
        o2 = o1;
        o1 = y;
        return y;
    }
    void process(float* buffer, int64_t count) {
        for (int64_t i = 0; i < count; ++i) buffer[i] = step(buffer[i]);
    }
    // The history back into the section, and into its double-precision section.
    template <typename Section> void store(Section& s) const {
        s.x0 = h0;
        s.x1 = h1;
        s.x2 = h2;
        s.y1 = o1;
        s.y2 = o2;
        syncSectionHistory(s);
    }
};

// A single-precision section of side work run beside the filter row: step j takes in[j] and writes
// out[j], for j below count. The row runs these steps in a spare lane of its vector where it has one
// (filter_row_kernels.h), with the same operations, else one by one beside its own.
struct CSideSectionRun {
    const float* in;
    float* out;
    int64_t count;
    CFloatSectionRun run;

    template <typename Section>
    explicit CSideSectionRun(const Section& s) : in(nullptr), out(nullptr), count(0), run(s) {}

    __attribute__((always_inline)) void step(int64_t j) { out[j] = run.step(in[j]); }
};
