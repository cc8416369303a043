#pragma once

#include "engine/iap_core.h"

#include <cstdint>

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
    const float* getTarget() const { return target; }

private:
    float* target;

public:
    // Public: the line builder sets it, as tests do.
    float gain;

private:
    float discard;
};
