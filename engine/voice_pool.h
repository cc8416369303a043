#pragma once

#include "engine/ivoice.h"
#include "engine/voice_note.h"

#include <cstdint>

// Kept on purpose, though the plug-in plays no voices.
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

    int64_t voiceCount() const { return count; }
    IVoice* voice(int64_t i) const { return voices[i]; }
    bool isFree(int64_t i) const { return free[i]; }
    // Blocks voice i has rendered since its note started.
    int64_t ageOf(int64_t i) const { return age[i]; }

private:
    IVoice** voices;
    int64_t count;
    bool* free;
    int64_t* age; // blocks rendered since the voice's note started
};
