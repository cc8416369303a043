/*
 * Builds and frees the editor object and answers how large its window is. The constructor makes
 * the records, the bell resource and the controls before it registers with the plug-in, so values
 * that arrive from then on find them in place. Rectangles, points and the window size all go
 * through getScaleFactor, which settles the factor on first need.
 */
#include "editor/gui/gui.h"

#include "editor/export/beat_export.h"

#include "editor/controls/hslider.h"
#include "platform/gui/cframe.h"
#include "platform/os/display_scale.h"
#include "platform/vst/audio_effect_x.h"
#include "widgets/ctextresource.h"

#include <cmath>

using namespace VSTGUI;

AEffEditor* createEditorForEffect(AudioEffectX* effect) {
    return new CGui(effect);
}

CGui::CGui(AudioEffectX* effect) : CZemEditor(effect, kNumControlRows) {
    freezeDone.store(false);
    records = new ControlRecord[kNumControlRows];
    resources[kResourceBell] = new CTextResource(kBellResourceName);
    opened = false;
    beatsAvailable.store(false);
    createControls();
    // Every parameter change and engine message for the editor arrives through setParameter.
    if (plug) plug->setEditorParameters(this);
}

CGui::~CGui() {
    // Runs while the plug-in is being destroyed: nothing here calls into it.
    delete exporter;
    exporter = nullptr;
    for (CTextResource*& r : resources) {
        delete r;
        r = nullptr;
    }
}

CTextResource* CGui::getResource(int64_t index) const {
    return index >= 0 && index < kNumResources ? resources[index] : nullptr;
}

// --- scale ---------------------------------------------------------------------------------------

float CGui::getScaleFactor() {
    if (!scaleSettled || (!isOpened() && getRequestedScaleFactor() != settledRequest)) settleScaleFactor();
    return scaleFactor;
}

void CGui::settleScaleFactor() {
    // A factor set through setScaleFactor wins, whatever the host asks for later.
    if (scaleFixed) return;
    // Kept so that getScaleFactor can tell a new host request from the one already answered.
    settledRequest = getRequestedScaleFactor();
    // Only 1 and 2 are used, so a display factor of 1.5 gives 1 and 2.5 gives 2.
    scaleFactor = editorScaleFactor(settledRequest) >= 2.f ? 2.f : 1.f;
    scaleSettled = true;
}

void CGui::setScaleFactor(float factor) {
    scaleFixed = true;
    scaleSettled = true;
    scaleFactor = factor >= 2.f ? 2.f : 1.f;
}

CRect CGui::scaleRect(const CRect& r) {
    const double s = getScaleFactor();
    return CRect(std::floor(r.left * s), std::floor(r.top * s), std::floor(r.right * s), std::floor(r.bottom * s));
}

CPoint CGui::scalePoint(const CPoint& p) {
    const double s = getScaleFactor();
    return CPoint(p.x * s, p.y * s);
}

bool CGui::getRect(ERect** ppRect) {
    if (!ppRect) return false;
    const double s = getScaleFactor();
    rect.left = 0;
    rect.top = 0;
    // VstInt16 ends at 32767; a larger product would not fit the cast.
    rect.right = static_cast<VstInt16>(std::min(32767.0, backWidth * s));
    rect.bottom = static_cast<VstInt16>(std::min(32767.0, backHeight * s));
    *ppRect = &rect;
    return true;
}

// --- hover ---------------------------------------------------------------------------------------

bool CGui::onHoverControl(int64_t, bool) {
    return true;
}
