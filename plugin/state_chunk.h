#pragma once

// Byte layout of the saved state: a big-endian header (magic, version, value count, sample rate),
// the values as little-endian floats, a big-endian frozen length and, for a frozen hit, its
// samples and the tempo at freeze as little-endian floats.

#include "plugin/param_table.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t kChunkMagic = 0x4BB4AA55u;
constexpr uint32_t kChunkVersion = 1;
constexpr uint64_t kChunkHeaderBytes = 16;

// Bytes of a chunk holding count values and a hit of frozenLength samples (none when below 1).
uint64_t chunkByteSize(uint32_t count, int64_t frozenLength);

// The longest hit whose chunk of kNumParams values still has a size that a signed 32-bit answer can give.
constexpr int64_t kMaxChunkHitLength = (2147483647ll - (16 + 4 * kNumParams + 4 + 4)) / 4;

// The frozen buffer's length in seconds: a recording holds at most this much, at any rate.
constexpr int kFreezeSeconds = 10;

// Frames of a frozen buffer at a whole-hertz rate.
constexpr uint64_t freezeFramesAt(uint32_t rate) { return static_cast<uint64_t>(kFreezeSeconds) * rate; }

// Writes a whole chunk into out, which holds chunkByteSize(count, frozenLength) bytes.
void writeChunk(unsigned char* out, uint32_t sampleRate, const float* chunkValues, uint32_t count,
                int64_t frozenLength, const float* hit, float tempoAtFreeze);

// Reads a chunk from untrusted bytes: every access is checked against the size.
class ChunkReader {
public:
    ChunkReader(const unsigned char* data, uint64_t size) : data_(data), size_(data ? size : 0) {}

    // Magic, version, value count and rate; false when the header is short or not ours.
    bool readHeader();
    uint32_t count() const { return count_; }
    uint32_t sampleRate() const { return rate_; }

    // The value at position i, when its four bytes lie wholly inside the data.
    bool value(uint64_t i, float& out) const;
    // The frozen length after the values, when it lies inside the data.
    bool frozenLength(uint32_t& out) const;
    // Whether the length samples and the tempo after them lie inside the data.
    bool hasHitAndTempo(uint32_t length) const;
    // Valid only after hasHitAndTempo(length).
    float hitSample(uint64_t i) const;
    float tempo(uint32_t length) const;

private:
    bool fits(uint64_t offset, uint64_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
    uint64_t hitOffset() const { return kChunkHeaderBytes + 4ull * count_ + 4ull; }

    const unsigned char* data_;
    uint64_t size_;
    uint32_t count_ = 0;
    uint32_t rate_ = 0;
};

uint32_t readBigEndian32(const unsigned char* p);
void writeBigEndian32(unsigned char* p, uint32_t v);
float readLittleEndianFloat(const unsigned char* p);
void writeLittleEndianFloat(unsigned char* p, float v);
