// Audio block processing and the host calls that prepare it.

#include "engine/mix_kernels.h"
#include "engine/reverb_kernels.h"
#include "plugin/plug.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

void CPlug::setSampleRate(float rate) {
    // A rate the engine cannot run at is not taken.
    if (!std::isfinite(rate) || rate < 1.0f) return;
    AudioEffectX::setSampleRate(rate);
    pendingRate.store(rate);
    requestSetup(kSetupRate);
}

void CPlug::requestSetup(uint32_t parts) {
    pendingSetup.fetch_or(parts);
    setupAsked.fetch_add(1);
    // Suspended: marked, and applied in turn with the parameters, here or by the thread applying
    // them now, which looks for new marks once done (nothing waits). A call made while processing,
    // which hosts do not make, is made at once as it comes.
    const CParamHandOver::Route route = handOver.route();
    if (route != CParamHandOver::Route::kHere) {
        applyPendingSetup();
        if (route == CParamHandOver::Route::kHereInGate) handOver.leaveGate();
        return;
    }
    handOver.mark(CParamHandOver::kHostSetup, false);
    applyMarkedHere();
}

void CPlug::applyPendingSetup() {
    // In the order hosts call them: the rate, then the block size, then the channels.
    // Every request counted so far has set its parts before it was counted.
    const uint64_t asked = setupAsked.load();
    const uint32_t parts = pendingSetup.exchange(0);
    if (parts & kSetupRate) applySampleRate(pendingRate.load());
    if (parts & kSetupBlockSize) applyBlockSize(pendingBlockSize.load());
    if (parts & kSetupChannels) applyChannelCount(pendingChannels.load());
    // Never back: a call made at once (while processing) may have applied a later count meanwhile.
    uint64_t done = setupDone.load();
    while (done < asked && !setupDone.compare_exchange_weak(done, asked)) {
    }
}

void CPlug::applySampleRate(float rate) {
    if (!sampleRateSet || static_cast<double>(rate) != sampleRateValue) {
        try {
            reverb.setSampleRate(rate);
        } catch (const std::bad_alloc&) {
            // A network too large to be had is not built: the reverb then leaves the signal alone.
        }
        // The rate before the flag: a thread that finds a rate set finds this one.
        sampleRateValue = rate;
        sampleRateSet = true;
        tuneSmoothers(rate);
        equaliser.setSampleRate(rate);
        equaliser.init(kNumEqBands, kFirstEqParam, kEqMinFrequency, kEqMaxFrequency);
        // Band 1 in state 3 (the editor's low shelf, off in the engine), bands 2 to 5 peaks (state 1).
        equaliser.setParam(eqParam(0, CParamEq::kState), stepValue(3));
        for (int64_t band = 1; band < kNumEqBands; ++band)
            equaliser.setParam(eqParam(band, CParamEq::kState), stepValue(1));
        // No recursive state of the old rate may carry into the new one.
        dampingTwoPole.reset();
        dampingFourPole.reset();
        dampingOnePole.reset();
        dcHighpass.reset();
        detector.reset();
        detectorLast = 0.0f;
    }
    dampingTwoPole.setType(CButterFilter::kLowpass);
    dampingTwoPole.setSampleRate(rate);
    dampingFourPole.setFourPole(true);
    dampingFourPole.setType(CButterFilter::kLowpass);
    dampingFourPole.setSampleRate(rate);
    dampingOnePole.setSampleRate(rate);
    dampingOnePole.setHighpass(false);
    dcHighpass.setType(CButterFilter::kHighpass);
    dcHighpass.setSampleRate(rate);
    dcHighpass.setCutoff(5.0f);
    // A glide of the old rate does not carry into the new one.
    dampingGlide.setSampleRate(rate);
    distortionGlide.setSampleRate(rate);
    outputGainGlide.settle();
}

void CPlug::sizeWorkBuffers() {
    if (channelCount < 1 || maxBlockSize < 1) return;
    detectorBuffer.resize(maxBlockSize, channelCount);
    workBuffer.resize(maxBlockSize, channelCount);
    filteredBuffer.resize(maxBlockSize, 1);
    cleanInput.resize(maxBlockSize, 2);
    recordEnvelope.setBlockSize(maxBlockSize);
    replayPool.allocate(maxBlockSize, channelCount);
}

void CPlug::setBlockSize(VstInt32 frames) {
    if (frames < 1) return; // a block must hold at least one frame
    AudioEffectX::setBlockSize(frames);
    pendingBlockSize.store(frames);
    requestSetup(kSetupBlockSize);
}

void CPlug::applyBlockSize(VstInt32 frames) {
    maxBlockSize = frames;
    try {
        reverb.setBlockSize(frames);
        liveEnvelopes.setBlockSize(frames);
        sizeWorkBuffers();
    } catch (const std::bad_alloc&) {
        // Without buffers for blocks of this size every block is silence, until a size can be had.
        maxBlockSize = -1;
    }
}

bool CPlug::setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* /*output*/) {
    // The engine needs at least one work channel and mixes at most two.
    if (!input || input->numChannels < 1 || input->numChannels > 2) return false;
    pendingChannels.store(input->numChannels);
    requestSetup(kSetupChannels);
    return true;
}

void CPlug::applyChannelCount(int32_t channels) {
    channelCount = channels;
    try {
        sizeWorkBuffers();
    } catch (const std::bad_alloc&) {
        maxBlockSize = -1; // silence until a block size can be had
    }
}

void CPlug::resume() {
    // The audio thread is stopped now: what it had not yet applied is applied here, first, and a
    // recording that has ended is frozen.
    handOver.stopProcessing();
    settleGlidesFirst = true;
    applyMarkedHere();
    // The blocks never apply the host's setup: when another thread holds the turn, it is applied
    // there before processing starts (that thread, outside any block, applies it among its marks).
    while (setupDone.load() < setupAsked.load()) {
        std::this_thread::yield();
        applyMarkedHere();
    }
    serviceFreeze();
    hostTimeInfo();
    if (sampleRateSet && sampleRateValue != rateAtLastResume) {
        rateAtLastResume = sampleRateValue;
        setProgram(static_cast<VstInt32>(currentProgram.load(std::memory_order_relaxed)));
    }
    detectorLast = 0.0f;
    if (sampleRateSet && !reverb.isBuilt()) {
        try {
            reverb.setSampleRate(static_cast<float>(sampleRateValue)); // its storage could not be had before
        } catch (const std::bad_alloc&) {
        }
    }
    // The frozen hit at the running rate; storage is taken only when a recording is armed.
    retuneFreezeStorage();
    reverb.setParam(CReverb::kWet, 1.0f);
    reverb.setParam(CReverb::kDry, 0.0f);
    reverb.setParam(CReverb::kDamping, 0.5f);
    reverb.setParam(CReverb::kEarly, 0.0f);
    reverb.setParam(CReverb::kInputLowpass, 0.5f);
    reverb.setParam(CReverb::kInputHighpass, 0.0f);
    AudioEffectX::resume();
    // The host may process on another thread from now on: it is known again at its first block.
    handOver.startProcessing();
}

void CPlug::suspend() {
    handOver.stopProcessing();
    applyMarkedHere();
    serviceFreeze();
}

void CPlug::distort(float* samples, int64_t count) {
    if (!distortionOn) return;
    const float k = drive;
    const float norm = driveNormalisation;
    for (int64_t i = 0; i < count; ++i) samples[i] = distortionCurve(samples[i], k, norm);
}

namespace {
// The plug-in whose block this thread is running, if any.
thread_local const CPlug* blockOfThisThread = nullptr;
// Counts a block's start and its end, on every way out of it, and marks the thread as inside it.
struct BlockCounter {
    BlockCounter(const CPlug* plug, std::atomic<uint64_t>& count) : count(count), outer(blockOfThisThread) {
        count.fetch_add(1);
        blockOfThisThread = plug;
    }
    ~BlockCounter() {
        blockOfThisThread = outer;
        count.fetch_add(1);
    }
    std::atomic<uint64_t>& count;
    const CPlug* outer;
};
} // namespace

bool CPlug::insideBlock() const {
    return blockOfThisThread == this;
}

VstInt32 CPlug::processEvents(VstEvents* events) {
    if (!events) return 1;
    // Some hosts send events on the audio thread between its blocks, in its real-time work: there
    // they count as a block, and what must be done off that thread (freezing a recording that ended,
    // telling the host of it) is left to the next call made elsewhere.
    if (handOver.onAudioThread() && !insideBlock()) {
        const BlockCounter counted(this, blockCount);
        takeEvents(*events);
    } else {
        takeEvents(*events);
    }
    return 1;
}

void CPlug::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
    const BlockCounter counted(this, blockCount);
    // Whatever other threads changed since the last block takes effect now, on this thread.
    if (!handOver.beginBlock()) {
        // Another thread is still changing the engine: this block neither waits nor reads it.
        if (outputs && frames > 0) {
            clearSamples(outputs[0], frames);
            clearSamples(outputs[1], frames);
        }
        return;
    }
    applyMarkedChanges();
    followFrozenHit();
    if (settleGlidesFirst) settleGlides();
    if (!outputs || frames <= 0) return;
    const bool ready = inputs && inputs[0] && outputs[0] && outputs[1] && sampleRateSet &&
                       maxBlockSize >= 1 && (channelCount < 2 || inputs[1]);
    if (!ready) {
        clearSamples(outputs[0], frames);
        clearSamples(outputs[1], frames);
        return;
    }
    // The host promises at most the block size; longer calls are split instead of overrunning buffers.
    for (int64_t offset = 0; offset < frames;) {
        const int64_t n = std::min<int64_t>(frames - offset, maxBlockSize);
        processBlock(inputs, outputs, offset, n);
        offset += n;
    }
}

bool CPlug::smoothersSettled() const {
    // A smoother that stays at its present state gives that value at every step of the block.
    return !referenceProcessing && wetSmoother.staysAt(wetTarget) && drySmoother.staysAt(dryTarget);
}

bool CPlug::quietChainAgain(bool silentIn) const {
    return silentIn && chainQuiet && reverb.getBuildCount() == quietBuild && !glidesRunning();
}

bool CPlug::glidesRunning() const {
    return dampingGlide.isGliding() || equaliser.isGliding() || distortionGlide.isMoving();
}

void CPlug::settleGlides() {
    settleGlidesFirst = false;
    dampingGlide.settle();
    equaliser.settleGlides();
    equaliser.update(false, true);
    distortionGlide.settle();
    outputGainGlide.settle();
}

void CPlug::applyOutputGain(float* const* out, int64_t channels, int64_t n) {
    if (outputGainGlide.isMoving()) {
        outputGainGlide.apply(out, channels, n);
        return;
    }
    if (outputGain != 1.0f)
        for (int64_t ch = 0; ch < channels; ++ch) scaleKernel(out[ch], out[ch], n, outputGain);
}

void CPlug::cleanInputs(const float** in, int64_t channels, float* work, int64_t n) {
    for (int64_t ch = 0; ch < channels; ++ch) {
        float* clean = cleanInput.channels()[ch];
        std::memcpy(clean, in[ch], sizeof(float) * static_cast<std::size_t>(n));
        zeroNonFiniteKernel(clean, n);
        in[ch] = clean;
    }
    if (channels > 1)
        mixDownKernel(in[0], in[1], work, n);
    else
        std::memcpy(work, in[0], sizeof(float) * static_cast<std::size_t>(n));
    zeroNonFiniteKernel(work, n); // two finite inputs too large to add
}

void CPlug::clearChainState() {
    dampingGlide.cancel();
    reverb.clearState();
    dampingTwoPole.reset();
    dampingFourPole.reset();
    dampingOnePole.reset();
    equaliser.reset();
    dcHighpass.reset();
    chainQuiet = false;
}

void CPlug::processBlock(float** inputs, float** outputs, int64_t offset, int64_t n) {
    const int64_t channels = std::min<int64_t>(channelCount, 2);
    const float* in[2] = {inputs[0] + offset, channels > 1 ? inputs[1] + offset : nullptr};
    float* out[2] = {outputs[0] + offset, outputs[1] + offset};

    // 1. Tempo from the host.
    followHostTempo();

    // 2. A finished recording waits for the editor to freeze it.
    announceFinishedRecording();

    // 3. Equaliser bands changed since the last block.
    equaliser.update(false);

    // 4. Mono work signal.
    float* work = workBuffer.channels()[0];
    float* detected = detectorBuffer.channels()[0];
    mixDownInputs(in, channels, work, n);
    //    A silent block into a chain that is skipped as silent needs no filtered input.
    const bool silentIn = !referenceProcessing && isAllZero(work, n);
    //    An infinity or a NaN in either input shows in the work signal; such a block is taken with
    //    those samples as silence, in the work signal and in the dry inputs alike.
    if (!silentIn && !allFiniteKernel(work, n)) cleanInputs(in, channels, work, n);

    // 5. Peak detector: rises with the input at once, falls with the 1 Hz lowpass.
    float* prefiltered = filteredInputFor(silentIn);
    CPeakFollowerRun follower = startPeakDetector(work, n, prefiltered != nullptr, silentIn);

    // 6. Effect chain. From finite input its states can still overflow (input near the largest
    //    float): then they are cleared at once, and the block's non-finite samples become silence.
    const bool chainRan = runEffectChain(work, n, prefiltered, silentIn, follower.isDone() ? nullptr : &follower);
    if (chainRan) clearChainOnOverflow(work, n);
    const float blockPeak = finishPeakDetector(follower, n);

    // 7. Latching trigger.
    const BlockTrigger trigger = latchTrigger(detected, n, blockPeak);

    if (getFreezeState() == kFreezeFrozen && replayLatched) {
        // 8. Replay of the frozen hit; each output keeps its own dry input.
        const float outPeak = replayFrozenHit(in, out, channels, work, n, trigger);
        reportLevels(blockPeak, outPeak);
        return;
    }

    // 9. Live path: the envelopes that each hit restarts shape the processed signal.
    const float outPeak = shapeLive(in, out, channels, work, n, trigger);
    recordHit(work, n, trigger);
    // The right output repeats the left one.
    std::memcpy(out[1], out[0], sizeof(float) * static_cast<std::size_t>(n));
    reportLevels(blockPeak, outPeak);
}

void CPlug::followHostTempo() {
    if (const VstTimeInfo* info = hostTimeInfo()) {
        if (info->tempo != static_cast<double>(tempo)) {
            tempo = static_cast<float>(info->tempo);
            updateBeatRatio();
        }
    }
}

void CPlug::announceFinishedRecording() {
    int32_t state = getFreezeState();
    if (state == kFreezeRecording && recordEnvelope.isFinished()) {
        // The recording's length is fixed now; the next call off this thread freezes it, at the beat
        // of this moment.
        if (CHitStore* r = recordingHit.load(std::memory_order_acquire)) {
            r->tempo = tempo;
            r->beat = getBeatLength();
        }
        if (freezeState.compare_exchange_strong(state, kFreezeRecorded, std::memory_order_acq_rel)) {
            freezeWaiting.store(true, std::memory_order_release);
            state = kFreezeRecorded;
        }
    }
    if (state == kFreezeRecorded) setParameter(kMsgRecordingFinished, 1.0f);
}

void CPlug::mixDownInputs(const float* const* in, int64_t channels, float* work, int64_t n) {
    if (channels > 1) {
        mixDownKernel(in[0], in[1], work, n);
    } else {
        std::memcpy(work, in[0], sizeof(float) * static_cast<std::size_t>(n));
    }
}

float* CPlug::filteredInputFor(bool silentIn) {
    const bool quietAgain = quietChainAgain(silentIn);
    float* prefiltered = nullptr;
    if (!referenceProcessing && !quietAgain && !distortsAt(kDistortBeforeReverb) &&
        reverb.takesFilteredInput() && filteredBuffer.channels())
        prefiltered = filteredBuffer.channels()[0];
    return prefiltered;
}

CPeakFollowerRun CPlug::startPeakDetector(const float* work, int64_t n, bool prefiltered, bool silentIn) {
    // Where the reverb takes a band-limited input, it makes it itself with its input lowpass, and where it
    // runs the filters after it, it also takes the detector's steps beside them, on a copy of the input
    // in the detector's buffer (the chain works on the input in place); the block's peak and the
    // detector's buffer are then known once the chain has run.
    float* detected = detectorBuffer.channels()[0];
    CPeakFollowerRun follower = detector.peakFollower(prefiltered ? detected : work, detected, detectorLast);
    if (prefiltered)
        std::memcpy(detected, work, sizeof(float) * static_cast<std::size_t>(n));
    else if (silentIn && follower.isAtRest())
        follower.restThrough(n);
    else
        follower.runAll(n);
    return follower;
}

void CPlug::clearChainOnOverflow(float* work, int64_t n) {
    if (!allFiniteKernel(work, n)) {
        zeroNonFiniteKernel(work, n);
        clearChainState();
    }
}

float CPlug::finishPeakDetector(CPeakFollowerRun& follower, int64_t n) {
    if (!follower.isDone()) follower.run(n);
    detector.takeFollowerState(follower);
    detectorLast = follower.lastOutput();
    return follower.blockPeak();
}

CPlug::BlockTrigger CPlug::latchTrigger(const float* detected, int64_t n, float blockPeak) {
    BlockTrigger trigger{false, false, 0};
    // The block's peak is the largest detected value: below the threshold, no sample is above it.
    if (!latched && blockPeak > threshold) {
        for (int64_t i = 0; i < n; ++i)
            if (detected[i] > threshold) {
                trigger.at = i;
                replayLatched = replayOn;
                latched = true;
                trigger.fired = true;
                // One step against a cancel or a new arm made meanwhile on another thread.
                int32_t armed = kFreezeArmed;
                CHitStore* r = recordingHit.load(std::memory_order_acquire);
                if (r && freezeState.compare_exchange_strong(armed, kFreezeRecording, std::memory_order_acq_rel)) {
                    r->length.store(0, std::memory_order_release);
                    setParameter(kMsgRecordingStarted, 1.0f);
                    trigger.recordingStarted = true;
                }
                break;
            }
    }
    float lamp = 0.0f;
    if (latched) {
        if (blockPeak < threshold) latched = false;
        lamp = 1.0f;
    }
    setParameter(kMsgTriggerLamp, lamp);
    return trigger;
}

float CPlug::replayFrozenHit(const float* const* in, float* const* out, int64_t channels, float* work,
                             int64_t n, const BlockTrigger& trigger) {
    if (trigger.fired) replayPool.start(trigger.at);
    float* replayed[1] = {work};
    replayPool.render(replayed, n, 1);
    if (smoothersSettled()) {
        const float wet = wetSmoother.getState(), dry = drySmoother.getState();
        for (int64_t ch = 0; ch < channels; ++ch) dryWetKernel(in[ch], work, out[ch], n, dry, wet);
    } else {
        for (int64_t ch = 0; ch < channels; ++ch)
            for (int64_t i = 0; i < n; ++i) {
                const float wet = wetSmoother.process(wetTarget);
                const float dry = drySmoother.process(dryTarget);
                out[ch][i] = dry * in[ch][i] + wet * work[i];
            }
    }
    applyOutputGain(out, channels, n);
    if (channels < 2) std::memcpy(out[1], out[0], sizeof(float) * static_cast<std::size_t>(n));
    return peakKernel(out[0], n, 0.0f);
}

float CPlug::shapeLive(const float* const* in, float* const* out, int64_t channels, const float* work,
                       int64_t n, const BlockTrigger& trigger) {
    const bool settled = smoothersSettled();
    if (trigger.fired) {
        const int64_t t = trigger.at;
        const float* env = liveEnvelopes.render(t);
        for (int64_t ch = 0; ch < channels; ++ch) mixLive(in[ch], work, out[ch], 0, t, env, settled);
        liveEnvelopes.restart();
        env = liveEnvelopes.render(n - t);
        for (int64_t ch = 0; ch < channels; ++ch) mixLive(in[ch], work, out[ch], t, n, env, settled);
    } else {
        mixLive(in[0], work, out[0], 0, n, liveEnvelopes.render(n), settled);
    }
    applyOutputGain(out, 1, n);
    return peakKernel(out[0], n, 0.0f);
}

void CPlug::mixLive(const float* x, const float* work, float* y, int64_t from, int64_t to, const float* env,
                    bool settled) {
    if (settled) {
        dryShapedWetKernel(x + from, work + from, env, y + from, to - from, drySmoother.getState(),
                           wetSmoother.getState());
        return;
    }
    for (int64_t i = from; i < to; ++i) {
        const float wet = wetSmoother.process(wetTarget);
        const float dry = drySmoother.process(dryTarget);
        y[i] = dry * x[i] + work[i] * env[i - from] * wet;
    }
}

void CPlug::recordHit(const float* work, int64_t n, const BlockTrigger& trigger) {
    if (getFreezeState() != kFreezeRecording) return;
    CHitStore* r = recordingHit.load(std::memory_order_acquire);
    if (!r || !r->hit()) return;
    if (trigger.recordingStarted) recordEnvelope.reset();
    const int64_t c0 = trigger.recordingStarted ? trigger.at : 0;
    const float* env = recordEnvelope.render(n - c0);
    // Never negative: a recording stops growing at its storage's end and never shrinks.
    const int64_t length = r->length.load(std::memory_order_relaxed);
    const int64_t m = std::max<int64_t>(0, std::min(n - c0, r->capacity() - length));
    float* into = r->samples.channels()[0] + length;
    for (int64_t j = 0; j < m; ++j) into[j] = boundHitSample(work[c0 + j] * env[j]);
    // The samples are written before the length that makes them part of the recording.
    r->length.store(length + m, std::memory_order_release);
}

void CPlug::reportLevels(float inputPeak, float outputPeak) {
    setParameter(kMsgInputLevel, inputPeak);
    setParameter(kMsgOutputLevel, outputPeak);
}

void subtractBuffers(float* const* a, float* const* b, float* const* destination, int64_t frames,
                     int64_t channels) {
    for (int64_t ch = 0; ch < channels; ++ch)
        for (int64_t i = 0; i < frames; ++i) destination[ch][i] = a[ch][i] - b[ch][i];
}

void accumulateBuffers(float* const* a, float* const* b, int64_t frames, int64_t channels) {
    for (int64_t ch = 0; ch < channels; ++ch)
        for (int64_t i = 0; i < frames; ++i) a[ch][i] += b[ch][i];
}
