#pragma once

// The plug-in's parameter store: current values, the program, the sample rate, and the
// conversion of normalised values into plain values and display texts.

#include "engine/param_scale.h"
#include "plugin/param_table.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

struct CProgram {
    // Written by whichever thread sets a parameter and read by any: accessed through loadShared and
    // storeShared.
    float values[kNumParams];
    char name[28];
};

class CPlugBase {
public:
    explicit CPlugBase(int numPrograms);
    ~CPlugBase();
    CPlugBase(const CPlugBase&) = delete;
    CPlugBase& operator=(const CPlugBase&) = delete;

    float paramToPlain(int32_t index, float value) const;
    // paramToPlain at the given rate: a caller that also divides by the rate reads it once.
    float paramToPlainAt(int32_t index, float value, double rate) const;
    void formatParameter(int32_t index, char* text, float value) const;
    void getParameterDisplay(int32_t index, char* text) const;
    int32_t readProgramBlock(const void* data, int32_t size, bool isPreset);
    float paramToFrequency(float value) const;

    CProgram& currentProgramRef();
    const CProgram& currentProgramRef() const;
    // The one store of the current values: the current program's own. getParameter, the chunk, the
    // display texts and the engine all read it, so that two threads storing one index at once leave
    // one value behind for all of them. Accessed through loadShared and storeShared.
    float* currentValues() { return currentProgramRef().values; }
    const float* currentValues() const { return currentProgramRef().values; }

protected:
    float log2Of500;
    CParamScale paramScale;
    float octaveSpan; // eqOctaveSpan of kEqMinFrequency to kEqMaxFrequency
    // Whether a rate was set, and the running rate (sampleRateValue, below): set where a rate is
    // applied (in a turn while resumed, at once while suspended) and read by every thread that
    // formats a value, saves the state or arms the freeze, each reading the rate whole and once for
    // what it computes from it.
    std::atomic<bool> sampleRateSet;
    std::atomic<bool> loading;
    float secondaryValues[kNumParams]; // answered from kFirstSecondaryIndex on, never written
    int numProgramsInBlock;
    CProgram* programs;
    CProgram* programsSpare;
    std::atomic<double> sampleRateValue;
    double rateAtLastResume;
    // Read by every thread that stores a value, while a program load (at resume, or a MIDI program
    // change) sets it.
    std::atomic<int64_t> currentProgram;
};

// A stored value that several threads share, read and written whole.
inline float loadShared(const float& v) {
    float out;
    __atomic_load(&v, &out, __ATOMIC_RELAXED);
    return out;
}
inline void storeShared(float& v, float x) {
    __atomic_store(&v, &x, __ATOMIC_RELAXED);
}

// Float to int with defined results for every input: NaN gives 0, out-of-range values saturate.
int checkedTruncToInt(double value);
// More frames than any address space could hold: the largest count checkedFrameCount takes.
constexpr double kMaxFrameCount = 9.0e15;
// Integer part of a non-negative frame count, or -1 when the value is not a usable count.
int64_t checkedFrameCount(double value);
// Zeroes n samples; nothing for a null block or n below 1.
void clearSamples(float* samples, int64_t n);
