// Hits through the whole plug-in, once through the per-sample reference chain and once through the
// block-wise one: the outputs must be the same samples, bit for bit. Optimised builds render ten
// seconds of hits every half second; unoptimised ones (the sanitizer run) one second of hits every
// fifth of a second, which goes through the same paths: triggers, the low hit that does not fire,
// replay, reverse replay and the tails between the hits.
#include "engine/kernel_isa.h"
#include "plug_fixture.h"
#include "plugin/param_table.h"
#include "plugin/state_chunk.h"

#include <cmath>

namespace {

struct Setting {
    const char* name;
    std::vector<std::pair<int32_t, float>> values; // applied as a chunk load would
    bool frozenHit;                                 // replay a frozen hit (with "Replay" on)
};

// One second of decaying noise, the hit a frozen state holds.
std::vector<float> frozenHit(float rate) {
    std::vector<float> hit(static_cast<size_t>(rate));
    uint32_t noise = 12345;
    for (size_t i = 0; i < hit.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        hit[i] = (float(noise >> 8) / float(1u << 24) - 0.5f) * std::exp(-float(i) / 8000.0f);
    }
    return hit;
}

#ifdef NDEBUG
constexpr float kRenderSeconds = 10.0f;
constexpr float kHitSpacing = 0.5f;
#else
constexpr float kRenderSeconds = 1.0f;
constexpr float kHitSpacing = 0.2f;
#endif

// Hits every spacing seconds: short decaying tones of changing height (scaled by level), every fourth
// one below the threshold.
std::vector<float> hits(float rate, float seconds, float spacing = kHitSpacing, float level = 1.0f) {
    std::vector<float> x(static_cast<size_t>(rate * seconds), 0.0f);
    const size_t beat = static_cast<size_t>(rate * spacing);
    for (size_t start = 0, k = 0; start < x.size(); start += beat, ++k) {
        const float height = k % 4 == 3 ? 0.3f : 0.6f + 0.1f * float(k % 4);
        for (size_t i = 0; i < 200 && start + i < x.size(); ++i)
            x[start + i] = level * height * (1.0f - float(i) / 200.0f) * std::sin(0.3f * float(i));
    }
    return x;
}

class FastPathRender {
public:
    FastPathRender(float rate, const Setting& setting, bool reference) {
        FakeHost::current() = &host_;
        host_.time.tempo = 120.0;
        host_.time.sampleRate = rate;
        host_.time.flags = kVstTransportPlaying | kVstTempoValid;
        plug_ = new CPlug(FakeHost::callback);
        plug_->setReferenceProcessing(reference);
        plug_->setSampleRate(rate);
        plug_->setBlockSize(512);
        plug_->resume();
        std::vector<float> values(kNumParams);
        for (int32_t i = 0; i < kNumParams; ++i) values[i] = plug_->getParameter(i);
        for (const auto& v : setting.values) values[v.first] = v.second;
        const std::vector<float> hit = setting.frozenHit ? frozenHit(rate) : std::vector<float>();
        std::vector<unsigned char> chunk(chunkByteSize(kNumParams, int64_t(hit.size())));
        writeChunk(chunk.data(), uint32_t(rate), values.data(), kNumParams, int64_t(hit.size()), hit.data(),
                   120.0f);
        ok_ = plug_->setChunk(chunk.data(), VstInt32(chunk.size()), false) == VstInt32(chunk.size());
        // A load switches replay off again; the host's automation turns it on.
        for (const auto& v : setting.values)
            if (v.first == 51 || v.first == 52) plug_->setParameter(v.first, v.second);
    }
    ~FastPathRender() {
        delete plug_;
        FakeHost::current() = nullptr;
    }
    bool ok() const { return ok_; }
    // Blocks of changing length, at most the block size. quietBlocks counts the blocks after which
    // the plug-in skipped its effect chain as silent.
    std::vector<float> run(const std::vector<float>& in, int* quietBlocks = nullptr) {
        FakeHost::current() = &host_;
        std::vector<float> outL(in.size()), outR(in.size());
        size_t pos = 0;
        for (int k = 0; pos < in.size(); ++k) {
            const VstInt32 n = static_cast<VstInt32>(std::min<size_t>(k % 3 == 0 ? 512 : 129 + 67 * (k % 5), in.size() - pos));
            float* inputs[2] = {const_cast<float*>(in.data() + pos), const_cast<float*>(in.data() + pos)};
            float* outputs[2] = {outL.data() + pos, outR.data() + pos};
            plug_->processReplacing(inputs, outputs, n);
            if (quietBlocks && plug_->isChainQuiet()) ++*quietBlocks;
            pos += static_cast<size_t>(n);
        }
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    }

private:
    FakeHost host_;
    CPlug* plug_ = nullptr;
    bool ok_ = false;
};

// The index of the first sample where the two renders differ in their bits; the size when none does.
size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    size_t first = 0;
    while (first < a.size() && first < b.size() && std::memcmp(&a[first], &b[first], sizeof(float)) == 0) ++first;
    return first;
}

// The fast render a has the reference render b's samples, bit for bit, and b sounds (its settings
// and hits reach the output).
void expectReferenceSamplesThatSound(const std::vector<float>& a, const std::vector<float>& b, const char* name,
                                     float rate) {
    const size_t first = firstDifference(a, b);
    EXPECT_EQ(first, a.size()) << name << " at " << rate << " Hz: sample " << first << " is "
                               << (first < a.size() ? a[first] : 0.0f) << " against "
                               << (first < b.size() ? b[first] : 0.0f);
    float peak = 0.0f;
    for (float v : b) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.01f) << name << " at " << rate << " Hz";
}

} // namespace

TEST(FastPath, TenSecondsOfHitsGiveTheReferenceSamples) {
    const Setting settings[] = {
        {"defaults", {}, false},
        {"two-pole lowpass, full density", {{54, 0.0f}, {8, 1.0f}, {1, 0.1f}}, false},
        {"four-pole lowpass", {{54, 0.5f}, {1, 0.9f}}, false},
        {"one-pole lowpass", {{54, 1.0f}, {1, 0.3f}}, false},
        // "dist_post" travels as position / 128: 1 before the reverb, 2 after it, 3 after the equaliser.
        {"distortion before the reverb", {{7, 0.8f}, {53, 1.0f / 128}}, false},
        {"distortion after the reverb", {{7, 0.8f}, {53, 2.0f / 128}}, false},
        {"distortion after the equaliser", {{7, 0.8f}, {53, 3.0f / 128}}, false},
        {"distortion position out of range", {{7, 0.8f}, {53, 1.0f}}, false},
        {"extreme equaliser",
         {{26, 1.0f / 128}, {27, 0.0f}, {28, 1.0f}, {29, 0.0f}, {31, 1.0f / 128}, {32, 1.0f}, {33, 0.0f},
          {34, 1.0f}, {36, 1.0f / 128}, {37, 0.5f}, {38, 1.0f}, {39, 0.02f}, {46, 1.0f / 128}, {47, 0.99f}, {48, 1.0f}},
         false},
        {"replay", {{51, 1.0f}}, true},
        {"reverse replay", {{51, 1.0f}, {52, 1.0f}}, true},
        {"dry and wet, long envelope", {{9, 0.2f}, {3, 1.0f}, {4, 0.7f}, {10, 0.9f}}, false},
    };
    for (float rate : {44100.0f, 96000.0f}) {
        const std::vector<float> in = hits(rate, kRenderSeconds);
        for (const Setting& s : settings) {
            FastPathRender fast(rate, s, false), reference(rate, s, true);
            ASSERT_TRUE(fast.ok() && reference.ok()) << s.name;
            const std::vector<float> a = fast.run(in), b = reference.run(in);
            expectReferenceSamplesThatSound(a, b, s.name, rate);
            // The loops of the lower kernel levels this processor has, down to those every one runs.
            for (int level = static_cast<int>(processorKernelLevel()) - 1; level >= 0; --level) {
                setKernelLevel(static_cast<KernelLevel>(level));
                FastPathRender lower(rate, s, false);
                const std::vector<float> c = lower.run(in);
                setKernelLevel(processorKernelLevel());
                const size_t first = firstDifference(c, b);
                EXPECT_EQ(first, c.size()) << s.name << " at " << rate << " Hz, kernel level " << level << ": sample "
                                           << first;
            }
        }
    }
}

// A faint burst whose tail dies away to exact zeros, a stretch in which the chain holds nothing but
// zeros and is skipped, then hits again: the skipped blocks and everything after them give the
// reference samples. Without the reverb's feedback the tail of a faint burst reaches zero after about
// five seconds, that of a far fainter one after two; a low rate keeps the render short in every build, and optimised builds also run the
// first setting at 44.1 kHz.
TEST(FastPath, SilenceAfterTheTailSkipsTheChainWithTheReferenceSamples) {
    const Setting settings[] = {
        {"no feedback", {{8, 0.0f}}, false},
        {"no feedback, distortion after the equaliser, replay", {{8, 0.0f}, {7, 0.5f}, {53, 3.0f / 128}, {51, 1.0f}}, true},
    };
    struct Run {
        float rate;
        size_t settingCount;
    };
#ifdef NDEBUG
    const Run runs[] = {{4000.0f, 2}, {44100.0f, 1}};
#else
    const Run runs[] = {{4000.0f, 2}};
#endif
    for (const Run& run : runs) {
        const float rate = run.rate;
        // A faint hit at the start; once it has died away, a far fainter one, next to which anything
        // the skipped blocks had wrongly left in the network would show; then loud hits.
        std::vector<float> in = hits(rate, 10.0f, 20.0f, 1e-30f);
        const std::vector<float> fainter = hits(rate, 0.1f, 20.0f, 1e-35f), loud = hits(rate, 1.0f, 0.25f);
        std::copy(fainter.begin(), fainter.end(), in.begin() + static_cast<std::ptrdiff_t>(6.5f * rate));
        std::copy(loud.begin(), loud.end(), in.begin() + static_cast<std::ptrdiff_t>(9.0f * rate));
        for (size_t k = 0; k < run.settingCount; ++k) {
            const Setting& s = settings[k];
            FastPathRender fast(rate, s, false), reference(rate, s, true);
            ASSERT_TRUE(fast.ok() && reference.ok()) << s.name;
            int quiet = 0, referenceQuiet = 0;
            const std::vector<float> a = fast.run(in, &quiet), b = reference.run(in, &referenceQuiet);
            EXPECT_GT(quiet, 5) << s.name << " at " << rate << " Hz: the chain was never skipped";
            EXPECT_EQ(referenceQuiet, 0) << s.name; // the reference never skips
            expectReferenceSamplesThatSound(a, b, s.name, rate);
        }
    }
}
