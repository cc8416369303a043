// The editor's parameter and message path: values and engine messages coming in (setParameter and
// the hand-over from other threads), control and view reports going out, the edit brackets with the
// host and the undo history, undo and redo, and the export of the drop areas.

#include "editor/controls/zem_label.h"
#include "editor/export/beat_export.h"
#include "editor/gui/gui.h"
#include "editor/views/adshr_view.h"
#include "editor/views/param_eq_view.h"
#include "engine/param_eq.h"
#include "engine/param_scale.h"
#include "platform/gui/cframe.h"
#include "platform/vst/audio_effect_x.h"
#include "plugin/param_table.h"
#include "widgets/ctowerfader.h"
#include "widgets/czemtexted.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace VSTGUI;

namespace {

// Normalised values from outside: clamped to 0..1, NaN as 0, before an index is made from them.
float clampUnit(float v) {
    // The negated test catches NaN, for which every comparison is false; a plain v < 0.0f would
    // let it through both lines.
    if (!(v >= 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

constexpr CColor kDistLabelDim(24, 42, 24, 127);
constexpr CColor kDistLabelLit(24, 42, 24, 255);

} // namespace

// --- incoming -------------------------------------------------------------------------------------

namespace {
int32_t engineFreezeState(IPlugEditorLink* plug) {
    return plug ? plug->getFreezeStateForEditor() : -1;
}
} // namespace

void CGui::setParameter(int32_t index, float value) {
    if (!opened.load(std::memory_order_acquire)) return;
    // One index range covers the parameters and, above them, the engine messages; both use the
    // same pending store, so the check comes before the thread split.
    if (index < 0 || index >= CPendingParameters::kCount) return;
    if (!pendingParameters.onOwnerThread()) {
        // The host's and the audio thread's calls only store: no view, text, allocation or lock.
        if (index == kMsgRecordingFinished)
            freezeDone.store(true, std::memory_order_release);
        else
            pendingParameters.store(index, value);
        return;
    }
    // A value stored earlier on another thread must not overwrite this newer one later.
    pendingParameters.forget(index);
    applyParameter(index, value);
}

bool CGui::isEditorThread() const {
    return opened.load(std::memory_order_acquire) && pendingParameters.onOwnerThread();
}

// Second half of setParameter for calls from other threads: takes what they stored and applies it
// here, where views may be touched. The array has one slot per possible index.
void CGui::idle() {
    if (opened.load(std::memory_order_acquire) && frame) {
        CPendingParameters::Item items[CPendingParameters::kCount];
        const int32_t n = pendingParameters.take(items);
        for (int32_t i = 0; i < n; ++i) applyStored(items[i].index, items[i].value);
    }
    CZemEditor::idle();
}


// Filters stored messages by the engine's state at the time of delivery, because the user may have
// cancelled or armed again between the store and this idle call.
void CGui::applyStored(int32_t index, float value) {
    switch (index) {
    case kMsgRecordingStarted:
        // A recording the user cancelled or armed anew since is not shown.
        if (engineFreezeState(plug) != IPlugEditorLink::kLinkRecording) return;
        break;
    case kMsgFrozenReady:
        // A hit exists; its drop areas and replay buttons show only while no new recording is armed.
        if (engineFreezeState(plug) != IPlugEditorLink::kLinkFrozen) {
            beatsAvailable.store(true, std::memory_order_release);
            return;
        }
        break;
    default:
        break;
    }
    // Passing false keeps values that came from other threads out of the pending undo step; only
    // the direct path in setParameter can update it.
    applyParameter(index, value, false);
}

// Cancel and Freeze call this first, so that messages left from the previous recording cannot
// change the labels or rows they are about to set.
void CGui::dropRecordingMessages() {
    // The message is discarded, but the hit it announced remains, so that fact moves into
    // beatsAvailable. The query must come before the forget below, which clears what it asks
    // about.
    if (pendingParameters.isPending(kMsgFrozenReady)) beatsAvailable.store(true, std::memory_order_release);
    pendingParameters.forget(kMsgRecordingStarted);
    pendingParameters.forget(kMsgFrozenReady);
    freezeDone.store(false, std::memory_order_release);
}

void CGui::idleTick() {
    if (!opened.load(std::memory_order_acquire) || !frame) return;
    CZemEditor::idleTick();
    // The exchange reads and clears the flag in one step, so one finish is handled once and a
    // finish flagged just afterwards stays set for the next tick.
    if (freezeDone.exchange(false, std::memory_order_acq_rel)) {
        // The plug-in builds the reversed beat, enters the frozen state and sends kMsgFrozenReady; a
        // recording cancelled or armed anew since kMsgRecordingFinished is not frozen.
        if (plug && engineFreezeState(plug) == IPlugEditorLink::kLinkRecording) plug->finishFreeze();
        setRowVisible(kRowRecordingLabel, false);
    }
}

// Works in stages: undo history and equaliser, then side effects and recording messages, then the
// envelope view, then the meter and lamp messages, and last the controls bound to the parameter. A
// message that returns early skips the later stages.
void CGui::applyParameter(int32_t index, float value, bool recordUndo) {
    if (!frame || !opened.load(std::memory_order_relaxed)) return;
    if (index < 0 || index >= CPendingParameters::kCount) return;
    // Only the envelope view gets this converted copy; value stays normalised for the history, the
    // equaliser and the controls.
    float envelopeValue = value;

    if (index < kNumParams) {
        if (recordUndo) undoHistory.updatePending(index, value);
        const int32_t role = paramRoleBits(index);
        if (role != kRoleEqState && equaliserView) equaliserView->setParam(index, value);
        // With show false this only rewrites the band line's text; a hidden line stays hidden.
        if (role == kRoleEqFrequency) showBandInfo(eqBandOf(index), false);
    }

    switch (index) {
    case kReplay:
    case kReverseReplay: {
        // The replay is one state of the two switches: shown on while either is on.
        const float other = getParameterValue(index == kReplay ? kReverseReplay : kReplay);
        // The switch being changed is judged by the incoming value, the other by its current one.
        // With kReplay going to 0 while kReverseReplay is 1, off is false and the knobs stay
        // disabled.
        const bool off = value < 0.5f && other < 0.5f;
        setRowVisible(kRowFreeze, off);
        setRowVisible(kRowFreezeLabel, off);
        setKnobsEnabled(off);
        break;
    }
    case kDistPost: {
        // Clamping first keeps NaN and out-of-range values from producing a stray step. A step of
        // 2 lights row 35 + 2 = 37 and dims the other position labels.
        const int64_t lit = stepOf(clampUnit(value));
        for (int64_t k = 0; k < kNumDistortionPositions; ++k)
            if (CParamDisplay* label = dynamic_cast<CParamDisplay*>(getControl(kRowDistPosFirstLabel + k))) {
                label->setFontColor(k == lit ? kDistLabelLit : kDistLabelDim);
                label->setDirty(true);
            }
        frame->setDirty(true);
        break;
    }
    case kAttack:
        envelopeValue = envelopeSeconds(value, kAttackSpanSeconds);
        break;
    case kRelease:
        envelopeValue = envelopeSeconds(value, kReleaseSpanSeconds);
        break;
    case kHold:
        envelopeValue = holdSeconds(value);
        break;
    case kMsgRecordingStarted:
        showWaitingForTrigger(false);
        setRowVisible(kRowRecordingLabel, true);
        return;
    // Even on the editor's own thread this only raises the flag, so finishFreeze is called from
    // idleTick whichever thread reported the finish.
    case kMsgRecordingFinished:
        freezeDone.store(true, std::memory_order_release);
        return;
    case kMsgFrozenReady:
        beatsAvailable.store(true, std::memory_order_release);
        // Relies on the drop areas and both replay buttons having consecutive row numbers, 10 to
        // 15; a row inserted between them would be shown and hidden with them.
        for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) setRowVisible(row, true);
        // A hit the engine holds frozen (one restored from a chunk too) ends whatever recording the
        // labels showed.
        if (engineFreezeState(plug) == IPlugEditorLink::kLinkFrozen) {
            showWaitingForTrigger(false);
            setRowVisible(kRowRecordingLabel, false);
        }
        frame->setDirty(true);
        return;
    case kMsgBeatRatio:
        if (envelopeView) envelopeView->setBeatMarker(true, value);
        return;
    default:
        break;
    }

    if (envelopeView) {
        // The view gets the value twice: in seconds for attack, hold and release, and as the
        // normalised value for the same index.
        envelopeView->setParameter(index, envelopeValue);
        envelopeView->setParameterValue(index, value);
    }

    switch (index) {
    case kMsgInputLevel:
        if (CControl* meter = getControl(kRowInputMeter)) meter->setValue(value);
        return;
    case kMsgOutputLevel:
        if (CControl* meter = getControl(kRowOutputMeter)) meter->setValue(value);
        return;
    case kMsgTriggerLamp:
        if (CTowerFader* fader = dynamic_cast<CTowerFader*>(getControl(kRowThreshold)))
            fader->setHighlight(value > 0.5f);
        return;
    default:
        break;
    }
    // What follows treats index as a parameter, with a tag list and a display text, so the
    // remaining messages must stop here.
    if (index >= kNumParams) return;

    char display[128] = {};
    bool haveDisplay = false;
    // The list head sits in the array itself, so a parameter with no control is marked by a
    // negative value rather than a null pointer. One parameter may drive several rows.
    for (const CTagList* node = &tagLists[index]; node && node->value >= 0; node = node->next) {
        const int64_t row = node->value;
        CControl* control = getControl(row);
        if (!control) continue;
        const ControlRecord* rec = getRecord(row);
        // A label row shows the parameter's text only when its style is not negative. Since
        // textLabel also requires a record, rec is never null inside the block below.
        const bool textLabel = rec && rec->kind == kKindLabel && controlTable[row].a >= 0;
        if ((rec && rec->valueLabel) || textLabel) {
            // The text is fetched at the first control that needs it and reused for the rest, so
            // parameters without any text display skip the formatting.
            if (!haveDisplay) {
                getParameterDisplay(index, display);
                haveDisplay = true;
            }
            if (rec->valueLabel) rec->valueLabel->setText(display);
            if (textLabel)
                if (CZemLabel* label = dynamic_cast<CZemLabel*>(control)) label->setText(display);
        }
        control->setValue(value);
        control->setDirty(true);
    }
}

// Covers rows 21 to 29, attack to density. Dry/wet and output gain, rows 30 and 31, stay usable
// during a replay, and the mask is shown exactly while the knobs are disabled.
void CGui::setKnobsEnabled(bool enable) {
    for (int64_t row = kRowFirstKnob; row <= kRowLastDisabledKnob; ++row) {
        if (CControl* c = getControl(row)) {
            c->setMouseEnabled(enable);
            c->setDirty(true);
        }
    }
    setRowVisible(kRowMask, !enable);
}

// A valid band always refreshes the text, and show decides whether the line also appears. An
// invalid band hides the line if show is set and otherwise changes nothing.
void CGui::showBandInfo(int64_t band, bool show) {
    CZemLabel* label = dynamic_cast<CZemLabel*>(getControl(kRowBandInfo));
    if (band >= 0 && band < kNumEqBands) {
        // Each display text fits the link's size, so the line always fits the label.
        char frequency[kMaxParamTextChars + 1] = {};
        char gain[kMaxParamTextChars + 1] = {};
        getParameterDisplay(eqParam(band, CParamEq::kFrequency), frequency);
        getParameterDisplay(eqParam(band, CParamEq::kGain), gain);
        char text[CZemLabel::kTextBytes];
        // Bands count from 0 inside and from 1 on screen, so band 0 reads "1 - " followed by its
        // frequency and gain.
        std::snprintf(text, sizeof text, "%d - %s, %s", static_cast<int>(band + 1), frequency, gain);
        if (label) {
            label->setText(text);
            label->setDirty(true);
        }
        if (show) setRowVisible(kRowBandInfo, true);
    } else if (show) {
        setRowVisible(kRowBandInfo, false);
    }
}

// Goes through setParameter, so it has no effect before the editor is opened, and on another
// thread it only stores the values for the next idle.
void CGui::syncAllParameters() {
    for (int32_t i = 0; i < kNumParams; ++i) setParameter(i, getParameterValue(i));
}

// --- outgoing --------------------------------------------------------------------------------------

void CGui::valueChanged(CControl* control) {
    if (!control) return;
    // The two views edit several parameters each, so they are asked which one changed instead of
    // being looked up by tag like the single controls.
    if (envelopeView && control == envelopeView) {
        int64_t parameter = -1;
        float value = 0.0f;
        envelopeView->getEditedParameter(parameter, value);
        if (parameter >= 0 && parameter < kNumParams) editParameter(parameter, value);
        return;
    }
    if (equaliserView && control == equaliserView) {
        const int64_t parameter = equaliserView->getEditedParameter();
        const float value = equaliserView->getValue();
        // While selecting, the view reports a band in place of a parameter, and a value above 0.5
        // means one is selected. Treating that number as a parameter would edit the wrong one.
        if (equaliserView->isSelecting()) {
            showBandInfo(value > 0.5f ? parameter : -1, true);
        } else if (parameter >= 0 && parameter < kNumParams) {
            editParameter(parameter, value);
        }
        return;
    }

    const int64_t tag = control->getTag();
    const float value = control->getValue();
    // Kept apart from tag so that the logo can act as the about command while the parameter lookup
    // at the end still uses the real row.
    int64_t special = tag;
    switch (tag) {
    case kRowUndo:
        undo();
        return;
    case kRowRedo:
        redo();
        return;
    case kRowLogo:
        special = kTagOpenAbout;
        break;
    // The pending messages go first: that step may set beatsAvailable, which is read below to
    // bring back the rows of an earlier hit or keep them hidden.
    case kRowCancel: {
        dropRecordingMessages();
        setParameterQuiet(kMsgCancelRecording, 1.0f);
        showWaitingForTrigger(false);
        const bool beats = beatsAvailable.load(std::memory_order_acquire);
        for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) setRowVisible(row, beats);
        return;
    }
    // Old messages are dropped before the engine is armed; doing it afterwards could discard the
    // new recording's own start message. The break lets the row continue to the special tag and
    // parameter handling.
    case kRowFreeze:
        dropRecordingMessages();
        showWaitingForTrigger(true);
        for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) setRowVisible(row, false);
        if (plug) plug->setParameterFromEditor(kMsgArmRecording, 1.0f);
        break;
    case kRowDropBeat:
    case kRowDropFourBeats:
    case kRowDropReverseBeat:
    case kRowDropFourReverseBeats:
        exportDrop(tag);
        return;
    case kRowAboutClose:
        if (frame) frame->setModalView(nullptr);
        modalPage = -1;
        return;
    default:
        break;
    }
    if (handleSpecialTag(special, control, value)) return;
    const int64_t parameter = boundParameter(tag);
    if (parameter >= 0) editParameter(parameter, value);
}

// The history receives the value read back after the set, so it records what the parameter holds
// and not merely what the control sent.
void CGui::editParameter(int64_t parameter, float value) {
    setParameterAutomated(static_cast<int32_t>(parameter), value);
    recordEditValue(parameter, getParameterValue(static_cast<int32_t>(parameter)));
}

void CGui::beginEdit(int32_t index) {
    beginControlEdit(index);
    const int64_t parameter = boundParameter(index);
    if (parameter >= 0) recordEditBegin(parameter);
}

// A negative index stands for the row edited last; endOpenEdits uses this to close a control edit
// without knowing its row.
void CGui::endEdit(int32_t index) {
    // Buttons end twice per click: the host and the history each see only the end of an open edit.
    const int64_t row = index < 0 ? lastEditedRow : index;
    endControlEdit(index);
    const int64_t parameter = boundParameter(row);
    if (parameter >= 0) recordEditEnd(parameter);
}

namespace {
// The parameter a view reports as edited, or -1 for a control that is no view of the editor.
int64_t viewParameter(CControl* control, CADSHRView* envelope, CParamEqView2* equaliser) {
    if (envelope && control == envelope) {
        int64_t parameter = -1;
        float value = 0.0f;
        envelope->getEditedParameter(parameter, value);
        return parameter;
    }
    if (equaliser && control == equaliser) return equaliser->getEditedParameter();
    return -1;
}
} // namespace

void CGui::controlBeginEdit(CControl* control) {
    const int64_t parameter = viewParameter(control, envelopeView, equaliserView);
    // The range check protects the open-edit flags, which are indexed by parameter; it also drops
    // the -1 of controls that are not views.
    if (parameter >= 0 && parameter < kNumParams) beginViewEdit(parameter);
}

void CGui::controlEndEdit(CControl* control) {
    const int64_t parameter = viewParameter(control, envelopeView, equaliserView);
    if (parameter >= 0 && parameter < kNumParams) endViewEdit(parameter);
}

void CGui::beginViewEdit(int64_t parameter) {
    // Only the host's own parameters get a bracket, and each at most one.
    if (parameter < kHostParameters && !hostEditOpen[parameter]) {
        hostEditOpen[parameter] = true;
        if (fx) fx->beginEdit(static_cast<VstInt32>(parameter));
    }
    // Set for parameters the host does not know too, so that endOpenEdits can find and close every
    // view edit left open.
    viewEditOpen[parameter] = true;
    recordEditBegin(parameter);
}

void CGui::endViewEdit(int64_t parameter) {
    // A second end for the same parameter finds the flag cleared and sends the host nothing, which
    // keeps its begin and end calls paired.
    if (parameter < kHostParameters && hostEditOpen[parameter]) {
        hostEditOpen[parameter] = false;
        if (fx) fx->endEdit(static_cast<VstInt32>(parameter));
    }
    viewEditOpen[parameter] = false;
    recordEditEnd(parameter);
}

// The control edit and the views close their own edits first; the loop then ends whatever view
// brackets are still flagged, so neither host nor history keeps an open one.
void CGui::endOpenEdits() {
    if (editing) endEdit(-1);
    if (envelopeView) envelopeView->endOpenEdits();
    if (equaliserView) equaliserView->endOpenEdits();
    for (int64_t p = 0; p < kNumParams; ++p)
        if (viewEditOpen[p]) endViewEdit(p);
}

void CGui::recordEditBegin(int64_t parameter) {
    if (!frame || !opened.load(std::memory_order_relaxed)) return;
    // Read before the edit changes anything, this is the value the history receives as the step's
    // start.
    const float value = getParameterValue(static_cast<int32_t>(parameter));
    undoHistory.beginEdit(parameter, frame->getTicks(), value);
}

void CGui::recordEditEnd(int64_t parameter) {
    if (!frame || !opened.load(std::memory_order_relaxed)) return;
    undoHistory.endEdit(parameter, frame->getTicks());
    // Ending an edit can change what may be undone or redone, so the buttons are refreshed here
    // and not on each value during a drag.
    updateUndoButtons();
}

void CGui::recordEditValue(int64_t parameter, float value) {
    if (!frame || !opened.load(std::memory_order_relaxed)) return;
    undoHistory.updatePending(parameter, value);
}

// --- undo and redo ---------------------------------------------------------------------------------

void CGui::updateUndoButtons() {
    bool canUndo = false, canRedo = false;
    undoHistory.getFlags(canUndo, canRedo);
    setRowVisible(kRowUndo, canUndo);
    setRowVisible(kRowRedo, canRedo);
}

void CGui::undo() {
    if (!frame || !opened.load(std::memory_order_relaxed)) return;
    // The quiet setter writes no automation; the host is asked once, at the next idle, to refresh.
    if (undoHistory.undo([this](int64_t parameter, float value) {
            setParameterQuiet(static_cast<int32_t>(parameter), value);
        }))
        displayUpdatePending = true;
    updateUndoButtons();
}

void CGui::redo() {
    if (!frame || !opened.load(std::memory_order_relaxed)) return;
    // As in undo, the history hands each value to the quiet setter, and the host refresh is
    // requested only if a step was really redone.
    if (undoHistory.redo([this](int64_t parameter, float value) {
            setParameterQuiet(static_cast<int32_t>(parameter), value);
        }))
        displayUpdatePending = true;
    updateUndoButtons();
}

// --- export ----------------------------------------------------------------------------------------

void CGui::exportDrop(int64_t row) {
    if (!plug || !frame) return;
    // Both variables are read again on each drop, so an exporter kept from an earlier one gets the
    // current values. Either pointer is null when its variable is unset.
    const char* home = std::getenv("HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (!exporter)
        exporter = new CBeatExporter(*plug, home, configHome);
    else
        exporter->setEnvironment(home, configHome);
    // exportBeat fills the path, and the drag starts only when it reports success; a failed export
    // ends without a drag.
    std::string path;
    if (exporter->exportBeat(CBeatExporter::isFourBeatRow(row), CBeatExporter::isReverseRow(row), path))
        CBeatExporter::startDrag(frame, path);
}
