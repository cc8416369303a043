/*
 * Holds one sound in two layouts, STK's interleaved base and a table of planar float channels, and
 * moves samples between them. For an export, copyInPlanar fills the planar side and
 * interleaveBlock then turns one stretch at a time into the base for a writer. Reading runs the
 * other way: readFile sizes both sides, lets STK fill the base, and deinterleave spreads it out.
 * While planarValid is false, getChannels deinterleaves before it answers. The pointers it hands
 * out belong to the object and die when the planar side is reallocated or released.
 */
#include "editor/export/multi_frames.h"

#include <stk/FileRead.h>

#include <algorithm>
#include <cstring>

CMultiFrames::CMultiFrames()
    : stk::StkFrames(0, 0), planar(nullptr), planarFrameCount(0), planarChannelCount(0), frameCapacity(0),
      channelCapacity(0), planarValid(false), ownsPlanar(true), readError(kReadOk), fileFormat(0) {}

CMultiFrames::~CMultiFrames() {
    if (ownsPlanar) releasePlanar();
}

// Frees by channelCapacity, not planarChannelCount, because a shrink keeps the extra channels
// allocated. Everything goes back to zero, so a second call does nothing.
void CMultiFrames::releasePlanar() {
    if (planar) {
        for (int64_t k = 0; k < channelCapacity; ++k) delete[] planar[k];
        delete[] planar;
    }
    planar = nullptr;
    planarFrameCount = planarChannelCount = 0;
    frameCapacity = channelCapacity = 0;
    planarValid = false;
}

void CMultiFrames::resizePlanar(int64_t frames, int64_t channels) {
    frames = std::max<int64_t>(frames, 0);
    channels = std::max<int64_t>(channels, 0);
    // The buffers are reused only when both dimensions fit; contents and planarValid then stay as
    // they were. Otherwise everything is dropped and allocated at exactly the new size: with room
    // for 1000 frames by 2 channels, a request for 500 by 4 leaves a capacity of 500 by 4.
    if (frames <= frameCapacity && channels <= channelCapacity) {
        planarFrameCount = frames;
        planarChannelCount = channels;
        return;
    }
    releasePlanar();
    if (channels > 0) {
        // std::bad_alloc leaves the buffer empty and consistent.
        float** table = new float*[static_cast<std::size_t>(channels)]();
        try {
            for (int64_t k = 0; k < channels; ++k) table[k] = new float[static_cast<std::size_t>(frames)];
        } catch (...) {
            // The table starts as null pointers, so channels not yet allocated are deleted
            // harmlessly when an earlier allocation fails.
            for (int64_t k = 0; k < channels; ++k) delete[] table[k];
            delete[] table;
            throw;
        }
        planar = table;
    }
    planarFrameCount = frameCapacity = frames;
    planarChannelCount = channelCapacity = channels;
    planarValid = false;
}

void CMultiFrames::resize(int64_t frames, int64_t channels, int64_t planarChannels) {
    stk::StkFrames::resize(static_cast<size_t>(std::max<int64_t>(frames, 0)),
                           static_cast<unsigned int>(std::max<int64_t>(channels, 0)));
    resizePlanar(frames, planarChannels);
}

void CMultiFrames::copyIn(float* const* source, int64_t channels, int64_t frames) {
    resize(frames, channels, channels);
    copyPlanar(source);
}

void CMultiFrames::copyInPlanar(float* const* source, int64_t channels, int64_t frames) {
    resizePlanar(frames, channels);
    copyPlanar(source);
}

void CMultiFrames::copyPlanar(float* const* source) {
    const std::size_t bytes = sizeof(float) * static_cast<std::size_t>(planarFrameCount);
    for (int64_t k = 0; k < planarChannelCount; ++k) {
        // A missing source or channel becomes silence, so old samples of a reused buffer cannot
        // show through.
        if (source && source[k])
            std::memcpy(planar[k], source[k], bytes);
        else
            std::memset(planar[k], 0, bytes);
    }
    planarValid = true;
}

void CMultiFrames::interleave() {
    // The base's channel count is the step between two samples of one channel. Sizes are cut to
    // what both sides hold; base samples outside that stay as they were.
    const int64_t stride = nChannels_;
    const int64_t channels = std::min<int64_t>(planarChannelCount, stride);
    const int64_t frames = std::min<int64_t>(planarFrameCount, static_cast<int64_t>(nFrames_));
    for (int64_t k = 0; k < channels; ++k) {
        const float* in = planar[k];
        stk::StkFloat* out = data_ + k;
        for (int64_t f = 0; f < frames; ++f) out[f * stride] = static_cast<stk::StkFloat>(in[f]);
    }
}

void CMultiFrames::interleaveBlock(int64_t first, int64_t count) {
    first = std::max<int64_t>(first, 0);
    // The last block comes out short: of 150000 frames, first 131072 and count 65536 leave 18928.
    // A start at or past the end gives a count of 0.
    count = std::max<int64_t>(std::min(count, planarFrameCount - first), 0);
    stk::StkFrames::resize(static_cast<size_t>(count), static_cast<unsigned int>(planarChannelCount));
    const int64_t stride = planarChannelCount;
    for (int64_t k = 0; k < planarChannelCount; ++k) {
        const float* in = planar[k] + first;
        stk::StkFloat* out = data_ + k;
        for (int64_t f = 0; f < count; ++f) out[f * stride] = static_cast<stk::StkFloat>(in[f]);
    }
}

void CMultiFrames::deinterleave() {
    const int64_t stride = nChannels_;
    const int64_t frames = std::min<int64_t>(planarFrameCount, static_cast<int64_t>(nFrames_));
    for (int64_t k = 0; k < planarChannelCount; ++k) {
        float* out = planar[k];
        // Planar channels beyond the base's repeat channel 0, which the loop has filled by then,
        // so a mono base with two planar channels gives the same signal twice.
        if (k < stride) {
            const stk::StkFloat* in = data_ + k;
            for (int64_t f = 0; f < frames; ++f) out[f] = static_cast<float>(in[f * stride]);
        } else if (k > 0) {
            std::memcpy(out, planar[0], sizeof(float) * static_cast<std::size_t>(planarFrameCount));
        }
    }
    planarValid = true;
}

float** CMultiFrames::getChannels(int64_t& frames, int64_t& channels) {
    if (!planarValid) deinterleave();
    frames = planarFrameCount;
    channels = planarChannelCount;
    return planar;
}

namespace {
int32_t errorCode(stk::StkError& error) {
    switch (error.getType()) {
    case stk::StkError::FILE_NOT_FOUND:
        return CMultiFrames::kReadNotFound;
    case stk::StkError::FILE_UNKNOWN_FORMAT:
        return CMultiFrames::kReadUnknownFormat;
    default:
        return CMultiFrames::kReadFailed;
    }
}
} // namespace

float** CMultiFrames::readFile(const std::string& path, int64_t& frames, int64_t& channels, float& sampleRate) {
    frames = channels = 0;
    sampleRate = 0.0f;
    readError = kReadOk;
    try {
        stk::FileRead file(path);
        fileFormat = file.format();
        sampleRate = static_cast<float>(file.fileRate());
        const int64_t fileFrames = static_cast<int64_t>(file.fileSize());
        const int64_t fileChannels = static_cast<int64_t>(file.channels());
        resize(fileFrames, fileChannels, fileChannels);
        // A file without channels answers null while readError stays kReadOk, so null by itself
        // does not mean an error.
        if (fileChannels < 1) return nullptr;
        if (fileFrames > 0) file.read(*this, 0, true);
        // Called outright, since a resize within capacity leaves planarValid true from an earlier
        // file and getChannels would then return the old samples.
        deinterleave();
        return getChannels(frames, channels);
    } catch (stk::StkError& error) {
        readError = errorCode(error);
    } catch (const std::bad_alloc&) {
        readError = kReadFailed;
    }
    frames = channels = 0;
    return nullptr;
}

float** CMultiFrames::readFile(const char* path, int64_t& frames, int64_t& channels, float& sampleRate) {
    if (!path) {
        frames = channels = 0;
        sampleRate = 0.0f;
        readError = kReadNotFound;
        return nullptr;
    }
    return readFile(std::string(path), frames, channels, sampleRate);
}

void CMultiFrames::readAudioFileInfo(const std::string& path, int64_t& frames, int64_t& channels,
                                     int64_t& sampleRate) {
    frames = channels = sampleRate = 0;
    try {
        stk::FileRead file(path);
        frames = static_cast<int64_t>(file.fileSize());
        channels = static_cast<int64_t>(file.channels());
        sampleRate = static_cast<int64_t>(file.fileRate());
    } catch (stk::StkError&) {
        // Some values may already be set when a later call throws, so all three are cleared again.
        frames = channels = sampleRate = 0;
    } catch (const std::bad_alloc&) {
        frames = channels = sampleRate = 0;
    }
}

void CMultiFrames::readAudioFileInfo(const char* path, int64_t& frames, int64_t& channels, int64_t& sampleRate) {
    if (!path) {
        frames = channels = sampleRate = 0;
        return;
    }
    readAudioFileInfo(std::string(path), frames, channels, sampleRate);
}

void CMultiFrames::readAudioFileInfo(const std::string& path, int64_t& frames, int64_t& channels) {
    int64_t rate = 0;
    readAudioFileInfo(path, frames, channels, rate);
}

void CMultiFrames::readAudioFileInfo(const char* path, int64_t& frames, int64_t& channels) {
    int64_t rate = 0;
    readAudioFileInfo(path, frames, channels, rate);
}
