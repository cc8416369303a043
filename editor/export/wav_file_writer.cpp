/*
 * Turns blocks of STK frames into a 24-bit WAV stream on an open descriptor, strictly front to
 * back. begin must come first, with the exact frame count, because the sizes go into the header
 * and are not patched later. Each write then converts one block in the bytes buffer and sends it,
 * and finish accepts the file only when the counts agree. A failed output sets failed, after which
 * write and finish refuse.
 */
#include "editor/export/wav_file_writer.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

void put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

constexpr uint32_t kBytesPerSample = 3;
// KSDATAFORMAT_SUBTYPE_PCM.
constexpr unsigned char kPcmSubformat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

} // namespace

CWavFileWriter::CWavFileWriter(int fileDescriptor, uint32_t channelCount, float sampleRate)
    : fd(fileDescriptor), channels(channelCount), rate(sampleRate) {}

int32_t CWavFileWriter::sampleValue(double x) {
    // NaN goes first, since both comparisons below are false for it and converting it to an
    // integer is undefined. The cast cuts towards zero: 0.5 gives 4194303.5, stored as 4194303,
    // and -0.5 gives -4194303.
    if (std::isnan(x)) return 0;
    if (x > 1.0) return 8388607;
    if (x < -1.0) return -8388607;
    return static_cast<int32_t>(x * 8388607.0);
}

bool CWavFileWriter::writeAll(const unsigned char* data, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        // A signal that came before any byte was written only means trying again. A short write
        // moves on by n and the loop sends the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CWavFileWriter::begin(int64_t frames) {
    // The negated comparison also turns away a NaN rate.
    if (fd < 0 || channels < 1 || channels > 0xffff || frames < 0 || !(rate >= 1.0f) || rate >= 2147483648.0f)
        return false;
    const uint64_t dataBytes = static_cast<uint64_t>(frames) * channels * kBytesPerSample;
    const uint64_t blockAlign = uint64_t{channels} * kBytesPerSample;
    const uint32_t wholeRate = static_cast<uint32_t>(rate);
    // Data plus header and the byte rate must fit 31 bits, the frame size 16 bits, which at 3
    // bytes a sample allows 21845 channels.
    if (dataBytes + kHeaderBytes > 0x7fffffffu || blockAlign > 0xffff ||
        uint64_t{wholeRate} * blockAlign > 0x7fffffffu)
        return false;

    unsigned char h[kHeaderBytes] = {};
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, static_cast<uint32_t>(dataBytes + kHeaderBytes));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 40);                       // the extensible format's chunk
    put16(h + 20, 0xFFFE);                   // WAVE_FORMAT_EXTENSIBLE
    put16(h + 22, channels);
    put32(h + 24, wholeRate);
    put32(h + 28, static_cast<uint32_t>(wholeRate * blockAlign));
    put16(h + 32, static_cast<uint32_t>(blockAlign));
    put16(h + 34, 8 * kBytesPerSample);      // bits per sample
    put16(h + 36, 22);                       // extension size
    put16(h + 38, 8 * kBytesPerSample);      // valid bits; the channel mask stays 0
    std::memcpy(h + 44, kPcmSubformat, sizeof kPcmSubformat);
    std::memcpy(h + 60, "fact", 4);
    put32(h + 64, 4);
    put32(h + 68, static_cast<uint32_t>(frames));
    std::memcpy(h + 72, "data", 4);
    put32(h + 76, static_cast<uint32_t>(dataBytes));
    announced = frames;
    written = 0;
    failed = !writeAll(h, sizeof h);
    return !failed;
}

bool CWavFileWriter::write(const stk::StkFrames& frames) {
    if (failed || announced < 0 || frames.channels() != channels) return false;
    const int64_t count = static_cast<int64_t>(frames.frames());
    if (count > announced - written) {
        failed = true;
        return false;
    }
    const std::size_t samples = static_cast<std::size_t>(count) * channels;
    bytes.resize(samples * kBytesPerSample);
    unsigned char* out = bytes.data();
    for (std::size_t k = 0; k < samples; ++k, out += kBytesPerSample) {
        // A value of -1 becomes 0xFFFFFFFF, and its low three bytes, FF FF FF, are -1 in 24 bits.
        const uint32_t v = static_cast<uint32_t>(sampleValue(frames[k]));
        out[0] = static_cast<unsigned char>(v);
        out[1] = static_cast<unsigned char>(v >> 8);
        out[2] = static_cast<unsigned char>(v >> 16);
    }
    written += count;
    failed = !writeAll(bytes.data(), bytes.size());
    return !failed;
}

bool CWavFileWriter::finish() {
    if (failed || announced < 0 || written != announced) return false;
    const uint64_t dataBytes = static_cast<uint64_t>(written) * channels * kBytesPerSample;
    // One mono frame is 3 bytes and needs the pad; two are 6 and do not.
    if (dataBytes % 2) {
        const unsigned char pad = 0;
        failed = !writeAll(&pad, 1);
    }
    std::vector<unsigned char>().swap(bytes);
    return !failed;
}
