// Freezing a recorded hit, the reverse beat, the freeze buffers and the rendered beats for export.

#include "plugin/beat_render.h"
#include "plugin/plug.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

void CPlug::finishFreeze() {
    // While the audio thread runs, it alone writes the hit, the reverse beat and their lengths.
    bool enteredGate = false;
    if (defersChange(enteredGate)) {
        paramQueue.push(kFinishFreezeRequest, 1.0f, false);
        return;
    }
    if (onAudioThread()) {
        finishFreezeNow();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(exportGuard);
        freezeRecording();
    }
    setParameter(kMsgFrozenReady, 1.0f);
    if (enteredGate) leaveGate();
}

void CPlug::setReverseLength(int64_t length) {
    reverseLength = length;
    reverseReady.store(length > 0, std::memory_order_release);
}

void CPlug::finishFreezeNow() {
    freezeRecording();
    setParameter(kMsgFrozenReady, 1.0f);
}

void CPlug::freezeRecording() {
    if (frozenLength.load(std::memory_order_acquire) == 0) {
        setReverseLength(0);
        return;
    }
    tempoAtFreeze.store(tempo, std::memory_order_relaxed);
    freezeHit(true);
}

void CPlug::freezeHit(bool buildReverse) {
    float* reverse = reverseBuffer.channels() ? reverseBuffer.channels()[0] : nullptr;
    const int64_t room = reverse ? reverseBuffer.frameCount() : 0;
    const float beatSeconds = getBeatLength();
    const int64_t beat =
        beatSeconds > 0.0f ? checkedFrameCount(static_cast<double>(beatSeconds) * sampleRateValue) : -1;
    const int64_t fade = checkedFrameCount(sampleRateValue * static_cast<double>(0.01f));
    // A reverse beat needs a known beat of at least two fades that fits the buffer.
    const bool usable = buildReverse && reverse && fade >= 1 && beat >= 2 * fade && beat <= room;

    clearSamples(reverse, std::min(room, std::max(reverseLength, usable ? beat : int64_t{0})));
    if (usable) {
        buildReverseBeat(frozenBuffer.channels()[0], frozenLength.load(std::memory_order_acquire), beat, fade,
                         reverse);
        setReverseLength(beat);
    } else {
        setReverseLength(0);
    }
    hasFrozen = true;
    freezeState.store(kFreezeFrozen, std::memory_order_release);
}

void CPlug::sizeExportStorage(int64_t frames) {
    // Only channel 0 of a rendered beat is ever used.
    ExportStorage& current = *exportStorage;
    if (current.forwards.channels() && frames <= current.forwards.frameCapacity()) {
        // The samples stay where they are; a reader of the last beat is not disturbed.
        current.forwards.resize(frames, 1);
        current.reversed.resize(frames, 1);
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

bool CPlug::sizeFreezeBuffers(int64_t frames) {
    if (frames < 1 || channelCount < 1) return true;
    // No export reader may render from storage that is being replaced.
    std::lock_guard<std::mutex> guard(exportGuard);
    try {
        resizeFreezeStorage(frames);
        return true;
    } catch (const std::bad_alloc&) {
        // Without its storage the instance plays on without a freeze; the next resume tries again.
        dropFreezeStorage();
        return false;
    }
}

void CPlug::dropFreezeStorage() {
    replayPool.stopAll();
    replayPool.setSource(nullptr, 1, 0);
    frozenBuffer.release();
    reverseBuffer.release();
    capacity = 0;
    frozenLength.store(0, std::memory_order_release);
    setReverseLength(0);
    const int32_t state = getFreezeState();
    if (state == kFreezeRecording || state == kFreezeFrozen) freezeState.store(kFreezeIdle, std::memory_order_release);
}

void CPlug::resizeFreezeStorage(int64_t frames) {
    storageRate = sampleRateValue;
    sizeExportStorage(frames);
    const int64_t length = frozenLength.load(std::memory_order_relaxed);
    // The hit and the reverse beat are mono, whatever the channel count.
    const bool moves = frames > frozenBuffer.frameCapacity() || !frozenBuffer.channels();
    if (!moves) {
        frozenBuffer.resize(frames, 1);
        reverseBuffer.resize(frames, 1);
        capacity = frozenBuffer.frameCount();
        frozenLength.store(std::min(length, capacity), std::memory_order_release);
        setReverseLength(std::min(reverseLength, capacity));
        return;
    }

    // The storage is replaced: keep the hit and its reverse beat, and let no replay read the old one.
    const int64_t keepFrozen = std::min(length, frames);
    const int64_t keepReverse = reverseLength <= frames ? reverseLength : 0;
    std::vector<float> oldFrozen, oldReverse;
    if (keepFrozen > 0 && frozenBuffer.channels())
        oldFrozen.assign(frozenBuffer.channels()[0], frozenBuffer.channels()[0] + keepFrozen);
    if (keepReverse > 0 && reverseBuffer.channels())
        oldReverse.assign(reverseBuffer.channels()[0], reverseBuffer.channels()[0] + keepReverse);
    replayPool.stopAll();

    frozenBuffer.resize(frames, 1);
    reverseBuffer.resize(frames, 1);
    frozenBuffer.clear();
    reverseBuffer.clear();
    capacity = frozenBuffer.frameCount();

    if (!oldFrozen.empty()) std::memcpy(frozenBuffer.channels()[0], oldFrozen.data(), oldFrozen.size() * 4);
    if (!oldReverse.empty())
        std::memcpy(reverseBuffer.channels()[0], oldReverse.data(), oldReverse.size() * 4);
    frozenLength.store(static_cast<int64_t>(oldFrozen.size()), std::memory_order_release);
    setReverseLength(static_cast<int64_t>(oldReverse.size()));
    setReplaySourceFromState();
}

void CPlug::setReplaySourceFromState() {
    if (reverseOn && reverseLength > 0)
        replayPool.setSource(reverseBuffer.channels(), 1, reverseReplayLength());
    else
        replayPool.setSource(frozenBuffer.channels(), 1, frozenLength.load(std::memory_order_relaxed));
}

float** CPlug::getExportBuffer(int64_t& frames, int64_t& channels, float& rate, bool fourBeats,
                               bool /*spare*/, bool reverse) {
    std::lock_guard<std::mutex> guard(exportGuard);
    // The caller asks for the next beat: the one handed out before is no longer read.
    retiredExport.reset();
    exportHandedOut = true;
    CBuffer& exportBuffer = exportStorage->forwards;
    CBuffer& reversedExportBuffer = exportStorage->reversed;
    // The hit's samples up to its length are published before the length.
    const int64_t length = frozenLength.load(std::memory_order_acquire);
    frames = length;
    channels = 1;
    // The rate of the storage, which a sample-rate change reaches at the next resume.
    rate = static_cast<float>(storageRate);
    if (!exportBuffer.channels() || !frozenBuffer.channels() || capacity < 1) {
        frames = 0;
        return exportBuffer.channels();
    }
    float* out = exportBuffer.channels()[0];
    const float* hit = frozenBuffer.channels()[0];
    const float beatProduct = rate * getBeatLength();
    const int64_t beat = checkedFrameCount(static_cast<double>(beatProduct));

    if (!fourBeats && !reverse) {
        std::memcpy(out, hit, sizeof(float) * static_cast<std::size_t>(length));
        normalizeBuffers(exportBuffer.channels(), length, 1);
        return exportBuffer.channels();
    }
    if (!fourBeats) {
        if (beat < 1 || beat > capacity) {
            frames = 0;
            return exportBuffer.channels();
        }
        frames = beat;
        // Beyond the reverse length the reverse buffer holds silence.
        std::memcpy(out, reverseBuffer.channels()[0], sizeof(float) * static_cast<std::size_t>(beat));
        normalizeBuffers(exportBuffer.channels(), beat, 1);
        return exportBuffer.channels();
    }

    const int64_t fade = checkedFrameCount(static_cast<double>(rate * 0.01f));
    frames = renderFourBeats(hit, length, beat < 1 ? 0 : beat, fade, out, capacity);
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
    std::lock_guard<std::mutex> guard(exportGuard);
    auto bytes = [](const CBuffer& b) {
        return b.channels() ? b.frameCapacity() * b.channelCount() * static_cast<int64_t>(sizeof(float)) : 0;
    };
    int64_t total = bytes(frozenBuffer) + bytes(reverseBuffer);
    for (const ExportStorage* e : {exportStorage.get(), retiredExport.get()})
        if (e) total += bytes(e->forwards) + bytes(e->reversed);
    return total;
}
