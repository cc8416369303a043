#include "engine/reverb.h"

#include "engine/allpass.h"
#include "engine/delay.h"
#include "engine/float_section_run.h"
#include "engine/no_side_work.h"
#include "engine/output_collector.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kDefaultRoom = 4;

// Early-reflection taps: time as a multiple of the room's base time, and gain.
struct TapLayout {
    float multiple;
    float gain;
};
constexpr TapLayout kLeftTaps[] = {{1.0f, 0.25f},  {1.23f, 0.33f},   {0.431f, 0.2f},
                                   {0.211f, 0.1f}, {1.8712f, 0.54f}, {1.319f, 0.35f}};
constexpr TapLayout kRightTaps[] = {{1.21f, 0.3f},   {1.02f, 0.32f}, {1.8212f, 0.54f},
                                    {1.355f, 0.34f}, {0.441f, 0.2f}, {0.261f, 0.15f}};

// Times in seconds.
void addDelay(CApCore& chain, float time) {
    chain.addSubElement(kApDelay, time, 0.0f);
}
void addAllpass(CApCore& chain, float time, float gain) {
    chain.addSubElement(kApAllpass, time, gain);
}
void addCollector(CRevProcessLine& line, float level) {
    line.addElement(kApCollector, 0.0f, 0.0f, level, 0.0f);
}
// An allpass whose delay will be replaced by a sub-line; returns its index.
int64_t addOuterAllpass(CRevProcessLine& line, float gain) {
    return line.addElement(kApAllpass, 0.0f, gain, 0.0f, 0.0f);
}

// Elements 8 to 15 of the main layout, from the first collector on, with the two nested loops.
void addRoom4Tail(CRevProcessLine& line) {
    addCollector(line, 0.64f);
    addDelay(line, 0.017f);
    const int64_t outerA = addOuterAllpass(line, 0.5f);
    addDelay(line, 0.031f);
    addCollector(line, 0.28f);
    addDelay(line, 0.003f);
    const int64_t outerB = addOuterAllpass(line, 0.5f);
    addCollector(line, 0.28f);

    CApCore* a = line.newSubLine();
    addDelay(*a, 0.025f);
    addAllpass(*a, 0.062f, 0.25f);
    CApCore* b = line.newSubLine();
    addDelay(*b, 0.014f);
    addAllpass(*b, 0.076f, 0.25f);
    addAllpass(*b, 0.03f, 0.25f);
    line.attach(a, outerA);
    line.attach(b, outerB);
}

// The six diffusing allpasses and the 4 ms delay that open the main layout.
void addRoom4Head(CApCore& chain, const float (&times)[6], const float (&gains)[6]) {
    for (int i = 0; i < 6; ++i) addAllpass(chain, times[i], gains[i]);
    addDelay(chain, 0.004f);
}

constexpr float kRoom4Times[6] = {0.0035f, 0.0055f, 0.0086f, 0.0117f, 0.0163f, 0.0177f};
constexpr float kRoom4Gains[6] = {0.75f, 0.75f, 0.3f, 0.3f, 0.75f, 0.75f};

void buildRoom4(CRevProcessLine& line) {
    addRoom4Head(line, kRoom4Times, kRoom4Gains);
    addRoom4Tail(line);
}

void buildRoom3(CRevProcessLine& line) {
    for (float t : {0.00694f, 0.00437f, 0.00371f, 0.00299f, 0.00228f}) addAllpass(line, t, 0.3f);
    addCollector(line, 0.0f);
    addDelay(line, 0.00298f);
    const int64_t outerA = addOuterAllpass(line, 0.3f);
    addCollector(line, 0.5f);
    const int64_t outerB = addOuterAllpass(line, 0.3f);
    addCollector(line, 0.3f);

    CApCore* a = line.newSubLine();
    addDelay(*a, 0.00342f);
    addAllpass(*a, 0.00759f, 0.46f);
    addAllpass(*a, 0.01682f, 0.66f);
    CApCore* b = line.newSubLine();
    for (float t : {0.022f, 0.0051f, 0.0026f}) addAllpass(*b, t, 0.5f);
    addDelay(*b, 0.00212f);
    line.attach(a, outerA);
    line.attach(b, outerB);
}

void buildOtherRoom(CRevProcessLine& line, int32_t room) {
    const float s = room == 0 ? 0.5f : room == 2 ? 4.0f : 1.0f;
    addAllpass(line, 0.001f, 0.15f);
    addAllpass(line, 0.0023f, 0.15f);
    addCollector(line, 0.75f);
    addDelay(line, 0.00332f);
    const int64_t outerA = addOuterAllpass(line, 0.3f);
    addCollector(line, room == 2 ? 0.0f : 0.5f);
    const int64_t outerB = addOuterAllpass(line, 0.1f);
    addCollector(line, 0.005f);

    CApCore* a = line.newSubLine();
    addDelay(*a, 0.0047f);
    addAllpass(*a, 0.022f * s, 0.4f);
    addAllpass(*a, 0.0083f * s, 0.36f);
    CApCore* b = line.newSubLine();
    addDelay(*b, 0.00361f);
    addAllpass(*b, 0.03f * s, 0.21005f);
    line.attach(a, outerA);
    line.attach(b, outerB);
}

} // namespace

CReverb::CReverb()
    : roomType(kDefaultRoom), activeLines(), feedbackValues(), wetLevel(0.0f), dryLevel(1.0f), feedback(0.0f),
      earlyLevel(0.0f), dampingCutoff(0.0f), blockLengths(), referencePath(false), buildCount(0) {
    for (int k = 0; k < 2; ++k) {
        inputLowpass[k].setType(CButterFilter::kLowpass);
        inputHighpass[k].setType(CButterFilter::kHighpass);
    }
}

int CReverb::topologyOf(int32_t room) {
    return room == 4 ? kTopologyRoom4 : room == 3 ? kTopologyRoom3 : kTopologyOther;
}

void CReverb::buildLine(CRevProcessLine& line, int32_t room) {
    switch (topologyOf(room)) {
    case kTopologyRoom4:
        buildRoom4(line);
        break;
    case kTopologyRoom3:
        buildRoom3(line);
        break;
    default:
        buildOtherRoom(line, room);
        break;
    }
}

void CReverb::buildNestedLine(CRevProcessLine& line) {
    // The opening diffusers and the 4 ms delay run inside one wide allpass; the line then goes on
    // from the 4 ms delay of the main layout.
    const int64_t outer = addOuterAllpass(line, 0.2f);
    CApCore* head = line.newSubLine();
    addRoom4Head(*head, kRoom4Times, kRoom4Gains);
    addDelay(line, 0.004f);
    addRoom4Tail(line);
    line.attach(head, outer);
}

void CReverb::buildSpreadLine(CRevProcessLine& line) {
    constexpr float times[6] = {0.0035f, 0.0163f, 0.0055f, 0.0177f, 0.008f, 0.012f};
    constexpr float gains[6] = {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f};
    addRoom4Head(line, times, gains);
    addRoom4Tail(line);
}

void CReverb::setDampingCutoff(float hz) {
    dampingCutoff = hz;
    for (COnePoleFilter& filter : damping) filter.setCutoff(hz);
}

void CReverb::setParam(int64_t index, float value) {
    switch (index) {
    case kWet:
        wetLevel = value;
        break;
    case kDry:
        dryLevel = value;
        break;
    case kFeedback:
        feedback = value * 0.95f;
        break;
    case kDamping:
        setDampingCutoff(1000.0f + 14000.0f * value);
        break;
    case kEarly:
        earlyLevel = value * value;
        break;
    case kInputLowpass:
        for (CButterFilter& filter : inputLowpass) filter.setCutoff(1000.0f + 15000.0f * value);
        break;
    case kInputHighpass:
        for (CButterFilter& filter : inputHighpass) {
            if (value < 0.0001f) {
                filter.setType(CButterFilter::kBypass);
            } else {
                filter.setType(CButterFilter::kHighpass);
                filter.setCutoff(1000.0f * value);
            }
        }
        break;
    default:
        break;
    }
}

void CReverb::setBlockSize(int64_t frames) {
    work.resize(frames, 2);
    work.clear();
}

void CReverb::setSampleRate(float rate) {
    // Nothing recursive from the previous rate goes on at the new one.
    for (int k = 0; k < 2; ++k) {
        inputLowpass[k].setSampleRate(rate);
        inputHighpass[k].setSampleRate(rate);
        inputLowpass[k].reset();
        inputHighpass[k].reset();
        damping[k].reset();
    }

    // A new rate replaces the network rather than adding to it.
    ++buildCount;
    activeLines[0] = activeLines[1] = nullptr;
    blockLengths[0] = blockLengths[1] = 0;
    for (auto& pair : lines)
        for (CRevProcessLine& line : pair) line.clear();
    for (int k = 0; k < 2; ++k) {
        early[k].clearTaps();
        feedbackValues[k] = 0.0f;
    }

    const float t = roomType == 4 ? 0.05757576f : 0.01439394f;
    for (int k = 0; k < 2; ++k) {
        const TapLayout* taps = k == 0 ? kLeftTaps : kRightTaps;
        early[k].setSampleRate(rate);
        for (int i = 0; i < 6; ++i) early[k].addTap(taps[i].multiple * t, taps[i].gain);
    }

    CRevProcessLine* pair = lines[topologyOf(roomType)];
    for (int k = 0; k < 2; ++k) {
        pair[k].setSampleRate(rate);
        buildLine(pair[k], roomType);
        activeLines[k] = &pair[k];
        blockLengths[k] = std::min(pair[k].prepareLineBlocks(), early[k].blockLimit());
    }

    // The rate goes in before the cutoff, or the cutoff would be laid out for the previous rate.
    for (COnePoleFilter& filter : damping) {
        filter.setHighpass(false);
        filter.setSampleRate(rate);
    }
    if (roomType == 4)
        setDampingCutoff(2600.0f);
    else if (roomType != 3)
        setDampingCutoff(4200.0f);
    else if (dampingCutoff > 0.0f)
        setDampingCutoff(dampingCutoff);
}

namespace {

bool butterIsSilent(const CButterFilter& filter) {
    for (const CButterFilter* s = &filter; s; s = s->chainedStage())
        if (s->x0 != 0.0f || s->x1 != 0.0f || s->x2 != 0.0f || s->y1 != 0.0f || s->y2 != 0.0f ||
            s->section.y1 != 0.0 || s->section.y2 != 0.0)
            return false;
    return true;
}

} // namespace

bool CReverb::isSilent(int k) const {
    if (k < 0 || k > 1 || !activeLines[k]) return false;
    // A bypassed input filter keeps its history for when it is switched on again, so it counts too.
    return feedbackValues[k] == 0.0f && damping[k].getState() == 0.0f && butterIsSilent(inputLowpass[k]) &&
           butterIsSilent(inputHighpass[k]) && isAllZero(early[k].ring, early[k].ringLength()) &&
           activeLines[k]->isSilent();
}

void CReverb::clearState() {
    for (int k = 0; k < 2; ++k) {
        feedbackValues[k] = 0.0f;
        damping[k].reset();
        inputLowpass[k].reset();
        inputHighpass[k].reset();
        if (early[k].ring) std::fill(early[k].ring, early[k].ring + early[k].ringLength(), 0.0f);
        if (activeLines[k]) activeLines[k]->clearState();
    }
    work.clear();
}

void CReverb::processChannel(float* samples, float* filtered, int64_t frames, int k) {
    std::memcpy(filtered, samples, sizeof(float) * static_cast<size_t>(frames));
    inputLowpass[k].process(filtered, frames);
    inputHighpass[k].process(filtered, frames);
    runNetwork(samples, filtered, frames, k);
}

bool CReverb::takesFilteredInput() const {
    const CButterFilter& lowpass = inputLowpass[0];
    return activeLines[0] && work.frameCount() > 0 && lowpass.getType() != CButterFilter::kBypass &&
           !lowpass.chainedStage() && !lowpass.precise &&
           inputHighpass[0].getType() == CButterFilter::kBypass;
}

bool CReverb::processFiltered(float* samples, float* filtered, int64_t frames, CFilterRow* after,
                              CPeakFollowerRun* follower) {
    if (!activeLines[0] || work.frameCount() <= 0) return false;
    if (after && !referencePath && blockLengths[0] > 0 && frames <= work.frameCount() &&
        after->begin(frames)) {
        processChannelBlocks(samples, filtered, frames, 0, after, follower, follower ? filtered : nullptr);
        return true;
    }
    if (follower) { // the band-limited input, made at once
        std::memcpy(filtered, samples, sizeof(float) * static_cast<size_t>(frames));
        inputLowpass[0].process(filtered, frames);
    }
    for (int64_t done = 0; done < frames;) {
        const int64_t n = std::min(frames - done, work.frameCount());
        runNetwork(samples + done, filtered + done, n, 0);
        done += n;
    }
    return false;
}

void CReverb::runNetwork(float* samples, const float* filtered, int64_t frames, int k) {
    if (!referencePath && blockLengths[k] > 0) {
        processChannelBlocks(samples, filtered, frames, k);
        return;
    }

    // Settings change only between blocks, so they are read once.
    CRevProcessLine& line = *activeLines[k];
    CMultiTapDelay& reflections = early[k];
    COnePoleFilter& damp = damping[k];
    const float wet = wetLevel;
    const float dry = dryLevel;
    const float loopGain = feedback;
    const float earlyGain = earlyLevel;
    float fed = feedbackValues[k];
    for (int64_t i = 0; i < frames; ++i) {
        const float w = filtered[i];
        const float x = samples[i];
        const float e = reflections.process(w) * earlyGain;
        const float y = line.process((e + w) + fed);
        fed = damp.process(y) * loopGain;
        samples[i] = wet * line.collectedSum() + dry * x + e;
    }
    feedbackValues[k] = fed;
}

namespace {

// The damped feedback of one sub-block, a step per sample: the line's inputs from its outputs.
struct DampedFeedback {
    const float* y; // the line's outputs
    const float* e; // early reflections
    const float* w; // band-limited input
    float* u;       // the line's inputs
    double a0, b1;
    float state, fed, loopGain;
    bool highpass;
    __attribute__((always_inline)) void step(int64_t j) {
        u[j] = (e[j] + w[j]) + fed;
        state = flushDenormal(static_cast<float>(static_cast<double>(y[j]) * a0 + static_cast<double>(state) * b1));
        fed = (highpass ? y[j] - state : state) * loopGain;
    }
};

// The damped feedback's steps of one sub-block and the follower's steps of the same samples; beside
// them, the input lowpass's steps of the next sub-block (section), which the next feedback steps take.
struct FeedbackAndFollower {
    DampedFeedback feedback;
    CPeakFollowerRun follower;
    CSideSectionRun section;
    const float* unfiltered; // the block's input
    float* filtered;         // where its band-limited copy goes
    int64_t offset;          // the sub-block's first sample in the block
    __attribute__((always_inline)) void step(int64_t j) {
        stepBesideSection(j);
        if (j < section.count) section.step(j);
    }
    __attribute__((always_inline)) void stepBesideSection(int64_t j) {
        feedback.step(j);
        follower.step(offset + j);
    }
};

DampedFeedback& feedbackOf(DampedFeedback& side) {
    return side;
}
DampedFeedback& feedbackOf(FeedbackAndFollower& side) {
    return side.feedback;
}
void startSubBlock(DampedFeedback&, int64_t, int64_t, int64_t) {}
void startSubBlock(FeedbackAndFollower& side, int64_t offset, int64_t next, int64_t nextCount) {
    side.offset = offset;
    side.section.in = side.unfiltered + next;
    side.section.out = side.filtered + next;
    side.section.count = nextCount;
}

template <class Side> __attribute__((always_inline)) inline void sideStepsBody(Side& side, int64_t n) {
    Side local = side; // a copy the compiler can keep in registers
    for (int64_t j = 0; j < n; ++j) local.step(j);
    side = local;
}
template <class Side> void sideSteps(Side& side, int64_t n) {
    sideStepsBody(side, n);
}
template <class Side> __attribute__((target("avx"))) void sideStepsAvx(Side& side, int64_t n) {
    sideStepsBody(side, n);
}
template <class Side> __attribute__((target("avx512f,avx512vl"))) void sideStepsWide(Side& side, int64_t n) {
    sideStepsBody(side, n);
}

// The side work's steps on their own, in the build for the processor as the filter row takes it.
template <class Side> void runSideSteps(Side& side, int64_t n) {
    if (kernelsUseAvx512()) sideStepsWide(side, n);
    else if (kernelsUseAvx()) sideStepsAvx(side, n);
    else sideSteps(side, n);
}

} // namespace

int64_t CReverb::subBlockLength(int64_t frames, int64_t longest) {
    if (frames <= longest) return longest; // one sub-block
    const int64_t count = (frames + longest - 1) / longest;
    const int64_t even = (frames + count - 1) / count;
    const int64_t eights = (even + 7) / 8 * 8;
    return eights <= longest ? eights : even;
}

void CReverb::processChannelBlocks(float* samples, const float* filtered, int64_t frames, int k,
                                   CFilterRow* after, CPeakFollowerRun* follower, float* filterInto) {
    COnePoleFilter& damp = damping[k];
    const int64_t limit = subBlockLength(frames, blockLengths[k]);
    DampedFeedback feedbackStep{nullptr, nullptr, nullptr, nullptr, damp.inputCoefficient(), damp.feedbackCoefficient(),
                                damp.getState(), feedbackValues[k], feedback, damp.isHighpass()};
    if (follower) {
        // The first sub-block's band-limited input is made here, each later one beside the work of
        // the sub-block before it.
        FeedbackAndFollower side{feedbackStep, *follower, CSideSectionRun(inputLowpass[k]), samples, filterInto, 0};
        side.section.in = samples;
        side.section.out = filterInto;
        const int64_t first = std::min(frames, limit);
        for (int64_t i = 0; i < first; ++i) side.section.step(i);
        runChannelBlocks(samples, filtered, frames, k, limit, after, side);
        side.section.run.store(inputLowpass[k]);
        *follower = side.follower;
        follower->markDone();
        feedbackStep = side.feedback;
    } else {
        runChannelBlocks(samples, filtered, frames, k, limit, after, feedbackStep);
    }
    damp.setState(feedbackStep.state);
    feedbackValues[k] = feedbackStep.fed;
}

template <class Side>
void CReverb::runChannelBlocks(float* samples, const float* filtered, int64_t frames, int k, int64_t limit,
                               CFilterRow* after, Side& side) {
    CRevProcessLine& line = *activeLines[k];
    CMultiTapDelay& reflections = early[k];
    const float wet = wetLevel;
    const float dry = dryLevel;
    const float earlyGain = earlyLevel;
    float e[kReverbMaxBlock];
    float y[kReverbMaxBlock];
    float u[kReverbMaxBlock];
    DampedFeedback& feedbackStep = feedbackOf(side);
    feedbackStep.y = y;
    feedbackStep.e = e;
    feedbackStep.u = u;
    // With a row of filters after the network, each sub-block's damped feedback runs in one loop with
    // the row's pass over the sub-block before it, so that the two recursions overlap.
    int64_t previous = 0, previousLength = 0;
    for (int64_t done = 0; done < frames;) {
        const int64_t n = std::min(frames - done, limit);
        const float* w = filtered + done;
        float* s = samples + done;
        reflections.processBlock(w, e, n);
        scaleKernel(e, e, n, earlyGain);
        // Within the sub-block the line's outputs are known before its inputs, so the feedback
        // through the damping filter can be run for the whole sub-block in between.
        line.processTail(y, n);
        feedbackStep.w = w;
        startSubBlock(side, done, done + n, std::min(frames - done - n, limit));
        if (after && previousLength > 0) {
            after->runPart(samples + previous, previousLength, side, n);
        } else {
            runSideSteps(side, n);
        }
        line.processHead(u, n);
        wetDryEarlyKernel(line.collectedSamples(), e, s, n, wet, dry);
        previous = done;
        previousLength = n;
        done += n;
    }
    if (after && previousLength > 0) {
        CNoSideWork none;
        if (previousLength > 1) after->runPart(samples + previous, previousLength - 1, none, 0);
        after->finish(samples + previous + previousLength - 1);
    }
}

void CReverb::process(float* const* channels, int64_t frames, int64_t channelCount) {
    // Unbuilt, the reverb leaves the block alone; longer blocks than the work buffer are taken in parts.
    if (!activeLines[0] || work.frameCount() <= 0) return;
    const int count = channelCount > 1 ? 2 : 1;
    for (int k = 0; k < count && k < channelCount; ++k) {
        for (int64_t done = 0; done < frames;) {
            const int64_t n = std::min(frames - done, work.frameCount());
            processChannel(channels[k] + done, work.channels()[k], n, k);
            done += n;
        }
    }
}
