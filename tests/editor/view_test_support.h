// Shared pieces of the view tests: the two views built and fed as the editor builds and feeds them,
// an offscreen frame to hold them, and a listener that records reports and echoes like the editor.
#pragma once

#include "editor/views/adshr_view.h"
#include "editor/views/param_eq_view.h"
#include "gui_test_support.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace viewtest {

const VSTGUI::CRect kEnvelopeRect(58, 80, 359, 190);
const VSTGUI::CRect kEqRect(604, 73, 922, 197);
const VSTGUI::CColor kDark(24, 28, 36, 255);
const VSTGUI::CColor kCurveColour(216, 216, 216, 255);
const VSTGUI::CColor kOverflowColour(111, 111, 111, 255);
const VSTGUI::CColor kFillColour(255, 255, 255, 77);
constexpr int64_t kEnvelopeBase = 2;
constexpr int64_t kEqFirst = 26;

// The editor's shaping of the three times (normalised value to seconds).
inline float shapedTime(int64_t parameter, float v) {
    switch (parameter) {
    case 2:
        return 0.744999f * v * v + 0.005001f;
    case 3:
        return 1.494999f * v * v + 0.005001f;
    case 4:
        return v * v;
    default:
        return v;
    }
}

// Normalised envelope values for parameters 2 to 6.
struct EnvelopeValues {
    float attack, release, hold, attackSlope, releaseSlope;
    float at(int64_t parameter) const {
        const float v[5] = {attack, release, hold, attackSlope, releaseSlope};
        return v[parameter - kEnvelopeBase];
    }
};
const EnvelopeValues kEditorDefaults{0.0f, 0.5f, 0.0f, 0.5f, 0.5f};
const EnvelopeValues kShownValues{0.4f, 0.6f, 0.3f, 0.3f, 0.7f};

// The editor's parameter update for one envelope parameter.
inline void sendEnvelope(CADSHRView& view, int64_t parameter, float v) {
    view.setParameter(parameter, shapedTime(parameter, v));
    view.setParameterValue(parameter, v);
}
inline void sendEnvelope(CADSHRView& view, const EnvelopeValues& values) {
    for (int64_t p = 2; p <= 6; ++p) sendEnvelope(view, p, values.at(p));
}

inline CADSHRView* makeEnvelopeView(VSTGUI::IControlListener* listener) {
    auto* view = new CADSHRView(kEnvelopeRect, 10, kCurveColour, kOverflowColour, VSTGUI::CColor(0, 0, 0, 0));
    view->setBaseIndex(kEnvelopeBase);
    view->setListener(listener);
    view->setMarkerColour(VSTGUI::CColor(216, 216, 216, 255));
    view->setColour(kFillColour, true);
    return view;
}

// Band b's defaults as the editor sends them at opening: frequencies 0.15 … 0.75, unity gain, Q 2.
inline void sendEqDefaults(CParamEqView2& view) {
    for (int64_t b = 0; b < 5; ++b) {
        view.setParam(kEqFirst + 5 * b + 1, 0.15f * static_cast<float>(b + 1));
        view.setParam(kEqFirst + 5 * b + 2, 0.5f);
        view.setParam(kEqFirst + 5 * b + 3, 4.0f / 19.0f);
    }
}

// The equaliser view as the editor creates it: band 1 a low shelf, bands 2 to 5 bells, fill on,
// double-click editing off; handle is the 12 × 12 "eq_handle" bitmap (may be null).
inline CParamEqView2* makeEqView(VSTGUI::IControlListener* listener, VSTGUI::CBitmap* handle) {
    auto* view = new CParamEqView2(CFrequencyRange{20, 20000, 10}, kEqRect, listener, 5, 5001, kEqFirst, nullptr,
                                   handle, VSTGUI::CColor(8, 66, 137, 0), kCurveColour,
                                   VSTGUI::CColor(255, 148, 0, 255));
    view->setFillColour(kFillColour, true);
    view->setParam(26, 3.0f / 128);
    for (int64_t p : {31, 36, 41, 46}) view->setParam(p, 1.0f / 128);
    view->setDoubleClickEdit(false);
    sendEqDefaults(*view);
    return view;
}

// A 12 × 12 handle bitmap in a temporary resource folder.
struct HandleBitmap {
    guitest::TempResources resources;
    VSTGUI::CBitmap* bitmap = nullptr;
    HandleBitmap() {
        resources.writePng("eq_handle.png", 12, 12, [](int, int) { return VSTGUI::CColor(255, 255, 255, 255); });
        bitmap = new VSTGUI::CBitmap("eq_handle.png");
    }
    ~HandleBitmap() { bitmap->forget(); }
};

// An offscreen frame of the editor's width with a dark background.
struct Scene {
    VSTGUI::CFrame* frame;
    explicit Scene(double scale = 1.0, VSTGUI::VSTGUIEditorInterface* editor = nullptr)
        : frame(new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 960, 240), nullptr, editor)) {
        frame->setBackgroundColor(kDark);
        frame->setScaleFactor(scale);
    }
    ~Scene() { frame->forget(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    cairo_surface_t* render() {
        frame->idle();
        cairo_surface_t* s = frame->getBackingSurface();
        cairo_surface_flush(s);
        return s;
    }
};

// With BONGROVE_VIEW_PNGS set, renderings are also written into the working folder (the build folder
// under ctest) for a person to look at.
inline void maybeWritePng(cairo_surface_t* surface, const std::string& name) {
    const char* flag = std::getenv("BONGROVE_VIEW_PNGS");
    if (!flag || !*flag) return;
    cairo_surface_write_to_png(surface, ("view_" + name + ".png").c_str());
}

// One report as the listener saw it.
struct Report {
    std::string kind; // "value", "begin", "end"
    int64_t parameter;
    float value;
    bool selecting;
    bool operator==(const Report& o) const {
        return kind == o.kind && parameter == o.parameter && value == o.value && selecting == o.selecting;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Report& r) {
    return os << r.kind << "(" << r.parameter << ", " << r.value << (r.selecting ? ", hover" : "") << ")";
}

// Records every call of either view and echoes the value the way the editor does: envelope values
// through setParameter (shaped) and setParameterValue, equaliser values (not states) through setParam.
class EchoListener : public VSTGUI::IControlListener {
public:
    std::vector<Report> reports;
    bool echo = true;
    int open = 0; // begins minus ends
    int maxOpen = 0;

    void valueChanged(VSTGUI::CControl* c) override {
        if (auto* env = dynamic_cast<CADSHRView*>(c)) {
            int64_t p;
            float v;
            env->getEditedParameter(p, v);
            reports.push_back({"value", p, v, false});
            if (echo && p >= 0) sendEnvelope(*env, p, v);
        } else if (auto* eq = dynamic_cast<CParamEqView2*>(c)) {
            const int64_t p = eq->getEditedParameter();
            const float v = eq->getValue();
            reports.push_back({"value", p, v, eq->isSelecting()});
            if (echo && !eq->isSelecting() && p >= 0 && (p - kEqFirst) % 5 != 0) eq->setParam(p, v);
        }
    }
    void controlBeginEdit(VSTGUI::CControl* c) override {
        reports.push_back({"begin", edited(c), 0.0f, false});
        maxOpen = std::max(maxOpen, ++open);
    }
    void controlEndEdit(VSTGUI::CControl* c) override {
        reports.push_back({"end", edited(c), 0.0f, false});
        --open;
    }
    std::vector<Report> brackets() const {
        std::vector<Report> out;
        for (const Report& r : reports)
            if (r.kind != "value") out.push_back(r);
        return out;
    }
    std::vector<Report> values() const {
        std::vector<Report> out;
        for (const Report& r : reports)
            if (r.kind == "value") out.push_back(r);
        return out;
    }

private:
    static int64_t edited(VSTGUI::CControl* c) {
        if (auto* env = dynamic_cast<CADSHRView*>(c)) {
            int64_t p;
            float v;
            env->getEditedParameter(p, v);
            return p;
        }
        if (auto* eq = dynamic_cast<CParamEqView2*>(c)) return eq->getEditedParameter();
        return -1;
    }
};

} // namespace viewtest
