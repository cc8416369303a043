#pragma once

// STK's interleaved frame buffer with planar float channels beside it: the export copies the
// plug-in's planar channels in, interleaves them for STK's writer, and an audio file read through
// STK comes back out as planar channels.

#include <stk/Stk.h>

#include <cstdint>
#include <string>

class CMultiFrames : public stk::StkFrames {
public:
    enum ReadError : int32_t { kReadOk = 0, kReadNotFound = 1, kReadUnknownFormat = 2, kReadFailed = 3 };

    CMultiFrames();
    ~CMultiFrames() override;
    CMultiFrames(const CMultiFrames&) = delete;
    CMultiFrames& operator=(const CMultiFrames&) = delete;

    void releasePlanar();
    void resizePlanar(int64_t frames, int64_t channels);
    // The interleaved base to frames x channels, the planar buffers to frames x planarChannels.
    void resize(int64_t frames, int64_t channels, int64_t planarChannels);
    // copyIn and interleave stay for other users of the class; nothing in this editor calls them.
    void copyIn(float* const* source, int64_t channels, int64_t frames);
    void interleave();
    // Only the planar side of copyIn: the interleaved base is left as it is.
    void copyInPlanar(float* const* source, int64_t channels, int64_t frames);
    // The base becomes `count` frames of the planar channels' frames first .. first + count - 1,
    // interleaved, so that a long buffer can be written block by block through a small base.
    void interleaveBlock(int64_t first, int64_t count);
    void deinterleave();
    float** getChannels(int64_t& frames, int64_t& channels);

    // Reads a whole audio file through STK, normalised, into the buffer; answers the planar
    // channels (null for a file without channels or on an error, with both sizes 0).
    float** readFile(const std::string& path, int64_t& frames, int64_t& channels, float& sampleRate);
    float** readFile(const char* path, int64_t& frames, int64_t& channels, float& sampleRate);
    int32_t getReadError() const { return readError; }
    stk::Stk::StkFormat getFileFormat() const { return fileFormat; }

    // Frame count, channel count and the sample rate (truncated) of a file; 0 and 0 on any error.
    static void readAudioFileInfo(const std::string& path, int64_t& frames, int64_t& channels,
                                  int64_t& sampleRate);
    static void readAudioFileInfo(const char* path, int64_t& frames, int64_t& channels, int64_t& sampleRate);
    static void readAudioFileInfo(const std::string& path, int64_t& frames, int64_t& channels);
    static void readAudioFileInfo(const char* path, int64_t& frames, int64_t& channels);

    // Read-only views.
    int64_t planarFrames() const { return planarFrameCount; }
    int64_t planarChannels() const { return planarChannelCount; }
    bool isPlanarValid() const { return planarValid; }

private:
    void copyPlanar(float* const* source);

    float** planar;
    int64_t planarFrameCount;
    int64_t planarChannelCount;
    int64_t frameCapacity;
    int64_t channelCapacity;
    bool planarValid;
    bool ownsPlanar;

    int32_t readError;
    stk::Stk::StkFormat fileFormat;
};
