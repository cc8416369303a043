#include "engine/filter_row.h"

#include "engine/denormal.h"
#include "engine/float_section_run.h"
#include "engine/no_side_work.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// The fields the kernel reads and writes are named alike in both section classes.
template <class Section>
bool isPrecise(const Section& s) {
    return s.precise;
}

template <class Section>
void loadFloat(const Section& s, CFilterRowState& r, int k) {
    r.c[k][0] = s.a0;
    r.c[k][1] = s.a1;
    r.c[k][2] = s.a2;
    r.c[k][3] = s.b1;
    r.c[k][4] = s.b2;
}

template <class Section>
void loadTail(const Section& s, CFilterRowState& r) {
    r.p[0] = s.section.a0;
    r.p[1] = s.section.a1;
    r.p[2] = s.section.a2;
    r.p[3] = s.section.b1;
    r.p[4] = s.section.b2;
    r.yd1 = s.section.y1;
    r.yd2 = s.section.y2;
    r.ty1 = s.y1;
    r.ty2 = s.y2;
}

// The input history that a section holds and the output history of the one before it are the same
// values once both have run side by side for two samples.
template <class A, class B>
bool historyMatches(const A& before, const B& after) {
    return std::memcmp(&before.y1, &after.x0, sizeof(float)) == 0 &&
           std::memcmp(&before.y2, &after.x1, sizeof(float)) == 0;
}

template <class Section>
void storeHistory(Section& s, const CFilterRowState& r, int in, int out) {
    s.x0 = r.h1[in];
    s.x1 = r.h2[in]; // x2 is shifted out by the next sample before it is read
    s.y1 = r.h1[out];
    s.y2 = r.h2[out];
}

float stepOne(CFilterRow::Stage& stage, float x) {
    switch (stage.kind) {
    case CFilterRow::kOnePole:
        return static_cast<COnePoleFilter*>(stage.filter)->process(x);
    case CFilterRow::kButter:
        return static_cast<CButterFilter*>(stage.filter)->processSample(x);
    default:
        return static_cast<CBiquad*>(stage.filter)->processSample(x);
    }
}

void syncOne(CFilterRow::Stage& stage) {
    if (stage.kind == CFilterRow::kButter)
        static_cast<CButterFilter*>(stage.filter)->syncHistory();
    else if (stage.kind == CFilterRow::kBiquad)
        static_cast<CBiquad*>(stage.filter)->syncHistory();
}

template <class F>
auto withSection(CFilterRow::Stage& stage, F&& f) {
    if (stage.kind == CFilterRow::kButter) return f(*static_cast<CButterFilter*>(stage.filter));
    return f(*static_cast<CBiquad*>(stage.filter));
}

} // namespace

void CFilterRow::add(Kind kind, void* filter) {
    if (count == kMaxStages) {
        overflow = true;
        return;
    }
    stages[count++] = Stage{kind, filter};
}

void CFilterRow::addOnePole(COnePoleFilter& filter) {
    add(kOnePole, &filter);
}

void CFilterRow::addButter(CButterFilter& filter) {
    if (filter.getType() == CButterFilter::kBypass) return;
    if (filter.chainedStage()) addButter(*filter.chainedStage());
    add(kButter, &filter);
}

int CFilterRow::sectionsOf(const CButterFilter& filter) {
    if (filter.getType() == CButterFilter::kBypass) return 0;
    return 1 + (filter.chainedStage() ? sectionsOf(*filter.chainedStage()) : 0);
}

int CFilterRow::sectionsOf(const CBiquad& filter) {
    int sections = 0;
    for (const CBiquad* s = &filter; s; s = s->chainedStage()) ++sections;
    return sections;
}

void CFilterRow::addBiquad(CBiquad& filter) {
    for (CBiquad* s = &filter; s; s = s->chainedStage()) add(kBiquad, s);
}

void CFilterRow::addEqualiser(CParamEq& equaliser) {
    for (int64_t b = 0; b < equaliser.getBandCount(); ++b)
        if (equaliser.band(b).getType() != CBiquad::kOff) addBiquad(equaliser.band(b));
}

bool CFilterRow::isSilent() const {
    for (int k = 0; k < count; ++k) {
        const Stage& stage = stages[k];
        if (stage.kind == kOnePole) {
            // A highpass one-pole passes its input's sign of zero on, unflushed.
            const auto* f = static_cast<const COnePoleFilter*>(stage.filter);
            if (f->getState() != 0.0f || f->isHighpass()) return false;
            continue;
        }
        const bool zero = withSection(const_cast<Stage&>(stage), [](const auto& s) {
            return s.x0 == 0.0f && s.x1 == 0.0f && s.x2 == 0.0f && s.y1 == 0.0f && s.y2 == 0.0f &&
                   s.section.y1 == 0.0 && s.section.y2 == 0.0;
        });
        if (!zero) return false;
    }
    return true;
}

void CFilterRow::processBySections(float* samples, int64_t n) {
    for (int k = 0; k < count; ++k) {
        for (int64_t i = 0; i < n; ++i) samples[i] = stepOne(stages[k], samples[i]);
        syncOne(stages[k]);
    }
}

void CFilterRow::process(float* samples, int64_t n) {
    if (count == 0 || n <= 0) return;
    if (!begin(n)) {
        processBySections(samples, n);
        return;
    }
    CNoSideWork none;
    runPart(samples, n - 1, none, 0);
    finish(samples + n - 1);
}

bool CFilterRow::begin(int64_t n) {
    // The kernel takes a one-pole lowpass in front, single-precision sections, and one
    // double-precision section at the end; any other row, or a row whose sections' histories do
    // not follow on from each other (a band just switched on), runs one pass per section.
    if (count == 0 || n < 2 || overflow) return false;
    int first = 0;
    bool lead = false;
    if (stages[0].kind == kOnePole && !static_cast<COnePoleFilter*>(stages[0].filter)->isHighpass()) {
        lead = true;
        first = 1;
    }
    bool tail = false;
    int last = count;
    if (last > first && stages[last - 1].kind != kOnePole &&
        withSection(stages[last - 1], [](auto& s) { return isPrecise(s); })) {
        tail = true;
        --last;
    }
    const int nf = last - first;
    if (nf > CFilterRowState::kMaxFloatSections || (nf == 0 && !tail)) return false;
    for (int k = first; k < count; ++k) {
        Stage& stage = stages[k];
        if (stage.kind == kOnePole || (k < last && withSection(stage, [](auto& s) { return isPrecise(s); })))
            return false;
        if (k > first) {
            Stage& before = stages[k - 1];
            const bool follows = withSection(before, [&](auto& b) {
                return withSection(stage, [&](auto& a) { return historyMatches(b, a); });
            });
            if (!follows) return false;
        }
    }
    shapeFirst = first;
    shapeLast = last;
    shapeLead = lead;
    shapeTail = tail;

    CFilterRowState& r = rowState;
    r.staggered = false;
    if (lead) {
        const COnePoleFilter& f = *static_cast<COnePoleFilter*>(stages[0].filter);
        r.leadA0 = f.inputCoefficient();
        r.leadB1 = f.feedbackCoefficient();
        r.leadState = f.getState();
    }
    withSection(stages[first], [&](auto& s) {
        r.h1[0] = s.x0;
        r.h2[0] = s.x1;
    });
    for (int k = first; k < last; ++k)
        withSection(stages[k], [&](auto& s) {
            loadFloat(s, r, k - first);
            r.h1[k - first + 1] = s.y1;
            r.h2[k - first + 1] = s.y2;
        });
    if (tail) withSection(stages[last], [&](auto& s) { loadTail(s, r); });
    return true;
}

template <int NF>
void CFilterRow::landShape(float* end) {
    if (shapeLead) {
        if (shapeTail) landFilterRow<NF, true, true>(end, rowState);
        else landFilterRow<NF, true, false>(end, rowState);
    } else {
        if (shapeTail) landFilterRow<NF, false, true>(end, rowState);
        else landFilterRow<NF, false, false>(end, rowState);
    }
}

void CFilterRow::finish(float* lastSample) {
    // The stages still staggered after the last part catch up with the first one.
    if (rowState.staggered) {
        switch (shapeLast - shapeFirst) {
        case 1: landShape<1>(lastSample); break;
        case 2: landShape<2>(lastSample); break;
        case 3: landShape<3>(lastSample); break;
        case 4: landShape<4>(lastSample); break;
        case 5: landShape<5>(lastSample); break;
        case 6: landShape<6>(lastSample); break;
        case 7: landShape<7>(lastSample); break;
        default: landShape<8>(lastSample); break;
        }
    }
    // All samples but the last went through the kernel; the last one goes through each section's own
    // step, which also leaves the oldest input of every section where its own process leaves it.
    const CFilterRowState& r = rowState;
    const int first = shapeFirst, last = shapeLast, nf = last - first;
    if (shapeLead) static_cast<COnePoleFilter*>(stages[0].filter)->setState(r.leadState);
    for (int k = first; k < last; ++k) withSection(stages[k], [&](auto& s) { storeHistory(s, r, k - first, k - first + 1); });
    if (shapeTail)
        withSection(stages[last], [&](auto& s) {
            s.x0 = r.h1[nf];
            s.x1 = r.h2[nf];
            s.y1 = r.ty1;
            s.y2 = r.ty2;
            s.section.y1 = r.yd1;
            s.section.y2 = r.yd2;
        });
    float x = *lastSample;
    for (int k = 0; k < count; ++k) x = stepOne(stages[k], x);
    *lastSample = x;
    for (int k = 0; k < count; ++k) syncOne(stages[k]);
}
