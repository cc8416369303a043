#pragma once

#include "engine/iap_core.h"

#include <cstdint>

// Scales its input.
class CRevFactor final : public IApCore {
public:
    CRevFactor() : factor(1.0f) { type = kApFactor; }

    float process(float x) override { return x * factor; }
    void setSampleRate(float) override {}
    void setTime(float) override {}
    void setGain(float) override {}
    int64_t getType() override { return type; }

    // Public: the line builder sets it, as tests do.
    float factor;
};
