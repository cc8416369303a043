// Every control that moves a filter, the distortion or the output gain glides to a new value: moved
// as a host automates it (one setParameter per block, between blocks), at any speed, it throws no
// thump and no click. Each case renders the built module with the control moved and with the
// control held at its start and at its end value, and measures three things in the window from the
// change to 0.45 s after it: the output's peak, the peak of its band above 8 kHz (clicks) and of its
// band below 100 Hz (thumps). Each must stay within its bound over the larger of the two held
// renders.
//
// BONGROVE_MEASURE_MODULE names another build of the module to measure instead (an older commit,
// say); every case's figures are printed either way.

#include "engine/param_eq.h"
#include "plugin/param_table.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

enum class Source { kHits, kSine };

struct Move {
    int32_t index;
    float from, to;
    float rampSeconds; // 0: a jump
};

struct GlideCase {
    std::string name;
    Move move;
    double rate;
    int32_t block;
    Source source;
    float after;                                   // seconds from the hit (or from 0.3 s into the sine)
    std::vector<std::pair<int32_t, float>> fixed;  // settings held throughout
    float highBound;                               // dB over the held renders for the 8 kHz band
    float lowBound = 1.0f;                         // and for the peak and the 100 Hz band
};

constexpr float kWindowAfter = 0.45f; // seconds measured after the change has ended
constexpr float kHitPeriod = 0.5f;
constexpr float kFirstHit = 0.05f;
constexpr float kSineChange = 0.3f; // the sine's change, within its held envelope

// A hit of peak 0.8 (a burst of noise dying away within some 100 ms) every half second; or a
// -12 dBFS 220 Hz sine from the start, which a low threshold and the longest hold keep open.
float sourceSample(Source source, int64_t frame, double rate) {
    const double t = static_cast<double>(frame) / rate;
    if (source == Source::kSine) return static_cast<float>(0.25 * std::sin(2.0 * M_PI * 220.0 * t));
    if (t < kFirstHit) return 0.0f;
    const double since = std::fmod(t - kFirstHit, kHitPeriod);
    // The same noise in every hit, at every rate: drawn from the hit's time in microseconds.
    uint32_t noise = static_cast<uint32_t>(since * 1e6) * 2654435761u;
    noise ^= noise >> 15;
    noise *= 2246822519u;
    noise ^= noise >> 13;
    const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    return static_cast<float>(0.8 * std::exp(-since / 0.02) * white);
}

double changeTime(const GlideCase& c) {
    return c.source == Source::kSine ? kSineChange + c.after : kFirstHit + kHitPeriod + c.after;
}

// The left output of the module with the control moved (held false) or held at one value.
struct Render {
    std::vector<float> out;
    int64_t windowStart = 0, windowEnd = 0;
    bool finite = true;
};

std::string modulePath() {
    const char* other = std::getenv("BONGROVE_MEASURE_MODULE");
    return other && *other ? other : TestHost::defaultModulePath();
}

Render render(const GlideCase& c, bool moved, float heldValue) {
    TestHost host;
    Render r;
    if (!host.load(modulePath())) {
        ADD_FAILURE() << "the module did not load";
        return r;
    }
    host.recordCalls = false;
    host.start(static_cast<float>(c.rate), c.block);
    if (c.source == Source::kSine) {
        // All wet: the dry sine would sum with the processed one at the phase the filters set, so
        // that some settings between the two held ones are louder than both, held as they are.
        host.setParameter(kThresh, 0.1f);
        host.setParameter(kHold, 1.0f);
        host.setParameter(kDryWet, 1.0f);
    }
    for (const auto& f : c.fixed) host.setParameter(f.first, f.second);
    host.setParameter(c.move.index, moved ? c.move.from : heldValue);

    const double start = changeTime(c);
    const double end = start + c.move.rampSeconds;
    const int64_t total = static_cast<int64_t>((end + kWindowAfter + 0.05) * c.rate);
    std::vector<float> in(static_cast<size_t>(c.block)), left(in.size()), right(in.size());
    int64_t firstChange = -1, lastChange = -1;
    for (int64_t pos = 0; pos < total; pos += c.block) {
        const double t = static_cast<double>(pos) / c.rate;
        if (moved && t >= start && lastChange < 0) {
            const double along = c.move.rampSeconds > 0.0f ? (t - start) / c.move.rampSeconds : 1.0;
            const float value = along >= 1.0 ? c.move.to
                                             : c.move.from + (c.move.to - c.move.from) * static_cast<float>(along);
            host.setParameter(c.move.index, value);
            if (firstChange < 0) firstChange = pos;
            if (along >= 1.0) lastChange = pos;
        }
        for (int32_t i = 0; i < c.block; ++i) in[static_cast<size_t>(i)] = sourceSample(c.source, pos + i, c.rate);
        host.process(in, in, left, right);
        for (float s : left)
            if (!std::isfinite(s)) r.finite = false;
        r.out.insert(r.out.end(), left.begin(), left.end());
    }
    if (!moved) {
        // Held renders are measured in the window of the moved one, which starts at the first block
        // boundary at or after the change.
        firstChange = static_cast<int64_t>(std::ceil(start * c.rate / c.block)) * c.block;
        lastChange = static_cast<int64_t>(std::ceil(end * c.rate / c.block)) * c.block;
    }
    r.windowStart = firstChange;
    r.windowEnd = std::min<int64_t>(lastChange + static_cast<int64_t>(kWindowAfter * c.rate),
                                    static_cast<int64_t>(r.out.size()));
    return r;
}

// A second-order Butterworth section in double precision, highpass or lowpass.
std::vector<double> butterworth(const std::vector<float>& x, double rate, double hz, bool highpass) {
    const double w = 2.0 * M_PI * hz / rate, alpha = std::sin(w) / (2.0 * M_SQRT1_2), c = std::cos(w);
    const double a0 = 1.0 + alpha;
    const double b0 = (highpass ? (1.0 + c) : (1.0 - c)) / 2.0 / a0;
    const double b1 = (highpass ? -(1.0 + c) : (1.0 - c)) / a0;
    const double b2 = b0, a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double v = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x[i];
        y2 = y1;
        y1 = v;
        y[i] = v;
    }
    return y;
}

struct Measures {
    double peak = 0, high = 0, low = 0;
};

Measures measure(const Render& r, double rate, int64_t from, int64_t to) {
    const std::vector<double> high = butterworth(r.out, rate, 8000.0, true);
    const std::vector<double> low = butterworth(r.out, rate, 100.0, false);
    Measures m;
    for (int64_t i = from; i < to; ++i) {
        m.peak = std::max(m.peak, std::fabs(double(r.out[size_t(i)])));
        m.high = std::max(m.high, std::fabs(high[size_t(i)]));
        m.low = std::max(m.low, std::fabs(low[size_t(i)]));
    }
    return m;
}

double decibelsOver(double moved, double held) {
    return 20.0 * std::log10(std::max(moved, 1e-12) / std::max(held, 1e-12));
}

// The table. Damping across hit offsets, ramp lengths, block sizes, rates, both lowpass types and
// both sources; then the lowpass type, an equaliser band, the drive, the distortion position and the
// output gain. Unoptimised builds (the sanitizer run) take two of the rate and block pairs.
std::vector<GlideCase> cases() {
    std::vector<GlideCase> table;
    const float eqGainTop = 1.0f; // factor 4, +12 dB
#ifdef NDEBUG
    const std::vector<std::pair<double, int32_t>> formats = {{44100, 64},  {44100, 512}, {44100, 2048},
                                                             {96000, 64},  {96000, 512}, {96000, 2048}};
#else
    const std::vector<std::pair<double, int32_t>> formats = {{44100, 512}, {96000, 2048}};
#endif
    for (const auto& format : formats) {
        const double rate = format.first;
        const int32_t block = format.second;
        const std::string tag = std::to_string(int(rate)) + "Hz_" + std::to_string(block) + "_";
        for (float lowpass : {0.0f, 1.0f}) {
            const std::string lp = lowpass > 0.5f ? "fourPole_" : "twoPole_";
            const std::vector<std::pair<int32_t, float>> fixed = {{kLpType, lowpass}};
            auto add = [&](const std::string& name, Move move, Source source, float after) {
                table.push_back({"Damping_" + tag + lp + name, move, rate, block, source, after, fixed, 6.0f});
            };
            for (float after : {0.0f, 0.052f, 0.13f, 0.26f, 0.48f}) {
                const std::string ms = std::to_string(int(after * 1000.0f + 0.5f)) + "ms";
                add("hits_closed_at_" + ms, {kDamping, 0.0f, 1.0f, 0.0f}, Source::kHits, after);
            }
            for (float after : {0.0f, 0.052f, 0.26f})
                add("hits_opened_at_" + std::to_string(int(after * 1000.0f + 0.5f)) + "ms",
                    {kDamping, 1.0f, 0.0f, 0.0f}, Source::kHits, after);
            add("hits_closed_over_20ms", {kDamping, 0.0f, 1.0f, 0.02f}, Source::kHits, 0.052f);
            add("hits_closed_over_100ms", {kDamping, 0.0f, 1.0f, 0.1f}, Source::kHits, 0.052f);
            add("hits_closed_over_2s", {kDamping, 0.0f, 1.0f, 2.0f}, Source::kHits, 0.052f);
            add("sine_closed", {kDamping, 0.0f, 1.0f, 0.0f}, Source::kSine, 0.0f);
            add("sine_opened", {kDamping, 1.0f, 0.0f, 0.0f}, Source::kSine, 0.0f);
            add("sine_closed_over_200ms", {kDamping, 0.0f, 1.0f, 0.2f}, Source::kSine, 0.0f);
            add("sine_opened_over_20ms", {kDamping, 1.0f, 0.0f, 0.02f}, Source::kSine, 0.0f);
        }
    }
    table.push_back({"Damping_44100Hz_512_twoPole_allWet_hits_closed_at_52ms", {kDamping, 0.0f, 1.0f, 0.0f}, 44100,
                     512, Source::kHits, 0.052f, {{kDryWet, 1.0f}}, 6.0f});

    // The rest at 44.1 kHz, in 512- and 2048-frame blocks, on hits and on the sine.
    struct Other {
        std::string name;
        Move move;
        std::vector<std::pair<int32_t, float>> fixed;
        float highBound;
    };
    const int32_t band = eqParam(1, CParamEq::kFrequency) - 1; // the second band's first parameter
    const float after = 3.0f / 128.0f;
    const std::vector<Other> others = {
        {"LpType_twoToFour", {kLpType, 0.0f, 1.0f, 0.0f}, {}, 6.0f},
        {"LpType_fourToTwo", {kLpType, 1.0f, 0.0f, 0.0f}, {}, 6.0f},
        {"LpType_twoToFour_at2500Hz", {kLpType, 0.0f, 1.0f, 0.0f}, {{kDamping, 0.5f}}, 6.0f},
        {"EqFrequency_up", {band + CParamEq::kFrequency, 0.0f, 1.0f, 0.0f},
         {{kDamping, 0.0f}, {band + CParamEq::kGain, eqGainTop}}, 6.0f},
        {"EqFrequency_down", {band + CParamEq::kFrequency, 1.0f, 0.0f, 0.0f},
         {{kDamping, 0.0f}, {band + CParamEq::kGain, eqGainTop}}, 6.0f},
        {"EqGain_up", {band + CParamEq::kGain, 0.0f, 1.0f, 0.0f}, {{kDamping, 0.0f}}, 6.0f},
        {"EqGain_down", {band + CParamEq::kGain, 1.0f, 0.0f, 0.0f}, {{kDamping, 0.0f}}, 6.0f},
        {"EqBandwidth_wider", {band + CParamEq::kBandwidth, 0.0f, 1.0f, 0.0f},
         {{kDamping, 0.0f}, {band + CParamEq::kGain, eqGainTop}}, 6.0f},
        {"EqBandwidth_narrower", {band + CParamEq::kBandwidth, 1.0f, 0.0f, 0.0f},
         {{kDamping, 0.0f}, {band + CParamEq::kGain, eqGainTop}}, 6.0f},
        {"Drive_up", {kDistortion, 0.1f, 0.9f, 0.0f}, {{kDamping, 0.0f}, {kDistPost, after}}, 6.0f},
        {"Drive_down", {kDistortion, 0.9f, 0.1f, 0.0f}, {{kDamping, 0.0f}, {kDistPost, after}}, 6.0f},
        {"Drive_on", {kDistortion, 0.0f, 0.6f, 0.0f}, {{kDamping, 0.0f}, {kDistPost, after}}, 6.0f},
        {"Drive_up_over_200ms", {kDistortion, 0.1f, 0.9f, 0.2f}, {{kDamping, 0.0f}, {kDistPost, after}}, 6.0f},
        {"Position_offToAfterEq", {kDistPost, 0.0f, after, 0.0f}, {{kDamping, 0.0f}, {kDistortion, 0.6f}}, 6.0f},
        {"Position_afterEqToOff", {kDistPost, after, 0.0f, 0.0f}, {{kDamping, 0.0f}, {kDistortion, 0.6f}}, 6.0f},
        {"Position_offToBeforeReverb", {kDistPost, 0.0f, 1.0f / 128.0f, 0.0f}, {{kDamping, 0.0f}, {kDistortion, 0.6f}},
         6.0f},

        {"Position_afterReverbToAfterEq", {kDistPost, 2.0f / 128.0f, after, 0.0f},
         {{kDamping, 0.0f}, {kDistortion, 0.6f}}, 6.0f},
        {"OutGain_up", {kOutGain, 0.0f, 1.0f, 0.0f}, {}, 20.0f},
        {"OutGain_down", {kOutGain, 1.0f, 0.0f, 0.0f}, {}, 20.0f},
        {"OutGain_up_over_2s", {kOutGain, 0.0f, 1.0f, 2.0f}, {}, 20.0f},
    };
    // A move across the reverb: the reverb still holds the input distorted before it, which the
    // distortion after it distorts again until that has died away (the fade itself adds no click:
    // a jump gives some 8 dB more). Bounded at what the fade gives, so that a fault in it shows.
    const Other acrossReverb = {"Position_beforeToAfterReverb", {kDistPost, 1.0f / 128.0f, 2.0f / 128.0f, 0.0f},
                                {{kDamping, 0.0f}, {kDistortion, 0.6f}}, 24.0f};
    for (Source source : {Source::kHits, Source::kSine}) {
        GlideCase c{acrossReverb.name + (source == Source::kHits ? "_hits" : "_sine"), acrossReverb.move, 44100, 512,
                    source, source == Source::kHits ? 0.052f : 0.0f, acrossReverb.fixed, acrossReverb.highBound};
        c.lowBound = 4.0f;
        table.push_back(c);
    }
    for (int32_t block : {512, 2048})
        for (Source source : {Source::kHits, Source::kSine})
            for (const Other& o : others) {
                const std::string name = o.name + "_" + std::to_string(block) + (source == Source::kHits ? "_hits" : "_sine");
                table.push_back({name, o.move, 44100, block, source, source == Source::kHits ? 0.052f : 0.0f, o.fixed,
                                 o.highBound});
            }
    return table;
}

class Glide : public ::testing::TestWithParam<GlideCase> {};

std::string caseName(const ::testing::TestParamInfo<GlideCase>& info) {
    return info.param.name;
}

} // namespace

TEST_P(Glide, StaysWithinTheHeldRenders) {
    const GlideCase& c = GetParam();
    const Render moved = render(c, true, 0.0f);
    const Render atStart = render(c, false, c.move.from);
    const Render atEnd = render(c, false, c.move.to);
    ASSERT_GT(moved.windowEnd, moved.windowStart);
    EXPECT_TRUE(moved.finite && atStart.finite && atEnd.finite);

    const Measures m = measure(moved, c.rate, moved.windowStart, moved.windowEnd);
    const Measures s = measure(atStart, c.rate, moved.windowStart, moved.windowEnd);
    const Measures e = measure(atEnd, c.rate, moved.windowStart, moved.windowEnd);
    const double peak = decibelsOver(m.peak, std::max(s.peak, e.peak));
    const double high = decibelsOver(m.high, std::max(s.high, e.high));
    const double low = decibelsOver(m.low, std::max(s.low, e.low));
    std::printf("%-64s peak %+7.2f dB   8k %+7.2f dB   100Hz %+7.2f dB   (peak %.3f)\n", c.name.c_str(), peak,
                high, low, m.peak);
    EXPECT_LE(peak, c.lowBound);
    EXPECT_LE(low, c.lowBound);
    EXPECT_LE(high, c.highBound);
}

INSTANTIATE_TEST_SUITE_P(EveryControl, Glide, ::testing::ValuesIn(cases()), caseName);
