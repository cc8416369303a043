/*
 * Joins a table of control rows to the plug-in: values go through the SDK effect or the editor
 * link, while idle, edit and special-tag calls keep the hover, gesture and about-box state. Each
 * idle polls the pointer and then sends at most one display refresh for the quiet changes
 * collected since the last flush. beginControlEdit and endControlEdit pair the host's edit
 * brackets per parameter, and close ends those still open before the base class closes. The pages,
 * controls and records arrays start null, so the code that walks them tests them first.
 */
#include "editor/gui/zem_editor.h"

#include "editor/gui/gui_tables.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"
#include "platform/gui/ckickbutton.h"
#include "platform/os/url_opener.h"
#include "platform/vst/audio_effect_x.h"
#include "plugin/editor_link.h"
#include "widgets/caboutview.h"
#include "widgets/cbmpfont.h"
#include "widgets/clst.h"
#include "widgets/cviewcontainer1.h"

#include <cmath>

using namespace VSTGUI;

// --- CTagList ------------------------------------------------------------------------------------

CTagList::~CTagList() {
    // Iteratively, so that a long chain cannot exhaust the stack.
    CTagList* node = next;
    next = nullptr;
    while (node) {
        CTagList* following = node->next;
        // Cut off before the delete, so that the node's own destructor finds no successor and the
        // recursion stays one level deep.
        node->next = nullptr;
        delete node;
        node = following;
    }
}

// On an empty list, appending 4 and then 9 puts 4 in the head and 9 in a new node: the added node
// starts at -1, and the next pass of the loop fills it. A negative value would leave its node
// counted as empty, so values must be 0 or more.
void CTagList::append(int64_t v) {
    CTagList* node = this;
    for (;;) {
        if (node->value < 0) {
            node->value = v;
            return;
        }
        if (!node->next) {
            CTagList* added = new CTagList;
            added->previous = node;
            node->next = added;
        }
        node = node->next;
    }
}

// --- CZemEditor ----------------------------------------------------------------------------------

CZemEditor::CZemEditor(AudioEffectX* effect, int64_t controlRows)
    : AEffGUIEditor(effect), fx(effect), plug(dynamic_cast<IPlugEditorLink*>(effect)),
      controlCount(controlRows > 0 ? controlRows : 0) {
    rowParameters = new int64_t[static_cast<size_t>(controlCount > 0 ? controlCount : 1)];
    // -1 leaves the row unbound: boundParameter answers -1 for it, and its edits send nothing to
    // the host.
    for (int64_t i = 0; i < controlCount; ++i) rowParameters[i] = -1;
    urlOpener = [](const char* url) { openUrl(url); };
}

CZemEditor::~CZemEditor() {
    // This class deletes the array, so whoever sets it must allocate it with new[]. The pages,
    // pageBuilt and controls arrays are not released here.
    delete[] records;
    records = nullptr;
    delete[] rowParameters;
    rowParameters = nullptr;
    // The kNumTagLists tag lists go with the object, last to first, then the binding.
}

int64_t CZemEditor::boundParameter(int64_t row) const {
    if (!isRow(row)) return -1;
    const int64_t p = rowParameters[row];
    return p >= 0 && p < kNumTagLists ? p : -1;
}

// Serves the pointer by precedence. A hovered list that tracks it ends the tick; during an edit or
// while the about box is open, only the last edited row is reported; otherwise the search ends at
// the first hoverable row under the pointer that onHoverControl accepts, and row -1 is reported if
// there is none.
void CZemEditor::idleTick() {
    if (!frame) return;
    CPoint where;
    frame->getCurrentMouseLocation(where);
    if (hoveredList) {
        if (CLst* list = dynamic_cast<CLst*>(hoveredList)) {
            if (list->trackMouse(where.x, where.y)) return;
        }
    }
    if (editing || !aboutClosed) {
        if (isRow(lastEditedRow) && records && records[lastEditedRow].hoverable)
            onHoverControl(lastEditedRow, true);
        return;
    }
    if (records && controls) {
        for (int64_t row = 0; row < controlCount; ++row) {
            const ControlRecord& rec = records[row];
            if (!rec.hoverable || rec.kind == kKindHSliderGang || !controls[row]) continue;
            CRect r = controls[row]->getViewSize();
            // Controls on a page are placed relative to it: with the page's left edge at 200, a
            // control at 10 is tested at 210. Page -1 needs no shift, and rows of a page that is
            // not built are passed over.
            if (rec.page >= 0) {
                if (rec.page >= pageCount || !pageBuilt || !pageBuilt[rec.page] || !pages || !pages[rec.page])
                    continue;
                const CRect& pr = pages[rec.page]->getViewSize();
                r.offset(pr.left, pr.top);
            }
            // The right and bottom edges count as outside, so two controls that touch never both
            // contain the pointer.
            if (r.left <= where.x && where.x < r.right && r.top <= where.y && where.y < r.bottom) {
                if (onHoverControl(row, false)) return;
            }
        }
    }
    onHoverControl(-1, false);
}

void CZemEditor::callSpareHook() {
    if (plug) plug->spareHook1();
}

void CZemEditor::setParameterAutomated(int32_t index, float value) {
    if (index >= 0 && index < kHostParameters) {
        if (fx) fx->setParameterAutomated(index, value);
        return;
    }
    setParameterQuiet(index, value);
    // Only stored parameters ask for a refresh; any other index is just handed to the link.
    if (index >= 0 && index < kNumTagLists) displayUpdatePending = true;
}

void CZemEditor::setParameterQuiet(int32_t index, float value) {
    if (plug) plug->setParameterFromEditor(index, value);
}

float CZemEditor::getParameterValue(int32_t index) {
    return plug ? plug->getParameterForEditor(index) : 0.f;
}

void CZemEditor::getParameterDisplay(int32_t index, char* text) {
    if (!text) return;
    // Emptied first, so that the caller gets an empty string when there is no link.
    text[0] = 0;
    if (plug) plug->getParameterDisplay(index, text);
}

void CZemEditor::setProgram(int32_t program) {
    if (fx) fx->setProgram(program);
}

// Accepts every row, so idleTick stops at the first hit; an override that answers false lets the
// search go on to the next row.
bool CZemEditor::onHoverControl(int64_t, bool) {
    return true;
}

void CZemEditor::flushDisplayUpdate() {
    if (!displayUpdatePending) return;
    // Cleared before the call, so that a quiet change made during the refresh raises the flag
    // again for the next flush.
    displayUpdatePending = false;
    if (fx) fx->updateDisplay();
}

void CZemEditor::close() {
    if (aboutView) {
        // The box must leave the frame before the editor gives up its reference to it.
        if (frame && frame->getModalView() == aboutView) frame->setModalView(nullptr);
        aboutView->forget();
    }
    aboutView = nullptr;
    endOpenHostEdits();
    flushDisplayUpdate();
    forgetCloseState();
    AEffGUIEditor::close();
}

void CZemEditor::forgetCloseState() {
    hoveredList = nullptr;
    editing = false;
    lastEditedRow = 0;
    aboutClosed = true;
    if (records) {
        // Only the view pointers are dropped; hoverable, kind and page stay as they were.
        for (int64_t i = 0; i < controlCount; ++i) {
            records[i].valueLabel = nullptr;
            records[i].nameLabel = nullptr;
            records[i].overlayView = nullptr;
        }
    }
}

void CZemEditor::idle() {
    AEffGUIEditor::idle();
    if (frame) idleTick();
    flushDisplayUpdate();
}

bool CZemEditor::onKeyDown(::VstKeyCode& keyCode) {
    return AEffGUIEditor::onKeyDown(keyCode);
}

bool CZemEditor::onKeyUp(::VstKeyCode& keyCode) {
    return AEffGUIEditor::onKeyUp(keyCode);
}

void CZemEditor::openURL(const char* url) {
    if (url && url[0] && urlOpener) urlOpener(url);
}

void CZemEditor::createAboutBox(const CRect& frameRect, CBitmap* aboutBitmap, CBitmap* buttonBitmap,
                                const CRect& buttonRect) {
    if (!frame || !aboutBitmap) return;
    if (aboutView) {
        aboutView->forget();
        aboutView = nullptr;
    }
    const CCoord bw = aboutBitmap->getWidth();
    const CCoord bh = aboutBitmap->getHeight();
    // Centres the box on whole pixels: a bitmap 301 high in a frame 600 high gives 149.5, cut to
    // 149.
    const CCoord left = std::trunc((frameRect.getWidth() - bw) / 2);
    const CCoord top = std::trunc((frameRect.getHeight() - bh) / 2);
    aboutView = new CAboutView(CRect(left, top, left + bw, top + bh), this, aboutBitmap);
    aboutView->setTags(kTagCloseAbout, kTagAboutLink);

    CRect r = buttonRect;
    if (buttonBitmap) {
        // The button takes the bitmap's full width but half its height, so a bitmap 40 high gives
        // a button 20 high, and that height is also passed on as the height of one image. The
        // right and bottom of buttonRect count only without a bitmap.
        r = CRect(buttonRect.left, buttonRect.top, buttonRect.left + buttonBitmap->getWidth(),
                  buttonRect.top + std::trunc(buttonBitmap->getHeight() / 2));
    }
    frame->addView(new CKickButton(r, this, kTagOpenAbout, r.getHeight(), buttonBitmap, CPoint(0, 0)));
}

void CZemEditor::createAboutBoxById(const CRect& frameRect, int64_t aboutBitmap, int64_t buttonBitmap, CCoord x,
                                    CCoord y) {
    CBitmap* about = getBitmapByIndex(aboutBitmap);
    CBitmap* button = getBitmapByIndex(buttonBitmap);
    if (!about || !button) return;
    // A rectangle without size is enough, since createAboutBox takes the size from the button
    // bitmap.
    createAboutBox(frameRect, about, button, CRect(x, y, x, y));
}

void CZemEditor::addAboutText(const char* text, CBmpFont* font, const CRect& rect, const CColor& colour,
                              CFontRef fontRef) {
    // Text is dropped while there is no about view, so createAboutBox has to run first; the same
    // holds for links.
    if (aboutView && text) aboutView->addText(text, font, rect, colour, fontRef);
}

void CZemEditor::addAboutLink(const CRect& rect, const char* link) {
    if (aboutView && link) aboutView->addLink(rect, link);
}

// Only the open tag answers at once. The link and close tags do their work and then go on to the
// marker tests, so with an ordinary value they answer false.
bool CZemEditor::handleSpecialTag(int64_t tag, CControl* control, float value) {
    if (tag == kTagOpenAbout && aboutView && frame) {
        if (frame->getModalView() != aboutView) {
            // The box takes the place of any other modal view.
            if (frame->getModalView()) {
                frame->setModalView(nullptr);
                modalViewEnded();
            }
            frame->setModalView(aboutView);
        }
        aboutView->setDirty(true);
        aboutClosed = false;
        return true;
    }
    if (tag == kTagAboutLink && aboutView) openURL(aboutView->getClickedLink());
    if (tag == kTagCloseAbout) {
        if (frame) {
            frame->setModalView(nullptr);
            frame->setDirty(true);
            modalViewEnded();
        }
        aboutClosed = true;
    }
    if (value == CLst::kMarkerClosed) {
        if (frame)
            if (CViewContainer1* page = dynamic_cast<CViewContainer1*>(frame->getModalView()))
                page->trackedControl = nullptr;
        hoveredList = nullptr;
        return true;
    }
    if (value == CLst::kMarkerOpen) {
        // Only a list control has a pop-up to close or a pointer to track; a marker from any other
        // control is still dealt with.
        CLst* list = dynamic_cast<CLst*>(control);
        if (!list) return true;
        if (hoveredList && hoveredList != control)
            if (CLst* old = dynamic_cast<CLst*>(hoveredList)) old->closePopup();
        // Set after the old pop-up is closed, so that a closed marker arriving during that call
        // cannot clear the new list.
        hoveredList = control;
        if (frame)
            if (CViewContainer1* page = dynamic_cast<CViewContainer1*>(frame->getModalView()))
                page->trackedControl = control;
        return true;
    }
    return false;
}

void CZemEditor::beginControlEdit(int64_t row) {
    // The edit state is set even for a row without a host parameter, because idleTick relies on it
    // for every kind of row.
    editing = true;
    lastEditedRow = row;
    const int64_t p = boundParameter(row);
    // The host hears only of its own parameters, and of each at most one open bracket.
    if (p < 0 || p >= kHostParameters || hostEditOpen[p]) return;
    // Brackets are kept per parameter, not per row: if two rows share a parameter, the second
    // begin sends nothing and the first end closes the bracket.
    hostEditOpen[p] = true;
    if (fx) fx->beginEdit(static_cast<VstInt32>(p));
}

void CZemEditor::endControlEdit(int64_t row) {
    if (row < 0) row = lastEditedRow;
    editing = false;
    const int64_t p = boundParameter(row);
    // An end without an open bracket stops here, so a repeated end never reaches the host.
    if (p < 0 || p >= kHostParameters || !hostEditOpen[p]) return;
    hostEditOpen[p] = false;
    if (fx) fx->endEdit(static_cast<VstInt32>(p));
}

void CZemEditor::endOpenHostEdits() {
    for (int32_t p = 0; p < kHostParameters; ++p) {
        if (!hostEditOpen[p]) continue;
        // Cleared before the host is told, so that an endControlEdit arriving during the call does
        // not end the same bracket twice.
        hostEditOpen[p] = false;
        if (fx) fx->endEdit(p);
    }
}
