// The parameter and message path (docs/architecture.md, "The parameter path", steps 1 to 5):
// storing, converting and applying every parameter, answering the engine's messages and passing
// everything on to the editor.

#include "plugin/plug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Counts the audio thread's own change between its blocks as a block (odd meanwhile): it reads the
// frozen hit as a block does, and the store is not deleted under it (CPlug::retireStore).
struct CountedAsBlock {
    explicit CountedAsBlock(std::atomic<uint64_t>* c) : count(c) {
        if (count) count->fetch_add(1);
    }
    ~CountedAsBlock() {
        if (count) count->fetch_add(1);
    }
    CountedAsBlock(const CountedAsBlock&) = delete;
    CountedAsBlock& operator=(const CountedAsBlock&) = delete;
    std::atomic<uint64_t>* count;
};

// Step 1 of the parameter path: values come from hosts and project files, so they are kept finite
// and normalised.
float keptValue(VstInt32 index, float value) {
    if (!std::isfinite(value)) value = kParamTable[index].defaultValue;
    return std::min(1.0f, std::max(0.0f, value));
}

uint64_t packReplayPair(float replay, float reverse) {
    uint32_t a, b;
    std::memcpy(&a, &replay, sizeof a);
    std::memcpy(&b, &reverse, sizeof b);
    return (uint64_t{b} << 32) | a;
}
} // namespace

CPlug::ReplayPair CPlug::unpackReplayPair(uint64_t bits) {
    const uint32_t a = static_cast<uint32_t>(bits), b = static_cast<uint32_t>(bits >> 32);
    ReplayPair pair;
    std::memcpy(&pair.replay, &a, sizeof a);
    std::memcpy(&pair.reverse, &b, sizeof b);
    return pair;
}

CPlug::ReplayPair CPlug::storedReplayPair() const {
    return unpackReplayPair(replayPairBits.load(std::memory_order_acquire));
}

template <class Change>
CPlug::ReplayPair CPlug::changeReplayPair(Change change) {
    uint64_t before = replayPairBits.load(std::memory_order_acquire);
    ReplayPair pair;
    for (;;) {
        pair = unpackReplayPair(before);
        change(pair);
        if (replayPairBits.compare_exchange_weak(before, packReplayPair(pair.replay, pair.reverse),
                                                 std::memory_order_seq_cst, std::memory_order_seq_cst))
            break;
    }
    // The two values follow the pair: whoever changes it after this writes them again, and this
    // writes them again when it changed meanwhile, so the last writes are of the last pair. The
    // writes and the look at the pair after them are sequentially consistent: a write left behind
    // the look (a processor may let a store wait while a later load goes ahead) could land after
    // those of a thread that changed the pair meanwhile.
    for (;;) {
        const uint64_t now = replayPairBits.load(std::memory_order_seq_cst);
        ReplayPair shown = unpackReplayPair(now);
        float* values = currentValues();
        __atomic_store(&values[kReplay], &shown.replay, __ATOMIC_SEQ_CST);
        __atomic_store(&values[kReverseReplay], &shown.reverse, __ATOMIC_SEQ_CST);
        if (replayPairBits.load(std::memory_order_seq_cst) == now) break;
    }
    return pair;
}

void CPlug::loadValues(const float* values, VstInt32 count) {
    for (VstInt32 i = 0; i < count; ++i) {
        if (i == kReverseReplay) continue; // stored with kReplay
        if (i != kReplay) {
            setParameter(i, values[i]);
            continue;
        }
        const bool both = count > kReverseReplay;
        const float replay = keptValue(kReplay, values[kReplay]);
        const float reverse = both ? keptValue(kReverseReplay, values[kReverseReplay]) : 0.0f;
        changeReplayPair([&](ReplayPair& pair) {
            pair.replay = replay;
            if (both) pair.reverse = reverse;
        });
    }
}

void CPlug::tellEditor(VstInt32 index, float value) {
    if (editorParameters) editorParameters->setParameter(index, value);
}

void CPlug::storeValue(VstInt32 index, float value) {
    storeShared(currentValues()[index], value);
}

void CPlug::setParameter(VstInt32 index, float value) {
    const bool loadingNow = loading.load(std::memory_order_relaxed);
    // A recording that has ended is frozen by the first call made off the audio thread, unless that
    // call gives it up (a new arm or a cancel), and a notice the audio thread left for the host is
    // sent. Not in the middle of a program or chunk load: the host, told of the new hit, may save at
    // once, and would save half the load.
    if (!loadingNow && !insideBlock()) {
        if (freezeWaiting.load(std::memory_order_acquire) && index != kMsgArmRecording &&
            index != kMsgCancelRecording)
            serviceFreeze();
        else
            sendPendingNotice();
    }
    // A parameter change of the open editor's thread, from its store to its showing: odd meanwhile.
    const bool editorChange = index >= 0 && index < kNumParams && editorParameters &&
                              editorParameters->isEditorThread();
    struct EditorWindow {
        std::atomic<uint64_t>* count;
        explicit EditorWindow(std::atomic<uint64_t>* c) : count(c) {
            if (count) count->fetch_add(1);
        }
        ~EditorWindow() { close(); }
        void close() {
            if (count) count->fetch_add(1);
            count = nullptr;
        }
    } window(editorChange ? &editorChanges : nullptr);
    VstInt32 switchedOff = -1;
    if (index >= 0 && index < kNumParams) {
        // Step 1.
        value = keptValue(index, value);
        // Stored at once, whichever thread calls: getParameter, the texts and the chunk see it. A
        // load stores the replay pair itself (loadValues); a switch made beside it is a switch like
        // any other.
        if (index == kReplay || index == kReverseReplay) {
            switchedOff = storeReplaySwitch(index, value);
            const ReplayPair pair = storedReplayPair();
            value = index == kReplay ? pair.replay : pair.reverse;
        } else {
            storeValue(index, value);
        }
    }

    // The messages that the engine answers off the audio thread: the freeze state is one atomic
    // step each, and the last beat ratio is published for every thread.
    switch (index) {
    case kMsgArmRecording:
        armRecording();
        return;
    case kMsgCancelRecording:
        cancelRecording();
        return;
    case kMsgAskFrozen:
        if (getFreezeState() == kFreezeFrozen) tellEditor(kMsgFrozenReady, 1.0f);
        return;
    default:
        break;
    }

    // Step 2: now, marked for the audio thread, or marked and applied here.
    const CParamHandOver::Route route = handOver.route();
    if (route == CParamHandOver::Route::kHere || route == CParamHandOver::Route::kHereInGate) {
        if (index >= 0 && index < kNumParams) {
            // Two threads applying at once would leave the engine with either value: each marks its
            // index, and one at a time applies the latest stored values.
            if (editorChange) showEditorChange(index, switchedOff);
            handOver.mark(index, loadingNow);
            if (switchedOff >= 0) handOver.mark(switchedOff, loadingNow);
            // The editor's own change is over once shown: its thread may apply what others marked.
            window.close();
            applyMarkedHere();
        } else if (index == kMsgAskBeatRatio) {
            // The beat ratio reads the envelope's times, which another thread may be applying.
            handOver.mark(index, false);
            applyMarkedHere();
        } else {
            dispatchParameter(index, value, Dispatch{loadingNow, true});
        }
        if (route == CParamHandOver::Route::kHereInGate) handOver.leaveGate();
        return;
    }
    if (route == CParamHandOver::Route::kAudioThread) {
        if (index == kMsgAskBeatRatio) {
            const float ratio = lastBeatRatio.load(std::memory_order_acquire);
            if (ratio >= 0.0f) tellEditor(kMsgBeatRatio, ratio);
            handOver.mark(index, false); // the audio thread sends a newer one when it has it
            return;
        }
        // Every other message only passes through to the editor.
        if (index < 0 || index >= kNumParams) {
            tellEditor(index, value);
            return;
        }
        if (editorChange) showEditorChange(index, switchedOff);
        else if (index == kAttack || index == kHold || index == kRelease) tellStoredBeatRatio();
        handOver.mark(index, loadingNow);
        if (switchedOff >= 0) handOver.mark(switchedOff, loadingNow);
        return;
    }
    // On the audio thread (or a change made by a change of this thread): at once.
    if (index == kReplay || index == kReverseReplay) {
        const CountedAsBlock counted(handOver.onAudioThread() && !insideBlock() ? &blockCount : nullptr);
        applyReplayState((index == kReplay ? 1 : 2) | (switchedOff == kReplay ? 1 : switchedOff == kReverseReplay ? 2 : 0), 0);
    } else {
        dispatchParameter(index, value, Dispatch{loadingNow, true});
    }
}

VstInt32 CPlug::storeReplaySwitch(VstInt32 index, float value) {
    const bool on = value > 0.5f;
    VstInt32 switchedOff = -1;
    changeReplayPair([&](ReplayPair& pair) {
        switchedOff = -1;
        if (index == kReplay) {
            pair.replay = value;
            if (on) {
                pair.reverse = 0.0f;
                switchedOff = kReverseReplay;
            }
        } else if (on && !reverseReady.load(std::memory_order_acquire)) {
            // No reverse beat to play: the request is answered with "off".
            pair.reverse = 0.0f;
        } else {
            pair.reverse = value;
            if (on) {
                pair.replay = 0.0f;
                switchedOff = kReplay;
            }
        }
    });
    return switchedOff;
}

CPlug::ReplayMode CPlug::replayModeOf(float replay, float reverse) {
    if (reverse > 0.5f) return kReplayReversed;
    return replay > 0.5f ? kReplayForwards : kReplayOff;
}

void CPlug::settleReplayAfterLoad() {
    // The saved state comes back as one state: a reverse replay whose reverse beat exists stays
    // reversed (and forwards off); without one it is stored as off and the forward switch counts.
    changeReplayPair([this](ReplayPair& pair) {
        if (!(pair.reverse > 0.5f)) return;
        if (reverseReady.load(std::memory_order_acquire))
            pair.replay = 0.0f;
        else
            pair.reverse = 0.0f;
    });
    const CParamHandOver::Route route = handOver.route();
    if (route == CParamHandOver::Route::kNow) {
        const CountedAsBlock counted(handOver.onAudioThread() && !insideBlock() ? &blockCount : nullptr);
        applyReplayState(1 | 2, 0);
        return;
    }
    handOver.mark(kReplay, false);
    handOver.mark(kReverseReplay, false);
    if (route == CParamHandOver::Route::kAudioThread) return;
    applyMarkedHere();
    if (route == CParamHandOver::Route::kHereInGate) handOver.leaveGate();
}

void CPlug::applyMarkedHere() {
    handOver.applyHere([this] {
        // Odd meanwhile: a hit store read here is not deleted until this is done (retireStore).
        applyCount.fetch_add(1);
        applyMarkedChanges();
        applyCount.fetch_add(1);
    });
}

void CPlug::applyReplayState(int told, int forced) {
    ReplayPair stored = storedReplayPair();
    ReplayMode mode = replayModeOf(stored.replay, stored.reverse);
    const CHitStore* hit = frozenHit.load();
    if (mode == kReplayReversed && !(hit && hit->reverseLength > 0)) {
        // The reverse beat has gone since the request was stored: answered with "off".
        stored = changeReplayPair([](ReplayPair& pair) { pair.reverse = 0.0f; });
        told |= 2;
        mode = replayModeOf(stored.replay, stored.reverse);
    }
    const float replay = stored.replay, reverse = stored.reverse;
    replayMode = mode;
    replayOn = mode != kReplayOff;
    reverseOn = mode == kReplayReversed;
    setReplaySourceFromState();
    // The editor hears of the switch that is off first, so that its display ends with the one on.
    const bool replayFirst = mode != kReplayForwards;
    const VstInt32 order[2] = {replayFirst ? kReplay : kReverseReplay, replayFirst ? kReverseReplay : kReplay};
    for (VstInt32 i : order) {
        if (!(told & (i == kReplay ? 1 : 2))) continue;
        const float v = i == kReplay ? replay : reverse;
        // The shown mark is taken either way.
        const bool tell = tellUnlessShown(i, v) || (forced & (i == kReplay ? 1 : 2));
        if (tell) tellEditor(i, v);
    }
}

void CPlug::markShown(VstInt32 index, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    shownByEditor[index].store((uint64_t{1} << 32) | bits, std::memory_order_release);
}

bool CPlug::tellUnlessShown(VstInt32 index, float value) {
    if (index < 0 || index >= kNumParams) return true;
    const uint64_t shown = shownByEditor[index].exchange(0, std::memory_order_acq_rel);
    if (!(shown >> 32)) return true;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint32_t>(shown) != bits;
}

void CPlug::showEditorChange(VstInt32 index, VstInt32 switchedOff) {
    // The stored values as they are now; the audio thread does not tell the editor the same value
    // again (an echo of it would arrive after newer edits of a drag).
    if (switchedOff >= 0) {
        markShown(switchedOff, 0.0f);
        tellEditor(switchedOff, 0.0f);
    }
    const float value = loadShared(currentValues()[index]);
    markShown(index, value);
    tellEditor(index, value);
    if (index == kAttack || index == kHold || index == kRelease) tellStoredBeatRatio();
}

void CPlug::tellStoredBeatRatio() {
    // The engine's own computation (updateBeatRatio) from the stored times, so that the marker
    // follows while no block runs.
    const float beat = getBeatLength();
    const double rate = sampleRateValue.load(std::memory_order_relaxed);
    if (!(beat > 0.0f) || rate < 1.0) return;
    const float times = paramToPlainAt(kAttack, loadShared(currentValues()[kAttack]), rate) +
                        paramToPlainAt(kHold, loadShared(currentValues()[kHold]), rate) +
                        paramToPlainAt(kRelease, loadShared(currentValues()[kRelease]), rate);
    const float length = static_cast<float>(static_cast<double>(times) / rate);
    if (length >= 0.0001f) tellEditor(kMsgBeatRatio, beat / length);
}

bool CPlug::overlapsEditorChange(uint64_t before) const {
    return (before & 1) || editorChanges.load() != before;
}

void CPlug::applyMarkedChanges() {
    int replayPair = 0;
    handOver.take([this, &replayPair](int32_t index, bool loadingMark) {
        if (index == kReplay || index == kReverseReplay) {
            replayPair |= index == kReplay ? 1 : 2;
        } else if (index == kMsgAskBeatRatio) {
            updateBeatRatio();
        } else if (index == CParamHandOver::kHostSetup) {
            // Never in a block (its buffers and reverb are allocated): left to the next thread
            // that applies marks outside the blocks (suspend, resume).
            if (insideBlock() || handOver.onAudioThread()) handOver.mark(index, false);
            else applyPendingSetup();
        } else if (index == kMsgFrozenReady) {
            // A new frozen hit (publishFrozen): the replay takes it, before the replay state below.
            followFrozenHit();
        } else if (index >= 0 && index < kNumParams) {
            // The latest stored value: whatever the calls' interleaving, the engine ends where the store is.
            const uint64_t before = editorChanges.load();
            const float value = loadShared(currentValues()[index]);
            const bool tell = tellUnlessShown(index, value) || forceTell[index];
            forceTell[index] = false;
            dispatchParameter(index, value, Dispatch{loadingMark, tell});
            // An edit of the editor's thread made meanwhile may have been shown before this tell
            // reached the editor: the next block tells the latest stored value again, whatever.
            if (overlapsEditorChange(before)) {
                forceTell[index] = true;
                handOver.mark(index, false);
            }
        }
    });
    if (!replayPair) return;
    const uint64_t before = editorChanges.load();
    applyReplayState(replayPair, forceTell[kReplay] | (forceTell[kReverseReplay] << 1));
    forceTell[kReplay] = forceTell[kReverseReplay] = false;
    if (overlapsEditorChange(before)) {
        forceTell[kReplay] = forceTell[kReverseReplay] = true;
        handOver.mark(kReplay, false);
        handOver.mark(kReverseReplay, false);
    }
}

void CPlug::dispatchParameter(VstInt32 index, float value, Dispatch how) {
    // Step 3.
    if (index == kMsgAskBeatRatio) {
        updateBeatRatio();
        return;
    }

    // Steps 4 and 5.
    if (index >= 0 && index < kNumParams) {
        applyParameter(index, value, how.loading);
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
        if (how.tellEditor) tellEditor(index, value);
        return;
    }
    tellEditor(index, value);
}

void CPlug::applyParameter(VstInt32 index, float value, bool loadingNow) {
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
        drive = paramToPlain(kDistortion, value);
        driveNormalisation = distortionNormalisation(drive);
        distortionGlide.setDrive(distortionOn ? drive : 0.0f);
        break;
    case kDensity:
        reverb.setParam(CReverb::kFeedback, value);
        break;
    case kDryWet: {
        const DryWetGains gains = dryWetGains(value);
        dryTarget = gains.dry;
        wetTarget = gains.wet;
        if (loadingNow) {
            drySmoother.setState(dryTarget);
            wetSmoother.setState(wetTarget);
        }
        break;
    }
    case kOutGain:
        outputGain = paramToPlain(kOutGain, value);
        outputGainGlide.setTarget(outputGain, std::llround(kOutputGainGlideMs * sampleRateValue / 1000.0));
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
}

int64_t CPlug::reverseReplayLength(const CHitStore& store) const {
    // The beat may have changed since the freeze; the buffer holds silence beyond the reverse beat.
    const int64_t length = checkedFrameCount(static_cast<double>(getBeatLength()) * store.rate);
    return std::min(std::max<int64_t>(length, 0), store.reverse.channels() ? store.reverse.frameCount() : 0);
}

float CPlug::getParameter(VstInt32 index) {
    if (index >= 0 && index < kNumParams) return loadShared(currentValues()[index]);
    if (index >= kFirstSecondaryIndex && index < kFirstSecondaryIndex + kNumParams)
        return secondaryValues[index - kFirstSecondaryIndex];
    return 0.0f;
}

void CPlug::copyParameters(VstInt32 source, VstInt32 destination, VstInt32 count) {
    for (VstInt32 i = 0; i < count; ++i) setParameter(destination + i, getParameter(source + i));
}

void CPlug::updateBeatRatio() {
    const double rate = sampleRateValue.load(std::memory_order_relaxed);
    if (!(tempo >= 1.0f) || rate < 1.0) return;
    const float beat = 60.0f / tempo;
    beatLength.store(beat, std::memory_order_relaxed);
    envelopeLength = static_cast<float>(static_cast<double>(attackTime + holdTime + releaseTime) / rate);
    if (envelopeLength >= 0.0001f) {
        lastBeatRatio.store(beat / envelopeLength, std::memory_order_release);
        setParameter(kMsgBeatRatio, beat / envelopeLength);
    }
}
