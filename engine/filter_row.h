#pragma once

#include "engine/biquad.h"
#include "engine/butter_filter.h"
#include "engine/filter_row_kernels.h"
#include "engine/filter_row_state.h"
#include "engine/one_pole_filter.h"
#include "engine/param_eq.h"

#include <cstdint>

// The filter row: recursive filter sections run over a block in one pass. Every sample goes
// through all sections before the next one, so the recursions of the sections overlap instead of
// each taking a pass of its own. Each section does the same operations on the same values as its
// own process, so the samples and the states after the block are those of one pass per section in
// the row's order.
//
// The row refers to the filters; it is filled afresh for each block (filling costs a few pointer
// writes) and holds no state of its own. It holds kMaxStages sections, more than the effect chain's
// longest run of filters (a four-pole lowpass, five cascaded bands and a highpass, 13); a filter
// added to a full row is left out and marks the row as overflowing.
class CFilterRow {
public:
    static constexpr int kMaxStages = 16;

    CFilterRow() : count(0), overflow(false) {}

    void clear() {
        count = 0;
        overflow = false;
    }
    // A one-pole filter, in the mode it is set to.
    void addOnePole(COnePoleFilter& filter);
    // A Butterworth filter as its process runs it: nothing when bypassed, else the chained sections
    // from the last one back, then this one.
    void addButter(CButterFilter& filter);
    // A biquad as its process runs it: this section, then the chained ones.
    void addBiquad(CBiquad& filter);
    // The equaliser's bands that are switched on, in band order.
    void addEqualiser(CParamEq& equaliser);

    // The sections each add would take.
    static int sectionsOf(const COnePoleFilter&) { return 1; }
    static int sectionsOf(const CButterFilter& filter);
    static int sectionsOf(const CBiquad& filter);
    // Sections the row can still take.
    int room() const { return kMaxStages - count; }
    bool isEmpty() const { return count == 0; }

    // True when every section's history is zero: silence in then gives +0.0 out (each section
    // flushes its output) and leaves every history as it is.
    bool isSilent() const;

    // In place, through every section of the row.
    void process(float* samples, int64_t n);
    // The same in parts, for a caller that has work of its own to run beside the row: begin with the
    // block's length n (false: the row cannot run in parts, use process), then the block's first
    // n - 1 samples in order through runPart, in parts of any length that lie one after the other in
    // one buffer (the row carries its stages' stagger from one part into the next), then finish with
    // the last one.
    bool begin(int64_t n);
    // Side is the caller's work run in the row's loop: an object with step (int64_t j), called for
    // j = 0 to sideCount - 1 in order, one step beside each of the part's samples (those beyond m
    // after them); the row copies it into locals and back. CNoSideWork is the one with none.
    template <class Side>
    void runPart(float* samples, int64_t m, Side& side, int64_t sideCount);
    void finish(float* lastSample);
    // The same through one pass per section: the reference process matches.
    void processBySections(float* samples, int64_t n);

    // More sections than the row holds: they run one pass each.
    bool overflows() const { return overflow; }
    int stageCount() const { return count; }

    enum Kind : uint8_t { kOnePole, kButter, kBiquad };
    struct Stage {
        Kind kind;
        void* filter;
    };

private:
    Stage stages[kMaxStages];
    int count;
    bool overflow;

    void add(Kind kind, void* filter);
    template <int NF, class Side>
    void runShape(float* samples, int64_t m, Side& side, int64_t sideCount);
    template <int NF>
    void landShape(float* end);

    // The row's shape and state between begin and finish.
    int shapeFirst = 0, shapeLast = 0;
    bool shapeLead = false, shapeTail = false;
    CFilterRowState rowState;
};

template <int NF, class Side>
void CFilterRow::runShape(float* samples, int64_t m, Side& side, int64_t sideCount) {
    if (shapeLead) {
        if (shapeTail) runFilterRow<NF, true, true>(samples, m, rowState, side, sideCount);
        else runFilterRow<NF, true, false>(samples, m, rowState, side, sideCount);
    } else {
        if (shapeTail) runFilterRow<NF, false, true>(samples, m, rowState, side, sideCount);
        else runFilterRow<NF, false, false>(samples, m, rowState, side, sideCount);
    }
}

template <class Side>
void CFilterRow::runPart(float* samples, int64_t m, Side& side, int64_t sideCount) {
    switch (shapeLast - shapeFirst) {
    case 0: runShape<0>(samples, m, side, sideCount); break;
    case 1: runShape<1>(samples, m, side, sideCount); break;
    case 2: runShape<2>(samples, m, side, sideCount); break;
    case 3: runShape<3>(samples, m, side, sideCount); break;
    case 4: runShape<4>(samples, m, side, sideCount); break;
    case 5: runShape<5>(samples, m, side, sideCount); break;
    case 6: runShape<6>(samples, m, side, sideCount); break;
    case 7: runShape<7>(samples, m, side, sideCount); break;
    default: runShape<8>(samples, m, side, sideCount); break;
    }
}
