#include "engine/reverb_elements.h"

#include <algorithm>

namespace {

constexpr int64_t kInitialRing = 1024;

// Samples in t seconds at the given rate, truncated toward zero; never negative.
int64_t samplesOf(float t, float rate) {
    const float product = t * rate;
    return product > 0.0f ? static_cast<int64_t>(product) : 0;
}

// The smallest power of two greater than n (at least 1).
int64_t powerOfTwoAbove(int64_t n) {
    int64_t p = 1;
    while (p <= n) p <<= 1;
    return p;
}

} // namespace

CDelay::CDelay() : ring(nullptr), mask(1), write(1), read(0), time(-1.0f), sampleRate(0.0f) {
    type = kApDelay;
    // A fresh ring is silent, so a delay used before its time is set never reads stale memory.
    buffer.resize(kInitialRing, 1);
    buffer.clear();
    ring = buffer.channel0;
}

void CDelay::setTime(float t) {
    time = t;
    const int64_t length = samplesOf(t, sampleRate);
    const int64_t ringLength = powerOfTwoAbove(length);
    mask = ringLength - 1;
    buffer.resize(ringLength, 1);
    buffer.clear();
    ring = buffer.channel0;
    read = 0;
    write = length;
}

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
    ring = buffer.channel0;
    mask = ringLength - 1;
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

CAllpass::CAllpass() : inner(&ownDelay), sampleRate(0.0f), g(0.0f), oneMinusG2(1.0f), d(0.0f) {
    type = kApAllpass;
}

void CAllpass::setSampleRate(float hz) {
    sampleRate = hz;
    inner->setSampleRate(hz);
}

void CAllpass::setGain(float v) {
    g = v;
    oneMinusG2 = 1.0f - v * v;
    inner->setGain(v);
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

void CAllpass::processBlockOwnDelay(const float* in, float* out, int64_t n, bool inFlushed) {
    // The first sample takes the held value; the others the delay's next outputs, which are all
    // older than the block, so the kernel reads them where they lie in the ring and writes its new
    // values straight into it (a later sample of the block never reads a value written in it). The
    // ring holds only what this allpass wrote into it (flushed) or the zeros it was cleared to, and
    // the held value is flushed too. The runs are cut where the read or the write index wraps.
    float* ring = ownDelay.ring;
    const int64_t mask = ownDelay.mask;
    const int64_t size = mask + 1;
    const int64_t read = ownDelay.read;
    const int64_t write = ownDelay.write;
    allpassKernel(in, &d, ring + (write & mask), out, 1, g, oneMinusG2, inFlushed, true);
    for (int64_t i = 1; i < n;) {
        const int64_t r = (read + i - 1) & mask;
        const int64_t w = (write + i) & mask;
        const int64_t m = std::min(n - i, std::min(size - r, size - w));
        allpassKernel(in + i, ring + r, ring + w, out + i, m, g, oneMinusG2, inFlushed, true);
        i += m;
    }
    ownDelay.write = (write + n) & mask;
    // The value held for the next block may be one written just now (a block as long as the loop).
    d = flushDenormal(ring[(read + n - 1) & mask]);
    ownDelay.read = (read + n) & mask;
}
