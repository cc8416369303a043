#pragma once

#include "engine/iplayer_modulator.h"

#include <cstdint>

// Kept on purpose, with IPlayerModulator, though the plug-in plays no samples through it.
// Plays stored sample data at a variable rate with linear interpolation: looping, one-shot, or
// one-shot shaped by a fade window, with optional per-sample step and amplitude modulation.
// The arrays are borrowed. Positions that fall outside the data read as silence.
struct CSamplePlayer {
    enum Mode : int64_t { kLooping = 0, kOneShot = 1 };

    // Step := (source rate / output rate) * (pitch / reference), or 1 when either divisor is 0.
    // A resulting step that is not above 0 is refused (false) and nothing changes.
    bool setPitch(float newPitch);
    // Fits the fade window to the sound's length at the current step; refused without a positive step.
    bool updateFadeLayout();
    // Starts from the start position (in output samples); refused (false) when that is negative.
    bool start();
    // Output frames until the data runs out (1 once it has, or without a positive step).
    int64_t remainingFrames() const;
    void renderResampled(float* output, int64_t frames);

    float getPitch() const { return pitch; }
    bool isPlaying() const { return playing; }
    // The sound is shorter than the fade.
    bool isShorterThanFade() const { return isShort; }
    // The fade layout updateFadeLayout made: half the window, and where the fade-out starts.
    int64_t halfFadeLength() const { return halfFade; }
    int64_t fadeOutPosition() const { return fadeOutStart; }
    // The frames the last renderResampled filled from the sound.
    int64_t renderedFrames() const { return framesToRender; }

    // The settings, written by the user before start. Public as well: step, which tests plant.
    float sourceRate = 44100.0f;
    float outputRate = 44100.0f;
    float reference = 1.0f;
    float step = 1.0f;                     // source samples per output sample
    float startPosition = 0.0f;            // in output samples
    const float* stepModulation = nullptr; // one step factor per output sample
    const float* fadeWindow = nullptr;
    const float* amplitudeTable = nullptr; // one factor per source sample
    int64_t fadeLength = 0;
    const float* data = nullptr;
    int64_t length = 0;
    int64_t loopEnd = 0;
    int64_t loopLength = 0;
    int64_t loopCount = 0;   // a positive count runs down per loop, 0 stops looping, negative loops for ever
    int64_t mode = kOneShot; // any mode but looping and one-shot is silent
    IPlayerModulator* amplitudeModulator = nullptr;
    IPlayerModulator* companion = nullptr;

private:
    float pitch = 1.0f;
    float position = 0.0f; // in source samples
    int64_t outputCounter = 0;
    int64_t stepModulationIndex = 0;
    int64_t halfFade = 0;
    int64_t fadeOutStart = 0;
    bool isShort = false; // the sound is shorter than the fade
    bool playing = false;
    int64_t framesToRender = 0;

    // The interpolated value at the current position; 0 outside the data.
    float valueAt(bool looping, bool withAmplitude) const;
    void advance();
    int64_t oneShotFrames(int64_t frames) const;
};
