// Mouse and wheel sequences through an offscreen frame's entry points, with a listener that records
// every report and echoes the values back the way the editor does.
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace VSTGUI;
using namespace viewtest;

namespace {

Report value(int64_t p, float v) {
    return {"value", p, v, false};
}
// A hover report puts the band index where the others carry a parameter id; only the true flag
// tells hover(1, v) from a value report for parameter 1.
Report hover(int64_t band, float v) {
    return {"value", band, v, true};
}
Report begin(int64_t p) {
    return {"begin", p, 0.0f, false};
}
Report end(int64_t p) {
    return {"end", p, 0.0f, false};
}

// One press, a few moves and the release, with the same buttons throughout.
void drag(CFrame* frame, CPoint from, CPoint to, int32_t buttons, int steps = 4) {
    // The mouse calls take the point by non-const reference, so each gets its own copy. The moves
    // lie at i/steps of the way: over 281 pixels in four steps they are 70.25 apart, and the last
    // one lands on the target before the release.
    CPoint p = from;
    frame->onMouseDown(p, buttons);
    for (int i = 1; i <= steps; ++i) {
        CPoint q(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        frame->onMouseMoved(q, buttons);
    }
    CPoint q = to;
    frame->onMouseUp(q, buttons);
}

void move(CFrame* frame, CPoint to) {
    frame->onMouseMoved(to, 0);
}

// --- the envelope -------------------------------------------------------------------------------------

struct EnvelopeEditing : ::testing::Test {
    Scene scene;
    EchoListener listener;
    CADSHRView* view = makeEnvelopeView(&listener);
    void SetUp() override {
        scene.frame->addView(view);
        sendEnvelope(*view, kShownValues);
    }
    CPoint at(int64_t h) const { return CPoint(view->handle(h).x, view->handle(h).y); }
    float editedValues(size_t i) const { return listener.values().at(i).value; }
};

struct EnvelopeDrag {
    const char* name;
    int64_t handle;
    int32_t buttons;
    double dx;
    int64_t parameter; // −1: nothing reported, no bracket
    float finalValue;
};

class EnvelopeDrags : public EnvelopeEditing, public ::testing::WithParamInterface<EnvelopeDrag> {};

TEST_P(EnvelopeDrags, ReportThePairInOneBracket) {
    const EnvelopeDrag& d = GetParam();
    const CPoint from = at(d.handle);
    drag(scene.frame, from, CPoint(from.x + d.dx, from.y), d.buttons);
    if (d.parameter < 0) {
        EXPECT_TRUE(listener.reports.empty());
        return;
    }
    EXPECT_EQ(listener.brackets(), (std::vector<Report>{begin(d.parameter), end(d.parameter)}));
    // One value for each of the four moves of drag; the press and the release add none. The check
    // is fatal because back() needs an element.
    ASSERT_EQ(listener.values().size(), 4u);
    for (const Report& r : listener.values()) EXPECT_EQ(r.parameter, d.parameter);
    EXPECT_NEAR(listener.values().back().value, d.finalValue, 1e-5f);
    // The handle's value followed through the editor's echo.
    const CADSHRHandle& h = view->handle(d.handle);
    // The left button edits a handle's first value and the right button its second. The test is on
    // the bit, so left with Shift counts as left.
    EXPECT_NEAR(d.buttons & kLButton ? h.firstValue : h.secondValue, d.finalValue, 1e-5f);
    EXPECT_EQ(view->getPressedHandle(), -1);
    EXPECT_FALSE(h.highlighted);
}

// The distances are fractions of the 281-pixel plot: 140.5 is a half and 56.2 a fifth. A left drag
// of handle 1 by a fifth to the left ends at 0.1, while the right button has nothing to edit there
// and reports nothing. The last argument makes each name part of the test's name, so names must be
// unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Handles, EnvelopeDrags,
    ::testing::Values(EnvelopeDrag{"AttackOnePlotWidth", 0, kLButton, 281, 2, 1.0f},
                      EnvelopeDrag{"AttackWithShift", 0, kLButton | kShift, 281, 2, 0.5f},
                      EnvelopeDrag{"AttackSlopeRight", 0, kRButton, 140.5, 5, 0.8f},
                      EnvelopeDrag{"ReleaseSlopeRight", 2, kRButton, -140.5, 6, 0.2f},
                      EnvelopeDrag{"HoldWithTheRightButton", 1, kRButton, 100, -1, 0.0f},
                      EnvelopeDrag{"HoldLeft", 1, kLButton, -56.2, 4, 0.1f}),
    [](const ::testing::TestParamInfo<EnvelopeDrag>& i) { return i.param.name; });

// At zoom 0 the three times together fill the plot, so the last handle sits at 68 + 281 = 349
// whatever they are. A shorter release leaves a larger share to attack and hold, which pushes
// their handles right.
TEST_F(EnvelopeEditing, DraggingReleaseMovesAttackAndHold) {
    const double xA = view->handle(0).x, xH = view->handle(1).x;
    drag(scene.frame, at(2), CPoint(at(2).x - 70.25, at(2).y), kLButton);
    EXPECT_NEAR(view->handle(2).firstValue, 0.35f, 1e-5f);
    EXPECT_EQ(view->handle(2).x, 349); // "R" stays at the plot's right end
    EXPECT_GT(view->handle(0).x, xA);
    EXPECT_GT(view->handle(1).x, xH);
    EXPECT_EQ(listener.brackets(), (std::vector<Report>{begin(3), end(3)}));
}

TEST_F(EnvelopeEditing, HoverHighlightsAndTheMouseInsideBrightensTheHandles) {
    move(scene.frame, CPoint(200, 170)); // inside the view, off the handles
    EXPECT_TRUE(view->handle(0).inside);
    EXPECT_FALSE(view->handle(0).highlighted);
    move(scene.frame, at(0));
    EXPECT_TRUE(view->handle(0).highlighted);
    EXPECT_FALSE(view->handle(1).highlighted);
    scene.render();
    // The red value is copied out now, because the next render repaints the surface. The sample
    // lies 4 pixels left of the handle's centre.
    const int bright = guitest::pixelAt(scene.frame->getBackingSurface(), static_cast<int>(at(0).x - 4),
                                        static_cast<int>(at(0).y))
                           .r;
    move(scene.frame, CPoint(200, 170));
    EXPECT_FALSE(view->handle(0).highlighted);
    move(scene.frame, CPoint(500, 20)); // out of the view
    EXPECT_FALSE(view->handle(0).inside);
    scene.render();
    const guitest::Pixel dim = guitest::pixelAt(scene.frame->getBackingSurface(), static_cast<int>(at(0).x - 4),
                                                static_cast<int>(at(0).y));
    EXPECT_LT(dim.r, bright); // the dim colour once the mouse has left
    EXPECT_TRUE(listener.reports.empty());
}

// The left and top edges belong to the handle, the right and bottom edges do not: 0.01 inside the
// far corner hits, the corner itself misses.
TEST_F(EnvelopeEditing, HandleHitTestsAreHalfOpen) {
    const CRect r = view->handle(0).hitRect;
    struct Row {
        CPoint p;
        bool hit;
    } rows[] = {{CPoint(r.left, r.top), true},          {CPoint(r.right - 0.01, r.bottom - 0.01), true},
                {CPoint(r.right, r.top + 2), false},     {CPoint(r.left + 2, r.bottom), false},
                {CPoint(r.left - 0.01, r.top + 2), false}, {CPoint(r.left + 2, r.top - 0.01), false},
                {CPoint(r.right, r.bottom), false}};
    for (const Row& row : rows) EXPECT_EQ(view->hitTest(row.p, kLButton), row.hit) << row.p.x << "," << row.p.y;
}

TEST_F(EnvelopeEditing, ZoomAndScrollLayTheCurveOut) {
    const float attack = shapedTime(2, kShownValues.attack), release = shapedTime(3, kShownValues.release),
                hold = shapedTime(4, kShownValues.hold);
    const float total = attack + hold + release;
    for (float zoom : {0.0f, 0.25f, 1.0f}) {
        view->setZoom(zoom);
        // Zoom 0, 0.25 and 1 give factors 1, 3.25 and 10. The curve is 281 times the factor wide,
        // and scale is that width divided by the total time.
        const float factor = 9.0f * zoom + 1.0f;
        const float scale = 281.0f * factor / total;
        EXPECT_EQ(view->attackLength(), static_cast<int64_t>(attack * scale));
        EXPECT_EQ(view->releaseLength(), static_cast<int64_t>(release * scale));
        EXPECT_EQ(view->holdLength(), static_cast<int64_t>(hold * scale));
        const float span = 281.0f * factor;
        EXPECT_FLOAT_EQ(static_cast<float>(view->handle(0).x), attack * (span / total) + 68.0f);
        EXPECT_FLOAT_EQ(static_cast<float>(view->handle(2).x), 68.0f + span);
    }
    view->setZoom(0.0f);
    EXPECT_EQ(view->handle(2).x, 349);
    // At and beyond the scroll limit, and below 0 (there is no lower limit): drawn without reading
    // outside the curve.
    view->setZoom(0.5f);
    // Zoom 0.5 gives factor 5.5, so 1/5.5 of the curve fits the plot and about 0.818 is the
    // furthest scroll. There the last handle is at 68 + 1545.5 - 1264.5 = 349, the plot's right
    // end.
    const float limit = 1.0f - 1.0f / 5.5f;
    for (float scroll : {limit, 2.0f, -0.3f, -5.0f}) {
        EXPECT_FLOAT_EQ(view->setScroll(scroll), std::min(scroll, limit));
        EXPECT_FLOAT_EQ(static_cast<float>(view->handle(2).x),
                        68.0f + 281.0f * 5.5f - 281.0f * 5.5f * view->shownScroll);
        scene.render();
    }
    view->setZoom(0.0f);
    view->setScroll(0.7f); // at zoom factor 1 the limit is 0
    EXPECT_EQ(view->shownScroll, 0.0f);
}

TEST_F(EnvelopeEditing, TinyTimesAndAZeroZoomFactorKeepTheHandlesOnThePlot) {
    // Times whose sum lies below 8e-37 (the view takes any time it is given): each keeps its share.
    for (int64_t p : {2, 3, 4}) view->setParameter(p, 2e-38f);
    // Three times of 2e-38 add up to 6e-38. Dividing 281 by that gives about 4.7e39, more than a
    // float can hold (about 3.4e38), so a scale worked out that way would be infinite. Taking each
    // time's share of the sum first keeps it finite: a third each, about 93.67 pixels.
    const double third = 281.0 / 3.0;
    EXPECT_NEAR(view->handle(0).x, 68.0 + third, 1e-3);
    EXPECT_NEAR(view->handle(1).x, 68.0 + 2.0 * third, 1e-3);
    EXPECT_NEAR(view->handle(2).x, 68.0 + 281.0, 1e-3);
    EXPECT_NEAR(static_cast<double>(view->attackLength()), third, 1.0);
    EXPECT_NEAR(static_cast<double>(view->holdLength()), third, 1.0);
    scene.render();
    // A zoom factor of 0: nothing to show, the handles at the plot's left edge.
    sendEnvelope(*view, kShownValues);
    // A plain field write moves no handle; the setZoom after it does the layout with the new
    // maximum.
    view->maxZoomFactor = 0.0f;
    view->setZoom(1.0f);
    for (int64_t h = 0; h < 3; ++h) EXPECT_EQ(view->handle(h).x, 68.0) << h;
    scene.render();
}

// A control beneath the envelope view that records the wheel.
class WheelCatcher : public CControl {
public:
    explicit WheelCatcher(const CRect& r) : CControl(r) {}
    bool onWheel(const CPoint&, const float& distance, const CButtonState&) override {
        distances.push_back(distance);
        return true;
    }
    void draw(CDrawContext*) override {}
    CLASS_METHODS(WheelCatcher, CControl)
    std::vector<float> distances;
};

TEST(EnvelopeWheel, GoesOnToTheControlBeneath) {
    Scene scene;
    auto* beneath = new WheelCatcher(kEnvelopeRect);
    // Added first, so it lies under the envelope view with the same rectangle. The wheel is
    // offered to the topmost view first and reaches this one only if the envelope view turns it
    // down.
    scene.frame->addView(beneath);
    EchoListener listener;
    CADSHRView* view = makeEnvelopeView(&listener);
    scene.frame->addView(view);
    sendEnvelope(*view, kShownValues);
    const CPoint onA(view->handle(0).x, view->handle(0).y);
    EXPECT_TRUE(scene.frame->onWheel(onA, 1.0f, 0));
    EXPECT_EQ(beneath->distances, std::vector<float>{1.0f});
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_EQ(view->zoom, 0.0f);
}

TEST_F(EnvelopeEditing, ASecondPressMidDragEndsTheFirstEdit) {
    CPoint p = at(0);
    scene.frame->onMouseDown(p, kLButton);
    CPoint q(p.x + 20, p.y);
    scene.frame->onMouseMoved(q, kLButton);
    CPoint r(q.x, q.y); // the window sends the new button alone
    scene.frame->onMouseDown(r, kRButton);
    CPoint s(q.x + 5, q.y);
    scene.frame->onMouseMoved(s, kLButton | kRButton);
    scene.frame->onMouseUp(s, kRButton);
    scene.frame->onMouseUp(s, kLButton);
    EXPECT_EQ(listener.open, 0);
    EXPECT_EQ(listener.maxOpen, 1);
    const std::vector<Report> b = listener.brackets();
    // Only the first two reports are fixed: the right press may open an edit of its own, depending
    // on whether the handle is under it.
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(b[0], begin(2));
    EXPECT_EQ(b[1], end(2));
    // The second press reaches the view even off the handles.
    listener.reports.clear();
    CPoint t = at(1);
    scene.frame->onMouseDown(t, kLButton);
    CPoint off(200, 170);
    // No release has been sent, so the end report checked next can only come from this press.
    scene.frame->onMouseDown(off, kRButton);
    EXPECT_EQ(listener.brackets(), (std::vector<Report>{begin(4), end(4)}));
    EXPECT_EQ(view->getPressedHandle(), -1);
}

TEST_F(EnvelopeEditing, EndOpenEditsInTheMiddleOfADrag) {
    CPoint p = at(0);
    scene.frame->onMouseDown(p, kLButton);
    CPoint q(p.x + 20, p.y);
    scene.frame->onMouseMoved(q, kLButton);
    view->endOpenEdits();
    EXPECT_EQ(view->getPressedHandle(), -1);
    EXPECT_EQ(listener.brackets(), (std::vector<Report>{begin(2), end(2)}));
    // The button is still held as far as the frame knows, so a move and a release follow. Neither
    // may add a report after the bracket was closed.
    const size_t before = listener.reports.size();
    CPoint r(q.x + 20, q.y);
    scene.frame->onMouseMoved(r, kLButton);
    scene.frame->onMouseUp(r, kLButton);
    EXPECT_EQ(listener.reports.size(), before);
}

TEST_F(EnvelopeEditing, ACopyDrawsAfterTheOriginalIsGone) {
    auto* copy = static_cast<CADSHRView*>(view->newCopy());
    // Gives up the frame's reference and destroys the original, so whatever the copy still
    // borrowed from it would now dangle. The checks that follow read the copy's label and curve.
    scene.frame->removeView(view, true);
    view = nullptr;
    EXPECT_EQ(copy->handle(0).label, "A");
    scene.frame->addView(copy);
    scene.render();
    int64_t length = 0;
    EXPECT_NE(copy->getCurve(length), nullptr);
    EXPECT_EQ(length, copy->totalLength());
}

// --- the equaliser ------------------------------------------------------------------------------------

struct EqEditing : ::testing::Test {
    // The bitmap and the editor are declared before the view and the scene that take pointers to
    // them. Members are destroyed in reverse order, so both outlive the scene.
    HandleBitmap handle;
    guitest::RecordingEditor editor;
    Scene scene{1.0, &editor};
    EchoListener listener;
    CParamEqView2* view = makeEqView(&listener, handle.bitmap);
    void SetUp() override { scene.frame->addView(view); }
    CPoint at(int64_t b) const { return view->band(b).handlePoint; }
    // Five ids to a band, with field 0 for the state and fields 1, 2 and 3 for frequency, gain and
    // bandwidth: starting from 26, band 2 has 36 for its state and 39 for its bandwidth.
    int64_t param(int64_t b, int64_t f) const { return kEqFirst + 5 * b + f; }
};

TEST_F(EqEditing, LeftDragBeyondThePlotsLeftEdgeStopsAt20Hz) {
    // x = 500 lies left of the plot, which starts at 610, so the frequency is held at value 0, or
    // 20 Hz. y = 135 is halfway between 79 and 191 and gives a gain of 0.5. The hover report comes
    // after the begins because no move preceded the press.
    drag(scene.frame, at(1), CPoint(500, 135), kLButton, 1);
    EXPECT_EQ(listener.reports, (std::vector<Report>{begin(32), begin(33), hover(1, 1.0f), value(32, 0.0f),
                                                     value(33, 0.5f), end(32), end(33)}));
    EXPECT_EQ(view->band(1).frequency, 20.0f);
    EXPECT_EQ(view->getLastPoint(), CPoint(610, 135));
    EXPECT_EQ(at(1), CPoint(610, 135));
    EXPECT_TRUE(view->band(1).highlighted); // until the next move
    EXPECT_EQ(view->getSelectedBand(), -1);
}

TEST_F(EqEditing, RightDragWidensTheBandUpToTheLimit) {
    const CPoint from = at(2);
    // The bandwidth starts at 4/19, about 0.21. The 100 pixels to the right add 0.5 at 0.005 each,
    // which ends near 0.71, so reaching the expected 1.0 takes the 100 pixels upwards as well.
    drag(scene.frame, from, CPoint(from.x + 100, from.y - 100), kRButton, 1);
    EXPECT_EQ(listener.reports, (std::vector<Report>{begin(39), hover(2, 1.0f), value(39, 1.0f), end(39)}));
    EXPECT_EQ(view->band(2).bandwidthValue, 1.0f);
    EXPECT_FLOAT_EQ(view->band(2).k, 2.0f);
    EXPECT_FLOAT_EQ(view->band(2).s, 2.0f);
}

TEST_F(EqEditing, DragsNeedExactlyOneButton) {
    const CPoint from = at(2);
    const float frequency = view->band(2).frequencyValue;
    // Pressing both buttons opens the bandwidth bracket and the frequency and gain pair, yet the
    // moves leave the frequency and the handle where they were, and each bracket is still closed
    // on release. With Shift added to the left button only the pair opens, and the moves report
    // nothing but hovers.
    drag(scene.frame, from, CPoint(from.x + 30, from.y - 20), kLButton | kRButton);
    EXPECT_EQ(listener.brackets(),
              (std::vector<Report>{begin(39), begin(37), begin(38), end(37), end(38), end(39)}));
    listener.reports.clear();
    drag(scene.frame, from, CPoint(from.x + 30, from.y - 20), kLButton | kShift);
    EXPECT_EQ(listener.brackets(), (std::vector<Report>{begin(37), begin(38), end(37), end(38)}));
    for (const Report& r : listener.values()) EXPECT_TRUE(r.selecting);
    EXPECT_EQ(view->band(2).frequencyValue, frequency);
    EXPECT_EQ(at(2), from);
}

TEST_F(EqEditing, AltClickSwitchesTheBandOffWithoutReportingItsBandwidth) {
    // A bandwidth other than the default, so the reset by the Alt click shows: 0.7 goes back to
    // 4/19, and 39 appears in no report.
    view->setParam(39, 0.7f);
    CPoint p = at(2);
    scene.frame->onMouseDown(p, kLButton | kAlt);
    scene.frame->onMouseUp(p, kLButton | kAlt);
    EXPECT_EQ(listener.reports, (std::vector<Report>{begin(36), value(36, 0.0f), end(36)}));
    EXPECT_EQ(view->band(2).state, 0);
    EXPECT_FLOAT_EQ(view->band(2).bandwidthValue, 0.21052632f);
    // Switched off, its handle still takes presses.
    EXPECT_TRUE(view->hitTest(p, kLButton));
}

TEST_F(EqEditing, AfterAnAltClickReleasingAltDragsNothing) {
    const CPoint from = at(2);
    const float frequency = view->band(2).frequencyValue, gain = view->band(2).gainValue;
    CPoint p = from;
    scene.frame->onMouseDown(p, kLButton | kAlt);
    for (int i = 1; i <= 3; ++i) {
        CPoint q(from.x - 20 * i, from.y + 10 * i);
        // With Alt gone this move looks just like a left drag, so what the press did has to decide
        // that it edits nothing.
        scene.frame->onMouseMoved(q, kLButton); // Alt let go, the button still held
    }
    CPoint q(from.x - 60, from.y + 30);
    scene.frame->onMouseUp(q, kLButton);
    EXPECT_EQ(listener.brackets(), (std::vector<Report>{begin(36), end(36)}));
    for (const Report& r : listener.values()) EXPECT_TRUE(r.selecting || r.parameter == 36);
    EXPECT_EQ(view->band(2).frequencyValue, frequency);
    EXPECT_EQ(view->band(2).gainValue, gain);
    EXPECT_EQ(at(2), from);
}

TEST_F(EqEditing, LeavingTheViewFromAHandleClearsItsHighlightAndHidesTheLabel) {
    move(scene.frame, at(1));
    ASSERT_TRUE(view->band(1).highlighted);
    move(scene.frame, CPoint(300, 20)); // outside the view: no move reaches it, only the exit
    EXPECT_FALSE(view->band(1).highlighted);
    EXPECT_EQ(listener.reports, (std::vector<Report>{hover(1, 1.0f), hover(1, 0.0f)}));
    move(scene.frame, at(1));
    EXPECT_EQ(listener.reports.back(), hover(1, 1.0f));
}

TEST_F(EqEditing, TheRightDragStepIsFiveThousandthsInDouble) {
    // Every distance from -60 to 60 pixels: the bandwidth is anchor + distance x 0.005 in double,
    // rounded once to single precision.
    view->setParam(param(2, 3), 0.4f);
    const CPoint from = at(2);
    for (int d = -60; d <= 60; ++d) {
        CPoint p = from;
        scene.frame->onMouseDown(p, kRButton);
        CPoint q(from.x + d, from.y);
        scene.frame->onMouseMoved(q, kRButton);
        // The anchor is the float 0.4f widened to double. From -60 to 60 the result runs from 0.1
        // to 0.7, well inside 0 to 1, so no clamp to that range hides a rounding difference.
        // EXPECT_EQ is exact.
        const float expected = static_cast<float>(static_cast<double>(0.4f) + d * 0.005);
        EXPECT_EQ(view->band(2).bandwidthValue, expected) << d;
        scene.frame->onMouseUp(q, kRButton);
        view->setParam(param(2, 3), 0.4f);
    }
}

TEST_F(EqEditing, TheWheelOverOverlappingHandlesEditsEachInItsOwnBracket) {
    // Values 0.6 and 0.61 put the two handles about 3 pixels apart on the 306-pixel plot, so the
    // midpoint lies in both. A wheel distance of 1 adds 0.05 to the bandwidth, and band 3 is
    // closed before band 4 begins.
    view->setParam(param(3, 1), 0.6f);
    view->setParam(param(4, 1), 0.61f);
    const float bw = view->band(3).bandwidthValue;
    const CPoint between((at(3).x + at(4).x) / 2, 135);
    EXPECT_TRUE(scene.frame->onWheel(between, 1.0f, 0));
    EXPECT_EQ(listener.reports, (std::vector<Report>{begin(44), value(44, bw + 0.05f), end(44), begin(49),
                                                     value(49, bw + 0.05f), end(49)}));
    listener.reports.clear();
    EXPECT_TRUE(view->onWheel(CPoint(620, 80), 1.0f, 0)); // no handle: still taken
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(EqEditing, TheWheelDuringADragChangesNothing) {
    CPoint p = at(1);
    scene.frame->onMouseDown(p, kLButton);
    const CPoint onBand3 = at(3);
    // True although nothing is edited: the view takes the wheel while a band is held, and no
    // bracket for band 3 appears.
    EXPECT_TRUE(scene.frame->onWheel(onBand3, 1.0f, 0));
    CPoint q(p.x + 10, p.y - 10);
    scene.frame->onMouseMoved(q, kLButton);
    scene.frame->onMouseUp(q, kLButton);
    EXPECT_EQ(listener.brackets(), (std::vector<Report>{begin(32), begin(33), end(32), end(33)}));
    EXPECT_EQ(listener.values().size(), 3u); // the hover and the two values of the move
    EXPECT_EQ(listener.open, 0);
}

TEST_F(EqEditing, ASecondPressMidDragClosesTheOpenBrackets) {
    CPoint p = at(1);
    scene.frame->onMouseDown(p, kLButton);
    CPoint q(p.x + 10, p.y);
    scene.frame->onMouseMoved(q, kLButton);
    CPoint r = at(1); // the handle followed the pointer
    // This press closes the frequency and gain pair before it opens the bandwidth bracket, so the
    // two edits never overlap.
    scene.frame->onMouseDown(r, kRButton);
    scene.frame->onMouseMoved(r, kLButton | kRButton);
    scene.frame->onMouseUp(r, kLButton);
    EXPECT_EQ(listener.brackets(), (std::vector<Report>{begin(32), begin(33), end(32), end(33), begin(34), end(34)}));
    EXPECT_EQ(listener.open, 0);
}

TEST_F(EqEditing, EndOpenEditsInTheMiddleOfADrag) {
    CPoint p = at(1);
    scene.frame->onMouseDown(p, kRButton);
    view->endOpenEdits();
    EXPECT_EQ(view->getSelectedBand(), -1);
    CPoint q(p.x + 50, p.y);
    scene.frame->onMouseMoved(q, kRButton);
    scene.frame->onMouseUp(q, kRButton);
    EXPECT_EQ(listener.brackets(), (std::vector<Report>{begin(34), end(34)}));
    EXPECT_EQ(view->band(1).bandwidthValue, 4.0f / 19.0f);
}

TEST_F(EqEditing, HoverReportsFromOneHandleToTheNext) {
    move(scene.frame, at(1));
    move(scene.frame, at(2));
    move(scene.frame, CPoint(620, 80));
    // The band left is reported off before the next one is reported on, so at most one is on at a
    // time.
    EXPECT_EQ(listener.reports, (std::vector<Report>{hover(1, 1.0f), hover(1, 0.0f), hover(2, 1.0f), hover(2, 0.0f)}));
    EXPECT_FALSE(view->isSelecting());
    // During a drag the selected band stays highlighted, wherever the pointer goes.
    listener.reports.clear();
    CPoint p = at(1);
    scene.frame->onMouseDown(p, kLButton);
    for (double x : {700.0, 760.0, 900.0}) {
        CPoint q(x, 100);
        scene.frame->onMouseMoved(q, kLButton);
        EXPECT_TRUE(view->band(1).highlighted);
    }
    for (const Report& r : listener.values())
        EXPECT_FALSE(r.selecting && r.parameter == 1 && r.value == 0.0f);
    CPoint q(900, 100);
    scene.frame->onMouseUp(q, kLButton);
}

// All four edges belong to the handle here, unlike the envelope's half-open ones.
TEST_F(EqEditing, HandleHitTestsIncludeTheEdges) {
    const CRect r = view->band(2).handleRect;
    struct Row {
        CPoint p;
        bool hit;
    } rows[] = {{CPoint(r.left, r.top), true},           {CPoint(r.right, r.top), true},
                {CPoint(r.left, r.bottom), true},        {CPoint(r.right, r.bottom), true},
                {CPoint(r.right + 0.01, r.top + 3), false}, {CPoint(r.left + 3, r.bottom + 0.01), false},
                {CPoint(r.left - 0.01, r.top), false},      {CPoint(r.left, r.top - 0.01), false}};
    for (const Row& row : rows) EXPECT_EQ(view->hitTest(row.p, kLButton), row.hit) << row.p.x << "," << row.p.y;
    // Anywhere in the view while a band is selected, and for a left double click.
    EXPECT_TRUE(view->hitTest(CPoint(620, 80), kLButton | kDoubleClick));
    // The double-click rule needs the left button and a point inside the view: (10, 10) is
    // outside.
    EXPECT_FALSE(view->hitTest(CPoint(620, 80), kRButton | kDoubleClick));
    EXPECT_FALSE(view->hitTest(CPoint(10, 10), kLButton | kDoubleClick));
}

TEST_F(EqEditing, DoubleClickWithEditingOffIsTakenButNotHandled) {
    const CPoint off(640, 90);
    // The test passes the left button alone; the double click arises from two presses at one spot.
    // Both presses count as unhandled, though the hit test accepts a double click there.
    EXPECT_EQ(scene.frame->platformOnMouseDown(off, kLButton), kMouseEventNotHandled);
    scene.frame->platformOnMouseUp(off, kLButton);
    EXPECT_TRUE(view->hitTest(off, kLButton | kDoubleClick));
    EXPECT_EQ(scene.frame->platformOnMouseDown(off, kLButton), kMouseEventNotHandled);
    scene.frame->platformOnMouseUp(off, kLButton);
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(EqEditing, DoubleClickEditingRemovesAndAddsABand) {
    view->setDoubleClickEdit(true);
    listener.echo = false; // the exact sequence of the view's own reports
    const CPoint onBand = at(2);
    // The first click opens and closes the frequency and gain pair like a plain press on a handle.
    // The second is the double click, which switches the band off through parameter 36.
    for (int i = 0; i < 2; ++i) {
        scene.frame->platformOnMouseDown(onBand, kLButton);
        scene.frame->platformOnMouseUp(onBand, kLButton);
    }
    EXPECT_EQ(view->band(2).state, 0);
    EXPECT_EQ(listener.brackets(),
              (std::vector<Report>{begin(37), begin(38), end(37), end(38), begin(36), end(36)}));
    EXPECT_EQ(listener.values().back(), value(36, 0.0f));
    listener.reports.clear();

    const CPoint free(700, 100);
    scene.frame->platformOnMouseDown(CPoint(20, 20), kLButton); // break the pair of clicks
    for (int i = 0; i < 2; ++i) {
        scene.frame->platformOnMouseDown(free, kLButton);
        scene.frame->platformOnMouseUp(free, kLButton);
    }
    const CFilterControl& band = view->band(2);
    EXPECT_EQ(band.state, 1);
    EXPECT_EQ(band.handlePoint, free);
    // The first click on free space reports nothing, so this is the second click alone: all four
    // brackets open before the first value goes out. State 1 is reported as 1/128.
    EXPECT_EQ(listener.reports,
              (std::vector<Report>{begin(37), begin(38), begin(39), begin(36), value(37, band.frequencyValue),
                                   value(38, band.gainValue), value(39, 0.21052632f), value(36, 1.0f / 128),
                                   end(37), end(38), end(39), end(36)}));
}

TEST_F(EqEditing, ACopyHasItsOwnTableCurveAndScale) {
    auto* copy = static_cast<CParamEqView2*>(view->newCopy());
    const std::vector<float> table(view->frequencies(), view->frequencies() + view->pointCount());
    scene.frame->removeView(view, true);
    view = nullptr;
    ASSERT_NE(copy->frequencies(), nullptr);
    EXPECT_EQ(std::vector<float>(copy->frequencies(), copy->frequencies() + copy->pointCount()), table);
    for (int64_t b = 0; b < copy->getBandCount(); ++b) {
        // The bands hold pointers into their view. Had the copy kept the original's addresses,
        // they would dangle by now, and the setParam and render below would read freed memory.
        EXPECT_EQ(copy->band(b).table, copy->frequencies());
        EXPECT_EQ(copy->band(b).gainScale, &copy->getGainScale());
    }
    copy->setParam(38, 1.0f);
    scene.frame->addView(copy);
    scene.render();
    EXPECT_TRUE(copy->isTypeOf("CParamEqView2"));
}

TEST_F(EqEditing, SetParamOutsideItsRangeChangesNothing) {
    const float frequency = view->band(4).frequencyValue;
    // The valid ids are 26 to 50, so 25 and 51 lie just outside. Bands 4 and 0 are the ones an
    // off-by-one index would most likely touch.
    view->setParam(25, 0.9f);
    view->setParam(51, 0.9f);
    EXPECT_EQ(view->band(4).frequencyValue, frequency);
    EXPECT_EQ(view->band(0).state, 3);
}

TEST(EqConstruction, GridAndPlotFromTheHandleSize) {
    HandleBitmap handle;
    CParamEqView2* view = makeEqView(nullptr, handle.bitmap);
    // The plot is the view shrunk by half the handle's size on each side, so a handle on the
    // plot's edge still fits: 318 wide less 12 gives 306, with one table entry per column.
    EXPECT_EQ(view->getPlotRect(), CRect(610, 79, 916, 191));
    EXPECT_EQ(view->pointCount(), 306);
    EXPECT_EQ(view->frequencies()[0], 20.0f);
    EXPECT_NEAR(view->frequencies()[305], 20000.0f, 1.0f);
    EXPECT_EQ(view->gridColumn(0), -1); // 10 Hz lies outside the table
    EXPECT_EQ(view->gridColumn(1), 0);  // 20 Hz on the plot's left edge
    EXPECT_EQ(view->gridColumn(29), -1);
    for (int64_t g = 2; g < 28; ++g) {
        const int64_t c = view->gridColumn(g);
        ASSERT_GE(c, 0);
        EXPECT_GT(c, view->gridColumn(g - 1));
    }
    // No frame took this view, so the test has to drop the reference itself.
    view->forget();

    // No handle bitmap: the plot is the whole view. A bitmap as large as the view leaves no table.
    CParamEqView2* whole = new CParamEqView2(CFrequencyRange{20, 20000, 10}, kEqRect, nullptr, 5, 0, 26, nullptr,
                                             nullptr, kDark, kCurveColour, kCurveColour);
    EXPECT_EQ(whole->getPlotRect(), kEqRect);
    EXPECT_EQ(whole->pointCount(), 318);
    whole->forget();
    struct Bad {
        CFrequencyRange range;
        int64_t bands;
    } bad[] = {{{0, 20000, 0}, 5}, {{20, 20, 0}, 5}, {{-5, 100, 0}, 5}, {{20, 20000, 0}, -3}};
    // Each row breaks one rule: a range that starts at 0, one without width, one that starts below
    // 0, and a negative band count. The 12 by 12 view also leaves no plot, so setting parameters
    // and drawing have to work without a table.
    for (const Bad& b : bad) {
        HandleBitmap big;
        Scene scene;
        auto* v = new CParamEqView2(b.range, CRect(0, 0, 12, 12), nullptr, b.bands, 0, 26, nullptr, big.bitmap,
                                    kDark, kCurveColour, kCurveColour);
        scene.frame->addView(v);
        for (int64_t p = 26; p < 51; ++p) v->setParam(p, 0.5f);
        scene.render();
        EXPECT_EQ(v->frequencies(), nullptr);
        EXPECT_GE(v->getBandCount(), 0);
    }
}

} // namespace

// The value setters belong to the thread that built the view; debug builds stop a call from another.
TEST(ViewThreads, SettersFromAnotherThreadAreCaughtInDebugBuilds) {
    // This style starts the test program afresh for each death check instead of only forking,
    // which matters because the checked statements start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No handle bitmap: each death check runs the test again in a child that ends without cleaning up.
    CParamEqView2* eq = makeEqView(nullptr, nullptr);
    CADSHRView* env = makeEnvelopeView(nullptr);
    // Where assertions are compiled out the macro just runs the statement, so the thread must
    // finish normally; join also keeps the view's next use from overlapping this one. The empty
    // pattern accepts any output.
    EXPECT_DEBUG_DEATH(std::thread([&] { eq->setParam(28, 0.7f); }).join(), "");
    EXPECT_DEBUG_DEATH(std::thread([&] { env->setParameter(2, 0.3f); }).join(), "");
    EXPECT_DEBUG_DEATH(std::thread([&] { env->setBeatMarker(true, 0.5f); }).join(), "");
    eq->forget();
    env->forget();
}
