#pragma once

#include "engine/voice_note.h"

#include <cstdint>

// Kept on purpose, with CVoicePool and VoiceNote, though the plug-in plays no voices.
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
    // Two free slots of the interface, kept on purpose.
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

    float getSampleRate() const { return sampleRate; }
    int64_t getParameterCount() const { return parameterCount; }
    int64_t getParameter(int64_t index) const { return parameters[index]; }
    // The note being played (its start offset counts down until the start).
    const VoiceNote& currentNote() const { return note; }
    // The tuning tables, for note k.
    float frequencyOf(int k) const { return noteFrequency[k]; }
    float semitoneRatioOf(int k) const { return semitoneRatio[k]; }
    float highestNoteFrequency() const { return highestFrequency; }

private:
    float** outputChannels; // the voice's block, one array per channel
    float** renderPointers; // where the rendered part of each channel starts
    int64_t frameCapacity;
    int64_t channelCount;

protected:
    // For the concrete voices.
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
