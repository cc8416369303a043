/*
 * Keeps raw ticks of the monotonic clock and scales them to time when asked, through factors that
 * all stopwatches share and each constructor sets again.
 */
#include "editor/views/stopwatch.h"

#include "platform/os/monotonic_clock.h"

double CStopwatch::nanosecondsPerTick = 0.0;
double CStopwatch::microsecondsPerTick = 0.0;

CStopwatch::CStopwatch() : start(0) {
    initTimebase();
    start = now();
}

void CStopwatch::initTimebase() {
    const MonotonicTimebase base = monotonicTimebase();
    // A timebase of 125 over 3 gives about 41.67 ns per tick; a denominator of 0 falls back to one
    // nanosecond per tick.
    const double perTick = base.denom ? static_cast<double>(base.numer) / base.denom : 1.0;
    nanosecondsPerTick = perTick;
    microsecondsPerTick = perTick / 1000.0;
}

void CStopwatch::restart() {
    start = now();
}

uint64_t CStopwatch::now() {
    return monotonicTicks();
}

uint64_t CStopwatch::elapsedNanoseconds(bool restartNow) {
    const uint64_t t = now();
    const uint64_t old = start;
    if (restartNow) start = t;
    // Subtracting as integers first keeps large clock values exact; the result is cut to whole
    // nanoseconds.
    return static_cast<uint64_t>(static_cast<double>(t - old) * nanosecondsPerTick);
}

uint64_t CStopwatch::elapsedMicroseconds(bool restartNow) {
    const uint64_t t = now();
    const uint64_t old = start;
    if (restartNow) start = t;
    return static_cast<uint64_t>(static_cast<double>(t - old) * microsecondsPerTick);
}

uint64_t CStopwatch::ticksToMicroseconds(uint64_t ticks) {
    return static_cast<uint64_t>(static_cast<double>(ticks) * microsecondsPerTick);
}
