#pragma once

#include <cstdint>
#include <cstring>

// Recursive filters replace any float whose exponent field is zero (zero or denormal) by +0.0, so
// decaying states never fall into slow denormal arithmetic.
inline float flushDenormal(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) == 0 ? 0.0f : x;
}
