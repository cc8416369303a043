// A set of up to ten band shapes on a linear frequency table of their own, with a parameter array
// and a pool of shared response buffers: it computes the product response of the active bands on
// demand. The editor's view keeps its own bands; this set serves other owners.
//
// Threads: one thread at a time (the owner's); nothing locks.
#pragma once

#include "editor/views/filter_shape.h"
#include "engine/buffer.h"

#include <cstdint>

// One pooled response buffer: channel 0 holds the combined response.
class CEqBuffer : public CBuffer {
public:
    CEqBuffer() : useCount(0), index(-1), activeBands(0) {}
    ~CEqBuffer() {}

    int64_t useCount;     // 0 = free
    int64_t index;        // place in the pool
    uint32_t activeBands; // the bands (bit b for band b) whose product it holds
};

class CEqResponseSet {
public:
    static constexpr int64_t kMaxBands = 10;

    CEqResponseSet();
    ~CEqResponseSet();
    CEqResponseSet(const CEqResponseSet&) = delete;
    CEqResponseSet& operator=(const CEqResponseSet&) = delete;

    void init(int64_t bufferCount, int64_t numBands, int64_t firstParameter, float minimum, float maximum,
              float step, float fallbackMinimum);
    // Values of every parameter from the bands' current settings; no flag set.
    void initParameters();
    // Stores a normalised value; a changed value is flagged for applyParameters.
    void setParameter(int64_t index, float value);
    // Hands the flagged values (every value when forced) to the bands; a gain value v becomes the
    // factor 4^(2v - 1), 0.25 to 4, as the engine converts it.
    void applyParameters(bool force);
    // The product of the active bands' responses into the buffer; true when any band was
    // recomputed. A buffer index that does not exist does nothing.
    bool computeInto(int64_t bufferIndex);
    // A buffer holding the current product (its use count raised), or null when no band is active
    // or every buffer is in use.
    CEqBuffer* acquireResponse();
    // Gives an acquired buffer back (its use count drops, never below 0).
    void releaseResponse(CEqBuffer* buffer);
    CEqBuffer* findFreeBuffer();
    void createBuffers(int64_t count, int64_t frames);
    void destroyBuffers();

    const CFilterShape& band(int64_t b) const { return bands[b]; }

    CEqBuffer* buffers;
    int64_t currentBuffer;
    int64_t bufferCount;
    int64_t bufferFrames;
    int64_t firstParam;
    int64_t bandCount;
    int64_t responseLength;
    CFilterShape bands[kMaxBands];
    int64_t paramCount;
    float* paramValues;
    uint8_t* paramChanged;
    bool anyChanged;
};
