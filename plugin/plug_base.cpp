/*
 * Turns normalised parameter values into plain values and display texts, and fills a program from
 * a block of raw floats. A display text starts from the current program's stored value, goes
 * through the curve named in the parameter table, and is then printed in that parameter's format.
 * Program values are shared between threads, so they are loaded and stored one whole float at a
 * time. The time curves also depend on the sample rate, which a caller reads once and passes
 * along.
 */
#include "plugin/plug_base.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

int checkedTruncToInt(double value) {
    if (std::isnan(value)) return 0;
    // Converting a double outside int's range is undefined, so both ends saturate before the cast.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int64_t checkedFrameCount(double value) {
    // The negated comparison also rejects NaN, which a plain value < 0.0 would let through.
    if (!(value >= 0.0) || value > kMaxFrameCount) return -1;
    return static_cast<int64_t>(value);
}

void clearSamples(float* samples, int64_t n) {
    // Testing n before the cast keeps a negative count from becoming a huge size.
    if (samples && n > 0) std::memset(samples, 0, sizeof(float) * static_cast<std::size_t>(n));
}

// At least one program is allocated even for a count of zero or less, so programs[0] exists. The
// arrays are sized from numProgramsInBlock, which must stay declared before them.
CPlugBase::CPlugBase(int numPrograms)
    : log2Of500(std::log2(500.0f)), octaveSpan(eqOctaveSpan(kEqMinFrequency, kEqMaxFrequency)), sampleRateSet(false),
      loading(false), numProgramsInBlock(numPrograms > 0 ? numPrograms : 1),
      programs(new CProgram[numProgramsInBlock]()), programsSpare(new CProgram[numProgramsInBlock]()),
      sampleRateValue(0.0), rateAtLastResume(-1.0), currentProgram(0) {
    std::memset(secondaryValues, 0, sizeof(secondaryValues));
}

CPlugBase::~CPlugBase() {
    delete[] programs;
    delete[] programsSpare;
}

CProgram& CPlugBase::currentProgramRef() {
    int64_t p = currentProgram.load(std::memory_order_relaxed);
    // An index outside the block falls back to program 0.
    if (p < 0 || p >= numProgramsInBlock) p = 0;
    return programs[p];
}

const CProgram& CPlugBase::currentProgramRef() const {
    return const_cast<CPlugBase*>(this)->currentProgramRef();
}

float CPlugBase::paramToPlain(int32_t index, float v) const {
    return paramToPlainAt(index, v, sampleRateValue.load(std::memory_order_relaxed));
}

float CPlugBase::paramToPlainAt(int32_t index, float v, double sr) const {
    // Must precede the table lookup; an unknown index gets its value back unconverted.
    if (index < 0 || index >= kNumParams) return v;
    switch (kParamTable[index].curve) {
    case kCurveEqGain:
        return static_cast<float>(paramScale.toPlain(v));
    case kCurveEqBandwidth:
        return eqBandwidth(v);
    case kCurveEqFrequency:
        return frequencyCurve(v, kEqMinFrequency, octaveSpan);
    case kCurveDamping:
        return dampingFrequency(v);
    case kCurveAttack:
        return static_cast<float>(envelopeSamples(v, kAttackSpanSeconds, sr));
    case kCurveRelease:
        return static_cast<float>(envelopeSamples(v, kReleaseSpanSeconds, sr));
    case kCurveHold:
        return static_cast<float>(holdSamples(v, sr));
    case kCurveOutGain:
        return outputGainFactor(v);
    case kCurveDrive:
        return distortionDrive(v);
    default:
        return v;
    }
}

void CPlugBase::formatParameter(int32_t index, char* text, float v) const {
    if (!text) return;
    char buf[64];
    // One read serves both the conversion to samples and the division back to seconds; two reads
    // could straddle a rate change and show a wrong time.
    const double rate = sampleRateValue.load(std::memory_order_relaxed);
    const float plain = paramToPlainAt(index, v, rate);
    // Default text, kept unless a format below replaces it: 0.5 gives "050".
    std::snprintf(buf, sizeof(buf), "%03d", checkedTruncToInt(v * 100.0f));

    const int32_t format = index >= 0 && index < kNumParams ? kParamTable[index].format : kFormatPercent;
    switch (format) {
    case kFormatDecibels:
        std::snprintf(buf, sizeof(buf), "%1.1f dB", 20.0 * std::log10(plain));
        break;
    case kFormatBandwidth:
        std::snprintf(buf, sizeof(buf), "%1.1f", plain);
        break;
    case kFormatEqFrequency:
        if (plain < 1000.0f)
            std::snprintf(buf, sizeof(buf), "%1.0f Hz", plain);
        else
            std::snprintf(buf, sizeof(buf), "%1.1f kHz", plain * 0.001);
        break;
    case kFormatDamping:
        if (plain < 1000.0f)
            std::snprintf(buf, sizeof(buf), "%3.1f Hz", plain);
        else
            std::snprintf(buf, sizeof(buf), "%3.2f kHz", plain / 1000.0);
        break;
    case kFormatTime:
        // No rate is set at first (0.0), and dividing by it would give no meaningful time.
        if (rate < 1.0) {
            std::snprintf(buf, sizeof(buf), "---");
        } else {
            // Samples to seconds: 22050 at a rate of 44100 is 0.5, shown as "500ms".
            const float t = static_cast<float>(plain / rate);
            if (t < 1.0f)
                std::snprintf(buf, sizeof(buf), "%dms", checkedTruncToInt(t * 1000.0f));
            else
                std::snprintf(buf, sizeof(buf), "%3.2fs", t);
        }
        break;
    default:
        break;
    }
    std::size_t n = std::strlen(buf);
    // The caller's buffer needs room for kMaxParamTextChars plus the terminator.
    if (n > kMaxParamTextChars) n = kMaxParamTextChars;
    std::memcpy(text, buf, n);
    text[n] = 0;
}

void CPlugBase::getParameterDisplay(int32_t index, char* text) const {
    if (!text) return;
    if (index < 0 || index >= kNumParams) {
        text[0] = 0;
        return;
    }
    formatParameter(index, text, loadShared(currentValues()[index]));
}

int32_t CPlugBase::readProgramBlock(const void* data, int32_t size, bool isPreset) {
    // Rejecting small and negative sizes here keeps the unsigned subtraction below from wrapping.
    if (!data || size <= 8) return size;
    // The first 8 bytes are skipped and a trailing partial float is ignored: size 23 gives (23 -
    // 8) / 4 = 3 values. Parameters past the count keep their old values.
    std::size_t count = (static_cast<std::size_t>(size) - 8) / 4;
    if (count > static_cast<std::size_t>(kNumParams)) count = kNumParams;
    CProgram& target = isPreset ? currentProgramRef() : programs[0];
    // Value by value: other threads read the current program's values meanwhile.
    for (std::size_t i = 0; i < count; ++i) {
        float v;
        // Copied bytewise because data need not be aligned for float.
        std::memcpy(&v, static_cast<const unsigned char*>(data) + 8 + 4 * i, 4);
        storeShared(target.values[i], v);
    }
    return size;
}

float CPlugBase::paramToFrequency(float value) const {
    // 40 times 500 is 20000, so the span of log2(500) octaves reaches from 40 to 20000.
    return frequencyCurve(value, 40.0f, log2Of500);
}
