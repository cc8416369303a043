/*
 * Converts the plug-in's saved state to and from one flat byte buffer. A writer sizes the buffer
 * with chunkByteSize and hands it to writeChunk, which fills it front to back. A reader goes the
 * other way: readHeader must succeed first because it sets the count that the later offsets are
 * computed from, then come the values, the frozen length and, once hasHitAndTempo has accepted
 * that length, the samples and tempo.
 */
#include "plugin/state_chunk.h"

#include <cstring>

uint32_t readBigEndian32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

void writeBigEndian32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

float readLittleEndianFloat(const unsigned char* p) {
    const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                          (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

void writeLittleEndianFloat(unsigned char* p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    p[0] = static_cast<unsigned char>(bits);
    p[1] = static_cast<unsigned char>(bits >> 8);
    p[2] = static_cast<unsigned char>(bits >> 16);
    p[3] = static_cast<unsigned char>(bits >> 24);
}

// Three values without a hit take 16 + 12 + 4 = 32 bytes; a hit of 10 samples adds 40 for the
// samples and 4 for the tempo, giving 76.
uint64_t chunkByteSize(uint32_t count, int64_t frozenLength) {
    const uint64_t base = kChunkHeaderBytes + 4ull * count + 4ull;
    return frozenLength < 1 ? base : base + 4ull * static_cast<uint64_t>(frozenLength) + 4ull;
}

void writeChunk(unsigned char* out, uint32_t sampleRate, const float* chunkValues, uint32_t count,
                int64_t frozenLength, const float* hit, float tempoAtFreeze) {
    writeBigEndian32(out, kChunkMagic);
    writeBigEndian32(out + 4, kChunkVersion);
    writeBigEndian32(out + 8, count);
    writeBigEndian32(out + 12, sampleRate);
    unsigned char* p = out + kChunkHeaderBytes;
    for (uint32_t i = 0; i < count; ++i, p += 4) writeLittleEndianFloat(p, chunkValues[i]);
    // A negative length is stored as 0, matching chunkByteSize, which reserves no hit or tempo
    // bytes below 1.
    const int64_t length = frozenLength > 0 ? frozenLength : 0;
    writeBigEndian32(p, static_cast<uint32_t>(length));
    p += 4;
    if (length > 0) {
        for (int64_t i = 0; i < length; ++i, p += 4) writeLittleEndianFloat(p, hit[i]);
        writeLittleEndianFloat(p, tempoAtFreeze);
    }
}

bool ChunkReader::readHeader() {
    if (!fits(0, kChunkHeaderBytes)) return false;
    if (readBigEndian32(data_) != kChunkMagic || readBigEndian32(data_ + 4) != kChunkVersion) return false;
    // The count is taken as stored, not compared with the size; value and frozenLength check their
    // own offsets.
    count_ = readBigEndian32(data_ + 8);
    rate_ = readBigEndian32(data_ + 12);
    return true;
}

bool ChunkReader::value(uint64_t i, float& out) const {
    if (i >= count_) return false;
    // The sum is 64-bit, so even the largest 32-bit count cannot wrap the offset back into the
    // data.
    const uint64_t offset = kChunkHeaderBytes + 4ull * i;
    if (!fits(offset, 4)) return false;
    out = readLittleEndianFloat(data_ + offset);
    return true;
}

bool ChunkReader::frozenLength(uint32_t& out) const {
    const uint64_t offset = kChunkHeaderBytes + 4ull * count_;
    if (!fits(offset, 4)) return false;
    out = readBigEndian32(data_ + offset);
    return true;
}

bool ChunkReader::hasHitAndTempo(uint32_t length) const {
    return fits(hitOffset(), 4ull * length + 4ull);
}

float ChunkReader::hitSample(uint64_t i) const {
    return readLittleEndianFloat(data_ + hitOffset() + 4ull * i);
}

float ChunkReader::tempo(uint32_t length) const {
    return readLittleEndianFloat(data_ + hitOffset() + 4ull * length);
}
