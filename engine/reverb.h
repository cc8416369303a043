#pragma once

#include "engine/buffer.h"
#include "engine/butter_filter.h"
#include "engine/filter_row.h"
#include "engine/one_pole_filter.h"
#include "engine/multi_tap_delay.h"
#include "engine/peak_follower_run.h"
#include "engine/rev_process_line.h"

#include <cstdint>

// The engine's reverb: per channel a network of allpasses, delays and nested allpass loops, fed by a
// band-limited copy of the input plus early reflections, with a damped feedback path around the
// network. The wet signal is the sum of the taps along the network. A new reverb passes its input
// unchanged (dry 1, wet 0, early reflections 0).
class CReverb {
public:
    // The room types with a network of their own; every other type shares one.
    enum Topology { kTopologyRoom4 = 0, kTopologyRoom3 = 1, kTopologyOther = 2, kTopologyCount = 3 };

    CReverb();
    CReverb(const CReverb&) = delete;
    CReverb& operator=(const CReverb&) = delete;

    // The parameters setParam takes, each 0 to 1.
    enum Param : int64_t {
        kWet = 0,           // wet level
        kDry = 1,           // dry level
        kFeedback = 2,      // feedback (x 0.95)
        kDamping = 3,       // damping cutoff, 1 to 15 kHz
        kEarly = 4,         // early reflections level (squared)
        kInputLowpass = 5,  // input lowpass cutoff, 1 to 16 kHz
        kInputHighpass = 6, // input highpass cutoff, 0 to 1 kHz (bypassed below 0.0001)
        kParamCount = 7,
    };

    // A Param; other indices are ignored.
    void setParam(int64_t index, float value);
    // Sizes the work buffer for the longest block.
    void setBlockSize(int64_t frames);
    // Builds the network afresh for the rate, with silent delays.
    void setSampleRate(float rate);
    // In place on the first one or two channels.
    void process(float* const* channels, int64_t frames, int64_t channelCount);
    // True when processFiltered may stand in for process on one channel: the input lowpass is one
    // single-precision section and the input highpass is bypassed.
    bool takesFilteredInput() const;
    // False until a network has been built (also after a build that could not get its storage).
    bool isBuilt() const { return activeLines[0] != nullptr; }
    // Channel 0's network on filtered, the band-limited input, in place of process.
    // after (may be null): the filter row that the effect chain runs next; the network runs it on
    // each sub-block's output one sub-block behind, its steps beside those of its damped feedback.
    // True tells it did, false leaves the row to the caller.
    // follower (may be null): the network then makes filtered itself, with the input lowpass's own
    // operations. When it answers true it has also taken every step of the follower and marked it
    // done. The follower must not read samples.
    bool processFiltered(float* samples, float* filtered, int64_t frames, CFilterRow* after,
                         CPeakFollowerRun* follower = nullptr);

    // True when channel k holds nothing but zeros (network, feedback, damping and input filters): a
    // block of silence then gives silence (+0.0 from the network, the dry part aside) and leaves every
    // state as it is, whatever the ring positions.
    bool isSilent(int k) const;
    // Silences both channels' states (those isSilent looks at), allocating nothing: for a network
    // whose state is no longer finite.
    void clearState();

    // The line builder, by room type.
    static void buildLine(CRevProcessLine& line, int32_t room);
    // Two further layouts that no room type selects; kept on purpose.
    static void buildNestedLine(CRevProcessLine& line);
    static void buildSpreadLine(CRevProcessLine& line);
    static int topologyOf(int32_t room);

    // True runs every element sample by sample, one after the other: the reference the block-wise
    // path matches sample for sample.
    void setReferencePath(bool on) { referencePath = on; }
    // Counts the builds of the network, so that a holder can tell a rebuilt one.
    int64_t getBuildCount() const { return buildCount; }
    float getWetLevel() const { return wetLevel; }
    float getDryLevel() const { return dryLevel; }
    float getFeedback() const { return feedback; }
    float getEarlyLevel() const { return earlyLevel; }
    // Channel k's longest sub-block: see blockLengths.
    int64_t blockLength(int k) const { return blockLengths[k]; }
    // The length of the sub-blocks a block of `frames` is taken in, at most `longest` (> 0): as few
    // sub-blocks as `longest` allows, of one length, rounded up to whole eights where that still
    // fits (the last one takes what is left). The block kernels' eight-lane loops then leave no
    // samples over: a 512-frame block in room 4 at 44.1 kHz goes in four sub-blocks of 128 rather
    // than three of 132 and one of 116. Any split gives the same samples.
    static int64_t subBlockLength(int64_t frames, int64_t longest);

    // Public, as tests choose the room and plant values in the states that isSilent reads.
    int32_t roomType;
    CRevProcessLine* activeLines[2];
    float feedbackValues[2];
    COnePoleFilter damping[2];
    CMultiTapDelay early[2];
    CButterFilter inputLowpass[2];
    CButterFilter inputHighpass[2];

private:
    CRevProcessLine lines[kTopologyCount][2];
    CBuffer work;
    float wetLevel;
    float dryLevel;
    float feedback;
    float earlyLevel;
    float dampingCutoff; // last cutoff given to the damping filters; 0 while none was
    // Per channel, the longest sub-block the network runs at once without a sample reading a value of
    // the same sub-block that is not yet made (the shortest loop, the shortest early tap); 0 runs it
    // sample by sample. Worked out whenever the network is built.
    int64_t blockLengths[2];
    bool referencePath;
    int64_t buildCount;

    void setDampingCutoff(float hz);
    void processChannel(float* samples, float* filtered, int64_t frames, int k);
    void runNetwork(float* samples, const float* filtered, int64_t frames, int k);
    void processChannelBlocks(float* samples, const float* filtered, int64_t frames, int k,
                              CFilterRow* after = nullptr, CPeakFollowerRun* follower = nullptr,
                              float* filterInto = nullptr);
    template <class Side>
    void runChannelBlocks(float* samples, const float* filtered, int64_t frames, int k, int64_t limit,
                          CFilterRow* after, Side& side);
};
