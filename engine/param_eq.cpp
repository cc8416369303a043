/*
 * Stores equaliser parameters, turns them into biquad designs and runs the bands in series over a
 * block. setParam only stores and marks; update reads the marked bands and either designs the
 * biquad directly or hands the design to startFade. While a fade is on, fadeBand advances it from
 * within process, and finishFade gives design and history back to the biquad. glidingBands counts
 * the fades under way and decides whether process may use the filter row. init must come before
 * parameters are set.
 */
#include "engine/param_eq.h"

#include "engine/denormal.h"
#include "engine/filter_row.h"
#include "engine/nyquist_limit.h"
#include "engine/pi.h"

#include <algorithm>
#include <cmath>

CParamEq::CParamEq()
    : bandCount(0), bands(nullptr), firstParam(-1), minFrequency(0.0f), maxFrequency(0.0f), octaveSpan(0.0f),
      sampleRate(44100.0f), paramCount(0), params(nullptr), dirty(nullptr), anyDirty(false),
      initialised(false), referencePath(false), glides(nullptr), glidingBands(0), glidingOn(false) {}

CParamEq::~CParamEq() {
    releaseBands();
}

void CParamEq::releaseBands() {
    delete[] bands;
    delete[] params;
    delete[] dirty;
    delete[] glides;
    bands = nullptr;
    params = nullptr;
    dirty = nullptr;
    glides = nullptr;
    glidingBands = 0;
}

// May be called again: the old arrays go first. No band is marked dirty here, so the defaults
// reach the filters only through a forced update.
void CParamEq::init(int64_t numBands, int64_t firstParameter, float minimumHz, float maximumHz) {
    releaseBands();
    bandCount = numBands;
    bands = new CBiquad[static_cast<size_t>(numBands)];
    firstParam = firstParameter;
    minFrequency = minimumHz;
    maxFrequency = maximumHz;
    paramCount = kParamsPerBand * numBands;
    params = new float[static_cast<size_t>(paramCount)];
    dirty = new uint8_t[static_cast<size_t>(numBands)];
    glides = new BandGlide[static_cast<size_t>(numBands)];
    // In BandParam order. The gain is stored as a factor, so its neutral default is 1.0, not the
    // normalised 0.5.
    static const float defaults[kParamsPerBand] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    for (int64_t b = 0; b < numBands; ++b) {
        std::copy(defaults, defaults + kParamsPerBand, params + b * kParamsPerBand);
        dirty[b] = 0;
    }
    octaveSpan = eqOctaveSpan(minimumHz, maximumHz);
    initialised = true;
}

bool CParamEq::setParam(int64_t index, float value) {
    const int64_t i = index - firstParam;
    if (!initialised || i < 0 || i >= paramCount) return false;
    // With firstParam 10, index 17 gives i = 7: band 1, parameter 2, the gain. A normalised 0.75
    // is then stored as 4^0.5 = 2.
    const float stored = i % kParamsPerBand == kGain ? static_cast<float>(gainScale.toPlain(value)) : value;
    // An unchanged value leaves its band unmarked, so repeating it starts no fade.
    if (stored == params[i]) return true;
    params[i] = stored;
    dirty[i / kParamsPerBand] = 1;
    anyDirty = true;
    return true;
}

bool CParamEq::update(bool force, bool atOnce) {
    bool any = false;
    for (int64_t b = 0; b < bandCount; ++b) {
        if (!force && !dirty[b]) continue;
        dirty[b] = 0;
        any = true;
        const float* p = params + b * kParamsPerBand;
        const int64_t state = stepOf(p[kState]);
        // The floor keeps the square root in startFade above zero, since setPeakDesign divides by
        // it.
        const float gain = std::max(0.001f, p[kGain]);
        CBiquad& band = bands[b];
        if (state == kBell) {
            const float width = eqBandwidth(p[kBandwidth]);
            const float frequency = frequencyCurve<double>(p[kFrequency], minFrequency, octaveSpan);
            const float q = 1.0f / std::max(0.0001f, width);
            const Design design{frequency, q, gain};
            // Tested before glidingOn, so a fade under way runs on even if gliding has been
            // switched off since. Of several changes during a fade, only the latest is kept.
            if (glides[b].on && !atOnce) {
                glides[b].next = design; // after the fade under way
                continue;
            }
            // A fade needs a peaking filter already running to fade from. A band just switched on
            // is designed directly instead.
            if (glidingOn && !atOnce && band.getType() == CBiquad::kPeaking && !band.chainedStage() &&
                sampleRate > 0.0f) {
                startFade(b, design);
                continue;
            }
            // Ends the fade first, so that the band gets the section's history and the count of
            // gliding bands stays right.
            if (glides[b].on) finishFade(b);
            band.designPeak(sampleRate, frequency, q, gain);
            continue;
        }
        if (glides[b].on) finishFade(b);
        if (state == kOff) {
            band.switchOff();
            band.reset();
        } else {
            band.switchOff(); // off, but the filter keeps its history
        }
    }
    return any;
}

// root is the square root of the gain factor. A gain of 4 with q 1 gives root 2, k 0.5 and a
// fourth argument of 1.5; a gain of 1 makes that argument 0.
void CParamEq::setPeakDesign(CGlideSection& s, double omega, double q, double root) const {
    const double k = 1.0 / (q * root);
    s.setDesign(std::tan(0.5 * omega), k, 1.0, k * (root * root - 1.0), 0.0);
}

void CParamEq::startFade(int64_t b, const Design& design) {
    BandGlide& glide = glides[b];
    const CBiquad& band = bands[b];
    // Counts a band once, even if its fade is started again.
    if (!glide.on) ++glidingBands;
    glide.on = true;
    glide.position = 0;
    glide.to = design;
    glide.next = design;
    // The new design starts from rest, with the band's input history.
    glide.section.clear();
    glide.section.x0 = band.x0;
    glide.section.x1 = band.x1;
    glide.section.x2 = band.x2;
    const double f = limitToNyquist(design.frequency, sampleRate);
    setPeakDesign(glide.section, kTwoPi * f / static_cast<double>(sampleRate), design.q,
                  std::sqrt(static_cast<double>(design.gain)));
    // One weight serves all bands; each band keeps only its own position in it.
    weight.setTimes(kSettleMs, kFadeMs, sampleRate);
}

void CParamEq::fadeBand(int64_t b, float* samples, int64_t count) {
    constexpr int64_t kChunk = 64;
    BandGlide& glide = glides[b];
    CBiquad& band = bands[b];
    float old[kChunk];
    for (int64_t from = 0; from < count; from += kChunk) {
        const int64_t m = std::min(kChunk, count - from);
        float* block = samples + from;
        // The old design runs on a copy, because the section needs the same untouched input from
        // block.
        std::copy(block, block + m, old);
        band.process(old, m);
        for (int64_t i = 0; i < m; ++i) {
            // The section steps even while its weight is zero, so that it has settled before it is
            // heard.
            const float x = flushDenormal(static_cast<float>(glide.section.step(flushDenormal(block[i]))));
            const double w = weight.at(glide.position);
            if (glide.position < weight.total()) ++glide.position;
            const double mixed = w <= 0.0 ? old[i] : (w >= 1.0 ? x : (1.0 - w) * old[i] + w * x);
            block[i] = flushDenormal(static_cast<float>(mixed));
        }
    }
    // A fade ends only at the end of a block, with both filters run up to the same sample.
    // finishFade must precede startFade, which copies the band's input history into the new
    // section.
    if (glide.position >= weight.total()) {
        const Design next = glide.next;
        finishFade(b);
        if (next != glide.to) startFade(b, next);
    }
}

// Call only while the fade is on, or the count goes wrong. It ignores glide.next, so a caller that
// wants the later design must apply it afterwards.
void CParamEq::finishFade(int64_t b) {
    BandGlide& glide = glides[b];
    bands[b].designPeak(sampleRate, glide.to.frequency, glide.to.q, glide.to.gain);
    glide.section.giveHistory(bands[b]);
    glide.on = false;
    --glidingBands;
}

void CParamEq::settleFade(int64_t b) {
    const Design next = glides[b].next;
    finishFade(b);
    if (next != glides[b].to) bands[b].designPeak(sampleRate, next.frequency, next.q, next.gain);
}

void CParamEq::settleGlides() {
    for (int64_t b = 0; b < bandCount; ++b)
        if (glides[b].on) settleFade(b);
}

void CParamEq::process(float* samples, int64_t count) {
    // The row runs only the biquads, so a fading band needs the pass band by band.
    if (glidingBands > 0 || referencePath) {
        processByBands(samples, count);
        return;
    }
    CFilterRow row;
    row.addEqualiser(*this);
    if (row.overflows())
        processByBands(samples, count);
    else
        row.process(samples, count);
}

void CParamEq::processByBands(float* samples, int64_t count) {
    for (int64_t b = 0; b < bandCount; ++b) {
        // The fade is tested first: a fading band's biquad still holds the old design and would
        // run without its section.
        if (glides[b].on)
            fadeBand(b, samples, count);
        else if (bands[b].getType() != CBiquad::kOff)
            bands[b].process(samples, count);
    }
}

void CParamEq::reset() {
    for (int64_t b = 0; b < bandCount; ++b) {
        if (glides[b].on) {
            // Cleared before settleFade, so that the band is handed an empty history along with
            // its latest design.
            glides[b].section.clear();
            settleFade(b);
        }
        bands[b].reset();
    }
}
