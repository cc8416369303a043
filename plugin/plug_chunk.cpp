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

VstInt32 CPlug::getChunk(void** data, bool /*isPreset*/) {
    if (!data) return 0;
    // A recording that has ended is saved as the frozen hit it becomes; the host is saving it now,
    // so it is not told of it.
    serviceFreeze(false);
    float stored[kNumParams];
    for (int i = 0; i < kNumParams; ++i) stored[i] = loadShared(currentValues()[i]);

    uint64_t size = 0;
    {
        // No other thread replaces the frozen hit meanwhile. A recording under way is not saved: the
        // hit frozen before is.
        std::lock_guard<std::mutex> guard(freezeGuard);
        const CHitStore* f = frozenHit.load(std::memory_order_acquire);
        int64_t length = 0;
        const float* hit = f ? f->hitAtItsRate(length) : nullptr;
        // The rate field names the rate of the saved samples: the hit's own, or the running one.
        const uint32_t rate = wholeHertz(f ? f->hitRate() : sampleRateValue.load(std::memory_order_relaxed));
        // A hit longer than a chunk's size can tell is saved as far as it fits.
        const int64_t saved = std::min(length, kMaxChunkHitLength);
        size = chunkByteSize(kNumParams, saved);
        delete[] chunkData;
        chunkData = new (std::nothrow) unsigned char[size]();
        if (chunkData) writeChunk(chunkData, rate, stored, kNumParams, saved, hit, f ? f->tempo : -1.0f);
    }
    *data = chunkData;
    return chunkData ? static_cast<VstInt32>(size) : 0;
}

VstInt32 CPlug::setChunk(void* data, VstInt32 byteSize, bool /*isPreset*/) {
    if (!data || byteSize < 16) return 0;
    ChunkReader reader(static_cast<const unsigned char*>(data), static_cast<uint64_t>(byteSize));
    if (!reader.readHeader()) return 0;

    // A recording that has ended is frozen before the load (none is frozen during it); one that
    // ends meanwhile is frozen by the next call.
    serviceFreeze();
    loading = true;
    float loaded[kNumParams] = {};
    for (uint64_t i = 0; i < reader.count(); ++i) {
        float value;
        if (!reader.value(i, value)) {
            // Cut short: what came before stands.
            loadValues(loaded, static_cast<VstInt32>(std::min<uint64_t>(i, kNumParams)));
            loading = false;
            settleReplayAfterLoad();
            return 0;
        }
        // Only parameters are restored; the indices above them are messages.
        if (i < static_cast<uint64_t>(kNumParams)) loaded[i] = value;
    }
    // Those the chunk does not hold are 0.
    loadValues(loaded, kNumParams);
    loading = false;

    // A chunk without a whole hit (or one at no usable rate) keeps the hit the plug-in holds.
    uint32_t length = 0;
    if (reader.frozenLength(length) && length > 0 && reader.hasHitAndTempo(length) && reader.sampleRate() > 0) {
        // No more is kept than a recording's ten seconds at the chunk's own rate.
        const uint32_t kept = static_cast<uint32_t>(std::min<uint64_t>(length, freezeFramesAt(reader.sampleRate())));
        CHitStore* store = nullptr;
        try {
            std::vector<float> hit(kept);
            for (uint32_t i = 0; i < kept; ++i) hit[i] = savedHitSample(reader, i);
            store = makeRestoredStore(hit.data(), kept, reader.sampleRate(), reader.tempo(length));
        } catch (const std::bad_alloc&) {
            store = nullptr;
        }
        if (store) {
            {
                // The restored hit is the frozen one, whatever was armed or recorded.
                std::lock_guard<std::mutex> guard(freezeGuard);
                freezeWaiting.store(false, std::memory_order_release);
                freezeState.store(kFreezeFrozen, std::memory_order_release);
                publishFrozen(store);
            }
            // The rendered beats follow the saved tempo at once; the audio thread takes it as its own.
            if (store->tempo >= 1.0f) beatLength.store(60.0f / store->tempo, std::memory_order_relaxed);
            // For the freeze and for the load.
            setParameter(kMsgFrozenReady, 1.0f);
            setParameter(kMsgFrozenReady, 1.0f);
        }
    }
    // The saved replay state, with the reverse beat of the hit held now.
    settleReplayAfterLoad();
    return byteSize;
}
