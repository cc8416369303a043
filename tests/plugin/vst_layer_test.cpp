// Host-callback helpers of our VST 2.4 layer.

#include "platform/vst/audio_effect_x.h"

#include <gtest/gtest.h>

namespace {

VstIntPtr gCanDoAnswer = 0;
VstInt32 gLastOpcode = -1;

// Stores each opcode it receives, so a test can check which request reached the host, and answers
// zero to everything except audioMasterCanDo.
VstIntPtr callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    gLastOpcode = opcode;
    return opcode == audioMasterCanDo ? gCanDoAnswer : 0;
}

class Effect : public AudioEffectX {
public:
    explicit Effect(audioMasterCallback master) : AudioEffectX(master, 1, 1) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

} // namespace

TEST(VstLayer, CanHostDoKeepsTheHostsAnswer) {
    Effect effect(callback);
    char text[] = "sizeWindow";
    // Each pair is the host's raw answer and the expected result: the sign survives but the size
    // does not, so 7 becomes 1 and -7 becomes -1.
    const std::pair<VstIntPtr, VstInt32> cases[] = {{1, 1}, {-1, -1}, {0, 0}, {7, 1}, {-7, -1}};
    for (const auto& c : cases) {
        gCanDoAnswer = c.first;
        EXPECT_EQ(effect.canHostDo(text), c.second) << c.first;
        EXPECT_EQ(gLastOpcode, audioMasterCanDo);
    }
    // The callback would still answer -7 from the last case, so 0 cannot be its answer.
    EXPECT_EQ(effect.canHostDo(nullptr), 0);
}

TEST(VstLayer, NoHostCallbackMeansNoCalls) {
    Effect effect(nullptr);
    char text[] = "sizeWindow";
    EXPECT_EQ(effect.canHostDo(text), 0);
    EXPECT_EQ(effect.getTimeInfo(0xffff), nullptr);
    EXPECT_FALSE(effect.beginEdit(0));
    EXPECT_FALSE(effect.sizeWindow(100, 100));
    // These two have no result to compare; the test only needs them to return with a null
    // callback.
    effect.setParameterAutomated(0, 0.5f);
    effect.masterIdle();
}
