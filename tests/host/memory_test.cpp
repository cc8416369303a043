// Resident memory per instance, measured in a child process as a host would see it: 16 instances
// of the built module, before and after each froze a hit, at 44.1 and 192 kHz. An instance that has
// frozen nothing holds no freeze storage.

#include "plugin/param_table.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kInstances = 16;

double residentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0.0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void runBlocks(TestHost& host, int blocks, bool hit) {
    std::vector<float> in(512, 0.0f), outL(512), outR(512);
    for (int b = 0; b < blocks; ++b) {
        std::fill(in.begin(), in.end(), 0.0f);
        if (hit && b == 0)
            for (int i = 37; i < 101; ++i) in[static_cast<std::size_t>(i)] = i % 2 ? -0.9f : 0.9f;
        host.process(in, in, outL, outR);
    }
}

// In the child: bytes per instance before and after a freeze at the rate.
void measure(float rate, double out[2]) {
    TestHost first; // the module's code and data, and one instance, before the measured ones
    first.load();
    first.start(rate, 512);
    runBlocks(first, 4, false);
    const double before = residentBytes();
    std::vector<std::unique_ptr<TestHost>> hosts;
    for (int i = 0; i < kInstances; ++i) {
        hosts.emplace_back(new TestHost);
        hosts.back()->recordCalls = false;
        hosts.back()->load();
        hosts.back()->setTempo(120.0);
        hosts.back()->start(rate, 512);
        runBlocks(*hosts.back(), 8, true);
    }
    const double live = residentBytes();
    for (auto& host : hosts) {
        host->setParameter(kMsgArmRecording, 1.0f);
        runBlocks(*host, static_cast<int>(rate / 512.0 * 0.6), true); // the hit and its envelope
        host->getChunk(); // a call off the audio thread freezes it
    }
    const double frozen = residentBytes();
    out[0] = (live - before) / kInstances;
    out[1] = (frozen - before) / kInstances;
}

} // namespace

TEST(Memory, AnInstanceHoldsItsFreezeStorageOnlyOnceItFreezes) {
    for (float rate : {44100.0f, 192000.0f}) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            double figures[2] = {0.0, 0.0};
            measure(rate, figures);
            const ssize_t written = write(pipeEnds[1], figures, sizeof figures);
            _exit(written == static_cast<ssize_t>(sizeof figures) ? 0 : 1);
        }
        close(pipeEnds[1]);
        double figures[2] = {0.0, 0.0};
        const ssize_t got = read(pipeEnds[0], figures, sizeof figures);
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof figures));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::printf("[ memory ] %.0f Hz, per instance of %d: %.2f MB before a freeze, %.2f MB after\n", rate,
                    kInstances, figures[0] / 1e6, figures[1] / 1e6);
        if (rate == 44100.0f) {
            EXPECT_LE(figures[0], 2.0e6);
        }
        // A freeze takes about ten seconds of mono samples (a recording's storage) and the reverse beat.
        EXPECT_GT(figures[1] - figures[0], 0.8 * 10.0 * rate * 4.0);
    }
}
