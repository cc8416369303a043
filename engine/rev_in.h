#pragma once

#include "engine/iap_core.h"

#include <cstdint>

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

    // Public: the line builder points the tap at its input and sets the gain, as tests do.
    const float* source;
    float gain;

private:
    float silence;
};
