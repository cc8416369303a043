#include "platform/x11/aeffguieditor.h"

#include "platform/gui/cbitmap.h"
#include "platform/os/bundle_location.h"
#include "platform/os/display_scale.h"
#include "platform/os/monotonic_clock.h"
#include "platform/vst/audio_effect_x.h"
#include "platform/x11/x11_frame_window.h"

#include <mutex>

namespace {
VSTGUI::X11FrameWindow* windowOf(VSTGUI::CFrame* frame) {
    return frame ? dynamic_cast<VSTGUI::X11FrameWindow*>(frame->getPlatformWindow()) : nullptr;
}

// A bitmap's resource name resolves inside the bundle's resource folder; a name the folder cannot hold
// (see resourcePath) resolves to nothing, which leaves the bitmap empty.
std::string bundleResourcePathOf(const char* name) {
    std::string path;
    if (!resourcePath(getBundleResourceFolder(), name, path)) return std::string();
    return path;
}

void findBundleResources() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!lookUpBundleResourceFolder().empty()) VSTGUI::CBitmap::setResourcePathHook(bundleResourcePathOf);
    });
}
} // namespace

VstInt32 AEffGUIEditor::knobMode = VSTGUI::kCircularMode;

AEffGUIEditor::AEffGUIEditor(void* e) : AEffEditor(static_cast<AudioEffect*>(e)) {
    rect.top = rect.left = rect.bottom = rect.right = 0;
    // Frames made with a parent window open their window on X11 from now on.
    VSTGUI::X11FrameWindow::install();
    findBundleResources();
    if (effect) effect->setEditor(this);
}

// The effect deletes its editor from its own destructor: nothing here may call it.
AEffGUIEditor::~AEffGUIEditor() = default;

bool AEffGUIEditor::getRect(ERect** ppRect) {
    if (ppRect == nullptr) return false;
    *ppRect = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    // Some hosts open again without closing first: the old frame and its window go before the
    // subclass builds new ones.
    if (frame != nullptr) close();
    AEffEditor::open(ptr);
    return true;
}

void AEffGUIEditor::close() {
    AEffEditor::close();
}

void AEffGUIEditor::idle() {
    if (inIdleStuff || frame == nullptr) return;
    if (VSTGUI::X11FrameWindow* w = windowOf(frame)) w->processEvents();
    // A handler may have closed the editor meanwhile.
    if (frame == nullptr) return;
    frame->idle();
    if (VSTGUI::X11FrameWindow* w = windowOf(frame)) w->flush();
}

namespace {
VSTGUI::VstKeyCode toKitKey(const VstKeyCode& k) {
    VSTGUI::VstKeyCode key;
    key.character = k.character;
    key.virt = k.virt;
    key.modifier = k.modifier;
    return key;
}
} // namespace

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) {
    if (frame == nullptr) return false;
    VSTGUI::VstKeyCode key = toKitKey(keyCode);
    return frame->onKeyDown(key) == 1;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) {
    if (frame == nullptr) return false;
    VSTGUI::VstKeyCode key = toKitKey(keyCode);
    return frame->onKeyUp(key) == 1;
}

bool AEffGUIEditor::setKnobMode(VstInt32 val) {
    knobMode = val;
    return true;
}

bool AEffGUIEditor::requestScaleFactor(float factor) {
    const float taken = hostRequestFactor(factor);
    if (taken <= 0.0f) return false;
    requestedScale.store(taken, std::memory_order_release);
    return true;
}

void AEffGUIEditor::beginEdit(int32_t index) {
    if (AudioEffectX* fx = dynamic_cast<AudioEffectX*>(effect)) fx->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32_t index) {
    if (AudioEffectX* fx = dynamic_cast<AudioEffectX*>(effect)) fx->endEdit(index);
}

uint32_t AEffGUIEditor::getTicks() const {
    return monotonicMilliseconds();
}

void AEffGUIEditor::doIdleStuff() {
    // The host may call effEditIdle from inside audioMasterIdle; that inner idle is skipped.
    inIdleStuff = true;
    if (effect) effect->masterIdle();
    inIdleStuff = false;
    if (frame == nullptr) return;
    frame->idle();
    if (VSTGUI::X11FrameWindow* w = windowOf(frame)) w->flush();
}

bool AEffGUIEditor::beforeSizeChange(const VSTGUI::CRect& newSize, const VSTGUI::CRect& /*oldSize*/) {
    const VstInt32 w = static_cast<VstInt32>(newSize.getWidth());
    const VstInt32 h = static_cast<VstInt32>(newSize.getHeight());
    AudioEffectX* fx = dynamic_cast<AudioEffectX*>(effect);
    if (fx) {
        char canDo[] = "sizeWindow";
        if (fx->canHostDo(canDo) == 1 && !fx->sizeWindow(w, h)) return false;
    }
    rect.right = static_cast<VstInt16>(rect.left + w);
    rect.bottom = static_cast<VstInt16>(rect.top + h);
    return true;
}
