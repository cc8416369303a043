/*
 * Stores bits in a zeroed byte block that resize replaces together with both counts. Access is
 * checked against the byte count, so an array left without memory refuses every index.
 */
#include "widgets/cbitarray.h"

#include <cstddef>
#include <new>

CBitArray::CBitArray(int64_t bits) {
    resize(bits);
}

CBitArray::~CBitArray() {
    delete[] bytes;
}

void CBitArray::resize(int64_t bits) {
    if (bits < 0) bits = 0;
    // Old bits are not carried over. The pointer is cleared before the allocation, so a failure
    // leaves null and not a freed block.
    delete[] bytes;
    bytes = nullptr;
    bitCount = bits;
    byteCount = byteCountFor(bits);
    if (byteCount > 0) {
        bytes = new (std::nothrow) unsigned char[static_cast<size_t>(byteCount)]();
        if (!bytes) bitCount = byteCount = 0; // no memory: an empty array
    }
}

bool CBitArray::setBit(int64_t index, bool value) {
    if (index < 0 || index / 8 >= byteCount) return false;
    // Index 13 is byte 1 with mask 1 << 5 = 32.
    const unsigned char mask = static_cast<unsigned char>(1u << (index % 8));
    if (value)
        bytes[index / 8] |= mask;
    else
        bytes[index / 8] &= static_cast<unsigned char>(~mask);
    return true;
}

bool CBitArray::getBit(int64_t index, bool& value) const {
    if (index < 0 || index / 8 >= byteCount) {
        value = false;
        return false;
    }
    value = (bytes[index / 8] >> (index % 8)) & 1;
    return true;
}

void CBitArray::getInfo(int64_t& bits, int64_t& bytesOut, unsigned char*& data) const {
    bits = bitCount;
    bytesOut = byteCount;
    data = bytes;
}
