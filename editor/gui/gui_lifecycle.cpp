// Opening and closing the editor, and the pages, bitmaps and attachments they build and tear down.

#include "editor/controls/frame_cm.h"
#include "editor/gui/gui.h"
#include "editor/views/adshr_view.h"
#include "editor/views/param_eq_view.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cfont.h"
#include "platform/gui/iplatformwindow.h"
#include "platform/os/bundle_location.h"
#include "platform/os/font_registration.h"
#include "plugin/param_table.h"
#include "widgets/canimknobzem.h"
#include "widgets/cdropdownbutton.h"
#include "widgets/cdropdownlst.h"
#include "widgets/cled.h"
#include "widgets/cviewcontainer1.h"
#include "widgets/czemtexted.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#ifndef BONGROVE_VENDOR
#define BONGROVE_VENDOR "Bongrove Audio"
#endif
#ifndef BONGROVE_HOMEPAGE
#define BONGROVE_HOMEPAGE ""
#endif
#ifndef BONGROVE_VERSION_MAJOR
// Only the major number is tested, so a build that defines it has to define the minor and patch
// numbers too.
#define BONGROVE_VERSION_MAJOR 1
#define BONGROVE_VERSION_MINOR 0
#define BONGROVE_VERSION_PATCH 0
#endif

using namespace VSTGUI;

namespace {

// The records hold the labels and knobs as their own classes; the containers take views.
VSTGUI::CView* asView(CZemTextEd* label) {
    return label;
}

VSTGUI::CView* asView(CAnimKnobZem* knob) {
    return knob;
}

constexpr const char* kFontProjectLink = "https://github.com/JulietaUla/Montserrat";

struct Tooltip {
    int64_t row;
    const char* text;
};
constexpr Tooltip kTooltips[] = {
    {kRowDropBeat, "Drop a Beat"},
    {kRowDropFourBeats, "Drop four Beats"},
    {kRowDropReverseBeat, "Drop a Reverse Beat"},
    {kRowDropFourReverseBeats, "Drop four Reverse Beats"},
};

// Makes the bundle's font usable by its family name; faces resolved before it was there are dropped.
// A module path too short to hold a bundle is reported on standard output and registers nothing.
void registerEditorFont(const std::string& modulePath) {
    std::string bundle;
    if (!findBundleOrReport(modulePath, bundle)) return;
    std::string path;
    if (!resourcePath(getBundleResourceFolder(), kEditorFontFile, path)) return;
    if (!registerFontFile(path.c_str())) return;
    // The cache is dropped only while the family still resolves to some other face, so openings
    // that already find the font keep their cached faces.
    if (kFontMontserrat9->getResolvedFamily().find(kEditorFontFamily) == std::string::npos)
        CFontDesc::resetFontCache();
}

// Takes the view out of the container that holds it, keeping the caller's reference.
void detachView(CView* view) {
    // A null view or one without a parent is left alone, so callers can pass each field of a
    // record without checking it.
    if (!view) return;
    CView* parent = view->getParentView();
    CViewContainer* container = parent ? parent->asViewContainer() : nullptr;
    if (container && container->isChild(view)) container->removeView(view, false);
}

// Detaches first, because the forget may drop the last reference and the container would be left
// holding a dead pointer.
void release(CView* view) {
    if (!view) return;
    detachView(view);
    view->forget();
}

} // namespace

// --- bitmaps ---------------------------------------------------------------------------------------

void CGui::loadBitmaps() {
    // The slots start as null because the loop below takes a filled slot as already loaded; a
    // repeated call only fills the gaps.
    if (!bitmaps) {
        bitmaps = new CBitmap*[kNumBitmaps];
        for (int i = 0; i < kNumBitmaps; ++i) bitmaps[i] = nullptr;
    }
    for (int i = 0; i < kNumBitmaps; ++i) {
        const BitmapRecord& rec = bitmapTable[i];
        // A record of another kind keeps a null slot, so that slot numbers still match the table's
        // rows.
        if (bitmaps[i] || (rec.kind != 0 && rec.kind != 1)) continue;
        CBitmap* b = new CBitmap(rec.fileName);
        // Every record's second image, at any scale, so that a frame whose scale changes later draws
        // sharp art; its pixels are decoded only when first drawn at twice the scale. A record may name
        // its own file as its second image. The pixels of each file are shared by every editor of the
        // process (CImageStore) and freed when the last one closes.
        if (rec.secondFileName) {
            if (IPlatformBitmap* twice = IPlatformBitmap::createFromResource(rec.secondFileName)) {
                // The factor is set before the image is added, so that the bitmap receives it as a
                // double-resolution picture and not as one twice the size.
                twice->setScaleFactor(2.0);
                b->addBitmap(twice);
                // Gives back the reference that createFromResource returned, now that the bitmap
                // has the image.
                twice->forget();
            }
        }
        bitmaps[i] = b;
    }
}

// Does nothing when called again, because the array pointer is cleared; the next loadBitmaps()
// then starts with a new array.
void CGui::releaseBitmaps() {
    if (!bitmaps) return;
    for (int i = 0; i < kNumBitmaps; ++i)
        if (bitmaps[i]) bitmaps[i]->forget();
    delete[] bitmaps;
    bitmaps = nullptr;
}

CBitmap* CGui::bitmapAt(int64_t index) const {
    if (!bitmaps || index < 0 || index >= kNumBitmaps) return nullptr;
    CBitmap* b = bitmaps[index];
    // A CBitmap object exists even when its file could not be read. Such a bitmap, or one under a
    // pixel in size, is reported as null, so callers need only a null check.
    return b && b->isLoaded() && b->getWidth() >= 1 && b->getHeight() >= 1 ? b : nullptr;
}

CBitmap* CGui::getBitmapByIndex(int64_t index) const {
    return bitmapAt(index);
}

// --- pages -----------------------------------------------------------------------------------------

CViewContainer* CGui::containerOf(int64_t page) const {
    // A negative page number stands for the frame itself; attachControls() draws the same line
    // with rec.page >= 0.
    if (page < 0) return frame;
    return getPage(page);
}

// Needs the bitmaps loaded and backWidth and backHeight set, since page sizes and centring are
// taken from them. Pages left from an earlier call are destroyed first.
void CGui::createPages() {
    if (!frame) return;
    destroyPages();
    pageCount = kNumPages;
    pages = new CViewContainer1*[kNumPages];
    pageBuilt = new bool[kNumPages];
    for (int p = 0; p < kNumPages; ++p) {
        const PageRow& row = pageTable[p];
        CBitmap* bitmap = bitmapAt(row.bitmap);
        CRect r(row.x, row.y, row.x + row.w, row.y + row.h);
        const CCoord bw = bitmap ? bitmap->getWidth() : 0;
        const CCoord bh = bitmap ? bitmap->getHeight() : 0;
        // Two negative coordinates ask for centring on the background: a 400 by 300 bitmap on 970
        // by 320 lands at left 285, top 10.
        if (row.x < 0 && row.y < 0) {
            const CCoord left = std::trunc((backWidth - bw) / 2);
            const CCoord top = std::trunc((backHeight - bh) / 2);
            r = CRect(left, top, left + bw, top + bh);
        } else if (row.w <= 0 || row.h <= 0) {
            // A size of 0 or less takes the bitmap's, so the main page's row of 0, 0, -1, -1
            // covers the whole background image.
            r = CRect(row.x, row.y, row.x + bw, row.y + bh);
        }
        CViewContainer1* page = new CViewContainer1(r, frame, bitmap);
        page->setBackgroundColor(CColor(111, 111, 111, 0));
        page->transparent = row.flag == 1;
        pages[p] = page;
        pageBuilt[p] = true;
    }
}

void CGui::destroyPages() {
    if (pages) {
        for (int64_t p = 0; p < pageCount; ++p) {
            CViewContainer1* page = pages[p];
            if (!page) continue;
            // The children are let go without being forgotten: controls are released later by
            // discardRow() and the two graph views by close(), and forgetting them here would
            // release them twice.
            page->removeAll(false);
            page->close();
            page->forget();
            pages[p] = nullptr;
        }
    }
    // Deleting a null array is harmless, so this also works before any page has been created, as
    // on the first createPages().
    delete[] pages;
    pages = nullptr;
    delete[] pageBuilt;
    pageBuilt = nullptr;
    pageCount = 0;
}

// Leaves at most one page in the frame besides a modal one. A page number without a page hides the
// others and shows nothing.
void CGui::showPage(int64_t page) {
    if (!frame) return;
    CViewContainer1* shown = getPage(page);
    for (int64_t p = 0; p < pageCount; ++p) {
        CViewContainer1* other = pages[p];
        // The modal view is left in the frame, because it is opened and closed through
        // showModalPage() and not by switching pages.
        if (!other || other == shown || other == frame->getModalView()) continue;
        // Removed without a forget, so that the page survives and can be shown again.
        if (frame->isChild(other)) frame->removeView(other, false);
    }
    if (!shown || frame->isChild(shown)) return;
    // Beneath the frame's own children (undo, redo, the about button) and the modal view.
    frame->addView(shown);
    frame->changeViewZOrder(shown, 0);
}

// --- attaching -------------------------------------------------------------------------------------

void CGui::attachControls() {
    if (!controls) return;
    // Views are added in row order, so a later row lies over an earlier one. The meter of row 18
    // depends on this, being at the same place as its background in row 17.
    for (int64_t row = 0; row < kNumControlRows; ++row) {
        CControl* control = controls[row];
        if (!control) continue;
        const ControlRecord& rec = records[row];
        CViewContainer* container = containerOf(rec.page);
        if (!container) continue;
        const int64_t kind = rec.kind;
        const bool onPage = rec.page >= 0;
        // The range test relies on the group kinds being numbered consecutively; a new group kind
        // has to be placed between these two.
        CLed* group = (kind >= kKindLedGroup && kind <= kKindButtonGroupMomentary) ? dynamic_cast<CLed*>(control)
                                                                                   : nullptr;
        // A page is the second container, the frame the first.
        if (group) group->addFlaggedChildViews(onPage ? nullptr : container, onPage ? container : nullptr);
        CDropdownLst* dropdown = (kind == kKindDropdown || kind == kKindDropdownButton || kind == kKindDropdownEdit)
                                     ? dynamic_cast<CDropdownLst*>(control)
                                     : nullptr;
        // On a page the button goes in before its list and so lies beneath it; on the frame it is
        // added after the list, further down.
        if (dropdown && onPage && dropdown->getButton()) container->addView(dropdown->getButton());
        container->addView(control);
        if (rec.valueLabel) container->addView(asView(rec.valueLabel));
        if (rec.nameLabel) container->addView(asView(rec.nameLabel));
        // The group's remaining children follow the group control itself. A kKindButtonGroup on
        // the frame is left out of this step.
        if (group && (kind != kKindButtonGroup || onPage)) group->addChildViews(container, nullptr);
        // Lists on the frame get popup mode 0 and plain drop-downs on a page mode 1; the button
        // and edit kinds on a page keep the mode they already have.
        if (dropdown && !onPage) {
            dropdown->setPopupMode(0);
            if (dropdown->getButton()) container->addView(dropdown->getButton());
        } else if (dropdown && kind == kKindDropdown) {
            dropdown->setPopupMode(1);
        }
    }
}

// Only takes the views out of their containers and gives up no reference. The controls stay usable
// until forgetControls(), which makes it possible to destroy the pages in between.
void CGui::detachControls() {
    if (!controls) return;
    for (int64_t row = 0; row < kNumControlRows; ++row) {
        detachView(controls[row]);
        const ControlRecord& rec = records[row];
        detachView(asView(rec.valueLabel));
        detachView(asView(rec.nameLabel));
        detachView(asView(rec.overlayView));
    }
}

// Releases all that a row owns and clears its pointers, so discarding the same row twice is
// harmless.
void CGui::discardRow(int64_t row) {
    if (!isRow(row) || !records) return;
    ControlRecord& rec = records[row];
    CControl* control = controls ? controls[row] : nullptr;
    // Group children and the drop-down's button are reached through the control, so they have to
    // be released while it still exists.
    if (control && rec.kind >= kKindLedGroup && rec.kind <= kKindButtonGroupMomentary)
        if (CLed* group = dynamic_cast<CLed*>(control))
            for (int64_t i = 0; i < group->getNumChildren(); ++i) release(group->getChild(i));
    if (control && rec.kind >= kKindDropdown && rec.kind <= kKindDropdownDisplay)
        if (CDropdownLst* dropdown = dynamic_cast<CDropdownLst*>(control)) release(dropdown->getButton());
    release(asView(rec.valueLabel));
    release(asView(rec.nameLabel));
    release(asView(rec.overlayView));
    rec.valueLabel = nullptr;
    rec.nameLabel = nullptr;
    rec.overlayView = nullptr;
    rec.hoverable = false;
    // Released last, after everything that was looked up through it.
    release(control);
    if (controls) controls[row] = nullptr;
}

void CGui::forgetControls() {
    if (controls)
        for (int64_t row = 0; row < kNumControlRows; ++row) discardRow(row);
    // The array goes only after the loop, because discardRow() reads and clears its slots.
    delete[] controls;
    controls = nullptr;
}

// A row without a control is ignored, so callers may name rows that were never created.
void CGui::setRowVisible(int64_t row, bool visible) {
    if (CControl* c = getControl(row)) c->setVisible(visible);
}

// The label, the cancel button and the walking dots make up one display and are switched together.
void CGui::showWaitingForTrigger(bool show) {
    setRowVisible(kRowWaitingLabel, show);
    setRowVisible(kRowCancel, show);
    setRowVisible(kRowDotWalk, show);
}

// --- about box ------------------------------------------------------------------------------------

void CGui::buildAboutBox() {
    CBitmap* about = bitmapAt(kBmpAbout);
    // Without its bitmap the about box is left out, and the editor still opens.
    if (!about || !frame) return;
    createAboutBox(frame->getViewSize(), about, nullptr, CRect(0, 0, 0, 0));
    if (!aboutView) return;

    const CColor text(38, 42, 53, 255);
    const CColor link(8, 66, 255, 255);
    char line[128];
    // With the default numbers this reads "version: 1.0.0".
    std::snprintf(line, sizeof(line), "version: %d.%d.%d", BONGROVE_VERSION_MAJOR, BONGROVE_VERSION_MINOR,
                  BONGROVE_VERSION_PATCH);
    addAboutText(line, nullptr, CRect(300, 255, 700, 270), text, kFontMontserrat11);
    addAboutText("about bongrove:", nullptr, CRect(300, 47, 700, 68), text, kFontMontserrat28);

    addAboutText("Sound and editor", nullptr, CRect(300, 88, 700, 104), text, kFontMontserrat11);
    const char* homepage = BONGROVE_HOMEPAGE;
    // With a homepage the vendor's name becomes a link, drawn in the link colour with a clickable
    // area over it; otherwise it is plain text in the same place.
    if (homepage[0]) {
        std::snprintf(line, sizeof(line), "&%s", BONGROVE_VENDOR);
        addAboutText(line, nullptr, CRect(300, 106, 700, 122), link, kFontMontserrat11);
        addAboutLink(CRect(300, 106, 390, 122), homepage);
    } else {
        addAboutText(BONGROVE_VENDOR, nullptr, CRect(300, 106, 700, 122), text, kFontMontserrat11);
    }

    addAboutText("Font", nullptr, CRect(300, 142, 700, 158), text, kFontMontserrat11);
    addAboutText("&Montserrat, SIL Open Font License 1.1", nullptr, CRect(300, 160, 700, 176), link,
                 kFontMontserrat11);
    // The clickable area covers only the first 180 of the line's 400 pixels, so the space to the
    // right of the text does not react.
    addAboutLink(CRect(300, 160, 480, 176), kFontProjectLink);

    addAboutText("Made with STK and cairo", nullptr, CRect(300, 196, 700, 212), text, kFontMontserrat11);
}

// --- open and close --------------------------------------------------------------------------------

bool CGui::open(void* ptr) {
    // Comes before anything that draws or measures text, so that the editor's fonts resolve to the
    // bundled file.
    registerEditorFont(hasModulePath ? modulePath : ownModulePath());
    AEffGUIEditor::open(ptr); // closes an editor that is still open
    settleScaleFactor();
    loadBitmaps();
    // The background is the one picture the editor cannot do without, as its size becomes the
    // editor's. On failure the bitmaps are released and the base class is closed again before
    // returning.
    if (!bitmapAt(kBmpBack)) {
        releaseBitmaps();
        AEffEditor::close();
        return false;
    }
    backWidth = std::floor(bitmaps[kBmpBack]->getWidth());
    backHeight = std::floor(bitmaps[kBmpBack]->getHeight());
    const CRect editorRect(0, 0, backWidth, backHeight);
    const float scale = scaleFactor;

    // The frame starts offscreen so that its window is made at the final scale.
    CFrameCM* f = new CFrameCM(editorRect, nullptr, this);
    f->setScaleFactor(scale);
    // Without a parent window the frame stays offscreen, and the rest of the opening runs the same
    // way.
    if (ptr) {
        PlatformWindowFactory makeWindow = getPlatformWindowFactory();
        IPlatformWindow* window = makeWindow ? makeWindow(f, ptr, editorRect) : nullptr;
        if (!window) {
            // The frame member is not yet set here, so this local reference has to be given up by
            // hand, and before the bitmaps.
            f->forget();
            releaseBitmaps();
            AEffEditor::close();
            return false;
        }
        f->setPlatformWindow(window);
    }
    frame = f;
    frame->setBackground(bitmaps[kBmpBack]);

    // The order matters: attaching needs both the pages and the controls, and createViews() adds
    // its views to page 0.
    createPages();
    createControls();
    attachControls();
    createViews();

    buildAboutBox();
    // The drop and replay rows are numbered consecutively, so one loop hides them all at the
    // start.
    for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) setRowVisible(row, false);
    frame->enableTooltips(true);
    // The attribute's size counts the terminator, so "Drop a Beat" is stored as 12 bytes. Rows
    // without a control are skipped.
    for (const Tooltip& t : kTooltips)
        if (CControl* c = getControl(t.row))
            c->setAttribute(kCViewTooltipAttribute, static_cast<uint32_t>(std::strlen(t.text) + 1), t.text);
    setRowVisible(kRowBandInfo, false);
    setKnobMode(2);
    setRowVisible(kRowUndo, false);
    setRowVisible(kRowRedo, false);
    // From here on values from other threads are stored and applied by this thread's idle.
    pendingParameters.setOwnerThread(std::this_thread::get_id());
    // Drops whatever was stored before this opening, while opened is still false.
    pendingParameters.clear();
    // Set only when the controls and views exist. The release store makes that work visible to a
    // thread that reads the flag with acquire.
    opened.store(true, std::memory_order_release);
    showPage(0);
    setParameterQuiet(kMsgAskFrozen, 1.0f); // the engine answers with kMsgFrozenReady when a hit is frozen
    syncAllParameters();
    setParameterQuiet(kMsgAskBeatRatio, 1.0f); // and with kMsgBeatRatio, the beat length
    showWaitingForTrigger(false);
    setRowVisible(kRowRecordingLabel, false);
    return true;
}

namespace {

// A ViewPlace holds edges and not a size: 58, 80, 359, 190 is a view 301 wide and 110 high.
CRect rectOf(const ViewPlace& v) {
    return CRect(static_cast<CCoord>(v.left), static_cast<CCoord>(v.top), static_cast<CCoord>(v.right),
                 static_cast<CCoord>(v.bottom));
}

} // namespace

void CGui::createViews() {
    CViewContainer1* page = nullptr;
    page = getPage(0);
    // Without a main page both view pointers stay null, which close() allows for.
    if (!page) return;
    CADSHRView* envelope = new CADSHRView(rectOf(layout::kEnvelopeViewPlace), 10, CColor(216, 216, 216, 255),
                                          CColor(111, 111, 111, 255), CColor(0, 0, 0, 0));
    envelope->setBaseIndex(kAttack);
    envelope->setListener(this);
    envelope->setMarkerColour(CColor(216, 216, 216, 255));
    envelope->setColour(CColor(255, 255, 255, 77), true);
    page->addView(envelope);
    page->changeViewZOrder(envelope, 50);
    // Kept because close() gives up this reference itself, after destroyPages() has emptied the
    // page without forgetting its children.
    envelopeView = envelope;
    CParamEqView2* equaliser = new CParamEqView2(
        CFrequencyRange{static_cast<int64_t>(kEqMinFrequency), static_cast<int64_t>(kEqMaxFrequency), 10},
        rectOf(layout::kEqualiserViewPlace), this, kNumEqBands, kTagEqualiserView, kFirstEqParam, nullptr,
        bitmapAt(kBmpEqHandle), CColor(8, 66, 137, 0), CColor(216, 216, 216, 255), layout::kAccentColour);
    equaliser->setFillColour(CColor(255, 255, 255, 77), true);
    page->addView(equaliser);
    page->changeViewZOrder(equaliser, 50);
    equaliserView = equaliser;
    // Band 1 a low shelf, bands 2 to 5 bells.
    equaliser->setParam(eqParam(0, CParamEq::kState), stepValue(CFilterShape::kLowShelf));
    for (int64_t band = 1; band < kNumEqBands; ++band)
        equaliser->setParam(eqParam(band, CParamEq::kState), stepValue(CFilterShape::kBell));
    equaliser->setDoubleClickEdit(false);
}

void CGui::close() {
    // A drag still running keeps a host gesture and an undo entry open: both are ended first.
    if (opened.load(std::memory_order_acquire) && frame) endOpenEdits();
    // Cleared before anything is torn down, so that the flag never reads true while the controls
    // are being released.
    opened.store(false, std::memory_order_release);
    pendingParameters.clear();
    // Remembered now because the frame pointer is cleared before the bitmaps are released at the
    // end.
    const bool hadFrame = frame != nullptr;
    if (frame) {
        // The modal view may be one of the pages destroyed below, so the frame has to let go of it
        // first.
        frame->setModalView(nullptr);
        // The controls leave their containers, then the pages go, and only then are the controls
        // released, so no page holds a control that is gone.
        detachControls();
        destroyPages();
        forgetControls();
    }
    CZemEditor::close();
    if (frame) {
        CFrame* f = frame;
        // Cleared before the forget, so that code running while the frame is destroyed finds no
        // frame and returns early.
        frame = nullptr;
        f->forget();
    }
    gangLeader = nullptr;
    // The page let go of these views without forgetting them, so their references are given up
    // here.
    if (envelopeView) envelopeView->forget();
    envelopeView = nullptr;
    if (equaliserView) equaliserView->forget();
    equaliserView = nullptr;
    for (bool& open : viewEditOpen) open = false;
    modalPage = -1;
    // Comes after the frame and views, which draw with these bitmaps. Without a frame there is
    // nothing to do, as a failed open() has already released them.
    if (hadFrame) releaseBitmaps();
    scaleSettled = false; // the next opening settles the factor again
}
