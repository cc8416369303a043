#pragma once

// Every cutoff or design frequency is kept below the Nyquist frequency with some margin, so that
// a high setting at a low sample rate never turns a filter unstable.
inline double limitToNyquist(double hz, double sampleRate) {
    const double limit = 0.49 * sampleRate;
    return hz > limit ? limit : hz;
}
