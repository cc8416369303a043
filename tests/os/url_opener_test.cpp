#include "platform/os/url_opener.h"

#include "temp_dir.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The stand-in opener is this test program itself, started under the name "xdg-open" through a
// link placed first on PATH. Started so, it records what it was given and quits before any test
// runs: its parent, its blocked and ignored signals as it found them, whether descriptor 57 was
// left open in it, and its arguments, each ended by a zero byte.
const char* const kRecordVariable = "BONGROVE_TEST_OPENER_RECORD";
constexpr int kProbeDescriptor = 57;

std::string statusLine(const char* key) {
    const std::string status = readWholeFile("/proc/self/status");
    const std::size_t at = status.find(std::string("\n") + key);
    if (at == std::string::npos) return std::string();
    const std::size_t end = status.find('\n', at + 1);
    return status.substr(at + 1, end - at - 1);
}

const bool kRunsAsOpener = [] {
    if (std::strcmp(program_invocation_short_name, "xdg-open") != 0) return false;
    const char* record = std::getenv(kRecordVariable);
    if (record == nullptr) std::_Exit(2);
    std::string text = std::to_string(getppid()) + "\n" + statusLine("SigBlk:") + "\n" +
                       statusLine("SigIgn:") + "\n" +
                       (fcntl(kProbeDescriptor, F_GETFD) >= 0 ? "leaked-fd" : "no-fd") + "\n";
    const std::string cmdline = readWholeFile("/proc/self/cmdline");
    text += cmdline.substr(cmdline.find('\0') + 1);
    const std::string part = std::string(record) + ".part";
    std::ofstream(part, std::ios::binary) << text;
    std::rename(part.c_str(), record);
    std::_Exit(0);
}();

class UrlOpenerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.valid());
        bin = dir.makeDirs("bin");
        record = dir.path() + "/record";
        char self[PATH_MAX];
        ASSERT_NE(realpath("/proc/self/exe", self), nullptr);
        ASSERT_EQ(symlink(self, (bin + "/xdg-open").c_str()), 0);
        const char* path = std::getenv("PATH");
        oldPath = path != nullptr ? path : "";
        setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
        setenv(kRecordVariable, record.c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv(kRecordVariable);
    }

    struct Record {
        long parent = -1;
        std::string blocked, ignored, fd;
        std::vector<std::string> arguments;
    };

    // Waits until the stand-in has written its record; the parent stays -1 when it never does.
    Record waitForRecord() const {
        for (int i = 0; i < 1000 && access(record.c_str(), F_OK) != 0; ++i) {
            const timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        Record r;
        const std::string text = readWholeFile(record);
        if (text.empty()) return r;
        std::size_t at = 0;
        auto next = [&](char end) {
            const std::size_t stop = text.find(end, at);
            std::string part = text.substr(at, stop - at);
            at = stop == std::string::npos ? text.size() : stop + 1;
            return part;
        };
        r.parent = std::atol(next('\n').c_str());
        r.blocked = next('\n');
        r.ignored = next('\n');
        r.fd = next('\n');
        while (at < text.size()) r.arguments.push_back(next('\0'));
        return r;
    }

    // Signals 1 to 31 of a "SigBlk:" or "SigIgn:" line; the C library keeps the real-time ones
    // above them for itself.
    static unsigned long long standardSignals(const std::string& line) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) return ~0ull;
        return std::strtoull(line.c_str() + tab + 1, nullptr, 16) & 0x7fffffffull;
    }

    TempDir dir;
    std::string bin, record, oldPath;
};

TEST_F(UrlOpenerTest, PassesTheLinkAsOneLiteralArgument) {
    const std::string m1 = dir.path() + "/m1", m2 = dir.path() + "/m2", m3 = dir.path() + "/m3";
    const std::string links[] = {
        "https://example.com/about",
        "https://example.com/a b c?x=1&y=2#top",
        "https://e.com/;touch " + m1 + ";$(touch " + m2 + ")`touch " + m3 + "`",
        "it's \"quoted\" \\ | > < * ? ~ $HOME ${PATH} \t\nnext line",
        "-h",
    };
    for (const std::string& link : links) {
        std::remove(record.c_str());
        ASSERT_TRUE(openUrl(link.c_str())) << link;
        const Record r = waitForRecord();
        ASSERT_NE(r.parent, -1) << "the opener never ran for " << link;
        ASSERT_EQ(r.arguments.size(), 1u) << link;
        EXPECT_EQ(r.arguments[0], link);
    }
    EXPECT_NE(access(m1.c_str(), F_OK), 0);
    EXPECT_NE(access(m2.c_str(), F_OK), 0);
    EXPECT_NE(access(m3.c_str(), F_OK), 0);
}

TEST_F(UrlOpenerTest, LeavesNoHostStateInTheOpener) {
    // A host thread with a blocked signal, an ignored SIGCHLD and an open descriptor without
    // close-on-exec: none of it may reach the opener, and the host keeps its SIGCHLD setting.
    sigset_t block, oldMask;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR1);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &block, &oldMask), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldChild {};
    ASSERT_EQ(sigaction(SIGCHLD, &ignore, &oldChild), 0);
    const int devNull = open("/dev/null", O_RDONLY);
    ASSERT_GE(devNull, 0);
    ASSERT_EQ(dup2(devNull, kProbeDescriptor), kProbeDescriptor);

    const bool started = openUrl("https://example.com/");
    struct sigaction after {};
    sigaction(SIGCHLD, nullptr, &after);
    const Record r = waitForRecord();

    sigaction(SIGCHLD, &oldChild, nullptr);
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    close(kProbeDescriptor);
    close(devNull);

    EXPECT_TRUE(started);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    ASSERT_NE(r.parent, -1);
    EXPECT_EQ(standardSignals(r.blocked), 0u) << r.blocked;
    EXPECT_EQ(standardSignals(r.ignored), 0u) << r.ignored;
    EXPECT_EQ(r.fd, "no-fd");
    ASSERT_EQ(r.arguments.size(), 1u);
    EXPECT_EQ(r.arguments[0], "https://example.com/");
}

TEST_F(UrlOpenerTest, LeavesNoChildToReap) {
    ASSERT_TRUE(openUrl("https://example.com/"));
    const Record r = waitForRecord();
    ASSERT_NE(r.parent, -1);
    // The opener was not our child, and nothing of the call is left to wait for.
    EXPECT_NE(r.parent, static_cast<long>(getpid()));
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(UrlOpenerTest, ReportsWhatCannotBeOpened) {
    EXPECT_FALSE(openUrl(nullptr));
    EXPECT_FALSE(openUrl(""));
    setenv("PATH", dir.makeDirs("empty").c_str(), 1);
    EXPECT_FALSE(openUrl("https://example.com/"));
    EXPECT_NE(access(record.c_str(), F_OK), 0);
}

} // namespace
