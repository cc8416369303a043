// Opening, closing, the idle that finishes a recording, and the editor's further operations.

#include "open_editor.h"

#include "plugin/param_table.h"
#include "widgets/clabel.h"
#include "widgets/ctexted1.h"
#include "widgets/ctextedai.h"
#include "widgets/czemtexted.h"

#include <X11/Xlib.h>

#include <cstring>
#include <set>
#include <vector>

namespace editortest {
namespace {

using VSTGUI::CPoint;

// Tests how an editor comes through being closed and opened again, also with a recording or a
// mouse drag under way, and how it answers a host's open, idle and close calls. The fixture's
// helpers feed audio to the plug-in and take two snapshots of the editor, its visible rows and its
// pixels, which are compared across openings. Parameters, freeze state and undo history outlive
// the frame, so the tests change them between close and open and then look at the rebuilt
// controls. Further tests cover the conversion of values and texts, and the modal page.
class EditorLifecycle : public LiveEditor {
protected:
    // Feeds one signal to both channels in blocks of at most 512 samples and drops the output:
    // 1300 samples go in as 512, 512 and 276. The casts are needed because processReplacing takes
    // pointers to non-const samples.
    void process(const std::vector<float>& in) {
        std::vector<float> outL(in.size()), outR(in.size());
        for (std::size_t pos = 0; pos < in.size(); pos += 512) {
            const VstInt32 n = static_cast<VstInt32>(std::min<std::size_t>(512, in.size() - pos));
            float* inputs[2] = {const_cast<float*>(in.data() + pos), const_cast<float*>(in.data() + pos)};
            float* outputs[2] = {outL.data() + pos, outR.data() + pos};
            plug()->processReplacing(inputs, outputs, n);
        }
    }
    // The index in the result is the row number, so two results can be compared as a whole.
    std::vector<bool> visibility() const {
        std::vector<bool> out;
        for (int64_t row = 0; row < kNumControlRows; ++row) out.push_back(visible(row));
        return out;
    }
    // Drawing happens in idle, so the frame is marked dirty first to get a whole new picture.
    // Cairo wants a flush before the pixels are read directly. The copy takes height times stride
    // bytes as 32-bit words, including any padding at the end of a line.
    std::vector<uint32_t> render() {
        frame()->setDirty(true);
        idle();
        cairo_surface_t* s = frame()->getBackingSurface();
        cairo_surface_flush(s);
        const int h = cairo_image_surface_get_height(s), stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        std::vector<uint32_t> out(static_cast<std::size_t>(h * stride / 4));
        std::memcpy(out.data(), data, out.size() * 4);
        return out;
    }
};

TEST_F(EditorLifecycle, ReopeningShowsTheSameLayoutWithTheCurrentValues) {
    plug()->setParameter(kDensity, 0.25f);
    const std::vector<bool> firstRows = visibility();
    const std::vector<uint32_t> first = render();
    for (int64_t row : {kRowUndo, kRowRedo, kRowWaitingLabel, kRowCancel, kRowDotWalk, kRowRecordingLabel,
                        kRowDropBeat, kRowReverseReplay, kRowBandInfo})
        EXPECT_FALSE(visible(row)) << row;
    // An edit makes the undo button appear; the history survives the close, the button does not.
    plug()->setParameter(kDensity, 0.25f);
    // The bracket around setParameter makes one undo step, from 0.25 to 0.75. In the flags the
    // first digit stands for undo and the second for redo, so "10" means there is a step to undo
    // and none to redo.
    gui()->beginEdit(kRowDensity);
    plug()->setParameter(kDensity, 0.75f);
    gui()->endEdit(kRowDensity);
    EXPECT_EQ(undoFlags(), "10");
    gui()->close();
    // Density goes back to the value of the first picture while no editor is open; otherwise its
    // knob would differ and the pixels could not match.
    plug()->setParameter(kDensity, 0.25f);
    open();
    EXPECT_EQ(visibility(), firstRows);
    EXPECT_TRUE(render() == first);
    EXPECT_EQ(undoFlags(), "10");
    gui()->close();
    plug()->setParameter(kAttack, 0.9f);
    open();
    EXPECT_EQ(visibility(), firstRows);
    EXPECT_FLOAT_EQ(control(21)->getValue(), 0.9f);
    EXPECT_FALSE(render() == first);
    gui()->undo();
    EXPECT_FLOAT_EQ(plug()->getParameter(kDensity), 0.25f);
}

// The fixture starts with an open editor, so each cycle closes first and leaves an open one for
// the next.
TEST_F(EditorLifecycle, TwentyCyclesLeaveNothingBehind) {
    for (int i = 0; i < 20; ++i) {
        gui()->close();
        EXPECT_EQ(frame(), nullptr);
        EXPECT_EQ(gui()->getEqualiserView(), nullptr);
        open();
        idle();
    }
    // A close without an open is harmless, and so is a second close.
    gui()->close();
    gui()->close();
    // The host may still call idle after the close, when there is no frame to draw.
    gui()->idle();
}

TEST_F(EditorLifecycle, ARecordingThatEndsWhileClosedIsFinishedByTheNextOpening) {
    host().time.tempo = 120.0;
    host().time.sampleRate = 48000.0;
    // A VST host marks the tempo as usable with this flag; without it the 120 does not count.
    host().time.flags = kVstTempoValid;
    gui()->close();
    plug()->setParameter(kMsgArmRecording, 1.0f);
    std::vector<float> hit(512, 0.0f);
    // A burst of 64 samples, 37 to 100, that alternates between -0.9 and 0.9 and starts inside the
    // block instead of at its border.
    for (std::size_t i = 37; i < 101; ++i) hit[i] = i % 2 ? -0.9f : 0.9f;
    process(hit);
    // 61440 samples of silence, 1.28 seconds at 48000 Hz, give the armed recording time to end
    // while the editor is still closed.
    process(std::vector<float>(512 * 120, 0.0f));
    // The recording ended with its envelope; the opening (a call off the audio thread) freezes it.
    ASSERT_EQ(plug()->getFreezeState(), CPlug::kFreezeRecorded);
    EXPECT_FALSE(gui()->isFreezeDone()); // 63 is ignored while closed
    open();
    EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeFrozen);
    process(std::vector<float>(512, 0.0f)); // no 63 any more
    idle();
    EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeFrozen);
    EXPECT_FALSE(visible(kRowRecordingLabel));
    EXPECT_TRUE(gui()->areBeatsAvailable());
    for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) EXPECT_TRUE(visible(row)) << row;
    // Opening with a hit frozen shows the drop areas again; the beat marker is set at each opening
    // (a long envelope puts the beat inside the view).
    gui()->close();
    // At 1.0 the view's times are 0.75 for attack, 1.0 for hold and 1.5 for release, so the shown
    // envelope is at its longest.
    for (int32_t p : {kAttack, kRelease, kHold}) plug()->setParameter(p, 1.0f);
    open();
    for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) EXPECT_TRUE(visible(row)) << row;
    ASSERT_NE(gui()->getEnvelopeView(), nullptr);
    EXPECT_TRUE(gui()->getEnvelopeView()->isMarkerVisible());
}

// The button is never released here, so the close itself has to send the host the missing end of
// the gesture and complete the undo step. A begin without its end would leave the host waiting on
// the parameter.
TEST_F(EditorLifecycle, ClosingDuringAKnobDragEndsTheGestureAndTheUndoStep) {
    const CPoint c = centre(21);
    press(c);
    moveTo(CPoint(c.x, c.y - 30));
    ASSERT_EQ(host().of(audioMasterBeginEdit).size(), 1u);
    gui()->close();
    const auto ends = host().of(audioMasterEndEdit);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].index, kAttack);
    EXPECT_EQ(undoFlags(), "10");
    EXPECT_EQ(gui()->getUndoHistory().getPendingCount(), 0);
    EXPECT_FALSE(gui()->isEditing());

    open();
    // The controls were built anew by the opening, so the position is asked for again.
    const CPoint d = centre(21);
    press(d);
    moveTo(CPoint(d.x, d.y + 30));
    release(CPoint(d.x, d.y + 30));
    EXPECT_EQ(host().of(audioMasterBeginEdit).size(), 1u);
    EXPECT_EQ(host().of(audioMasterEndEdit).size(), 1u);
}

TEST_F(EditorLifecycle, ClosingDuringAViewDragEndsItsBracketsAndTheUndoStep) {
    // The envelope's attack handle edits a host parameter (2); the equaliser's band 2 handle two
    // parameters the host does not know (32, 33).
    for (const bool envelope : {true, false}) {
        SCOPED_TRACE(envelope ? "envelope" : "equaliser");
        const CPoint from = envelope ? CPoint(gui()->getEnvelopeView()->handle(0).x, gui()->getEnvelopeView()->handle(0).y)
                                     : gui()->getEqualiserView()->band(1).handlePoint;
        press(from);
        moveTo(CPoint(from.x + 20, from.y - 10));
        // Only the envelope's parameter is known to the host; the equaliser drag must stay silent
        // there, yet still give an undo step.
        EXPECT_EQ(host().of(audioMasterBeginEdit).size(), envelope ? 1u : 0u);
        gui()->close();
        const auto ends = host().of(audioMasterEndEdit);
        ASSERT_EQ(ends.size(), envelope ? 1u : 0u);
        if (envelope) {
            EXPECT_EQ(ends[0].index, kAttack);
        }
        EXPECT_EQ(undoFlags(), "10");
        EXPECT_EQ(gui()->getUndoHistory().getPendingCount(), 0);
        // The count is that of the step next in line for undo, not of the whole history: one entry
        // for attack, two for frequency and gain. The equaliser pass expects 2 although the
        // envelope pass has already left its own step behind.
        EXPECT_EQ(gui()->getUndoHistory().entryCount(false), envelope ? 1 : 2);
        open();
        // The reopened editor takes a new drag as one bracket.
        const CPoint again = envelope ? CPoint(gui()->getEnvelopeView()->handle(0).x, gui()->getEnvelopeView()->handle(0).y)
                                      : gui()->getEqualiserView()->band(1).handlePoint;
        press(again);
        moveTo(CPoint(again.x + 10, again.y));
        release(CPoint(again.x + 10, again.y));
        EXPECT_EQ(host().of(audioMasterBeginEdit).size(), envelope ? 1u : 0u);
        EXPECT_EQ(host().of(audioMasterEndEdit).size(), envelope ? 1u : 0u);
        EXPECT_EQ(gui()->getUndoHistory().getPendingCount(), 0);
        // The equaliser pass expects no begin or end at all, so the envelope's calls must be gone
        // before it starts.
        host().calls.clear();
    }
}

TEST(EditorParentWindow, AParentThatNamesNoWindowOpensNothingAndARealOneWorks) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "no X display";
    // The pictures have to be in place before the editor opens, and they must outlive it; declared
    // first, they are destroyed last.
    FixtureArt art;
    PlugWithEditor rig;
    ASSERT_NE(rig.gui, nullptr);
    AEffect* effect = rig.plug->getAeffect();
    const Window nowhere = 0x3fffff0; // an id no client was given
    EXPECT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(nowhere), 0.0f), 0);
    EXPECT_EQ(rig.gui->getFrame(), nullptr);
    // Idle and close after a failed open must cope with an editor that has no frame.
    effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);

    const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1000, 400, 0, 0, 0);
    XMapWindow(display, parent);
    // Xlib buffers its requests. The server has to know the window before its id is handed on, or
    // the opening could fail as it does for the unknown id above.
    XSync(display, False);
    EXPECT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(parent), 0.0f), 1);
    EXPECT_NE(rig.gui->getFrame(), nullptr);
    for (int i = 0; i < 3; ++i) effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
    // The editor closes before its parent goes, since destroying an X window destroys its children
    // too.
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(rig.gui->getFrame(), nullptr);
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
}

TEST(EditorOperations, QuantiseValueIsAStaircaseOf190Values) {
    // The first step begins between 8.9 and 9.5 of 8192 parts; below it the result is 0.
    EXPECT_EQ(CGui::quantiseValue(8.9f / 8192), 0.0f);
    EXPECT_EQ(CGui::quantiseValue(9.5f / 8192), 0.010310082f);
    EXPECT_EQ(CGui::quantiseValue(4096.5f / 8192), 0.80421090f);
    EXPECT_EQ(CGui::quantiseValue(8191.5f / 8192), 0.97948718f);
    // The ends of the range count as outside: 1.0 gives 0, not the top step's 0.97948718.
    for (float outside : {0.0f, 1.0f, -0.5f, 2.0f, std::nanf("")}) EXPECT_EQ(CGui::quantiseValue(outside), 0.0f);
    std::set<float> distinct;
    float last = 0.0f;
    for (int i = 0; i < 8192; ++i) {
        // Each of the 8192 cells is probed in its middle, away from the edges where rounding could
        // tip it over. The results must never fall, and the 190 distinct ones include 0.
        const float q = CGui::quantiseValue((i + 0.5f) / 8192);
        EXPECT_GE(q, last) << i;
        last = q;
        distinct.insert(q);
    }
    EXPECT_EQ(distinct.size(), 190u);
}

TEST(EditorOperations, NumberTextsBecomeValues) {
    // A comma becomes a point, a second point is dropped, and one minus is kept only ahead of the
    // digits: "1.2.3" gives "1.23", "--7" gives "-7" and "4-" gives "4".
    const struct {
        const char* text;
        const char* sanitized;
    } cases[] = {{"12.5 %", "12.5"}, {"-3,25dB", "-3.25"}, {"1.2.3", "1.23"}, {"x-4", "-4"}, {"4-", "4"},
                 {"--7", "-7"},      {"", ""},             {"abc", ""}};
    for (const auto& c : cases) EXPECT_STREQ(CGui::sanitizeNumber(c.text), c.sanitized) << c.text;
    // Long input is cut to 127 characters.
    EXPECT_EQ(std::strlen(CGui::sanitizeNumber(std::string(300, '7').c_str())), 127u);

    VSTGUI::CTextEdit* field = new VSTGUI::CTextEdit(VSTGUI::CRect(0, 0, 10, 10), nullptr, -1, "50 %");
    EXPECT_FLOAT_EQ(CGui::percentTextToValue(field), 0.5f);
    field->setText("-3.01 dB");
    // The flag selects the range of the conversion: without it -3.01 gives 0, with it 18.06 gives
    // 1.
    EXPECT_FLOAT_EQ(CGui::gainTextToValue(field, false), 0.0f);
    field->setText("18.06");
    EXPECT_FLOAT_EQ(CGui::gainTextToValue(field, true), 1.0f);
    // Views are reference counted; this gives up the reference held since new.
    field->forget();
}

TEST_F(EditorLifecycle, FurtherOperations) {
    CFileRequest request;
    request.title = "Pick";
    request.extensions.emplace_back("Wave", "wav");
    EXPECT_EQ(gui()->chooseFiles(request), 0); // the kit's selector chooses nothing
    EXPECT_TRUE(request.path.empty());
    plug()->setParameter(kAttack, 0.5f);
    EXPECT_STREQ(gui()->formatControlValue(21), "64");
    EXPECT_FALSE(gui()->setKnobAnimated(0, true));
    gui()->showModalPage(1);
    EXPECT_EQ(gui()->getModalPage(), 1);
    EXPECT_NE(frame()->getModalView(), nullptr);
    // A number that names no page leaves the shown page alone; -1 is the one that takes it away.
    gui()->showModalPage(-100);
    EXPECT_EQ(gui()->getModalPage(), 1);
    gui()->showModalPage(-1);
    EXPECT_EQ(gui()->getModalPage(), -1);
    EXPECT_EQ(frame()->getModalView(), nullptr);
    gui()->redrawFrame();
}

} // namespace
} // namespace editortest
