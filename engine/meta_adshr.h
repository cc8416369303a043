#pragma once

#include "engine/adshr.h"
#include "engine/buffer.h"

#include <cstdint>

// kVoices overlapping envelope voices, so that quick hits each get their own envelope, summed into
// one block. A reference envelope takes every change of the settings and renders the whole curve on
// request; a voice takes the settings from it when it starts, so that a change costs the same
// however many voices there are. All of them take their coefficients from one shared store.
class CMetaAdshr {
public:
    static constexpr int kVoices = 20;

    CMetaAdshr();
    virtual ~CMetaAdshr() {}

    CMetaAdshr(const CMetaAdshr&) = delete;
    CMetaAdshr& operator=(const CMetaAdshr&) = delete;

    // True when the value is a change of the settings.
    virtual bool setParameter(int64_t index, float value);
    virtual void setBaseIndex(int64_t index);

    void setBlockSize(int64_t n);
    // Starts the first idle voice; with all voices busy the hit gets no envelope.
    void restart();
    // n summed values of the running voices, clamped to 1 where voices overlap.
    float* render(int64_t n);
    bool allFinished() const;
    int firstIdle() const;
    int64_t totalLength() const { return envelopes[kVoices].totalLength(); }
    float* getCurve(int64_t& length) { return envelopes[kVoices].getCurve(length); }

    // Voice i, or the reference envelope at kVoices, with the settings given so far.
    const CADSHR& envelope(int i) {
        if (i != kVoices) envelopes[i].followSettings(envelopes[kVoices]);
        return envelopes[i];
    }

    // Lets another envelope that is given the same settings, on the same thread, take its
    // coefficients from the voices' store (for as long as this object lives).
    void shareCoefficientsWith(CADSHR& other) { other.shareCoefficients(&coefficients); }

private:
    CEnvelopeCoefficients coefficients; // shared by all the envelopes below
    CADSHR envelopes[kVoices + 1];      // the voices, then the reference envelope
    CBuffer sumBuffer;
    float* sum;
};
