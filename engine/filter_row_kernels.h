#pragma once

#include "engine/denormal.h"
#include "engine/filter_row_state.h"
#include "engine/float_section_run.h"
#include "engine/kernel_isa.h"

#include <emmintrin.h>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

// The row with its stages staggered: at step t stage k (a section, the double-precision one last)
// takes sample t - kRowGap * k, the output its predecessor made kRowGap steps before. The stages of
// one step are independent of each other, and a stage's input was made steps ago, so each step
// waits only for the stages' own recursions instead of for the whole row (or, one step apart, for
// each input's full sum). Each stage sees the same inputs in the same order as in the plain row, so
// the samples and the states it leaves are the same. m must exceed the row's depth.
constexpr int kRowGap = 2;

// Eight float lanes, in the compiler's vector form: each operation is the lanes' float operation,
// built for the processor level of the function it runs in (one AVX register, or two SSE ones).
typedef float CRowLanes8 __attribute__((vector_size(32)));
typedef int32_t CRowMask8 __attribute__((vector_size(32)));

// Side work may hold a single-precision section of its own, a CSideSectionRun named section
// (float_section_run.h), whose steps its step takes one by one. Where the row runs it in a spare lane
// of its vector instead, it calls the side work's stepBesideSection, the same step without them.
template <class Side, class = void> struct CSideHasSection : std::false_type {};
template <class Side>
struct CSideHasSection<Side, std::void_t<decltype(std::declval<Side&>().section)>> : std::true_type {};

// flushDenormal in the first `lanes` lanes, out of the way of the recursion. The exponent field,
// taken as a float, is +0.0 exactly when the field is zero, so a float comparison finds the lanes to
// clear whatever the processor's denormal modes; they are looked for beside the next step, and only
// where there are some among the first `lanes` does the flush take place. That is rare but for
// signals that die away (or lie at +0.0), so the branch is foreseen, and the next step can start
// from the sum as it came instead of waiting for the flush. Only for the builds for AVX and above
// (vmovmskps on eight lanes, written out, as the function it goes into is built for those while this
// one is not). In place: a function that passed such a vector by value would take it in memory
// where AVX is not the build's own level.
__attribute__((always_inline)) inline void flushDenormalLanes8(CRowLanes8& x, int lanes) {
    const CRowMask8 bits = reinterpret_cast<CRowMask8>(x);
    const CRowLanes8 exponent = reinterpret_cast<CRowLanes8>(bits & 0x7f800000);
    const CRowMask8 zero = exponent == 0.0f;
    int found;
    asm("vmovmskps %1, %0" : "=r"(found) : "x"(zero));
    if (__builtin_expect((found & ((1 << lanes) - 1)) != 0, 0)) x = reinterpret_cast<CRowLanes8>(bits & ~zero);
}

// The staggered row over the parts of a block: the first part fills it (kRowStart), the stages stay
// staggered from one part to the next (kRowGoOn), and once the parts are done the stages drain
// (kRowEnd: no new samples, m is 0 and buf points just past the last part). While staggered the
// stages are behind stage 0, so the parts must lie one after the other in one buffer: a part's
// first steps finish the samples at the end of the part before it.
enum RowMode { kRowStart, kRowGoOn, kRowEnd };

// kLanes 8 packs five to eight float sections into one eight-lane vector; otherwise the first four
// go into a four-lane one and the rest run one by one. kSideLane (with kLanes 8) gives the side
// work's section the lane after the row's.
template <int NF, bool kLead, bool kTail, int kLanes, bool kSideLane, int kMode, class Side>
__attribute__((always_inline)) inline void filterRowStaggeredSteps(float* buf, int64_t m, CFilterRowState& r,
                                                                   Side& side, int64_t sideCount) {
    static_assert(NF >= 1, "a staggered row has a single-precision section");
    constexpr int kLastStage = NF - 1 + (kTail ? 1 : 0);
    constexpr int kDepth = kRowGap * kLastStage;
    static_assert(kRowGap == 2, "a stage's input is its predecessor's output before last");
    float c[NF][5];
    float x1[NF], x2[NF], y1[NF], y2[NF]; // each section's input and output history
    float tx1, tx2;                       // the double-precision section's input history
    for (int k = 0; k < NF; ++k)
        for (int j = 0; j < 5; ++j) c[k][j] = r.c[k][j];
    if constexpr (kMode == kRowStart) {
        for (int k = 0; k < NF; ++k) {
            x1[k] = r.h1[k];
            x2[k] = r.h2[k];
            y1[k] = r.h1[k + 1];
            y2[k] = r.h2[k + 1];
        }
        tx1 = r.h1[NF];
        tx2 = r.h2[NF];
    } else {
        for (int k = 0; k < NF; ++k) {
            x1[k] = r.sx1[k];
            x2[k] = r.sx2[k];
            y1[k] = r.sy1[k];
            y2[k] = r.sy2[k];
        }
        tx1 = r.stx1;
        tx2 = r.stx2;
    }
    const double la0 = r.leadA0, lb1 = r.leadB1;
    float lead = r.leadState;
    const double pa0 = r.p[0], pa1 = r.p[1], pa2 = r.p[2], pb1 = r.p[3], pb2 = r.p[4];
    double yd1 = r.yd1, yd2 = r.yd2;
    float ty1 = r.ty1, ty2 = r.ty2;
    Side work = side;
    constexpr bool kHasSection = CSideHasSection<Side>::value;
    // The double-precision section at the end of the row takes the last float section's output for
    // its sample and writes it back.
    auto tailStep = [&](int64_t t, float s) __attribute__((always_inline)) {
        double y = pa0 * s + pa1 * tx1 + pa2 * tx2 - pb1 * yd1 - pb2 * yd2;
        if (std::fabs(y) < static_cast<double>(FLT_MIN)) y = 0.0;
        yd2 = yd1;
        yd1 = y;
        tx2 = tx1;
        tx1 = s;
        const float out = static_cast<float>(y);
        ty2 = ty1;
        ty1 = out;
        buf[t - kRowGap * NF] = out;
    };
    // A stage's input: what the stage before it made two steps ago. That stage has made another
    // output since, except on the last sample of the block, when it had none left to make.
    auto inputOf = [&](int64_t t, int k) __attribute__((always_inline)) {
        return t - kRowGap * k <= m - 2 ? y2[k - 1] : y1[k - 1];
    };
    // The row's input at step t, through the one-pole lowpass in front when there is one (its
    // output is flushed already) or flushed.
    auto rowInput = [&](int64_t t) __attribute__((always_inline)) {
        const float s = buf[t];
        if (kLead) {
            lead = flushDenormal(static_cast<float>(static_cast<double>(s) * la0 + static_cast<double>(lead) * lb1));
            return lead;
        }
        return flushDenormal(s);
    };
    // Float section k takes its input s at step t; the last one writes the row's output.
    auto section = [&](int64_t t, int k, float s) __attribute__((always_inline)) {
        const float y =
            flushDenormal(c[k][0] * s + c[k][1] * x1[k] + c[k][2] * x2[k] - c[k][3] * y1[k] - c[k][4] * y2[k]);
        x2[k] = x1[k];
        x1[k] = s;
        y2[k] = y1[k];
        y1[k] = y;
        if (!kTail && k == NF - 1) buf[t - kRowGap * k] = y;
    };
    // One step over the stages lo to hi; the later stages go first, so that each one reads its
    // predecessor's history before the step moves it on.
    auto step = [&](int64_t t, int lo, int hi) __attribute__((always_inline)) {
        if (kTail && NF >= lo && NF <= hi) tailStep(t, inputOf(t, NF));
#pragma GCC unroll 8
        for (int k = NF - 1; k >= 0; --k)
            if (k >= lo && k <= hi) section(t, k, k == 0 ? rowInput(t) : inputOf(t, k));
    };
    // A step with every stage busy and more samples to come: each input is the output before last.
    auto fullStep = [&](int64_t t) __attribute__((always_inline)) {
        if (kTail) tailStep(t, y2[NF - 1]);
#pragma GCC unroll 8
        for (int k = NF - 1; k >= 0; --k) section(t, k, k == 0 ? rowInput(t) : y2[k - 1]);
    };
    const int64_t both = sideCount < m ? sideCount : m;
    int64_t t = 0;
    if constexpr (kMode == kRowStart) {
        for (; t < kDepth; ++t) { // filling: stages 0 to t / kRowGap hold a sample
            step(t, 0, static_cast<int>(t / kRowGap));
            if (t < both) work.step(t);
        }
    }
    if constexpr (kMode == kRowEnd) {
        // draining: the stages that still have a sample of the block
        for (; t < kDepth; ++t) step(t, static_cast<int>((t + kRowGap) / kRowGap), kLastStage);
        (void)fullStep;
        (void)both;
    } else if constexpr (kLanes == 8 && NF >= 5) {
        // Once the row is full, every section runs in a lane of its own: lane k takes its input from
        // lane k - 1 two steps before, lane 0 the row's input. Every lane does its section's float
        // operations in the same order; the lanes beyond the row's sections take no part.
        CRowLanes8 c0{}, c1{}, c2{}, c3{}, c4{}, vx1{}, vx2{}, vy1{}, vy2{};
        for (int k = 0; k < NF; ++k) {
            c0[k] = c[k][0];
            c1[k] = c[k][1];
            c2[k] = c[k][2];
            c3[k] = c[k][3];
            c4[k] = c[k][4];
            vx1[k] = x1[k];
            vx2[k] = x2[k];
            vy1[k] = y1[k];
            vy2[k] = y2[k];
        }
        // The side work's section, when it has one, takes the lane after the row's sections: its
        // input comes from its own samples, flushed as its step flushes it.
        constexpr bool kSectionLane = kSideLane && kHasSection && NF < 8;
        constexpr int kS = NF < 8 ? NF : 7;
        auto vstep = [&](int64_t t, auto withSection) __attribute__((always_inline)) {
            constexpr bool kWith = decltype(withSection)::value;
            if (kTail) tailStep(t, vy2[NF - 1]);
            CRowLanes8 in = {rowInput(t)};
            CRowLanes8 x;
            if constexpr (kWith) {
                in[kS] = flushDenormal(work.section.in[t]);
                x = __builtin_shuffle(vy2, in,
                                      CRowMask8{8, 0, 1, 2, 3, kS == 5 ? 13 : 4, kS == 6 ? 14 : 5, kS == 7 ? 15 : 6});
            } else {
                x = __builtin_shuffle(vy2, in, CRowMask8{8, 0, 1, 2, 3, 4, 5, 6});
            }
            CRowLanes8 y = c0 * x + c1 * vx1 + c2 * vx2 - c3 * vy1 - c4 * vy2;
            flushDenormalLanes8(y, kWith ? kS + 1 : NF);
            vx2 = vx1;
            vx1 = x;
            vy2 = vy1;
            vy1 = y;
            if (!kTail) buf[t - kRowGap * (NF - 1)] = y[NF - 1];
            if constexpr (kWith) work.section.out[t] = y[kS];
        };
        if constexpr (kSectionLane) {
            CFloatSectionRun& run = work.section.run;
            const int64_t sectionEnd = m < work.section.count ? m : work.section.count;
            if (t < sectionEnd) {
                c0[kS] = run.c0;
                c1[kS] = run.c1;
                c2[kS] = run.c2;
                c3[kS] = run.d1;
                c4[kS] = run.d2;
                vx1[kS] = run.h0;
                vx2[kS] = run.h1;
                vy1[kS] = run.o1;
                vy2[kS] = run.o2;
                const int64_t from = t;
                const float h0 = run.h0, h1 = run.h1;
                for (; t < both && t < sectionEnd; ++t) {
                    vstep(t, std::true_type());
                    work.stepBesideSection(t);
                }
                for (; t < sectionEnd; ++t) vstep(t, std::true_type());
                // The section's history back, the oldest input from its samples.
                const int64_t steps = t - from;
                run.h2 = steps >= 3 ? flushDenormal(work.section.in[t - 3]) : steps == 2 ? h0 : h1;
                run.h1 = vx2[kS];
                run.h0 = vx1[kS];
                run.o1 = vy1[kS];
                run.o2 = vy2[kS];
                // The lane takes no further part: zeros, which need no flush.
                c0[kS] = c1[kS] = c2[kS] = c3[kS] = c4[kS] = 0.0f;
                vx1[kS] = vx2[kS] = vy1[kS] = vy2[kS] = 0.0f;
            }
        }
        for (; t < both; ++t) {
            vstep(t, std::false_type());
            work.step(t);
        }
        for (; t < m; ++t) vstep(t, std::false_type());
        for (int k = 0; k < NF; ++k) {
            x1[k] = vx1[k];
            x2[k] = vx2[k];
            y1[k] = vy1[k];
            y2[k] = vy2[k];
        }
    } else if constexpr (NF >= 4) {
        // Once the row is full, the first four sections run side by side, one per lane of a vector:
        // lane k takes its input from lane k - 1 two steps before. Every lane does its section's
        // float operations in the same order.
        constexpr int kV = 4; // the first section after the vector ones
        __m128 c0 = _mm_setr_ps(c[0][0], c[1][0], c[2][0], c[3][0]);
        __m128 c1 = _mm_setr_ps(c[0][1], c[1][1], c[2][1], c[3][1]);
        __m128 c2 = _mm_setr_ps(c[0][2], c[1][2], c[2][2], c[3][2]);
        __m128 c3 = _mm_setr_ps(c[0][3], c[1][3], c[2][3], c[3][3]);
        __m128 c4 = _mm_setr_ps(c[0][4], c[1][4], c[2][4], c[3][4]);
        __m128 vx1 = _mm_loadu_ps(x1), vx2 = _mm_loadu_ps(x2), vy1 = _mm_loadu_ps(y1), vy2 = _mm_loadu_ps(y2);
        auto vstep = [&](int64_t t) __attribute__((always_inline)) {
            const float last = _mm_cvtss_f32(_mm_shuffle_ps(vy2, vy2, _MM_SHUFFLE(3, 3, 3, 3)));
            if (kTail) tailStep(t, NF > kV ? y2[NF - 1] : last);
#pragma GCC unroll 8
            for (int k = NF - 1; k >= kV; --k) section(t, k, k == kV ? last : y2[k - 1]);
            const float s = rowInput(t);
            const __m128 x = _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(vy2), 4)), _mm_set_ss(s));
            const __m128 sum = _mm_sub_ps(
                _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, x), _mm_mul_ps(c1, vx1)), _mm_mul_ps(c2, vx2)),
                           _mm_mul_ps(c3, vy1)),
                _mm_mul_ps(c4, vy2));
            const __m128 y = flushDenormal4(sum);
            vx2 = vx1;
            vx1 = x;
            vy2 = vy1;
            vy1 = y;
            if (!kTail && NF == kV)
                buf[t - kRowGap * 3] = _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 3, 3, 3)));
        };
        for (; t < both; ++t) {
            vstep(t);
            work.step(t);
        }
        for (; t < m; ++t) vstep(t);
        _mm_storeu_ps(x1, vx1);
        _mm_storeu_ps(x2, vx2);
        _mm_storeu_ps(y1, vy1);
        _mm_storeu_ps(y2, vy2);
    }
    if constexpr (kMode != kRowEnd) {
        for (; t < both; ++t) {
            fullStep(t);
            work.step(t);
        }
        for (; t < m; ++t) fullStep(t);
        for (int64_t j = m; j < sideCount; ++j) work.step(j);
        side = work;
        for (int k = 0; k < NF; ++k) { // still staggered
            r.sx1[k] = x1[k];
            r.sx2[k] = x2[k];
            r.sy1[k] = y1[k];
            r.sy2[k] = y2[k];
        }
        r.stx1 = tx1;
        r.stx2 = tx2;
    } else {
        for (int k = 0; k < NF; ++k) { // in step again: each section's inputs are its predecessor's outputs
            r.h1[k + 1] = y1[k];
            r.h2[k + 1] = y2[k];
        }
        r.h1[0] = x1[0];
        r.h2[0] = x2[0];
    }
    r.leadState = lead;
    r.yd1 = yd1;
    r.yd2 = yd2;
    r.ty1 = ty1;
    r.ty2 = ty2;
}

template <int NF, bool kLead, bool kTail, int kMode, class Side>
void runFilterRowStaggered(float* buf, int64_t m, CFilterRowState& r, Side& side, int64_t sideCount) {
    filterRowStaggeredSteps<NF, kLead, kTail, 4, false, kMode>(buf, m, r, side, sideCount);
}

// The same steps built for AVX: VEX-encoded, the float sections in one eight-lane register, and the
// side work's section, when it has one, in the lane after them.
template <int NF, bool kLead, bool kTail, int kMode, class Side>
__attribute__((target("avx"))) void runFilterRowStaggeredAvx(float* buf, int64_t m, CFilterRowState& r, Side& side,
                                                             int64_t sideCount) {
    filterRowStaggeredSteps<NF, kLead, kTail, 8, true, kMode>(buf, m, r, side, sideCount);
}

// The same steps built for AVX-512: with its 32 vector registers the row's state and the side
// work's stay in registers instead of going to memory at every step. It takes the same operations,
// the side work's section one step at a time beside them: there, in the spare lane, it was no faster.
template <int NF, bool kLead, bool kTail, int kMode, class Side>
__attribute__((target("avx512f,avx512vl"))) void runFilterRowStaggeredWide(float* buf, int64_t m,
                                                                          CFilterRowState& r, Side& side,
                                                                          int64_t sideCount) {
    filterRowStaggeredSteps<NF, kLead, kTail, 8, false, kMode>(buf, m, r, side, sideCount);
}

// The staggered steps in the build for the kernel level.
template <int NF, bool kLead, bool kTail, int kMode, class Side>
void runFilterRowStaggeredAtLevel(float* buf, int64_t m, CFilterRowState& r, Side& side, int64_t sideCount) {
    if (kernelsUseAvx512()) runFilterRowStaggeredWide<NF, kLead, kTail, kMode>(buf, m, r, side, sideCount);
    else if (kernelsUseAvx()) runFilterRowStaggeredAvx<NF, kLead, kTail, kMode>(buf, m, r, side, sideCount);
    else runFilterRowStaggered<NF, kLead, kTail, kMode>(buf, m, r, side, sideCount);
}

// A row left staggered by runFilterRow drains: end points just past the last part.
template <int NF, bool kLead, bool kTail>
void landFilterRow(float* end, CFilterRowState& r) {
    if constexpr (NF >= 1 && NF - 1 + (kTail ? 1 : 0) >= 1) {
        if (!r.staggered) return;
        struct {
            void step(int64_t) {}
        } none;
        runFilterRowStaggeredAtLevel<NF, kLead, kTail, kRowEnd>(end, 0, r, none, 0);
        r.staggered = false;
    }
}

// m samples through the row, and the side work's first sideCount steps. Every section computes
// what its own per-sample step computes, with the same operations in the same order. A part long
// enough for it leaves the row staggered (r.staggered): the next part goes on from there, and
// landFilterRow brings it back in step once the parts are done.
template <int NF, bool kLead, bool kTail, class Side>
void runFilterRow(float* buf, int64_t m, CFilterRowState& r, Side& side, int64_t sideCount) {
    if constexpr (NF >= 1 && NF - 1 + (kTail ? 1 : 0) >= 1) {
        if (r.staggered) {
            runFilterRowStaggeredAtLevel<NF, kLead, kTail, kRowGoOn>(buf, m, r, side, sideCount);
            return;
        }
        if (m > kRowGap * (NF - 1 + (kTail ? 1 : 0))) {
            runFilterRowStaggeredAtLevel<NF, kLead, kTail, kRowStart>(buf, m, r, side, sideCount);
            r.staggered = true;
            return;
        }
    }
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
    Side work = side; // a copy the compiler can keep in registers
    const int64_t both = sideCount < m ? sideCount : m;
    auto rowStep = [&](int64_t i) __attribute__((always_inline)) {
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
    };
    int64_t i = 0;
    for (; i < both; ++i) {
        rowStep(i);
        work.step(i);
    }
    for (; i < m; ++i) rowStep(i);
    for (int64_t j = i; j < sideCount; ++j) work.step(j);
    side = work;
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
