#pragma once

#include "engine/delay.h"

#include <cstdint>

// A ring with up to kMaxTaps taps, each sounding its own delay behind the input. The dry input is not part
// of the output. Without a tap it outputs 0.
class CMultiTapDelay final : public CDelay {
public:
    static constexpr int64_t kMaxTaps = 20;

    struct Tap {
        int64_t delay;  // samples
        int64_t offset; // delay + 1: how far the tap reads behind the write index
        float gain;
    };

    CMultiTapDelay();

    float process(float x) override {
        ring[write] = x;
        float sum = 0.0f;
        // Every tap keeps its distance to the write index, so its read index follows from it.
        for (int64_t i = 0; i < tapCount; ++i) sum += ring[(write - taps[i].offset) & mask] * taps[i].gain;
        write = (write + 1) & mask;
        return sum;
    }

    int64_t readIndex(int64_t tap) const { return (write - taps[tap].offset) & mask; }
    // Block form of process, for n up to the shortest tap's offset (no tap then reads an input of
    // the same block). out must not be in.
    void processBlock(const float* in, float* out, int64_t n);
    // The longest block processBlock takes (kReverbMaxBlock without taps).
    int64_t blockLimit() const;

    // A tap of t seconds sounds t * rate + 1 samples behind the input. A 21st tap is ignored.
    void addTap(float t, float gain);
    // Forgets every tap and returns to the layout of a new delay (the ring keeps its storage).
    void clearTaps();

    int64_t getTapCount() const { return tapCount; }

private:
    Tap taps[kMaxTaps];
    int64_t tapCount;
};
