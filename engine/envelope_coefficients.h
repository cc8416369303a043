#pragma once

#include <cstdint>
#include <cstring>

// The per-sample values an envelope's attack and its release run on. Each set is a function of
// its stage's length and slope alone; the value the stage's exponential part ends at is a function
// of the slope alone.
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

// The value the exponential part ends at, for a slope of 0 to 1.
double attackEnd(float slope);
double releaseEnd(float slope);
// For a length above 0 samples and a slope of 0 to 1, with the end value of that slope.
AttackCoefficients attackCoefficients(int64_t length, float slope, double end);
ReleaseCoefficients releaseCoefficients(int64_t length, float slope, double end);
// The same, the end value computed too.
AttackCoefficients computeAttackCoefficients(int64_t length, float slope);
ReleaseCoefficients computeReleaseCoefficients(int64_t length, float slope);

// The attack and the release coefficients last computed, with the length and slope each was
// computed for, so that envelopes that hold the same settings compute them once between them: the
// first to ask computes, the others take the same values. The end value of each stage is kept with
// its slope, so that a change of a length alone does not compute it again. A slope counts as the
// same only with the same bits. Not locked: the envelopes that share one are used by one thread at
// a time.
class CEnvelopeCoefficients {
public:
    // For a length above 0, as computeAttackCoefficients and computeReleaseCoefficients.
    const AttackCoefficients& attack(int64_t length, float slope) {
        return lookUp(attackHeld, length, slope, attackEnd, attackCoefficients);
    }
    const ReleaseCoefficients& release(int64_t length, float slope) {
        return lookUp(releaseHeld, length, slope, releaseEnd, releaseCoefficients);
    }

private:
    // One stage's values with the settings they were computed for; length 0 until the first are
    // computed, a length never asked for.
    template <class Values> struct Held {
        int64_t length = 0;
        uint32_t slopeBits = 0;
        bool endHeld = false; // end is that of slopeBits
        double end = 0.0;
        Values values{};
    };
    // Inline: most asks find the values computed, and an envelope asks on every change.
    template <class Values>
    static const Values& lookUp(Held<Values>& held, int64_t length, float slope, double (*end)(float),
                                Values (*compute)(int64_t, float, double)) {
        uint32_t bits;
        std::memcpy(&bits, &slope, sizeof bits);
        if (length != held.length || bits != held.slopeBits || !held.endHeld) {
            if (bits != held.slopeBits || !held.endHeld) {
                held.end = end(slope);
                held.endHeld = true;
            }
            held.values = compute(length, slope, held.end);
            held.length = length;
            held.slopeBits = bits;
        }
        return held.values;
    }

    Held<AttackCoefficients> attackHeld;
    Held<ReleaseCoefficients> releaseHeld;
};
