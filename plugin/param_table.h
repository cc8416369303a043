#pragma once

// The static table of the plug-in's 55 parameters: name, step count, default and role.

#include <cstdint>

enum ParamRole : int32_t {
    kRoleMain = -1,
    kRoleSpare = 0,
    kRoleEqFrequency = 1,
    kRoleEqGain = 2,
    kRoleEqBandwidth = 3,
    kRoleEqState = 4,
};

struct ParamInfo {
    char name[40];
    int64_t steps;
    float defaultValue;
    int32_t role;
};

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
    kFirstEqParam = 26,
    kReplay = 51,
    kReverseReplay = 52,
    kDistPost = 53,
    kLpType = 54,
};

// Messages between the engine and the editor, carried on the parameter path.
enum MessageIndex : int32_t {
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
};

extern const ParamInfo kParamTable[kNumParams];

// The role of a parameter as its low four bits say (so kRoleMain matches none of 1 to 4).
inline int32_t paramRoleBits(int index) {
    return kParamTable[index].role & 0xF;
}
