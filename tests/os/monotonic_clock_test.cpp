#include "platform/os/monotonic_clock.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

std::uint64_t systemNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

TEST(MonotonicClock, TicksAreNanosecondsThatNeverGoBack) {
    const MonotonicTimebase base = monotonicTimebase();
    EXPECT_EQ(base.numer, 1u);
    EXPECT_EQ(base.denom, 1u);

    const std::uint64_t before = systemNanoseconds();
    std::uint64_t last = monotonicTicks();
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t t = monotonicTicks();
        ASSERT_GE(t, last);
        last = t;
    }
    const std::uint64_t after = systemNanoseconds();
    EXPECT_GE(last, before);
    EXPECT_LE(last, after);
}

TEST(MonotonicClock, AnIntervalReadsTheSameInBothUnits) {
    const std::uint64_t ns0 = monotonicTicks();
    const std::uint32_t ms0 = monotonicMilliseconds();
    const timespec pause{0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    const std::uint32_t ms1 = monotonicMilliseconds();
    const std::uint64_t ns1 = monotonicTicks();

    EXPECT_GE(ns1 - ns0, 30u * 1000 * 1000);
    // The millisecond reads lie inside the nanosecond reads, so their difference cannot exceed
    // the nanosecond interval, and it falls short of it by less than the two truncations.
    const std::uint32_t msInterval = ms1 - ms0;
    EXPECT_GE(msInterval, 29u);
    EXPECT_LE(msInterval, (ns1 - ns0) / 1000000u + 1u);
    // Both counters read the same clock: each millisecond read is the nanoseconds cut to 32 bits,
    // taken a little later or earlier (the slack only allows for the thread being preempted).
    EXPECT_LE(static_cast<std::uint32_t>(ms0 - static_cast<std::uint32_t>(ns0 / 1000000u)), 1000u);
    EXPECT_LE(static_cast<std::uint32_t>(static_cast<std::uint32_t>(ns1 / 1000000u) - ms1), 1000u);
}

} // namespace
