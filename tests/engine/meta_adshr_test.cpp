#include "engine/meta_adshr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

class MetaAdshrTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.setBaseIndex(2);
        env.setParameter(2, 100.0f); // attack
        env.setParameter(3, 300.0f); // release
        env.setParameter(4, 100.0f); // hold
        env.setParameter(5, 0.5f);
        env.setParameter(6, 0.5f);
        env.setBlockSize(64);
    }
    CMetaAdshr env;
};

} // namespace

TEST_F(MetaAdshrTest, IdleRendersZeros) {
    EXPECT_TRUE(env.allFinished());
    EXPECT_EQ(env.firstIdle(), 0);
    const float* p = env.render(64);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0.0f);
}

TEST_F(MetaAdshrTest, OneVoiceIsTheEnvelopeItself) {
    CADSHR single;
    single.setBaseIndex(2);
    for (int64_t i = 2; i <= 6; ++i) single.setParameter(i, env.envelope(0).cachedParameter(i - 2));
    single.setBlockSize(64);
    single.reset();
    env.restart();
    EXPECT_FALSE(env.allFinished());
    EXPECT_EQ(env.firstIdle(), 1);
    for (int b = 0; b < 10; ++b) {
        const float* a = env.render(64);
        const float* s = single.render(64);
        for (int i = 0; i < 64; ++i) ASSERT_EQ(a[i], s[i]) << b << " " << i;
    }
    EXPECT_TRUE(env.allFinished());
}

TEST_F(MetaAdshrTest, OverlappingVoicesSumAndClamp) {
    // Three hits 64 samples apart: the holds overlap and the sum is held at 1.0.
    std::vector<float> out;
    for (int b = 0; b < 12; ++b) {
        if (b < 3) env.restart();
        const float* p = env.render(64);
        out.insert(out.end(), p, p + 64);
    }
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, v);
    EXPECT_EQ(peak, 1.0f);
    for (int i = 100; i < 350; ++i) EXPECT_EQ(out[i], 1.0f) << i; // while at least one voice holds
    // Where only rising voices overlap the sum is their sum, below 1.
    CADSHR lone;
    lone.setBaseIndex(2);
    for (int64_t i = 2; i <= 6; ++i) lone.setParameter(i, env.envelope(0).cachedParameter(i - 2));
    lone.setBlockSize(64);
    lone.reset();
    const float* l = lone.render(64);
    std::vector<float> first(l, l + 64);
    l = lone.render(64);
    // Sample 64 + i: voice 0 at 64 + i, voice 1 at i.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[64 + i], std::min(1.0f, l[i] + first[i])) << i;
}

TEST_F(MetaAdshrTest, TwentyFirstHitGetsNoVoice) {
    for (int v = 0; v < 20; ++v) env.restart();
    EXPECT_EQ(env.firstIdle(), -1);
    EXPECT_FALSE(env.allFinished());
    env.render(64);
    env.restart(); // ignored: all busy
    const float* p = env.render(64);
    for (int i = 0; i < 64; ++i) ASSERT_LE(p[i], 1.0f);
    for (int v = 0; v < 20; ++v) EXPECT_FALSE(env.envelope(v).isFinished());
    // The voices were all started together, so they all end together.
    for (int b = 0; b < 10; ++b) env.render(64);
    EXPECT_TRUE(env.allFinished());
}

TEST_F(MetaAdshrTest, ParametersReachEveryEnvelope) {
    EXPECT_FALSE(env.setParameter(2, 100.0f));
    EXPECT_TRUE(env.setParameter(2, 200.0f));
    EXPECT_FALSE(env.setParameter(7, 1.0f));
    for (int i = 0; i <= CMetaAdshr::kVoices; ++i) EXPECT_EQ(env.envelope(i).attackLength(), 200);
    EXPECT_EQ(env.totalLength(), 600);
    env.setBaseIndex(10);
    for (int i = 0; i <= CMetaAdshr::kVoices; ++i) EXPECT_EQ(env.envelope(i).getBaseIndex(), 10);
}

TEST_F(MetaAdshrTest, CurveComesFromTheReferenceEnvelope) {
    env.restart();
    env.render(64);
    int64_t length = 0;
    const float* curve = env.getCurve(length);
    EXPECT_EQ(length, 500);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve[150], 1.0f);
    EXPECT_FALSE(env.envelope(0).isFinished()); // the voice playing is not disturbed
    EXPECT_EQ(env.envelope(20).getBlockSize(), 256); // the reference keeps its own block size
    EXPECT_EQ(env.envelope(0).getBlockSize(), 64);
}

TEST_F(MetaAdshrTest, VoicesAreReusedInOrder) {
    env.restart();
    env.render(64);
    env.restart();
    for (int b = 0; b < 7; ++b) env.render(64); // voice 0 ends first
    EXPECT_TRUE(env.envelope(0).isFinished());
    EXPECT_FALSE(env.envelope(1).isFinished());
    EXPECT_EQ(env.firstIdle(), 0);
    env.restart();
    EXPECT_FALSE(env.envelope(0).isFinished());
}

// The voices against twenty envelopes that are each told every change and summed as the voices are:
// a script of changes while voices rise, hold and fall (taken by the next hit, not the running
// one), hits with different settings overlapping, zero lengths that later grow, a NaN and a -0
// slope, curves asked for between blocks. Every sample, every answer and every length must match.
TEST(MetaAdshr, VoicesPlayAsThoughEachWasToldEveryChange) {
    enum Kind { kSet, kHit, kRender, kCurve };
    struct Step {
        Kind kind;
        int64_t index; // kSet: the parameter; kRender: blocks
        float value;
    };
    const float nan = std::nanf("");
    const Step steps[] = {
        {kSet, 2, 300.0f}, {kSet, 3, 500.0f}, {kSet, 4, 20.0f}, {kSet, 5, 0.5f}, {kSet, 6, 0.5f},
        {kHit, 0, 0}, {kRender, 2, 0}, {kSet, 5, 0.9f}, {kSet, 3, 200.0f}, {kHit, 0, 0}, {kRender, 3, 0},
        {kSet, 2, 0.0f}, {kSet, 6, 0.95f}, {kCurve, 0, 0}, {kHit, 0, 0}, {kRender, 1, 0}, {kSet, 2, 90.0f},
        {kSet, 2, 90.0f}, {kHit, 0, 0}, {kRender, 6, 0}, {kSet, 3, 0.0f}, {kSet, 4, 0.0f}, {kHit, 0, 0},
        {kRender, 2, 0}, {kSet, 3, 150.0f}, {kSet, 5, -0.0f}, {kSet, 5, 0.0f}, {kSet, 6, nan},
        {kHit, 0, 0}, {kRender, 4, 0}, {kSet, 6, 0.2f}, {kSet, 4, 64.0f}, {kHit, 0, 0}, {kRender, 1, 0},
        {kSet, 7, 1.0f}, {kSet, 2, 40.0f}, {kHit, 0, 0}, {kRender, 1, 0}, {kHit, 0, 0}, {kCurve, 0, 0},
        {kRender, 12, 0}, {kSet, 2, 500.0f}, {kSet, 5, 0.3f}, {kCurve, 0, 0}, {kHit, 0, 0}, {kRender, 12, 0},
    };
    constexpr int64_t kBlock = 64;
    CMetaAdshr voices;
    voices.setBaseIndex(2);
    voices.setBlockSize(kBlock);
    CADSHR told[CMetaAdshr::kVoices + 1];
    for (CADSHR& e : told) e.setBaseIndex(2);
    for (int v = 0; v < CMetaAdshr::kVoices; ++v) told[v].setBlockSize(kBlock);
    std::vector<float> sum(kBlock);
    size_t compared = 0;
    for (size_t s = 0; s < sizeof(steps) / sizeof(steps[0]); ++s) {
        const Step& step = steps[s];
        if (step.kind == kSet) {
            bool changed = false;
            for (CADSHR& e : told) changed |= e.setParameter(step.index, step.value);
            ASSERT_EQ(voices.setParameter(step.index, step.value), changed) << "step " << s;
            ASSERT_EQ(voices.totalLength(), told[0].totalLength()) << "step " << s;
        } else if (step.kind == kHit) {
            voices.restart();
            for (int v = 0; v < CMetaAdshr::kVoices; ++v) {
                if (!told[v].isFinished()) continue;
                told[v].reset();
                break;
            }
        } else if (step.kind == kCurve) {
            int64_t length = -1, toldLength = -2;
            const float* curve = voices.getCurve(length);
            const float* toldCurve = told[CMetaAdshr::kVoices].getCurve(toldLength);
            ASSERT_EQ(length, toldLength) << "step " << s;
            if (length > 0) {
                ASSERT_EQ(std::memcmp(curve, toldCurve, sizeof(float) * static_cast<size_t>(length)), 0)
                    << "step " << s;
            }
        } else {
            for (int64_t b = 0; b < step.index; ++b) {
                int contributors = 0;
                std::fill(sum.begin(), sum.end(), 0.0f);
                for (int v = 0; v < CMetaAdshr::kVoices; ++v) {
                    if (told[v].isFinished()) continue;
                    const float* p = told[v].render(kBlock);
                    for (int64_t i = 0; i < kBlock; ++i) sum[i] = contributors ? sum[i] + p[i] : p[i];
                    ++contributors;
                }
                if (contributors >= 2)
                    for (float& x : sum) x = std::min(x, 1.0f);
                const float* p = voices.render(kBlock);
                for (int64_t i = 0; i < kBlock; ++i, ++compared)
                    ASSERT_EQ(std::memcmp(&p[i], &sum[i], sizeof(float)), 0)
                        << "step " << s << ", block " << b << ", sample " << i << ": " << p[i] << " against " << sum[i];
                for (int v = 0; v < CMetaAdshr::kVoices; ++v)
                    ASSERT_EQ(voices.envelope(v).isFinished(), told[v].isFinished()) << "step " << s << ", voice " << v;
            }
        }
    }
    EXPECT_GT(compared, 0u);
    // What a voice shows of its settings: the latest, running or not.
    for (int v = 0; v <= CMetaAdshr::kVoices; ++v) {
        const CADSHR& e = voices.envelope(v);
        EXPECT_EQ(e.attackLength(), told[v].attackLength()) << v;
        EXPECT_EQ(e.releaseLength(), told[v].releaseLength()) << v;
        EXPECT_EQ(e.holdLength(), told[v].holdLength()) << v;
        EXPECT_EQ(e.computedLength(), told[v].computedLength()) << v;
        for (int64_t k = 0; k < 5; ++k) {
            const float mine = e.cachedParameter(k), theirs = told[v].cachedParameter(k);
            EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof(float)), 0) << v << " " << k;
        }
    }
}

TEST(MetaAdshr, ManyVoicesAtOnceGiveTheSamplesOfEachRenderedAlone) {
    // A hit in most blocks, each voice with slopes of its own: up to eleven voices run at once, in
    // their attacks, holds and releases, many of them in the same stage for whole blocks, some ending
    // a stage within one. Blocks of changing length. Each voice alone (an envelope told the same
    // settings, rendered by itself) gives the samples and, block after block, the states.
    constexpr int64_t kCapacity = 64;
    CMetaAdshr voices;
    voices.setBaseIndex(2);
    voices.setBlockSize(kCapacity);
    CADSHR alone[CMetaAdshr::kVoices];
    for (CADSHR& e : alone) {
        e.setBaseIndex(2);
        e.setBlockSize(kCapacity);
    }
    auto set = [&](int64_t index, float value) {
        voices.setParameter(index, value);
        for (CADSHR& e : alone) e.setParameter(index, value);
    };
    set(2, 700.0f); // attack
    set(3, 900.0f); // release
    set(4, 40.0f);  // hold
    set(5, 0.5f);
    set(6, 0.5f);
    const int64_t lengths[] = {64, 64, 17, 64, 1, 63, 64, 30, 64, 64, 2};
    std::vector<float> sum(kCapacity);
    int most = 0;
    for (int b = 0; b < 90; ++b) {
        if (b < 40 && b % 4 != 3) {
            set(5, 0.05f + 0.07f * float(b % 13));
            set(6, 0.9f - 0.06f * float(b % 11));
            voices.restart();
            for (CADSHR& e : alone)
                if (e.isFinished()) {
                    e.reset();
                    break;
                }
        }
        const int64_t n = lengths[b % 11];
        int contributors = 0;
        for (CADSHR& e : alone) {
            if (e.isFinished()) continue;
            const float* p = e.render(n);
            for (int64_t i = 0; i < n; ++i) sum[i] = contributors ? sum[i] + p[i] : p[i];
            ++contributors;
        }
        if (contributors >= 2)
            for (int64_t i = 0; i < n; ++i) sum[i] = std::min(sum[i], 1.0f);
        if (contributors == 0) std::fill(sum.begin(), sum.end(), 0.0f);
        most = std::max(most, contributors);
        const float* p = voices.render(n);
        for (int64_t i = 0; i < n; ++i)
            ASSERT_EQ(std::memcmp(&p[i], &sum[i], sizeof(float)), 0) << "block " << b << ", sample " << i;
        for (int v = 0; v < CMetaAdshr::kVoices; ++v) {
            const CADSHR& voice = voices.envelope(v);
            ASSERT_EQ(voice.isFinished(), alone[v].isFinished()) << "block " << b << ", voice " << v;
            if (voice.isFinished()) continue;
            ASSERT_EQ(std::memcmp(voice.renderStorage(), alone[v].renderStorage(), sizeof(float) * size_t(n)), 0)
                << "block " << b << ", voice " << v;
        }
    }
    EXPECT_GE(most, 9); // the voices ran in groups of four and the rest
    EXPECT_TRUE(voices.allFinished());
}
