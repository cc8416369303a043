#pragma once

#include <cstdint>

// The per-sample values an envelope's attack and its release run on. Each set is a function of
// its stage's length and slope alone.
struct AttackCoefficients {
    double factor;         // per-sample factor of the exponential part
    double step;           // of the linear part
    double timeStep;       // of the normalised time
    double squareWeight;   // weight of t squared in the shaping term
    double constantWeight; // weight of 1 in it
};
struct ReleaseCoefficients {
    double factor; // per-sample factor of the exponential part
    double step;   // of the linear part
};

// For a length above 0 samples and a slope of 0 to 1.
AttackCoefficients computeAttackCoefficients(int64_t length, float slope);
ReleaseCoefficients computeReleaseCoefficients(int64_t length, float slope);

// The attack and the release coefficients last computed, with the length and slope each was
// computed for, so that envelopes that hold the same settings compute them once between them: the
// first to ask computes, the others take the same values. A slope counts as the same only with the
// same bits. Not locked: the envelopes that share one are used by one thread at a time.
class CEnvelopeCoefficients {
public:
    // For a length above 0, as computeAttackCoefficients and computeReleaseCoefficients.
    const AttackCoefficients& attack(int64_t length, float slope);
    const ReleaseCoefficients& release(int64_t length, float slope);

private:
    // Length 0 until the first are computed: no length asked for.
    int64_t attackLength = 0, releaseLength = 0;
    uint32_t attackSlopeBits = 0, releaseSlopeBits = 0;
    AttackCoefficients attackValues{};
    ReleaseCoefficients releaseValues{};
};
