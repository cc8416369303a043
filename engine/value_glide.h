#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// A value that moves to a new target in even steps, one per sample, over a set number of samples,
// after an optional wait. A new target while it moves starts from where it stands. Within a block,
// at(i) is the value at the block's sample i; advance moves it on by the block.
class CLinearGlide {
public:
    void setTarget(float newTarget, int64_t samples, int64_t waitFirst = 0) {
        if (newTarget == target) return;
        value = static_cast<double>(at(-1));
        target = newTarget;
        wait = std::max<int64_t>(0, waitFirst);
        left = std::max<int64_t>(1, samples);
        step = (static_cast<double>(target) - value) / static_cast<double>(left);
    }
    void settle() {
        value = target;
        left = 0;
        wait = 0;
    }
    bool isMoving() const { return left > 0; }
    float at(int64_t i) const {
        const int64_t k = i + 1 - wait;
        if (left == 0 || k >= left) return left == 0 ? static_cast<float>(value) : target;
        return k <= 0 ? static_cast<float>(value) : static_cast<float>(value + step * static_cast<double>(k));
    }
    void advance(int64_t n) {
        const int64_t waited = std::min(n, wait);
        wait -= waited;
        const int64_t m = n - waited;
        if (m >= left) {
            if (left > 0) settle();
        } else {
            value += step * static_cast<double>(m);
            left -= m;
        }
    }
    float getTarget() const { return target; }
    // The samples until the value has reached its target.
    int64_t remaining() const { return left > 0 ? wait + left : 0; }
    // Whether the value is above zero at any sample still to come.
    bool reachesAboveZero() const { return target > 0.0f || (left > 0 && value > 0.0); }

private:
    double value = 0.0;
    float target = 0.0f;
    double step = 0.0;
    int64_t wait = 0;
    int64_t left = 0;
};

// A gain that moves to a new factor evenly in decibels, one step per sample.
class CGainGlide {
public:
    void setTarget(float newTarget, int64_t samples) {
        if (newTarget == target) return;
        if (!(value > 0.0) || !(newTarget > 0.0f)) {
            target = newTarget;
            settle();
            return;
        }
        target = newTarget;
        left = std::max<int64_t>(1, samples);
        ratio = std::pow(static_cast<double>(target) / value, 1.0 / static_cast<double>(left));
    }
    void settle() {
        value = target;
        left = 0;
    }
    bool isMoving() const { return left > 0; }
    // y[i] *= the gain at sample i of the block, for every one of channels outputs; then the gain
    // moves on by the block.
    void apply(float* const* y, int64_t channels, int64_t n) {
        for (int64_t ch = 0; ch < channels; ++ch) {
            double gain = value;
            for (int64_t i = 0; i < n; ++i) {
                gain = i + 1 >= left ? static_cast<double>(target) : gain * ratio;
                y[ch][i] = static_cast<float>(static_cast<double>(y[ch][i]) * gain);
            }
        }
        if (n >= left) {
            settle();
        } else {
            value *= std::pow(ratio, static_cast<double>(n));
            left -= n;
        }
    }

private:
    double value = 1.0;
    float target = 1.0f;
    double ratio = 1.0;
    int64_t left = 0;
};
