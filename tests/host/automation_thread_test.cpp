// A host automates parameters on its own thread while the audio thread processes: the output
// must stay finite and the instance usable.

#include "test_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

TEST(AutomationThread, ParameterChangesDuringProcessingKeepTheOutputFinite) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 256);
    host.recordCalls = false; // the callback's record is not thread-safe

    std::atomic<bool> running{true};
    std::thread automation([&] {
        unsigned step = 0;
        while (running.load()) {
            const int index = static_cast<int>(step % 55);
            const float value = static_cast<float>((step * 7919u) % 1000u) / 999.0f;
            host.setParameter(index, value);
            ++step;
        }
    });

    std::vector<float> in(256), outL, outR;
    bool finite = true;
    for (int block = 0; block < 2000 && finite; ++block) {
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = (block % 40 == 0 && i < 32)
                        ? 0.9f
                        : 0.05f * std::sin(0.01f * static_cast<float>(block * 256 + i));
        host.process(in, in, outL, outR);
        for (std::size_t i = 0; i < outL.size(); ++i)
            if (!std::isfinite(outL[i]) || !std::isfinite(outR[i])) finite = false;
    }
    running.store(false);
    automation.join();
    EXPECT_TRUE(finite);
}
