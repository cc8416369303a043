/*
 * Tests a bit array and the bit matrix built for masks: the exact bytes of a saved mask, loading
 * it back, indices outside the bounds, and failures to load or save. Masks make a round trip from
 * set through save, readFile and load to get. A saved mask is four header bytes, two each for
 * width and height, followed by the bits packed eight to a byte, row after row. Files are made in
 * a temporary directory that removes them at the end of each test.
 */
#include "widgets/cbitarray.h"
#include "widgets/cbitmatrix.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A file that can't be opened gives the same empty result as an empty file, so callers compare the
// contents or the size.
Bytes readFile(const std::string& path) {
    Bytes data;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return data;
}

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/bongrove_mask_XXXXXX";
        const char* d = mkdtemp(tmpl);
        path = d ? d : "/tmp";
    }
    // Deletes just the names handed out by file(). Names that were never created do no harm, and
    // rmdir removes the directory only if it is empty.
    ~TempDir() {
        for (const std::string& f : files) std::remove(f.c_str());
        rmdir(path.c_str());
    }
    // Only notes the name for the cleanup; the file itself is made by whoever writes to it.
    std::string file(const std::string& name) {
        files.push_back(path + "/" + name);
        return files.back();
    }
    std::string path;
    std::vector<std::string> files;
};

TEST(BitMask, A300By2MaskIsWrittenByteForByteAndReadBack) {
    TempDir dir;
    CBitMatrix m(300, 2);
    ASSERT_TRUE(m.set(0, 0, true));
    ASSERT_TRUE(m.set(9, 0, true));
    // The bit index is y × width + x, here 1 × 300 + 299.
    ASSERT_TRUE(m.set(299, 1, true)); // bit 599
    const std::string path = dir.file("mask.bin");
    ASSERT_TRUE(m.save(path.c_str()));
    // Each size is stored as high × 255 + low, not × 256: 300 = 1 × 255 + 45, and 2 = 0 × 255 + 2.
    // The 600 bits then take 75 bytes, with the lowest bit of a byte first.
    Bytes expected = {1, 45, 0, 2};
    expected.resize(4 + 75, 0);
    expected[4] = 0x01;
    expected[4 + 1] = 0x02;  // bit 9
    expected[4 + 74] = 0x80; // bit 599 = byte 74, bit 7
    EXPECT_EQ(readFile(path), expected);

    CBitMatrix back(0, 0);
    back.load(expected.data(), static_cast<int64_t>(expected.size()));
    EXPECT_FALSE(back.hasError());
    EXPECT_EQ(back.getWidth(), 300);
    EXPECT_EQ(back.getHeight(), 2);
    bool bit = false;
    for (auto p : std::vector<std::pair<int, int>>{{0, 0}, {9, 0}, {299, 1}}) {
        EXPECT_TRUE(back.get(p.first, p.second, bit));
        EXPECT_TRUE(bit) << p.first << "," << p.second;
    }
    EXPECT_TRUE(back.get(1, 0, bit));
    EXPECT_FALSE(bit);
}

TEST(BitMask, MalformedInputsLeaveAnEmptyMatrix) {
    struct Case {
        const char* name;
        Bytes data;
        // Tells whether the load touches the matrix. Input of four bytes or fewer is ignored and
        // the old mask stays; longer input whose body doesn't fit its header empties the matrix
        // and sets the error.
        bool changes;
    };
    Bytes exact = {0, 10, 0, 2, 0xff, 0xff, 0x0f}; // 10 × 2 = 20 bits = 3 bytes
    Bytes shortBody = {0, 10, 0, 2, 0xff, 0xff};
    Bytes longBody = {0, 10, 0, 2, 0xff, 0xff, 0x0f, 0x00};
    // The header asks for 65279² = 4261347841 bits, about 533 million bytes and beyond a signed
    // 32-bit integer, while the body has three bytes.
    Bytes huge = {255, 254, 255, 254, 1, 2, 3}; // 65279 × 65279 with a tiny body
    const std::vector<Case> cases = {
        {"empty", {}, false},
        {"four bytes", {0, 10, 0, 2}, false},
        {"body too short", shortBody, true},
        {"body too long", longBody, true},
        {"huge header, tiny body", huge, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMatrix m(0, 0);
        // Starts from a good 10 × 2 mask, so that a mask left alone can be told from one that was
        // emptied.
        m.load(exact.data(), static_cast<int64_t>(exact.size()));
        ASSERT_EQ(m.getWidth(), 10);
        m.load(c.data.data(), static_cast<int64_t>(c.data.size()));
        // Starting values that can't be results, so getInfo has to write both numbers for the
        // checks to pass.
        int64_t bits = -1, bytes = -1;
        unsigned char* data = nullptr;
        m.getInfo(bits, bytes, data);
        if (!c.changes) {
            EXPECT_FALSE(m.hasError());
            EXPECT_EQ(m.getWidth(), 10);
            EXPECT_EQ(bytes, 3);
            continue;
        }
        EXPECT_TRUE(m.hasError());
        EXPECT_EQ(m.getWidth(), 0);
        EXPECT_EQ(m.getHeight(), 0);
        EXPECT_EQ(bits, 0);
        EXPECT_EQ(bytes, 0);
        EXPECT_EQ(data, nullptr);
        bool bit = true;
        EXPECT_TRUE(m.get(0, 0, bit)); // no point hits an empty mask
        EXPECT_FALSE(bit);
        // A good load afterwards clears the error.
        m.load(exact.data(), static_cast<int64_t>(exact.size()));
        EXPECT_FALSE(m.hasError());
    }
}

TEST(BitMask, AMatrixAboveTwoToThe24BitsKeepsItsLastBit) {
    TempDir dir;
    // A float has 24 bits of precision and can't hold 16777217, so a size or index computed in
    // float would lose the last bit. That bit is also the only one in its byte: 2097152 full bytes
    // and one more.
    const int64_t w = 24929, h = 673; // 16777217 bits: one above 2^24
    CBitMatrix m(w, h);
    int64_t bits = 0, bytes = 0;
    unsigned char* data = nullptr;
    m.getInfo(bits, bytes, data);
    EXPECT_EQ(bits, 16777217);
    EXPECT_EQ(bytes, 2097153);
    ASSERT_TRUE(m.set(w - 1, h - 1, true));
    const std::string path = dir.file("big.bin");
    ASSERT_TRUE(m.save(path.c_str()));
    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 4u + 2097153u);
    CBitMatrix back(0, 0);
    back.load(file.data(), static_cast<int64_t>(file.size()));
    EXPECT_FALSE(back.hasError());
    bool bit = false;
    EXPECT_TRUE(back.get(w - 1, h - 1, bit));
    EXPECT_TRUE(bit);
}

TEST(BitMask, IndicesOutsideTheArrayOrMatrixTouchNothing) {
    CBitArray a(10); // 2 bytes
    CBitMatrix m(4, 3);
    bool bit = true;
    struct Case {
        const char* name;
        std::function<bool()> call;
        bool result;
    };
    // The array's limit is its storage, not its size: 10 bits take 2 bytes, so index 15 is
    // accepted and 16 refused. The matrix checks each coordinate by itself, since (4, 0) would
    // otherwise land on the bit of (0, 1). Outside the matrix set returns false, but get returns
    // true and reports a clear bit.
    const std::vector<Case> cases = {
        {"setBit 15 (spare bit of the last byte)", [&] { return a.setBit(15, true); }, true},
        {"setBit 16", [&] { return a.setBit(16, true); }, false},
        {"setBit -1", [&] { return a.setBit(-1, true); }, false},
        {"getBit 16", [&] { return a.getBit(16, bit); }, false},
        {"getBit -1", [&] { return a.getBit(-1, bit); }, false},
        {"set -1, 0", [&] { return m.set(-1, 0, true); }, false},
        {"set width, 0", [&] { return m.set(4, 0, true); }, false},
        {"set 0, height", [&] { return m.set(0, 3, true); }, false},
        {"set 3, 2", [&] { return m.set(3, 2, true); }, true},
        {"get -1, 0", [&] { return m.get(-1, 0, bit); }, true},
        {"get width, 0", [&] { return m.get(4, 0, bit); }, true},
        {"get 0, -1", [&] { return m.get(0, -1, bit); }, true},
    };
    // The rows share one array and one matrix, and the checks below rely on the two writes that
    // succeeded: bit 15 and the point (3, 2).
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.result) << c.name;
    EXPECT_TRUE(a.getBit(15, bit));
    EXPECT_TRUE(bit);
    EXPECT_FALSE(m.get(4, 0, bit) && bit);
    // Nothing spilled into the neighbours of the tested edges.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            m.get(x, y, bit);
            EXPECT_EQ(bit, x == 3 && y == 2) << x << "," << y;
        }
    // A negative size gives an empty array without storage.
    CBitArray none(-5);
    int64_t bits = -1, bytes = -1;
    unsigned char* data = nullptr;
    none.getInfo(bits, bytes, data);
    EXPECT_EQ(bits, 0);
    EXPECT_EQ(data, nullptr);
}

TEST(BitMask, SaveReportsEveryFailure) {
    TempDir dir;
    CBitMatrix m(8, 8);
    EXPECT_FALSE(m.save((dir.path + "/no/such/folder/mask.bin").c_str()));
    // On Linux this device can be opened but fails writes as if the disk were full. Where it
    // doesn't exist, the check is left out.
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_FALSE(m.save("/dev/full")); // the write fails
    }
    // The largest size two header bytes can hold is 255 × 255 + 254 = 65279, so 65280 can't be
    // written.
    CBitMatrix wide(65280, 1);
    const std::string path = dir.file("wide.bin");
    EXPECT_FALSE(wide.save(path.c_str()));
    struct stat st;
    EXPECT_NE(stat(path.c_str(), &st), 0); // refused before a file was made
    CBitMatrix widest(65279, 1);
    const std::string ok = dir.file("widest.bin");
    EXPECT_TRUE(widest.save(ok.c_str()));
    // 65279 bits need 8160 bytes, the last one with a spare bit.
    EXPECT_EQ(readFile(ok).size(), 4u + 8160u);
    // A symbolic link planted at the path is not followed.
    const std::string target = dir.file("target.bin");
    const std::string link = dir.file("link.bin");
    // The target doesn't exist yet. A save that followed the link would create it, and the stat
    // below would then succeed.
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(m.save(link.c_str()));
    EXPECT_NE(stat(target.c_str(), &st), 0);
}

} // namespace
