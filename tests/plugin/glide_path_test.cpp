// When a setting that glides takes effect: the settings made after a resume and before its first
// block at once, as if they had always been there; any made while the blocks run only after the
// new design has settled unheard, whichever way they arrive (the host's automation, a chunk).

#include "plug_fixture.h"
#include "plugin/param_table.h"

#include <cmath>

namespace {

constexpr VstInt32 kFrames = 512;

// One instance fed the same noise hits, block by block.
class Render {
public:
    explicit Render(CPlug& p) : plug(p) {}
    std::vector<float> block() {
        std::vector<float> in(kFrames), left(kFrames), right(kFrames);
        for (VstInt32 i = 0; i < kFrames; ++i, ++frame) {
            seed = seed * 1664525u + 1013904223u;
            const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
            in[size_t(i)] = 1.6f * white * std::exp(-static_cast<float>(frame % 22050) / 2000.0f);
        }
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {left.data(), right.data()};
        plug.processReplacing(inputs, outputs, kFrames);
        return left;
    }

private:
    CPlug& plug;
    int64_t frame = 0;
    uint32_t seed = 99;
};

struct Change {
    const char* name;
    int32_t index;
    float value;
};
const Change kChanges[] = {
    {"Damping", kDamping, 1.0f},
    {"LpType", kLpType, 1.0f},
    {"EqBandGain", eqParam(2, CParamEq::kGain), 1.0f},
    {"EqBandFrequency", eqParam(2, CParamEq::kFrequency), 0.1f},
};

class GlidePath : public PlugFixture, public ::testing::WithParamInterface<Change> {};

} // namespace

TEST_P(GlidePath, SettingsBeforeTheFirstBlockAfterAResumeTakeEffectAtOnce) {
    const Change c = GetParam();
    // One instance has the setting from before it knew its rate, the other gets it after the
    // resume, before the first block: both render the same samples.
    CPlug other(FakeHost::callback);
    other.setParameter(c.index, c.value);
    other.setSampleRate(44100.0f);
    other.setBlockSize(kFrames);
    other.resume();
    start();
    plug->setParameter(c.index, c.value);
    Render ours(*plug), theirs(other);
    for (int b = 0; b < 8; ++b) ASSERT_EQ(ours.block(), theirs.block()) << "block " << b;
}

TEST_P(GlidePath, AChangeWhileTheBlocksRunIsHeardOnlyOnceTheNewDesignHasSettled) {
    const Change c = GetParam();
    for (bool byChunk : {false, true}) {
        SCOPED_TRACE(byChunk ? "a chunk restored" : "the host's automation");
        CPlug changed(FakeHost::callback), unchanged(FakeHost::callback);
        for (CPlug* p : {&changed, &unchanged}) {
            p->setSampleRate(44100.0f);
            p->setBlockSize(kFrames);
            p->resume();
        }
        Render a(changed), u(unchanged);
        for (int b = 0; b < 4; ++b) ASSERT_EQ(a.block(), u.block());
        // Between blocks, on the audio thread, as a host makes the change.
        if (byChunk) {
            void* data = nullptr;
            const VstInt32 size = changed.getChunk(&data, false);
            std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
            std::memcpy(&chunk[16 + 4 * c.index], &c.value, 4);
            ASSERT_EQ(changed.setChunk(chunk.data(), size, false), size);
        } else {
            changed.setParameter(c.index, c.value);
        }
        const std::vector<float> heard = a.block(), before = u.block();
        // The first 10 ms sound as if nothing had changed; then the output moves over.
        const size_t settle = static_cast<size_t>(std::lround(0.010 * 44100.0));
        for (size_t i = 0; i < settle; ++i) ASSERT_EQ(heard[i], before[i]) << "sample " << i;
        bool moved = false;
        for (size_t i = settle; i < heard.size(); ++i) moved = moved || heard[i] != before[i];
        EXPECT_TRUE(moved);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, GlidePath, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });
