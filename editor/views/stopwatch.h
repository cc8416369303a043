// A small elapsed-time meter on the system's monotonic clock, and the square of a float.
#pragma once

#include <cstdint>

inline float sqr(float x) {
    return x * x;
}

class CStopwatch {
public:
    // Reads the clock's timebase into the shared factors, then starts.
    CStopwatch();

    // Sets the shared factors from the clock's timebase (nanoseconds and microseconds per tick).
    static void initTimebase();

    void restart();
    static uint64_t now();
    // The time since the start; with restart true the stopwatch starts again at the same moment.
    uint64_t elapsedNanoseconds(bool restart = false);
    uint64_t elapsedMicroseconds(bool restart = false);
    static uint64_t ticksToMicroseconds(uint64_t ticks);

    // Shared by all stopwatches; 0 until the first one is constructed.
    static double nanosecondsPerTick;
    static double microsecondsPerTick;

    uint64_t start;
};
