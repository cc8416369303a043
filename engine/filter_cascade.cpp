#include "engine/filter_cascade.h"

#include "engine/denormal.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// The longest row of single-precision sections the one-pass kernel takes.
constexpr int kMaxFloatSections = 8;

// What the kernel keeps of a row: an optional one-pole lowpass in front, up to kMaxFloatSections
// single-precision sections, and an optional double-precision section at the end. Signal j is the
// input of section j (signal 0 the row's input once flushed, the last one the output of the last
// single-precision section); h1 and h2 hold each signal's previous two values, which are at once
// the input history of the section it feeds and the output history of the section that makes it.
struct RowState {
    float c[kMaxFloatSections][5];
    float h1[kMaxFloatSections + 1];
    float h2[kMaxFloatSections + 1];
    double leadA0, leadB1;
    float leadState;
    double p[5];
    double yd1, yd2; // the double-precision section's output history
    float ty1, ty2;  // and its outputs as floats
};

// One pass of m samples through the row. Every section computes what its own per-sample step
// computes, with the same operations in the same order.
template <int NF, bool kLead, bool kTail>
void runRow(float* buf, int64_t m, RowState& r) {
    float c[NF > 0 ? NF : 1][5];
    float h1[NF + 1], h2[NF + 1];
    for (int k = 0; k < NF; ++k)
        for (int j = 0; j < 5; ++j) c[k][j] = r.c[k][j];
    for (int k = 0; k <= NF; ++k) {
        h1[k] = r.h1[k];
        h2[k] = r.h2[k];
    }
    const double la0 = r.leadA0, lb1 = r.leadB1;
    float lead = r.leadState;
    const double pa0 = r.p[0], pa1 = r.p[1], pa2 = r.p[2], pb1 = r.p[3], pb2 = r.p[4];
    double yd1 = r.yd1, yd2 = r.yd2;
    float ty1 = r.ty1, ty2 = r.ty2;
    for (int64_t i = 0; i < m; ++i) {
        float s = buf[i];
        if (kLead) {
            lead = flushDenormal(static_cast<float>(static_cast<double>(s) * la0 + static_cast<double>(lead) * lb1));
            s = lead; // already flushed: the next section's flush leaves it as it is
        } else {
            s = flushDenormal(s);
        }
#pragma GCC unroll 8
        for (int k = 0; k < NF; ++k) {
            const float y =
                flushDenormal(c[k][0] * s + c[k][1] * h1[k] + c[k][2] * h2[k] - c[k][3] * h1[k + 1] - c[k][4] * h2[k + 1]);
            h2[k] = h1[k];
            h1[k] = s;
            s = y;
        }
        if (kTail) {
            double y = pa0 * s + pa1 * h1[NF] + pa2 * h2[NF] - pb1 * yd1 - pb2 * yd2;
            if (std::fabs(y) < static_cast<double>(FLT_MIN)) y = 0.0;
            yd2 = yd1;
            yd1 = y;
            h2[NF] = h1[NF];
            h1[NF] = s;
            s = static_cast<float>(y);
            ty2 = ty1;
            ty1 = s;
        } else {
            h2[NF] = h1[NF];
            h1[NF] = s;
        }
        buf[i] = s;
    }
    for (int k = 0; k <= NF; ++k) {
        r.h1[k] = h1[k];
        r.h2[k] = h2[k];
    }
    r.leadState = lead;
    r.yd1 = yd1;
    r.yd2 = yd2;
    r.ty1 = ty1;
    r.ty2 = ty2;
}

using RowKernel = void (*)(float*, int64_t, RowState&);

template <int NF>
constexpr RowKernel kernelFor(bool lead, bool tail) {
    return lead ? (tail ? &runRow<NF, true, true> : &runRow<NF, true, false>)
                : (tail ? &runRow<NF, false, true> : &runRow<NF, false, false>);
}

RowKernel pickKernel(int nf, bool lead, bool tail) {
    switch (nf) {
    case 0: return kernelFor<0>(lead, tail);
    case 1: return kernelFor<1>(lead, tail);
    case 2: return kernelFor<2>(lead, tail);
    case 3: return kernelFor<3>(lead, tail);
    case 4: return kernelFor<4>(lead, tail);
    case 5: return kernelFor<5>(lead, tail);
    case 6: return kernelFor<6>(lead, tail);
    case 7: return kernelFor<7>(lead, tail);
    case 8: return kernelFor<8>(lead, tail);
    default: return nullptr;
    }
}

// The fields the kernel reads and writes are named alike in both section classes.
template <class Section>
bool isPrecise(const Section& s) {
    return s.precise;
}

template <class Section>
void loadFloat(const Section& s, RowState& r, int k) {
    r.c[k][0] = s.a0;
    r.c[k][1] = s.a1;
    r.c[k][2] = s.a2;
    r.c[k][3] = s.b1;
    r.c[k][4] = s.b2;
}

template <class Section>
void loadTail(const Section& s, RowState& r) {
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
void storeHistory(Section& s, const RowState& r, int in, int out) {
    s.x0 = r.h1[in];
    s.x1 = r.h2[in]; // x2 is shifted out by the next sample before it is read
    s.y1 = r.h1[out];
    s.y2 = r.h2[out];
}

float stepOne(CFilterCascade::Stage& stage, float x) {
    switch (stage.kind) {
    case CFilterCascade::kOnePole:
        return static_cast<COnePoleFilter*>(stage.filter)->process(x);
    case CFilterCascade::kButter:
        return static_cast<CButterFilter*>(stage.filter)->processSample(x);
    default:
        return static_cast<CBiquad*>(stage.filter)->processSample(x);
    }
}

void syncOne(CFilterCascade::Stage& stage) {
    if (stage.kind == CFilterCascade::kButter)
        static_cast<CButterFilter*>(stage.filter)->syncHistory();
    else if (stage.kind == CFilterCascade::kBiquad)
        static_cast<CBiquad*>(stage.filter)->syncHistory();
}

template <class F>
auto withSection(CFilterCascade::Stage& stage, F&& f) {
    if (stage.kind == CFilterCascade::kButter) return f(*static_cast<CButterFilter*>(stage.filter));
    return f(*static_cast<CBiquad*>(stage.filter));
}

} // namespace

void CFilterCascade::add(Kind kind, void* filter) {
    if (count == kMaxStages) {
        overflow = true;
        return;
    }
    stages[count++] = Stage{kind, filter};
}

void CFilterCascade::addOnePole(COnePoleFilter& filter) {
    add(kOnePole, &filter);
}

void CFilterCascade::addButter(CButterFilter& filter) {
    if (filter.type == CButterFilter::kBypass) return;
    if (filter.chained) addButter(*filter.chained);
    add(kButter, &filter);
}

void CFilterCascade::addBiquad(CBiquad& filter) {
    for (CBiquad* s = &filter; s; s = s->chained) add(kBiquad, s);
}

void CFilterCascade::addEqualiser(CParamEq& equaliser) {
    for (int64_t b = 0; b < equaliser.bandCount; ++b)
        if (equaliser.bands[b].type != CBiquad::kOff) addBiquad(equaliser.bands[b]);
}

bool CFilterCascade::isSilent() const {
    for (int k = 0; k < count; ++k) {
        const Stage& stage = stages[k];
        if (stage.kind == kOnePole) {
            // A highpass one-pole passes its input's sign of zero on, unflushed.
            const auto* f = static_cast<const COnePoleFilter*>(stage.filter);
            if (f->state != 0.0f || f->mode == 1) return false;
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

void CFilterCascade::processBySections(float* samples, int64_t n) {
    for (int k = 0; k < count; ++k) {
        for (int64_t i = 0; i < n; ++i) samples[i] = stepOne(stages[k], samples[i]);
        syncOne(stages[k]);
    }
}

void CFilterCascade::process(float* samples, int64_t n) {
    if (count == 0 || n <= 0) return;
    // The kernel takes a one-pole lowpass in front, single-precision sections, and one
    // double-precision section at the end; any other row, or a row whose sections' histories do
    // not follow on from each other (a band just switched on), runs one pass per section.
    int first = 0;
    bool lead = false;
    if (stages[0].kind == kOnePole && static_cast<COnePoleFilter*>(stages[0].filter)->mode != 1) {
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
    RowKernel kernel = n >= 2 && nf <= kMaxFloatSections && (nf > 0 || tail) ? pickKernel(nf, lead, tail) : nullptr;
    RowState r;
    for (int k = first; kernel && k < count; ++k) {
        Stage& stage = stages[k];
        if (stage.kind == kOnePole || (k < last && withSection(stage, [](auto& s) { return isPrecise(s); }))) {
            kernel = nullptr;
            break;
        }
        if (k > first) {
            Stage& before = stages[k - 1];
            const bool follows = withSection(before, [&](auto& b) {
                return withSection(stage, [&](auto& a) { return historyMatches(b, a); });
            });
            if (!follows) kernel = nullptr;
        }
    }
    if (!kernel) {
        processBySections(samples, n);
        return;
    }

    if (lead) {
        const COnePoleFilter& f = *static_cast<COnePoleFilter*>(stages[0].filter);
        r.leadA0 = f.a0;
        r.leadB1 = f.b1;
        r.leadState = f.state;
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

    // All samples but the last go through the kernel; the last one goes through each section's own
    // step, which also leaves the oldest input of every section where its own process leaves it.
    kernel(samples, n - 1, r);
    if (lead) static_cast<COnePoleFilter*>(stages[0].filter)->state = r.leadState;
    for (int k = first; k < last; ++k) withSection(stages[k], [&](auto& s) { storeHistory(s, r, k - first, k - first + 1); });
    if (tail)
        withSection(stages[last], [&](auto& s) {
            s.x0 = r.h1[nf];
            s.x1 = r.h2[nf];
            s.y1 = r.ty1;
            s.y2 = r.ty2;
            s.section.y1 = r.yd1;
            s.section.y2 = r.yd2;
        });
    float x = samples[n - 1];
    for (int k = 0; k < count; ++k) x = stepOne(stages[k], x);
    samples[n - 1] = x;
    for (int k = 0; k < count; ++k) syncOne(stages[k]);
}
