#pragma once

#include "engine/ap_core.h"
#include "engine/reverb_kernels.h"

#include <cstdint>
#include <vector>

// The top-level chain of a reverb channel. It keeps the sample being processed, so that input taps
// can read it, and the sum its output collectors tap off, which is the channel's wet signal.
class CRevProcessLine final : public CApCore {
public:
    CRevProcessLine();
    ~CRevProcessLine() override;

    float process(float x) override {
        input = x;
        collected = 0.0f;
        return CApCore::process(x);
    }

    // Appends an element by kind code: kApDelay, kApAllpass and kApMultiTap as addSubElement;
    // kApFactor scales by level; kApInput adds this line's input times level; kApCollector adds
    // into this line's sum times level; kApOnePole is a lowpass at cutoff.
    // Returns the new element's index, or -1 when nothing was added.
    int64_t addElement(int64_t code, float time, float gain, float level, float cutoff);
    // A new empty chain at this line's rate, owned by the line, to be attached to an allpass.
    CApCore* newSubLine();
    // Deletes the sub-lines and the elements, leaving an empty line.
    void clear();

    // Prepares the block form for a feedback path outside the line, cut at its last delay; returns
    // the longest block, or 0 when the line has to run sample by sample.
    int64_t prepareLineBlocks();
    // The line's next n outputs, which the last delay already holds; then the n inputs, which may
    // depend on those outputs. After the inputs, collectedSamples() holds the n wet samples. The
    // wet sum may read the outputs where processTail left them, so out stays as it is until then.
    void processTail(float* out, int64_t n);
    void processHead(const float* in, int64_t n);

    // The sum the collectors made of the last sample, and that sample.
    const float& collectedSum() const { return collected; }
    float currentInput() const { return input; }
    const std::vector<CApCore*>& getSubLines() const { return subLines; }
    // The wet samples of the last processHead.
    const float* collectedSamples() const { return collectedBlock; }

private:
    float collected;
    float input;
    std::vector<CApCore*> subLines;
    std::vector<float> collectorStore; // kReverbMaxBlock samples per collector
    float collectedBlock[kReverbMaxBlock];
};
