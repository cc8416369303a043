// The built module at every kernel level this processor has, chosen through the environment when
// the module loads: a hit train through the same settings gives the same samples, bit for bit, at
// each level. A module stays loaded once a process has loaded it, so each level loads a copy of its
// own.
#include "chunk_util.h"
#include "plugin/param_table.h"
#include "scoped_env.h"
#include "temp_dir.h"
#include "test_host.h"

#include "engine/kernel_isa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kRate = 44100.0f;
constexpr VstInt32 kBlock = 512;

// A setting moved between blocks: before block b, `index` takes `value(b)`.
struct Move {
    int32_t index;
    float (*value)(int block);
};

struct Setting {
    const char* name;
    std::vector<std::pair<int32_t, float>> values;
    bool frozenHit;          // replay a frozen hit
    std::vector<Move> moves; // as a host automates them
};

// Three seconds of hits, one every 0.3 s, every third one below the threshold.
std::vector<float> hitTrain() {
    std::vector<float> x(static_cast<size_t>(3.0f * kRate), 0.0f);
    const size_t beat = static_cast<size_t>(0.3f * kRate);
    for (size_t start = 0, k = 0; start < x.size(); start += beat, ++k) {
        const float height = k % 3 == 2 ? 0.3f : 0.7f + 0.1f * float(k % 3);
        for (size_t i = 0; i < 300 && start + i < x.size(); ++i)
            x[start + i] = height * (1.0f - float(i) / 300.0f) * std::sin(0.2f * float(i));
    }
    return x;
}

std::vector<float> frozenHit() {
    std::vector<float> hit(static_cast<size_t>(kRate / 2));
    uint32_t noise = 777;
    for (size_t i = 0; i < hit.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        hit[i] = (float(noise >> 8) / float(1u << 24) - 0.5f) * std::exp(-float(i) / 4000.0f);
    }
    return hit;
}

// Renders the hit train through a freshly loaded module; both outputs, one after the other. Empty
// when the module did not load or take the settings.
std::vector<float> render(const std::string& modulePath, const Setting& setting) {
    TestHost host;
    if (!host.load(modulePath)) return {};
    host.recordCalls = false;
    host.setTempo(120.0);
    host.start(kRate, kBlock);
    std::vector<float> values(kNumParams);
    for (int i = 0; i < kNumParams; ++i) values[static_cast<size_t>(i)] = host.getParameter(i);
    for (const auto& v : setting.values) values[static_cast<size_t>(v.first)] = v.second;
    const std::vector<uint8_t> chunk =
        makeChunk(values, static_cast<uint32_t>(kRate), setting.frozenHit ? frozenHit() : std::vector<float>{});
    if (host.setChunk(chunk) != static_cast<VstIntPtr>(chunk.size())) return {};
    if (setting.frozenHit) host.setParameter(kReplay, 1.0f);
    const std::vector<float> in = hitTrain();
    std::vector<float> out(2 * in.size());
    int block = 0;
    for (size_t pos = 0; pos + kBlock <= in.size(); pos += kBlock, ++block) {
        for (const Move& m : setting.moves) host.setParameter(m.index, m.value(block));
        host.process(in.data() + pos, in.data() + pos, out.data() + pos, out.data() + in.size() + pos, kBlock);
    }
    host.close();
    return out;
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in && out.good();
}

TEST(KernelLevelThroughTheModule, EveryLevelGivesTheSameSamples) {
    const Setting settings[] = {
        {"defaults", {}, false, {}},
        {"four-pole lowpass, full density, distortion before the reverb",
         {{kLpType, 1.0f}, {kDensity, 1.0f}, {kDamping, 0.7f}, {kDistortion, 0.6f}, {kDistPost, 1.0f / 128}},
         false,
         {}},
        {"equaliser bands, long envelope, distortion after the equaliser",
         {{eqParam(1, 1), 0.3f}, {eqParam(1, 2), 1.0f}, {eqParam(3, 1), 0.8f}, {eqParam(3, 2), 0.1f},
          {kAttack, 0.2f}, {kRelease, 0.9f}, {kAttackSlope, 0.8f}, {kDistortion, 0.4f}, {kDistPost, 3.0f / 128}},
         false,
         {}},
        {"replay", {{kDryWet, 0.7f}}, true, {}},
        // Ramps and jumps between blocks, as a host's automation makes them: the damping and a band
        // glide and come to rest again, and the release changes between hits, so that up to five
        // voices overlap with settings of their own.
        {"settings moved between blocks",
         {{eqParam(2, 1), 0.6f}},
         false,
         {{kDamping, [](int b) { return b % 60 < 30 ? 0.2f + 0.02f * float(b % 30) : 0.9f; }},
          {eqParam(2, 2), [](int b) { return b % 50 < 25 ? 0.5f + 0.02f * float(b % 25) : 0.1f; }},
          {kRelease, [](int b) { return b % 14 < 7 ? 0.95f : 0.4f; }},
          {kReleaseSlope, [](int b) { return 0.1f + 0.8f * float(b % 20) / 20.0f; }},
          {kAttack, [](int b) { return b % 9 < 3 ? 0.3f : 0.0f; }},
          {kDensity, [](int b) { return b < 130 ? 0.5f : 1.0f; }},
          {kDryWet, [](int b) { return 0.3f + 0.005f * float(b % 100); }}}},
    };
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const KernelLevel top = processorKernelLevel();
    std::vector<std::string> copies;
    for (int level = 0; level <= static_cast<int>(top); ++level) {
        const std::string name = kernelLevelName(static_cast<KernelLevel>(level));
        const std::string path = dir.makeDirs(name) + "/bongrove.so";
        ASSERT_TRUE(copyFile(TestHost::defaultModulePath(), path));
        copies.push_back(path);
    }
    for (const Setting& s : settings) {
        std::vector<float> reference;
        for (int level = static_cast<int>(top); level >= 0; --level) {
            const char* name = kernelLevelName(static_cast<KernelLevel>(level));
            std::vector<float> out;
            {
                // Read by the copy when it loads, that is with its first instance.
                ScopedEnv env(kKernelLevelVariable, name);
                out = render(copies[static_cast<size_t>(level)], s);
            }
            ASSERT_FALSE(out.empty()) << s.name << " at " << name;
            if (level == static_cast<int>(top)) {
                reference = std::move(out);
                if (!s.moves.empty()) {
                    // The moves reach the sound: held at their first values it is another one.
                    Setting held = s;
                    for (const Move& m : s.moves) held.values.emplace_back(m.index, m.value(0));
                    held.moves.clear();
                    ScopedEnv env(kKernelLevelVariable, name);
                    EXPECT_NE(render(copies[static_cast<size_t>(level)], held), reference) << s.name;
                }
                continue;
            }
            size_t first = 0;
            while (first < out.size() && std::memcmp(&out[first], &reference[first], sizeof(float)) == 0) ++first;
            EXPECT_EQ(first, out.size()) << s.name << " at " << name << ": sample " << first << " is "
                                         << (first < out.size() ? out[first] : 0.0f) << ", at "
                                         << kernelLevelName(top) << " "
                                         << (first < out.size() ? reference[first] : 0.0f);
        }
    }
}

} // namespace
