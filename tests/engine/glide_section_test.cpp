// The state-variable section that a glide runs a new design in takes a direct-form section's state
// and gives it back: taken over at the same design, it goes on with the outputs the direct form
// would have given, and handed back, the direct form goes on from there as if it had run all along.

#include "engine/biquad.h"
#include "engine/butter_filter.h"
#include "engine/glide_section.h"
#include "engine/pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::vector<float> noise(size_t n, uint32_t seed) {
    std::vector<float> x(n);
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
    }
    return x;
}

struct Design {
    std::string name;
    bool peak;      // an RBJ peaking band, else a two-pole Butterworth lowpass
    float hz, q, gain;
};

// gtest prints a parameter into the test's listed name; the design's own name keeps it stable.
void PrintTo(const Design& design, std::ostream* os) { *os << design.name; }

class GlideSectionHandOver : public ::testing::TestWithParam<Design> {};

// Runs the section s and a direct-form copy over x from position from on, and returns the largest
// difference relative to the signal.
template <typename Section> double largestDifference(Section& direct, CGlideSection& glide, const std::vector<float>& x,
                                                     size_t from, size_t to) {
    double worst = 0.0;
    for (size_t i = from; i < to; ++i) {
        float d = x[i];
        direct.process(&d, 1);
        const double g = glide.step(x[i]);
        worst = std::max(worst, std::fabs(g - double(d)));
    }
    return worst;
}

template <typename Section> void checkHandOver(Section& a, Section& b, CGlideSection& glide) {
    const std::vector<float> x = noise(6000, 7);
    // a and b run the same first 2000 samples; the section takes over a's history.
    std::vector<float> head(x.begin(), x.begin() + 2000), copy = head;
    a.process(head.data(), int64_t(head.size()));
    b.process(copy.data(), int64_t(copy.size()));
    glide.takeHistory(a);
    EXPECT_LT(largestDifference(b, glide, x, 2000, 4000), 1e-4);
    // Handed back to a, a runs on as b does.
    glide.giveHistory(a);
    double worst = 0.0;
    for (size_t i = 4000; i < x.size(); ++i) {
        float p = x[i], q = x[i];
        a.process(&p, 1);
        b.process(&q, 1);
        worst = std::max(worst, std::fabs(double(p) - double(q)));
    }
    EXPECT_LT(worst, 1e-4);
}

} // namespace

TEST_P(GlideSectionHandOver, KeepsTheOutputsThatFollow) {
    const Design d = GetParam();
    const float rate = 44100.0f;
    CGlideSection glide;
    if (d.peak) {
        CBiquad a, b;
        a.designPeak(rate, d.hz, d.q, d.gain);
        b.designPeak(rate, d.hz, d.q, d.gain);
        const double root = std::sqrt(double(d.gain)), k = 1.0 / (double(d.q) * root);
        glide.setDesign(std::tan(0.5 * double(a.getOmega())), k, 1.0, k * (root * root - 1.0), 0.0);
        checkHandOver(a, b, glide);
    } else {
        CButterFilter a, b;
        for (CButterFilter* f : {&a, &b}) {
            f->setType(CButterFilter::kLowpass);
            f->setSampleRate(rate);
            f->setCutoff(d.hz);
        }
        glide.setDesign(std::tan(kPi * d.hz / rate), a.getDamping(), 0.0, 0.0, 1.0);
        checkHandOver(a, b, glide);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, GlideSectionHandOver,
                         ::testing::Values(Design{"Lowpass40Hz", false, 40.0f, 0.0f, 0.0f},  // designed in double
                                           Design{"Lowpass1kHz", false, 1000.0f, 0.0f, 0.0f},
                                           Design{"Lowpass15kHz", false, 15000.0f, 0.0f, 0.0f},
                                           Design{"Peak20HzBoostQ10", true, 20.0f, 10.0f, 4.0f},
                                           Design{"Peak1kHzCut", true, 1000.0f, 1.0f, 0.25f},
                                           Design{"Peak12kHzBoost", true, 12000.0f, 2.0f, 4.0f}),
                         [](const ::testing::TestParamInfo<Design>& info) { return info.param.name; });
