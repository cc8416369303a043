#include "engine/meta_adshr.h"

#include <cstring>

CMetaAdshr::CMetaAdshr() : sum(nullptr) {
    for (CADSHR& e : envelopes) e.shareCoefficients(&coefficients);
}

bool CMetaAdshr::setParameter(int64_t index, float value) {
    // Only the reference envelope takes the change (it is idle, so it computes the coefficients at
    // once); the voices follow it when they start.
    return envelopes[kVoices].setParameter(index, value);
}

void CMetaAdshr::setBaseIndex(int64_t index) {
    for (CADSHR& e : envelopes) e.setBaseIndex(index);
}

void CMetaAdshr::setBlockSize(int64_t n) {
    sum = nullptr; // until the buffer is had again, should its resize throw
    sumBuffer.resize(n, 1);
    sum = sumBuffer.channelCount() > 0 ? sumBuffer.firstChannel() : nullptr;
    for (int v = 0; v < kVoices; ++v) envelopes[v].setBlockSize(n);
}

void CMetaAdshr::restart() {
    for (int v = 0; v < kVoices; ++v) {
        if (envelopes[v].isFinished()) {
            envelopes[v].followSettings(envelopes[kVoices]);
            envelopes[v].reset();
            return;
        }
    }
}

float* CMetaAdshr::render(int64_t n) {
    // The voices that stay in their attack or their release for the whole block render side by
    // side, the others one by one; their sum is then taken in voice order, as each one came.
    CADSHR* running[kVoices];
    CADSHR* attacks[kVoices];
    CADSHR* releases[kVoices];
    int contributors = 0, attackCount = 0, releaseCount = 0;
    for (int v = 0; v < kVoices; ++v) {
        CADSHR& voice = envelopes[v];
        if (voice.isFinished()) continue;
        running[contributors++] = &voice;
        if (voice.staysInAttack(n))
            attacks[attackCount++] = &voice;
        else if (voice.staysInRelease(n))
            releases[releaseCount++] = &voice;
        else
            voice.render(n);
    }
    CADSHR::renderAttacksTogether(attacks, attackCount, n);
    CADSHR::renderReleasesTogether(releases, releaseCount, n);
    for (int c = 0; c < contributors; ++c) {
        const float* block = running[c]->renderStorage();
        if (c == 0) {
            std::memcpy(sum, block, sizeof(float) * static_cast<size_t>(n));
        } else {
            for (int64_t i = 0; i < n; ++i) sum[i] += block[i];
        }
    }
    if (contributors >= 2) {
        for (int64_t i = 0; i < n; ++i)
            if (sum[i] > 1.0f) sum[i] = 1.0f;
    } else if (contributors == 0) {
        sumBuffer.clear();
    }
    return sum;
}

bool CMetaAdshr::allFinished() const {
    for (int v = 0; v < kVoices; ++v)
        if (!envelopes[v].isFinished()) return false;
    return true;
}

int CMetaAdshr::firstIdle() const {
    for (int v = 0; v < kVoices; ++v)
        if (envelopes[v].isFinished()) return v;
    return -1;
}
