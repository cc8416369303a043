#pragma once

// The plug-in's index space and the static table of its 55 parameters: name, step count, default,
// role, curve and display format. Every index of the parameter path is named here
// (docs/architecture.md, "The parameter path").

#include "engine/param_eq.h"

#include <cstddef>
#include <cstdint>

enum ParamRole : int32_t {
    kRoleMain = -1,
    kRoleSpare = 0,
    kRoleEqFrequency = 1,
    kRoleEqGain = 2,
    kRoleEqBandwidth = 3,
    kRoleEqState = 4,
};

// The curve that takes a row's normalised value to its plain value (engine/param_scale.h).
enum ParamCurve : int32_t {
    kCurveLinear = 0,      // the value itself
    kCurveDamping = 1,     // dampingFrequency, in Hz
    kCurveAttack = 2,      // envelopeSamples with kAttackSpanSeconds
    kCurveRelease = 3,     // envelopeSamples with kReleaseSpanSeconds
    kCurveHold = 4,        // holdSamples
    kCurveOutGain = 5,     // outputGainFactor
    kCurveEqFrequency = 6, // frequencyCurve from kEqMinFrequency, in Hz
    kCurveEqGain = 7,      // eqGain, as a factor
    kCurveEqBandwidth = 8, // eqBandwidth
    kCurveDrive = 9,       // distortionDrive
    kCurveDryWet = 10,     // dryWetGains: a pair of gains, so the plain value is the value itself
};

// How the display text shows a row's value.
enum ParamFormat : int32_t {
    kFormatPercent = 0,     // the normalised value × 100, three digits
    kFormatDamping = 1,     // "%3.1f Hz" below 1 kHz, else "%3.2f kHz"
    kFormatTime = 2,        // "%dms" below a second, else "%3.2fs"; "---" without a sample rate
    kFormatDecibels = 3,    // "%1.1f dB"
    kFormatBandwidth = 4,   // "%1.1f"
    kFormatEqFrequency = 5, // "%1.0f Hz" below 1 kHz, else "%1.1f kHz"
};

struct ParamInfo {
    char name[40];
    int64_t steps;
    float defaultValue;
    int32_t role;
    int32_t curve;  // a ParamCurve
    int32_t format; // a ParamFormat
};

// Longest display text, parameter name and program name written into a host buffer (without the
// terminating zero). Hosts hand out larger buffers than the historic 8-byte limit, and the texts
// of this plug-in need up to 10 characters.
constexpr std::size_t kMaxParamTextChars = 24;
constexpr std::size_t kMaxProgramNameChars = 24;

constexpr int kNumParams = 55;     // stored and saved parameters, indices 0 to 54
constexpr int kNumHostParams = 11; // automatable parameters the host sees, 0 to 10

// Parameter indices with a meaning of their own.
enum ParamIndex : int32_t {
    kThresh = 0,
    kDamping = 1,
    kAttack = 2,
    kRelease = 3,
    kHold = 4,
    kAttackSlope = 5,
    kReleaseSlope = 6,
    kDistortion = 7,
    kDensity = 8,
    kDryWet = 9,
    kOutGain = 10,
    kFirstStoredOnlyParam = 11, // 11 to 25 repeat the first band's records: stored, acting on nothing
    kLastStoredOnlyParam = 25,
    kFirstEqParam = 26, // 26 to 50: the equaliser's bands, CParamEq::kParamsPerBand each
    kLastEqParam = 50,
    kReplay = 51,
    kReverseReplay = 52,
    kDistPost = 53,
    kLpType = 54,
};

constexpr int64_t kNumEqBands = 5;

// The steps of kDistPost: where the distortion sits in the effect chain (any other step puts it
// nowhere), and how many the editor offers.
enum DistortionPosition : int64_t {
    kDistortionOff = 0,
    kDistortBeforeReverb = 1,
    kDistortAfterReverb = 2,
    kDistortAfterEqualiser = 3,
    kNumDistortionPositions = 4
};

// The index of a band's field (a CParamEq::BandParam).
constexpr int32_t eqParam(int64_t band, int64_t field) {
    return static_cast<int32_t>(kFirstEqParam + CParamEq::kParamsPerBand * band + field);
}
// The band an equaliser index belongs to (0 to kNumEqBands - 1 for kFirstEqParam to kLastEqParam).
constexpr int64_t eqBandOf(int64_t index) {
    return (index - kFirstEqParam) / CParamEq::kParamsPerBand;
}
static_assert(eqParam(kNumEqBands - 1, CParamEq::kSpare) == kLastEqParam, "the bands end at kLastEqParam");

// Messages between the engine and the editor, carried on the parameter path after the parameters.
enum MessageIndex : int32_t {
    kFirstMessage = 55, // 55 and 56 are never sent
    kMsgInputLevel = 57,
    kMsgOutputLevel = 58,
    kMsgTriggerLamp = 59,
    kMsgArmRecording = 60,
    kMsgRecordingStarted = 61,
    kMsgCancelRecording = 62,
    kMsgRecordingFinished = 63,
    kMsgFrozenReady = 64,
    kMsgAskFrozen = 65,
    kMsgBeatRatio = 66,
    kMsgAskBeatRatio = 67,
    kLastMessage = 67,
};
static_assert(kFirstMessage == kNumParams, "the messages follow the parameters");

// The indices the thread hand-over marks: parameters and messages, 0 to 67.
constexpr int32_t kNumQueueIndices = kLastMessage + 1;
// The indices the editor is told of: parameters and messages up to kMsgBeatRatio, 0 to 66.
constexpr int32_t kNumEditorIndices = kMsgBeatRatio + 1;
// getParameter answers kNumParams indices from here on from a second set of values, never written.
constexpr int32_t kFirstSecondaryIndex = 1000;

extern const ParamInfo kParamTable[kNumParams];

// The role of a parameter as its low four bits say (so kRoleMain matches none of 1 to 4).
inline int32_t paramRoleBits(int index) {
    return kParamTable[index].role & 0xF;
}
