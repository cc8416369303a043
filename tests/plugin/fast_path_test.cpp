// Ten seconds of hits through the whole plug-in, once through the per-sample reference chain and once
// through the block-wise one: the outputs must be the same samples, bit for bit.
#include "plugin/plug_fixture.h"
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

// Hits every half second: short decaying tones of changing height, one below the threshold.
std::vector<float> hits(float rate, float seconds) {
    std::vector<float> x(static_cast<size_t>(rate * seconds), 0.0f);
    const size_t beat = static_cast<size_t>(rate / 2.0f);
    for (size_t start = 0, k = 0; start < x.size(); start += beat, ++k) {
        const float height = k % 4 == 3 ? 0.3f : 0.6f + 0.1f * float(k % 4);
        for (size_t i = 0; i < 200 && start + i < x.size(); ++i)
            x[start + i] = height * (1.0f - float(i) / 200.0f) * std::sin(0.3f * float(i));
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
    // Blocks of changing length, at most the block size.
    std::vector<float> run(const std::vector<float>& in) {
        FakeHost::current() = &host_;
        std::vector<float> outL(in.size()), outR(in.size());
        size_t pos = 0;
        for (int k = 0; pos < in.size(); ++k) {
            const VstInt32 n = static_cast<VstInt32>(std::min<size_t>(k % 3 == 0 ? 512 : 129 + 67 * (k % 5), in.size() - pos));
            float* inputs[2] = {const_cast<float*>(in.data() + pos), const_cast<float*>(in.data() + pos)};
            float* outputs[2] = {outL.data() + pos, outR.data() + pos};
            plug_->processReplacing(inputs, outputs, n);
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

} // namespace

TEST(FastPath, TenSecondsOfHitsGiveTheReferenceSamples) {
    const Setting settings[] = {
        {"defaults", {}, false},
        {"two-pole lowpass, full density", {{54, 0.0f}, {8, 1.0f}, {1, 0.1f}}, false},
        {"four-pole lowpass", {{54, 0.5f}, {1, 0.9f}}, false},
        {"one-pole lowpass", {{54, 1.0f}, {1, 0.3f}}, false},
        {"distortion before", {{7, 0.8f}, {53, 0.0f}}, false},
        {"distortion after", {{7, 0.8f}, {53, 1.0f}}, false},
        {"extreme equaliser",
         {{26, 1.0f / 128}, {27, 0.0f}, {28, 1.0f}, {29, 0.0f}, {31, 1.0f / 128}, {32, 1.0f}, {33, 0.0f},
          {34, 1.0f}, {36, 1.0f / 128}, {37, 0.5f}, {38, 1.0f}, {39, 0.02f}, {46, 1.0f / 128}, {47, 0.99f}, {48, 1.0f}},
         false},
        {"replay", {{51, 1.0f}}, true},
        {"reverse replay", {{51, 1.0f}, {52, 1.0f}}, true},
        {"dry and wet, long envelope", {{9, 0.2f}, {3, 1.0f}, {4, 0.7f}, {10, 0.9f}}, false},
    };
    for (float rate : {44100.0f, 96000.0f}) {
        const std::vector<float> in = hits(rate, 10.0f);
        for (const Setting& s : settings) {
            FastPathRender fast(rate, s, false), reference(rate, s, true);
            ASSERT_TRUE(fast.ok() && reference.ok()) << s.name;
            const std::vector<float> a = fast.run(in), b = reference.run(in);
            size_t first = 0;
            while (first < a.size() && std::memcmp(&a[first], &b[first], sizeof(float)) == 0) ++first;
            EXPECT_EQ(first, a.size()) << s.name << " at " << rate << " Hz: sample " << first << " is "
                                       << (first < a.size() ? a[first] : 0.0f) << " against "
                                       << (first < b.size() ? b[first] : 0.0f);
            float peak = 0.0f;
            for (float v : b) peak = std::max(peak, std::fabs(v));
            EXPECT_GT(peak, 0.01f) << s.name; // the setting sounds
        }
    }
}
