#pragma once

#include "plugin/param_table.h"

#include <cstdint>

// The effect chain: the stages that process the mono work signal, in the order they run. This list
// is the one place the order is written; CPlug::runEffectChain (plugin/plug_chain.cpp) walks it.
enum class EChainStage : uint8_t {
    kDistortBeforeReverb,
    kReverb,
    kDistortAfterReverb,
    kDampingLowpass,
    kEqualiser,
    kDistortAfterEqualiser,
    kDcHighpass,
};

inline constexpr EChainStage kEffectChain[] = {
    EChainStage::kDistortBeforeReverb, EChainStage::kReverb,    EChainStage::kDistortAfterReverb,
    EChainStage::kDampingLowpass,      EChainStage::kEqualiser, EChainStage::kDistortAfterEqualiser,
    EChainStage::kDcHighpass,
};

// The distortion's position ("dist_post") of a distortion stage; kDistortionOff for the others.
constexpr int64_t distortionPositionOf(EChainStage stage) {
    switch (stage) {
    case EChainStage::kDistortBeforeReverb:
        return kDistortBeforeReverb;
    case EChainStage::kDistortAfterReverb:
        return kDistortAfterReverb;
    case EChainStage::kDistortAfterEqualiser:
        return kDistortAfterEqualiser;
    default:
        return kDistortionOff;
    }
}
