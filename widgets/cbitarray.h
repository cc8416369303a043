// CBitArray: an array of bits. Bit i is bit (i mod 8) of byte i / 8, counted from the least significant
// bit; the byte count is (bits + 7) / 8. Out-of-range indices touch no memory.
#pragma once

#include <cstdint>

class CBitArray {
public:
    explicit CBitArray(int64_t bits);
    virtual ~CBitArray();
    CBitArray(const CBitArray&) = delete;
    CBitArray& operator=(const CBitArray&) = delete;

    // A negative count counts as 0. All bits clear afterwards.
    void resize(int64_t bits);
    // False when the index is negative or its byte lies beyond the bytes (the spare bits of the last
    // byte are accepted).
    bool setBit(int64_t index, bool value);
    bool getBit(int64_t index, bool& value) const;
    void getInfo(int64_t& bits, int64_t& bytes, unsigned char*& data) const;

    // The byte count for a number of bits.
    static int64_t byteCountFor(int64_t bits) { return bits > 0 ? (bits + 7) / 8 : 0; }

protected:
    int64_t bitCount = 0;
    int64_t byteCount = 0;
    unsigned char* bytes = nullptr;
};
