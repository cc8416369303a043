/*
 * Reads sample data at a fractional position that moves on by a step for each output sample,
 * blending two neighbouring samples. The pitch sets the step and refits the fade layout, and start
 * turns the start position into source samples with that step, so the pitch should be set first.
 * Each render call goes on from the position, output counter and loop count the last one left.
 * Mode, fade window and sound length choose the loop that fills the buffer.
 */
#include "engine/sample_player.h"

#include <algorithm>

bool CSamplePlayer::setPitch(float newPitch) {
    // Source rate 22050, output rate 44100 and a pitch of twice the reference give 0.5 * 2 = 1.
    // The negated test below also refuses NaN.
    const float newStep =
        (outputRate == 0.0f || reference == 0.0f) ? 1.0f : (sourceRate / outputRate) * (newPitch / reference);
    // A standing or backward step would make every length computation divide by zero or run away.
    if (!(newStep > 0.0f)) return false;
    pitch = newPitch;
    step = newStep;
    updateFadeLayout();
    return true;
}

bool CSamplePlayer::updateFadeLayout() {
    if (!fadeWindow) {
        isShort = false;
        return true;
    }
    if (!(step > 0.0f)) return false;
    halfFade = fadeLength / 2;
    const int64_t n = static_cast<int64_t>(static_cast<float>(length) / step);
    isShort = n < fadeLength;
    // With length 1000, step 2 and a fade of 100, n is 500, halfFade 50 and fadeOutStart 449.
    // Sample 450 then reads window entry 51, sample 498 the last entry 99, and sample 499 is
    // silent.
    if (!isShort) fadeOutStart = n - halfFade - 1;
    return true;
}

bool CSamplePlayer::start() {
    // The start position counts output samples: 100 at step 0.5 begins at source sample 50.
    const float first = startPosition * step;
    if (first < 0.0f) return false;
    position = first;
    outputCounter = 0;
    playing = true;
    if (amplitudeModulator) amplitudeModulator->start();
    if (companion) companion->start();
    return true;
}

int64_t CSamplePlayer::remainingFrames() const {
    if (position >= static_cast<float>(length) || !(step > 0.0f)) return 1;
    return static_cast<int64_t>((static_cast<float>(length) - position) / step);
}

float CSamplePlayer::valueAt(bool looping, bool withAmplitude) const {
    const int64_t i = static_cast<int64_t>(position);
    // Guards every mode: a stopped loop, a loop end past the data or a negative step factor would
    // otherwise read outside the data.
    if (position < 0.0f || i >= length) return 0.0f;
    // Position 2.25 gives 0.75 * data[2] + 0.25 * data[3].
    const float f = position - static_cast<float>(i);
    int64_t next = i + 1;
    // The last sample has no right neighbour: a loop blends it with the first one, a one-shot
    // holds it.
    if (next >= length) next = looping ? 0 : i;
    float a = data[i];
    float b = data[next];
    if (withAmplitude && amplitudeTable) {
        a *= amplitudeTable[i];
        b *= amplitudeTable[next];
    }
    return (1.0f - f) * a + f * b;
}

void CSamplePlayer::advance() {
    // The modulation index runs on across blocks, so the array must cover all samples advanced and
    // not just one block.
    position += stepModulation ? step * stepModulation[stepModulationIndex++] : step;
}

int64_t CSamplePlayer::oneShotFrames(int64_t frames) const {
    // The division rounds down, hence the extra frame: length 10 at step 3 gives 3, yet positions
    // 0, 3, 6 and 9 all hold sound. Modulated steps cannot be foreseen, so the whole block is
    // taken.
    return stepModulation ? frames : std::min(frames, remainingFrames() + 1);
}

void CSamplePlayer::renderResampled(float* output, int64_t frames) {
    const float end = static_cast<float>(length);
    if (mode == kLooping) {
        framesToRender = frames;
        for (int64_t i = 0; i < frames; ++i) {
            output[i] = valueAt(true, false);
            advance();
            if (position > static_cast<float>(loopEnd) && loopCount != 0) {
                // Subtracting the loop length keeps the fraction: with loopEnd 100 and loopLength
                // 40, position 100.5 becomes 60.5.
                position -= static_cast<float>(loopLength);
                if (loopCount > 0) --loopCount;
            }
        }
    } else if (mode == kOneShot && !fadeWindow) {
        framesToRender = oneShotFrames(frames);
        for (int64_t i = 0; i < framesToRender; ++i) {
            if (position >= end) {
                output[i] = 0.0f;
                continue;
            }
            output[i] = valueAt(false, true);
            advance();
        }
    } else if (mode == kOneShot && !isShort) {
        framesToRender = oneShotFrames(frames);
        for (int64_t i = 0; i < framesToRender; ++i, ++outputCounter) {
            // The fade follows output samples counted since start, so it carries on correctly over
            // block borders.
            const int64_t k = outputCounter;
            if (position >= end) {
                output[i] = 0.0f;
                continue;
            }
            float v = valueAt(false, false);
            if (k <= halfFade)
                v *= fadeWindow[k];
            else if (k <= fadeOutStart)
                ;
            else if (k + halfFade - fadeOutStart < fadeLength)
                v *= fadeWindow[k + halfFade - fadeOutStart];
            else
                v = 0.0f;
            output[i] = v;
            advance();
        }
    } else if (mode == kOneShot) {
        framesToRender = std::min(frames, fadeLength + 1);
        for (int64_t i = 0; i < framesToRender; ++i, ++outputCounter) {
            const int64_t k = outputCounter;
            if (k >= fadeLength) {
                output[i] = 0.0f;
                continue;
            }
            output[i] = valueAt(false, false) * fadeWindow[k];
            advance();
            // The sound ends before the window does, so it repeats between the loop points,
            // whatever loopCount says, until the window is used up.
            if (position >= static_cast<float>(loopEnd)) position -= static_cast<float>(loopLength);
        }
    } else {
        framesToRender = frames;
        std::fill(output, output + frames, 0.0f);
    }

    if (amplitudeModulator)
        for (int64_t i = 0; i < frames; ++i) output[i] *= amplitudeModulator->nextFactor();
}
