#include "engine/allpass.h"

#include <algorithm>

CAllpass::CAllpass() : inner(&ownDelay), g(0.0f), oneMinusG2(1.0f), d(0.0f), sampleRate(0.0f) {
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
