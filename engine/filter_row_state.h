#pragma once

// The one-pass kernel's view of a row: an optional one-pole lowpass in front, up to
// kMaxFloatSections single-precision sections, and an optional double-precision section at the end.
// Signal j is the input of section j (signal 0 the row's input once flushed, the last one the output
// of the last single-precision section); h1 and h2 hold each signal's previous two values, which are
// at once the input history of the section it feeds and the output history of the section that
// makes it.
struct CFilterRowState {
    static constexpr int kMaxFloatSections = 8;
    float c[kMaxFloatSections][5];
    float h1[kMaxFloatSections + 1];
    float h2[kMaxFloatSections + 1];
    double leadA0, leadB1;
    float leadState;
    double p[5];
    double yd1, yd2; // the double-precision section's output history
    float ty1, ty2;  // and its outputs as floats
    // Between the parts of a block the stages may stay staggered (filter_row_kernels.h): each
    // section's own input and output history then, and the double-precision section's input history.
    bool staggered;
    float sx1[kMaxFloatSections], sx2[kMaxFloatSections], sy1[kMaxFloatSections], sy2[kMaxFloatSections];
    float stx1, stx2;
};
