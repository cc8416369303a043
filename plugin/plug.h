#pragma once

// The plug-in object: what the host creates, drives and destroys. It owns the whole sound engine.

#include "engine/adshr.h"
#include "engine/buffer.h"
#include "engine/butter_filter.h"
#include "engine/damping_glide.h"
#include "engine/distortion_glide.h"
#include "engine/filter_row.h"
#include "engine/meta_adshr.h"
#include "engine/one_pole_filter.h"
#include "engine/param_eq.h"
#include "engine/replay_pool.h"
#include "engine/reverb.h"
#include "engine/value_glide.h"
#include "platform/vst/audio_effect_x.h"
#include "plugin/editor_link.h"
#include "plugin/effect_chain.h"
#include "plugin/hit_store.h"
#include "plugin/message_host.h"
#include "plugin/param_handover.h"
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
        kFreezeFrozen = kLinkFrozen,
        // The recording's envelope has ended and its length is fixed; the next call off the audio
        // thread freezes it. The editor sees it as recording.
        kFreezeRecorded = 4
    };
    // The replay as one state, from the stored "Replay" and "ReverseReplay".
    enum ReplayMode : int32_t { kReplayOff = 0, kReplayForwards = 1, kReplayReversed = 2 };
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
    // once and marks its index; the audio thread applies each marked index's latest stored value at
    // its next block and tells the editor of it. On the open editor's thread the editor is told at
    // once, and the audio thread does not tell it that value again.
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
    // Asks the host to update its display (audioMasterUpdateDisplay). Inside a block, and inside the
    // events the audio thread is given between blocks, no host call is made (a host may lock or
    // allocate in one): the notice is left pending, and the next call made off the audio thread
    // sends it, once for all that were left (serviceFreeze, the editor's idle, a host call).
    bool updateDisplay() override;
    void refreshDisplay() { updateDisplay(); }
    // The editor's idle also sends a notice the audio thread left pending.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    void copyParameters(VstInt32 source, VstInt32 destination, VstInt32 count);

    // Freezing and the rendered beats. A recording goes into a storage of its own and becomes the
    // frozen hit only when it is frozen; the audio thread ends it when its envelope ends, and the
    // next call made off the audio thread (finishFreeze, the editor's idle, a chunk, a host call)
    // builds its reverse beat and swaps it in. The threads other than the audio thread read and
    // replace the freeze storage under a short guard; the audio thread never takes it. A rendered
    // beat stays valid until the next getDropBuffer, also across a resume.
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
    int32_t getFreezeStateForEditor() override {
        const int32_t state = getFreezeState();
        return state == kFreezeRecorded ? kFreezeRecording : state;
    }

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
    // The freeze state; kFreezeRecorded is shown to the editor as recording.
    int32_t getFreezeState() const { return freezeState.load(std::memory_order_acquire); }
    bool getHasFrozen() const { return hasFrozen.load(std::memory_order_acquire); }
    // The frozen hit as it replays (at the rate of its samples), and the recording under way.
    int64_t getFrozenLength() const;
    int64_t getRecordingLength() const;
    int64_t getReverseLength() const;
    // Frames of a recording's storage at the running rate (ten seconds).
    int64_t getCapacity() const { return capacity; }
    float getBeatLength() const { return beatLength.load(std::memory_order_relaxed); }
    float getTempo() const { return tempo; }
    float getTempoAtFreeze() const { return tempoAtFreeze.load(std::memory_order_relaxed); }
    // The rate of the frozen hit's samples, and the rate it was recorded at (0 with none).
    double getFrozenRate() const;
    double getRecordedRate() const;
    const float* getFrozenSamples() const;
    const float* getReverseSamples() const;
    const float* getRecordingSamples() const;
    ReplayMode getReplayMode() const { return replayMode; }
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
    // Step 1 for the replay switches: the one switched on turns the other off in the store, and a
    // reverse replay without a reverse beat is stored as off. Returns the index turned off, or -1.
    VstInt32 storeReplaySwitch(VstInt32 index, float value);
    // The stored replay pair changes in one step whichever threads change it at once (a switch on
    // the audio thread beside a load, say): change(replay, reverse) edits both, and the current
    // program's two values follow what the pair ends as.
    struct ReplayPair {
        float replay;
        float reverse;
    };
    template <class Change> ReplayPair changeReplayPair(Change change);
    ReplayPair storedReplayPair() const;
    static ReplayPair unpackReplayPair(uint64_t bits);
    // A program or chunk load's values 0 to count - 1, set in order; the replay pair as it comes, in
    // one step (settleReplayAfterLoad makes one state of it afterwards).
    void loadValues(const float* values, VstInt32 count);
    // How a change reaches steps 3 to 5.
    struct Dispatch {
        bool loading;    // from a program or chunk load
        bool tellEditor; // false: the editor shows this value already
    };
    // Parameter path steps 3 to 5 (docs/architecture.md) for a value already stored.
    void dispatchParameter(VstInt32 index, float value, Dispatch how);
    // Acts on the engine.
    void applyParameter(VstInt32 index, float value, bool loadingNow);
    // The replay state from the stored pair, applied to the engine; the editor is told of the
    // indices in `told` (bit 0 "Replay", bit 1 "ReverseReplay"), the switch turned off first, unless
    // the editor's thread showed that value (those in `forced` are told whatever).
    void applyReplayState(int told, int forced);
    static ReplayMode replayModeOf(float replay, float reverse);
    // After a program or chunk load: the stored pair as one state, then applied like a change.
    void settleReplayAfterLoad();
    // A change made on the open editor's thread while the blocks run: told to the editor now, in
    // the order the path gives, and marked for the audio thread.
    void showEditorChange(VstInt32 index, VstInt32 switchedOff);
    // Whether the audio thread tells the editor of value: not when the editor's thread showed it.
    bool tellUnlessShown(VstInt32 index, float value);
    void markShown(VstInt32 index, float value);
    // True when a change of the editor's thread ran at the given count of editorChanges or since.
    bool overlapsEditorChange(uint64_t before) const;
    // The beat ratio of the stored envelope times, for the editor while the blocks may be stopped.
    void tellStoredBeatRatio();
    // The audio thread's start of a block: the marked indices, then a new frozen hit.
    void applyMarkedChanges();
    // The marked indices, applied by this thread unless another one is applying them (while no
    // block takes them: before the first block, or not processing). A new frozen hit is followed
    // the same way (marked as kMsgFrozenReady), so that no two threads change the engine at once.
    void applyMarkedHere();
    void followFrozenHit();
    // True inside a block of this plug-in on the calling thread, and inside the events the audio
    // thread is given between blocks: nothing there allocates, locks or waits. The thread that runs
    // the blocks may make other calls in between them like any other thread.
    bool insideBlock() const;
    void takeEvents(const VstEvents& events);
    // The user's steps on the freeze state, one atomic step each: arming makes the recording's
    // storage first (under the freeze guard, never inside a block); a cancel only moves the state.
    void armRecording();
    void cancelRecording();
    // What the audio thread leaves to the next call made off it: freezes a recording that has ended
    // (kFreezeRecorded) and sends the host the notice left pending; tellHost false (a save): the host
    // is told of neither now, and a pending notice stays pending.
    void serviceFreeze(bool tellHost = true);
    void sendPendingNotice();
    bool freezeRecordedHit();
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
    // A silent block into a detector at rest gives its zeros at once.
    CPeakFollowerRun startPeakDetector(const float* work, int64_t n, bool prefiltered, bool silentIn);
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
    // The effect chain (plugin/effect_chain.h, plugin/plug_chain.cpp), in place on work.
    // bandLimited, when not null, is where the reverb makes its band-limited input as it goes, and
    // follower then holds the detector's steps, which go with the reverb's sub-blocks when it runs
    // the filter row beside them; silentIn tells that the block is silent (only ever true on the
    // fast path). False when the chain was skipped (silence into a chain of zeros gives zeros).
    bool runEffectChain(float* work, int64_t n, float* bandLimited, bool silentIn, CPeakFollowerRun* follower);
    // True when neither output smoother would change over a block.
    bool smoothersSettled() const;
    // The dry and wet smoothers and the detector's fall: 1 Hz lowpasses at the rate.
    void tuneSmoothers(float rate);
    // Whether any control's glide is under way (the damping lowpass, the equaliser, the distortion);
    // a stage that glides then runs in a pass of its own, as its glide stands.
    bool glidesRunning() const;
    // Every glide ends at once at its target: the first block after a resume does this first.
    void settleGlides();
    // The distortion at one position of the chain, as set or as its glide stands.
    void distortAt(int64_t position, float* samples, int64_t n);
    bool distortsAt(int64_t position) const;
    // The output gain over the first channels outputs, as set or as its glide stands.
    void applyOutputGain(float* const* out, int64_t channels, int64_t n);
    // A filter stage's filters into the filter row; flush runs the row when a filter finds no room.
    template <class Flush>
    void addFilterStage(EChainStage stage, Flush&& flush);
    // Whether every filter of the chain holds nothing but zeros.
    bool chainFiltersAreSilent();
    void sizeWorkBuffers();
    // The host's setup calls (rate, block size, channels): taken at once into the pending setup,
    // and applied in turn with the marked changes (applyPendingSetup), so that they never rebuild
    // the engine beside a thread applying parameters into it.
    enum SetupPart : uint32_t { kSetupRate = 1, kSetupBlockSize = 2, kSetupChannels = 4 };
    void requestSetup(uint32_t parts);
    void applyPendingSetup();
    void applySampleRate(float rate);
    void applyBlockSize(VstInt32 frames);
    void applyChannelCount(int32_t channels);
    // Frames of a recording's storage at the running rate; 0 at rates no storage could hold.
    int64_t recordingFrames(double rate) const;
    // At resume, with no block running: the frozen hit at the running rate, the recording's storage
    // given up when it was made at another rate.
    void retuneFreezeStorage();
    // Publishes store as the frozen hit (null: none) and retires the one before; under the guard.
    // The engine follows it in turn: the caller applies the marks once it has let the guard go.
    void publishFrozen(CHitStore* store);
    // A store no block, and no thread applying marks, may still read is deleted; others wait for the
    // next call.
    void retireStore(CHitStore* store);
    void deleteRetiredStores(bool noBlockRuns);
    void setReplaySourceFromState();
    int64_t reverseReplayLength(const CHitStore& store) const;
    // The two rendered beats, made at the first render; under the guard. May throw std::bad_alloc.
    void sizeExportStorage(int64_t frames);
    // A restored hit (at its own rate) as a store at the running rate, with its reverse beat.
    CHitStore* makeRestoredStore(const float* samples, int64_t length, double rate, float savedTempo);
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
    int64_t capacity;
    std::atomic<float> tempoAtFreeze;
    // The frozen hit and the storage the next recording goes into; each null until used. Both are
    // replaced only under the freeze guard; the audio thread reads them without it.
    std::atomic<CHitStore*> frozenHit;
    std::atomic<CHitStore*> recordingHit;
    // Stores replaced while a block or a thread applying marks may still read them, with both
    // counts at that moment.
    struct Retired {
        CHitStore* store;
        uint64_t atBlock;
        uint64_t atApply;
    };
    std::vector<Retired> retiredStores;
    // Counts each frozen hit published; the audio thread follows it at its next block.
    std::atomic<uint64_t> hitSerial;
    uint64_t seenHitSerial;
    // Raised at the start and at the end of every block: odd while one runs. The audio thread's own
    // changes between blocks count as a block.
    std::atomic<uint64_t> blockCount;
    // Raised when a thread other than the audio thread begins and ends applying marks in turn: odd
    // while one does (one at a time).
    std::atomic<uint64_t> applyCount{0};
    // The setup the host asked for last, and which of its parts wait to be applied (SetupPart bits).
    std::atomic<float> pendingRate{0.0f};
    std::atomic<int32_t> pendingBlockSize{0};
    std::atomic<int32_t> pendingChannels{2};
    std::atomic<uint32_t> pendingSetup{0};
    // Requests counted, and the count the last application of the pending setup had seen: resume
    // starts the blocks only once the two agree.
    std::atomic<uint64_t> setupAsked{0};
    std::atomic<uint64_t> setupDone{0};
    // Whether a recording waits for freezeRecordedHit (checked first by every call off the audio thread).
    std::atomic<bool> freezeWaiting;
    // A notice for the host left by the audio thread (updateDisplay inside a block).
    std::atomic<bool> displayNoticePending{false};

    // The rendered beats. The storage the next render writes into (made at the first render), and
    // the one that the last getDropBuffer handed out when a resume has replaced it since; both
    // belong to the freeze guard.
    struct ExportStorage {
        CBuffer forwards;
        CBuffer reversed;
    };
    std::unique_ptr<ExportStorage> exportStorage;
    std::unique_ptr<ExportStorage> retiredExport;
    bool exportHandedOut;
    std::mutex freezeGuard;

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
    CFilterRow filterRow;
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

    // The thread hand-over: which thread runs the blocks, the first-block gate and the marked indices.
    CParamHandOver handOver;
    // For every parameter, the value the editor's thread showed and the audio thread has not yet
    // applied (bit 32 set), or 0. Beside it, the count of the editor thread's changes, odd while one
    // is being made, and the indices whose next application tells the editor whatever (audio thread).
    std::atomic<uint64_t> shownByEditor[kNumParams] = {};
    std::atomic<uint64_t> editorChanges{0};
    bool forceTell[kNumParams] = {};
    ReplayMode replayMode;
    // Published for every thread: whether the frozen hit has a reverse beat, and the last beat ratio
    // sent (negative: none yet).
    std::atomic<bool> reverseReady{false};
    // The replay pair's truth (the switches' bits, reverse in the high half); see changeReplayPair.
    std::atomic<uint64_t> replayPairBits{0};
    std::atomic<float> lastBeatRatio{-1.0f};
};

// Per channel and sample: destination := a - b.
void subtractBuffers(float* const* a, float* const* b, float* const* destination, int64_t frames,
                     int64_t channels);
// Per channel and sample: a += b.
void accumulateBuffers(float* const* a, float* const* b, int64_t frames, int64_t channels);

extern "C" {
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);
}
