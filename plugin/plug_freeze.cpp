// Freezing a recorded hit, the reverse beat, the freeze buffers and the rendered beats for export.

#include "plugin/beat_render.h"
#include "plugin/plug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void CPlug::finishFreeze() {
    if (frozenLength == 0) {
        setParameter(kMsgFrozenReady, 1.0f);
        reverseLength = 0;
        return;
    }
    tempoAtFreeze = tempo;
    freezeHit(true);
}

void CPlug::freezeHit(bool buildReverse) {
    float* reverse = reverseBuffer.channels ? reverseBuffer.channels[0] : nullptr;
    const int64_t room = reverse ? reverseBuffer.frames : 0;
    const int64_t beat =
        beatLength > 0.0f ? checkedFrameCount(static_cast<double>(beatLength) * sampleRateValue) : -1;
    const int64_t fade = checkedFrameCount(sampleRateValue * static_cast<double>(0.01f));
    // A reverse beat needs a known beat of at least two fades that fits the buffer.
    const bool usable = buildReverse && reverse && fade >= 1 && beat >= 2 * fade && beat <= room;

    clearSamples(reverse, std::min(room, std::max(reverseLength, usable ? beat : int64_t{0})));
    if (usable) {
        buildReverseBeat(frozenBuffer.channels[0], frozenLength, beat, fade, reverse);
        reverseLength = beat;
    } else {
        reverseLength = 0;
    }
    hasFrozen = true;
    freezeState.store(kFreezeFrozen, std::memory_order_release);
    setParameter(kMsgFrozenReady, 1.0f);
}

void CPlug::sizeFreezeBuffers(int64_t frames) {
    if (frames < 1 || channelCount < 1) return;
    // No export reader may render from storage that is being replaced.
    std::lock_guard<std::mutex> guard(exportGuard);
    const bool moves =
        frames > frozenBuffer.capacity || channelCount > frozenBuffer.channelCount || !frozenBuffer.channels;
    if (!moves) {
        frozenBuffer.resize(frames, channelCount);
        reverseBuffer.resize(frames, channelCount);
        exportBuffer.resize(frames, channelCount);
        reversedExportBuffer.resize(frames, channelCount);
        capacity = frozenBuffer.frames;
        frozenLength = std::min(frozenLength, capacity);
        reverseLength = std::min(reverseLength, capacity);
        return;
    }

    // The storage is replaced: keep the hit and its reverse beat, and let no replay read the old one.
    const int64_t keepFrozen = std::min(frozenLength, frames);
    const int64_t keepReverse = reverseLength <= frames ? reverseLength : 0;
    std::vector<float> oldFrozen, oldReverse;
    if (keepFrozen > 0 && frozenBuffer.channels)
        oldFrozen.assign(frozenBuffer.channels[0], frozenBuffer.channels[0] + keepFrozen);
    if (keepReverse > 0 && reverseBuffer.channels)
        oldReverse.assign(reverseBuffer.channels[0], reverseBuffer.channels[0] + keepReverse);
    replayPool.stopAll();

    frozenBuffer.resize(frames, channelCount);
    reverseBuffer.resize(frames, channelCount);
    exportBuffer.resize(frames, channelCount);
    reversedExportBuffer.resize(frames, channelCount);
    frozenBuffer.clear();
    reverseBuffer.clear();
    exportBuffer.clear();
    reversedExportBuffer.clear();
    capacity = frozenBuffer.frames;

    if (!oldFrozen.empty()) std::memcpy(frozenBuffer.channels[0], oldFrozen.data(), oldFrozen.size() * 4);
    if (!oldReverse.empty()) std::memcpy(reverseBuffer.channels[0], oldReverse.data(), oldReverse.size() * 4);
    frozenLength = static_cast<int64_t>(oldFrozen.size());
    reverseLength = static_cast<int64_t>(oldReverse.size());
    setReplaySourceFromState();
}

void CPlug::setReplaySourceFromState() {
    if (reverseOn && reverseLength > 0)
        replayPool.setSource(reverseBuffer.channels, 1, reverseReplayLength());
    else
        replayPool.setSource(frozenBuffer.channels, 1, frozenLength);
}

float** CPlug::getExportBuffer(int64_t& frames, int64_t& channels, float& rate, bool fourBeats,
                               bool /*spare*/, bool reverse) {
    std::lock_guard<std::mutex> guard(exportGuard);
    const int64_t length = frozenLength;
    frames = length;
    channels = 1;
    rate = static_cast<float>(sampleRateValue);
    if (!exportBuffer.channels || !frozenBuffer.channels || capacity < 1) {
        frames = 0;
        return exportBuffer.channels;
    }
    float* out = exportBuffer.channels[0];
    const float* hit = frozenBuffer.channels[0];
    const float beatProduct = rate * beatLength;
    const int64_t beat = checkedFrameCount(static_cast<double>(beatProduct));

    if (!fourBeats && !reverse) {
        std::memcpy(out, hit, sizeof(float) * static_cast<std::size_t>(length));
        normalizeBuffers(exportBuffer.channels, length, 1);
        return exportBuffer.channels;
    }
    if (!fourBeats) {
        if (beat < 1 || beat > capacity) {
            frames = 0;
            return exportBuffer.channels;
        }
        frames = beat;
        // Beyond the reverse length the reverse buffer holds silence.
        std::memcpy(out, reverseBuffer.channels[0], sizeof(float) * static_cast<std::size_t>(beat));
        normalizeBuffers(exportBuffer.channels, beat, 1);
        return exportBuffer.channels;
    }

    const int64_t fade = checkedFrameCount(static_cast<double>(rate * 0.01f));
    frames = renderFourBeats(hit, length, beat < 1 ? 0 : beat, fade, out, capacity);
    normalizeBuffers(exportBuffer.channels, frames, 1);
    if (!reverse) return exportBuffer.channels;
    float* backwards = reversedExportBuffer.channels[0];
    for (int64_t i = 0; i < frames; ++i) backwards[i] = out[frames - 1 - i];
    return reversedExportBuffer.channels;
}

float** CPlug::getDropBuffer(int64_t& frames, int64_t& channels, float& rate, bool fourBeats, bool spare,
                             bool reverse) {
    return getExportBuffer(frames, channels, rate, fourBeats, spare, reverse);
}

void CPlug::normalizeBuffers(float** channels, int64_t frames, int64_t channelCount) {
    normalizeChannels(channels, frames, channelCount);
}
