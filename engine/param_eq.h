#pragma once

#include "engine/biquad.h"
#include "engine/glide_section.h"
#include "engine/param_scale.h"

#include <cstdint>

// An equaliser band's parameters and states, for the engine's equaliser and the equaliser view alike.
struct CEqBandLayout {
    static constexpr int64_t kParamsPerBand = 5;
    enum BandParam : int64_t { kState = 0, kFrequency = 1, kGain = 2, kBandwidth = 3, kSpare = 4 };
    // The state, a step of the kState parameter. The engine runs a bell as a peaking filter and
    // passes the others; the view draws all four.
    enum BandState : int64_t { kOff = 0, kBell = 1, kHighShelf = 2, kLowShelf = 3 };
    // The bandwidth parameter's default, 4/19: a bell's 1/Q of 0.5.
    static constexpr float kDefaultBandwidth = 0.21052632f;
};

// Multi-band equaliser driven by kParamsPerBand parameters per band, in BandParam order. A
// parameter change only marks its band. update redesigns once per block, on the audio thread.
//
// With gliding on, a peaking band's new frequency, gain or bandwidth is not designed at once: the
// band cross-fades from its design as it runs to the new one, which runs meanwhile in a
// state-variable section started from the band's state (glide_section.h, CFadeWeight); at the end
// the band takes the new design and the section's history and runs on as designed. A change made
// while a band fades follows when that fade has ended.
class CParamEq : public CEqBandLayout {
public:
    static constexpr double kSettleMs = 10.0; // the new design runs unheard
    static constexpr double kFadeMs = 20.0;   // then the band fades over to it

    CParamEq();
    ~CParamEq();

    CParamEq(const CParamEq&) = delete;
    CParamEq& operator=(const CParamEq&) = delete;

    // The rate init designs the bands for.
    void setSampleRate(float hz) { sampleRate = hz; }
    void init(int64_t numBands, int64_t firstParameter, float minimumHz, float maximumHz);
    // Stores a normalised value (the gain as its factor); false for an index outside the bands.
    bool setParam(int64_t index, float value);
    // Redesigns the dirty bands, or every band when forced; true when any band was handled. With
    // gliding on, a peaking band glides to its new design unless atOnce.
    bool update(bool force, bool atOnce = false);
    void setGliding(bool on) { glidingOn = on; }
    bool isGliding() const { return glidingBands > 0; }
    // Every band that glides takes its new design now, with its history as it stands.
    void settleGlides();
    // In place, through every band that is switched on, in a filter row (filter_row.h) of its own;
    // the effect chain puts the bands into its row instead. While a band glides, band by band.
    void process(float* samples, int64_t count);
    // One pass over the block per band and chained stage: the reference for process.
    void processByBands(float* samples, int64_t count);
    void reset();

    int64_t getBandCount() const { return bandCount; }
    // Band b's filter: the filter row runs it, and tests plant values in it.
    CBiquad& band(int64_t b) { return bands[b]; }
    const CBiquad& band(int64_t b) const { return bands[b]; }
    int64_t getParamCount() const { return paramCount; }
    // The value stored for the bands' parameter k, counted from the first parameter.
    float storedValue(int64_t k) const { return params[k]; }
    // 1 while band b waits for update to redesign it, else 0.
    uint8_t dirtyMark(int64_t b) const { return dirty[b]; }
    // Set by any change; update does not clear it.
    bool anyBandDirty() const { return anyDirty; }
    // Octaves from the lowest to the highest frequency.
    float getOctaveSpan() const { return octaveSpan; }
    void setReferencePath(bool on) { referencePath = on; }

private:
    CParamScale gainScale;
    int64_t bandCount;
    CBiquad* bands;
    int64_t firstParam;
    float minFrequency, maxFrequency;
    float octaveSpan;
    float sampleRate; // set by the owner before init
    int64_t paramCount;
    float* params;
    uint8_t* dirty;
    bool anyDirty;
    bool initialised;
    bool referencePath; // true runs processByBands

    // A band's fade to a new design: the section that runs it, how far the fade is, the design,
    // and the design set since the fade began, which follows it.
    struct Design {
        float frequency = 0.0f, q = 1.0f, gain = 1.0f;
        bool operator!=(const Design& o) const { return frequency != o.frequency || q != o.q || gain != o.gain; }
    };
    struct BandGlide {
        bool on = false;
        CGlideSection section;
        int64_t position = 0;
        Design to;
        Design next;
    };
    BandGlide* glides;
    int64_t glidingBands;
    bool glidingOn;
    CFadeWeight weight;

    void releaseBands();
    void startFade(int64_t b, const Design& design);
    void fadeBand(int64_t b, float* samples, int64_t count);
    void finishFade(int64_t b);
    // Ends the fade now and takes the design set since it began.
    void settleFade(int64_t b);
    // The section's design for a peaking band as CBiquad designs it.
    void setPeakDesign(CGlideSection& s, double omega, double q, double root) const;
};
