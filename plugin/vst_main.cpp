// The module's entry symbols: the only functions the plug-in exports.

#include "plugin/plug.h"

#include "editor/gui/gui.h"

#define BONGROVE_EXPORT extern "C" __attribute__((visibility("default")))

BONGROVE_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    if (!audioMaster) return nullptr;
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    setEditorFactory(&createEditorForEffect);
    AudioEffect* effect = createEffectInstance(audioMaster);
    if (!effect) return nullptr;
    return effect->getAeffect();
}

// Older Linux hosts look the entry up under this name.
BONGROVE_EXPORT AEffect* main_plugin(audioMasterCallback audioMaster) __asm__("main");
AEffect* main_plugin(audioMasterCallback audioMaster) {
    return VSTPluginMain(audioMaster);
}
