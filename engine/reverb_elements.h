#pragma once

#include "engine/buffer.h"
#include "engine/denormal.h"
#include "engine/filter.h"
#include "engine/reverb_kernels.h"

#include <cstdint>

// The per-sample building blocks of the reverb network. Each one is an IApCore, so a chain can hold
// any mix of them and an allpass can take a whole chain in place of its own delay. The hot process()
// bodies live here so that callers holding a concrete type get them inlined.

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

    CBuffer buffer; // one channel
    float* ring;    // channel 0 of the buffer
    int64_t mask;   // ring length - 1
    int64_t write;
    int64_t read;
    float time; // seconds; -1 until set
    float sampleRate;
};

// A ring with up to 20 taps, each sounding its own delay behind the input. The dry input is not part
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

    Tap taps[kMaxTaps];
    int64_t tapCount;
};

// Schroeder allpass. The delayed signal comes from its own delay or from an attached sub-line,
// which the allpass does not own. The loop through its own delay of L samples is L + 1 samples long.
class CAllpass final : public IApCore {
public:
    CAllpass();
    CAllpass(const CAllpass&) = delete;
    CAllpass& operator=(const CAllpass&) = delete;

    float process(float x) override {
        x = flushDenormal(x);
        const float w = flushDenormal(g * d + x);
        const float y = flushDenormal(oneMinusG2 * d - g * x);
        // The own delay is called directly so that it inlines; a sub-line is run out of line, as a
        // tail call, so that the common path needs no stack frame.
        if (inner != &ownDelay) return finishThroughInner(w, y);
        d = flushDenormal(ownDelay.CDelay::process(w));
        return y;
    }
    void setSampleRate(float hz) override;
    void setTime(float t) override { inner->setTime(t); }
    void setGain(float v) override;
    int64_t getType() override { return type; }

    // A null sub-line restores the own delay.
    void attach(IApCore* subLine) { inner = subLine ? subLine : &ownDelay; }
    // Block form of process on the own delay, for n up to the loop length (delay + 1), so that every
    // delayed value a sample needs comes from before the block. in may be out.
    // inFlushed tells that the inputs are flushed already (another allpass's outputs).
    void processBlockOwnDelay(const float* in, float* out, int64_t n, bool inFlushed = false);
    bool hasOwnDelay() const { return inner == &ownDelay; }

    IApCore* inner;
    CDelay ownDelay;
    float sampleRate;
    float g;
    float oneMinusG2;
    float d; // the inner element's output of the previous sample

private:
    [[gnu::noinline]] float finishThroughInner(float w, float y) {
        d = flushDenormal(inner->process(w));
        return y;
    }
};

// Scales its input.
class CRevFactor final : public IApCore {
public:
    CRevFactor() : factor(1.0f) { type = kApFactor; }

    float process(float x) override { return x * factor; }
    void setSampleRate(float) override {}
    void setTime(float) override {}
    void setGain(float) override {}
    int64_t getType() override { return type; }

    float factor;
};

// Adds a scaled outside signal (by default a silent one of its own) to its input.
class CRevIn final : public IApCore {
public:
    CRevIn() : source(&silence), gain(0.0f), silence(0.0f) { type = kApInput; }
    CRevIn(const CRevIn&) = delete;
    CRevIn& operator=(const CRevIn&) = delete;

    float process(float x) override { return x + gain * *source; }
    void setSampleRate(float) override {}
    void setTime(float) override {}
    void setGain(float) override {}
    int64_t getType() override { return type; }

    const float* source;
    float gain;
    float silence;
};

// Taps the signal off into a sum and passes it on unchanged. Until it is given a sum it adds into a
// float of its own that nobody reads, which spares the per-sample test for a missing target.
class COutputCollector final : public IApCore {
public:
    COutputCollector() : target(&discard), gain(0.0f), discard(0.0f) { type = kApCollector; }
    COutputCollector(const COutputCollector&) = delete;
    COutputCollector& operator=(const COutputCollector&) = delete;

    float process(float x) override {
        *target += x * gain;
        return x;
    }
    void setSampleRate(float) override {}
    void setTime(float) override {}
    void setGain(float) override {}
    int64_t getType() override { return type; }

    // A null target detaches the collector.
    void setTarget(float* sum) { target = sum ? sum : &discard; }
    bool hasTarget() const { return target != &discard; }

    float* target;
    float gain;
    float discard;
};
