#pragma once

#include <cstdint>
#include <cstring>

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
    const AttackCoefficients& attack(int64_t length, float slope) {
        return lookUp(attackHeld, length, slope, computeAttackCoefficients);
    }
    const ReleaseCoefficients& release(int64_t length, float slope) {
        return lookUp(releaseHeld, length, slope, computeReleaseCoefficients);
    }

private:
    // One stage's values with the settings they were computed for; length 0 until the first are
    // computed, a length never asked for.
    template <class Values> struct Held {
        int64_t length = 0;
        uint32_t slopeBits = 0;
        Values values{};
    };
    // Inline: most asks find the values computed, and an envelope asks on every change.
    template <class Values>
    static const Values& lookUp(Held<Values>& held, int64_t length, float slope,
                                Values (*compute)(int64_t, float)) {
        uint32_t bits;
        std::memcpy(&bits, &slope, sizeof bits);
        if (length != held.length || bits != held.slopeBits) {
            held.values = compute(length, slope);
            held.length = length;
            held.slopeBits = bits;
        }
        return held.values;
    }

    Held<AttackCoefficients> attackHeld;
    Held<ReleaseCoefficients> releaseHeld;
};
