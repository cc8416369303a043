#pragma once

#include <cstdint>

// What a voice is told when a note starts. The block is copied whole into the voice; the fields
// after the named ones are free for concrete voices.
struct VoiceNote {
    int64_t startOffset = -1; // samples into the next rendered block; below zero: already started
    float gains[3] = {1.0f, 1.0f, 1.0f};
    float pans[2] = {0.5f, 0.5f};
    int32_t spare = 0;
    int64_t id = -1;
    const float* modulation = nullptr; // per-note modulation source; a voice points it at its own 1.0
    int64_t extra[21] = {};
};
static_assert(sizeof(VoiceNote) == 216, "the note block has a fixed size");

// A voice renders a note into its own multichannel block with a sample-accurate start. Concrete
// voices supply message, isActive, onStart and renderBlock.
class IVoice {
public:
    static constexpr int kNotes = 128;

    explicit IVoice(float rate);
    virtual ~IVoice();
    IVoice(const IVoice&) = delete;
    IVoice& operator=(const IVoice&) = delete;

    // Replaces the parameters by count zeros.
    virtual void setParameterCount(int64_t count);
    // Ignored outside 0 .. count - 1.
    virtual void setParameter(int64_t index, int64_t value);
    virtual void message(int64_t a, int64_t b, int64_t c, float value) = 0;
    // False once the note has ended.
    virtual bool isActive() = 0;
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void startNote(VoiceNote newNote) { note = newNote; }
    virtual void reserved0() {}
    virtual void reserved1() = 0;
    // Called in the block in which the note's start offset is reached.
    virtual void onStart() = 0;
    // Renders frames samples into each of the channel pointers.
    virtual void renderBlock(float* const* channels, int64_t frames, int64_t channelCount) = 0;

    // Clears the voice's block and renders the part of it from the note's start on.
    void render(int64_t frames, int64_t channelCount);

    // A note block with the defaults and this voice's neutral modulation source.
    VoiceNote defaultNote() const;

    float* const* output() const { return outputChannels; }
    int64_t outputFrames() const { return frameCapacity; }
    int64_t outputChannelCount() const { return channelCount; }

    float** outputChannels; // the voice's block, one array per channel
    float** renderPointers; // where the rendered part of each channel starts
    int64_t frameCapacity;
    int64_t channelCount;
    int64_t parameterCount;
    int64_t* parameters;
    float sampleRate;
    VoiceNote note;
    float noteFrequency[kNotes]; // Hz, tuned so that note 69 is 441 Hz
    float semitoneRatio[kNotes]; // 2^(k/12) by repeated multiplication
    float highestFrequency;      // noteFrequency[127]
    float neutralModulation;     // 1.0

private:
    void releaseOutput();
};

// A fixed set of voices. A new note goes to the first free voice, or steals the one that has played
// longest; the busy voices are rendered and summed into the output.
class CVoicePool {
public:
    // Takes ownership of the array (allocated with new[]) and of every voice in it.
    CVoicePool(int64_t count, IVoice** voices);
    ~CVoicePool();
    CVoicePool(const CVoicePool&) = delete;
    CVoicePool& operator=(const CVoicePool&) = delete;

    // Starts the note on a voice and returns its index; -1 when the note is dropped (every voice busy
    // and none older than the current block).
    int64_t findVoice(const VoiceNote& note);
    // Adds every busy voice's block into the outputs; a voice whose note has ended becomes free.
    void render(float* const* outputs, int64_t frames, int64_t channels);
    void setSampleRate(float rate);
    void message(int64_t a, int64_t b, int64_t c, float value);

    IVoice** voices;
    int64_t count;
    bool* free;
    int64_t* age; // blocks rendered since the voice's note started
};
