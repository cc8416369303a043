// CLed: a lamp, an on/off switch, a momentary push button, or the root of a group of LEDs. A root
// creates its LEDs, lays them out along a line and speaks for them to its listener with one value.
//
// Values: a single LED reports 1.0 lit and 0.0 dark. An index group reports the number of the selected
// LED times kIndexStep (the root 0.0); it reads a value back as LED number trunc(v * kIndexReadBack)
// (widgets/index_step.h). Setters switch on
// further modes: per count, bit pattern, one-based numbering, drawing from two full-size slice images,
// hiding or locking LEDs. With all of them off the LED behaves as above.
//
// Children: the root creates them (createChildren) and keeps an owned array of plain pointers. The
// children themselves belong to the container that the editor adds them to (addFlaggedChildViews /
// addChildViews). Each child carries the root's tag, background and frame count, and no listener.
//
// Threads: the setters are for the user-interface thread only, which also handles the mouse and draws.
// The editor hands values from other threads over in its idle. Another thread may only raise the kit's
// view flags (setDirty(true), setVisible). A drawing clears the dirty state before it reads the state
// it shows, so a flag raised while it draws leaves the LED dirty for the next idle.
#pragma once

#include "platform/gui/conoffbutton.h"

#include <cstdint>

namespace VSTGUI {
class CViewContainer;
}

class CLed : public VSTGUI::COnOffButton {
public:
    // A root (or single LED): count is the number of LEDs including this one; noChildren suppresses
    // the creation of the children (subclasses that create their own).
    CLed(int64_t drawType, const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
         VSTGUI::CBitmap* background, int64_t count, int64_t angle, int64_t spacing, bool noChildren);
    // A child of `parent`: dark, value 0, no listener, tag -1 (the root gives it its own tag).
    CLed(const VSTGUI::CRect& size, VSTGUI::CBitmap* background, int64_t index, CLed* parent,
         int64_t drawType);
    ~CLed() override;
    CLed(const CLed&) = delete;
    CLed& operator=(const CLed&) = delete;

    // --- the kit's operations ---
    void draw(VSTGUI::CDrawContext* context) override;
    // With the whole-frame-redraw flag and a frame, true redraws the whole frame instead.
    void setDirty(bool state = true) override;
    void setVisible(bool state) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    void setTransparency(bool state) override;
    bool attached(VSTGUI::CView* parent) override;
    void setValue(float v) override;
    float getValue() const override;

    // --- new virtual operations ---
    virtual CLed** allocChildArray(int64_t n);
    virtual CLed* createChild(const VSTGUI::CRect& size, VSTGUI::CBitmap* background, int64_t index,
                              CLed* parent, int64_t drawType);
    // Makes LED number `index` the group's selection (a clicked child calls it on its root).
    virtual void selectIndex(int64_t index);
    // The state change of a click on this LED.
    virtual void toggle();
    // Creates the children and places them along the angle.
    virtual void createChildren();

    // --- group operations ---
    int64_t getNumChildren() const { return childCount; }
    // Child i (0-based), or null (also for a child that has gone).
    CLed* getChild(int64_t i) const;
    // Places child n (1-based) at the root's rectangle shifted by (dx, dy); other n are ignored.
    void moveChild(int64_t n, VSTGUI::CCoord dx, VSTGUI::CCoord dy);
    // Gives item n (0 = this LED, 1..n the children) a bitmap of `frames` frames and its size.
    void setItemBitmap(int64_t n, VSTGUI::CBitmap* bitmap, int64_t frames);
    // Makes the LED momentary; with withChildren every child fires once per press through the root.
    void setMomentaryGroup(bool withChildren);
    // Add the children whose beneath flag is set (addFlaggedChildViews) or clear (addChildViews) to
    // each given container. A view lies in one container only: given two, a child lands in the first.
    void addFlaggedChildViews(VSTGUI::CViewContainer* a, VSTGUI::CViewContainer* b);
    void addChildViews(VSTGUI::CViewContainer* a, VSTGUI::CViewContainer* b);
    void setLit(bool on);
    bool isLit() const { return lit; }
    // The two halves of a click.
    void handleClick(VSTGUI::CPoint& where, int64_t buttons);
    void notifyClick(VSTGUI::CPoint& where);

    // --- further modes and small setters ---
    void setPerCountMode(bool flag);
    void setBitPatternMode(int64_t bits);
    void setSelfIndexMode();
    void setSliceBitmaps(VSTGUI::CBitmap* litSlice, VSTGUI::CBitmap* darkSlice);
    void setSliceInsets(int64_t left, int64_t right);
    void setShown(bool flag);
    void setHidden(bool flag) { setShown(!flag); }
    // index 0: this LED; negative: this LED and all children; 1..n: child n; larger: nothing.
    void setClickLocked(bool flag, int64_t index);
    void setChildFlag(int64_t index, bool flag);
    void setDirtyAll();
    void setDrawHeight(int64_t h);
    // Reports v to the listener without keeping it.
    void sendValue(float v);
    int64_t getIndexFromValue() const;
    int64_t getLastClickButtons() const { return lastClickButtons; }
    // The mouseable area with its edges.
    bool isInMouseableArea(const VSTGUI::CPoint& where) const;
    // Drawing for four-frame strips (rows by draw type).
    void drawFourFrames(VSTGUI::CDrawContext* context);

    // --- inspection ---
    int64_t getFrameCount() const { return frameCount; }
    int64_t getIndex() const { return index; }
    CLed* getParentLed() const { return parent; }
    bool isMomentary() const { return momentary; }
    bool isClickLocked() const { return clickLocked; }

    VSTGUI_TYPE_METHODS(CLed, VSTGUI::COnOffButton)
    // LED groups are built by their constructors; they are not copied.
    VSTGUI::CBaseObject* newCopy() const override { return nullptr; }

    // Settings written by the control factory.
    bool wholeFrameRedraw = false; // marking the LED dirty redraws the whole frame

protected:
    // The one-based selection of a root: LED k (1..n) reports its plain number when it is lit, else 0;
    // the other children go dark.
    void selectByNumber(int64_t k);
    // The one-based toggle: the lamp inverts, a root that lights darkens its children, and the value
    // follows the lamp.
    void toggleLamp();
    // The step between two children along the angle, rounded to single precision.
    void layoutStep(float& dx, float& dy) const;
    // Child i's rectangle for the accumulated step.
    VSTGUI::CRect childRect(float accX, float accY) const;
    bool isSingle() const { return childCount == 0 && parent == nullptr; }
    // A child's own value above this counts as lit.
    static constexpr float kLitThreshold = 0.0001f;

    int64_t frameCount = 1;
    bool editEndsOnRelease = false;
    int64_t sliceInsetLeft = 0;
    int64_t sliceInsetRight = 0;
    VSTGUI::CBitmap* sliceLit = nullptr;
    VSTGUI::CBitmap* sliceDark = nullptr;
    bool oneBased = false;
    bool oneBasedScale = false;
    int64_t childCount = 0;
    CLed* parent = nullptr;
    int64_t angle = 0;
    int64_t spacing = 0;
    int64_t index = 0;
    CLed** children = nullptr;
    bool lit = false;
    float lastValue = -1.f;
    bool perCount = false;
    bool bitPattern = false;
    float bitDivisor = 1.f;
    bool momentary = false;
    bool momentaryGroupChild = false;
    bool shown = true;
    bool clickLocked = false;
    int64_t drawType = 0;
    // (the whole-frame-redraw flag is public above)
    int64_t drawHeight = -1;
    int64_t lastClickButtons = 0;
    VSTGUI::CButtonState lastButtons;
    bool beneath = true;
    bool rootGone = false; // a child whose root was destroyed before it
};
