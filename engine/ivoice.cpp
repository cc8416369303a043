/*
 * Builds a voice's tuning tables, keeps its integer parameters and drives its rendering. Each
 * render call clears the voice's own block, counts the note's start offset down across blocks, and
 * hands renderBlock only the frames from the start on. The block is kept between calls and
 * replaced when it is too small.
 */
#include "engine/ivoice.h"

#include <cstring>

IVoice::IVoice(float rate)
    : outputChannels(nullptr), renderPointers(nullptr), frameCapacity(0), channelCount(0), parameterCount(0),
      parameters(nullptr), sampleRate(rate), note(), noteFrequency(), semitoneRatio(), highestFrequency(0.0f),
      neutralModulation(1.0f) {
    note.modulation = &neutralModulation;

    // Octave by octave from a base a semitone below note 0, tuned to 441 Hz; each octave restarts
    // from the doubled base so rounding does not pile up across the range.
    float base = 7.7344646f;
    // Note 69 is the tenth step of the sixth octave: the base has doubled five times to about
    // 247.5, and ten semitone steps bring it to about 441 Hz.
    for (int k = 0; k < kNotes; base *= 2.0f) {
        float f = base;
        for (int j = 0; j < 12 && k < kNotes; ++j, ++k) {
            f *= 1.0594631f;
            noteFrequency[k] = f;
        }
    }
    semitoneRatio[0] = 1.0f;
    for (int k = 1; k < kNotes; ++k) semitoneRatio[k] = semitoneRatio[k - 1] * 1.0594631f;
    highestFrequency = noteFrequency[kNotes - 1];
}

IVoice::~IVoice() {
    delete[] parameters;
    releaseOutput();
}

void IVoice::releaseOutput() {
    // channelCount must still match the array here, so it is zeroed only after the loop.
    if (outputChannels)
        for (int64_t c = 0; c < channelCount; ++c) delete[] outputChannels[c];
    delete[] outputChannels;
    delete[] renderPointers;
    outputChannels = nullptr;
    renderPointers = nullptr;
    frameCapacity = 0;
    channelCount = 0;
}

void IVoice::setParameterCount(int64_t count) {
    delete[] parameters;
    parameters = nullptr;
    parameterCount = count > 0 ? count : 0;
    if (parameterCount > 0) parameters = new int64_t[static_cast<size_t>(parameterCount)]();
}

void IVoice::setParameter(int64_t index, int64_t value) {
    if (index >= 0 && index < parameterCount) parameters[index] = value;
}

VoiceNote IVoice::defaultNote() const {
    VoiceNote fresh;
    fresh.modulation = &neutralModulation;
    return fresh;
}

void IVoice::render(int64_t frames, int64_t channels) {
    // If either size falls short, both are replaced by this call's, so the other one may shrink.
    if (frameCapacity < frames || channelCount < channels) {
        releaseOutput();
        outputChannels = new float*[static_cast<size_t>(channels)];
        renderPointers = new float*[static_cast<size_t>(channels)];
        for (int64_t c = 0; c < channels; ++c) outputChannels[c] = new float[static_cast<size_t>(frames)];
        frameCapacity = frames;
        channelCount = channels;
    }
    for (int64_t c = 0; c < channels; ++c)
        std::memset(outputChannels[c], 0, sizeof(float) * static_cast<size_t>(frames));

    int64_t start = 0;
    if (note.startOffset >= 0) {
        // With 512-frame blocks, an offset of 700 gives one silent block and leaves 188; the next
        // block calls onStart and renders 324 frames from frame 188.
        if (note.startOffset > frames) {
            note.startOffset -= frames;
            return;
        }
        start = note.startOffset;
        // A negative offset marks the note as started, so later blocks render from frame 0 without
        // another onStart.
        note.startOffset = -1;
        onStart();
    }
    for (int64_t c = 0; c < channels; ++c) renderPointers[c] = outputChannels[c] + start;
    renderBlock(renderPointers, frames - start, channels);
}
