/*
 * Sums delayed copies of the input out of one shared ring. addTap sizes the ring for the longest
 * tap and silences it, and clearTaps returns to a two-sample layout. processBlock reads the taps
 * for the whole block before it writes the block's input, so a caller must keep n within
 * blockLimit.
 */
#include "engine/multi_tap_delay.h"

#include <algorithm>

CMultiTapDelay::CMultiTapDelay() : taps(), tapCount(0) {}

void CMultiTapDelay::addTap(float t, float gain) {
    if (tapCount >= kMaxTaps) return;
    Tap& tap = taps[tapCount++];
    tap.delay = samplesOf(t, sampleRate);
    tap.offset = tap.delay + 1;
    tap.gain = gain;

    int64_t longest = 0;
    for (int64_t i = 0; i < tapCount; ++i)
        if (taps[i].delay > longest) longest = taps[i].delay;
    // Room for the newest sample and the D + 1 behind it.
    const int64_t ringLength = powerOfTwoAbove(longest + 1);
    buffer.resize(ringLength, 1);
    ring = buffer.firstChannel();
    mask = ringLength - 1;
    // Keeps the write index inside the ring whatever its new length.
    write &= mask;
    buffer.clear();
}

void CMultiTapDelay::clearTaps() {
    tapCount = 0;
    mask = 1;
    write = 1;
    read = 0;
    buffer.clear();
}

void CMultiTapDelay::processBlock(const float* in, float* out, int64_t n) {
    // The taps are summed where they lie in the ring, in runs that end where a tap's read index wraps.
    const int64_t size = mask + 1;
    const float* sources[kMaxTaps];
    float gains[kMaxTaps];
    for (int64_t i = 0; i < tapCount; ++i) gains[i] = taps[i].gain;
    for (int64_t j = 0; j < n;) {
        int64_t m = n - j;
        for (int64_t i = 0; i < tapCount; ++i) {
            // With a ring of 8, write 2 and offset 5, the index is -3 & 7 = 5, so this run ends
            // after 3 samples and the next starts at 0.
            const int64_t at = (write - taps[i].offset + j) & mask;
            sources[i] = ring + at;
            m = std::min(m, size - at);
        }
        sumOfProductsKernel(sources, gains, tapCount, out + j, m);
        j += m;
    }
    writeRing(ring, mask, write, in, n);
    write = (write + n) & mask;
}

int64_t CMultiTapDelay::blockLimit() const {
    int64_t limit = kReverbMaxBlock;
    for (int64_t i = 0; i < tapCount; ++i)
        if (taps[i].offset < limit) limit = taps[i].offset;
    return limit;
}
