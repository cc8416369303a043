/*
 * Writes and reads the two encodings a chunk mixes: integers with the highest byte first, floats
 * with the lowest byte first. The put functions append to the vector, while the get functions read
 * four bytes at an offset without a range check, so the caller must keep offset + 3 inside the
 * vector.
 */
#pragma once

// Builds state chunks byte by byte, as a project file would hold them.

#include <cstdint>
#include <cstring>
#include <vector>

inline void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

inline void putLittleEndianFloat(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    // Shifting the value, not copying its memory, fixes the byte order on any machine: 1.0f
    // (0x3F800000) becomes 00 00 80 3F.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline float getLittleEndianFloat(const std::vector<uint8_t>& in, std::size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[offset + i]) << (8 * i);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

inline uint32_t getBigEndian(const std::vector<uint8_t>& in, std::size_t offset) {
    return (static_cast<uint32_t>(in[offset]) << 24) | (static_cast<uint32_t>(in[offset + 1]) << 16) |
           (static_cast<uint32_t>(in[offset + 2]) << 8) | static_cast<uint32_t>(in[offset + 3]);
}

// Two values without a hit give 16 + 8 + 4 = 28 bytes; the tempo is written only after a non-empty
// hit.
inline std::vector<uint8_t> makeChunk(const std::vector<float>& values, uint32_t rate,
                                      const std::vector<float>& hit = {}, float tempo = 120.0f) {
    std::vector<uint8_t> out;
    putBigEndian(out, 0x4BB4AA55u);
    putBigEndian(out, 1);
    putBigEndian(out, static_cast<uint32_t>(values.size()));
    putBigEndian(out, rate);
    for (float v : values) putLittleEndianFloat(out, v);
    putBigEndian(out, static_cast<uint32_t>(hit.size()));
    if (!hit.empty()) {
        for (float s : hit) putLittleEndianFloat(out, s);
        putLittleEndianFloat(out, tempo);
    }
    return out;
}
