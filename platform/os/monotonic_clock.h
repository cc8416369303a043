#pragma once
// The system's monotonic clock, for elapsed-time measurement and the editor's tick count.
// Safe on any thread: no allocation, no lock.

#include <cstdint>

// Numerator and denominator that turn clock ticks into nanoseconds (ticks * numer / denom).
struct MonotonicTimebase {
    std::uint32_t numer;
    std::uint32_t denom;
};

// Ticks of the monotonic clock; one tick is one nanosecond.
std::uint64_t monotonicTicks();

// Always 1/1, since the ticks already are nanoseconds.
MonotonicTimebase monotonicTimebase();

// Milliseconds of the same clock, wrapping around at 2^32 (about 49.7 days).
std::uint32_t monotonicMilliseconds();
