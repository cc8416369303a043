/*
 * Checks how the location of a loaded module leads to its bundle, from there to the resource
 * folder and on to the path of one resource. The path cases are mostly plain strings, while a
 * temporary bundle on disk shows that the resulting path opens the right file. Failure cases also
 * check that output strings stay as they were and which lookup prints a message. The last test
 * works on the folder shared by the whole process, so it puts back the looked-up value after
 * replacing it.
 */
#include "platform/os/bundle_location.h"

#include "temp_dir.h"
#include "threads_label.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

// bundle is null where nothing is to be found, and is then not read.
struct CutCase {
    const char* modulePath;
    bool found;
    const char* bundle;
};

// Three slashes are needed, not three names: "/Contents/x86_64-linux/bongrove.so" is found with an
// empty bundle, while the same path without its leading slash has only two and fails.
TEST(BundleLocation, CutsThreeComponentsOffTheModulePath) {
    const CutCase cases[] = {
        {"/home/u/.vst/bongrove.vst/Contents/x86_64-linux/bongrove.so", true, "/home/u/.vst/bongrove.vst"},
        {"bongrove.vst/Contents/x86_64-linux/bongrove.so", true, "bongrove.vst"},
        {"/Contents/x86_64-linux/bongrove.so", true, ""},
        {"Contents/x86_64-linux/bongrove.so", false, nullptr},
        {"/bongrove.so", false, nullptr},
        {"bongrove.so", false, nullptr},
        {"", false, nullptr},
    };
    for (const CutCase& c : cases) {
        // A marker value shows that a failed cut leaves the caller's string alone.
        std::string bundle = "untouched";
        EXPECT_EQ(bundleFromModulePath(c.modulePath, bundle), c.found) << c.modulePath;
        EXPECT_EQ(bundle, c.found ? c.bundle : "untouched") << c.modulePath;
    }
}

TEST(BundleLocation, FindsResourcesOfATemporaryBundle) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    dir.makeDirs("plugins/bongrove.vst/Contents/x86_64-linux");
    dir.makeDirs("plugins/bongrove.vst/Contents/Resources");
    const std::string module = dir.writeFile("plugins/bongrove.vst/Contents/x86_64-linux/bongrove.so", "");
    // The length is given because the third byte is zero, where a plain C string would end.
    dir.writeFile("plugins/bongrove.vst/Contents/Resources/BELL_states.bin",
                  std::string("\x01\x02\x00\x03", 4));

    std::string bundle;
    ASSERT_TRUE(findBundle(module, bundle));
    EXPECT_EQ(bundle, dir.path() + "/plugins/bongrove.vst");
    const std::string resources = resourceFolderOf(bundle);
    // The folder ends in a slash, which resourcePath relies on: it puts the name straight after
    // it.
    EXPECT_EQ(resources, dir.path() + "/plugins/bongrove.vst/Contents/Resources/");

    std::string path;
    ASSERT_TRUE(resourcePath(resources, "BELL_states.bin", path));
    EXPECT_EQ(readWholeFile(path), std::string("\x01\x02\x00\x03", 4));
    // A name the bundle does not hold still gives a path; opening it is what fails.
    ASSERT_TRUE(resourcePath(resources, "missing.png", path));
    EXPECT_EQ(std::fopen(path.c_str(), "r"), nullptr);
}

TEST(BundleLocation, RejectsResourceNamesThatAreNotAscii) {
    // Covers the lowest and highest bytes above ASCII, a two-byte UTF-8 letter and the empty name;
    // a null name is tried below. Space and tilde, by contrast, are accepted.
    const char* const rejected[] = {"caf\xc3\xa9.png", "\x80", "back\xff.png", ""};
    for (const char* name : rejected) {
        std::string path = "untouched";
        EXPECT_FALSE(resourcePath("/b/Contents/Resources/", name, path)) << name;
        EXPECT_EQ(path, "untouched");
    }
    std::string path;
    EXPECT_FALSE(resourcePath("/b/Contents/Resources/", nullptr, path));
    ASSERT_TRUE(resourcePath("/b/Contents/Resources/", "back~ 1.png", path));
    EXPECT_EQ(path, "/b/Contents/Resources/back~ 1.png");
}

TEST(BundleLocation, PathsMustFitTwoThousandFortyEightBytesWithTheirZero) {
    const std::string name = "x.bin";
    // Longest accepted: 2047 characters and the terminating zero.
    const std::string folder(kMaxBundlePathBytes - 1 - name.size() - 1, 'a');
    std::string path;
    ASSERT_TRUE(resourcePath(folder + "/", name.c_str(), path));
    EXPECT_EQ(path.size(), kMaxBundlePathBytes - 1);
    EXPECT_FALSE(resourcePath(folder + "a/", name.c_str(), path));

    const std::string tail = "/Contents/x86_64-linux/b.so";
    // The limit holds for the module path, not for the bundle cut from it: the tail has 27
    // characters, so 2020 letters fill up 2047. One more is refused although the bundle itself
    // would be far shorter.
    const std::string fits = std::string(kMaxBundlePathBytes - 1 - tail.size(), 'b') + tail;
    std::string bundle;
    EXPECT_TRUE(findBundle(fits, bundle));
    EXPECT_FALSE(findBundle("b" + fits, bundle));
}

// An empty module path fails without a message even in the reporting lookup; only a path that is
// there but too short prints one.
TEST(BundleLocation, OnlyTheFontLookupReportsAShortPath) {
    struct Case {
        const char* modulePath;
        bool found;
        const char* printed;
    };
    const Case cases[] = {
        {"x86_64-linux/bongrove.so", false, "Could not determine bundle location.\n"},
        {"bongrove.so", false, "Could not determine bundle location.\n"},
        {"", false, ""},
        {"/p/bongrove.vst/Contents/x86_64-linux/bongrove.so", true, ""},
    };
    for (const Case& c : cases) {
        std::string bundle;
        testing::internal::CaptureStdout();
        EXPECT_EQ(findBundleOrReport(c.modulePath, bundle), c.found) << c.modulePath;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.modulePath;

        // The same path goes through the plain lookup, which must give the same answer and print
        // nothing.
        testing::internal::CaptureStdout();
        EXPECT_EQ(findBundle(c.modulePath, bundle), c.found) << c.modulePath;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.modulePath;
    }
}

TEST(BundleLocation, ModulePathComesFromTheDynamicLoader) {
    char own[PATH_MAX];
    char exe[PATH_MAX];
    const std::string module = ownModulePath();
    ASSERT_FALSE(module.empty());
    // The loader may give a relative path or one through links, so both sides are resolved before
    // they are compared. They match because the tested code is linked into the test program
    // itself.
    ASSERT_NE(realpath(module.c_str(), own), nullptr) << module;
    ASSERT_NE(realpath("/proc/self/exe", exe), nullptr);
    EXPECT_STREQ(own, exe);

    // An address outside every loaded module has no file.
    int onTheStack = 0;
    EXPECT_EQ(modulePathOf(&onTheStack), "");
}

} // namespace

namespace {

TEST(BundleResourceFolder, FoundOnceOnAnyThreadAndReplaceableForTests) {
    const std::string before = getBundleResourceFolder();
    std::string a, b;
    // Each thread writes a string of its own, and both are read only after the joins.
    std::thread t1([&] { a = lookUpBundleResourceFolder(); });
    std::thread t2([&] { b = lookUpBundleResourceFolder(); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, getBundleResourceFolder());
    // Only if no folder was set beforehand must the lookup's result come from this module's own
    // bundle; an earlier setting would have been kept.
    if (before.empty()) {
        std::string bundle;
        if (findOwnBundle(bundle)) {
            EXPECT_EQ(a, resourceFolderOf(bundle));
        }
    }
    setBundleResourceFolder("/elsewhere/Contents/Resources/");
    EXPECT_EQ(getBundleResourceFolder(), "/elsewhere/Contents/Resources/");
    EXPECT_EQ(lookUpBundleResourceFolder(), "/elsewhere/Contents/Resources/"); // looked up once only
    // Puts the looked-up folder back, so that later tests in this process do not see the made-up
    // one.
    setBundleResourceFolder(a);
}
THREADS_LABEL(BundleResourceFolder, FoundOnceOnAnyThreadAndReplaceableForTests);

} // namespace
