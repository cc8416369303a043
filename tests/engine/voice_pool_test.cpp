/*
 * Checks how CVoicePool hands notes to voices, mixes and frees them, and how IVoice keeps its
 * tables, parameters and output block. A test voice writes a constant per channel for a set number
 * of frames, so the mix shows which voices sounded at each frame. Notes go in through findVoice,
 * which returns the index taken or -1, and render then moves every voice on by a block. Ages and
 * start offsets change only with render, so the order of the calls decides the expected values.
 */
#include "engine/voice_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A voice that plays a constant level per channel (channel c at c + 1) for a number of frames.
class CTestVoice final : public IVoice {
public:
    explicit CTestVoice(int64_t frames, int* deleted = nullptr)
        : IVoice(44100.0f), length(frames), deletions(deleted) {}
    ~CTestVoice() override {
        if (deletions) ++*deletions;
    }

    void message(int64_t a, int64_t b, int64_t c, float value) override {
        // The value is cut to a whole number so that the four arguments fit one vector and compare
        // in one step.
        lastMessage = {a, b, c, static_cast<int64_t>(value)};
    }
    bool isActive() override { return played < length; }
    void reserved1() override {}
    void onStart() override { ++starts; }
    void startNote(VoiceNote newNote) override {
        IVoice::startNote(newNote);
        // Active means played < length, so resetting the count lets a finished voice sound again
        // for its full length.
        played = 0;
    }
    void renderBlock(float* const* channels, int64_t frames, int64_t channelCount) override {
        // Records the frames asked for, not those written: in the block where a note starts, this
        // is only the part after the offset.
        lastRenderFrames = frames;
        // Sets the samples and does not add to them; summing voices is left to the pool.
        for (int64_t i = 0; i < frames && played < length; ++i, ++played)
            for (int64_t c = 0; c < channelCount; ++c) channels[c][i] = static_cast<float>(c + 1);
    }

    int64_t length;
    int64_t played = 0;
    int starts = 0;
    int64_t lastRenderFrames = -1;
    std::vector<int64_t> lastMessage;
    int* deletions;
};

// Voices are created with new because the pool takes them over and deletes them; the optional
// counter lets a test see that happen.
IVoice** makeVoices(int count, int64_t length, int* deleted = nullptr) {
    auto** voices = new IVoice*[count];
    for (int i = 0; i < count; ++i) voices[i] = new CTestVoice(length, deleted);
    return voices;
}

VoiceNote noteAt(int64_t offset) {
    VoiceNote note;
    note.startOffset = offset;
    return note;
}

CTestVoice& voiceOf(CVoicePool& pool, int64_t i) {
    // The cast holds only for pools filled by makeVoices, where each voice is a CTestVoice.
    return *static_cast<CTestVoice*>(pool.voice(i));
}

} // namespace

TEST(VoicePool, AFullPoolDropsNotesUntilAVoiceHasPlayed) {
    // 100000 frames far outlast these blocks, so no voice becomes free and only stealing can place
    // a further note.
    CVoicePool pool(4, makeVoices(4, 100000));
    for (int64_t i = 0; i < 4; ++i) EXPECT_EQ(pool.findVoice(noteAt(0)), i);
    // Voices that have not yet been through a render have age 0 and cannot be stolen, so the note
    // is dropped.
    EXPECT_EQ(pool.findVoice(noteAt(0)), -1);

    std::vector<float> out(64, 0.0f);
    float* channels[1] = {out.data()};
    pool.render(channels, 64, 1);
    // All four are one block old; the lowest index is stolen.
    EXPECT_EQ(pool.findVoice(noteAt(0)), 0);
    // The stolen voice starts again at age 0, which moves it behind the others for the next steal.
    EXPECT_EQ(pool.ageOf(0), 0);
    pool.render(channels, 64, 1);
    EXPECT_EQ(pool.findVoice(noteAt(0)), 1); // ages 1, 2, 2, 2
}

TEST(VoicePool, StartOffsetIsSampleAccurateAcrossBlocks) {
    CVoicePool pool(2, makeVoices(2, 100000));
    pool.findVoice(noteAt(100));
    CTestVoice& voice = voiceOf(pool, 0);
    std::vector<float> out(64);
    float* channels[1] = {out.data()};

    std::fill(out.begin(), out.end(), 0.0f);
    pool.render(channels, 64, 1);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(voice.starts, 0);

    std::fill(out.begin(), out.end(), 0.0f);
    pool.render(channels, 64, 1);
    // The offset of 100 uses up the first block of 64, leaving 36 silent frames here and 28 for
    // the voice to render.
    for (int i = 0; i < 64; ++i) ASSERT_EQ(out[i], i < 36 ? 0.0f : 1.0f) << i;
    EXPECT_EQ(voice.starts, 1);
    EXPECT_EQ(voice.lastRenderFrames, 28);

    pool.render(channels, 64, 1);
    // The start is reported once, in the block where the note begins, and not again while it goes
    // on.
    EXPECT_EQ(voice.starts, 1);
    EXPECT_EQ(voice.lastRenderFrames, 64);
}

TEST(VoicePool, BusyVoicesAreSummedAndFreedWhenDone) {
    CVoicePool pool(3, makeVoices(3, 50));
    pool.findVoice(noteAt(-1));
    pool.findVoice(noteAt(30));
    // The left channel starts at 0.5 to show that the pool adds to what the buffer holds.
    std::vector<float> left(64, 0.5f), right(64, 0.0f);
    float* channels[2] = {left.data(), right.data()};
    pool.render(channels, 64, 2);
    for (int i = 0; i < 64; ++i) {
        // The first voice sounds in frames 0 to 49 and the second from 30 on. At frame 40 both do,
        // so the left is 0.5 + 2 = 2.5 and the right 2 * 2 = 4.
        const float voices = (i < 50 ? 1.0f : 0.0f) + (i >= 30 ? 1.0f : 0.0f);
        ASSERT_EQ(left[i], 0.5f + voices) << i;
        ASSERT_EQ(right[i], 2.0f * voices) << i;
    }
    EXPECT_TRUE(pool.isFree(0));
    EXPECT_FALSE(pool.isFree(1)); // sixteen frames still to play
    EXPECT_TRUE(pool.isFree(2));
    pool.render(channels, 64, 2);
    EXPECT_TRUE(pool.isFree(1));
    // A free voice is taken before any stealing.
    EXPECT_EQ(pool.findVoice(noteAt(0)), 0);
}

TEST(VoicePool, MessagesRatesParametersAndOwnership) {
    int deleted = 0;
    {
        // The inner block ends the pool's life before the counter is read.
        CVoicePool pool(3, makeVoices(3, 10, &deleted));
        pool.message(1, 2, 3, 4.0f);
        pool.setSampleRate(48000.0f);
        for (int64_t i = 0; i < 3; ++i) {
            EXPECT_EQ(voiceOf(pool, i).lastMessage, (std::vector<int64_t>{1, 2, 3, 4}));
            EXPECT_EQ(pool.voice(i)->getSampleRate(), 48000.0f);
        }
        IVoice& voice = *pool.voice(0);
        voice.setParameterCount(3);
        for (int64_t i = 0; i < 3; ++i) EXPECT_EQ(voice.getParameter(i), 0);
        voice.setParameter(2, 7);
        voice.setParameter(3, 9);  // index equal to the count: ignored
        voice.setParameter(-1, 9); // ignored
        EXPECT_EQ(voice.getParameter(2), 7);
        EXPECT_EQ(voice.getParameterCount(), 3);
    }
    EXPECT_EQ(deleted, 3);
}

TEST(Voice, TablesAndNoteDefaults) {
    CTestVoice voice(1);
    // The table puts note 69 at 441 Hz. Note 60, nine semitones lower, is 441 / 2^(9/12) = 262.2,
    // and note 0 is 441 / 2^(69/12) = 8.194.
    EXPECT_NEAR(voice.frequencyOf(69), 441.0f, 0.002f);
    EXPECT_NEAR(voice.frequencyOf(60), 262.2f, 0.05f);
    EXPECT_NEAR(voice.frequencyOf(0), 8.1944f, 0.0005f);
    EXPECT_EQ(voice.highestNoteFrequency(), voice.frequencyOf(127));
    for (int k = 12; k < 128; ++k)
        ASSERT_NEAR(voice.frequencyOf(k) / voice.frequencyOf(k - 12), 2.0f, 1e-5f) << k;
    EXPECT_EQ(voice.semitoneRatioOf(0), 1.0f);
    EXPECT_EQ(voice.semitoneRatioOf(1), 1.0594631f);
    EXPECT_NEAR(voice.semitoneRatioOf(12), 2.0f, 1e-5f);

    const VoiceNote note = voice.defaultNote();
    EXPECT_EQ(note.startOffset, -1);
    EXPECT_EQ(note.gains[0], 1.0f);
    EXPECT_EQ(note.pans[1], 0.5f);
    EXPECT_EQ(note.id, -1);
    ASSERT_NE(note.modulation, nullptr);
    EXPECT_EQ(*note.modulation, 1.0f);
    // The default modulation points at a value of 1, and a voice without a note yet already shares
    // that pointer, so it can be read before the first startNote.
    EXPECT_EQ(voice.currentNote().modulation, note.modulation);
}

TEST(Voice, OutputBlockGrowsAndIsClearedEveryBlock) {
    CTestVoice voice(1000);
    voice.startNote(noteAt(-1));
    voice.render(16, 1);
    EXPECT_EQ(voice.outputFrames(), 16);
    voice.render(128, 3);
    EXPECT_EQ(voice.outputFrames(), 128);
    EXPECT_EQ(voice.outputChannelCount(), 3);
    // Levels of exactly c + 1 show that the earlier 16-frame block was not added in.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 128; ++i) ASSERT_EQ(voice.output()[c][i], static_cast<float>(c + 1));
    // A smaller block keeps the storage; the part before a new note's start is silent.
    voice.startNote(noteAt(20));
    voice.render(64, 2);
    // The size of the storage, not of the last block: it stays at 128 after rendering 64.
    EXPECT_EQ(voice.outputFrames(), 128);
    // The block before left 2 in these frames, so the zeros ahead of frame 20 come from clearing
    // and not from fresh storage.
    for (int i = 0; i < 64; ++i) ASSERT_EQ(voice.output()[1][i], i < 20 ? 0.0f : 2.0f) << i;
}
