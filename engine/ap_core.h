#pragma once

#include "engine/iap_core.h"
#include "engine/reverb_kernels.h"

#include <cstdint>
#include <vector>

// A chain of at most kMaxElements elements run in series, each processing the output of the one before.
// It is an element itself, so it can replace an allpass's delay. It owns and deletes its elements.
class CApCore : public IApCore {
public:
    static constexpr int64_t kMaxElements = 50;

    // One record of the flat description built by compile().
    struct Record {
        int64_t kind; // the element's kind code
        IApCore* element;
        int64_t depth;     // 0 for this chain's own elements, one more per enclosing allpass
        float param1;      // allpass: g; delay: time; factor, input tap, collector: factor or gain
        float param2;      // delay: ring capacity in seconds; otherwise 1.0
        IApCore* ownDelay; // an allpass on its own delay names it here, else null
        float delayParam1; // that delay's time
        float delayParam2; // that delay's ring capacity in seconds
    };

    CApCore();
    ~CApCore() override;
    CApCore(const CApCore&) = delete;
    CApCore& operator=(const CApCore&) = delete;

    float process(float x) override {
        for (int64_t i = 0; i < count; ++i) x = elements[i]->process(x);
        return x;
    }
    // Only the rate for elements added later; the present ones keep theirs.
    void setSampleRate(float hz) override { sampleRate = hz; }
    void setTime(float) override {}
    void setGain(float) override {}
    int64_t getType() override { return type; }

    // Appends a kApDelay, kApAllpass or kApMultiTap element with this chain's rate, its time when
    // above 0 and its gain. False when nothing was added (full chain, other code).
    bool addSubElement(int64_t code, float time, float gain);
    // Makes the sub-line the inner element of the allpass at index; null gives the allpass its own
    // delay back. Anything but an allpass at that index is left alone.
    void attach(IApCore* subLine, int64_t index);
    // Rebuilds the flat description; processing never reads it.
    void compile();
    // True when every value the chain holds (rings, held allpass values, filter states) is zero, so
    // that silence in gives silence out and leaves it so. Elements of unknown kinds count as not silent.
    bool isSilent() const;
    // Sets every state that isSilent looks at to zero, allocating nothing.
    void clearState();
    // Deletes every element.
    void clearElements();

    // Works out how the chain runs by blocks, once it is built; returns the longest block it takes
    // (at most kReverbMaxBlock), or 0 when it has to run sample by sample. Collectors may take part
    // only when they add into collectorTarget.
    int64_t prepareBlocks(const float* collectorTarget = nullptr);
    // Block form of process for n up to the limit prepareBlocks gave: the same samples and states as
    // n calls of process. in may be out.
    void processBlock(const float* in, float* out, int64_t n) { processBlockRange(0, count, in, out, n); }
    // The elements [from, to) only.
    void processBlockRange(int64_t from, int64_t to, const float* in, float* out, int64_t n);
    // As processBlockRange, but the outputs are left where they lie, which the return value tells: in
    // out, or, when the last elements only pass the signal on, in in, in a delay's ring or in a buffer
    // of the chain's own, each valid until the chain or the element that made it runs again.
    const float* runBlockRange(int64_t from, int64_t to, const float* in, float* out, int64_t n);

    int64_t elementCount() const { return count; }
    IApCore* element(int64_t i) const { return elements[i]; }
    float getSampleRate() const { return sampleRate; }
    // The flat description compile() built.
    const std::vector<Record>& getDescription() const { return description; }

protected:
    IApCore* elements[kMaxElements];
    int64_t count;
    float sampleRate;

private:
    std::vector<Record> description;

protected:
    // The block plan prepareBlocks made: each element's kind of block step, and the first and last
    // plain delay of the chain (-1 when it has none).
    uint8_t blockSteps[kMaxElements];
    int64_t firstDelay;
    int64_t lastDelay;
    // Where a collector keeps a copy of its input of the block, when the input does not stay where it
    // lies; and where the input of the block lies, for the line to sum in order.
    float* collectorInputs[kMaxElements];
    const float* collectorSources[kMaxElements];
    // Where a delay leaves its outputs of the block when they cannot be read in its ring.
    float* delayOutputs[kMaxElements];

    // The block step of each element kind.
    enum BlockStep : uint8_t { kStepDelay, kStepAllpass, kStepNested, kStepFactor, kStepCollector };

    // Takes ownership of the element and appends it; false (and the element deleted) when full.
    bool append(IApCore* element);

private:
    std::vector<float> delayStore; // kReverbMaxBlock samples per delay

    void describe(IApCore* element, int64_t depth);
};
