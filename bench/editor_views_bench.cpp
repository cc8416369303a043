// Redraw cost of the editor's two graphic views: one value changes, then the frame's idle redraws
// the view. Offscreen frame at 1x and 2x, the views at the editor's rectangles with its settings.
#include "editor/views/adshr_view.h"
#include "editor/views/param_eq_view.h"
#include "platform/gui/vstgui.h"
#include "plugin/param_table.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

using namespace VSTGUI;

namespace {

const CColor kCurve(216, 216, 216, 255);
const CColor kFill(255, 255, 255, 77);

// Holds the creation reference to the frame and gives it up on destruction. In both benchmarks it
// is declared before the view, so the frame outlives the timed loop.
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
    // Cairo clears a new image surface, so the handle is fully transparent: it is there to be
    // drawn, not seen.
    auto* image = new IPlatformBitmap(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 12));
    auto* bitmap = new CBitmap(image);
    // Gives up the reference from new, leaving the bitmap to hold the image; the caller must in
    // turn forget the bitmap.
    image->forget();
    return bitmap;
}

void BM_EqualiserRedraw(benchmark::State& state) {
    Frame f(static_cast<double>(state.range(0)));
    CBitmap* handle = makeHandleBitmap();
    auto* view = new CParamEqView2(CFrequencyRange{20, 20000, 10}, CRect(604, 73, 922, 197), nullptr,
                                   kNumEqBands, 5001, kFirstEqParam, nullptr, handle, CColor(8, 66, 137, 0),
                                   kCurve, CColor(255, 148, 0, 255));
    view->setFillColour(kFill, true);
    view->setParam(eqParam(0, CParamEq::kState), stepValue(CFilterShape::kLowShelf));
    for (int64_t b = 1; b < kNumEqBands; ++b)
        view->setParam(eqParam(b, CParamEq::kState), stepValue(CFilterShape::kBell));
    // Spreads the bands out so that the curve has some shape: band 0 gets frequency 0.15 and gain
    // 0.35, band 1 gets 0.3 and 0.7, band 2 gets 0.45 and 0.35.
    for (int64_t b = 0; b < kNumEqBands; ++b) {
        view->setParam(eqParam(b, CParamEq::kFrequency), 0.15f * static_cast<float>(b + 1));
        view->setParam(eqParam(b, CParamEq::kGain), b % 2 ? 0.7f : 0.35f);
        view->setParam(eqParam(b, CParamEq::kBandwidth), 4.0f / 19.0f);
    }
    f.frame->addView(view);
    // Runs the first idle before timing starts, so that the initial drawing stays out of the
    // figures.
    f.frame->idle();
    bool up = false;
    for (auto _ : state) {
        // Alternates 0.8, 0.3, 0.8 and so on. Band 2 starts at 0.35, so even the first pass is a
        // real change.
        view->setParam(eqParam(2, CParamEq::kGain), (up = !up) ? 0.8f : 0.3f);
        f.frame->idle();
    }
    handle->forget();
}
BENCHMARK(BM_EqualiserRedraw)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

void BM_EnvelopeRedraw(benchmark::State& state) {
    Frame f(static_cast<double>(state.range(0)));
    auto* view = new CADSHRView(CRect(58, 80, 359, 190), 10, kCurve, CColor(111, 111, 111, 255), CColor(0, 0, 0, 0));
    view->setBaseIndex(kAttack);
    view->setMarkerColour(kCurve);
    view->setColour(kFill, true);
    // The order matters: entry p goes to parameter kAttack + p. The first three are converted to
    // seconds, the last two passed as they are.
    const float shaped[5] = {envelopeSeconds(0.4f, kAttackSpanSeconds),
                             envelopeSeconds(0.6f, kReleaseSpanSeconds), holdSeconds(0.3f), 0.3f, 0.7f};
    for (int64_t p = 0; p < 5; ++p) view->setParameter(kAttack + p, shaped[p]);
    view->setBeatMarker(true, 0.6f);
    f.frame->addView(view);
    f.frame->idle();
    bool up = false;
    for (auto _ : state) {
        const float v = (up = !up) ? 0.45f : 0.35f;
        // The view takes the attack twice, in seconds and as the plain value; both come from the
        // same v, so they stay in step.
        view->setParameter(kAttack, envelopeSeconds(v, kAttackSpanSeconds));
        view->setParameterValue(kAttack, v);
        f.frame->idle();
    }
}
BENCHMARK(BM_EnvelopeRedraw)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

} // namespace
