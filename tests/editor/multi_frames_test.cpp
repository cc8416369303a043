/*
 * Exercises a sample buffer that holds the same audio in two layouts: interleaved doubles, reached
 * by index, and planar floats, reached through an array of channel pointers. Data enters by
 * copying, by writing samples directly or by reading a file, and the tests check that it arrives
 * in the other layout. They also pin down when the planar memory is reused, invalidated or
 * released, and how a failed read is reported. The audio file is written with STK into a temporary
 * folder first.
 */
#include "editor/export/multi_frames.h"

#include "temp_dir.h"

#include <stk/FileWrite.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(MultiFrames, CopyInAndInterleaveFollowTheFrameLayout) {
    std::vector<float> left = {0.1f, 0.2f, 0.3f}, right = {-0.1f, -0.2f, -0.3f};
    float* source[] = {left.data(), right.data()};
    CMultiFrames frames;
    frames.copyIn(source, 2, 3);
    frames.interleave();
    ASSERT_EQ(frames.frames(), 3u);
    ASSERT_EQ(frames.channels(), 2u);
    for (int f = 0; f < 3; ++f) {
        // Sample index is frame times channels plus channel: frame 1 has its left value 0.2 at
        // index 2 and its right value -0.2 at index 3.
        EXPECT_DOUBLE_EQ(frames[f * 2], static_cast<double>(left[f]));
        EXPECT_DOUBLE_EQ(frames[f * 2 + 1], static_cast<double>(right[f]));
    }
}

TEST(MultiFrames, OneInterleavedChannelBecomesTwoEqualPlanarChannels) {
    CMultiFrames frames;
    // Four frames with one interleaved channel but two planar ones, so the conversion has to
    // duplicate the single channel.
    frames.resize(4, 1, 2);
    for (int f = 0; f < 4; ++f) frames[f] = 0.25 * f;
    int64_t n = 0, channels = 0;
    // No conversion is asked for between the writes above and this call: getChannels itself must
    // bring the planar side up to date.
    float** planar = frames.getChannels(n, channels);
    ASSERT_EQ(n, 4);
    ASSERT_EQ(channels, 2);
    for (int f = 0; f < 4; ++f) {
        EXPECT_FLOAT_EQ(planar[0][f], 0.25f * f);
        EXPECT_FLOAT_EQ(planar[1][f], planar[0][f]);
    }
    EXPECT_TRUE(frames.isPlanarValid());
}

TEST(MultiFrames, ResizeKeepsBuffersThatAreLargeEnough) {
    CMultiFrames frames;
    frames.resizePlanar(100, 2);
    int64_t n = 0, channels = 0;
    float** before = frames.getChannels(n, channels);
    // A smaller request changes the reported counts to 50 and 1 but must return the same pointer
    // array, so pointers fetched earlier stay usable.
    frames.resizePlanar(50, 1);
    EXPECT_EQ(frames.planarFrames(), 50);
    EXPECT_EQ(frames.planarChannels(), 1);
    EXPECT_EQ(frames.getChannels(n, channels), before);
    // 200 frames exceed the 100 reserved at first, so the planar content no longer counts as valid
    // even though the new size is already reported.
    frames.resizePlanar(200, 1);
    EXPECT_FALSE(frames.isPlanarValid());
    EXPECT_EQ(frames.planarFrames(), 200);
    frames.releasePlanar();
    EXPECT_EQ(frames.getChannels(n, channels), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(MultiFrames, ReadsAFileBackAndReportsErrors) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const std::string wav = dir.path() + "/tone.wav";
    {
        // STK takes the rate for the file header from this global setting, so it has to be set
        // before the writer is created.
        stk::Stk::setSampleRate(48000.0);
        stk::FileWrite writer(wav, 1, stk::FileWrite::FILE_WAV, stk::Stk::STK_SINT24);
        stk::StkFrames samples(1000, 1);
        for (unsigned f = 0; f < 1000; ++f) samples[f] = 0.5 * std::sin(f * 0.01);
        writer.write(samples);
        // Closing completes the sizes in the header, which the reader below depends on.
        writer.close();
    }
    CMultiFrames frames;
    int64_t n = 0, channels = 0;
    float rate = 0.0f;
    float** planar = frames.readFile(wav.c_str(), n, channels, rate);
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(frames.getReadError(), CMultiFrames::kReadOk);
    EXPECT_EQ(n, 1000);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 48000.0f);
    EXPECT_EQ(frames.getFileFormat(), stk::Stk::STK_SINT24);
    // The tolerance is three 24-bit steps, about 3.6e-7, which leaves room for rounding on writing
    // and on conversion to float.
    for (int f = 0; f < 1000; f += 37) EXPECT_NEAR(planar[0][f], 0.5 * std::sin(f * 0.01), 3.0 / (1 << 23));

    int64_t infoFrames = 0, infoChannels = 0, infoRate = 0;
    CMultiFrames::readAudioFileInfo(wav, infoFrames, infoChannels, infoRate);
    EXPECT_EQ(infoFrames, 1000);
    EXPECT_EQ(infoChannels, 1);
    EXPECT_EQ(infoRate, 48000);
    CMultiFrames::readAudioFileInfo(wav.c_str(), infoFrames, infoChannels);
    EXPECT_EQ(infoFrames, 1000);

    // Longer than any header STK probes, so that it is read and refused as a format.
    std::string words;
    for (int line = 0; line < 10; ++line) words += "this is no audio file at all, only words\n";
    const std::string text = dir.writeFile("notes.txt", words);
    const struct {
        std::string path;
        int32_t error;
    } failures[] = {{dir.path() + "/missing.wav", CMultiFrames::kReadNotFound},
                    {text, CMultiFrames::kReadUnknownFormat}};
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.path);
        // The first failure follows a successful read into the same variables, so n has to drop
        // from 1000 to 0 and channels from 1 to 0 instead of keeping old values.
        EXPECT_EQ(frames.readFile(failure.path, n, channels, rate), nullptr);
        EXPECT_EQ(frames.getReadError(), failure.error);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(channels, 0);
        CMultiFrames::readAudioFileInfo(failure.path, infoFrames, infoChannels, infoRate);
        EXPECT_EQ(infoFrames, 0);
        EXPECT_EQ(infoChannels, 0);
    }
}

} // namespace
