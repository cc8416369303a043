#include "engine/allpass.h"
#include "engine/ap_core.h"
#include "engine/delay.h"
#include "engine/multi_tap_delay.h"
#include "engine/one_pole_filter.h"
#include "engine/output_collector.h"
#include "engine/rev_factor.h"
#include "engine/rev_in.h"
#include "engine/rev_process_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A signal with no two equal samples, so a shift by the wrong amount cannot match by chance.
float ramp(int n) {
    return 1.0f + 0.001f * static_cast<float>(n);
}

std::vector<float> run(IApCore& element, const std::vector<float>& input) {
    std::vector<float> out;
    for (float x : input) out.push_back(element.process(x));
    return out;
}

std::vector<float> impulse(int n) {
    std::vector<float> x(n, 0.0f);
    x[0] = 1.0f;
    return x;
}

} // namespace

TEST(RevDelay, DelaysByTheTruncatedLengthOnAPowerOfTwoRing) {
    struct Case {
        float rate, time;
        int64_t length, ring;
    };
    // Rates and times whose product is exact; 0.75 samples truncate to 0.
    for (Case c : {Case{1.0f, 0.75f, 0, 1}, Case{40.0f, 0.125f, 5, 8}, Case{256.0f, 0.5f, 128, 256},
                   Case{1000.0f, 1.0f, 1000, 1024}, Case{2048.0f, 0.5f, 1024, 2048}}) {
        CDelay delay;
        delay.setSampleRate(c.rate);
        delay.setTime(c.time);
        EXPECT_EQ(delay.ringLength(), c.ring) << c.length;
        EXPECT_EQ(delay.getType(), kApDelay);
        const int n = static_cast<int>(c.length) * 3 + 10;
        for (int i = 0; i < n; ++i) {
            const float y = delay.process(ramp(i));
            ASSERT_EQ(y, i < c.length ? 0.0f : ramp(i - static_cast<int>(c.length)))
                << c.length << " at " << i;
        }
    }
}

TEST(RevDelay, ASilentRingFromTheStart) {
    // Before its time is set the delay is one sample long, and what it reads is silence.
    CDelay fresh;
    EXPECT_EQ(fresh.process(0.5f), 0.0f);
    EXPECT_EQ(fresh.process(0.25f), 0.5f);

    // Laying the ring out again silences it, also where it reuses older storage.
    CDelay delay;
    delay.setSampleRate(8.0f);
    delay.setTime(1.0f);
    for (int i = 0; i < 20; ++i) delay.process(ramp(i));
    delay.setTime(0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(delay.process(9.0f), 0.0f) << i;
    EXPECT_EQ(delay.process(1.0f), 9.0f);
}

TEST(RevAllpass, ImpulseResponseWithItsOwnDelay) {
    // y[n] = -g x[n] + (1 - g^2) w[n - L - 1], w[n] = x[n] + g w[n - L - 1]: for an impulse the
    // echoes fall every L + 1 samples, each g times the one before.
    struct Case {
        float rate, time, g;
        int loop; // L + 1
    };
    for (Case c : {Case{1.0f, 0.5f, 0.5f, 1}, Case{40.0f, 0.125f, 0.75f, 6}, Case{256.0f, 0.5f, 0.3f, 129}}) {
        CAllpass allpass;
        allpass.setSampleRate(c.rate);
        allpass.setTime(c.time);
        allpass.setGain(c.g);
        const std::vector<float> y = run(allpass, impulse(c.loop * 4 + 1));
        EXPECT_EQ(y[0], -c.g);
        float echo = 1.0f - c.g * c.g;
        for (size_t n = 1; n < y.size(); ++n) {
            if (n % static_cast<size_t>(c.loop) == 0) {
                EXPECT_FLOAT_EQ(y[n], echo) << c.loop << " at " << n;
                echo *= c.g;
            } else {
                ASSERT_EQ(y[n], 0.0f) << c.loop << " at " << n;
            }
        }
    }
}

TEST(RevAllpass, MatchesItsDifferenceEquationSampleForSample) {
    const int length = 7;
    const float g = 0.62f;
    CAllpass allpass;
    allpass.setSampleRate(1000.0f);
    allpass.setTime(0.007f);
    allpass.setGain(g);
    std::vector<float> w(600, 0.0f);
    for (int n = 0; n < 600; ++n) {
        const float x = std::sin(0.37f * static_cast<float>(n)) * (n % 5 == 0 ? 1.0f : -0.3f);
        const float delayed = n >= length + 1 ? w[n - length - 1] : 0.0f;
        w[n] = g * delayed + x;
        const float expected = (1.0f - g * g) * delayed - g * x;
        ASSERT_EQ(allpass.process(x), expected) << n;
    }
}

TEST(RevAllpass, FlushesDenormalsToPositiveZero) {
    CAllpass allpass;
    allpass.setSampleRate(1.0f);
    allpass.setTime(0.5f);
    allpass.setGain(0.5f);
    // -g x would be the denormal -1e-38.
    const float y = allpass.process(2e-38f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(std::signbit(y));
    // A denormal input is taken as silence, so nothing of it reaches the loop.
    CAllpass quiet;
    quiet.setSampleRate(1.0f);
    quiet.setTime(0.5f);
    quiet.setGain(0.5f);
    EXPECT_EQ(quiet.process(1e-39f), 0.0f);
    EXPECT_EQ(quiet.d, 0.0f);
    EXPECT_FALSE(std::signbit(quiet.d));
}

TEST(RevAllpass, ASubLineTakesThePlaceOfItsDelay) {
    // An allpass around a chain holding one delay of L samples sounds like one on its own delay of L.
    CApCore chain;
    chain.setSampleRate(40.0f);
    ASSERT_TRUE(chain.addSubElement(kApAllpass, 0.0f, 0.5f));
    CApCore sub;
    sub.setSampleRate(40.0f);
    ASSERT_TRUE(sub.addSubElement(kApDelay, 0.125f, 0.0f));
    chain.attach(&sub, 0);

    CAllpass reference;
    reference.setSampleRate(40.0f);
    reference.setTime(0.125f);
    reference.setGain(0.5f);
    for (int i = 0; i < 60; ++i) {
        const float x = i % 7 == 0 ? 1.0f : 0.1f;
        ASSERT_EQ(chain.process(x), reference.process(x)) << i;
    }

    // A null sub-line hands the allpass its own delay back; attaching to a non-allpass does nothing.
    auto* allpass = static_cast<CAllpass*>(chain.element(0));
    EXPECT_FALSE(allpass->hasOwnDelay());
    chain.attach(nullptr, 0);
    EXPECT_TRUE(allpass->hasOwnDelay());
    ASSERT_TRUE(chain.addSubElement(kApDelay, 0.125f, 0.0f));
    chain.attach(&sub, 1);
    chain.attach(&sub, 5);
    chain.attach(&sub, -1);
    EXPECT_TRUE(allpass->hasOwnDelay());
}

TEST(RevMultiTap, EachTapSoundsOneSampleAfterItsDelay) {
    struct Tap {
        float time;
        float gain;
        int delay;
    };
    const std::vector<Tap> taps = {{0.003f, 0.5f, 3}, {0.01f, 0.25f, 10}, {0.007f, 0.125f, 7}};
    for (bool reversed : {false, true}) {
        CMultiTapDelay delay;
        delay.setSampleRate(1000.0f);
        for (size_t i = 0; i < taps.size(); ++i) {
            const Tap& t = taps[reversed ? taps.size() - 1 - i : i];
            delay.addTap(t.time, t.gain);
        }
        EXPECT_EQ(delay.ringLength(), 16);
        EXPECT_EQ(delay.getType(), kApDelay);
        const std::vector<float> y = run(delay, impulse(40));
        for (int n = 0; n < 40; ++n) {
            float expected = 0.0f;
            for (const Tap& t : taps)
                if (n == t.delay + 1) expected = t.gain;
            ASSERT_EQ(y[n], expected) << "reversed " << reversed << " at " << n;
        }
    }
}

TEST(RevMultiTap, LongTapRingAndTapLimit) {
    CMultiTapDelay delay;
    delay.setSampleRate(1023.0f);
    delay.addTap(1.0f, 1.0f);
    EXPECT_EQ(delay.ringLength(), 2048);
    for (int n = 0; n < 3000; ++n) {
        const float y = delay.process(ramp(n));
        ASSERT_EQ(y, n < 1024 ? 0.0f : ramp(n - 1024)) << n;
    }

    for (int i = 1; i < 25; ++i) delay.addTap(0.001f * i, 1.0f);
    EXPECT_EQ(delay.getTapCount(), CMultiTapDelay::kMaxTaps);
}

TEST(RevMultiTap, WithoutTapsItIsSilent) {
    CMultiTapDelay fresh;
    for (int n = 0; n < 10; ++n) EXPECT_EQ(fresh.process(ramp(n)), 0.0f);

    CMultiTapDelay cleared;
    cleared.setSampleRate(1000.0f);
    cleared.addTap(0.002f, 1.0f);
    for (int n = 0; n < 10; ++n) cleared.process(ramp(n));
    cleared.clearTaps();
    EXPECT_EQ(cleared.getTapCount(), 0);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(cleared.process(ramp(n)), 0.0f);
    // New taps start from a silent ring.
    cleared.addTap(0.002f, 1.0f);
    const std::vector<float> y = run(cleared, std::vector<float>(8, 2.0f));
    EXPECT_EQ(y, (std::vector<float>{0, 0, 0, 2, 2, 2, 2, 2}));
}

TEST(RevElements, FactorInputTapAndCollector) {
    CRevFactor factor;
    EXPECT_EQ(factor.process(3.0f), 3.0f);
    factor.factor = 0.5f;
    EXPECT_EQ(factor.process(3.0f), 1.5f);

    CRevIn tap;
    EXPECT_EQ(tap.process(2.0f), 2.0f);
    const float outside = 4.0f;
    tap.source = &outside;
    tap.gain = 0.25f;
    EXPECT_EQ(tap.process(2.0f), 3.0f);

    COutputCollector collector;
    EXPECT_FALSE(collector.hasTarget());
    EXPECT_EQ(collector.process(2.0f), 2.0f);
    float sum = 1.0f;
    collector.setTarget(&sum);
    collector.gain = 0.5f;
    EXPECT_EQ(collector.process(2.0f), 2.0f);
    EXPECT_EQ(sum, 2.0f);

    EXPECT_EQ(factor.getType(), kApFactor);
    EXPECT_EQ(tap.getType(), kApInput);
    EXPECT_EQ(collector.getType(), kApCollector);
}

TEST(RevProcessLine, CollectorsSumAlongTheLine) {
    CRevProcessLine line;
    line.setSampleRate(1000.0f);
    EXPECT_EQ(line.addElement(kApCollector, 0, 0, 0.64f, 0), 0);
    EXPECT_EQ(line.addElement(kApDelay, 0.004f, 0, 0, 0), 1);
    EXPECT_EQ(line.addElement(kApCollector, 0, 0, 0.28f, 0), 2);
    for (int n = 0; n < 20; ++n) {
        const float y = line.process(ramp(n));
        const float delayed = n < 4 ? 0.0f : ramp(n - 4);
        ASSERT_EQ(y, delayed) << n;
        ASSERT_EQ(line.collectedSum(), 0.64f * ramp(n) + 0.28f * delayed) << n;
    }
}

TEST(RevProcessLine, InputTapFactorAndOnePole) {
    CRevProcessLine line;
    line.setSampleRate(1000.0f);
    line.addElement(kApDelay, 0.002f, 0, 0, 0);
    line.addElement(kApInput, 0, 0, 0.5f, 0);
    line.addElement(kApFactor, 0, 0, 2.0f, 0);
    for (int n = 0; n < 10; ++n) {
        const float delayed = n < 2 ? 0.0f : ramp(n - 2);
        ASSERT_EQ(line.process(ramp(n)), (delayed + 0.5f * ramp(n)) * 2.0f) << n;
        EXPECT_EQ(line.currentInput(), ramp(n));
    }

    CRevProcessLine filtered;
    filtered.setSampleRate(48000.0f);
    ASSERT_EQ(filtered.addElement(kApOnePole, 0, 0, 0, 1000.0f), 0);
    COnePoleFilter reference;
    reference.setSampleRate(48000.0f);
    reference.setCutoff(1000.0f);
    for (int n = 0; n < 50; ++n) ASSERT_EQ(filtered.process(ramp(n)), reference.process(ramp(n)));
}

TEST(RevProcessLine, RefusedElements) {
    CRevProcessLine line;
    line.setSampleRate(1000.0f);
    for (int64_t code : {3, 8, -1, 100}) {
        EXPECT_EQ(line.addElement(code, 0.001f, 0.5f, 1.0f, 100.0f), -1) << code;
        EXPECT_EQ(line.elementCount(), 0);
    }
    for (int i = 0; i < CApCore::kMaxElements; ++i)
        ASSERT_EQ(line.addElement(i % 2 ? kApCollector : kApAllpass, 0.001f, 0.5f, 1.0f, 0), i);
    EXPECT_EQ(line.addElement(kApFactor, 0, 0, 1.0f, 0), -1);
    EXPECT_EQ(line.addElement(kApDelay, 0.001f, 0, 0, 0), -1);
    EXPECT_FALSE(line.addSubElement(kApDelay, 0.001f, 0.0f));
    EXPECT_EQ(line.elementCount(), CApCore::kMaxElements);
}

TEST(RevProcessLine, ElementsTakeTheRateTheTimeAndTheGain) {
    CRevProcessLine line;
    line.setSampleRate(2000.0f);
    line.addElement(kApAllpass, 0.004f, 0.3f, 0, 0);
    line.addElement(kApAllpass, 0.0f, 0.6f, 0, 0); // no time: its own delay stays as built
    line.addElement(kApMultiTap, 0.0f, 0, 0, 0);
    auto* laidOut = static_cast<CAllpass*>(line.element(0));
    EXPECT_EQ(laidOut->getSampleRate(), 2000.0f);
    EXPECT_EQ(laidOut->ownDelay.time, 0.004f);
    EXPECT_EQ(laidOut->ownDelay.ringLength(), 16);
    EXPECT_EQ(laidOut->g, 0.3f);
    EXPECT_EQ(laidOut->oneMinusG2, 1.0f - 0.3f * 0.3f);
    auto* untimed = static_cast<CAllpass*>(line.element(1));
    EXPECT_EQ(untimed->ownDelay.time, -1.0f);
    EXPECT_EQ(untimed->g, 0.6f);
    EXPECT_EQ(line.element(2)->getType(), kApDelay);

    // The chain's rate reaches only elements added after it.
    line.setSampleRate(1000.0f);
    line.addElement(kApDelay, 0.004f, 0, 0, 0);
    EXPECT_EQ(laidOut->getSampleRate(), 2000.0f);
    EXPECT_EQ(static_cast<CDelay*>(line.element(3))->ringLength(), 8);
}

TEST(RevProcessLine, CompileUnfoldsSubLinesBeforeTheirAllpass) {
    CRevProcessLine line;
    line.setSampleRate(1000.0f);
    line.addElement(kApAllpass, 0.003f, 0.75f, 0, 0);
    line.addElement(kApCollector, 0, 0, 0.64f, 0);
    const int64_t outer = line.addElement(kApAllpass, 0, 0.5f, 0, 0);
    CApCore* sub = line.newSubLine();
    EXPECT_EQ(sub->getSampleRate(), 1000.0f);
    sub->addSubElement(kApDelay, 0.025f, 0);
    sub->addSubElement(kApAllpass, 0.062f, 0.25f);
    line.attach(sub, outer);
    line.compile();

    const auto& d = line.getDescription();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].kind, kApAllpass);
    EXPECT_EQ(d[0].depth, 0);
    EXPECT_EQ(d[0].param1, 0.75f);
    EXPECT_EQ(d[0].param2, 1.0f);
    EXPECT_EQ(d[0].ownDelay, &static_cast<CAllpass*>(line.element(0))->ownDelay);
    EXPECT_EQ(d[0].delayParam1, 0.003f);
    EXPECT_EQ(d[0].delayParam2, 4.0f / 1000.0f);
    EXPECT_EQ(d[1].kind, kApCollector);
    EXPECT_EQ(d[1].param1, 0.64f);
    EXPECT_EQ(d[2].kind, kApDelay);
    EXPECT_EQ(d[2].depth, 1);
    EXPECT_EQ(d[2].param1, 0.025f);
    EXPECT_EQ(d[2].param2, 32.0f / 1000.0f);
    EXPECT_EQ(d[3].kind, kApAllpass);
    EXPECT_EQ(d[3].depth, 1);
    EXPECT_EQ(d[3].param1, 0.25f);
    EXPECT_EQ(d[4].element, line.element(outer));
    EXPECT_EQ(d[4].depth, 0);
    EXPECT_EQ(d[4].ownDelay, nullptr);

    // Clearing leaves an empty line that builds again (the sanitizer build checks nothing leaks).
    line.clear();
    EXPECT_EQ(line.elementCount(), 0);
    EXPECT_TRUE(line.getSubLines().empty());
    EXPECT_EQ(line.addElement(kApDelay, 0.001f, 0, 0, 0), 0);
}
