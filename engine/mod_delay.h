#pragma once

#include "engine/buffer.h"

#include <cstdint>

// Kept on purpose, though the plug-in runs no modulated delay.
// Mono delay whose read position is swept by a raised-cosine LFO and read between samples by linear
// interpolation: the core of chorus, flanger and vibrato. The delay of a sample is lfo * depth
// samples, from 0 (the sample itself) up to depth.
//
// Use: setSampleRate, setBlockSize, setDepth and setPhaseStep, then prepare, then process block by
// block. Depth and phase step default to 0, so an unset delay passes its input through.
class CModDelay {
public:
    static constexpr int64_t kLfoSize = 16384;

    CModDelay();
    CModDelay(const CModDelay&) = delete;
    CModDelay& operator=(const CModDelay&) = delete;

    // Takes effect at prepare.
    void setSampleRate(double rate) { sampleRate = rate; }
    // The longest block process will be given; takes effect at prepare.
    void setBlockSize(int64_t frames) { blockSize = frames; }
    // Sweep width in samples; must stay below the maximum delay (0.1 s).
    void setDepth(double samples) { depth = samples; }
    // LFO advance per sample in table entries (kLfoSize entries are one cycle).
    void setPhaseStep(double entries) { phaseStep = entries; }
    void setPhase(double entries) { phase = entries; }

    // Lays out and silences the ring for 0.1 s plus one block; restarts the LFO.
    void prepare();
    // Silences the ring and restarts the LFO, keeping the settings.
    void reset();
    // In place; count never exceeds the block size. Does nothing before prepare.
    void process(float* buffer, int64_t count);

    // Fills the table with n (a power of two) entries of 0.5 - 0.5 cos, rising from 0 to 1 at n/2.
    void buildLfoTable(int64_t n);
    // The table read at a fractional position, interpolated linearly.
    float lfoValue(double p) const;
    // Brings the phase back into 0 .. LFO size, keeping its fraction.
    void wrapPhase();

    double getDepth() const { return depth; }
    double getPhaseStep() const { return phaseStep; }
    double getPhase() const { return phase; }
    // The longest delay in samples (0.1 s at the rate), as prepare laid it out.
    int64_t longestDelay() const { return maxDelay; }
    // The ring's length (a power of two) and its index mask.
    int64_t ringSize() const { return ringLength; }
    int64_t ringWrapMask() const { return ringMask; }
    // The LFO table's length and entry i.
    int64_t lfoLength() const { return lfoSize; }
    float lfoEntry(int64_t i) const { return lfoTable[i]; }

private:
    CBuffer lfoStorage;
    float* lfoTable;
    int64_t lfoSize;
    int64_t lfoMask;
    CBuffer ringStorage;
    float* ring;
    double phase;
    double phaseStep;
    double depth;
    double sampleRate;
    int64_t blockSize;
    int64_t maxDelay;
    int64_t writeIndex;
    int64_t ringLength;
    int64_t ringMask;
};
