/*
 * Exports beats from a real plug-in into a scratch home and checks what lands on disk: file name,
 * counter, folder modes, WAV header and samples. The counter file holds the number for the next
 * export, so most expectations come in pairs, such as file 1 with counter 2. The failure tests
 * also check that the returned path is emptied and that no folder appears. Dragging and counter
 * parsing are tested through static calls, the latter without the fixture.
 */
#include "editor/export/beat_export.h"

#include "beat_export_fixture.h"
#include "editor/export/multi_frames.h"
#include "platform/gui/cframe.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The stored number is used as it is and its successor written back: 41 names the file and leaves
// 42. Text without digits counts as 0 and is used, but a negative number starts again at 1. So
// does 2147483647, whose successor would not fit in 32 bits; 2147483646 is the last number
// accepted. Only four-beat rows 11 and 13 get the marker in the name.
TEST_F(BeatExport, TheCounterChoosesTheNumber) {
    freeze();
    const struct {
        const char* counter; // null: no counter file
        int32_t row;
        const char* file;
        const char* next;
    } cases[] = {
        {nullptr, 10, "bongrovedrop1.wav", "2"},
        {"41", 11, "bongrovedrop(4Beats)41.wav", "42"},
        {"  +7\nrest", 12, "bongrovedrop7.wav", "8"},
        {"abc", 10, "bongrovedrop0.wav", "1"},
        {"-5", 10, "bongrovedrop1.wav", "2"},
        {"2147483647", 13, "bongrovedrop(4Beats)1.wav", "2"},
        {"2147483646", 10, "bongrovedrop2147483646.wav", "2147483647"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890",
         10, "bongrovedrop1.wav", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter ? c.counter : "(none)");
        TempDir fresh;
        // Every case gets its own home, since a file left by an earlier case would make the
        // exporter skip that number. exportRow, folder and counter all read this member.
        home = fresh.path();
        ::mkdir((home + "/Documents").c_str(), 0755);
        if (c.counter) {
            fresh.makeDirs("Documents/ZEM/bongrove");
            fresh.writeFile("Documents/ZEM/bongrove/dontdelete.", c.counter);
        }
        std::string path;
        ASSERT_TRUE(exportRow(c.row, path));
        EXPECT_EQ(path, folder() + c.file);
        EXPECT_TRUE(exists(path));
        EXPECT_EQ(counter(), c.next);
        EXPECT_EQ(modeOf(folder() + "dontdelete."), 0644u);
    }
}

TEST_F(BeatExport, AHomeEndingInASlashGetsNoSecondOne) {
    freeze();
    std::string path;
    ASSERT_TRUE(exportRow(10, path, (home + "/").c_str()));
    EXPECT_EQ(path, folder() + "bongrovedrop1.wav");
    EXPECT_EQ(path.find("//"), std::string::npos);
}

// The chunks of a RIFF file: the format's channels, rate and bits, and the data chunk's size.
struct WavHeader {
    int channels = 0;
    uint32_t rate = 0;
    int bits = 0;
    uint32_t dataBytes = 0;
};

// Each byte goes through unsigned char, or one above 127 would be sign-extended and spoil the
// higher bits. Bytes 80 BB 00 00 give 128 + 187 * 256 = 48000. The caller must make sure that four
// bytes are there.
uint32_t le32(const std::string& s, std::size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

// Walks the chunks from byte 12, just past the RIFF and WAVE marks. Whatever isn't found stays
// zero, so a malformed file fails the test's comparisons. The walk ends at the data chunk, so the
// format has to come before it.
WavHeader readHeader(const std::string& bytes) {
    WavHeader h;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return h;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = le32(bytes, at + 4);
        // The 24 bytes are the 8-byte chunk header and the 16 bytes of basic format fields.
        // Channels, rate and bits lie 2, 4 and 14 bytes into the body, hence offsets 10, 12 and
        // 22.
        if (id == "fmt " && at + 24 <= bytes.size()) {
            h.channels = static_cast<unsigned char>(bytes[at + 10]) | static_cast<unsigned char>(bytes[at + 11]) << 8;
            h.rate = le32(bytes, at + 12);
            h.bits = static_cast<unsigned char>(bytes[at + 22]) | static_cast<unsigned char>(bytes[at + 23]) << 8;
        } else if (id == "data") {
            h.dataBytes = size;
            break;
        }
        // Chunks are padded to an even length: a body of 5 bytes advances 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return h;
}

TEST_F(BeatExport, TheFileHoldsTheRenderedBeat) {
    freeze();
    // All four rows export into the same folder, using numbers 1 to 4 and leaving 5 in the
    // counter.
    for (int32_t row = 10; row <= 13; ++row) {
        SCOPED_TRACE(row);
        int64_t frames = 0, channels = 0;
        float rate = 0.0f;
        float** rendered =
            plug->getDropBuffer(frames, channels, rate, CBeatExporter::isFourBeatRow(row), false,
                                CBeatExporter::isReverseRow(row));
        ASSERT_NE(rendered, nullptr);
        ASSERT_GT(frames, 0);
        // Copied before the export, so the comparison doesn't depend on what the export does with
        // the plug-in's buffer.
        const std::vector<float> expected(rendered[0], rendered[0] + frames);

        std::string path;
        ASSERT_TRUE(exportRow(row, path));
        const WavHeader header = readHeader(readWholeFile(path));
        EXPECT_EQ(header.channels, 1);
        EXPECT_EQ(header.rate, static_cast<uint32_t>(kRate));
        EXPECT_EQ(header.bits, 24);
        // One channel of 24 bits takes 3 bytes a frame, so 12000 frames would give 36000 bytes.
        EXPECT_EQ(header.dataBytes, static_cast<uint32_t>(frames * 3));

        CMultiFrames back;
        int64_t n = 0, k = 0;
        float fileRate = 0.0f;
        float** samples = back.readFile(path, n, k, fileRate);
        ASSERT_NE(samples, nullptr);
        EXPECT_EQ(n, frames);
        EXPECT_EQ(k, 1);
        EXPECT_EQ(fileRate, kRate);
        EXPECT_EQ(back.getFileFormat(), stk::Stk::STK_SINT24);
        // The tolerance is three steps of a 24-bit sample, about 3.6e-7. The shorter length bounds
        // the loop because a mismatch in the count above doesn't stop the test.
        for (int64_t f = 0; f < std::min(n, frames); ++f)
            ASSERT_NEAR(samples[0][f], expected[static_cast<std::size_t>(f)], 3.0 / (1 << 23)) << f;
    }
    // The reversed and four-beat renderings differ in length from the hit.
    EXPECT_EQ(counter(), "5");
}

TEST_F(BeatExport, TheDragCarriesThePathAndItsZeroByte) {
    freeze();
    std::string path;
    ASSERT_TRUE(exportRow(10, path));
    VSTGUI::CFrame* frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 100, 100), nullptr, nullptr);
    EXPECT_TRUE(CBeatExporter::startDrag(frame, path));
    const auto& drag = frame->getRecordedDrag();
    EXPECT_EQ(drag.count, 1);
    ASSERT_EQ(drag.data.size(), 1u);
    EXPECT_EQ(drag.types[0], VSTGUI::CDropSource::kFilePath);
    std::string expected = path;
    // The terminating zero is part of the payload, so the dragged size is one more than the path's
    // length.
    expected.push_back('\0');
    EXPECT_EQ(std::string(drag.data[0].begin(), drag.data[0].end()), expected);
    // A null frame or an empty path is refused before any drag starts, so the recorded count stays
    // at 1.
    EXPECT_FALSE(CBeatExporter::startDrag(nullptr, path));
    EXPECT_FALSE(CBeatExporter::startDrag(frame, ""));
    EXPECT_EQ(frame->getRecordedDrag().count, 1);
    frame->forget();
}

// Numbers 1 to 3 are taken by a file, a link to a file and a dangling link, so the export must
// land on 4. The counter is a link too. Were it followed, its text "keep me" would count as 0 and
// name file 0; instead numbering starts at 1, and a regular file replaces the link.
TEST_F(BeatExport, NothingWrittenBeforeIsOverwrittenOrFollowed) {
    freeze();
    dir.makeDirs("home/Documents/ZEM");
    ::chmod((home + "/Documents/ZEM").c_str(), 0700);
    dir.makeDirs("home/Documents/ZEM/bongrove");
    const std::string outside = dir.writeFile("outside.txt", "keep me", 0600);
    const std::string earlier = dir.writeFile("home/Documents/ZEM/bongrove/bongrovedrop1.wav", "earlier beat");
    ASSERT_EQ(::symlink(outside.c_str(), (folder() + "bongrovedrop2.wav").c_str()), 0);
    // Opening this name for creation through the link would make the target, so "nowhere" must
    // still be absent afterwards.
    ASSERT_EQ(::symlink((dir.path() + "/nowhere").c_str(), (folder() + "bongrovedrop3.wav").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (folder() + "dontdelete.").c_str()), 0);

    std::string path;
    ASSERT_TRUE(exportRow(10, path));
    EXPECT_EQ(path, folder() + "bongrovedrop4.wav");
    EXPECT_EQ(readWholeFile(earlier), "earlier beat");
    EXPECT_EQ(readWholeFile(outside), "keep me");
    EXPECT_EQ(modeOf(outside), 0600u);
    EXPECT_FALSE(exists(dir.path() + "/nowhere"));
    EXPECT_EQ(counter(), "5");
    struct stat st {};
    ASSERT_EQ(::lstat((folder() + "dontdelete.").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Folders that already exist keep their mode; 0755 is for those the exporter creates.
    EXPECT_EQ(modeOf(home + "/Documents/ZEM"), 0700u);
    EXPECT_EQ(modeOf(path), 0644u);
}

TEST_F(BeatExport, CreatedFoldersAre0755AndAMissingDocumentsFolderIsMade) {
    freeze();
    ::rmdir((home + "/Documents").c_str());
    std::string path;
    ASSERT_TRUE(exportRow(12, path));
    EXPECT_EQ(modeOf(home + "/Documents"), 0755u);
    EXPECT_EQ(modeOf(home + "/Documents/ZEM"), 0755u);
    EXPECT_EQ(modeOf(home + "/Documents/ZEM/bongrove"), 0755u);
    EXPECT_TRUE(exists(path));
}

TEST_F(BeatExport, TheUsersDocumentsFolderComesFromUserDirs) {
    freeze();
    dir.makeDirs("home/.config");
    dir.writeFile("home/.config/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    std::string path;
    ASSERT_TRUE(exportRow(10, path));
    EXPECT_EQ(path, home + "/Docs/ZEM/bongrove/bongrovedrop1.wav");
    EXPECT_TRUE(exists(path));

    // A relative entry is not taken; another config folder is.
    dir.writeFile("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"Papers\"\n");
    // The third constructor argument replaces home/.config as the place to look. If it is relative
    // it is ignored, and the lookup returns to home/.config, whose relative entry in turn gives
    // way to Documents.
    const std::string config = dir.makeDirs("config");
    dir.writeFile("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + dir.path() + "/elsewhere\"\n");
    EXPECT_EQ(CBeatExporter(*plug, home.c_str(), nullptr).exportFolder(), home + "/Documents/ZEM/bongrove/");
    EXPECT_EQ(CBeatExporter(*plug, home.c_str(), config.c_str()).exportFolder(),
              dir.path() + "/elsewhere/ZEM/bongrove/");
    EXPECT_EQ(CBeatExporter(*plug, home.c_str(), "relative").exportFolder(), home + "/Documents/ZEM/bongrove/");
}

TEST_F(BeatExport, NoExportWithoutAUsableHomeOrABeat) {
    freeze();
    // Starts with a slash, so its length alone rules it out.
    const std::string tooLong = "/" + std::string(PATH_MAX, 'a');
    const struct {
        const char* name;
        const char* value;
        bool set;
    } homes[] = {{"unset", nullptr, false}, {"empty", "", true}, {"relative", "home", true},
                 {"too long", tooLong.c_str(), true}};
    for (const auto& h : homes) {
        SCOPED_TRACE(h.name);
        // Built directly, because exportRow would turn a null home into the fixture's own. The
        // stale path shows that a failed export clears its output.
        CBeatExporter exporter(*plug, h.set ? h.value : nullptr, nullptr);
        std::string path = "stale";
        EXPECT_FALSE(exporter.exportBeat(false, false, path));
        EXPECT_TRUE(path.empty());
        EXPECT_TRUE(exporter.exportFolder().empty());
    }
    EXPECT_FALSE(exists(home + "/Documents/ZEM"));

    // Nothing frozen: no folder, no counter, no file.
    CPlug idle(EditorTestHost::callback);
    startPlug(idle, kRate);
    CBeatExporter exporter(idle, home.c_str(), nullptr);
    std::string path;
    EXPECT_FALSE(exporter.exportBeat(true, false, path));
    EXPECT_FALSE(exporter.exportBeat(false, false, path));
    EXPECT_FALSE(exists(home + "/Documents/ZEM"));
}

TEST_F(BeatExport, AFolderThatTakesNoFilesGivesNoExport) {
    freeze();
    std::string path;
    // A file where the export folder belongs stops every user, root too; it is left as it was.
    dir.makeDirs("home/Documents/ZEM");
    dir.writeFile("home/Documents/ZEM/bongrove", "not a folder");
    EXPECT_FALSE(exportRow(10, path));
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(readWholeFile(home + "/Documents/ZEM/bongrove"), "not a folder");
    ASSERT_EQ(::unlink((home + "/Documents/ZEM/bongrove").c_str()), 0);
    dir.makeDirs("home/Documents/ZEM/bongrove");
    // A folder without write permission stops everybody but root.
    if (::geteuid() != 0) {
        ::chmod(folder().c_str(), 0555);
        EXPECT_FALSE(exportRow(10, path));
        EXPECT_TRUE(path.empty());
        ::chmod(folder().c_str(), 0755);
    }
    // Once the folder is writable the first file is number 1, so the failed attempts used up no
    // number.
    ASSERT_TRUE(exportRow(10, path));
    EXPECT_EQ(path, folder() + "bongrovedrop1.wav");
}

// A sign must touch its digits, so "- 5" gives 0. Values past 32 bits are kept, and those past 64
// bits stop at INT64_MAX instead of wrapping to a small or negative number.
TEST(BeatExportCounter, ParsesLikeAtoiInSixtyFourBits) {
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {{"", 0}, {"12", 12}, {" \t42x", 42}, {"-17", -17}, {"+3", 3}, {"x5", 0},
                 {"- 5", 0}, {"99999999999999999999999", INT64_MAX}, {"2147483648", 2147483648LL}};
    for (const auto& c : cases) EXPECT_EQ(CBeatExporter::parseCounter(c.text), c.value) << c.text;
}

} // namespace
