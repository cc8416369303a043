// Redraw cost of the editor's two graphic views: one value changes, then the frame's idle redraws
// the view. Offscreen frame at 1x and 2x, the views at the editor's rectangles with its settings.
#include "editor/views/adshr_view.h"
#include "editor/views/param_eq_view.h"
#include "platform/gui/vstgui.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

using namespace VSTGUI;

namespace {

const CColor kCurve(216, 216, 216, 255);
const CColor kFill(255, 255, 255, 77);

struct Frame {
    CFrame* frame;
    explicit Frame(double scale) : frame(new CFrame(CRect(0, 0, 960, 240), nullptr, nullptr)) {
        frame->setBackgroundColor(CColor(24, 28, 36, 255));
        frame->setScaleFactor(scale);
    }
    ~Frame() { frame->forget(); }
};

// A 12 × 12 handle bitmap made in memory.
CBitmap* makeHandleBitmap() {
    auto* image = new IPlatformBitmap(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 12));
    auto* bitmap = new CBitmap(image);
    image->forget();
    return bitmap;
}

void BM_EqualiserRedraw(benchmark::State& state) {
    Frame f(static_cast<double>(state.range(0)));
    CBitmap* handle = makeHandleBitmap();
    auto* view = new CParamEqView2(CFrequencyRange{20, 20000, 10}, CRect(604, 73, 922, 197), nullptr, 5, 5001, 26,
                                   nullptr, handle, CColor(8, 66, 137, 0), kCurve, CColor(255, 148, 0, 255));
    view->setFillColour(kFill, true);
    view->setParam(26, 3.0f / 128);
    for (int64_t p : {31, 36, 41, 46}) view->setParam(p, 1.0f / 128);
    for (int64_t b = 0; b < 5; ++b) {
        view->setParam(27 + 5 * b, 0.15f * static_cast<float>(b + 1));
        view->setParam(28 + 5 * b, b % 2 ? 0.7f : 0.35f);
        view->setParam(29 + 5 * b, 4.0f / 19.0f);
    }
    f.frame->addView(view);
    f.frame->idle();
    bool up = false;
    for (auto _ : state) {
        view->setParam(38, (up = !up) ? 0.8f : 0.3f);
        f.frame->idle();
    }
    handle->forget();
}
BENCHMARK(BM_EqualiserRedraw)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

void BM_EnvelopeRedraw(benchmark::State& state) {
    Frame f(static_cast<double>(state.range(0)));
    auto* view = new CADSHRView(CRect(58, 80, 359, 190), 10, kCurve, CColor(111, 111, 111, 255), CColor(0, 0, 0, 0));
    view->setBaseIndex(2);
    view->setMarkerColour(kCurve);
    view->setColour(kFill, true);
    const float shaped[5] = {0.744999f * 0.16f + 0.005001f, 1.494999f * 0.36f + 0.005001f, 0.09f, 0.3f, 0.7f};
    for (int64_t p = 0; p < 5; ++p) view->setParameter(2 + p, shaped[p]);
    view->setBeatMarker(true, 0.6f);
    f.frame->addView(view);
    f.frame->idle();
    bool up = false;
    for (auto _ : state) {
        const float v = (up = !up) ? 0.45f : 0.35f;
        view->setParameter(2, 0.744999f * v * v + 0.005001f);
        view->setParameterValue(2, v);
        f.frame->idle();
    }
}
BENCHMARK(BM_EnvelopeRedraw)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

} // namespace
