#pragma once

#include "engine/delay.h"
#include "engine/denormal.h"
#include "engine/iap_core.h"

#include <cstdint>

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
    float getSampleRate() const { return sampleRate; }

    // Public: the chain describes, checks and clears these, and tests plant values in them.
    IApCore* inner;
    CDelay ownDelay;
    float g;
    float oneMinusG2;
    float d; // the inner element's output of the previous sample

private:
    float sampleRate;

    [[gnu::noinline]] float finishThroughInner(float w, float y) {
        d = flushDenormal(inner->process(w));
        return y;
    }
};
