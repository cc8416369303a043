#include "engine/delay.h"

namespace {

constexpr int64_t kInitialRing = 1024;

} // namespace

CDelay::CDelay() : ring(nullptr), mask(1), write(1), read(0), time(-1.0f), sampleRate(0.0f) {
    type = kApDelay;
    // A fresh ring is silent, so a delay used before its time is set never reads stale memory.
    buffer.resize(kInitialRing, 1);
    buffer.clear();
    ring = buffer.firstChannel();
}

void CDelay::setTime(float t) {
    time = t;
    const int64_t length = samplesOf(t, sampleRate);
    const int64_t ringLength = powerOfTwoAbove(length);
    mask = ringLength - 1;
    buffer.resize(ringLength, 1);
    buffer.clear();
    ring = buffer.firstChannel();
    read = 0;
    write = length;
}

int64_t CDelay::samplesOf(float t, float rate) {
    const float product = t * rate;
    return product > 0.0f ? static_cast<int64_t>(product) : 0;
}

int64_t CDelay::powerOfTwoAbove(int64_t n) {
    int64_t p = 1;
    while (p <= n) p <<= 1;
    return p;
}
