#pragma once

// One hit's storage: a recording under way, or the frozen hit with its reverse beat. The samples
// are mono at `rate`, the rate the engine runs at when it replays them; a hit made at another rate
// keeps its samples at that rate too (`recorded`), for the saved state and later rate changes.

#include "engine/buffer.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct CHitStore {
    CBuffer samples;
    // The writer publishes the samples before the length that covers them (release).
    std::atomic<int64_t> length{0};
    double rate = 0.0;
    CBuffer reverse;
    int64_t reverseLength = 0;
    // The tempo at the freeze (below 1: none), and the beat in seconds its reverse beat was made at
    // (0: none).
    float tempo = -1.0f;
    float beat = 0.0f;
    // Restored from a state chunk: the replay takes its tempo with it.
    bool restored = false;
    // The hit at the rate it was recorded at, when that is not `rate`; empty otherwise.
    std::vector<float> recorded;
    double recordedRate = 0.0;

    int64_t capacity() const { return samples.channels() ? samples.frameCount() : 0; }
    const float* hit() const { return samples.channels() ? samples.channels()[0] : nullptr; }
    // The rate of the hit as it was recorded, and its samples at that rate.
    double hitRate() const { return recorded.empty() ? rate : recordedRate; }
    const float* hitAtItsRate(int64_t& frames) const {
        if (recorded.empty()) {
            frames = length.load(std::memory_order_acquire);
            return hit();
        }
        frames = static_cast<int64_t>(recorded.size());
        return recorded.data();
    }
};
