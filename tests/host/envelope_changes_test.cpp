// An envelope setting changed while hits' envelopes run, through the built module: the running
// envelopes finish as they began and the next hit's envelope runs on the new setting. Each case
// renders three instances on the same hits: one changed while the first two hits' envelopes run,
// one never changed, one given the new value before the first block. The first must give the
// second's samples up to the third hit and the third's samples from the third hit on, bit for bit
// (the effect chain does not depend on the envelopes, so the envelopes alone tell them apart).

#include "plugin/param_table.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr float kRate = 44100.0f;
constexpr VstInt32 kBlock = 512;
// Two hits close together, then one after the longest envelope (3.25 s) has ended.
constexpr double kHits[] = {0.05, 0.2, 3.6};
constexpr double kSeconds = 4.5;
constexpr double kChangeAt = 0.3; // within both running envelopes

float source(int64_t frame) {
    const double t = static_cast<double>(frame) / kRate;
    for (double hit : kHits) {
        const double since = t - hit;
        if (since < 0.0 || since > 0.1) continue;
        uint32_t noise = static_cast<uint32_t>(frame) * 2654435761u;
        noise ^= noise >> 15;
        noise *= 2246822519u;
        noise ^= noise >> 13;
        const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        return static_cast<float>(0.8 * std::exp(-since / 0.02) * white);
    }
    return 0.0f;
}

enum class When { kWhileRunning, kNever, kBefore };

// The left output; the setting is changed between blocks.
std::vector<float> render(int32_t index, float value, When when) {
    TestHost host;
    if (!host.load()) return {};
    host.recordCalls = false;
    host.setTempo(120.0);
    host.start(kRate, kBlock);
    if (when == When::kBefore) host.setParameter(index, value);
    const int64_t frames = static_cast<int64_t>(kSeconds * kRate) / kBlock * kBlock;
    const int64_t changeFrame = static_cast<int64_t>(kChangeAt * kRate);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock), out;
    for (int64_t pos = 0; pos < frames; pos += kBlock) {
        if (when == When::kWhileRunning && pos <= changeFrame && changeFrame < pos + kBlock)
            host.setParameter(index, value);
        for (VstInt32 i = 0; i < kBlock; ++i) in[static_cast<size_t>(i)] = source(pos + i);
        host.process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
        out.insert(out.end(), outL.begin(), outL.end());
    }
    host.close();
    return out;
}

// The first sample from `from` on at which the two differ, or the end.
size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b, size_t from, size_t to) {
    size_t i = from;
    while (i < to && std::memcmp(&a[i], &b[i], sizeof(float)) == 0) ++i;
    return i;
}

struct Change {
    const char* name;
    int32_t index;
    float value;
};

} // namespace

TEST(EnvelopeChanges, RunningEnvelopesKeepTheirSettingsAndTheNextHitTakesTheNewOnes) {
    const Change changes[] = {
        {"longer attack", kAttack, 0.6f},        {"shorter release", kRelease, 0.2f},
        {"longer release", kRelease, 0.9f},      {"hold", kHold, 0.3f},
        {"steep attack slope", kAttackSlope, 0.95f}, {"release slope", kReleaseSlope, 0.1f},
    };
    const size_t third = static_cast<size_t>(kHits[2] * kRate);
    for (const Change& c : changes) {
        const std::vector<float> changed = render(c.index, c.value, When::kWhileRunning);
        const std::vector<float> never = render(c.index, c.value, When::kNever);
        const std::vector<float> before = render(c.index, c.value, When::kBefore);
        ASSERT_FALSE(changed.empty()) << c.name;
        ASSERT_EQ(changed.size(), never.size()) << c.name;
        ASSERT_EQ(changed.size(), before.size()) << c.name;
        const size_t end = changed.size();
        const size_t early = firstDifference(changed, never, 0, third);
        EXPECT_EQ(early, third) << c.name << ": sample " << early << " is " << changed[early] << ", unchanged "
                                << never[early];
        const size_t late = firstDifference(changed, before, third, end);
        EXPECT_EQ(late, end) << c.name << ": sample " << late << " is " << changed[late] << ", set before "
                             << before[late];
        // The setting makes a difference in both parts, so that the comparisons above mean something.
        EXPECT_LT(firstDifference(changed, before, 0, third), third) << c.name;
        EXPECT_LT(firstDifference(changed, never, third, end), end) << c.name;
    }
}
