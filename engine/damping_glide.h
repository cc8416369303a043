#pragma once

#include "engine/butter_filter.h"
#include "engine/glide_section.h"

#include <cstdint>

// The damping lowpass's moves: a new cutoff or a switch between the two-pole and the four-pole
// lowpass cross-fades from the filter as it runs to the new design instead of jumping. The old
// filter runs on as it is; the new one runs in state-variable sections (glide_section.h) that start
// from the old one's state; once the fade is over, the new design goes into the filters with the
// history the sections made, and they run on from it. A cross-fade between two filters that each
// hold their design gives at every moment a mix of two outputs, each as it sounds held; a moving
// design would pass through the settings between them, and a cutoff swept fast across a tone
// shifts its pitch downwards, into the low band. A change made while a fade runs follows when it
// has ended, from there.
class CDampingGlide {
public:
    enum Type : int64_t { kTwoPole = 0, kFourPole = 1 };
    static constexpr double kSettleMs = 10.0; // the new filter runs unheard
    static constexpr double kFadeMs = 20.0;   // then the output fades over to it

    // The filters stay their owner's; the four-pole one has its chained stage.
    CDampingGlide(CButterFilter& twoPole, CButterFilter& fourPole) : two(twoPole), four(fourPole) {}

    // After the filters' own rate: any move is dropped, the filters designed at the latest setting.
    void setSampleRate(double hz);
    // The cutoff (Hz) both filters take.
    void setCutoff(float hz);
    // The type to run; types other than the two lowpasses switch at once.
    void setType(int64_t type);

    bool isGliding() const { return fading; }
    // While gliding: the block through the fade.
    void process(float* samples, int64_t n);
    // The latest setting takes effect now, with the history as it stands.
    void settle();
    // Any move is dropped with the filters' history (cleared by their owner).
    void cancel();

private:
    CButterFilter& two;
    CButterFilter& four;
    double rate = 0.0;
    float cutoff = 0.0f; // the design the filters run, and a fade's start
    int64_t type = kTwoPole;
    float wantCutoff = 0.0f; // the latest setting
    int64_t wantType = kTwoPole;

    bool fading = false;
    float fadeCutoff = 0.0f;
    int64_t fadeType = kTwoPole;
    int64_t position = 0;
    CFadeWeight weight;
    CGlideSection sections[2]; // the new design's, in the order the filter runs its stages
    int sectionCount = 0;

    bool canFade() const { return rate > 0.0 && four.chainedStage() != nullptr; }
    static bool isLowpass(int64_t t) { return t == kTwoPole || t == kFourPole; }
    double prewarped(float hz) const;
    void designAtRest();
    void startFade();
    void endFade();
    void runOld(float* samples, int64_t n);
};
