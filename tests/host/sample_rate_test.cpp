// The built plug-in at every sample rate a host may run: ten seconds of hits, with the default
// settings and with every filter at the far end of its range, give finite output well below the
// level at which a filter has run away.

#include "chunk_util.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

namespace {

enum : int { kDamping = 1, kDensity = 8, kFirstEq = 26, kLpType = 54, kParamCount = 55 };

// A hit (a 180 Hz burst of peak 0.8 dying away within some 50 ms) every quarter of a second.
float hitTrain(int64_t frame, double rate) {
    const double t = std::fmod(static_cast<double>(frame) / rate, 0.25);
    return static_cast<float>(0.8 * std::exp(-t / 0.01) * std::cos(2.0 * M_PI * 180.0 * t));
}

// The largest output sample of ten seconds of hits, or infinity for any output that is not finite.
float peakOfTenSeconds(TestHost& host, double rate) {
    host.recordCalls = false;
    std::vector<float> in(512), outL(512), outR(512);
    const int64_t total = static_cast<int64_t>(10.0 * rate);
    float peak = 0.0f;
    for (int64_t pos = 0; pos < total; pos += 512) {
        for (int64_t i = 0; i < 512; ++i) in[static_cast<size_t>(i)] = hitTrain(pos + i, rate);
        host.process(in, in, outL, outR);
        for (size_t i = 0; i < 512; ++i) {
            if (!std::isfinite(outL[i]) || !std::isfinite(outR[i])) return INFINITY;
            peak = std::max({peak, std::fabs(outL[i]), std::fabs(outR[i])});
        }
    }
    return peak;
}

// The settings of one run: the defaults, or every equaliser band at its top frequency and gain with
// Q 10, the damping open and full density, with the two-pole or the four-pole damping lowpass.
enum class Settings { kDefault, kExtremeTwoPole, kExtremeFourPole };

void applyExtremeSettings(TestHost& host, double rate, float lowpass) {
    std::vector<float> values;
    for (int i = 0; i < kParamCount; ++i) values.push_back(host.getParameter(i));
    for (int band = 0; band < 5; ++band) {
        values[kFirstEq + 5 * band + 1] = 1.0f; // 20 kHz
        values[kFirstEq + 5 * band + 2] = 1.0f; // factor 4
        values[kFirstEq + 5 * band + 3] = 0.0f; // Q 10
    }
    values[kDamping] = 0.0f; // 20 kHz
    values[kDensity] = 1.0f;
    values[kLpType] = lowpass;
    const std::vector<uint8_t> chunk = makeChunk(values, static_cast<uint32_t>(rate));
    ASSERT_EQ(host.setChunk(chunk), static_cast<VstIntPtr>(chunk.size()));
}

class SampleRate : public ::testing::TestWithParam<std::tuple<double, Settings>> {};

std::string runName(const ::testing::TestParamInfo<std::tuple<double, Settings>>& info) {
    static const char* const names[] = {"Default", "ExtremeTwoPole", "ExtremeFourPole"};
    return std::to_string(static_cast<int>(std::get<0>(info.param))) + "_" +
           names[static_cast<int>(std::get<1>(info.param))];
}

} // namespace

TEST_P(SampleRate, TenSecondsOfHitsStayBounded) {
    const double rate = std::get<0>(GetParam());
    const Settings settings = std::get<1>(GetParam());
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(static_cast<float>(rate), 512);
    if (settings != Settings::kDefault)
        applyExtremeSettings(host, rate, settings == Settings::kExtremeFourPole ? 1.0f : 0.0f);
    const float peak = peakOfTenSeconds(host, rate);
    EXPECT_LT(peak, 8.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryRate, SampleRate,
                         ::testing::Combine(::testing::Values(8000.0, 11025.0, 22050.0, 44100.0, 48000.0,
                                                              88200.0, 96000.0, 100000.0, 120000.0, 176400.0,
                                                              192000.0, 384000.0),
                                            ::testing::Values(Settings::kDefault, Settings::kExtremeTwoPole,
                                                              Settings::kExtremeFourPole)),
                         runName);
