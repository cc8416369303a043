#include "engine/meta_adshr.h"

#include <gtest/gtest.h>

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
