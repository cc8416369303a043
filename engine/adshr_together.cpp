// Envelopes rendered side by side: the voices of the live envelopes that stay in one stage for a
// whole block.
#include "engine/adshr.h"

#include <type_traits>

// Each envelope's steps are those of render's attack and release loops, in the same order; the
// envelopes of a group take one lane each of two vectors of two, so their recursions run side by
// side instead of one envelope after another. Lanes beyond the group's envelopes step on zeros and
// are left unused.
namespace {

typedef double CLanes2 __attribute__((vector_size(16)));
typedef float CFloatLanes2 __attribute__((vector_size(8)));

inline CLanes2 throughFloat(CLanes2 x) {
    return __builtin_convertvector(__builtin_convertvector(x, CFloatLanes2), CLanes2);
}

// The pair's values as floats into out[first] and out[first + 1] (as far as the group goes).
template <int N> inline void storePair(float* const* out, int first, int64_t k, CLanes2 values) {
    const CFloatLanes2 f = __builtin_convertvector(values, CFloatLanes2);
    if (first < N) out[first][k] = f[0];
    if (first + 1 < N) out[first + 1][k] = f[1];
}

} // namespace

template <int N>
void CADSHR::attacksTogether(CADSHR* const* e, int64_t n) {
    CLanes2 g[2]{}, a[2]{}, t[2]{}, factor[2]{}, step[2]{}, timeStep[2]{}, square[2]{}, constant[2]{};
    float* out[N];
    for (int v = 0; v < N; ++v) {
        const int p = v / 2, l = v % 2;
        g[p][l] = e[v]->g;
        a[p][l] = e[v]->a;
        t[p][l] = e[v]->t;
        factor[p][l] = e[v]->attackFactor;
        step[p][l] = e[v]->attackStep;
        timeStep[p][l] = e[v]->timeStep;
        square[p][l] = e[v]->squareWeight;
        constant[p][l] = e[v]->constantWeight;
        out[v] = e[v]->renderBlock;
    }
    constexpr int kPairs = (N + 1) / 2;
    const CLanes2 one = {1.0, 1.0};
    for (int64_t k = 0; k < n; ++k) {
#pragma GCC unroll 2
        for (int p = 0; p < kPairs; ++p) {
            g[p] *= factor[p];
            a[p] += step[p];
            t[p] += timeStep[p];
            const CLanes2 value = throughFloat(one - g[p] + a[p]);
            storePair<N>(out, 2 * p, k, value * (t[p] * t[p] * square[p] + constant[p]));
        }
    }
    for (int v = 0; v < N; ++v) {
        const int p = v / 2, l = v % 2;
        e[v]->g = g[p][l];
        e[v]->a = a[p][l];
        e[v]->t = t[p][l];
        e[v]->attackLeft -= n;
    }
}

template <int N>
void CADSHR::releasesTogether(CADSHR* const* e, int64_t n) {
    CLanes2 h[2]{}, r[2]{}, factor[2]{}, step[2]{};
    float* out[N];
    for (int v = 0; v < N; ++v) {
        const int p = v / 2, l = v % 2;
        h[p][l] = e[v]->h;
        r[p][l] = e[v]->r;
        factor[p][l] = e[v]->releaseFactor;
        step[p][l] = e[v]->releaseStep;
        out[v] = e[v]->renderBlock;
    }
    constexpr int kPairs = (N + 1) / 2;
    for (int64_t k = 0; k < n; ++k) {
#pragma GCC unroll 2
        for (int p = 0; p < kPairs; ++p) {
            h[p] *= factor[p];
            r[p] += step[p];
            storePair<N>(out, 2 * p, k, h[p] - r[p]);
        }
    }
    for (int v = 0; v < N; ++v) {
        const int p = v / 2, l = v % 2;
        e[v]->h = h[p][l];
        e[v]->r = r[p][l];
        e[v]->releaseLeft -= n;
    }
}

namespace {

// Calls group(std::integral_constant<int, N>(), first) for the envelopes in groups of four
// (N = 4), then for the rest (N = 1 to 3).
template <class Group>
void inGroups(CADSHR* const* envelopes, int count, Group&& group) {
    int done = 0;
    for (; count - done >= 4; done += 4) group(std::integral_constant<int, 4>(), envelopes + done);
    switch (count - done) {
    case 3: group(std::integral_constant<int, 3>(), envelopes + done); break;
    case 2: group(std::integral_constant<int, 2>(), envelopes + done); break;
    case 1: group(std::integral_constant<int, 1>(), envelopes + done); break;
    default: break;
    }
}

} // namespace

void CADSHR::renderAttacksTogether(CADSHR* const* envelopes, int count, int64_t n) {
    inGroups(envelopes, count, [n](auto size, CADSHR* const* group) { attacksTogether<decltype(size)::value>(group, n); });
}

void CADSHR::renderReleasesTogether(CADSHR* const* envelopes, int count, int64_t n) {
    inGroups(envelopes, count, [n](auto size, CADSHR* const* group) { releasesTogether<decltype(size)::value>(group, n); });
}
