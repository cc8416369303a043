// Saving and restoring the whole state as one chunk. The chunk comes from a project file, so the
// reader checks every offset and length against the size it was given.

#include "plugin/plug.h"
#include "plugin/state_chunk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {
uint32_t wholeHertz(double rate) {
    if (!(rate >= 0.0) || rate >= 4294967296.0) return 0;
    return static_cast<uint32_t>(rate);
}
// A saved hit comes from a project file: an infinity or a NaN is taken as 0 and a sample beyond what
// the engine records as that bound, so no replay of it can leave the float range.
float savedHitSample(const ChunkReader& reader, uint64_t i) {
    return CPlug::boundHitSample(reader.hitSample(i));
}
} // namespace

int32_t CPlug::claimHitStaging() {
    for (;;) {
        int32_t state = hitHandOver.load(std::memory_order_acquire);
        if ((state == kHitNone || state == kHitWaiting) &&
            hitHandOver.compare_exchange_weak(state, kHitHostBusy, std::memory_order_acquire))
            return state;
        // The audio thread is copying a hit into the frozen buffer (a single copy), or another
        // thread holds the staging: wait for it. Never on the audio thread, which never claims.
        std::this_thread::yield();
    }
}

void CPlug::takeHandedOverHit() {
    if (hitHandOver.load(std::memory_order_relaxed) != kHitWaiting) return;
    int32_t expected = kHitWaiting;
    if (!hitHandOver.compare_exchange_strong(expected, kHitTaking, std::memory_order_acquire)) return;
    if (!sampleRateSet || capacity < 1) {
        hitHandOver.store(kHitWaiting, std::memory_order_release); // resume takes it
        return;
    }
    // The staging keeps its storage: nothing is released on the audio thread.
    const bool taken = wholeHertz(sampleRateValue) == pendingHitRate &&
                       takeHit(pendingHit.data(), static_cast<int64_t>(pendingHit.size()), pendingHitTempo);
    hitHandOver.store(kHitNone, std::memory_order_release);
    if (taken) announceHit();
}

VstInt32 CPlug::getChunk(void** data, bool /*isPreset*/) {
    if (!data) return 0;
    float stored[kNumParams];
    for (int i = 0; i < kNumParams; ++i) stored[i] = loadShared(values[i]);

    // The hit is read while no hand-over writes it; one that still waits for the audio thread is the
    // state the host restored last, and so the one to save.
    const int32_t before = claimHitStaging();
    const bool waiting = before == kHitWaiting && pendingHitRate == wholeHertz(sampleRateValue);
    uint64_t size = 0;
    {
        // No resume replaces the freeze storage meanwhile.
        std::lock_guard<std::mutex> guard(exportGuard);
        // Only a hit that was frozen is saved; an unfinished first recording is not.
        const int64_t length = waiting    ? static_cast<int64_t>(pendingHit.size())
                               : hasFrozen ? frozenLength.load(std::memory_order_acquire)
                                           : 0;
        const float* hit = waiting                   ? pendingHit.data()
                           : frozenBuffer.channels() ? frozenBuffer.channels()[0]
                                                     : nullptr;
        const bool waitingTempoValid = std::isfinite(pendingHitTempo) && pendingHitTempo >= 1.0f;
        const float hitTempo = waiting && waitingTempoValid ? pendingHitTempo : getTempoAtFreeze();
        // A hit longer than a chunk's size can tell is saved as far as it fits.
        const int64_t saved = std::min(length, kMaxChunkHitLength);
        size = chunkByteSize(kNumParams, saved);
        delete[] chunkData;
        chunkData = new (std::nothrow) unsigned char[size]();
        if (chunkData)
            writeChunk(chunkData, wholeHertz(sampleRateValue), stored, kNumParams, saved, hit, hitTempo);
    }
    hitHandOver.store(before, std::memory_order_release);
    *data = chunkData;
    return chunkData ? static_cast<VstInt32>(size) : 0;
}

VstInt32 CPlug::setChunk(void* data, VstInt32 byteSize, bool /*isPreset*/) {
    if (!data || byteSize < 16) return 0;
    ChunkReader reader(static_cast<const unsigned char*>(data), static_cast<uint64_t>(byteSize));
    if (!reader.readHeader()) return 0;

    loading = true;
    for (uint64_t i = 0; i < reader.count(); ++i) {
        float value;
        if (!reader.value(i, value)) {
            loading = false;
            return 0;
        }
        // Only parameters are restored; the indices above them are messages.
        if (i < static_cast<uint64_t>(kNumParams)) setParameter(static_cast<VstInt32>(i), value);
    }
    for (uint64_t i = reader.count(); i < static_cast<uint64_t>(kNumParams); ++i)
        setParameter(static_cast<VstInt32>(i), 0.0f);
    loading = false;

    // A hit that still waits from an earlier chunk is replaced (or dropped) by this one.
    claimHitStaging();
    uint32_t length = 0;
    if (!reader.frozenLength(length) || length == 0 || !reader.hasHitAndTempo(length)) {
        hitHandOver.store(kHitNone, std::memory_order_release);
        return byteSize;
    }
    const float savedTempo = reader.tempo(length);
    const bool early = !sampleRateSet || capacity < 1;
    if (!early && wholeHertz(sampleRateValue) != reader.sampleRate()) {
        hitHandOver.store(kHitNone, std::memory_order_release);
        return byteSize;
    }

    bool enteredGate = false;
    if (!early && !defersChange(enteredGate)) {
        // Nothing processes meanwhile: the hit is taken at once (under the export guard, unless
        // this is the audio thread itself).
        std::unique_lock<std::mutex> guard(exportGuard, std::defer_lock);
        if (!onAudioThread()) guard.lock();
        const int64_t taken = std::min<int64_t>(length, capacity);
        float* frozen = frozenBuffer.channels()[0];
        for (int64_t i = 0; i < taken; ++i) frozen[i] = savedHitSample(reader, static_cast<uint64_t>(i));
        const bool took = takeHit(nullptr, taken, savedTempo);
        if (guard.owns_lock()) guard.unlock();
        hitHandOver.store(kHitNone, std::memory_order_release);
        if (took) announceHit();
        if (enteredGate) leaveGate();
        return byteSize;
    }

    // Too early (resume takes it once the buffers exist at a known rate), or the audio thread is
    // running (it takes the hit whole at the start of its next block). No more is kept than a
    // frozen buffer at the chunk's own rate holds.
    const uint32_t kept = static_cast<uint32_t>(std::min<uint64_t>(length, freezeFramesAt(reader.sampleRate())));
    try {
        pendingHit.resize(kept);
    } catch (const std::bad_alloc&) {
        pendingHit.clear();
        hitHandOver.store(kHitNone, std::memory_order_release);
        return byteSize;
    }
    for (uint32_t i = 0; i < kept; ++i) pendingHit[i] = savedHitSample(reader, i);
    pendingHitRate = reader.sampleRate();
    pendingHitTempo = savedTempo;
    hitHandOver.store(kHitWaiting, std::memory_order_release);
    return byteSize;
}

bool CPlug::takeHit(const float* samples, int64_t length, float savedTempo) {
    if (length < 1 || capacity < 1 || !frozenBuffer.channels()) return false;
    const int64_t taken = std::min(length, capacity);
    if (samples)
        std::memcpy(frozenBuffer.channels()[0], samples, sizeof(float) * static_cast<std::size_t>(taken));

    // A tempo that gives no beat keeps the current tempo; the hit is restored without a reverse beat.
    const bool tempoValid = std::isfinite(savedTempo) && savedTempo >= 1.0f;
    if (tempoValid) {
        tempoAtFreeze.store(savedTempo, std::memory_order_relaxed);
        tempo = savedTempo;
        beatLength.store(60.0f / savedTempo, std::memory_order_relaxed);
    }
    frozenLength.store(taken, std::memory_order_release);
    freezeState.store(kFreezeIdle, std::memory_order_release);
    freezeHit(tempoValid);
    freezeState.store(kFreezeFrozen, std::memory_order_release);
    hasFrozen = true;
    replayPool.setSource(frozenBuffer.channels(), 1, taken);
    return true;
}

void CPlug::announceHit() {
    setParameter(kMsgFrozenReady, 1.0f);
    setParameter(kMsgFrozenReady, 1.0f);
}

void CPlug::takePendingHit() {
    // On the host's thread with the audio stopped (resume).
    const int32_t before = claimHitStaging();
    if (before == kHitWaiting && (!sampleRateSet || capacity < 1)) {
        hitHandOver.store(kHitWaiting, std::memory_order_release);
        return;
    }
    bool taken = false;
    if (before == kHitWaiting && wholeHertz(sampleRateValue) == pendingHitRate) {
        std::lock_guard<std::mutex> guard(exportGuard);
        taken = takeHit(pendingHit.data(), static_cast<int64_t>(pendingHit.size()), pendingHitTempo);
    }
    pendingHit.clear();
    pendingHit.shrink_to_fit();
    hitHandOver.store(kHitNone, std::memory_order_release);
    if (taken) announceHit();
}
