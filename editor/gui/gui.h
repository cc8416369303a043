// The plug-in's editor: built from the tables of editor/gui/gui_layout.h. The plug-in creates it once and
// keeps it for its whole life; the host opens and closes the window any number of times, and
// everything visible (frame, pages, controls, about box, bitmaps) exists only while it is open.
//
// Files: gui.cpp (construction, the scale factor and the editor's rectangle), gui_params.cpp (the
// parameter and message path, the controls' and views' reports and edits, undo and redo, the export
// drop), gui_lifecycle.cpp (opening, closing, pages, bitmaps, attaching), gui_helpers.cpp (operations
// the layout does not call), gui_layout.h (the tables), gui_factory.cpp and gui_factory_*.cpp (the
// control factory), gui_fonts.cpp (the editor's fonts), pending_parameters.cpp (values
// handed over from other threads), undo_history.cpp (the undo ring).
#pragma once

#include "editor/gui/gui_layout.h"
#include "editor/gui/pending_parameters.h"
#include "editor/gui/undo_history.h"
#include "editor/gui/zem_editor.h"
#include "platform/gui/cfileselector.h"
#include "plugin/editor_link.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CADSHRView;
class CBeatExporter;
class CParamEqView2;
class CHSlider;
class CTextResource;

namespace VSTGUI {
class CBitmap;
class CTextEdit;
}

// The editor's own colour and fonts: constant-initialised, never deleted.
constexpr VSTGUI::CColor kEditorGrey(112, 112, 112, 255);
extern const VSTGUI::CFontRef kFontArial16;
extern const VSTGUI::CFontRef kFontMontserrat9;
extern const VSTGUI::CFontRef kFontMontserrat11;
extern const VSTGUI::CFontRef kFontMontserrat28;

// The font file of the bundle and its family name.
extern const char* const kEditorFontFile;   // "Montserrat-Medium.ttf"
extern const char* const kEditorFontFamily; // "Montserrat"

// A request of chooseFiles: mode 1 saves, 2 opens several files, anything else opens one.
struct CFileRequest {
    int32_t mode = 0;
    std::string title;
    std::string initialFolder;
    std::vector<VSTGUI::CFileExtension> extensions;
    std::string path;               // the one chosen file
    std::vector<std::string> paths; // two or more chosen files (at most 100)
};

class CGui : public CZemEditor, public IEditorParameters {
public:
    // --- tables (editor/gui/gui_layout.h) ---
    static constexpr const ControlRow (&controlTable)[kNumControlRows] = layout::controlTable;
    static constexpr const LedGroupRow (&ledGroupTable)[kNumLedGroupRows] = layout::ledGroupTable;
    static constexpr const DropdownStyleRow (&dropdownStyleTable)[kNumDropdownStyleRows] =
        layout::dropdownStyleTable;
    static constexpr const BitmapRecord (&bitmapTable)[kNumBitmapRecords] = layout::bitmapTable;
    static constexpr const PageRow (&pageTable)[kNumPages] = layout::pageTable;
    static constexpr const char* const (&menuStrings)[kNumMenuStrings] = layout::menuStrings;
    static constexpr const MenuRow (&menuTable)[kNumMenus] = layout::menuTable;

    explicit CGui(AudioEffectX* effect);
    ~CGui() override;

    // --- the host's editor calls ---
    // The window's size in pixels times the scale factor: before the first open the tables' size of
    // back.png (no picture is read for it), from then on the size of the back.png that was loaded.
    bool getRect(ERect** ppRect) override;
    // Without a parent the frame is offscreen (tests, tools) and open answers true; with a parent, false
    // when no window came or back.png is missing, and then nothing is left built.
    bool open(void* ptr) override;
    void close() override;
    void idleTick() override;
    bool onHoverControl(int64_t row, bool editing) override;

    // --- the parameter and message path (gui_params.cpp) ---
    // Every parameter and message for the editor, on any thread. The user-interface thread acts at
    // once. Other threads only store the value and idle applies it; kMsgRecordingFinished also raises
    // freezeDone.
    void setParameter(int32_t index, float value) override;
    // The thread that opened the editor, while it is open.
    bool isEditorThread() const override;
    // Applies the stored values, then the base's idle (events, redraw) and the idle tick.
    void idle() override;
    void valueChanged(VSTGUI::CControl* control) override;
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;
    void recordEditBegin(int64_t parameter);
    void recordEditEnd(int64_t parameter);
    void recordEditValue(int64_t parameter, float value);
    void setKnobsEnabled(bool enable);
    void showBandInfo(int64_t band, bool show);
    void syncAllParameters();
    void undo();
    void redo();

    // --- further operations (gui_helpers.cpp); the layout uses none of them ---
    static float quantiseValue(float v);
    void redrawFrame();
    static const char* sanitizeNumber(const char* text);
    static float percentTextToValue(VSTGUI::CTextEdit* field);
    static float gainTextToValue(VSTGUI::CTextEdit* field, bool big);
    const char* formatControlValue(int64_t row);
    bool setKnobAnimated(int64_t row, bool on);
    void showModalPage(int64_t page);
    int32_t chooseFiles(CFileRequest& request);

    // --- building and tearing down ---
    void createControls();
    // Builds control row `row` from its fields (the control table's row, or any other).
    void createControl(int64_t row, const ControlRow& fields);
    CZemTextEd* createKnobLabel(const VSTGUI::CRect& rect);
    // The bitmap records' images, each with its double-resolution image (scale 2) when that file is a
    // PNG; the first image is decoded now, the second when first drawn at twice the scale.
    void loadBitmaps();
    void releaseBitmaps();
    void createPages();
    void destroyPages();
    void attachControls();
    void detachControls();
    void forgetControls();
    // Takes the row's control, labels and extra views out of their containers and releases them.
    void discardRow(int64_t row);
    void showPage(int64_t page);
    void showWaitingForTrigger(bool show);

    // --- scale ---
    // The factor of platform/os/display_scale.h, with the host's request. Settled while the editor is
    // closed: at each open, and at a getRect before it when none was settled since the last close or a
    // host's request came since; an open editor keeps its factor. Only on the user-interface thread: the
    // display query opens an X connection, which must not happen on the thread that constructs the plug-in.
    float getScaleFactor();
    // Fixes the factor for good (tests and tools); 1 or 2.
    void setScaleFactor(float factor);
    // The module path whose bundle the opening looks for (tests; by default the module's own file).
    void setModulePath(const std::string& path) {
        modulePath = path;
        hasModulePath = true;
    }
    VSTGUI::CRect scaleRect(const VSTGUI::CRect& r);
    VSTGUI::CPoint scalePoint(const VSTGUI::CPoint& p);

    // --- state, read by tests and tools ---
    bool isOpened() const { return opened.load(std::memory_order_acquire); }
    const CUndoHistory& getUndoHistory() const { return undoHistory; }
    CADSHRView* getEnvelopeView() const { return envelopeView; }
    CParamEqView2* getEqualiserView() const { return equaliserView; }
    bool isFreezeDone() const { return freezeDone.load(std::memory_order_acquire); }
    bool areBeatsAvailable() const { return beatsAvailable.load(std::memory_order_acquire); }
    int64_t getModalPage() const { return modalPage; }
    VSTGUI::CBitmap* getBitmapByIndex(int64_t index) const override;
    CViewContainer1* getPage(int64_t page) const {
        return pages && page >= 0 && page < pageCount ? pages[page] : nullptr;
    }
    CHSlider* getGangLeader() const { return gangLeader; }
    // back.png's size in frame units: the tables' until an open has loaded it.
    VSTGUI::CCoord getBackWidth() const { return backWidth; }
    VSTGUI::CCoord getBackHeight() const { return backHeight; }
    CTextResource* getResource(int64_t index) const;

protected:
    // The parameter path's steps on the user-interface thread; recordUndo false for a value another
    // thread stored, which is no value of the user's edit.
    void applyParameter(int32_t index, float value, bool recordUndo = true);
    // A value or message another thread stored, at idle: engine messages about the recording count
    // only while the engine's freeze state still agrees with them.
    void applyStored(int32_t index, float value);
    // A user action on the recording (FREEZE, cancel): what the engine said of it before is dropped.
    void dropRecordingMessages();
    // A parameter edited in the editor: sent to the plug-in, and the value it stored recorded as the
    // value of the edit.
    void editParameter(int64_t parameter, float value);
    void updateUndoButtons();
    // The host's begin and end of a view's edit (host parameters only) and the undo side.
    void beginViewEdit(int64_t parameter);
    void endViewEdit(int64_t parameter);
    // Ends, before closing, the edits a drag still holds open.
    void endOpenEdits();
    // No modal page is shown any longer.
    void modalViewEnded() override { modalPage = -1; }
    void exportDrop(int64_t row);
    void createViews();

    // The about box with its lines and links.
    void buildAboutBox();
    void setRowVisible(int64_t row, bool visible);
    // The loaded bitmap of a bitmap-table index, or null for an index outside the table or a bitmap
    // that did not load.
    VSTGUI::CBitmap* bitmapAt(int64_t index) const;
    VSTGUI::CViewContainer* containerOf(int64_t page) const;
    // Factory helpers, one per family of kinds.
    void createMechanical(int64_t row, const ControlRow& fields); // gui_factory_buttons.cpp
    void createGroup(int64_t row, const ControlRow& fields);
    void createAnimKnob(int64_t row, const ControlRow& fields); // gui_factory_knobs.cpp
    void createSimpleKnob(int64_t row, const ControlRow& fields);
    void createMeter(int64_t row, const ControlRow& fields); // gui_factory_meters.cpp
    void createFader(int64_t row, const ControlRow& fields); // gui_factory_sliders.cpp
    void createLabel(int64_t row, const ControlRow& fields); // gui_factory_text.cpp
    // The kinds the editor's own table does not use (gui_factory.cpp); false when the kind is none of
    // them. The helpers below are in the files of their families.
    bool createFurtherKind(int64_t row, const ControlRow& fields);
    void createTextKnob(int64_t row, const ControlRow& fields);
    void createTextField(int64_t row, const ControlRow& fields);
    void createDropdown(int64_t row, const ControlRow& fields);
    void createSlider(int64_t row, const ControlRow& fields);

    CUndoHistory undoHistory; // survives every close and open
    CADSHRView* envelopeView = nullptr;
    CParamEqView2* equaliserView = nullptr;
    VSTGUI::CBitmap** bitmaps = nullptr;
    CTextResource* resources[kNumResources] = {};
    std::atomic<bool> opened{false};
    std::atomic<bool> freezeDone{false};
    std::atomic<bool> beatsAvailable{false};
    // Settles the factor afresh, unless it is fixed.
    void settleScaleFactor();
    float scaleFactor = 1.f;
    bool scaleSettled = false;
    bool scaleFixed = false;
    float settledRequest = 0.f; // the host's request the factor was settled with

    CPendingParameters pendingParameters;
    bool viewEditOpen[kNumTagLists] = {}; // parameters a view began and has not ended
    CBeatExporter* exporter = nullptr;    // made at the first export, kept for the editor's life
    int64_t modalPage = -1;
    char formattedValue[32] = {};

    CHSlider* gangLeader = nullptr; // the current leader of kKindHSliderGang rows while they are built
    VSTGUI::CCoord backWidth = static_cast<VSTGUI::CCoord>(layout::kEditorWidth);
    VSTGUI::CCoord backHeight = static_cast<VSTGUI::CCoord>(layout::kEditorHeight);
    std::string modulePath;
    bool hasModulePath = false;
};

// The factory the module installs (plugin/editor_link.h): a CGui for the effect.
AEffEditor* createEditorForEffect(AudioEffectX* effect);
