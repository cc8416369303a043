#pragma once

// A 24-bit WAV file written through a descriptor that the caller opened, so that the file that was
// created is the file that is written, whatever happens to its name meanwhile. The bytes are those
// of STK's WAV writer for 24-bit signed samples: the extensible format with a fact chunk, samples
// scaled by 8388607 and truncated, a pad byte after an odd data chunk, and STK's RIFF size (the
// data bytes plus 80).

#include <stk/Stk.h>

#include <cstdint>
#include <vector>

class CWavFileWriter {
public:
    // The header's bytes before the samples.
    static constexpr std::size_t kHeaderBytes = 80;

    // fd: an empty regular file open for writing; it is written from its start and not closed here.
    CWavFileWriter(int fd, uint32_t channels, float sampleRate);

    // The header for a file of `frames` frames; false when the sizes do not fit or the write fails.
    bool begin(int64_t frames);
    // The frames of an STK frame buffer with the writer's channel count, in order.
    bool write(const stk::StkFrames& frames);
    // Checks that exactly the announced frames came and writes the pad byte.
    bool finish();

    // One sample as STK stores it: the value times 8388607, truncated. Beyond -1 to 1 the nearest end
    // of that range is stored instead (STK lets such values wrap round), and a NaN as 0.
    static int32_t sampleValue(double x);

private:
    bool writeAll(const unsigned char* bytes, std::size_t count);

    int fd;
    uint32_t channels;
    float rate;
    int64_t announced = -1;
    int64_t written = 0;
    bool failed = false;
    std::vector<unsigned char> bytes; // one converted block
};
