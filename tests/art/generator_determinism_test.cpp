// The generator gives the same bytes on every run: two runs into fresh folders, and the files the
// build put into the bundle, are identical.

#include "art_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace arttest;

TEST(ArtGenerator, TwoRunsWriteIdenticalFiles) {
    ScratchDir first, second;
    ASSERT_FALSE(first.path().empty());
    ASSERT_FALSE(second.path().empty());
    ASSERT_TRUE(runGenerator(first.path()));
    ASSERT_TRUE(runGenerator(second.path()));
    std::vector<std::string> names = filesIn(first.path());
    std::vector<std::string> again = filesIn(second.path());
    std::sort(names.begin(), names.end());
    std::sort(again.begin(), again.end());
    ASSERT_EQ(names, again);
    // 43 pictures and the bell data file.
    EXPECT_EQ(names.size(), 44u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string bytes = readFile(first.path() + "/" + name);
        EXPECT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == readFile(second.path() + "/" + name)) << "differs between two runs";
        EXPECT_TRUE(bytes == readFile(resourceFolder() + name)) << "differs from the bundle's file";
    }
}

TEST(ArtGenerator, FailsWhenTheFolderCannotBeWritten) {
    ScratchDir out;
    ASSERT_FALSE(out.path().empty());
    EXPECT_FALSE(runGenerator(out.path() + "/no/such/folder"));
    EXPECT_TRUE(filesIn(out.path()).empty());
}
