#pragma once

// Something that follows a sample player: it is told when playback starts and, as an amplitude
// modulator, hands out one gain factor per output sample.
class IPlayerModulator {
public:
    virtual ~IPlayerModulator() {}
    virtual float nextFactor() = 0;
    virtual void start() = 0;
};
