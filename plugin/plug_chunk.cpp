// Saving and restoring the whole state as one chunk. The chunk comes from a project file, so the
// reader checks every offset and length against the size it was given.

#include "plugin/plug.h"
#include "plugin/state_chunk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
uint32_t wholeHertz(double rate) {
    if (!(rate >= 0.0) || rate >= 4294967296.0) return 0;
    return static_cast<uint32_t>(rate);
}
} // namespace

VstInt32 CPlug::getChunk(void** data, bool /*isPreset*/) {
    if (!data) return 0;
    // Only a hit that was frozen is saved; an unfinished first recording is not.
    const int64_t length = hasFrozen ? frozenLength : 0;
    const uint64_t size = chunkByteSize(kNumParams, length);
    delete[] chunkData;
    chunkData = new unsigned char[size]();
    writeChunk(chunkData, wholeHertz(sampleRateValue), values, kNumParams, length,
               frozenBuffer.channels ? frozenBuffer.channels[0] : nullptr, tempoAtFreeze);
    *data = chunkData;
    return static_cast<VstInt32>(size);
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

    pendingHit.clear();
    uint32_t length = 0;
    if (!reader.frozenLength(length) || length == 0) return byteSize;
    if (!reader.hasHitAndTempo(length)) return byteSize;
    const float savedTempo = reader.tempo(length);

    if (!sampleRateSet || capacity < 1) {
        // Too early to take the hit: keep it until resume has sized the buffers at a known rate.
        pendingHit.resize(length);
        for (uint32_t i = 0; i < length; ++i) pendingHit[i] = reader.hitSample(i);
        pendingHitRate = reader.sampleRate();
        pendingHitTempo = savedTempo;
        return byteSize;
    }
    if (wholeHertz(sampleRateValue) != reader.sampleRate()) return byteSize;

    const int64_t taken = std::min<int64_t>(length, capacity);
    float* frozen = frozenBuffer.channels[0];
    for (int64_t i = 0; i < taken; ++i) frozen[i] = reader.hitSample(static_cast<uint64_t>(i));
    takeHit(nullptr, taken, savedTempo);
    return byteSize;
}

bool CPlug::takeHit(const float* samples, int64_t length, float savedTempo) {
    if (length < 1 || capacity < 1 || !frozenBuffer.channels) return false;
    const int64_t taken = std::min(length, capacity);
    if (samples)
        std::memcpy(frozenBuffer.channels[0], samples, sizeof(float) * static_cast<std::size_t>(taken));

    // A tempo that gives no beat keeps the current tempo; the hit is restored without a reverse beat.
    const bool tempoValid = std::isfinite(savedTempo) && savedTempo >= 1.0f;
    if (tempoValid) {
        tempoAtFreeze = savedTempo;
        tempo = savedTempo;
        beatLength = 60.0f / savedTempo;
    }
    frozenLength = taken;
    freezeState.store(kFreezeIdle, std::memory_order_release);
    freezeHit(tempoValid);
    freezeState.store(kFreezeFrozen, std::memory_order_release);
    hasFrozen = true;
    setParameter(kMsgFrozenReady, 1.0f);
    replayPool.setSource(frozenBuffer.channels, 1, taken);
    return true;
}

void CPlug::takePendingHit() {
    if (pendingHit.empty() || !sampleRateSet || capacity < 1) return;
    if (wholeHertz(sampleRateValue) == pendingHitRate)
        takeHit(pendingHit.data(), static_cast<int64_t>(pendingHit.size()), pendingHitTempo);
    pendingHit.clear();
    pendingHit.shrink_to_fit();
}
