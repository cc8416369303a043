/*
 * Sweeps a delay over a mono signal held in a ring. The ring is sized and silenced by prepare;
 * process then writes a whole block into it and replaces each sample by an interpolated read
 * behind the write index, at a distance set by the LFO table. The phase and the write index carry
 * over from block to block, so the sweep runs on without a break.
 */
#include "engine/mod_delay.h"

#include "engine/pi.h"

#include <cmath>

CModDelay::CModDelay()
    : lfoTable(nullptr), lfoSize(0), lfoMask(0), ring(nullptr), phase(0.0), phaseStep(0.0), depth(0.0),
      sampleRate(1.0), blockSize(0), maxDelay(0), writeIndex(0), ringLength(0), ringMask(0) {
    buildLfoTable(kLfoSize);
}

void CModDelay::buildLfoTable(int64_t n) {
    // 2 pi as the float constant, so the table matches a single-precision build of it.
    lfoStorage.resize(n, 1);
    lfoTable = lfoStorage.firstChannel();
    for (int64_t i = 0; i < n; ++i)
        lfoTable[i] = static_cast<float>(
            0.5 - 0.5 * std::cos(static_cast<double>(kTwoPiFloat) * static_cast<double>(i) / static_cast<double>(n)));
    lfoSize = n;
    lfoMask = n - 1;
}

void CModDelay::prepare() {
    maxDelay = static_cast<int64_t>(0.1 * sampleRate);
    // The block is written before it is read, so the ring needs room for it on top of the longest
    // delay: 48000 Hz and 512 frames need 4800 + 512 = 5312, which rounds up to 8192.
    int64_t length = 1;
    while (length < maxDelay + blockSize) length <<= 1;
    ringLength = length;
    ringMask = length - 1;
    ringStorage.resize(length, 1);
    ringStorage.clear();
    // Fetched again after the resize, as process reads through this pointer.
    ring = ringStorage.firstChannel();
    writeIndex = 0;
    phase = 0.0;
}

void CModDelay::reset() {
    ringStorage.clear();
    writeIndex = 0;
    phase = 0.0;
}

float CModDelay::lfoValue(double p) const {
    const int64_t i = static_cast<int64_t>(p);
    const double f = p - static_cast<double>(i);
    // The mask joins the table's end to its start: with 16384 entries, phase 16383.5 averages
    // entries 16383 and 0.
    return static_cast<float>(static_cast<double>(lfoTable[i & lfoMask]) * (1.0 - f) +
                              static_cast<double>(lfoTable[(i + 1) & lfoMask]) * f);
}

void CModDelay::wrapPhase() {
    const double size = static_cast<double>(lfoSize);
    // fmod keeps the sign, so a phase of -100 needs one table length added to become 16284.
    phase = std::fmod(phase, size);
    if (phase < 0.0) phase += size;
}

void CModDelay::process(float* buffer, int64_t count) {
    if (!ring || count <= 0) return;
    // The block goes in first, so a delay of 0 reads the sample itself.
    ringStorage.writeRing(buffer, count, writeIndex, 0);
    for (int64_t i = 0; i < count; ++i) {
        const double position =
            static_cast<double>(writeIndex) - static_cast<double>(lfoValue(phase)) * depth;
        // Positions may be negative, and floor keeps the fraction positive: -10.25 gives -11 and
        // 0.75, and in a ring of 8192 the mask turns -11 into 8181.
        const double floor = std::floor(position);
        const int64_t j = static_cast<int64_t>(floor);
        const double f = position - floor;
        buffer[i] = static_cast<float>(static_cast<double>(ring[j & ringMask]) * (1.0 - f) +
                                       static_cast<double>(ring[(j + 1) & ringMask]) * f);
        phase += phaseStep;
        writeIndex = (writeIndex + 1) & ringMask;
    }
    wrapPhase();
}
