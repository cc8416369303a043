#pragma once

// The plug-in object: what the host creates, drives and destroys. It owns the whole sound engine.

#include "engine/adshr.h"
#include "engine/buffer.h"
#include "engine/butter_filter.h"
#include "engine/damping_glide.h"
#include "engine/distortion_glide.h"
#include "engine/filter_cascade.h"
#include "engine/meta_adshr.h"
#include "engine/one_pole_filter.h"
#include "engine/param_eq.h"
#include "engine/replay_pool.h"
#include "engine/reverb.h"
#include "engine/value_glide.h"
#include "platform/vst/audio_effect_x.h"
#include "plugin/editor_link.h"
#include "plugin/message_host.h"
#include "plugin/param_queue.h"
#include "plugin/plug_base.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CPlug : public AudioEffectX, public CPlugBase, public IMessageHost, public IPlugEditorLink {
public:
    enum FreezeState : int32_t {
        kFreezeIdle = kLinkIdle,
        kFreezeArmed = kLinkArmed,
        kFreezeRecording = kLinkRecording,
        kFreezeFrozen = kLinkFrozen
    };
    // Damping lowpass types; any other value filters nothing. The one-pole type is kept on purpose,
    // though no control selects it.
    enum LowpassType : int64_t { kLowpassTwoPole = 0, kLowpassFourPole = 1, kLowpassOnePole = -1234 };
    // The distortion's positions are the steps of kDistPost (DistortionPosition, param_table.h).

    explicit CPlug(audioMasterCallback audioMaster);
    ~CPlug() override;

    // Host operations.
    void close() override {}
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    // Also the editor's display text (IPlugEditorLink).
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 frames) override;
    void resume() override;
    // Both apply at once what the audio thread has not yet applied.
    void suspend() override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    VstInt32 processEvents(VstEvents* events) override;
    bool canParameterBeAutomated(VstInt32 index) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override;
    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    bool getVendorString(char* text) override;
    VstInt32 getVendorVersion() override { return 1000; }
    VstInt32 canDo(char* text) override;
    VstInt32 getNumMidiInputChannels() override { return 16; }
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
    // True runs the reverb and the equaliser through their per-sample reference paths, which give the
    // same samples as the block-wise ones; for tests and measurements.
    void setReferenceProcessing(bool on) {
        reverb.setReferencePath(on);
        equaliser.setReferencePath(on);
        referenceProcessing = on;
    }

    // The one path for parameters and messages (docs/architecture.md, "The parameter path").
    // Safe from any thread. While the plug-in processes, another thread's call stores the value at
    // once; the audio thread does the rest at its next block, in call order. On the open editor's
    // thread the editor is told at once, and the audio thread does not tell it again. Nor does it
    // tell the editor of a change that the editor's thread has changed since.
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;

    // Engine notices (unused).
    void onMessage(int /*index*/, float /*value*/) override {}

    // For the editor, called on the object directly.
    void setParameterFromEditor(VstInt32 index, float value) override { setParameter(index, value); }
    float getParameterForEditor(VstInt32 index) override { return getParameter(index); }
    // Empty extension hooks, kept for the layout of the virtual table.
    void spareHook1() override {}
    virtual void spareHook2() {}
    virtual void programLoaded() {}

    bool beginEdit(VstInt32 index) override { return AudioEffectX::beginEdit(index); }
    bool endEdit(VstInt32 index) override { return AudioEffectX::endEdit(index); }
    void refreshDisplay() { updateDisplay(); }
    void copyParameters(VstInt32 source, VstInt32 destination, VstInt32 count);

    // Freezing and the rendered beats. While the plug-in processes, finishFreeze called off the
    // audio thread only asks for the freeze, which the audio thread makes at the start of its next
    // block. The threads other than the audio thread read and replace the freeze storage under a
    // short guard; the audio thread never takes it. A rendered beat stays valid until the next
    // getDropBuffer, also across a resume that replaces the storage: the old storage is kept for
    // its reader until then.
    void finishFreeze() override;
    float** getExportBuffer(int64_t& frames, int64_t& channels, float& rate, bool fourBeats, bool spare,
                            bool reverse);
    float** getDropBuffer(int64_t& frames, int64_t& channels, float& rate, bool fourBeats, bool spare,
                          bool reverse) override;
    static void normalizeBuffers(float** channels, int64_t frames, int64_t channelCount);

    void updateBeatRatio();
    void distort(float* samples, int64_t count);

    // The largest magnitude of a frozen hit's sample. A hit replays in up to 50 overlapping slots,
    // each at a wet gain of at most 1, then the output gain (at most 4) scales the sum, beside a dry
    // signal of no more than the same: 50 x 4 x 2 = 400 such samples still add up to a finite float.
    static constexpr float kMaxHitMagnitude = std::numeric_limits<float>::max() / 400.0f;
    // A sample as the frozen buffer takes it: an infinity or a NaN as 0, beyond the bound at it.
    static float boundHitSample(float x) {
        if (!std::isfinite(x)) return 0.0f;
        return std::min(std::max(x, -kMaxHitMagnitude), kMaxHitMagnitude);
    }

    // The editor's end of the parameter path (null while there is none).
    void setEditorParameters(IEditorParameters* receiver) override { editorParameters = receiver; }
    int32_t getFreezeStateForEditor() override { return getFreezeState(); }

    // Read-only views for the editor and tests.
    bool isDistortionOn() const { return distortionOn; }
    float getDrive() const { return drive; }
    int64_t getDistortionPosition() const { return distortionPosition; }
    int64_t getLowpassType() const { return lowpassType; }
    float getDryTarget() const { return dryTarget; }
    float getWetTarget() const { return wetTarget; }
    float getOutputGain() const { return outputGain; }
    float getThreshold() const { return threshold; }
    bool isReplayOn() const { return replayOn; }
    bool isReverseOn() const { return reverseOn; }
    bool isLatched() const { return latched; }
    int32_t getFreezeState() const { return freezeState.load(std::memory_order_acquire); }
    bool getHasFrozen() const { return hasFrozen.load(std::memory_order_acquire); }
    int64_t getFrozenLength() const { return frozenLength.load(std::memory_order_acquire); }
    int64_t getReverseLength() const { return reverseLength; }
    int64_t getCapacity() const { return capacity; }
    float getBeatLength() const { return beatLength.load(std::memory_order_relaxed); }
    float getTempo() const { return tempo; }
    float getTempoAtFreeze() const { return tempoAtFreeze.load(std::memory_order_relaxed); }
    const float* getFrozenSamples() const {
        return frozenBuffer.channels() ? frozenBuffer.channels()[0] : nullptr;
    }
    const float* getReverseSamples() const {
        return reverseBuffer.channels() ? reverseBuffer.channels()[0] : nullptr;
    }
    int64_t getChannelCount() const { return channelCount; }
    int64_t getMaxBlockSize() const { return maxBlockSize; }
    // Bytes of samples that the freeze and export buffers hold (their capacities times their channels).
    int64_t getFreezeStorageBytes();
    // True while the effect chain is skipped because it holds nothing but zeros.
    bool isChainQuiet() const { return chainQuiet; }

private:
    void tellEditor(VstInt32 index, float value);
    // The stored value of a parameter, for the host, the texts and the chunk.
    void storeValue(VstInt32 index, float value);
    // Parameter path steps 3 to 5 (docs/architecture.md) for a value already stored. loadingNow: the
    // change came from a program or chunk load. Shown: showEditorChange told the editor of the
    // change and of the switch it turns off; neither is stored or told again. Tell false: a newer
    // change made on the editor's thread has told the editor already.
    void dispatchParameter(VstInt32 index, float value, bool loadingNow, bool shown = false, bool tell = true);
    // Acts on the engine; returns the value the editor is told.
    float applyParameter(VstInt32 index, float value, bool loadingNow, bool shown);
    // A change made on the open editor's thread while the blocks run: stored and told to the editor
    // now, in the order the path gives, and left to the audio thread for the engine.
    void showEditorChange(VstInt32 index, float value, bool loadingNow);
    // A change made on another thread while the blocks run, for the audio thread.
    void queueChange(VstInt32 index, float value, bool loadingNow);
    // What the audio thread tells the editor of a queued change: nothing when the editor was told
    // already, or when a change made on the editor's thread since has told it a newer value.
    void dispatchQueued(const CParamQueue::Change& change);
    void setReverseLength(int64_t length);
    // True when a change made now on this thread must wait for the audio thread. Otherwise it is
    // made now, and enteredGate tells whether the call entered the first-block gate, which it
    // leaves (leaveGate) once the change is made.
    bool defersChange(bool& enteredGate);
    void leaveGate();
    // The thread of the running blocks, whose changes never wait and never take the export guard.
    bool onAudioThread() const;
    // At the audio thread's first block: closes the gate; false while a change is still being
    // made inside it.
    bool closeFirstBlockGate();
    void applyQueuedChanges();
    // finishFreeze's work on the audio thread: freezeRecording, then kMsgFrozenReady.
    void finishFreezeNow();
    // Turns what was recorded into the frozen hit (no message).
    void freezeRecording();
    // The frozen hit of a state chunk, handed from the thread that restores the chunk to the audio
    // thread. claimHitStaging returns the hand-over's earlier state (none or waiting).
    int32_t claimHitStaging();
    void takeHandedOverHit();
    // The host's time information with every field asked for; null when the host gives none.
    const VstTimeInfo* hostTimeInfo() { return getTimeInfo(0xffff); }
    void processBlock(float** inputs, float** outputs, int64_t offset, int64_t n);
    // The steps of processBlock, in their order.
    void followHostTempo();
    // A recording that has its length: the editor is told, and the replay takes it as its source.
    void announceFinishedRecording();
    // The mono work signal from the block's inputs (channels of them).
    void mixDownInputs(const float* const* in, int64_t channels, float* work, int64_t n);
    // Where the reverb makes its band-limited input this block; null where it does not.
    float* filteredInputFor(bool silentIn);
    // The detector's steps over the work signal into the detector's buffer, taken now unless the
    // reverb takes them beside its filter pass (prefiltered); then the buffer holds a copy of the input.
    CPeakFollowerRun startPeakDetector(const float* work, int64_t n, bool prefiltered);
    // A chain whose states have overflowed is silenced, and so are the block's non-finite samples.
    void clearChainOnOverflow(float* work, int64_t n);
    // Takes the detector's steps still to take and keeps its state; returns the block's peak.
    float finishPeakDetector(CPeakFollowerRun& follower, int64_t n);
    // What the block's trigger did: whether it fired, at which frame, and whether that started a
    // recording.
    struct BlockTrigger {
        bool fired;
        bool recordingStarted;
        int64_t at;
    };
    // Latches on the first detected sample above the threshold, unless latched, and lights the lamp.
    BlockTrigger latchTrigger(const float* detected, int64_t n, float blockPeak);
    // The frozen hit replayed into both outputs beside their own dry inputs; returns the left peak.
    float replayFrozenHit(const float* const* in, float* const* out, int64_t channels, float* work, int64_t n,
                          const BlockTrigger& trigger);
    // The work signal shaped by the live envelopes beside the dry input, into the left output (or
    // both around a hit); returns the left peak.
    float shapeLive(const float* const* in, float* const* out, int64_t channels, const float* work, int64_t n,
                    const BlockTrigger& trigger);
    // y[from..to) from the dry input x and the work signal shaped by the envelope's samples
    // env[0..to - from); the smoothers step once per sample unless they have settled, when every
    // step would give their present value again.
    void mixLive(const float* x, const float* work, float* y, int64_t from, int64_t to, const float* env,
                 bool settled);
    // While recording: the shaped work signal from the hit on, up to the capacity.
    void recordHit(const float* work, int64_t n, const BlockTrigger& trigger);
    void reportLevels(float inputPeak, float outputPeak);
    // True when a silent block meets a chain that held nothing but zeros, and its reverb unrebuilt.
    bool quietChainAgain(bool silentIn) const;
    // Points in at copies of the block's inputs with every infinity and NaN as 0 and forms the
    // work signal from them again.
    // Both are rare repairs, kept out of the block's own code.
    [[gnu::cold, gnu::noinline]] void cleanInputs(const float** in, int64_t channels, float* work, int64_t n);
    // Silences every recursive state of the effect chain, allocating nothing.
    [[gnu::cold, gnu::noinline]] void clearChainState();
    // prefiltered, when not null, is where the reverb makes its band-limited input as it goes, and
    // follower then holds the detector's steps, which go with the reverb's filter pass when it runs one;
    // silentIn tells that the block is silent (only ever true on the fast path).
    // False when the chain was skipped (silence into a chain of zeros gives zeros).
    bool runEffectChain(float* work, int64_t n, float* prefiltered, bool silentIn, CPeakFollowerRun* follower);
    // True when neither output smoother would change over a block.
    bool smoothersSettled() const;
    // Whether any control's glide is under way (the damping lowpass, the equaliser, the distortion);
    // the chain then runs stage by stage, each stage as its glide stands.
    bool glidesRunning() const;
    // Every glide ends at once at its target: the first block after a resume does this first.
    void settleGlides();
    // The distortion at one position of the chain, as set or as its glide stands.
    void distortAt(int64_t position, float* samples, int64_t n);
    bool distortsAt(int64_t position) const;
    // The output gain over the first channels outputs, as set or as its glide stands.
    void applyOutputGain(float* const* out, int64_t channels, int64_t n);
    // The filters after the reverb, each in a pass of its own.
    void runFilters(float* work, int64_t n);
    void runDampingLowpass(float* work, int64_t n);
    // The same while a glide is under way: the gliding stages in passes of their own, the others in
    // rows, which give the same samples as their own passes.
    void runFiltersGliding(float* work, int64_t n);
    // The damping lowpass of the type set, added to the filter row.
    void addDampingLowpass();
    // The row of the filters after the reverb as the settings select them, with or without the DC
    // highpass; and whether all of them hold nothing but zeros.
    void fillFilterRow(bool withHighpass);
    bool filtersAreSilent();
    void sizeWorkBuffers();
    // Under the export guard. False when the storage could not be had: the instance then has none
    // (no freeze, nothing to export) until a later call succeeds.
    bool sizeFreezeBuffers(int64_t frames);
    // More frames than any address space could give the four freeze buffers.
    static constexpr double kMaxFreezeFrames = kMaxFrameCount;
    // Both may throw std::bad_alloc; called by sizeFreezeBuffers.
    void resizeFreezeStorage(int64_t frames);
    void sizeExportStorage(int64_t frames);
    void dropFreezeStorage();
    void setReplaySourceFromState();
    int64_t reverseReplayLength() const;
    // Builds the reverse beat and enters the frozen state; the caller sends kMsgFrozenReady.
    void freezeHit(bool buildReverse);
    // Makes a restored hit the frozen hit (samples null: already in the frozen buffer), without
    // messages. announceHit then sends kMsgFrozenReady twice: for the freeze and for the load.
    bool takeHit(const float* samples, int64_t length, float savedTempo);
    void announceHit();
    void takePendingHit();

    // Engine members, in construction order.
    CReplayPool replayPool;
    CADSHR recordEnvelope;
    CMetaAdshr liveEnvelopes;
    CBuffer detectorBuffer;
    CBuffer workBuffer;
    CBuffer filteredBuffer; // the reverb's band-limited input of the block
    CBuffer cleanInput;     // a block's inputs without their infinities and NaNs

    float threshold;
    bool latched;
    float detectorLast;
    bool distortionOn;
    float drive;
    float driveNormalisation;
    int64_t distortionPosition;
    float outputGain;
    float dryTarget;
    float wetTarget;
    bool replayOn;
    bool replayLatched;
    bool reverseOn;

    COnePoleFilter drySmoother;
    COnePoleFilter wetSmoother;
    float attackTime;
    float holdTime;
    float releaseTime;
    float envelopeLength;
    // Also read by the export readers.
    std::atomic<float> beatLength;
    float tempo;

    CReverb reverb;
    CParamEq equaliser;

    std::atomic<int32_t> freezeState;
    std::atomic<bool> hasFrozen;
    // The writer publishes the samples before the length that covers them (release).
    std::atomic<int64_t> frozenLength;
    int64_t reverseLength;
    int64_t capacity;
    std::atomic<float> tempoAtFreeze;
    CBuffer frozenBuffer;
    CBuffer reverseBuffer;

    // The rendered beats. The storage the next render writes into, and the one that the last
    // getDropBuffer handed out when a resume has replaced it since; both belong to the export
    // guard, like the rate of the freeze storage (the rate at the last resume).
    struct ExportStorage {
        CBuffer forwards;
        CBuffer reversed;
    };
    std::unique_ptr<ExportStorage> exportStorage;
    std::unique_ptr<ExportStorage> retiredExport;
    bool exportHandedOut;
    double storageRate;
    std::mutex exportGuard;

    int64_t lowpassType;
    CButterFilter dampingTwoPole;
    CButterFilter dampingFourPole;
    COnePoleFilter dampingOnePole;
    CButterFilter dcHighpass;
    COnePoleFilter detector;
    // The glides of the settings that would click or thump if they jumped: the damping lowpass's
    // cutoff and type, the distortion's drive and position, and the output gain. Each holds the
    // value set as its target; at rest the chain runs on the plain settings above. The first block
    // after a resume ends every glide at once (the settings made before it take effect at once).
    CDampingGlide dampingGlide{dampingTwoPole, dampingFourPole};
    CDistortionGlide distortionGlide;
    CGainGlide outputGainGlide;
    static constexpr double kOutputGainGlideMs = 10.0;
    bool settleGlidesFirst = true;
    // The filters after the reverb, run in one pass per block; and whether each filter runs a pass of
    // its own instead (the reference).
    CFilterCascade filterRow;
    bool referenceProcessing;
    // The effect chain held nothing but zeros after the last block (its reverb as built then); the
    // silent blocks until its reverb's rings are scanned again.
    static constexpr int kQuietCheckInterval = 8;
    bool chainQuiet;
    int64_t quietBuild;
    int quietCountdown;

    int64_t channelCount;
    int64_t maxBlockSize;
    unsigned char* chunkData;
    IEditorParameters* editorParameters;

    // Parameter changes on their way to the audio thread; the thread that runs processReplacing
    // (none until the first block); processing runs from resume to suspend.
    CParamQueue paramQueue;
    // The count of the changes made while the blocks run, and for every parameter the count of the
    // last change made on the editor's thread (0: none).
    std::atomic<uint64_t> changeSerial{0};
    std::atomic<uint64_t> editorSerial[kNumParams] = {};
    // Published for the editor's thread: whether a reverse beat exists, and the last beat ratio sent
    // (negative: none yet).
    std::atomic<bool> reverseReady{false};
    std::atomic<float> lastBeatRatio{-1.0f};
    std::atomic<std::thread::id> audioThread;
    std::atomic<bool> processing;
    // Until the first block after resume the audio thread is not known: other threads still make
    // their changes at once, each counted in the gate while it does. The first block closes the
    // gate (from then on they queue), and while a change is still being made inside it, that block
    // renders silence instead of waiting.
    static constexpr int32_t kGateClosed = 1 << 30;
    std::atomic<int32_t> firstBlockGate;

    // A hit from a state chunk that waits for the freeze buffers (before resume) or for the audio
    // thread (while processing). The staging belongs to whoever the hand-over state names.
    // The request that finishFreeze queues for the audio thread (after the messages' indices).
    static constexpr int32_t kFinishFreezeRequest = kFinishFreezeIndex;

    enum HitHandOver : int32_t { kHitNone = 0, kHitWaiting = 1, kHitTaking = 2, kHitHostBusy = 3 };
    std::atomic<int32_t> hitHandOver;
    std::vector<float> pendingHit;
    uint32_t pendingHitRate;
    float pendingHitTempo;
};

// Per channel and sample: destination := a - b.
void subtractBuffers(float* const* a, float* const* b, float* const* destination, int64_t frames,
                     int64_t channels);
// Per channel and sample: a += b.
void accumulateBuffers(float* const* a, float* const* b, int64_t frames, int64_t channels);

extern "C" {
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);
}
