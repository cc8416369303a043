// The equaliser's one pass over all bands against one pass per band: the same samples, bit for bit.
#include "engine/param_eq.h"

#include "kernel_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Band {
    float state, frequency, gain, width;
};

// An equaliser at the rate with the five bands set as given (state 1/128 is a peak, 0 off, 3/128 off
// keeping its history); a cascade on the band named by cascade (-1 for none).
void setUp(CParamEq& eq, float rate, const Band (&bands)[5], int cascade, bool reference) {
    eq.setSampleRate(rate);
    eq.init(5, 26, 20.0f, 20000.0f);
    for (int b = 0; b < 5; ++b) {
        const int64_t first = 26 + 5 * b;
        eq.setParam(first + 0, bands[b].state);
        eq.setParam(first + 1, bands[b].frequency);
        eq.setParam(first + 2, bands[b].gain);
        eq.setParam(first + 3, bands[b].width);
    }
    eq.update(true);
    if (cascade >= 0) eq.band(cascade).setCascade(true);
    eq.setReferencePath(reference);
}

std::vector<float> signal(size_t n) { return noiseDenormalsSilence(n, 5, 2000, 1e-40f); }

} // namespace

TEST(ParamEqPass, OnePassGivesTheSamplesOfOnePassPerBand) {
    const float on = 1.0f / 128.0f, kept = 3.0f / 128.0f;
    struct Case {
        float rate;
        Band bands[5];
        int cascade;
    };
    const Case cases[] = {
        // The plug-in's defaults: four flat peaks.
        {44100.0f, {{kept, 0.5f, 0.5f, 0.5f}, {on, 0.5f, 0.5f, 0.5f}, {on, 0.5f, 0.5f, 0.5f},
                    {on, 0.5f, 0.5f, 0.5f}, {on, 0.5f, 0.5f, 0.5f}}, -1},
        // Extreme bands: 20 Hz and 20 kHz (double precision near 0 Hz and Nyquist), full cut and boost.
        {44100.0f, {{on, 0.0f, 1.0f, 0.0f}, {on, 1.0f, 0.0f, 1.0f}, {on, 0.3f, 1.0f, 0.05f},
                    {0.0f, 0.5f, 0.5f, 0.5f}, {on, 0.8f, 0.0f, 0.2f}}, -1},
        {96000.0f, {{on, 0.0f, 0.0f, 1.0f}, {on, 0.05f, 1.0f, 0.0f}, {kept, 0.3f, 1.0f, 0.05f},
                    {on, 1.0f, 1.0f, 0.5f}, {on, 0.6f, 0.2f, 0.7f}}, -1},
        {8000.0f, {{on, 1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.5f, 0.5f}, {on, 0.9f, 0.0f, 0.3f},
                   {on, 0.0f, 1.0f, 0.5f}, {0.0f, 0.5f, 0.5f, 0.5f}}, -1},
        // A band designed by update and then cascaded.
        {44100.0f, {{kept, 0.5f, 0.5f, 0.5f}, {on, 0.2f, 1.0f, 0.5f}, {on, 0.45f, 0.9f, 0.2f},
                    {on, 0.6f, 0.1f, 0.5f}, {on, 0.7f, 0.5f, 0.5f}}, 2},
    };
    // Blocks of 512, as hosts give them, and blocks of lengths one after the other that reach each
    // way the pass takes a block: one sample (per band), fewer than fill the staggered row, and more.
    const std::vector<int64_t> fixed = {512}, mixed = {1, 2, 5, 9, 3, 64, 1, 1500, 8, 17, 700};
    for (const Case& c : cases)
        for (const std::vector<int64_t>* lengths : {&fixed, &mixed}) {
            SCOPED_TRACE(lengths == &fixed ? "blocks of 512" : "mixed blocks");
            CParamEq fast, reference;
            setUp(fast, c.rate, c.bands, c.cascade, false);
            setUp(reference, c.rate, c.bands, c.cascade, true);
            std::vector<float> a = signal(20000), b = a;
            size_t next = 0;
            for (size_t done = 0; done < a.size();) {
                const int64_t want = (*lengths)[next++ % lengths->size()];
                const int64_t n = std::min<int64_t>(want, static_cast<int64_t>(a.size() - done));
                fast.process(a.data() + done, n);
                reference.process(b.data() + done, n);
                done += static_cast<size_t>(n);
            }
            ASSERT_EQ(std::memcmp(a.data(), b.data(), sizeof(float) * a.size()), 0) << c.rate;
            for (float v : a) ASSERT_TRUE(std::isfinite(v)) << c.rate;
            // The histories the next design takes up are those of the reference too.
            for (int band = 0; band < 5; ++band) {
                EXPECT_EQ(fast.band(band).section.y1, reference.band(band).section.y1) << band;
                EXPECT_EQ(fast.band(band).y2, reference.band(band).y2) << band;
            }
        }
}
