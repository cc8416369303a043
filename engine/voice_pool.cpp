/*
 * Hands notes to a fixed array of voices and mixes the busy ones into the caller's buffers.
 * Starting a note marks its voice busy and sets its age to 0; each render adds the voice's block
 * and raises the age, which decides who gives way when no voice is free.
 */
#include "engine/voice_pool.h"

#include <cstddef>

CVoicePool::CVoicePool(int64_t voiceCount, IVoice** voiceArray)
    : voices(voiceArray), count(voiceCount), free(new bool[static_cast<size_t>(voiceCount)]),
      age(new int64_t[static_cast<size_t>(voiceCount)]) {
    for (int64_t i = 0; i < count; ++i) {
        free[i] = true;
        age[i] = 0;
    }
}

CVoicePool::~CVoicePool() {
    delete[] free;
    delete[] age;
    for (int64_t i = 0; i < count; ++i) delete voices[i];
    delete[] voices;
}

int64_t CVoicePool::findVoice(const VoiceNote& note) {
    int64_t chosen = -1;
    for (int64_t i = 0; i < count && chosen < 0; ++i)
        if (free[i]) chosen = i;
    if (chosen < 0) {
        // Steal the voice that has played longest; a note started in this very block is kept.
        int64_t oldest = 0;
        // The strict comparison skips voices of age 0 and gives ties to the lower index: ages 3,
        // 5, 5 choose voice 1.
        for (int64_t i = 0; i < count; ++i)
            if (age[i] > oldest) {
                oldest = age[i];
                chosen = i;
            }
        if (chosen < 0) return -1;
    }
    voices[chosen]->startNote(note);
    age[chosen] = 0;
    free[chosen] = false;
    return chosen;
}

// Adds to the outputs without clearing them, so they must hold valid samples beforehand.
void CVoicePool::render(float* const* outputs, int64_t frames, int64_t channels) {
    for (int64_t v = 0; v < count; ++v) {
        if (free[v]) continue;
        IVoice* voice = voices[v];
        voice->render(frames, channels);
        ++age[v];
        float* const* block = voice->output();
        for (int64_t c = 0; c < channels; ++c)
            for (int64_t i = 0; i < frames; ++i) outputs[c][i] += block[c][i];
        // Tested after mixing, so the block in which a note ends is still heard.
        if (!voice->isActive()) free[v] = true;
    }
}

void CVoicePool::setSampleRate(float rate) {
    for (int64_t i = 0; i < count; ++i) voices[i]->setSampleRate(rate);
}

void CVoicePool::message(int64_t a, int64_t b, int64_t c, float value) {
    for (int64_t i = 0; i < count; ++i) voices[i]->message(a, b, c, value);
}
