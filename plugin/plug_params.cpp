// The parameter and message path (docs/architecture.md, "The parameter path", steps 1 to 5):
// storing, converting and applying every parameter, answering the engine's messages and passing
// everything on to the editor.

#include "plugin/plug.h"

#include <algorithm>
#include <cmath>

void CPlug::tellEditor(VstInt32 index, float value) {
    if (editorParameters) editorParameters->setParameter(index, value);
}

void CPlug::storeValue(VstInt32 index, float value) {
    storeShared(values[index], value);
    storeShared(currentProgramRef().values[index], value);
}

namespace {
// The plug-in whose change this thread is making at once inside the first-block gate: the changes
// that change makes in turn are made at once too, in their place.
thread_local const void* changingInsideGate = nullptr;
} // namespace

bool CPlug::onAudioThread() const {
    return processing.load(std::memory_order_acquire) &&
           audioThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

bool CPlug::defersChange(bool& enteredGate) {
    enteredGate = false;
    if (!processing.load(std::memory_order_acquire)) return false;
    if (audioThread.load(std::memory_order_acquire) == std::this_thread::get_id()) return false;
    if (changingInsideGate == this) return false;
    // Before the first block a change is made at once, unless that block has begun.
    int32_t gate = firstBlockGate.load(std::memory_order_acquire);
    while (!(gate & kGateClosed))
        if (firstBlockGate.compare_exchange_weak(gate, gate + 1, std::memory_order_acquire)) {
            enteredGate = true;
            changingInsideGate = this;
            return false;
        }
    return true;
}

void CPlug::leaveGate() {
    changingInsideGate = nullptr;
    firstBlockGate.fetch_sub(1, std::memory_order_release);
}

bool CPlug::closeFirstBlockGate() {
    const int32_t before = firstBlockGate.fetch_or(kGateClosed, std::memory_order_acq_rel);
    if ((before & ~kGateClosed) == 0) return true;
    return (firstBlockGate.load(std::memory_order_acquire) & ~kGateClosed) == 0;
}

void CPlug::setParameter(VstInt32 index, float value) {
    if (index >= 0 && index < kNumParams) {
        // Step 1. Values come from hosts and project files: keep them finite and normalised.
        if (!std::isfinite(value)) value = kParamTable[index].defaultValue;
        value = std::min(1.0f, std::max(0.0f, value));
        // Stored at once, whichever thread calls: getParameter, the texts and the chunk see it.
        storeValue(index, value);
    }

    // The freeze state is an atomic that the audio thread reads once per block.
    switch (index) {
    case kMsgArmRecording:
        freezeState.store(kFreezeArmed, std::memory_order_release);
        return;
    case kMsgCancelRecording:
        freezeState.store(hasFrozen.load(std::memory_order_acquire) ? kFreezeFrozen : kFreezeIdle,
                          std::memory_order_release);
        return;
    default:
        break;
    }

    // Step 2: now, or queued for the audio thread.
    const bool loadingNow = loading.load(std::memory_order_relaxed);
    bool enteredGate = false;
    if (defersChange(enteredGate)) {
        // Indices beyond the messages are nobody's: they are not handed over.
        if (index >= kFinishFreezeRequest) return;
        if (editorParameters && editorParameters->isEditorThread())
            showEditorChange(index, value, loadingNow);
        else
            queueChange(index, value, loadingNow);
        return;
    }
    dispatchParameter(index, value, loadingNow);
    if (enteredGate) leaveGate();
}

void CPlug::queueChange(VstInt32 index, float value, bool loadingNow) {
    const uint64_t serial = changeSerial.fetch_add(1, std::memory_order_acq_rel) + 1;
    paramQueue.push(index, value, loadingNow, false, serial);
}

void CPlug::showEditorChange(VstInt32 index, float value, bool loadingNow) {
    // What the engine answers without the audio thread: the freeze state and the last beat ratio are
    // published for every thread.
    if (index == kMsgAskFrozen) {
        if (getFreezeState() == kFreezeFrozen) tellEditor(kMsgFrozenReady, 1.0f);
        return;
    }
    if (index == kMsgAskBeatRatio) {
        const float ratio = lastBeatRatio.load(std::memory_order_acquire);
        if (ratio >= 0.0f) tellEditor(kMsgBeatRatio, ratio);
        queueChange(index, value, loadingNow); // the audio thread sends a newer one when it has it
        return;
    }
    // Every other message only passes through to the editor.
    if (index >= kNumParams) {
        tellEditor(index, value);
        return;
    }

    // The replay switches turn each other off, and a reverse replay without a reverse beat is refused;
    // the editor hears of the switch turned off first, as the path sends it.
    const uint64_t serial = changeSerial.fetch_add(1, std::memory_order_acq_rel) + 1;
    float told = value;
    VstInt32 other = -1;
    if (index == kReplay && value > 0.5f) {
        other = kReverseReplay;
    } else if (index == kReverseReplay && value > 0.5f) {
        if (reverseReady.load(std::memory_order_acquire)) {
            other = kReplay;
        } else {
            told = 0.0f;
            storeValue(index, told);
        }
    }
    if (other >= 0) {
        storeValue(other, 0.0f);
        editorSerial[other].store(serial, std::memory_order_release);
    }
    editorSerial[index].store(serial, std::memory_order_release);
    paramQueue.push(index, told, loadingNow, true, serial);
    if (other >= 0) tellEditor(other, 0.0f);
    tellEditor(index, told);
}

void CPlug::applyQueuedChanges() {
    paramQueue.drain([this](const CParamQueue::Change& change) {
        if (change.index == kFinishFreezeRequest)
            finishFreezeNow();
        else
            dispatchQueued(change);
    });
}

void CPlug::dispatchQueued(const CParamQueue::Change& change) {
    if (change.shown || change.index < 0 || change.index >= kNumParams) {
        dispatchParameter(change.index, change.value, change.loading, change.shown);
        return;
    }
    // A change of another thread that the editor's thread has changed again since: the editor shows
    // the newer value already and is not told the older one.
    const bool superseded = editorSerial[change.index].load(std::memory_order_acquire) > change.serial;
    dispatchParameter(change.index, change.value, change.loading, false, !superseded);
}

void CPlug::dispatchParameter(VstInt32 index, float value, bool loadingNow, bool shown, bool tell) {
    // Step 3.
    switch (index) {
    case kMsgAskFrozen:
        if (getFreezeState() == kFreezeFrozen) setParameter(kMsgFrozenReady, 1.0f);
        return;
    case kMsgAskBeatRatio:
        updateBeatRatio();
        return;
    default:
        break;
    }

    // Steps 4 and 5.
    if (index >= 0 && index < kNumParams) {
        const float told = applyParameter(index, value, loadingNow, shown);
        // Stored band states never reach the engine's equaliser: it keeps the states set with the rate.
        if (paramRoleBits(index) != kRoleEqState) equaliser.setParam(index, value);
        if (index == kAttack || index == kRelease || index == kHold) {
            const float plain = paramToPlain(index, value);
            if (index == kAttack) attackTime = plain;
            if (index == kRelease) releaseTime = plain;
            if (index == kHold) holdTime = plain;
            liveEnvelopes.setParameter(index, plain);
            recordEnvelope.setParameter(index, plain);
            updateBeatRatio();
        } else {
            liveEnvelopes.setParameter(index, value);
            recordEnvelope.setParameter(index, value);
        }
        if (tell && !shown) tellEditor(index, told);
        return;
    }
    tellEditor(index, value);
}

float CPlug::applyParameter(VstInt32 index, float value, bool loadingNow, bool shown) {
    // The switch that a replay switch turns off: stored and told by the thread that made a shown
    // change, otherwise by the path itself.
    auto switchOff = [&](VstInt32 other) {
        if (shown)
            dispatchParameter(other, 0.0f, loadingNow, true);
        else
            setParameter(other, 0.0f);
    };
    switch (index) {
    case kThresh:
        threshold = value;
        break;
    case kDamping: {
        // The two Butterworth lowpasses glide to the cutoff; the one-pole one, whose state is its
        // output, takes it at once.
        const float hz = paramToPlain(kDamping, value);
        dampingGlide.setCutoff(hz);
        dampingOnePole.setCutoff(hz);
        break;
    }
    case kDistortion:
        distortionOn = value > 0.01f;
        drive = 15.0f * value;
        driveNormalisation = 1.0f / (1.0f - std::exp(-drive));
        distortionGlide.setDrive(distortionOn ? drive : 0.0f);
        break;
    case kDensity:
        reverb.setParam(CReverb::kFeedback, value);
        break;
    case kDryWet:
        if (value < 0.5f) {
            dryTarget = 1.0f;
            wetTarget = 2.0f * value;
        } else {
            dryTarget = 2.0f * (1.0f - value);
            wetTarget = 1.0f;
        }
        if (loadingNow) {
            drySmoother.setState(dryTarget);
            wetSmoother.setState(wetTarget);
        }
        break;
    case kOutGain:
        outputGain = paramToPlain(kOutGain, value);
        outputGainGlide.setTarget(outputGain, std::llround(kOutputGainGlideMs * sampleRateValue / 1000.0));
        break;
    case kReplay:
        if (value > 0.5f) {
            reverseOn = false;
            switchOff(kReverseReplay);
            replayPool.setSource(frozenBuffer.channels(), 1, frozenLength.load(std::memory_order_relaxed));
        }
        replayOn = value > 0.5f;
        break;
    case kReverseReplay:
        if (value > 0.5f) {
            if (reverseLength > 0) {
                replayPool.setSource(reverseBuffer.channels(), 1, reverseReplayLength());
                reverseOn = true;
                switchOff(kReplay);
                replayOn = true;
            } else {
                // No reverse beat to play: the request is answered with "off".
                setParameter(kReverseReplay, 0.0f);
                return 0.0f;
            }
        } else {
            replayOn = false;
        }
        break;
    case kDistPost:
        distortionPosition = stepOf(value);
        distortionGlide.setPlace(distortionPosition);
        break;
    case kLpType:
        lowpassType = static_cast<int64_t>(value);
        dampingGlide.setType(lowpassType);
        break;
    default:
        break;
    }
    return value;
}

int64_t CPlug::reverseReplayLength() const {
    // The beat may have changed since the freeze; the buffer holds silence beyond the reverse beat.
    const int64_t length = checkedFrameCount(static_cast<double>(getBeatLength()) * sampleRateValue);
    return std::min(std::max<int64_t>(length, 0), reverseBuffer.frameCount());
}

float CPlug::getParameter(VstInt32 index) {
    if (index >= 0 && index < kNumParams) return loadShared(currentProgramRef().values[index]);
    if (index >= kFirstSecondaryIndex && index < kFirstSecondaryIndex + kNumParams)
        return secondaryValues[index - kFirstSecondaryIndex];
    return 0.0f;
}

void CPlug::copyParameters(VstInt32 source, VstInt32 destination, VstInt32 count) {
    for (VstInt32 i = 0; i < count; ++i) setParameter(destination + i, getParameter(source + i));
}

void CPlug::updateBeatRatio() {
    if (!(tempo >= 1.0f) || sampleRateValue < 1.0) return;
    const float beat = 60.0f / tempo;
    beatLength.store(beat, std::memory_order_relaxed);
    envelopeLength =
        static_cast<float>(static_cast<double>(attackTime + holdTime + releaseTime) / sampleRateValue);
    if (envelopeLength >= 0.0001f) {
        lastBeatRatio.store(beat / envelopeLength, std::memory_order_release);
        setParameter(kMsgBeatRatio, beat / envelopeLength);
    }
}
