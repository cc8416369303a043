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
