/*
 * Moves a lowpass to a new design by running old and new side by side and mixing them. Three pairs
 * of settings keep the steps apart: cutoff and type are what the filters run, fadeCutoff and
 * fadeType are where the current fade goes, and wantCutoff and wantType are the latest request.
 * The filters must not be redesigned during a fade, so the setters then only note the request, and
 * process picks it up when the fade ends.
 */
#include "engine/damping_glide.h"

#include "engine/denormal.h"
#include "engine/nyquist_limit.h"
#include "engine/pi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// This is 1 / k of CButterFilter's design, so the sections and the filters agree on the cutoff; a
// quarter of the rate gives 1.
double CDampingGlide::prewarped(float hz) const {
    const double fc = limitToNyquist(std::max(1.0f, hz), rate);
    return std::tan(kPi * fc / rate);
}

void CDampingGlide::setSampleRate(double hz) {
    rate = hz;
    weight.setTimes(kSettleMs, kFadeMs, hz);
    cancel();
}

void CDampingGlide::designAtRest() {
    two.setCutoff(cutoff);
    four.setCutoff(cutoff);
}

void CDampingGlide::setCutoff(float hz) {
    wantCutoff = std::max(1.0f, hz);
    if (!canFade()) {
        cutoff = wantCutoff;
        designAtRest();
        return;
    }
    if (!fading && wantCutoff != cutoff) startFade();
}

void CDampingGlide::setType(int64_t newType) {
    wantType = newType;
    if (!canFade() || !isLowpass(newType) || !isLowpass(type)) {
        // A type outside the two lowpasses has no sections to fade with, so a running fade is cut
        // short and the request applied directly.
        settle();
        return;
    }
    if (!fading && wantType != type) startFade();
}

void CDampingGlide::startFade() {
    fading = true;
    position = 0;
    fadeCutoff = wantCutoff;
    fadeType = wantType;
    // The running filter's state, in the sections' terms at its own design.
    const double gOld = prewarped(cutoff);
    CGlideSection old[2];
    if (type == kFourPole) {
        old[0].setDesign(gOld, four.chainedStage()->getDamping(), 0.0, 0.0, 1.0);
        old[0].takeHistory(*four.chainedStage());
        old[1].setDesign(gOld, four.getDamping(), 0.0, 0.0, 1.0);
        old[1].takeHistory(four);
    } else {
        old[0].setDesign(gOld, two.getDamping(), 0.0, 0.0, 1.0);
        old[0].takeHistory(two);
    }
    // The new design starts from it: below the cutoff, where a lowpass's state lies, each section
    // of the one holds about what a section of the other holds.
    const double gNew = prewarped(fadeCutoff);
    if (fadeType == kFourPole) {
        sectionCount = 2;
        if (type == kFourPole) {
            sections[0] = old[0];
            sections[1] = old[1];
        } else {
            sections[0] = sections[1] = old[0];
            // The second section is fed by the first, so its input history is the first's output
            // history. Only two outputs are kept, so the older one fills two places.
            sections[1].x0 = static_cast<float>(old[0].y1);
            sections[1].x1 = static_cast<float>(old[0].y2);
            sections[1].x2 = static_cast<float>(old[0].y2);
        }
        sections[0].setDesign(gNew, four.chainedStage()->getDamping(), 0.0, 0.0, 1.0);
        sections[1].setDesign(gNew, four.getDamping(), 0.0, 0.0, 1.0);
    } else {
        sectionCount = 1;
        // Going from four poles to two, the last stage's state is kept because its output is what
        // was heard, but its input history comes from the first stage, since the single section
        // will see the raw input.
        sections[0] = type == kFourPole ? old[1] : old[0];
        if (type == kFourPole) {
            sections[0].x0 = old[0].x0;
            sections[0].x1 = old[0].x1;
            sections[0].x2 = old[0].x2;
        }
        sections[0].setDesign(gNew, two.getDamping(), 0.0, 0.0, 1.0);
    }
}

void CDampingGlide::runOld(float* samples, int64_t n) {
    if (type == kFourPole)
        four.process(samples, n);
    else
        two.process(samples, n);
}

void CDampingGlide::process(float* samples, int64_t n) {
    constexpr int64_t kChunk = 64;
    float old[kChunk];
    for (int64_t from = 0; from < n; from += kChunk) {
        const int64_t m = std::min(kChunk, n - from);
        float* block = samples + from;
        // The filters work in place and the new sections need the same input, so the old path gets
        // a copy.
        std::memcpy(old, block, sizeof(float) * static_cast<size_t>(m));
        runOld(old, m);
        for (int64_t i = 0; i < m; ++i) {
            float x = flushDenormal(block[i]);
            for (int s = 0; s < sectionCount; ++s) x = flushDenormal(static_cast<float>(sections[s].step(x)));
            const double w = weight.at(position);
            if (position < weight.total()) ++position;
            // At either end of the fade one signal is taken alone, so it passes without rounding
            // from the mix.
            const double mixed = w <= 0.0 ? old[i] : (w >= 1.0 ? x : (1.0 - w) * old[i] + w * x);
            block[i] = flushDenormal(static_cast<float>(mixed));
        }
    }
    // Checked after the whole block, so the filters are redesigned only between blocks; until then
    // position stays at the total. A request made meanwhile starts its own fade from the filters
    // as endFade leaves them.
    if (position >= weight.total()) {
        endFade();
        if (wantCutoff != cutoff || wantType != type) startFade();
    }
}

void CDampingGlide::endFade() {
    fading = false;
    cutoff = fadeCutoff;
    type = fadeType;
    designAtRest();
    if (type == kFourPole) {
        sections[0].giveHistory(*four.chainedStage());
        sections[1].giveHistory(four);
    } else {
        sections[0].giveHistory(two);
    }
}

// Cuts a running fade short at its target first, so the filters receive the sections' history
// before the latest request redesigns them.
void CDampingGlide::settle() {
    if (fading) endFade();
    if (wantCutoff != cutoff || wantType != type) {
        cutoff = wantCutoff;
        type = wantType;
        designAtRest();
    }
}

void CDampingGlide::cancel() {
    fading = false;
    cutoff = wantCutoff;
    type = wantType;
    if (rate > 0.0) designAtRest();
}
