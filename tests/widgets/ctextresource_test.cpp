// The resource loader with the bundle's resource folder pointed at a scratch bundle.
#include "widgets/ctextresource.h"

#include "temp_dir.h"
#include "platform/os/bundle_location.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points the process-wide resource folder at a scratch bundle for the length of one test. The
// previous folder is kept in saved and put back in TearDown, so later tests in the same process do
// not look into a directory that is gone.
class TextResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.valid());
        saved = getBundleResourceFolder();
        // The trailing slash belongs to the value: link() and the fifo below build their paths as
        // folder + name with nothing in between.
        folder = dir.makeDirs("b.vst/Contents/Resources") + "/";
        setBundleResourceFolder(folder);
    }
    void TearDown() override { setBundleResourceFolder(saved); }
    std::string file(const std::string& name, const std::string& contents) {
        return dir.writeFile("b.vst/Contents/Resources/" + name, contents);
    }
    void link(const std::string& name, const std::string& target) {
        ASSERT_EQ(symlink(target.c_str(), (folder + name).c_str()), 0);
    }
    TempDir dir;
    std::string saved;
    std::string folder;
};

TEST_F(TextResourceTest, LoadsWholeFilesAndFailsSilently) {
    // The explicit length 3 keeps the zero byte and the c behind it; built from the bare literal,
    // the string would end after the a.
    file("abc.bin", std::string("a\0c", 3));
    file("empty.txt", "");
    file("caf\xe9.txt", "latin-1 name");
    dir.makeDirs("b.vst/Contents/Resources/sub");
    file("sub/x.txt", "in a subfolder");
    dir.makeDirs("b.vst/Contents/Resources/folder");
    // Opening a fifo for reading normally blocks until a writer appears, so a loader that did not
    // turn it away would hang here.
    ASSERT_EQ(mkfifo((folder + "fifo").c_str(), 0600), 0);
    const std::string target = file("target.txt", "through a link");
    link("link.txt", target);
    const std::string cpus = readWholeFile("/sys/devices/system/cpu/online");
    if (!cpus.empty()) link("cpus", "/sys/devices/system/cpu/online");

    struct Case {
        std::string name;
        bool loaded;
        std::string bytes;
    };
    // The name with the lone byte E9 is not valid UTF-8 and is expected to fail although a file
    // was written under just those bytes. The 2100-character name is longer than common file
    // systems allow.
    const Case cases[] = {
        {"missing.bin", false, ""},
        {"abc.bin", true, std::string("a\0c", 3)},
        {"empty.txt", true, ""},
        {"caf\xe9.txt", false, ""},
        {"sub/x.txt", false, ""},
        {std::string(2100, 'n'), false, ""},
        {"folder", false, ""},
        {"fifo", false, ""},
        {"link.txt", true, "through a link"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        CTextResource r(c.name.c_str());
        // Only the first 40 characters of the name go into the message, which keeps the
        // 2100-character case readable.
        ASSERT_EQ(r.data() != nullptr, c.loaded) << c.name.substr(0, 40);
        EXPECT_EQ(r.size(), int64_t(c.bytes.size())) << c.name.substr(0, 40);
        if (r.data()) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()), size_t(r.size())), c.bytes);
            EXPECT_EQ(r.data()[r.size()], 0); // the added zero
        }
    }
    CTextResource none(nullptr);
    EXPECT_EQ(none.data(), nullptr);
    EXPECT_EQ(none.size(), 0);

    if (!cpus.empty()) {
        // sysfs measures 4096 bytes and yields a few: the bytes that arrived count.
        CTextResource r("cpus");
        ASSERT_NE(r.data(), nullptr);
        EXPECT_EQ(r.size(), int64_t(cpus.size()));
        // No length is passed, so the string ends at the first zero byte. Equality therefore also
        // shows that the added zero sits right behind the bytes that arrived, not at the measured
        // size.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data())), cpus);
    }
}

TEST_F(TextResourceTest, AFileBeyondTheCapIsRefused) {
    const std::string big = file("big.bin", "");
    // Growing an empty file with truncate usually leaves it sparse, so one byte over the cap costs
    // little disk space. Where the file system refuses, the test is skipped.
    if (truncate(big.c_str(), CTextResource::kMaxResourceBytes + 1) != 0) GTEST_SKIP();
    CTextResource r("big.bin");
    EXPECT_EQ(r.data(), nullptr);
    EXPECT_EQ(r.size(), 0);
}

TEST_F(TextResourceTest, WithoutAFolderTheModulesOwnBundleIsAsked) {
    std::string own;
    if (CTextResource::findOwnBundle(own)) {
        const std::string tail = "/Contents/Resources/";
        ASSERT_GE(own.size(), tail.size());
        EXPECT_EQ(own.substr(own.size() - tail.size()), tail);
    }
    // The file still lands in the scratch folder, so finding it would mean that the cleared folder
    // is still in use.
    setBundleResourceFolder("");
    file("only-here.txt", "x");
    CTextResource r("only-here.txt"); // the test program's "bundle" holds no such file
    EXPECT_EQ(r.data(), nullptr);
}

} // namespace
