#pragma once

// The plug-in object: what the host creates, drives and destroys.

#include "platform/vst/audio_effect_x.h"
#include "plugin/message_host.h"
#include "plugin/plug_base.h"

#include <cstdint>

class CPlug : public AudioEffectX, public CPlugBase, public IMessageHost {
public:
    explicit CPlug(audioMasterCallback audioMaster);
    ~CPlug() override;

    // Host operations.
    void close() override {}
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 frames) override;
    void resume() override;
    void suspend() override {}
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    VstInt32 processEvents(VstEvents* events) override;
    bool canParameterBeAutomated(VstInt32 index) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override;
    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    bool getVendorString(char* text) override;
    VstInt32 getVendorVersion() override { return 1000; }
    VstInt32 canDo(char* text) override;
    VstInt32 getNumMidiInputChannels() override { return 16; }
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;

    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;

    // Engine notices (unused).
    void onMessage(int /*index*/, float /*value*/) override {}

    // For the editor, called on the object directly.
    virtual void setParameterFromEditor(VstInt32 index, float value) { setParameter(index, value); }
    virtual float getParameterForEditor(VstInt32 index) { return getParameter(index); }
    // Empty extension hooks, kept for the layout of the virtual table.
    virtual void spareHook1() {}
    virtual void spareHook2() {}
    virtual void programLoaded() {}

    bool beginEdit(VstInt32 index) override { return AudioEffectX::beginEdit(index); }
    bool endEdit(VstInt32 index) override { return AudioEffectX::endEdit(index); }
    void refreshDisplay() { updateDisplay(); }
    void copyParameters(VstInt32 source, VstInt32 destination, VstInt32 count);

    int64_t getChannelCount() const { return channelCount; }
    int64_t getMaxBlockSize() const { return maxBlockSize; }

private:
    void tellEditor(VstInt32 index, float value);

    int64_t channelCount;
    int64_t maxBlockSize;
    unsigned char* chunkData;
};

extern "C" {
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);
}
