// The two views drawn offscreen at 1x and 2x: the curve pixels are checked against the models (the
// bands' responses, an independent envelope), not against stored images.
#include "view_test_support.h"

#include "engine/adshr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace VSTGUI;
using namespace viewtest;
using guitest::Pixel;
using guitest::pixelAt;

namespace {

// Draws an equaliser view and an envelope view offscreen and compares the pixels with a curve
// worked out afresh in view units. EqScene and EnvelopeScene each hold a frame with one view and
// turn its state into a CurveModel. expectCurveFollowsModel then checks both ways, model points
// against pixels and lit pixels against the model, while expectNothingOutside watches the
// background. Parameters go in first, then render(), then the pixel checks, because the surface
// shows the state of the last render. The Rendering tests run at scale 1.0 and 2.0, so positions
// are kept in units and multiplied by the scale to reach pixels.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Unweighted integer mean, the scale for the brightness limits below: kDark gives 88 / 3 = 29,
// kCurveColour 216, and kFillColour over kDark about 97.
int luminance(const Pixel& p) {
    return (p.r + p.g + p.b) / 3;
}
// Lit by the curve (at least about half covered at 1x); the fill tint alone stays below 100.
bool curveLit(const Pixel& p) {
    // The red-blue limit rejects coloured pixels, for example (255, 148, 0) with a difference of
    // 255, yet lets through the 12 that kDark itself has.
    return luminance(p) >= 105 && std::abs(p.r - p.b) < 30;
}
// Bright enough to be a piece of curve: the fill tint, the grid over it and the dim lines stay below.
bool curveBright(const Pixel& p) {
    // Stricter than curveLit because it serves the reverse check, where a tint pixel of about 97
    // taken for curve would be reported as a stray.
    return luminance(p) >= 115 && std::abs(p.r - p.b) < 30;
}
// Two steps of tolerance per channel absorb rounding in the colour conversion.
bool isBackground(const Pixel& p) {
    return std::abs(p.r - kDark.r) <= 2 && std::abs(p.g - kDark.g) <= 2 && std::abs(p.b - kDark.b) <= 2;
}

// A curve model: y for each column x0 + k, k = 0 … size − 1, in kit units.
struct CurveModel {
    double x0 = 0;
    std::vector<double> y;
    // Must be as long as y, since the checks index both with the same column.
    std::vector<bool> skip;     // columns under handles, labels or the marker
    std::vector<double> skipRows; // the equaliser's gain lines (they are bright over the fill)
    bool fromBottom = false;      // the envelope's polyline starts at (x0, bottom)
    double bottom = 0;
    // Gives the left edge of column k, so neighbouring model points are exactly one unit apart.
    double xAt(size_t k) const { return x0 + static_cast<double>(k); }
};

// Projects the point onto the line through a and b and clamps t to 0 … 1, so beyond an end the
// distance runs to that end. Point (5, 3) against (0, 0)–(1, 0): t = 5 becomes 1, the offset is
// (−4, −3), the result 5. A segment of zero length takes t = 0 and measures to a.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

// In every sampled column a pixel at the model's point is lit; no lit pixel of the area lies further
// than 1.5 units from the model's segments of its column.
void expectCurveFollowsModel(cairo_surface_t* s, double scale, const CurveModel& m, const CRect& area) {
    int checked = 0;
    // Forward check on every third column: the model point must have ink near it.
    for (size_t k = 0; k < m.y.size(); k += 3) {
        if (m.skip[k]) continue;
        // From units to the pixel holding the point: x 100 is pixel 100 at 1x and 200 at 2x. The
        // search over one pixel to each side allows for rounding and antialiasing.
        const int cx = static_cast<int>(std::floor(m.xAt(k) * scale));
        const int cy = static_cast<int>(std::floor(m.y[k] * scale));
        bool lit = false;
        for (int dy = -1; dy <= 1 && !lit; ++dy)
            for (int dx = -1; dx <= 1 && !lit; ++dx) lit = curveLit(pixelAt(s, cx + dx, cy + dy));
        EXPECT_TRUE(lit) << "no curve at column " << m.xAt(k) << ", y " << m.y[k];
        ++checked;
    }
    // Keeps the test from passing on nothing when skip covers nearly the whole curve or the model
    // is very short.
    EXPECT_GT(checked, 20);
    int far = 0;
    // Reverse check over every pixel of the area, to find ink where the model has none.
    for (int py = static_cast<int>(area.top * scale); py < static_cast<int>(area.bottom * scale); ++py)
        for (int px = static_cast<int>(area.left * scale); px < static_cast<int>(area.right * scale); ++px) {
            if (!curveBright(pixelAt(s, px, py))) continue;
            // Pixel centre back in units: at 2x, pixel 201 lies at 100.75.
            const double ux = (px + 0.5) / scale, uy = (py + 0.5) / scale;
            bool row = false;
            for (double r : m.skipRows) row = row || std::fabs(uy - r) < 1.0;
            if (row) continue;
            // Bright pixels left or right of the model's columns are not judged here;
            // expectNothingOutside and the overflow test look at those regions.
            const long k = static_cast<long>(std::floor(ux - m.x0));
            if (k < 0 || k >= static_cast<long>(m.y.size())) continue;
            bool skipped = false;
            double best = 1e9;
            // The neighbours count too, because on a steep slope the nearest stretch of curve may
            // belong to the next column. One skipped neighbour is enough to drop the pixel, as ink
            // of a handle or marker can spill over.
            for (long j = std::max(0L, k - 1); j <= k + 1 && j < static_cast<long>(m.y.size()); ++j) {
                skipped = skipped || m.skip[static_cast<size_t>(j)];
                // Segment j runs to j + 1, so the last column starts none.
                if (j + 1 < static_cast<long>(m.y.size()))
                    best = std::min(best, segmentDistance(ux, uy, m.xAt(j), m.y[j], m.xAt(j + 1), m.y[j + 1]));
            }
            if (skipped) continue;
            // The polyline rises vertically at x0 from the bottom to the first sample; without
            // this segment its pixels would look far from the curve.
            if (m.fromBottom && k <= 1) best = std::min(best, segmentDistance(ux, uy, m.x0, m.bottom, m.x0, m.y[0]));
            // Half a pixel is added for the rasterisation: the limit is 2.0 units at 1x and 1.75
            // at 2x.
            if (best > 1.5 + 0.5 / scale) {
                // Reports the first five strays in detail, while far goes on counting the rest for
                // the final check.
                if (far++ < 5) ADD_FAILURE() << "lit pixel at " << ux << ", " << uy << " is " << best << " away";
            }
        }
    EXPECT_EQ(far, 0);
}

// Every pixel outside the rectangle is the background.
void expectNothingOutside(cairo_surface_t* s, double scale, const CRect& r) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int touched = 0;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            // Judged by pixel centre against a half-open rectangle, so a pixel belongs to exactly
            // one side. An empty rectangle exempts nothing and demands background everywhere.
            const double ux = (px + 0.5) / scale, uy = (py + 0.5) / scale;
            if (ux >= r.left && ux < r.right && uy >= r.top && uy < r.bottom) continue;
            if (!isBackground(pixelAt(s, px, py))) ++touched;
        }
    EXPECT_EQ(touched, 0);
}

// Compares against 1.5 and not for equality; the result goes into the names of the PNG files.
std::string scaleName(double scale) {
    return scale > 1.5 ? "2x" : "1x";
}

// The test parameter is the scale factor of the frame.
class Rendering : public ::testing::TestWithParam<double> {
protected:
    double scale() const { return GetParam(); }
};

// --- the equaliser ---------------------------------------------------------------------------------

struct EqScene {
    // The order matters: handle is built first because view's initialiser uses its bitmap, and it
    // is destroyed after scene, so the bitmap outlives the frame's views.
    HandleBitmap handle;
    Scene scene;
    // Not forgotten here: addView hands the reference to the frame, which releases it.
    CParamEqView2* view;
    explicit EqScene(double scale) : scene(scale), view(makeEqView(nullptr, handle.bitmap)) {
        scene.frame->addView(view);
    }
    // The model: the product of the active bands' own responses; columns under handles skipped.
    CurveModel model() const {
        CurveModel m;
        const CRect& plot = view->getPlotRect();
        m.x0 = plot.left;
        const int64_t n = view->pointCount();
        // Gains of filters in series multiply, so the product starts at 1.0; with no active band
        // it stays there and the curve lies on the middle line.
        std::vector<double> product(static_cast<size_t>(n), 1.0);
        for (int64_t b = 0; b < view->getBandCount(); ++b) {
            const CFilterControl& band = view->band(b);
            if (band.state <= 0) continue;
            for (int64_t i = 0; i < n; ++i) product[static_cast<size_t>(i)] *= band.response()[i];
        }
        m.skip.assign(static_cast<size_t>(n), false);
        // Gain lines at three quarters and one quarter of the plot height, cut to a whole unit;
        // the fill test works out the same two rows.
        for (double share : {0.75, 0.25}) m.skipRows.push_back(std::trunc(plot.bottom - share * plot.getHeight()));
        for (int64_t i = 0; i < n; ++i) {
            m.y.push_back(view->getGainScale().toPosition(product[static_cast<size_t>(i)]));
            for (int64_t b = 0; b < view->getBandCount(); ++b) {
                const CFilterControl& band = view->band(b);
                // Three units of margin on either side of the handle keep its antialiased edge out
                // of the curve check. Inactive bands skip nothing.
                if (band.state > 0 && plot.left + i >= band.handleRect.left - 3 &&
                    plot.left + i <= band.handleRect.right + 3)
                    m.skip[static_cast<size_t>(i)] = true;
            }
        }
        return m;
    }
    // Sets frequency, gain and bandwidth of the band counted from 0, and leaves its state at
    // offset 0 alone. For b = 2 these are parameters 37, 38 and 39.
    void bell(int64_t b, float frequency, float gain, float bandwidth) {
        view->setParam(kEqFirst + 5 * b + 1, frequency);
        view->setParam(kEqFirst + 5 * b + 2, gain);
        view->setParam(kEqFirst + 5 * b + 3, bandwidth);
    }
};

TEST_P(Rendering, EqualiserAllBandsOffIsAFlatLineWithoutHandles) {
    EqScene eq(scale());
    // Offset 0 of each group of five is the band's state: parameters 26, 31, 36, 41 and 46.
    for (int64_t b = 0; b < 5; ++b) eq.view->setParam(kEqFirst + 5 * b, 0.0f);
    eq.view->setFillColour(kFillColour, false);
    cairo_surface_t* s = eq.scene.render();
    maybeWritePng(s, "eq_off_" + scaleName(scale()));
    const CurveModel m = eq.model();
    const double mid = (eq.view->getPlotRect().top + eq.view->getPlotRect().bottom) / 2;
    // ASSERT ends the test at the first wrong column, so a shifted line doesn't produce one
    // message per column.
    for (double y : m.y) ASSERT_DOUBLE_EQ(y, mid);
    expectCurveFollowsModel(s, scale(), m, kEqRect);
    // No handle: nothing lit away from the middle line.
    int lit = 0;
    // Rows within 2 units of the middle are the line itself. The limit of 90 lies below the curve
    // limits, so a faint trace of a handle counts as well.
    for (int py = static_cast<int>(kEqRect.top * scale()); py < static_cast<int>(kEqRect.bottom * scale()); ++py)
        for (int px = static_cast<int>(kEqRect.left * scale()); px < static_cast<int>(kEqRect.right * scale());
             ++px)
            if (std::fabs((py + 0.5) / scale() - mid) > 2 && luminance(pixelAt(s, px, py)) > 90) ++lit;
    EXPECT_EQ(lit, 0);
    expectNothingOutside(s, scale(), kEqRect);
}

TEST_P(Rendering, EqualiserNarrowBellsTouchThePlotEdges) {
    // Full gain has to reach the top edge of the plot, zero gain the bottom edge.
    for (float gain : {1.0f, 0.0f}) {
        EqScene eq(scale());
        eq.view->setParam(kEqFirst, 0.0f); // only the bell
        eq.bell(2, 0.5f, gain, 0.0f);
        cairo_surface_t* s = eq.scene.render();
        maybeWritePng(s, std::string("eq_bell_") + (gain > 0.5f ? "up_" : "down_") + scaleName(scale()));
        const CurveModel m = eq.model();
        const CFilterControl& band = eq.view->band(2);
        // A narrow bell reaches its extreme only near its centre, so the model is read at the
        // handle's own column.
        const size_t column = static_cast<size_t>(band.handlePoint.x - eq.view->getPlotRect().left);
        const double edge = gain > 0.5f ? eq.view->getPlotRect().top : eq.view->getPlotRect().bottom;
        // The model's peak comes from multiplied responses and gets a looser tolerance than the
        // handle's position.
        EXPECT_NEAR(m.y[column], edge, 1e-3);
        EXPECT_NEAR(band.handlePoint.y, edge, 1e-9);
        // The handle ring around the band's point.
        const int hx = static_cast<int>((band.handleRect.left + 0.5) * scale());
        const int hy = static_cast<int>(band.handlePoint.y * scale());
        bool ring = false;
        for (int d = -1; d <= 1; ++d) ring = ring || luminance(pixelAt(s, hx + d, hy)) > 120;
        EXPECT_TRUE(ring);
        expectCurveFollowsModel(s, scale(), m, kEqRect);
        expectNothingOutside(s, scale(), kEqRect);
    }
}

TEST_P(Rendering, EqualiserFillTintsBetweenTheMiddleAndTheCurveOnly) {
    EqScene eq(scale());
    // One boost and one cut, so the fill is tested both above and below the middle line.
    eq.bell(1, 0.3f, 0.85f, 0.6f);
    eq.bell(3, 0.7f, 0.2f, 0.4f);
    cairo_surface_t* s = eq.scene.render();
    maybeWritePng(s, "eq_fill_" + scaleName(scale()));
    const CurveModel m = eq.model();
    expectCurveFollowsModel(s, scale(), m, kEqRect);
    const CRect& plot = eq.view->getPlotRect();
    const double mid = (plot.top + plot.bottom) / 2;
    int tinted = 0, beyond = 0, gaps = 0;
    for (size_t k = 2; k + 2 < m.y.size(); ++k) {
        if (m.skip[k]) continue;
        bool grid = false;
        // gridColumn() is compared with k, a column counted from the plot's left edge. Columns
        // less than 2 units from a grid line are left out, as the line changes the brightness.
        for (int64_t g = 0; g < CParamEqView2::kGridSlots; ++g)
            grid = grid || std::fabs(static_cast<double>(eq.view->gridColumn(g)) - static_cast<double>(k)) < 2;
        if (grid) continue;
        // Samples the middle of the unit column; at 2x this is the second of its two pixels.
        const int px = static_cast<int>((plot.left + k + 0.5) * scale());
        // y grows downwards, so min and max give the filled span whether the curve runs above or
        // below the middle.
        const double lo = std::min(mid, m.y[k]), hi = std::max(mid, m.y[k]);
        for (int py = static_cast<int>(plot.top * scale()); py < static_cast<int>(plot.bottom * scale()); ++py) {
            const double uy = (py + 0.5) / scale();
            const int l = luminance(pixelAt(s, px, py));
            // The 2 units inside and 2.5 outside leave the curve and the middle line unjudged.
            // Inside, the tint of about 97 must stay at 70 or more; outside, the background of 29
            // must stay at 45 or less.
            if (uy > lo + 2 && uy < hi - 2) {
                ++tinted;
                if (l < 70) ++gaps;
            } else if (uy < lo - 2.5 || uy > hi + 2.5) {
                // The gain lines are exempt only outside the fill; inside it a brighter pixel
                // can't count as a gap.
                const bool gainLine = std::fabs(uy - std::trunc(plot.bottom - 0.75 * plot.getHeight())) < 1.5 ||
                                      std::fabs(uy - std::trunc(plot.bottom - 0.25 * plot.getHeight())) < 1.5;
                if (!gainLine && l > 45) ++beyond;
            }
        }
    }
    // Without enough sampled fill pixels, the zero count of gaps would prove nothing.
    EXPECT_GT(tinted, 200);
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(beyond, 0);
    expectNothingOutside(s, scale(), kEqRect);
}

// --- the envelope ------------------------------------------------------------------------------------

struct EnvelopeScene {
    Scene scene;
    CADSHRView* view;
    explicit EnvelopeScene(double scale) : scene(scale), view(makeEnvelopeView(nullptr)) { scene.frame->addView(view); }

    // An independent envelope given the view's pixel lengths.
    CurveModel model(const EnvelopeValues& v, float zoomFactor = 1.0f) const {
        // The same shaping that sendEnvelope applies, so v must hold normalised values.
        const float attack = shapedTime(2, v.attack), release = shapedTime(3, v.release),
                    hold = shapedTime(4, v.hold);
        const float total = attack + hold + release;
        // Columns per second such that the three times together fill the plot width at zoom 1. For
        // kShownValues the total is about 0.757 s and 281 / 0.757 about 371, which gives some 46
        // columns of attack, 33 of hold and 202 of release. The times must not all be 0.
        const float scale = static_cast<float>(view->plotWidth) * zoomFactor / total;
        CADSHR envelope;
        envelope.setBaseIndex(0);
        // With base index 0 the parameters 0 to 4 follow the order of the view's 2 to 6: attack,
        // release, hold and the two slopes.
        envelope.setParameter(0, attack * scale);
        envelope.setParameter(1, release * scale);
        envelope.setParameter(2, hold * scale);
        envelope.setParameter(3, v.attackSlope);
        envelope.setParameter(4, v.releaseSlope);
        int64_t length = 0;
        const float* samples = envelope.getCurve(length);
        CurveModel m;
        m.x0 = static_cast<double>(view->plotLeft);
        m.fromBottom = true;
        m.bottom = static_cast<double>(view->plotBottom);
        // Zoomed in, the curve is longer than the plot; the model stops at the plot's right edge
        // and leaves the overflow to its own test.
        const int64_t columns = std::min(length, view->plotWidth);
        // Sample 0 lies on the plot bottom and sample 1 on its top: 180 − 90 · 1 = 90.
        for (int64_t i = 0; i < columns; ++i)
            m.y.push_back(static_cast<double>(static_cast<float>(view->plotBottom) -
                                              static_cast<float>(view->plotHeight) * samples[i]));
        m.skip.assign(m.y.size(), false);
        for (int64_t h = 0; h < 3; ++h) {
            const CADSHRHandle& handle = view->handle(h);
            const double labelW = 10;
            // The label sits right of a handle in the left half and left of one in the right half,
            // so the skipped span grows to that side. A handle at x = 100 in the left half skips
            // from 94 to 112 plus its width.
            const bool left = handle.x <= handle.areaCentreX;
            const double from = left ? handle.x - 6 : handle.x - labelW - handle.width - 2;
            const double to = left ? handle.x + handle.width + labelW + 2 : handle.x + 6;
            for (size_t k = 0; k < m.y.size(); ++k)
                if (m.xAt(k) >= from && m.xAt(k) <= to) m.skip[k] = true;
        }
        // The marker is a bright vertical line across the plot, so columns less than 3 units from
        // it are skipped.
        if (view->isMarkerVisible())
            for (size_t k = 0; k < m.y.size(); ++k)
                if (std::fabs(m.xAt(k) - static_cast<double>(view->plotLeft + view->getMarkerOffset())) < 3)
                    m.skip[k] = true;
        return m;
    }
};

TEST_P(Rendering, EnvelopeWithoutTimesDrawsOnlyItsBackground) {
    EnvelopeScene env(scale());
    // Goes round sendEnvelope on purpose: its shaping turns 0 into 0.005001 s for attack and
    // release, so the total would never be 0.
    env.view->setParameter(2, 0.0f); // all three times 0
    env.view->setParameter(4, 0.0f);
    env.view->setParameter(3, 0.0f);
    cairo_surface_t* s = env.scene.render();
    maybeWritePng(s, "envelope_empty_" + scaleName(scale()));
    // The empty rectangle makes the whole frame subject to the background check.
    expectNothingOutside(s, scale(), CRect(0, 0, 0, 0));
}

TEST_P(Rendering, EnvelopeWithTheEditorsValues) {
    for (const EnvelopeValues& values : {kEditorDefaults, kShownValues}) {
        EnvelopeScene env(scale());
        env.view->setBeatMarker(true, 0.6f);
        sendEnvelope(*env.view, values);
        cairo_surface_t* s = env.scene.render();
        const bool shown = &values != &kEditorDefaults;
        // Written for one of the two value sets, as both would use the same file name.
        if (values.attack == kShownValues.attack) maybeWritePng(s, "envelope_" + scaleName(scale()));
        (void)shown;
        const CurveModel m = env.model(values);
        // Cutting 10 units off the left and right leaves x from 68 to 349, the width of the plot.
        // The copy is needed because inset changes its rectangle.
        expectCurveFollowsModel(s, scale(), m, CRect(kEnvelopeRect).inset(10, 0));
        expectNothingOutside(s, scale(), kEnvelopeRect);
        // Labels stand right of the handles in the left half of the plot, left of them in the right half.
        for (int64_t h = 0; h < 3; ++h) {
            const CADSHRHandle& handle = env.view->handle(h);
            const bool left = handle.x <= handle.areaCentreX;
            // Starts just past the handle on the label's side and scans 3 units away from it; one
            // bright pixel there is enough.
            const double lx = left ? handle.x + handle.width + 2 : handle.x - handle.width - 3;
            int ink = 0;
            for (int py = static_cast<int>((handle.y - 3) * scale()); py < static_cast<int>((handle.y + 4) * scale()); ++py)
                for (int dx = 0; dx < static_cast<int>(3 * scale()); ++dx)
                    if (luminance(pixelAt(s, static_cast<int>(lx * scale()) + (left ? dx : -dx), py)) > 100) ++ink;
            EXPECT_GT(ink, 0) << "label of handle " << h;
        }
        // The beat marker from the plot bottom to the plot top.
        const double mx = static_cast<double>(env.view->plotLeft + env.view->getMarkerOffset());
        // The offset is cut to a whole column: 281 · 0.6 = 168.6 becomes 168, so the marker stands
        // at 68 + 168 = 236.
        EXPECT_EQ(env.view->getMarkerOffset(), static_cast<int64_t>(281 * 0.6f));
        for (double y = 92; y < 178; y += 7)
            EXPECT_GT(luminance(pixelAt(s, static_cast<int>(mx * scale()), static_cast<int>(y * scale()))), 120) << y;
    }
}

TEST_P(Rendering, EnvelopeHoldZeroPutsAAndHAtOneX) {
    EnvelopeScene env(scale());
    EnvelopeValues v = kShownValues;
    // Hold is shaped as v · v without an added minimum, so its length is exactly 0 and the first
    // two handles share one x. Their different y keeps them apart.
    v.hold = 0.0f;
    sendEnvelope(*env.view, v);
    EXPECT_EQ(env.view->handle(0).x, env.view->handle(1).x);
    EXPECT_NE(env.view->handle(0).y, env.view->handle(1).y);
    cairo_surface_t* s = env.scene.render();
    expectCurveFollowsModel(s, scale(), env.model(v), CRect(kEnvelopeRect).inset(10, 0));
}

TEST_P(Rendering, EnvelopeZoomedInOverflowsAtMostTheMargin) {
    EnvelopeScene env(scale());
    sendEnvelope(*env.view, kShownValues);
    env.view->setZoom(1.0f);
    // Full zoom is a factor of 10, the same value the model is given below.
    EXPECT_EQ(env.view->zoomFactor, 10.0f);
    cairo_surface_t* s = env.scene.render();
    maybeWritePng(s, "envelope_zoomed_" + scaleName(scale()));
    // Attack alone now takes about 461 columns, more than the plot's 281, so the plot shows
    // nothing but the rise.
    const CurveModel m = env.model(kShownValues, 10.0f);
    expectCurveFollowsModel(s, scale(), m, CRect(kEnvelopeRect).inset(10, 0));
    // The continuation in the overflow colour: right of the plot, up to margin − 1 columns.
    int overflow = 0;
    for (int py = static_cast<int>(80 * scale()); py < static_cast<int>(190 * scale()); ++py)
        for (int px = static_cast<int>(350 * scale()); px < static_cast<int>(359 * scale()); ++px) {
            const Pixel p = pixelAt(s, px, py);
            // The range takes in the overflow colour at 111 and leaves out the background at 29
            // and the full curve colour at 216.
            if (luminance(p) > 60 && luminance(p) < 130) ++overflow;
        }
    EXPECT_GT(overflow, 0);
    // The last column of the view must stay background: pixel 358 at 1x, pixel 717 at 2x.
    for (int py = static_cast<int>(80 * scale()); py < static_cast<int>(190 * scale()); ++py)
        for (int px = static_cast<int>(358.5 * scale()); px < static_cast<int>(359 * scale()); ++px)
            EXPECT_TRUE(isBackground(pixelAt(s, px, py))) << px << "," << py;
    expectNothingOutside(s, scale(), kEnvelopeRect);
}

TEST_P(Rendering, EnvelopeBeatMarkerOnTheRightEdgeOrHidden) {
    EnvelopeScene env(scale());
    sendEnvelope(*env.view, kShownValues);
    env.view->setBeatMarker(true, 1.0f);
    EXPECT_TRUE(env.view->isMarkerVisible());
    // Position 1.0 gives the full offset of 281, so the marker stands on the plot's right edge and
    // still counts as visible.
    EXPECT_EQ(env.view->plotLeft + env.view->getMarkerOffset(), 349);
    cairo_surface_t* s = env.scene.render();
    int marker = 0;
    // Takes 20 samples from y 92 to 168, of which at least 16 must be bright.
    for (double y = 92; y < 170; y += 4) marker += luminance(pixelAt(s, static_cast<int>(349 * scale()), static_cast<int>(y * scale()))) > 120;
    EXPECT_GT(marker, 15);
    env.view->setBeatMarker(true, 1.01f);
    EXPECT_FALSE(env.view->isMarkerVisible());
    // Rendered again because the surface still holds the picture with the marker.
    s = env.scene.render();
    marker = 0;
    for (double y = 92; y < 170; y += 4) marker += luminance(pixelAt(s, static_cast<int>(349 * scale()), static_cast<int>(y * scale()))) > 120;
    EXPECT_LT(marker, 4); // only where the curve or the "R" handle cross it
}

// --- values from a corrupt project --------------------------------------------------------------------

TEST_P(Rendering, OutsideValuesDrawNothingOutsideTheViewsAndNoNaN) {
    // Declared before the scene so that the bitmap outlives the view that uses it.
    HandleBitmap handle;
    Scene scene(scale());
    CParamEqView2* eq = makeEqView(nullptr, handle.bitmap);
    CADSHRView* env = makeEnvelopeView(nullptr);
    scene.frame->addView(eq);
    scene.frame->addView(env);
    // Not a number, both infinities, values just outside 0 … 1 on either side, and a finite one
    // whose square overflows float. The views are kept from one value to the next, so bad state
    // left behind by one would also show up later.
    const float values[] = {kNaN, kInf, -kInf, -0.5f, 1.5f, 1e30f};
    for (float v : values) {
        // Covers the five parameters of all five bands, states included.
        for (int64_t p = kEqFirst; p < kEqFirst + 25; ++p) eq->setParam(p, v);
        for (int64_t p = 2; p <= 6; ++p) {
            // Sent unshaped, so the view gets the raw value as a time and as a normalised value.
            env->setParameter(p, v);
            env->setParameterValue(p, v);
        }
        env->setBeatMarker(true, v);
        cairo_surface_t* s = scene.render();
        // A copy, because unite enlarges the rectangle it is called on.
        CRect both = kEnvelopeRect;
        expectNothingOutside(s, scale(), both.unite(kEqRect));
        // The views' own drawing leaves cairo usable.
        COffscreenContext* context = COffscreenContext::create(nullptr, 960, 240, scale());
        eq->draw(context);
        env->draw(context);
        EXPECT_EQ(cairo_status(context->getCairo()), CAIRO_STATUS_SUCCESS) << v;
        context->forget();
        for (int64_t h = 0; h < 3; ++h) EXPECT_TRUE(std::isfinite(env->handle(h).x));
        // ASSERT stops at the first bad point, as one bad value could spoil the whole curve.
        for (int64_t i = 0; i < eq->pointCount(); ++i) ASSERT_TRUE(std::isfinite(eq->curveValues()[i])) << v;
    }
}

// The generator names the runs "1x" and "2x"; gtest accepts only letters, digits and underscores
// there, so "1.0" would not do.
INSTANTIATE_TEST_SUITE_P(Scales, Rendering, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& i) { return i.param > 1.5 ? "2x" : "1x"; });

} // namespace

// Needs no frame or scale. The numbers follow from kEnvelopeRect and the margin of 10: the left
// edge is 58 + 10 = 68, the width 359 − 58 − 20 = 281, the bottom 190 − 10 = 180 and the height
// 110 − 20 = 90.
TEST(EnvelopeGeometry, FollowsTheRectangleAndTheMargin) {
    CADSHRView* view = makeEnvelopeView(nullptr);
    EXPECT_EQ(view->plotLeft, 68);
    EXPECT_EQ(view->plotWidth, 281);
    EXPECT_EQ(view->plotBottom, 180);
    EXPECT_EQ(view->plotHeight, 90);
    EXPECT_EQ(view->plotRect, CRect(68, 90, 349, 180));
    // Plot width plus margin minus 1: 281 + 9 = 290.
    EXPECT_EQ(view->overflowLimit, 290);
    for (int64_t h = 0; h < 3; ++h) {
        // The middle of the plot, (68 + 349) / 2, which decides the side of the labels. Before any
        // parameter arrives the handles stand 4 units inside the left edge, one below the other.
        EXPECT_EQ(view->handle(h).areaCentreX, 208.5);
        EXPECT_EQ(view->handle(h).x, 72);
        EXPECT_EQ(view->handle(h).hitRect, CRect(68, view->handle(h).y - 4, 76, view->handle(h).y + 4));
        EXPECT_EQ(view->handle(h).dimColour, CColor(255, 255, 255, 127));
    }
    EXPECT_EQ(view->handle(0).y, 98);
    EXPECT_EQ(view->handle(1).y, 110);
    EXPECT_EQ(view->handle(2).y, 122);
    EXPECT_TRUE(view->isTypeOf("CADSHRView"));
    EXPECT_TRUE(view->isTypeOf("CControl"));
    EXPECT_FALSE(view->isTypeOf("CZoomer")); // the answer falls back to the control's
    EXPECT_TRUE(view->getTransparency());
    EXPECT_FALSE(view->immediateUpdate);
    // This view was never added to a frame, so the test gives up the reference itself.
    view->forget();
}
