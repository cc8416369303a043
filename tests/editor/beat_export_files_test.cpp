// The exporter's files under a careless or hostile folder: names swapped for links or FIFOs while
// it writes, a huge or strict counter, names taken by earlier exports or other things, a full disk,
// the bytes of the WAV file, what it prints and what it keeps.

#include "beat_export_fixture.h"
#include "editor/export/multi_frames.h"
#include "editor/export/wav_file_writer.h"
#include "threads_label.h"

#include <gtest/gtest.h>
#include <stk/FileWrite.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Writes the frames with STK's own WAV writer, as the export did before it wrote through the
// descriptor.
void writeWithStk(const std::string& path, const float* samples, int64_t frames, float rate) {
    // The writer below is given no rate of its own: STK puts its global sample rate into the
    // header, so this has to come first. It stays set for the whole process.
    stk::Stk::setSampleRate(rate);
    stk::FileWrite writer(path, 1, stk::FileWrite::FILE_WAV, stk::Stk::STK_SINT24);
    stk::StkFrames block(static_cast<unsigned int>(frames), 1);
    for (int64_t i = 0; i < frames; ++i) block[static_cast<std::size_t>(i)] = samples[i];
    writer.write(block);
    writer.close();
}

TEST(WavFileWriter, WritesTheBytesOfStksWriter) {
    TempDir dir;
    // A sample takes three bytes, so five samples make 15 and need the pad byte, while four make
    // 12 and do not. The empty case still has to give a complete header.
    const struct {
        std::vector<float> samples;
        float rate;
    } cases[] = {
        {{0.5f, -0.5f, 1.0f, -1.0f, 0.123456789f}, 48000.0f}, // odd data: a pad byte
        {{0.0f, 0.25f, -0.75f, 1e-9f}, 44100.0f},
        {{}, 192000.0f},
        {std::vector<float>(70001, 0.3f), 22050.5f}, // more than one block, a rate with a fraction
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(k);
        const std::string ours = dir.path() + "/ours" + std::to_string(k) + ".wav";
        // The counter moves on only here, after our own file name has used it, so both files of a
        // case carry the same number.
        const std::string theirs = dir.path() + "/stk" + std::to_string(k++) + ".wav";
        const int64_t frames = static_cast<int64_t>(c.samples.size());
        writeWithStk(theirs, c.samples.data(), frames, c.rate);

        const int fd = ::open(ours.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        CMultiFrames buffer;
        float* channel[1] = {const_cast<float*>(c.samples.data())};
        buffer.copyInPlanar(channel, 1, frames);
        CWavFileWriter writer(fd, 1, c.rate);
        // The frame count is announced before any data, and finish later checks that just that
        // many have arrived.
        ASSERT_TRUE(writer.begin(frames));
        // 70001 frames go out as one block of 65536 and one of 4465; with no frames the loop does
        // not run at all.
        for (int64_t first = 0; first < frames; first += 65536) {
            buffer.interleaveBlock(first, 65536);
            ASSERT_TRUE(writer.write(buffer));
        }
        EXPECT_TRUE(writer.finish());
        ::close(fd);
        EXPECT_EQ(readWholeFile(ours), readWholeFile(theirs));
    }
}

TEST(WavFileWriter, RefusesWhatDoesNotAddUp) {
    TempDir dir;
    const int fd = ::open((dir.path() + "/a.wav").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    CWavFileWriter writer(fd, 1, 48000.0f);
    // Three bytes for each of 2 to the power 40 frames is far beyond the 32-bit size field of a
    // RIFF file.
    EXPECT_FALSE(CWavFileWriter(fd, 1, 48000.0f).begin(int64_t{1} << 40)); // beyond a RIFF size
    EXPECT_FALSE(CWavFileWriter(fd, 0, 48000.0f).begin(10));
    EXPECT_FALSE(CWavFileWriter(fd, 1, 0.0f).begin(10));
    ASSERT_TRUE(writer.begin(2));
    stk::StkFrames three(3, 1);
    EXPECT_FALSE(writer.write(three)); // more than announced
    // The refused block did not count, so the two announced frames are still missing and the file
    // cannot be closed off as complete.
    EXPECT_FALSE(writer.finish());
    ::close(fd);
    EXPECT_FALSE(CWavFileWriter(fd, 1, 48000.0f).begin(1)); // closed descriptor

    // Values beyond full scale are held there instead of wrapping round.
    EXPECT_EQ(CWavFileWriter::sampleValue(1.5), 8388607);
    // The range is symmetric: the lowest value is -8388607, although 24 bits could hold one less.
    EXPECT_EQ(CWavFileWriter::sampleValue(-7.0), -8388607);
    // 0.5 * 8388607 is 4194303.5, and the fraction is dropped. STK's bytes can only be matched
    // with the same rounding.
    EXPECT_EQ(CWavFileWriter::sampleValue(0.5), 4194303);
    EXPECT_EQ(CWavFileWriter::sampleValue(std::nan("")), 0);
}

TEST_F(BeatExport, TheExportedFileHasTheBytesStkWrote) {
    freeze();
    // The four rows cover the choices of one or four beats, forward or reversed, as the two row
    // functions decide them.
    for (int32_t row = 10; row <= 13; ++row) {
        SCOPED_TRACE(row);
        int64_t frames = 0, channels = 0;
        float rate = 0.0f;
        float** rendered = plug->getDropBuffer(frames, channels, rate, CBeatExporter::isFourBeatRow(row), false,
                                               CBeatExporter::isReverseRow(row));
        ASSERT_NE(rendered, nullptr);
        const std::string reference = dir.path() + "/reference" + std::to_string(row) + ".wav";
        // Only the first rendered channel goes into the reference, since the exported beat is a
        // mono file.
        writeWithStk(reference, rendered[0], frames, rate);
        std::string path;
        ASSERT_TRUE(exportRow(row, path));
        EXPECT_EQ(readWholeFile(path), readWholeFile(reference));
    }
}

// Reads what the process writes to its standard error while it runs f.
template <typename F> std::string standardErrorOf(F&& f) {
    // Sends out what was already buffered while descriptor 2 still leads to the old place;
    // otherwise it would turn up in the capture.
    std::fflush(stderr);
    std::FILE* capture = std::tmpfile();
    const int saved = ::dup(2);
    ::dup2(::fileno(capture), 2);
    f();
    // Both streams are emptied before the descriptor is put back, or late text would reach the
    // real standard error and be missed here.
    std::fflush(stderr);
    std::cerr.flush();
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    // The capture and descriptor 2 shared one file position, which now stands behind the last byte
    // written, so reading has to start over.
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(capture);
    return text;
}

TEST_F(BeatExport, NothingGoesToTheHostsLog) {
    freeze();
    std::string path;
    bool ok = false;
    const std::string printed = standardErrorOf([&] { ok = exportRow(11, path); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(printed.find(home), std::string::npos);
}

// A thread that swaps every new beat file in the export folder for something else as soon as it
// sees it: a link to a file outside, or a FIFO.
class Swapper {
public:
    enum Kind { kLink, kFifo };
    Swapper(const std::string& folderPath, const std::string& targetPath, Kind what)
        : folder(folderPath), target(targetPath), kind(what) {
        // Non-blocking, so a read that finds no events returns at once and cannot keep the thread
        // from ending.
        watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch >= 0) ::inotify_add_watch(watch, folder.c_str(), IN_CREATE);
        // Started last, when the watch is in place: files made after the constructor returns
        // cannot slip by unseen.
        thread = std::thread([this] { run(); });
    }
    // The order matters: the flag lets the loop end, join waits for it, and only then is the
    // descriptor closed that the loop was polling.
    ~Swapper() {
        stop = true;
        thread.join();
        if (watch >= 0) ::close(watch);
    }
    bool valid() const { return watch >= 0; }
    int swaps() const { return swapped.load(); }

private:
    void run() {
        // The bytes are read as inotify_event records, so the array needs that type's alignment.
        alignas(struct inotify_event) char events[4096];
        int serial = 0;
        while (!stop) {
            // The 20 ms limit is what lets the loop look at the stop flag when nothing happens in
            // the folder.
            pollfd p{watch, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const struct inotify_event*>(events + at);
                // Records vary in length: a fixed head and then a name field of e->len bytes. A
                // failed read gives -1, and the loop is not entered.
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
                // Lets through only the beat files. The planted names raise create events too and
                // would otherwise be swapped in turn; the renames below raise move events, which
                // are not watched.
                if (e->len == 0 || std::strncmp(e->name, "bongrovedrop", 12) != 0) continue;
                const std::string name = folder + e->name;
                const std::string planted = folder + "planted" + std::to_string(serial++);
                const int made = kind == kLink ? ::symlink(target.c_str(), planted.c_str())
                                               : ::mkfifo(planted.c_str(), 0644);
                // The replacement is built under another name and then renamed over the beat file,
                // which happens in one step: the name always leads to something, first the real
                // file and then the planted one.
                if (made == 0 && ::rename(planted.c_str(), name.c_str()) == 0) ++swapped;
            }
        }
    }

    std::string folder, target;
    Kind kind;
    int watch = -1;
    std::atomic<bool> stop{false};
    std::atomic<int> swapped{0};
    std::thread thread;
};

TEST_F(BeatExport, ANameSwappedAfterTheCreateIsNeverWrittenThrough) {
    freeze();
    dir.makeDirs("home/Documents/ZEM/bongrove");
    const std::string outside = dir.writeFile("outside.txt", "keep me", 0600);
    for (Swapper::Kind kind : {Swapper::kLink, Swapper::kFifo}) {
        SCOPED_TRACE(kind == Swapper::kLink ? "link" : "fifo");
        Swapper swapper(folder(), outside, kind);
        ASSERT_TRUE(swapper.valid());
        int succeeded = 0;
        constexpr int kExports = 300;
        for (int i = 0; i < kExports; ++i) {
            std::string path;
            // A single export may fail here, as the swap can hit it at any moment. What must hold
            // each time is that the file outside keeps its text.
            if (exportRow(10 + i % 4, path)) ++succeeded;
            ASSERT_EQ(readWholeFile(outside), "keep me") << "export " << i;
        }
        // Checks the permissions as well, because a change of mode made through the name would
        // follow a link just as a write would.
        EXPECT_EQ(modeOf(outside), 0600u);
        // The swaps that came before the export had checked its name are reported as failures.
        std::printf("[ swapped %s ] %d swaps, %d of %d exports failed\n", kind == Swapper::kLink ? "links" : "fifos",
                    swapper.swaps(), kExports - succeeded, kExports);
        // Without one swap the loop above would have shown nothing, so a run in which the thread
        // never got its turn counts as a failure.
        EXPECT_GT(swapper.swaps(), 0);
    }
}
THREADS_LABEL(BeatExport, ANameSwappedAfterTheCreateIsNeverWrittenThrough);

TEST_F(BeatExport, OnlyTheFirstBytesOfAHugeCounterAreRead) {
    freeze();
    dir.makeDirs("home/Documents/ZEM/bongrove");
    // "7" and then a first line of 256 MiB of zero bytes, which take no room on the disk.
    const std::string counterPath = dir.writeFile("home/Documents/ZEM/bongrove/dontdelete.", "7");
    // Makes the file longer without writing, which leaves a hole that reads as zeros.
    ASSERT_EQ(::truncate(counterPath.c_str(), off_t{256} << 20), 0);
    // rchar counts the bytes that the process's read calls have returned, so the difference
    // between two looks shows how much the export read in between. -1 stands for no figure.
    auto bytesRead = [] {
        std::ifstream io("/proc/self/io");
        std::string key;
        long long value = -1;
        while (io >> key >> value)
            if (key == "rchar:") return value;
        return -1LL;
    };
    const long long before = bytesRead();
    if (before < 0) GTEST_SKIP() << "no I/O accounting in /proc/self/io";
    std::string path;
    ASSERT_TRUE(exportRow(10, path));
    // One mebibyte leaves room for the other reading done in between, yet is far below the 256 a
    // full read would take.
    EXPECT_LT(bytesRead() - before, 1 << 20);
    EXPECT_EQ(path, folder() + "bongrovedrop7.wav");
    EXPECT_EQ(counter(), "8");
}

TEST_F(BeatExport, TheCounterIsMadeLikeTheBeatsAndNeverWidened) {
    freeze();
    // A new counter gets 0666 without the umask bits: 077 leaves 0600. An existing one keeps its
    // mode less those bits, so 0600 stays as it is under 022 and 0666 shrinks to 0644.
    const struct {
        mode_t umask;
        mode_t before; // 0: no counter yet
        mode_t after;
    } cases[] = {{022, 0, 0644}, {077, 0, 0600}, {002, 0, 0664}, {022, 0600, 0600}, {002, 0640, 0640},
                 {022, 0666, 0644}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "umask " << c.umask << " counter " << c.before);
        TempDir fresh;
        // The fixture's folder and its exports follow this member, so each case gets a folder
        // without traces of the one before.
        home = fresh.path();
        fresh.makeDirs("Documents/ZEM/bongrove");
        if (c.before) fresh.writeFile("Documents/ZEM/bongrove/dontdelete.", "3", c.before);
        ::umask(c.umask);
        std::string path;
        ASSERT_TRUE(exportRow(10, path));
        ::umask(022);
        EXPECT_EQ(modeOf(folder() + "dontdelete."), c.after);
        if (!c.before) {
            // With no counter to begin with, the beat file and the counter are both new and must
            // end with the same mode.
            EXPECT_EQ(modeOf(path), c.after);
        }
    }
}

TEST_F(BeatExport, AFreeNameIsFoundWhereverItIs) {
    freeze();
    // Earlier exports 1 to 1000 and no counter.
    dir.makeDirs("home/Documents/ZEM/bongrove");
    for (int i = 1; i <= 1000; ++i) dir.writeFile("home/Documents/ZEM/bongrove/bongrovedrop" + std::to_string(i) + ".wav", "");
    // Names that only look alike take no number.
    dir.writeFile("home/Documents/ZEM/bongrove/bongrovedrop01001.wav", "");
    // The number 1001 is taken here only for four-beat files, so the one-beat export may still use
    // it. The four-beat export after it goes by the counter and gets 1002.
    dir.writeFile("home/Documents/ZEM/bongrove/bongrovedrop(4Beats)1001.wav", "");
    std::string path;
    ASSERT_TRUE(exportRow(10, path));
    EXPECT_EQ(path, folder() + "bongrovedrop1001.wav");
    EXPECT_EQ(counter(), "1002");
    ASSERT_TRUE(exportRow(11, path));
    EXPECT_EQ(path, folder() + "bongrovedrop(4Beats)1002.wav");

    // The counter's name taken by a folder: every export still gets a file of its own.
    TempDir other;
    home = other.path();
    other.makeDirs("Documents/ZEM/bongrove/dontdelete.");
    // No number can be stored here, so each export has to find the next one from the files already
    // in the folder.
    for (const char* expected : {"bongrovedrop1.wav", "bongrovedrop2.wav", "bongrovedrop3.wav"}) {
        ASSERT_TRUE(exportRow(12, path));
        EXPECT_EQ(path, folder() + expected);
    }

    // The highest number taken: the count starts again from below.
    TempDir top;
    home = top.path();
    top.makeDirs("Documents/ZEM/bongrove");
    // One below the largest 32-bit signed integer, which is the highest number a name may carry.
    // It is taken, and so is 1, so the search ends at 2 and 3 is stored.
    top.writeFile("Documents/ZEM/bongrove/dontdelete.", "2147483646");
    top.writeFile("Documents/ZEM/bongrove/bongrovedrop2147483646.wav", "");
    top.writeFile("Documents/ZEM/bongrove/bongrovedrop1.wav", "");
    ASSERT_TRUE(exportRow(10, path));
    EXPECT_EQ(path, folder() + "bongrovedrop2.wav");
    EXPECT_EQ(counter(), "3");
}

// The number must be written as the export itself writes it, so 07 is refused while 0 is allowed,
// and nothing may follow the extension. The flag must match the kind of name; anything else gives
// -1.
TEST(BeatExportNames, OnlyTheExportsOwnNamesCarryANumber) {
    const struct {
        const char* name;
        bool four;
        int64_t number;
    } cases[] = {{"bongrovedrop7.wav", false, 7}, {"bongrovedrop(4Beats)7.wav", true, 7},
                 {"bongrovedrop(4Beats)7.wav", false, -1}, {"bongrovedrop7.wav", true, -1},
                 {"bongrovedrop0.wav", false, 0}, {"bongrovedrop07.wav", false, -1},
                 {"bongrovedrop7.wav.part", false, -1}, {"bongrovedrop.wav", false, -1},
                 {"bongrovedrop-7.wav", false, -1}, {"bongrovedrop2147483646.wav", false, 2147483646},
                 {"bongrovedrop2147483647.wav", false, -1}, {"bongrovedrop99999999999999999999.wav", false, -1}};
    for (const auto& c : cases) EXPECT_EQ(CBeatExporter::numberInName(c.name, c.four), c.number) << c.name;
}

TEST_F(BeatExport, AFailedWriteLeavesTheCounterAndNoFile) {
    freeze();
    dir.makeDirs("home/Documents/ZEM/bongrove");
    dir.writeFile("home/Documents/ZEM/bongrove/dontdelete.", "41");
    // A disk that takes only a few bytes per file.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards. 1000 bytes are
    // enough for the counter but not for a beat. With the signal ignored above, a write past the
    // limit returns an error instead of ending the process.
    tight.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    std::string path;
    const bool ok = exportRow(10, path);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // Checked after the limit is lifted, as it applies to each file the process writes, the test's
    // own output included.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(counter(), "41");
    EXPECT_FALSE(exists(folder() + "bongrovedrop41.wav"));
    // The same number is handed out again, so the failed attempt left neither a gap in the count
    // nor a file in the way.
    ASSERT_TRUE(exportRow(10, path));
    EXPECT_EQ(path, folder() + "bongrovedrop41.wav");
    EXPECT_EQ(counter(), "42");
}

// Bytes the process holds from the heap.
std::size_t heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    // Large blocks are usually mapped on their own and appear only in hblkhd, so uordblks alone
    // could miss a buffer of this size.
    return info.uordblks + info.hblkhd;
}

TEST_F(BeatExport, TheFrameBufferLivesForOneExport) {
    freeze();
    // One exporter is kept through both measurements. If it went away in between, its destructor
    // would free the buffer and hide what it had held.
    CBeatExporter exporter(*plug, home.c_str(), nullptr);
    std::string path;
    ASSERT_TRUE(exporter.exportBeat(false, false, path)); // folders and the first counter made
    const std::size_t before = heapInUse();
    if (before == 0) GTEST_SKIP() << "the allocator reports no figures (sanitizer build)";
    ASSERT_TRUE(exporter.exportBeat(true, true, path)); // four beats: 96,000 frames
    const std::size_t after = heapInUse();
    // 96,000 frames take 384,000 bytes even as one channel of floats, so a buffer kept by the
    // exporter would go well past the 64 KiB allowed for small leftovers.
    EXPECT_LT(after, before + 64 * 1024) << "held after the export: " << (after - before) << " bytes";
}

} // namespace
