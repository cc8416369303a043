// The path helpers as tables, and the file helpers in a scratch folder over the kinds of entries a
// path may name (a FIFO among them must never make a test hang).
#include "widgets/file_utils.h"

#include "temp_dir.h"
#include "threads_label.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace {

// Takes over an array from one of the helpers and frees it with delete[]. Null becomes "<null>",
// so the tables can tell "no result" from an empty string.
std::string take(char* s) {
    std::string out = s ? s : "<null>";
    delete[] s;
    return out;
}

TEST(PathHelpers, PrefixExtensionAndParts) {
    // Over 5000 characters, so a helper that copied the path into a fixed buffer of the usual path
    // length would overflow or cut it.
    const std::string huge = "/" + std::string(5000, 'd') + "/file.name.wav";

    // The result points into the first argument, just behind the prefix, so it lives only as long
    // as that string.
    EXPECT_STREQ(hasPrefix("abcdef", "abc"), "def");
    EXPECT_STREQ(hasPrefix("abc", ""), "abc");
    EXPECT_EQ(hasPrefix("abc", "abd"), nullptr);
    EXPECT_EQ(hasPrefix("ab", "abc"), nullptr);
    EXPECT_EQ(hasPrefix(nullptr, "a"), nullptr);
    EXPECT_EQ(hasPrefix("a", nullptr), nullptr);

    const char* tgz = "name.tar.gz";
    // The limit counts the dot: ".gz" is three characters, so a limit of 3 finds it at index 8 and
    // a limit of 2 does not.
    EXPECT_EQ(findExtensionDot(tgz, 3), tgz + 8);
    EXPECT_EQ(findExtensionDot(tgz, 2), nullptr);
    // A limit longer than the whole string must not make the search run past its start.
    EXPECT_EQ(findExtensionDot(tgz, 100), tgz + 8);
    EXPECT_EQ(findExtensionDot("abc", 3), nullptr);
    EXPECT_EQ(findExtensionDot(tgz, 0), nullptr);
    EXPECT_EQ(findExtensionDot(nullptr, 3), nullptr);
    EXPECT_EQ(findExtensionDot(huge.c_str(), 4), huge.c_str() + huge.size() - 4);

    EXPECT_EQ(compareExtension(".gz", tgz, 3), 1);
    // Unlike appendExtension(), this comparison tells upper from lower case.
    EXPECT_EQ(compareExtension(".GZ", tgz, 3), 0);
    EXPECT_EQ(compareExtension(".gz", tgz, 2), 0);
    EXPECT_EQ(compareExtension(".tar.gz", tgz, 100), 0); // the last dot only
    EXPECT_EQ(compareExtension(nullptr, tgz, 3), 0);
    EXPECT_EQ(compareExtension(".gz", nullptr, 3), 0);

    EXPECT_EQ(take(directoryPart("/a/b/c.txt")), "/a/b/");
    EXPECT_EQ(take(directoryPart("/")), "/");
    EXPECT_EQ(take(directoryPart("c.txt")), "<null>");
    EXPECT_EQ(take(directoryPart(nullptr)), "<null>");
    // A slash, 5000 letters and the closing slash make 5002 characters; the slash belongs to the
    // folder part.
    EXPECT_EQ(take(directoryPart(huge.c_str())), huge.substr(0, 5002));

    EXPECT_EQ(take(fileNameWithoutExtension("/a/b/c.txt")), "c");
    // The leading dot counts as the start of an extension, which leaves an empty name, not a null
    // one.
    EXPECT_EQ(take(fileNameWithoutExtension("/a/.hidden")), "");
    EXPECT_EQ(take(fileNameWithoutExtension("c.txt")), "<null>"); // needs a '/'
    // The only dot is in the folder's name; a dot before the last slash is not an extension.
    EXPECT_EQ(take(fileNameWithoutExtension("/a.b/c")), "<null>");
    EXPECT_EQ(take(fileNameWithoutExtension("/a/c")), "<null>");
    EXPECT_EQ(take(fileNameWithoutExtension(nullptr)), "<null>");
    // Just the last extension goes, so the inner dot stays.
    EXPECT_EQ(take(fileNameWithoutExtension(huge.c_str())), "file.name");
}

// The helper returns a new array and may also write to its argument: a tail that matches apart
// from its case is overwritten with the given spelling. The last column holds the caller's buffer
// after the call.
TEST(PathHelpers, AppendExtensionOverwritesAMatchingTailInPlace) {
    struct Case {
        const char* path;
        const char* extension;
        const char* result;
        const char* pathAfter;
    };
    const Case cases[] = {
        {"A.WAV", ".wav", "A.wav", "A.wav"}, {"A", ".wav", "A.wav", "A"},
        {"A.Wav", ".WAV", "A.WAV", "A.WAV"}, {"a.wave", ".wav", "a.wave.wav", "a.wave"},
        {"", ".wav", ".wav", ""},          {"x.wav", "", "x.wav", "x.wav"},
    };
    for (const Case& c : cases) {
        // A writable copy with its terminator, since the helper may change the path and a string
        // literal must not be written to.
        std::vector<char> path(c.path, c.path + std::strlen(c.path) + 1);
        EXPECT_EQ(take(appendExtension(path.data(), c.extension)), c.result) << c.path;
        EXPECT_STREQ(path.data(), c.pathAfter) << c.path;
    }
    char p[] = "A";
    EXPECT_EQ(appendExtension(nullptr, ".wav"), nullptr);
    EXPECT_EQ(appendExtension(p, nullptr), nullptr);
}

TEST(PathHelpers, AbbreviatePath) {
    const std::string twenty = "/folder/abc/file.wav";
    ASSERT_EQ(twenty.size(), 20u);
    // A path that fits is returned as the same pointer, not as a copy; the next check shows that
    // exactly the maximum still fits.
    EXPECT_EQ(abbreviatePath(twenty.c_str(), 30, "...", false), twenty.c_str());
    EXPECT_EQ(abbreviatePath(twenty.c_str(), 20, "...", false), twenty.c_str());

    struct Case {
        std::string path;
        int max;
        const char* filler;
        bool slash;
        std::string expected;
    };
    // 200 characters in all. At a maximum of 40 the name takes 8 and the filler 3, which leaves 29
    // for the front: the slash and 28 letters.
    const std::string longDir = "/" + std::string(190, 'd') + "/name.wav";
    const Case cases[] = {
        {"/folder/subfolder/another/file.wav", 20, "...", false, "/folder/s...file.wav"},
        {"/folder/subfolder/another/file.wav", 20, "...", true, "/folder/.../file.wav"},
        {"/x/averyveryverylongname.txt", 10, "..", false, "..name.txt"},
        {"/x/averyveryverylongname.txt", 10, "..", true, "..name.txt"},
        {"/aaaa/bbbb/c", 8, nullptr, false, "/aaaa/bc"},
        {"noslashatallinthisname", 6, "~", false, "~sname"},
        {longDir, 40, "...", false, "/" + std::string(28, 'd') + "...name.wav"},
        {std::string(4000, 'p'), 150, "..", false, ".." + std::string(148, 'p')},
    };
    // The first row cuts to 9 + 3 + 8 = 20 characters. With slash set, the front ends at a slash
    // and the name keeps its own: 8 + 3 + 9 = 20. A name too long for the space keeps only its
    // end, and a null filler counts as empty.
    for (const Case& c : cases) {
        const char* r = abbreviatePath(c.path.c_str(), c.max, c.filler, c.slash);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(std::string(r), c.expected) << c.path << " " << c.max;
        // A shortened path uses the whole maximum, never less.
        EXPECT_EQ(std::strlen(r), static_cast<size_t>(c.max));
    }
    // The path itself: a filler longer than the maximum, a negative or too large maximum.
    const std::string p = "/folder/subfolder/another/file.wav";
    // No room for the filler, so the path comes back uncut and longer than the maximum; callers
    // cannot rely on the length here.
    EXPECT_EQ(abbreviatePath(p.c_str(), 2, "...", false), p.c_str());
    EXPECT_EQ(abbreviatePath(p.c_str(), -5, "...", false), p.c_str());
    EXPECT_EQ(abbreviatePath(p.c_str(), 151, "...", false), p.c_str());
    EXPECT_EQ(abbreviatePath(nullptr, 10, "...", false), nullptr);
    // One shared buffer: the next call overwrites the last result.
    const char* first = abbreviatePath(p.c_str(), 20, "...", false);
    const char* second = abbreviatePath(p.c_str(), 12, "...", false);
    // A caller that wants to keep a result has to copy it before the next call. The loop above is
    // done with each result before it asks for another.
    EXPECT_EQ(first, second);
}

// A scratch folder with one entry of each kind.
class FileKinds : public ::testing::Test {
protected:
    // Builds the entries with the plain system calls, so the helpers under test play no part in
    // the setup.
    void SetUp() override {
        ASSERT_TRUE(dir.valid());
        small = dir.writeFile("small", "hello");
        empty = dir.writeFile("empty", "");
        folder = dir.makeDirs("folder");
        link = dir.path() + "/link";
        ASSERT_EQ(symlink(small.c_str(), link.c_str()), 0);
        dangling = dir.path() + "/dangling";
        // The target is never created here. A later test checks that writing through this link
        // does not create it either.
        ASSERT_EQ(symlink((dir.path() + "/nothing").c_str(), dangling.c_str()), 0);
        fifo = dir.path() + "/fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        // A single name of 5000 characters is beyond what file systems accept, so nothing is
        // created and opening it must fail.
        tooLong = dir.path() + "/" + std::string(5000, 'n');
        missing = dir.path() + "/missing";
    }
    struct Kind {
        const char* label;
        std::string path;
    };
    // The order is part of the contract: the reading test matches its expected[] and hasTime[]
    // rows to these entries by position.
    std::vector<Kind> kinds() const {
        return {{"missing", missing}, {"empty", empty},       {"small", small}, {"folder", folder},
                {"link", link},       {"dangling", dangling}, {"fifo", fifo},   {"too long", tooLong}};
    }
    TempDir dir;
    std::string small, empty, folder, link, dangling, fifo, tooLong, missing;
};

// Runs one table over all the kinds. Links count as what they point to, while folders, FIFOs and
// entries that cannot be opened fail in the same way as a missing file.
TEST_F(FileKinds, EveryReadingHelperTakesOnlyRegularFiles) {
    // range is the return code of readFileRange(), rangeSize the byte count it stores, and find
    // the offset of "lo", which is 3 in "hello".
    struct Expect {
        int64_t size;
        int exists;
        int range;
        int64_t rangeSize;
        int64_t find;
        int checksum;
    };
    // An empty file exists and has a checksum, but reading a range from it gives code 4, distinct
    // from the 10 for entries that cannot be read as files.
    const Expect expected[] = {
        {-1, 0, 10, 0, -1, 0}, // missing
        {0, 1, 4, 0, -1, 1},   // empty
        {5, 1, 0, 5, 3, 1},    // small
        {-1, 0, 10, 0, -1, 0}, // folder
        {5, 1, 0, 5, 3, 1},    // link to small
        {-1, 0, 10, 0, -1, 0}, // dangling
        {-1, 0, 10, 0, -1, 0}, // fifo
        {-1, 0, 10, 0, -1, 0}, // too long
    };
    const std::vector<Kind> all = kinds();
    for (size_t i = 0; i < all.size(); ++i) {
        const char* path = all[i].path.c_str();
        const Expect& e = expected[i];
        EXPECT_EQ(getFileSize(path), e.size) << all[i].label;
        EXPECT_EQ(fileExists(path), e.exists) << all[i].label;
        unsigned char* bytes = nullptr;
        // An impossible start value, so the expected 0 proves that the helper stores a count on
        // failure too.
        int64_t n = -7;
        // -1 to -1 is not a valid range and therefore asks for the whole file.
        EXPECT_EQ(readFileRange(path, &bytes, &n, -1, -1), e.range) << all[i].label;
        EXPECT_EQ(n, e.rangeSize) << all[i].label;
        if (e.range == 0) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size_t(n)), "hello");
        }
        // Runs after failures as well; deleting the null pointer set above does nothing.
        delete[] bytes;
        EXPECT_EQ(findInFile(path, "lo", 2), e.find) << all[i].label;
        // The nines show whether the helper wrote to its output: on failure the first byte of sum
        // must still be 9.
        unsigned char sum[4] = {9, 9, 9, 9}, x[4] = {9, 9, 9, 9};
        EXPECT_EQ(fileChecksum4(path, sum, x), e.checksum) << all[i].label;
        if (!e.checksum) {
            EXPECT_EQ(sum[0], 9) << all[i].label;
        }
        // The status of a folder or a FIFO can be read; that of a missing entry cannot.
        const bool hasTime[] = {false, true, true, true, true, false, true, false};
        // The time follows links, which is why the link to a file has one and the dangling link
        // has none.
        EXPECT_EQ(fileModificationTime(path) != 0, hasTime[i]) << all[i].label;
    }
    EXPECT_EQ(getFileSize(nullptr), -1);
    EXPECT_EQ(fileExists(nullptr), 0);
    EXPECT_EQ(fileModificationTime(nullptr), 0);
    EXPECT_EQ(findInFile(nullptr, "a", 1), -1);
    unsigned char* bytes = nullptr;
    int64_t n = 0;
    EXPECT_EQ(readFileRange(nullptr, &bytes, &n, 0, 1), 10);
    // A missing output pointer gives the same code as an unreadable file, even though this file is
    // readable.
    EXPECT_EQ(readFileRange(small.c_str(), nullptr, &n, 0, 1), 10);
    unsigned char s[4], x[4];
    EXPECT_EQ(fileChecksum4(small.c_str(), nullptr, x), 0);
    EXPECT_EQ(fileChecksum4(nullptr, s, x), 0);
    EXPECT_EQ(openFile(nullptr, "rb"), nullptr);
    EXPECT_EQ(openFile(small.c_str(), nullptr), nullptr);
}

TEST_F(FileKinds, ReadFileRangeReadsAValidRangeAndOtherwiseTheWholeFile) {
    const std::string ten = dir.writeFile("ten", "0123456789");
    struct Case {
        int64_t from, to;
        const char* bytes;
    };
    // The end is exclusive: 2 to 6 gives the four bytes "2345". A reversed range, a negative start
    // or an end past the size (11 of 10) falls back to the whole file and still returns 0, so
    // callers must look at the stored count.
    const Case cases[] = {{2, 6, "2345"}, {6, 2, "0123456789"}, {0, 10, "0123456789"},
                          {0, 11, "0123456789"}, {-1, 4, "0123456789"}, {9, 10, "9"}};
    for (const Case& c : cases) {
        unsigned char* bytes = nullptr;
        int64_t n = 0;
        EXPECT_EQ(readFileRange(ten.c_str(), &bytes, &n, c.from, c.to), 0) << c.from << ".." << c.to;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size_t(n)), c.bytes);
        delete[] bytes;
    }
}

// Sizes and offsets must be carried in 64 bits. In 32 bits this size would shrink to 8 and the
// offset of the marker to 4.
TEST_F(FileKinds, SparseFileBeyondFourGigabytes) {
    const std::string big = dir.path() + "/sparse";
    const int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const off_t end = (off_t(1) << 32) + 8;
    // Writing four bytes near the end sets the file's length and leaves a hole before them, so the
    // file takes hardly any disk space.
    const bool made = pwrite(fd, "WXYZ", 4, end - 4) == 4;
    close(fd);
    if (!made) GTEST_SKIP() << "no sparse files here";
    EXPECT_EQ(getFileSize(big.c_str()), int64_t(end));
    unsigned char* bytes = nullptr;
    int64_t n = 0;
    // Reads only the last four bytes. Falling back to the whole file here would mean allocating
    // more than four gigabytes.
    EXPECT_EQ(readFileRange(big.c_str(), &bytes, &n, end - 4, end), 0);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "WXYZ");
    delete[] bytes;
}

TEST(FileHelpers, ShortReadOfASysfsAttributeKeepsTheBytesThatArrived) {
    const char* online = "/sys/devices/system/cpu/online";
    const std::string text = readWholeFile(online);
    if (text.empty()) GTEST_SKIP() << "no sysfs";
    const int64_t measured = getFileSize(online);
    // Such an attribute usually states a fixed size larger than its text. The test needs that
    // difference to provoke a short read, so it is skipped where there is none.
    if (measured <= int64_t(text.size())) GTEST_SKIP() << "the attribute measures its real length here";
    unsigned char* bytes = nullptr;
    int64_t n = 0;
    // Code 6 stands for a short read. It still hands over a buffer and the true count, so the
    // caller has to free the array in this case too.
    EXPECT_EQ(readFileRange(online, &bytes, &n, -1, -1), 6);
    EXPECT_EQ(n, int64_t(text.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size_t(n)), text);
    delete[] bytes;
}

TEST(FileHelpers, WriteWholeFileReportsEveryFailure) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const std::string file = dir.writeFile("f", "a much longer old content");
    // The old content is longer than the new, so a write that did not truncate would leave its
    // tail behind.
    EXPECT_EQ(writeWholeFile(file.c_str(), "new", 3), 0);
    EXPECT_EQ(readWholeFile(file), "new");
    // Zero bytes is a valid request and empties the file.
    EXPECT_EQ(writeWholeFile(file.c_str(), "", 0), 0);
    EXPECT_EQ(readWholeFile(file), "");
    EXPECT_EQ(writeWholeFile((dir.path() + "/no/such/folder").c_str(), "x", 1), -1);
    EXPECT_EQ(writeWholeFile(nullptr, "x", 1), -1);
    EXPECT_EQ(writeWholeFile(file.c_str(), nullptr, 1), -1);
    if (access("/dev/full", W_OK) == 0) {
        // On Linux, writes to this device fail for lack of space. The check is left out where the
        // device does not exist.
        EXPECT_EQ(writeWholeFile("/dev/full", "x", 1), -1);
    }
}

TEST_F(FileKinds, WriteWholeFileWritesOnlyRegularFilesAndNeverThroughALink) {
    // A FIFO without a reader must not stall the writer: it runs on a thread of its own, and a reader
    // opened here releases it should it block.
    std::atomic<int> result{1};
    // The value 1 means "not finished", since the helper returns 0 or -1. It is atomic because
    // this thread polls it while the other one writes it.
    std::thread writer([&] { result = writeWholeFile(fifo.c_str(), "x", 1); });
    // Waits at most 500 times 10 ms, about five seconds, and stops as soon as a result is there.
    for (int i = 0; i < 500 && result == 1; ++i) usleep(10000);
    // Taken once, so that the branch and the check below agree even if the writer finishes in
    // between.
    const bool blocked = result == 1;
    if (blocked) {
        // Opening a FIFO for reading without blocking returns at once, and its presence wakes a
        // writer stuck in open. It stays open until the writer has been joined.
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (fd >= 0) ::close(fd);
    } else {
        // A std::thread must be joined before it is destroyed, or the program terminates.
        writer.join();
    }
    EXPECT_FALSE(blocked);
    EXPECT_EQ(result, -1);

    EXPECT_EQ(writeWholeFile(folder.c_str(), "x", 1), -1);
    // Refused even though the target is an ordinary file that could be written; reading through
    // the same link is allowed.
    EXPECT_EQ(writeWholeFile(link.c_str(), "planted", 7), -1);
    EXPECT_EQ(readWholeFile(small), "hello"); // the file behind the link is untouched
    EXPECT_EQ(writeWholeFile(dangling.c_str(), "planted", 7), -1);
    // The refusal must come before anything is created at the link's target.
    EXPECT_EQ(access((dir.path() + "/nothing").c_str(), F_OK), -1);
    EXPECT_EQ(writeWholeFile(tooLong.c_str(), "x", 1), -1);
    // A path with nothing there is fine: the file is created, and the status below confirms it is
    // a regular one.
    EXPECT_EQ(writeWholeFile(missing.c_str(), "new", 3), 0);
    EXPECT_EQ(readWholeFile(missing), "new");
    struct stat st {};
    ASSERT_EQ(::stat(missing.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}
THREADS_LABEL(FileKinds, WriteWholeFileWritesOnlyRegularFilesAndNeverThroughALink);

TEST(FileHelpers, ModificationTimeKeepsTheLow32Bits) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const std::string file = dir.writeFile("f", "x");
    struct timespec times[2] = {{0, 0}, {0, 0}};
    // 2^32 + 5 seconds: the low 32 bits are 5, which is what the helper has to return.
    times[0].tv_sec = times[1].tv_sec = (time_t(1) << 32) + 5;
    struct stat st {};
    // Reads the time back first, because a file system may accept the call and store a clipped
    // value.
    if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0 || stat(file.c_str(), &st) != 0 ||
        st.st_mtime != times[1].tv_sec)
        GTEST_SKIP() << "this file system does not keep such times";
    EXPECT_EQ(fileModificationTime(file.c_str()), 5);
}

// Byte i goes into lane i % 4, once into a sum and once into an exclusive or.
TEST(FileHelpers, ChecksumLanes) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    unsigned char sum[4], x[4];
    ASSERT_EQ(fileChecksum4(dir.writeFile("five", std::string("\x01\x02\x03\x04\x05", 5)).c_str(), sum, x), 1);
    // The fifth byte comes back to lane 0: 1 + 5 = 6 here, and 1 ^ 5 = 4 in the line below.
    EXPECT_EQ(std::vector<int>(sum, sum + 4), (std::vector<int>{6, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>(x, x + 4), (std::vector<int>{4, 2, 3, 4}));

    std::string block(2048, '\0');
    // A single non-zero byte well inside the file, at an offset divisible by 4, so it must appear
    // in lane 0 and nowhere else.
    block[1024] = '\x07';
    ASSERT_EQ(fileChecksum4(dir.writeFile("block", block).c_str(), sum, x), 1);
    EXPECT_EQ(std::vector<int>(sum, sum + 4), (std::vector<int>{7, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>(x, x + 4), (std::vector<int>{7, 0, 0, 0}));

    // An empty file succeeds and sets the lanes to zero; the 7 from the previous call must not
    // survive.
    ASSERT_EQ(fileChecksum4(dir.writeFile("empty", "").c_str(), sum, x), 1);
    EXPECT_EQ(std::vector<int>(sum, sum + 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST(FileHelpers, ReadTextLine) {
    struct Case {
        std::string contents;
        size_t capacity;
        std::vector<std::string> lines;
    };
    // A run of line ends after a line is swallowed as one, but a line end at the very start gives
    // an empty line. A capacity of 4 holds three characters and the terminator, and the rest of
    // that line is dropped, not returned next. At the end of the file the result is empty.
    const Case cases[] = {
        {"12\r\n34", 64, {"12", "34", ""}},
        {"\n5", 64, {"", "5", ""}},
        {"a\n\n\r\n\rb\n", 64, {"a", "b", ""}},
        {"abcdefg\nxy", 4, {"abc", "xy", ""}},
        {"abc", 1, {"", ""}},
        {"", 64, {"", ""}},
    };
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    for (const Case& c : cases) {
        FILE* f = std::fopen(dir.writeFile("lines", c.contents).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        for (const std::string& expected : c.lines) {
            // Filled with a letter so that the terminator has to come from the call; a zeroed
            // buffer would hide a missing one.
            std::vector<char> line(c.capacity, 'Z');
            readTextLine(f, line.data(), line.size());
            EXPECT_EQ(std::string(line.data()), expected) << c.contents;
        }
        std::fclose(f);
    }
    // The array form takes the array's size; a stream that cannot seek works as well.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "first line\ncd", 13), 13);
    // Without closing the writing end, the reader would wait for more after "cd" and never see the
    // end of the stream.
    close(fds[1]);
    FILE* p = fdopen(fds[0], "r");
    ASSERT_NE(p, nullptr);
    char small[6];
    readTextLine(p, small);
    // Six places hold "first" and the terminator; the rest of the line is thrown away, so the next
    // call starts at "cd".
    EXPECT_STREQ(small, "first");
    readTextLine(p, small);
    EXPECT_STREQ(small, "cd");
    std::fclose(p);
    char untouched[4] = "abc";
    readTextLine(nullptr, untouched);
    // With no stream the buffer is still set to an empty string, so a caller never reads old
    // content.
    EXPECT_STREQ(untouched, "");
}

TEST(FileHelpers, FindInFile) {
    std::string big(8192, 'x');
    // The match covers offsets 4094 to 4098 and so crosses 4096, where a search that works in
    // blocks could lose it.
    big.replace(4094, 5, "MATCH");
    struct Case {
        std::string contents;
        std::string pattern;
        int64_t expected;
    };
    // The repeated letters test the step back after a partial match: in "abababc" the pattern
    // "ababc" fails at its fifth byte, and the real match at 2 starts inside the part already
    // read. The last row has a zero byte, so lengths must come from the argument and not from a
    // terminator.
    const Case cases[] = {
        {"\x09\x09\x01\x02\x03", "\x01\x02\x03", 2},
        {"\x09\x09\x01\x02\x03", "\x04", -1},
        {"\x01\x01\x01\x02", "\x01\x01\x02", 1},
        {"aaab", "aab", 1},
        {"abababc", "ababc", 2},
        {"abcdef", "abc", 0},
        {"abcdef", "ef", 4},
        {big, "MATCH", 4094},
        {"ab", "abc", -1},
        {std::string("a\0b", 3), std::string("\0b", 2), 1},
    };
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    for (const Case& c : cases) {
        const std::string file = dir.writeFile("data", c.contents);
        EXPECT_EQ(findInFile(file.c_str(), c.pattern.data(), int64_t(c.pattern.size())), c.expected)
            << c.pattern;
    }
    const std::string file = dir.writeFile("data", "abc");
    // A pattern with no length is never found, not even at offset 0.
    EXPECT_EQ(findInFile(file.c_str(), "a", 0), -1);
    EXPECT_EQ(findInFile(file.c_str(), "a", -3), -1);
    EXPECT_EQ(findInFile(file.c_str(), nullptr, 1), -1);
}

TEST(FileHelpers, MakeDirectoryCreatesOnlyWhatIsMissingAndChangesNoMode) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    // The mask applies to the whole process, so it is fixed here to make the expected modes
    // certain and put back at the end.
    const mode_t old = umask(022);
    // Follows links, as stat() does, and gives -1 for a path that does not exist, which no real
    // mode can be.
    auto modeOf = [](const std::string& p) {
        struct stat st {};
        return stat(p.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const std::string fresh = dir.path() + "/fresh";
    EXPECT_TRUE(makeDirectory(fresh.c_str()));
    // 0777 with the mask 022 taken off.
    EXPECT_EQ(modeOf(fresh), 0755);

    const std::string own = dir.path() + "/own";
    ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
    // An existing folder counts as success and keeps its narrower mode; a second call must not
    // open it to others.
    EXPECT_TRUE(makeDirectory(own.c_str()));
    EXPECT_EQ(modeOf(own), 0700);
    const std::string link = dir.path() + "/link";
    ASSERT_EQ(symlink(own.c_str(), link.c_str()), 0);
    // A link to a folder is accepted as a folder, and the target's mode is left alone.
    EXPECT_TRUE(makeDirectory(link.c_str()));
    EXPECT_EQ(modeOf(own), 0700);

    const std::string file = dir.writeFile("file", "keep", 0600);
    // The name is taken by a regular file, so the call fails, and the file keeps its mode and
    // content.
    EXPECT_FALSE(makeDirectory(file.c_str()));
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(readWholeFile(file), "keep");
    const std::string orphan = dir.path() + "/none/child";
    EXPECT_FALSE(makeDirectory(orphan.c_str()));
    // Only the last part of a path is created; a missing parent makes the call fail and is not
    // created along the way.
    EXPECT_EQ(modeOf(dir.path() + "/none"), -1);
    EXPECT_FALSE(makeDirectory(nullptr));
    EXPECT_FALSE(makeDirectory(""));
    umask(old);
}

} // namespace
