/*
 * Reads CLOCK_MONOTONIC as one 64-bit nanosecond count; the millisecond counter divides that count
 * by 1000000 and keeps the low 32 bits.
 */
#include "platform/os/monotonic_clock.h"

#include <ctime>

std::uint64_t monotonicTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

MonotonicTimebase monotonicTimebase() {
    return MonotonicTimebase{1, 1};
}

std::uint32_t monotonicMilliseconds() {
    return static_cast<std::uint32_t>(monotonicTicks() / 1000000u);
}
