#pragma once

#include "engine/param_scale.h"
#include "engine/value_glide.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The distortion's moves: its drive follows a per-sample glide, and a change of its place in the
// chain fades it out where it was, then in where it goes (at a place, x + amount (curve(x) - x)).
// The owner runs its own distortion while nothing moves, and this one's while anything does.
class CDistortionGlide {
public:
    static constexpr int kPlaces = 4; // 0 (nowhere) and the three places in the chain
    static constexpr double kDriveGlideMs = 10.0;
    static constexpr double kPlaceFadeMs = 10.0;

    void setSampleRate(double hz) {
        driveSamples = std::llround(kDriveGlideMs * hz / 1000.0);
        placeSamples = std::llround(kPlaceFadeMs * hz / 1000.0);
        settle();
    }
    // The drive k of the curve; 0 with the distortion off (the curve's limit there is the identity).
    void setDrive(float k) { drive.setTarget(k, driveSamples); }
    // The place the distortion goes to; any other number puts it nowhere. It fades out where it
    // was before it fades in where it goes: both at once would distort the signal twice.
    void setPlace(int64_t place) {
        int64_t out = 0;
        for (int p = 1; p < kPlaces; ++p) {
            if (p == place) continue;
            amount[p].setTarget(0.0f, placeSamples);
            out = std::max(out, amount[p].remaining());
        }
        if (place > 0 && place < kPlaces) amount[place].setTarget(1.0f, placeSamples, out);
    }
    bool isMoving() const {
        bool moving = drive.isMoving();
        for (int p = 1; p < kPlaces; ++p) moving = moving || amount[p].isMoving();
        return moving;
    }
    // Whether the distortion acts at the place in the block to come while moving.
    bool actsAt(int64_t place) const {
        return place > 0 && place < kPlaces && amount[place].reachesAboveZero() && drive.reachesAboveZero();
    }
    // The block's samples through the distortion at the place, as the moves stand at each sample.
    void process(int64_t place, float* samples, int64_t n) const {
        if (!actsAt(place)) return;
        const CLinearGlide& share = amount[place];
        for (int64_t i = 0; i < n; ++i) {
            const float a = share.at(i);
            const float k = drive.at(i);
            if (!(a > 0.0f) || !(k > 1e-6f)) continue;
            const float norm = distortionNormalisation(k);
            const float x = samples[i];
            samples[i] = x + a * (distortionCurve(x, k, norm) - x);
        }
    }
    // The moves go on by the block.
    void advance(int64_t n) {
        drive.advance(n);
        for (int p = 1; p < kPlaces; ++p) amount[p].advance(n);
    }
    void settle() {
        drive.settle();
        for (int p = 1; p < kPlaces; ++p) amount[p].settle();
    }

private:
    CLinearGlide drive;
    CLinearGlide amount[kPlaces];
    int64_t driveSamples = 441;
    int64_t placeSamples = 441;
};
