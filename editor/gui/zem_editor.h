// The base of a control-table driven editor: per-parameter lists of control rows, the row-to-parameter
// map, one record per row, the pages and controls its subclass builds, the about box, the hover
// polling and the edit brackets sent to the host. Everything here runs on the user-interface thread.
#pragma once

#include "platform/gui/ccolor.h"
#include "platform/gui/ccontrol.h"
#include "platform/gui/cfont.h"
#include "platform/x11/aeffguieditor.h"
#include "plugin/param_table.h"

#include <cstdint>
#include <functional>

class AudioEffectX;
class CAboutView;
class CAnimKnobZem;
class CBmpFont;
class CViewContainer1;
class CZemTextEd;
class IPlugEditorLink;

// A list of int64 values whose first node is embedded in its owner; -1 marks an empty node.
class CTagList {
public:
    CTagList() = default;
    virtual ~CTagList();
    CTagList(const CTagList&) = delete;
    CTagList& operator=(const CTagList&) = delete;

    // Stores the value in the first empty node, adding a node at the end when there is none.
    void append(int64_t v);
    bool isEmpty() const { return value < 0; }

    int64_t value = -1;
    CTagList* next = nullptr;     // owned
    CTagList* previous = nullptr; // back link, null in the head
};

class CZemEditor : public AEffGUIEditor, public VSTGUI::IControlListener {
public:
    static constexpr int kNumTagLists = kNumParams;        // one per stored parameter
    static constexpr int kHostParameters = kNumHostParams; // the parameters the host knows

    // Special control tags.
    static constexpr int32_t kTagOpenAbout = 100005;
    static constexpr int32_t kTagCloseAbout = 100006;
    static constexpr int32_t kTagAboutLink = 100007;

    struct ControlRecord {
        bool hoverable = false;
        int64_t kind = 0;
        int64_t page = -1;
        CZemTextEd* valueLabel = nullptr;
        CZemTextEd* nameLabel = nullptr;
        CAnimKnobZem* overlayView = nullptr;
    };

    // `effect` is the plug-in, reached through the SDK; its editor side is found through
    // plugin/editor_link.h. controlRows is the number of rows of the subclass's control table.
    CZemEditor(AudioEffectX* effect, int64_t controlRows);
    ~CZemEditor() override;

    // --- added operations, in this order ---
    virtual void idleTick();
    virtual void callSpareHook();
    // Host parameters go through the SDK, which tells the host; the others are set quietly
    // and the host is asked once, at the next idle, to refresh its display.
    virtual void setParameterAutomated(int32_t index, float value);
    virtual void setParameterQuiet(int32_t index, float value);
    virtual float getParameterValue(int32_t index);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void setProgram(int32_t program);
    // Row -1: no row under the pointer. True when the row was dealt with.
    virtual bool onHoverControl(int64_t row, bool editing);

    // --- binding ---
    void close() override;
    void idle() override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;

    // --- about box ---
    void openURL(const char* url);
    void createAboutBox(const VSTGUI::CRect& frameRect, VSTGUI::CBitmap* aboutBitmap,
                        VSTGUI::CBitmap* buttonBitmap, const VSTGUI::CRect& buttonRect);
    // The bitmaps by their bitmap-table indices (the editor's loaded bitmaps); an index that names no
    // loaded bitmap gives no about box.
    void createAboutBoxById(const VSTGUI::CRect& frameRect, int64_t aboutBitmap, int64_t buttonBitmap,
                            VSTGUI::CCoord x, VSTGUI::CCoord y);
    void addAboutText(const char* text, CBmpFont* font, const VSTGUI::CRect& rect, const VSTGUI::CColor& colour,
                      VSTGUI::CFontRef fontRef);
    void addAboutLink(const VSTGUI::CRect& rect, const char* link);

    // The about tags and the list markers; true when the report is dealt with.
    bool handleSpecialTag(int64_t tag, VSTGUI::CControl* control, float value);

    void beginControlEdit(int64_t row);
    // Row -1 stands for the last edited row.
    void endControlEdit(int64_t row);
    // Ends every edit bracket the host still holds open.
    void endOpenHostEdits();

    // --- seams for tests and tools ---
    // Replaces the link opener (tests record the link instead of starting a browser).
    void setUrlOpener(std::function<void(const char*)> opener) { urlOpener = std::move(opener); }
    // The bitmap for an index of the subclass's bitmap table while open, else null.
    virtual VSTGUI::CBitmap* getBitmapByIndex(int64_t /*index*/) const { return nullptr; }

    // --- state, read by tests ---
    int64_t getControlCount() const { return controlCount; }
    const CTagList& getTagList(int64_t parameter) const { return tagLists[parameter]; }
    int64_t getRowParameter(int64_t row) const { return isRow(row) ? rowParameters[row] : -1; }
    const ControlRecord* getRecord(int64_t row) const { return isRow(row) && records ? &records[row] : nullptr; }
    VSTGUI::CControl* getControl(int64_t row) const { return isRow(row) && controls ? controls[row] : nullptr; }
    CAboutView* getAboutView() const { return aboutView; }
    VSTGUI::CControl* getHoveredList() const { return hoveredList; }
    bool isEditing() const { return editing; }
    int64_t getLastEditedRow() const { return lastEditedRow; }
    bool isAboutClosed() const { return aboutClosed; }
    bool isHostEditOpen(int32_t parameter) const {
        return parameter >= 0 && parameter < kHostParameters && hostEditOpen[parameter];
    }

protected:
    bool isRow(int64_t row) const { return row >= 0 && row < controlCount; }
    // The row's parameter when the row is one of the table's and bound to a stored parameter, else -1.
    int64_t boundParameter(int64_t row) const;
    // The pending display refresh for quiet changes of parameters the host does not know.
    void flushDisplayUpdate();
    // Clears the hovered list, the edit state and the record pointers (labels, overlay); the views
    // themselves belong to whoever released them.
    void forgetCloseState();
    // The frame's modal view was taken away (the about tags); a subclass forgets what it showed there.
    virtual void modalViewEnded() {}

    AudioEffectX* fx;
    IPlugEditorLink* plug;

    CTagList tagLists[kNumTagLists];
    int64_t* rowParameters = nullptr;
    CViewContainer1** pages = nullptr;
    bool* pageBuilt = nullptr;
    int64_t pageCount = 0;
    VSTGUI::CControl** controls = nullptr;
    CAboutView* aboutView = nullptr;
    VSTGUI::CControl* hoveredList = nullptr;
    int64_t controlCount = 0;
    ControlRecord* records = nullptr;
    bool editing = false;
    int64_t lastEditedRow = 0;
    bool aboutClosed = true;

    bool hostEditOpen[kHostParameters] = {};
    bool displayUpdatePending = false;
    std::function<void(const char*)> urlOpener;
};
