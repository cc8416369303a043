#pragma once

#include "engine/buffer.h"
#include "engine/iap_core.h"
#include "engine/reverb_kernels.h"

#include <cstdint>

// Plain delay on a power-of-two ring. Usable once setSampleRate and setTime have run; before that
// it delays by one sample through a silent ring.
class CDelay : public IApCore {
public:
    CDelay();

    float process(float x) override {
        ring[write] = x;
        const float y = ring[read];
        write = (write + 1) & mask;
        read = (read + 1) & mask;
        return y;
    }
    void setSampleRate(float hz) override { sampleRate = hz; }
    // Lays out the ring for a delay of t seconds and silences it.
    void setTime(float t) override;
    void setGain(float) override {}
    int64_t getType() override { return type; }

    int64_t ringLength() const { return mask + 1; }
    // The delay in samples.
    int64_t length() const { return (write - read) & mask; }

    // Block form, for n no longer than the delay (every output is then already in the ring):
    // the next n outputs, and the next n inputs.
    void readBlock(float* out, int64_t n) {
        readRing(ring, mask, read, out, n);
        read = (read + n) & mask;
    }
    void writeBlock(const float* in, int64_t n) {
        writeRing(ring, mask, write, in, n);
        write = (write + n) & mask;
    }
    // The next n outputs where they lie in the ring, when they lie there in one run (else null); the
    // caller then takes them with skipRead.
    const float* outputsInPlace(int64_t n) const { return read + n <= mask + 1 ? ring + read : nullptr; }
    void skipRead(int64_t n) { read = (read + n) & mask; }
    // Where the next n inputs go, when they go there in one run (else null); the caller then writes
    // them there itself and moves on with skipWrite.
    float* inputsInPlace(int64_t n) const { return write + n <= mask + 1 ? ring + write : nullptr; }
    void skipWrite(int64_t n) { write = (write + n) & mask; }
    // True when the next n inputs land where some of the next n outputs lie.
    bool inputsMeetOutputs(int64_t n) const { return length() + n > mask + 1; }

    // Public: the allpass's block form runs the ring of its own delay, the chain describes, checks and
    // clears it, and tests plant values in it.
    float* ring;    // channel 0 of the buffer
    int64_t mask;   // ring length - 1
    int64_t write;
    int64_t read;
    float time; // seconds; -1 until set
    float sampleRate;

protected:
    CBuffer buffer; // one channel

    // Samples in t seconds at the given rate, truncated toward zero; never negative.
    static int64_t samplesOf(float t, float rate);
    // The smallest power of two greater than n (at least 1).
    static int64_t powerOfTwoAbove(int64_t n);
};
