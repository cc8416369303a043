/*
 * Gives exporter tests a started plug-in, a test host and a home folder inside a temporary
 * directory. SetUp makes the host current before it constructs the plug-in, and TearDown deletes
 * the plug-in before it clears the host. A test normally calls freeze, exports through exportRow
 * and checks the outcome with the path helpers, which follow the member home, so a test that
 * reassigns home moves them all.
 */
#pragma once

// A plug-in with a frozen hit and a scratch HOME for the exporter's tests.

#include "editor/export/beat_export.h"
#include "editor_plug.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

inline constexpr float kRate = 48000.0f;

class BeatExport : public ::testing::Test {
protected:
    void SetUp() override {
        // The saved mask must come first, because TearDown restores it even when the assertion
        // below fails. With 022 set, the modes the tests expect don't depend on the caller's mask.
        oldMask = umask(022);
        ASSERT_TRUE(dir.valid());
        home = dir.path() + "/home";
        ::mkdir(home.c_str(), 0755);
        ::mkdir((home + "/Documents").c_str(), 0755);
        host.time.tempo = 120.0;
        host.time.sampleRate = kRate;
        host.time.flags = kVstTempoValid;
        EditorTestHost::current() = &host;
        plug = new CPlug(EditorTestHost::callback);
        startPlug(*plug, kRate);
        runBlock();
    }
    void TearDown() override {
        delete plug;
        EditorTestHost::current() = nullptr;
        umask(oldMask);
    }
    void runBlock() {
        std::vector<float> in(512, 0.0f), outL(512), outR(512);
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        plug->processReplacing(inputs, outputs, 512);
    }
    void freeze() { ASSERT_TRUE(restoreHit(*plug, testHit(12000), 120.0f)); }
    std::string folder() const { return home + "/Documents/ZEM/bongrove/"; }
    std::string counter() const { return readWholeFile(folder() + "dontdelete."); }
    bool exportRow(int32_t row, std::string& path, const char* homeValue = nullptr) {
        CBeatExporter exporter(*plug, homeValue ? homeValue : home.c_str(), nullptr);
        return exporter.exportBeat(CBeatExporter::isFourBeatRow(row), CBeatExporter::isReverseRow(row), path);
    }
    // lstat looks at the link itself, so a dangling link counts as existing.
    static bool exists(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }
    static mode_t modeOf(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }

    TempDir dir;
    std::string home;
    EditorTestHost host;
    CPlug* plug = nullptr;
    mode_t oldMask = 022;
};

