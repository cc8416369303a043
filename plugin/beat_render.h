#pragma once

// Renderings of a frozen hit: the reversed one-beat version that replays on hits, and the
// four-beat loop that the editor exports.

#include <cstdint>

// Adds the hit's beat-long slices into reverse[0 .. beat), each slice reversed in place and
// cross-faded over fade samples at its cuts. reverse must be cleared by the caller.
// Needs beat >= 2 * fade and fade >= 1.
void buildReverseBeat(const float* hit, int64_t length, int64_t beat, int64_t fade, float* reverse);

// Writes the hit at 0, beat, 2 beat and 3 beat into out (cleared over capacity first, copies clipped
// to capacity), fades the loop's last fade samples out and lays the part of the hit beyond one beat
// over the loop's start, faded in. Returns the loop's length 4 * beat, or 0 when it cannot be made.
int64_t renderFourBeats(const float* hit, int64_t length, int64_t beat, int64_t fade, float* out,
                        int64_t capacity);

// Scales all channels by 1 / peak when the largest absolute sample exceeds 1.0; never amplifies.
void normalizeChannels(float** channels, int64_t frames, int64_t channelCount);
