#pragma once

#include "engine/buffer.h"
#include "engine/envelope_coefficients.h"

#include <cstdint>

// Attack/hold/release envelope whose attack and release curves are bent by adjustable slopes.
// Rendered block by block for audio, or whole for the envelope view. Its parameters follow a base
// index in Param order: lengths in samples, slopes 0 to 1.
//
// No virtual destructor: derived envelopes are destroyed through their own type.
class CADSHR {
public:
    // The names are the envelope's own: the plug-in's parameter indices (kAttack, kAttackSlope, ...)
    // have other values.
    enum Stage : int64_t { kStageAttack = 0, kStageHold = 3, kStageRelease = 4, kStageIdle = 5 };
    enum Param : int64_t {
        kParamAttackLength = 0,
        kParamReleaseLength = 1,
        kParamHoldLength = 2,
        kParamAttackSlope = 3,
        kParamReleaseSlope = 4
    };

    CADSHR();
    ~CADSHR();

    // Deep: its own render block of the same capacity and its own curve buffer with the curve; it
    // computes its coefficients itself, sharing them with nobody.
    CADSHR(const CADSHR& o);
    CADSHR& operator=(const CADSHR&) = delete;

    // Returns whether the value differs from the one given before; false for a foreign index.
    virtual bool setParameter(int64_t index, float value);
    virtual void setBaseIndex(int64_t index);

    void setBlockSize(int64_t n);
    // Starts the envelope from the attack, with the current lengths and coefficients.
    void reset();
    bool isFinished() const { return stage == kStageIdle; }
    int64_t totalLength() const { return attack + hold + release; }
    // The next n values (n at most the block size); valid until the next call.
    float* render(int64_t n);
    // Whether render(n) keeps the envelope in its attack, or in its release, for all n samples.
    bool staysInAttack(int64_t n) const { return n > 0 && stage == kStageAttack && attackLeft > n; }
    bool staysInRelease(int64_t n) const { return n > 0 && stage == kStageRelease && releaseLeft > n; }
    // render(n) of `count` envelopes that all stay in their attack (or all in their release) for the
    // n samples: the same values and states, with the envelopes' recursions stepped side by side,
    // four at a time, instead of one envelope after another.
    static void renderAttacksTogether(CADSHR* const* envelopes, int count, int64_t n);
    static void renderReleasesTogether(CADSHR* const* envelopes, int count, int64_t n);
    // Renders the whole curve with the current settings; leaves the envelope idle.
    void renderCurve();
    float* getCurve(int64_t& length);

    void computeCoefficients();
    // Takes the settings of `leader` as though every change given to it since had been given to
    // this envelope too: the lengths, slopes and given values at once and, while this envelope is
    // idle, the coefficients for them (the leader's own when it holds them computed); a running
    // envelope keeps its coefficients until its release ends. Both have the same base index.
    void followSettings(const CADSHR& leader);
    // Takes the coefficients from `shared` (null: computes them itself), where envelopes that hold
    // the same settings find them computed once: the same values, so the same samples. Every
    // envelope that shares one is used by one thread at a time.
    void shareCoefficients(CEnvelopeCoefficients* shared) { sharedCoefficients = shared; }

    // The settings as last given, in samples and 0 to 1.
    int64_t attackLength() const { return attack; }
    int64_t holdLength() const { return hold; }
    int64_t releaseLength() const { return release; }
    float getAttackSlope() const { return attackSlope; }
    float getReleaseSlope() const { return releaseSlope; }
    // The value given for parameter k (in Param order), as the envelope stored it.
    float cachedParameter(int64_t k) const { return paramCache[k]; }
    int64_t getBaseIndex() const { return baseIndex; }
    int64_t parameterCount() const { return paramCount; }
    // A setting changed since the coefficients were last computed.
    bool isDirty() const { return dirty; }
    bool isRunning() const { return running; }
    // attack + hold + release as of the last coefficient computation.
    int64_t computedLength() const { return total; }
    double getAttackStep() const { return attackStep; }
    int64_t getBlockSize() const { return blockSize; }
    int64_t getBlockCapacity() const { return blockCapacity; }
    // The storage render and renderCurve write into.
    const float* renderStorage() const { return renderBlock; }
    const float* curveStorage() const { return curve; }

    // A setting: true computes the coefficients as soon as a parameter changes while idle, false
    // leaves them to the next start or curve (the envelope view turns it off).
    bool immediateUpdate;

protected:
    // For the envelope view: it redraws after a change that made the envelope dirty, and checks its
    // indices against paramCount below.
    bool dirty;

private:
    template <int N> static void attacksTogether(CADSHR* const* e, int64_t n);
    template <int N> static void releasesTogether(CADSHR* const* e, int64_t n);

    int64_t attack, hold, release;
    float attackSlope, releaseSlope;
    double attackFactor, attackStep, timeStep;
    double squareWeight, constantWeight;
    double releaseFactor, releaseStep;
    double g, a, t; // attack: exponential part, linear part, normalised time
    double h, r;    // release: exponential part, linear part
    int64_t attackLeft, holdLeft, releaseLeft;
    bool running;
    bool zerosWritten;
    float paramCache[5];
    int64_t baseIndex;

protected:
    int64_t paramCount;

private:
    int64_t total; // attack + hold + release as of the last coefficient computation
    CBuffer curveBuffer;
    float* curve;
    float* renderBlock;
    int64_t blockSize, blockCapacity;
    int64_t stage;
    CEnvelopeCoefficients* sharedCoefficients;
};
