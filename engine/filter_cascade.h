#pragma once

#include "engine/biquad.h"
#include "engine/butter_filter.h"
#include "engine/one_pole_filter.h"
#include "engine/param_eq.h"

#include <cstdint>

// A row of recursive filter sections run over a block in one pass: every sample goes through all
// sections before the next one, so the recursions of the sections overlap instead of each taking a
// pass of its own. Each section does the same operations on the same values as its own process, so
// the samples and the states after the block are those of one pass per section in the row's order.
//
// The row refers to the filters; it is filled afresh for each block (filling costs a few pointer
// writes) and holds no state of its own.
class CFilterCascade {
public:
    static constexpr int kMaxStages = 12;

    CFilterCascade() : count(0), overflow(false) {}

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

    // True when every section's history is zero: silence in then gives +0.0 out (each section
    // flushes its output) and leaves every history as it is.
    bool isSilent() const;

    // In place, through every section of the row.
    void process(float* samples, int64_t n);
    // The same through one pass per section: the reference process matches.
    void processBySections(float* samples, int64_t n);

    enum Kind : uint8_t { kOnePole, kButter, kBiquad };
    struct Stage {
        Kind kind;
        void* filter;
    };
    Stage stages[kMaxStages];
    int count;
    bool overflow; // more sections than the row holds: they run one pass each

private:
    void add(Kind kind, void* filter);
};
