/*
 * Turns stage lengths and slopes into per-sample factors and steps, then produces the envelope by
 * advancing running products and sums with them. setParameter stores a setting,
 * computeCoefficients derives the factors, reset loads the stage counters, and render walks
 * through attack, hold and release into the envelope's own block until it falls idle. Settings
 * changed during a run mark the envelope dirty and are computed when its release ends. renderCurve
 * drives the same running state to fill a whole curve, so it discards a run in progress.
 */
#include "engine/adshr.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int64_t kDefaultBlock = 256;

inline int64_t stageSamples(int64_t wanted, int64_t left) {
    // A stage that has nothing left (or a negative length) produces no value.
    return std::max<int64_t>(0, std::min(wanted, left));
}
} // namespace

// Starts idle with base index -1, so setParameter refuses every index until setBaseIndex has been
// called.
CADSHR::CADSHR()
    : immediateUpdate(true), dirty(false), attack(0), hold(0), release(0), attackSlope(0.0f),
      releaseSlope(0.0f), attackFactor(0.0), attackStep(0.0), timeStep(0.0), squareWeight(0.0),
      constantWeight(1.0), releaseFactor(0.0), releaseStep(0.0), g(1.0), a(0.0), t(0.0), h(1.0), r(0.0),
      attackLeft(0), holdLeft(0), releaseLeft(0), running(false), zerosWritten(false), paramCache{},
      baseIndex(-1), paramCount(5), total(0), curve(nullptr), renderBlock(new float[kDefaultBlock]()),
      blockSize(kDefaultBlock), blockCapacity(kDefaultBlock), stage(kStageIdle), sharedCoefficients(nullptr) {}

// The running state is copied as well, so a copy made in the middle of a stage continues from the
// same sample.
CADSHR::CADSHR(const CADSHR& o)
    : immediateUpdate(o.immediateUpdate), dirty(o.dirty), attack(o.attack), hold(o.hold), release(o.release),
      attackSlope(o.attackSlope), releaseSlope(o.releaseSlope), attackFactor(o.attackFactor),
      attackStep(o.attackStep), timeStep(o.timeStep), squareWeight(o.squareWeight),
      constantWeight(o.constantWeight), releaseFactor(o.releaseFactor), releaseStep(o.releaseStep), g(o.g),
      a(o.a), t(o.t), h(o.h), r(o.r), attackLeft(o.attackLeft), holdLeft(o.holdLeft),
      releaseLeft(o.releaseLeft), running(o.running), zerosWritten(o.zerosWritten), paramCache{},
      baseIndex(o.baseIndex), paramCount(o.paramCount), total(o.total), curve(nullptr),
      renderBlock(new float[static_cast<size_t>(o.blockCapacity)]), blockSize(o.blockSize),
      blockCapacity(o.blockCapacity), stage(o.stage), sharedCoefficients(nullptr) {
    std::memcpy(paramCache, o.paramCache, sizeof(paramCache));
    // zerosWritten was copied too, so an idle copy returns this block without clearing it and
    // needs the zeros to be there.
    std::memcpy(renderBlock, o.renderBlock, sizeof(float) * static_cast<size_t>(blockCapacity));
    if (o.curve && o.curveBuffer.channelCount() > 0) {
        curveBuffer.resize(o.curveBuffer.frameCount(), 1);
        std::memcpy(curveBuffer.firstChannel(), o.curve,
                    sizeof(float) * static_cast<size_t>(o.curveBuffer.frameCount()));
        curve = curveBuffer.firstChannel();
    }
}

CADSHR::~CADSHR() {
    delete[] renderBlock;
}

bool CADSHR::setParameter(int64_t index, float value) {
    const int64_t k = index - baseIndex;
    if (baseIndex < 0 || k < 0 || k >= paramCount) return false;
    const bool changed = !(value == paramCache[k]);
    // Only ever set here: repeating an equal value must not drop an earlier change that still
    // waits to be computed.
    if (changed) dirty = true;
    switch (k) {
    case kParamAttackLength:
        // The fraction is cut off, but the cache keeps it: 99.2 followed by 99.9 counts as a
        // change although both give 99 samples.
        attack = static_cast<int64_t>(value);
        break;
    case kParamReleaseLength:
        release = static_cast<int64_t>(value);
        break;
    case kParamHoldLength:
        hold = static_cast<int64_t>(value);
        break;
    case kParamAttackSlope:
        attackSlope = value;
        break;
    case kParamReleaseSlope:
        releaseSlope = value;
        break;
    }
    paramCache[k] = value;
    // A running envelope waits, because its accumulators were advanced with the old factors and
    // its counters loaded from the old lengths; render computes the change when the release ends.
    if (dirty && immediateUpdate && !running) computeCoefficients();
    return changed;
}

void CADSHR::setBaseIndex(int64_t index) {
    baseIndex = index;
}

void CADSHR::setBlockSize(int64_t n) {
    if (blockCapacity < n) {
        // The new block first: when it cannot be had (std::bad_alloc), the old one stays.
        float* grown = new float[static_cast<size_t>(n)]();
        delete[] renderBlock;
        renderBlock = grown;
        blockCapacity = n;
    }
    // The idle zeros were written for the old size; write them again for the new one.
    zerosWritten = false;
    blockSize = n;
}

void CADSHR::computeCoefficients() {
    dirty = false;
    if (attack > 0) {
        const AttackCoefficients c = sharedCoefficients ? sharedCoefficients->attack(attack, attackSlope)
                                                        : computeAttackCoefficients(attack, attackSlope);
        attackFactor = c.factor;
        attackStep = c.step;
        timeStep = c.timeStep;
        squareWeight = c.squareWeight;
        constantWeight = c.constantWeight;
    }
    if (release > 0) {
        const ReleaseCoefficients c = sharedCoefficients ? sharedCoefficients->release(release, releaseSlope)
                                                         : computeReleaseCoefficients(release, releaseSlope);
        releaseFactor = c.factor;
        releaseStep = c.step;
    }
    total = attack + hold + release;
}

void CADSHR::followSettings(const CADSHR& leader) {
    // Compared before the cache is overwritten below; afterwards the difference would be lost.
    const bool changed = std::memcmp(paramCache, leader.paramCache, sizeof(paramCache)) != 0;
    attack = leader.attack;
    hold = leader.hold;
    release = leader.release;
    attackSlope = leader.attackSlope;
    releaseSlope = leader.releaseSlope;
    std::memcpy(paramCache, leader.paramCache, sizeof(paramCache));
    if (running) {
        if (changed) dirty = true;
        return;
    }
    // A dirty leader's coefficients belong to older settings, so they are computed here from the
    // settings just copied; the leader itself stays dirty.
    if (leader.dirty) {
        computeCoefficients();
        return;
    }
    // The leader's values were computed for these settings: the same as computing them here. A
    // stage of length 0 keeps values of older settings, which it never uses.
    attackFactor = leader.attackFactor;
    attackStep = leader.attackStep;
    timeStep = leader.timeStep;
    squareWeight = leader.squareWeight;
    constantWeight = leader.constantWeight;
    releaseFactor = leader.releaseFactor;
    releaseStep = leader.releaseStep;
    total = leader.total;
    dirty = false;
}

void CADSHR::reset() {
    stage = kStageAttack;
    // These values put the attack's 1 - g + a at 0 and the release's h - r at 1, the hold level.
    // render steps them before it writes, so the first sample is already one step along.
    g = 1.0;
    a = 0.0;
    t = 0.0;
    h = 1.0;
    r = 0.0;
    // The counters are copies, so a length changed during the run does not move the end of a stage
    // already under way.
    attackLeft = attack;
    holdLeft = hold;
    releaseLeft = release;
    running = true;
    zerosWritten = false;
}

float* CADSHR::render(int64_t n) {
    float* out = renderBlock;
    if (stage == kStageIdle) {
        if (!zerosWritten) {
            // Clears the whole block size rather than n, since a later idle call may ask for more
            // values and gets the block as it stands.
            std::memset(out, 0, sizeof(float) * static_cast<size_t>(blockSize));
            zerosWritten = true;
        }
        return out;
    }
    int64_t pos = 0;
    // With attack 100, hold 50, release 200 and n = 256, the first call writes 100, 50 and 106
    // values, the next the remaining 94 and then 162 zeros. Stages of length 0 are passed through
    // without output.
    for (;;) {
        if (stage == kStageAttack) {
            const int64_t m = stageSamples(n - pos, attackLeft);
            for (int64_t k = 0; k < m; ++k) {
                g *= attackFactor;
                a += attackStep;
                t += timeStep;
                // Rounding to float before the weighting is part of the result: attacksTogether
                // rounds at the same place, and both must give the same samples.
                const float e = static_cast<float>(1.0 - g + a);
                out[pos++] = static_cast<float>(e * (t * t * squareWeight + constantWeight));
            }
            attackLeft -= m;
            if (attackLeft <= 0) stage = kStageHold;
        }
        if (stage == kStageHold) {
            const int64_t m = stageSamples(n - pos, holdLeft);
            std::fill(out + pos, out + pos + m, 1.0f);
            pos += m;
            holdLeft -= m;
            if (holdLeft <= 0) stage = kStageRelease;
        }
        if (stage == kStageRelease) {
            const int64_t m = stageSamples(n - pos, releaseLeft);
            for (int64_t k = 0; k < m; ++k) {
                h *= releaseFactor;
                r += releaseStep;
                out[pos++] = static_cast<float>(h - r);
            }
            releaseLeft -= m;
            if (releaseLeft <= 0) {
                stage = kStageIdle;
                if (pos < n) std::fill(out + pos, out + n, 0.0f);
                running = false;
                if (dirty) computeCoefficients();
                // The block now holds the end of the release, so the next idle call has to clear
                // it.
                zerosWritten = false;
                return out;
            }
        }
        if (pos >= n) break;
    }
    return out;
}

void CADSHR::renderCurve() {
    dirty = false;
    // Must come before the resize, which takes its length from the total computed here.
    computeCoefficients();
    curveBuffer.resize(total, 1);
    curve = curveBuffer.channelCount() > 0 ? curveBuffer.firstChannel() : nullptr;
    reset();
    // A total of 600 with blocks of 256 copies 256, 256 and 88 values; the zeros render adds after
    // the release are left out.
    for (int64_t pos = 0; pos < total; pos += blockSize) {
        const float* block = render(blockSize);
        std::memcpy(curve + pos, block,
                    sizeof(float) * static_cast<size_t>(std::min(total - pos, blockSize)));
    }
    // A curve of length 0 renders nothing; it must still leave the envelope idle.
    stage = kStageIdle;
    running = false;
}

// The envelope keeps ownership of the curve, and the next rendering overwrites it. The pointer is
// null when the buffer has no channel.
float* CADSHR::getCurve(int64_t& length) {
    renderCurve();
    length = total;
    return curve;
}
