// Freezing a recorded hit, the reverse beat, the freeze storage and the rendered beats for export
// (docs/architecture.md, "Threads": the freeze storage).

#include "plugin/beat_render.h"
#include "plugin/hit_resample.h"
#include "plugin/plug.h"
#include "plugin/state_chunk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// The fades at the beats' cuts, about 10 ms: the integer part of rate × 0.01, with 0.01 as the
// nearest float and the product formed in Product: double for the reverse beat (440 frames at
// 44.1 kHz), float for the exported four-beat loop (441). -1 where no frame count comes of it.
template <typename Product> int64_t fadeFrames(double rate) {
    return checkedFrameCount(static_cast<double>(static_cast<Product>(rate) * static_cast<Product>(0.01f)));
}

// The reverse beat of hit[0 .. length) at rate for a beat of beatSeconds, into reverse (resized to
// the beat); false, with reverse empty, when no reverse beat can be made: a beat of at least two
// 10 ms fades that a recording's storage holds. May throw std::bad_alloc.
bool buildReverse(const float* hit, int64_t length, double rate, float beatSeconds, CBuffer& reverse,
                  int64_t& reverseLength) {
    reverseLength = 0;
    const int64_t beat = beatSeconds > 0.0f ? checkedFrameCount(static_cast<double>(beatSeconds) * rate) : -1;
    const int64_t fade = fadeFrames<double>(rate);
    const int64_t room = checkedFrameCount(kFreezeSeconds * rate);
    if (!hit || length < 1 || fade < 1 || beat < 2 * fade || beat > room) return false;
    reverse.resize(beat, 1);
    clearSamples(reverse.channels()[0], beat);
    buildReverseBeat(hit, length, beat, fade, reverse.channels()[0]);
    reverseLength = beat;
    return true;
}

} // namespace

// --- reading the storage -----------------------------------------------------------------------------

int64_t CPlug::getFrozenLength() const {
    const CHitStore* f = frozenHit.load(std::memory_order_acquire);
    return f ? f->length.load(std::memory_order_acquire) : 0;
}

int64_t CPlug::getRecordingLength() const {
    const CHitStore* r = recordingHit.load(std::memory_order_acquire);
    return r ? r->length.load(std::memory_order_acquire) : 0;
}

int64_t CPlug::getReverseLength() const {
    const CHitStore* f = frozenHit.load(std::memory_order_acquire);
    return f ? f->reverseLength : 0;
}

double CPlug::getFrozenRate() const {
    const CHitStore* f = frozenHit.load(std::memory_order_acquire);
    return f ? f->rate : 0.0;
}

double CPlug::getRecordedRate() const {
    const CHitStore* f = frozenHit.load(std::memory_order_acquire);
    return f ? f->hitRate() : 0.0;
}

const float* CPlug::getFrozenSamples() const {
    const CHitStore* f = frozenHit.load(std::memory_order_acquire);
    return f ? f->hit() : nullptr;
}

const float* CPlug::getReverseSamples() const {
    const CHitStore* f = frozenHit.load(std::memory_order_acquire);
    return f && f->reverse.channels() ? f->reverse.channels()[0] : nullptr;
}

const float* CPlug::getRecordingSamples() const {
    const CHitStore* r = recordingHit.load(std::memory_order_acquire);
    return r ? r->hit() : nullptr;
}

int64_t CPlug::recordingFrames(double rate) const {
    if (!sampleRateSet) return 0;
    const double frames = kFreezeSeconds * rate;
    return frames < kMaxFrameCount ? checkedFrameCount(frames) : 0;
}

// --- the freeze state ---------------------------------------------------------------------------------

void CPlug::armRecording() {
    if (insideBlock()) {
        // No storage is made inside a block: only a storage made before can take the recording.
        const CHitStore* r = recordingHit.load(std::memory_order_acquire);
        if (r && r->capacity() >= capacity && capacity > 0) {
            freezeWaiting.store(false, std::memory_order_release);
            freezeState.store(kFreezeArmed, std::memory_order_release);
        }
        return;
    }
    std::lock_guard<std::mutex> guard(freezeGuard);
    deleteRetiredStores(false);
    const double rate = sampleRateValue.load(std::memory_order_relaxed);
    const int64_t frames = recordingFrames(rate);
    if (frames < 1) return; // no rate yet, or one no storage could hold: nothing can be recorded
    CHitStore* r = recordingHit.load(std::memory_order_acquire);
    if (!r || r->capacity() < frames || r->rate != rate) {
        // The storage of a recording is made, and its pages touched, here: the audio thread meets
        // none for the first time.
        CHitStore* fresh = new (std::nothrow) CHitStore;
        if (!fresh) return;
        try {
            fresh->samples.resize(frames, 1);
        } catch (const std::bad_alloc&) {
            delete fresh;
            return;
        }
        fresh->samples.clear();
        fresh->rate = rate;
        recordingHit.store(fresh, std::memory_order_release);
        if (r) retireStore(r);
    }
    // From any state; a recording that ended but was not frozen yet is given up.
    freezeWaiting.store(false, std::memory_order_release);
    freezeState.store(kFreezeArmed, std::memory_order_release);
}

void CPlug::cancelRecording() {
    // One step against the audio thread's: a recording it starts or ends meanwhile is cancelled too.
    const int32_t back = hasFrozen.load(std::memory_order_acquire) ? kFreezeFrozen : kFreezeIdle;
    int32_t state = freezeState.load(std::memory_order_acquire);
    do {
        if (state == kFreezeIdle || state == kFreezeFrozen) return;
    } while (!freezeState.compare_exchange_weak(state, back, std::memory_order_acq_rel));
    freezeWaiting.store(false, std::memory_order_release);
    // The frozen hit was never touched; the host hears that it is the state again (inside a block, from
    // the next call off the audio thread).
    if (back == kFreezeFrozen) updateDisplay();
}

void CPlug::finishFreeze() {
    // The audio thread has ended the recording when its envelope ended; what is left is done here.
    // With no recording that ended, the editor is told what is frozen (64), and nothing changes.
    const uint64_t before = hitSerial.load(std::memory_order_acquire);
    serviceFreeze();
    if (hitSerial.load(std::memory_order_acquire) == before) setParameter(kMsgFrozenReady, 1.0f);
}

void CPlug::serviceFreeze(bool tellHost) {
    if (insideBlock()) return;
    bool froze = false;
    if (freezeWaiting.load(std::memory_order_acquire)) {
        {
            std::lock_guard<std::mutex> guard(freezeGuard);
            froze = freezeRecordedHit();
            deleteRetiredStores(false);
        }
        if (froze) {
            // The engine takes the new hit in turn, then the editor hears of it (as the path passes
            // the message on).
            applyMarkedHere();
            tellEditor(kMsgFrozenReady, 1.0f);
        }
    }
    // A save must keep the new hit: the host marks its project modified. The one notice also tells
    // of what the audio thread left pending.
    if (tellHost && (froze || displayNoticePending.load(std::memory_order_acquire))) updateDisplay();
}

bool CPlug::freezeRecordedHit() {
    if (getFreezeState() != kFreezeRecorded) {
        freezeWaiting.store(false, std::memory_order_release);
        return false;
    }
    CHitStore* r = recordingHit.load(std::memory_order_acquire);
    const int64_t length = r ? r->length.load(std::memory_order_acquire) : 0;
    if (length < 1) {
        // Nothing was recorded: the recording is given up.
        int32_t expected = kFreezeRecorded;
        freezeState.compare_exchange_strong(expected, hasFrozen.load() ? kFreezeFrozen : kFreezeIdle);
        freezeWaiting.store(false, std::memory_order_release);
        return false;
    }
    // The audio thread no longer writes the recording: its reverse beat is made here.
    try {
        buildReverse(r->hit(), length, r->rate, r->beat, r->reverse, r->reverseLength);
    } catch (const std::bad_alloc&) {
        r->reverse.release();
        r->reverseLength = 0;
    }
    r->recorded.clear();
    r->recorded.shrink_to_fit();
    r->restored = false;
    // Cancelled or armed anew meanwhile: not frozen.
    int32_t expected = kFreezeRecorded;
    if (!freezeState.compare_exchange_strong(expected, kFreezeFrozen, std::memory_order_acq_rel)) return false;
    freezeWaiting.store(false, std::memory_order_release);
    // The hit frozen before takes the next recording.
    CHitStore* old = frozenHit.load(std::memory_order_acquire);
    recordingHit.store(old, std::memory_order_release);
    publishFrozen(r);
    return true;
}

void CPlug::publishFrozen(CHitStore* store) {
    CHitStore* old = frozenHit.exchange(store);
    tempoAtFreeze.store(store ? store->tempo : -1.0f, std::memory_order_relaxed);
    reverseReady.store(store && store->reverseLength > 0, std::memory_order_release);
    if (store) hasFrozen.store(true, std::memory_order_release);
    // The audio thread takes the new hit at its next block, before it reads any hit; only then may
    // the one before go. While no block takes the marks, the thread applying them in turn follows it
    // (never this one beside it: both change the replay).
    hitSerial.fetch_add(1);
    if (old && old != store && old != recordingHit.load(std::memory_order_acquire)) retireStore(old);
    handOver.mark(kMsgFrozenReady, false);
}

void CPlug::retireStore(CHitStore* store) {
    // Both counts read after the store was replaced (sequentially consistent, like the counts' own
    // steps and the readers' loads of the hit).
    retiredStores.push_back(Retired{store, blockCount.load(), applyCount.load()});
    deleteRetiredStores(false);
}

void CPlug::deleteRetiredStores(bool noBlockRuns) {
    // A block that began before a store was replaced may still read it, and so may a thread that was
    // applying marks then; every later block or application looks at the freeze storage anew before
    // it reads any of it.
    const uint64_t now = blockCount.load();
    const uint64_t applying = applyCount.load();
    auto quiet = [&](const Retired& r) {
        const bool noBlock = noBlockRuns || r.atBlock % 2 == 0 || now != r.atBlock;
        return noBlock && (r.atApply % 2 == 0 || applying != r.atApply);
    };
    for (std::size_t i = 0; i < retiredStores.size();) {
        if (quiet(retiredStores[i])) {
            delete retiredStores[i].store;
            retiredStores[i] = retiredStores.back();
            retiredStores.pop_back();
        } else {
            ++i;
        }
    }
}

void CPlug::followFrozenHit() {
    // On the audio thread at the start of a block, or in turn while no block runs (applyMarkedHere):
    // a new frozen hit stops every replay of the one before and becomes the replay's source.
    // Ordered after this block's or application's count (both sequentially consistent): a store
    // replaced before it is seen replaced here.
    const uint64_t serial = hitSerial.load();
    if (serial == seenHitSerial) return;
    seenHitSerial = serial;
    replayPool.stopAll();
    const CHitStore* f = frozenHit.load();
    if (f && f->restored && f->tempo >= 1.0f) {
        // A restored hit brings its tempo; the next block compares the host's with it.
        tempo = f->tempo;
        beatLength.store(60.0f / f->tempo, std::memory_order_relaxed);
    }
    setReplaySourceFromState();
}

void CPlug::setReplaySourceFromState() {
    const CHitStore* f = frozenHit.load();
    if (!f || !f->hit()) {
        replayPool.setSource(nullptr, 1, 0);
        return;
    }
    if (reverseOn && f->reverseLength > 0)
        replayPool.setSource(f->reverse.channels(), 1, reverseReplayLength(*f));
    else
        replayPool.setSource(f->samples.channels(), 1, f->length.load(std::memory_order_acquire));
}

// --- a restored hit and the rate the session runs at -------------------------------------------------------

CHitStore* CPlug::makeRestoredStore(const float* samples, int64_t length, double rate, float savedTempo) {
    std::unique_ptr<CHitStore> store(new CHitStore);
    // Before the first rate the hit stays at its own; resume takes it to the running one.
    const double running = sampleRateSet ? sampleRateValue.load(std::memory_order_relaxed) : rate;
    const bool tempoValid = std::isfinite(savedTempo) && savedTempo >= 1.0f;
    store->tempo = tempoValid ? savedTempo : -1.0f;
    store->beat = tempoValid ? 60.0f / savedTempo : 0.0f;
    store->restored = true;
    store->rate = running;
    if (running == rate) {
        store->samples.resize(length, 1);
        std::memcpy(store->samples.channels()[0], samples, sizeof(float) * static_cast<std::size_t>(length));
        store->length.store(length, std::memory_order_release);
    } else {
        store->recorded.assign(samples, samples + length);
        store->recordedRate = rate;
        std::vector<float> resampled;
        if (!resampleHit(samples, length, rate, running, resampled) || resampled.empty()) return nullptr;
        store->samples.resize(static_cast<int64_t>(resampled.size()), 1);
        float* out = store->samples.channels()[0];
        for (std::size_t i = 0; i < resampled.size(); ++i) out[i] = boundHitSample(resampled[i]);
        store->length.store(static_cast<int64_t>(resampled.size()), std::memory_order_release);
    }
    if (store->beat > 0.0f) {
        // The reverse beat of the hit as recorded, at the running rate.
        if (store->recorded.empty()) {
            buildReverse(store->hit(), length, running, store->beat, store->reverse, store->reverseLength);
        } else {
            CBuffer atItsRate;
            int64_t builtLength = 0;
            if (buildReverse(samples, length, rate, store->beat, atItsRate, builtLength)) {
                const int64_t beat = checkedFrameCount(static_cast<double>(store->beat) * running);
                std::vector<float> resampled;
                if (beat >= 1 && resampleHit(atItsRate.channels()[0], builtLength, rate, running, resampled, beat)) {
                    store->reverse.resize(beat, 1);
                    float* out = store->reverse.channels()[0];
                    for (int64_t i = 0; i < beat; ++i) out[i] = boundHitSample(resampled[static_cast<std::size_t>(i)]);
                    store->reverseLength = beat;
                }
            }
        }
    }
    return store.release();
}

void CPlug::retuneFreezeStorage() {
    // With no block running (resume); another thread may be applying marks meanwhile.
    bool rearm = false;
    bool retuned = false;
    {
        std::lock_guard<std::mutex> guard(freezeGuard);
        deleteRetiredStores(true);
        const double rate = sampleRateValue.load(std::memory_order_relaxed);
        capacity = recordingFrames(rate);
        CHitStore* r = recordingHit.load(std::memory_order_acquire);
        if (r && (r->rate != rate || r->capacity() < capacity)) {
            // A recording under way at the rate before is given up; an armed one gets storage anew.
            const int32_t state = getFreezeState();
            rearm = state == kFreezeArmed;
            if (state == kFreezeArmed || state == kFreezeRecording || state == kFreezeRecorded)
                freezeState.store(hasFrozen.load() ? kFreezeFrozen : kFreezeIdle, std::memory_order_release);
            freezeWaiting.store(false, std::memory_order_release);
            recordingHit.store(nullptr, std::memory_order_release);
            delete r;
        }
        CHitStore* f = frozenHit.load(std::memory_order_acquire);
        if (f && sampleRateSet && f->rate != rate) {
            int64_t frames = 0;
            const float* atItsRate = f->hitAtItsRate(frames);
            CHitStore* atRate = nullptr;
            try {
                atRate = makeRestoredStore(atItsRate, frames, f->hitRate(), f->tempo);
            } catch (const std::bad_alloc&) {
                atRate = nullptr;
            }
            if (atRate) {
                atRate->restored = f->restored;
                atRate->beat = f->beat;
            }
            frozenHit.store(atRate);
            reverseReady.store(atRate && atRate->reverseLength > 0, std::memory_order_release);
            hitSerial.fetch_add(1, std::memory_order_acq_rel);
            // A thread applying marks may still read the one before.
            retireStore(f);
            handOver.mark(kMsgFrozenReady, false);
            retuned = true;
            if (!atRate && getFreezeState() == kFreezeFrozen)
                freezeState.store(kFreezeIdle, std::memory_order_release);
        }
    }
    // The replay follows the hit at the running rate in turn.
    if (retuned) applyMarkedHere();
    if (rearm) armRecording();
}

// --- the rendered beats ---------------------------------------------------------------------------------

void CPlug::sizeExportStorage(int64_t frames) {
    // Only channel 0 of a rendered beat is ever used.
    ExportStorage* current = exportStorage.get();
    if (current && current->forwards.channels() && frames <= current->forwards.frameCapacity()) {
        // The samples stay where they are; a reader of the last beat is not disturbed.
        current->forwards.resize(frames, 1);
        current->reversed.resize(frames, 1);
        return;
    }
    std::unique_ptr<ExportStorage> fresh(new ExportStorage);
    fresh->forwards.resize(frames, 1);
    fresh->reversed.resize(frames, 1);
    fresh->forwards.clear();
    fresh->reversed.clear();
    // The beat that the last getDropBuffer handed out stays readable until the next one.
    if (exportHandedOut) retiredExport = std::move(exportStorage);
    exportStorage = std::move(fresh);
    exportHandedOut = false;
}

float** CPlug::getExportBuffer(int64_t& frames, int64_t& channels, float& rate, bool fourBeats,
                               bool /*spare*/, bool reverse) {
    serviceFreeze();
    std::lock_guard<std::mutex> guard(freezeGuard);
    // The caller asks for the next beat: the one handed out before is no longer read.
    retiredExport.reset();
    static float* none[1] = {nullptr};
    frames = 0;
    channels = 1;
    const CHitStore* f = frozenHit.load(std::memory_order_acquire);
    // The rate of the hit's samples, which the WAV file names.
    rate = static_cast<float>(f ? f->rate : sampleRateValue.load(std::memory_order_relaxed));
    const int64_t length = f ? f->length.load(std::memory_order_acquire) : 0;
    const int64_t room = f ? std::max(checkedFrameCount(kFreezeSeconds * f->rate), length) : 0;
    if (!f || !f->hit() || room < 1) return exportStorage ? exportStorage->forwards.channels() : none;
    try {
        sizeExportStorage(room);
    } catch (const std::bad_alloc&) {
        exportStorage.reset();
        return none;
    }
    exportHandedOut = true;
    CBuffer& exportBuffer = exportStorage->forwards;
    CBuffer& reversedExportBuffer = exportStorage->reversed;
    frames = length;
    float* out = exportBuffer.channels()[0];
    const float* hit = f->hit();
    const float beatProduct = rate * getBeatLength();
    const int64_t beat = checkedFrameCount(static_cast<double>(beatProduct));

    if (!fourBeats && !reverse) {
        std::memcpy(out, hit, sizeof(float) * static_cast<std::size_t>(length));
        normalizeBuffers(exportBuffer.channels(), length, 1);
        return exportBuffer.channels();
    }
    if (!fourBeats) {
        if (beat < 1 || beat > room) {
            frames = 0;
            return exportBuffer.channels();
        }
        frames = beat;
        // Beyond the reverse length the reverse beat is silence.
        clearSamples(out, beat);
        if (f->reverseLength > 0)
            std::memcpy(out, f->reverse.channels()[0],
                        sizeof(float) * static_cast<std::size_t>(std::min(beat, f->reverseLength)));
        normalizeBuffers(exportBuffer.channels(), beat, 1);
        return exportBuffer.channels();
    }

    const int64_t fade = fadeFrames<float>(rate);
    frames = renderFourBeats(hit, length, beat < 1 ? 0 : beat, fade, out, room);
    normalizeBuffers(exportBuffer.channels(), frames, 1);
    if (!reverse) return exportBuffer.channels();
    float* backwards = reversedExportBuffer.channels()[0];
    for (int64_t i = 0; i < frames; ++i) backwards[i] = out[frames - 1 - i];
    return reversedExportBuffer.channels();
}

float** CPlug::getDropBuffer(int64_t& frames, int64_t& channels, float& rate, bool fourBeats, bool spare,
                             bool reverse) {
    return getExportBuffer(frames, channels, rate, fourBeats, spare, reverse);
}

void CPlug::normalizeBuffers(float** channels, int64_t frames, int64_t channelCount) {
    normalizeChannels(channels, frames, channelCount);
}

int64_t CPlug::getFreezeStorageBytes() {
    std::lock_guard<std::mutex> guard(freezeGuard);
    auto bytes = [](const CBuffer& b) {
        return b.channels() ? b.frameCapacity() * b.channelCount() * static_cast<int64_t>(sizeof(float)) : 0;
    };
    int64_t total = 0;
    for (const CHitStore* s : {frozenHit.load(), recordingHit.load()})
        if (s)
            total += bytes(s->samples) + bytes(s->reverse) +
                     static_cast<int64_t>(s->recorded.capacity() * sizeof(float));
    for (const Retired& r : retiredStores)
        total += bytes(r.store->samples) + bytes(r.store->reverse);
    for (const ExportStorage* e : {exportStorage.get(), retiredExport.get()})
        if (e) total += bytes(e->forwards) + bytes(e->reversed);
    return total;
}
