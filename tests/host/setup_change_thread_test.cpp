// The host changes the sample rate, the block size and the channels while the plug-in is suspended,
// while another thread (the editor's, or the host's automation) sets parameters at the same time:
// the engine's filters, reverb, glides and smoothers are rebuilt for the new setup one thread at a
// time, and once resumed the instance sounds as a new one given the same setup and values.

#include "plugin/param_table.h"
#include "test_host.h"
#include "threads_label.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// A hit (peak 0.8) every tenth of a second at 44.1 kHz, with a soft tone beneath.
float hitsAndTone(int64_t frame) {
    const int64_t t = frame % 4410;
    const float hit = t < 441 ? 0.8f * std::exp(-static_cast<float>(t) / 100.0f) *
                                    std::cos(0.025f * static_cast<float>(t))
                              : 0.0f;
    return hit + 0.05f * std::sin(0.013f * static_cast<float>(frame));
}

// Both outputs, left then right, of `frames` frames through the instance in blocks of `block`.
std::vector<float> render(TestHost& host, int64_t frames, VstInt32 block) {
    std::vector<float> all, in(static_cast<size_t>(block)), outL, outR;
    for (int64_t pos = 0; pos < frames; pos += block) {
        for (VstInt32 i = 0; i < block; ++i) in[static_cast<size_t>(i)] = hitsAndTone(pos + i);
        host.process(in, in, outL, outR);
        all.insert(all.end(), outL.begin(), outL.end());
        all.insert(all.end(), outR.begin(), outR.end());
    }
    return all;
}

void setChannels(TestHost& host, int32_t channels) {
    VstSpeakerArrangement in{}, out{};
    in.numChannels = channels;
    out.numChannels = 2;
    host.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out);
}

// Three seconds of silence, in which every tail and envelope of what came before ends.
void letRingOut(TestHost& host, float rate, VstInt32 block) {
    std::vector<float> silence(static_cast<size_t>(block), 0.0f), outL, outR;
    for (int64_t pos = 0; pos < static_cast<int64_t>(3.0f * rate); pos += block) host.process(silence, silence, outL, outR);
}

// The parameters the editor-like thread turns: the damping, the equaliser's bands and the attack.
std::vector<int32_t> turnedParameters() {
    std::vector<int32_t> turned{kDamping, kAttack};
    for (int64_t band = 0; band < kNumEqBands; ++band)
        for (int64_t field : {CParamEq::kFrequency, CParamEq::kGain, CParamEq::kBandwidth})
            turned.push_back(eqParam(band, field));
    return turned;
}

struct HostSetup {
    float rate;
    VstInt32 block;
};

} // namespace

// Several rounds, each with the plug-in suspended after blocks ran: one thread turns knobs in a
// loop while the host thread switches the rate between 44.1, 48 and 96 kHz and the block size back
// and forth, ending at the round's setup. After resume the output is that of a fresh instance given
// the same rate, block size and values, sample for sample.
TEST(SetupChangeThread, RateAndBlockChangesBesideParameterChangesEndAsAFreshInstance) {
    const HostSetup rounds[] = {{48000.0f, 256}, {96000.0f, 512}, {44100.0f, 128}, {96000.0f, 64}, {48000.0f, 512}};
    const HostSetup between[] = {{44100.0f, 512}, {96000.0f, 128}, {48000.0f, 1024}, {44100.0f, 64}};
    const std::vector<int32_t> turned = turnedParameters();

    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    host.recordCalls = false; // the callback's record is not thread-safe
    render(host, 4096, 512);
    letRingOut(host, 44100.0f, 512);

    unsigned seed = 1;
    for (const HostSetup& round : rounds) {
        SCOPED_TRACE(round.rate);
        host.dispatch(effMainsChanged, 0, 0);
        std::atomic<bool> running{true};
        std::atomic<unsigned> turns{0};
        std::thread editor([&] {
            unsigned step = seed;
            while (running.load() || turns.load() < 200) {
                const int32_t index = turned[step % turned.size()];
                host.setParameter(index, static_cast<float>((step * 7919u) % 1000u) / 999.0f);
                ++step;
                turns.fetch_add(1);
            }
        });
        for (int repeat = 0; repeat < 40; ++repeat) {
            const HostSetup& s = between[static_cast<size_t>(repeat) % 4];
            host.dispatch(effSetSampleRate, 0, 0, nullptr, s.rate);
            host.dispatch(effSetBlockSize, 0, s.block);
            setChannels(host, 1 + repeat % 2);
        }
        host.dispatch(effSetSampleRate, 0, 0, nullptr, round.rate);
        host.dispatch(effSetBlockSize, 0, round.block);
        setChannels(host, 2);
        running.store(false);
        editor.join();
        seed += 977;

        host.dispatch(effMainsChanged, 0, 1);
        const std::vector<float> heard = render(host, 8192, round.block);

        TestHost fresh;
        ASSERT_NE(fresh.load(), nullptr);
        fresh.dispatch(effOpen);
        fresh.dispatch(effSetSampleRate, 0, 0, nullptr, round.rate);
        fresh.dispatch(effSetBlockSize, 0, round.block);
        for (VstInt32 i = 0; i < kNumParams; ++i) fresh.setParameter(i, host.getParameter(i));
        fresh.dispatch(effMainsChanged, 0, 1);
        fresh.recordCalls = false;
        const std::vector<float> expected = render(fresh, 8192, round.block);
        letRingOut(host, round.rate, round.block);

        ASSERT_EQ(heard.size(), expected.size());
        size_t firstDiffering = heard.size();
        for (size_t i = 0; i < heard.size() && firstDiffering == heard.size(); ++i)
            if (heard[i] != expected[i]) firstDiffering = i;
        EXPECT_EQ(firstDiffering, heard.size()) << "first differing sample of " << heard.size();
    }
}
THREADS_LABEL(SetupChangeThread, RateAndBlockChangesBesideParameterChangesEndAsAFreshInstance);

// The host changes the rate after blocks ran, with the plug-in suspended and with it kept resumed
// while no block runs, while another thread saves the state and reads a time parameter's text, as a
// host's project save and its generic editor do meanwhile. The rate is one value every thread reads
// whole, once for each text: every text is that of one of the rates, every saved state loads into a
// new instance, and blocks run again afterwards.
TEST(SetupChangeThread, RateChangesBesideStateSavesAndTextsOnAnotherThread) {
    const float rates[] = {48000.0f, 96000.0f, 44100.0f};
    // The attack's text at each rate, made by instances of their own: a time, whatever the rate (a
    // text of its samples at one rate taken at another would be half or twice that).
    std::vector<std::string> rateTexts;
    for (float rate : rates) {
        TestHost at;
        ASSERT_NE(at.load(), nullptr);
        at.start(rate, 256);
        at.setParameter(kAttack, 0.5f);
        rateTexts.push_back(at.parameterDisplay(kAttack));
    }

    for (const bool suspend : {true, false}) {
        SCOPED_TRACE(suspend ? "suspended" : "kept resumed, no block running");
        TestHost host;
        ASSERT_NE(host.load(), nullptr);
        host.start(44100.0f, 256);
        host.recordCalls = false; // the callback's record is not thread-safe
        host.setParameter(kAttack, 0.5f);
        render(host, 4096, 256);

        if (suspend) host.dispatch(effMainsChanged, 0, 0);
        std::atomic<bool> running{true};
        std::atomic<int> reads{0};
        std::vector<std::vector<uint8_t>> saved;
        std::vector<std::string> texts;
        std::thread saver([&] {
            while (running.load() || reads.load() < 100) {
                if (saved.size() < 32) saved.push_back(host.getChunk());
                texts.push_back(host.parameterDisplay(kAttack));
                reads.fetch_add(1);
            }
        });
        for (int change = 0; change < 300; ++change) {
            host.dispatch(effSetSampleRate, 0, 0, nullptr, rates[change % 3]);
            // Let the other thread read between some of the changes.
            if (change % 10 == 0) {
                const int until = reads.load() + 2;
                while (reads.load() < until) std::this_thread::yield();
            }
        }
        running.store(false);
        saver.join();
        if (suspend) host.dispatch(effMainsChanged, 0, 1);
        render(host, 4096, 256);

        for (const std::string& text : texts)
            EXPECT_TRUE(text == rateTexts[0] || text == rateTexts[1] || text == rateTexts[2]) << text;
        for (const std::vector<uint8_t>& chunk : saved) {
            TestHost fresh;
            ASSERT_NE(fresh.load(), nullptr);
            fresh.start(44100.0f, 256);
            EXPECT_NE(fresh.setChunk(chunk), 0);
        }
    }
}
THREADS_LABEL(SetupChangeThread, RateChangesBesideStateSavesAndTextsOnAnotherThread);
