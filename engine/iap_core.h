#pragma once

#include <cstdint>

// Per-sample processing element: every reverb element and the one-pole filter implement it, so
// they can be chained and nested freely.
class IApCore {
public:
    IApCore() : type(-1) {}
    virtual float process(float x) = 0;
    virtual void setSampleRate(float hz) = 0;
    virtual void setTime(float seconds) = 0;
    virtual void setGain(float gain) = 0;
    virtual int64_t getType() { return type; }
    // Chains own their elements and delete them through this interface.
    virtual ~IApCore() {}

protected:
    int64_t type; // kind code of the element, set by each kind's constructor
};

// Element kind codes returned by getType.
enum : int64_t {
    kApDelay = 0,
    kApAllpass = 1,
    kApMultiTap = 2, // only used when building a chain; a multi-tap delay reports kApDelay
    kApCore = 3,
    kApFactor = 4,
    kApInput = 5,
    kApCollector = 6,
    kApOnePole = 7,
};
