// The editor's envelope view: the attack/hold/release curve that the engine's envelope produces for
// the current "Attack", "Hold", "Release", "Attack Slope" and "Release Slope" values, squeezed to the
// plot (the view is an envelope of its own, fed with pixel lengths instead of samples), three handles
// "A", "H" and "R" on the segment boundaries, and the beat marker.
//
// Edits: a left drag on a handle edits its first parameter (A "Attack", H "Hold", R "Release"), another
// button its second ("Attack Slope", "Release Slope"; H has none). The view sets the edited pair and
// calls its listener's valueChanged / controlBeginEdit / controlEndEdit directly with itself; the
// listener reads the pair through getEditedParameter.
//
// A drag goes on from the value the view last reported: each step keeps its value in the handle, and
// the editor's echo (setParameterValue) gives the handle the stored value, the same one unless another
// thread changed it meanwhile. The curve and the handles' places follow the echo, which the editor
// gives inside the listener's valueChanged.
//
// Threads: user-interface thread only. setParameter, setParameterValue and setBeatMarker are
// user-interface-thread calls (the editor queues values from other threads and applies them in its
// idle), so the envelope's curve buffer is only reallocated there. Debug builds assert this.
#pragma once

#include "editor/views/view_thread_check.h"
#include "engine/adshr.h"
#include "widgets/czoomer.h"

#include <cstdint>
#include <string>

// One handle of the envelope view.
struct CADSHRHandle {
    double width = 8, height = 8;
    double areaCentreX = 0;
    double x = 0, y = 0;      // centre
    VSTGUI::CRect hitRect;    // around the centre, normalised
    VSTGUI::CRect area;       // the plot rectangle
    std::string label;
    double labelWidth = 0;    // measured when drawn
    int64_t firstParameter = -1;  // offset from the base index edited with the left button
    int64_t secondParameter = -1; // with another button; −1 for none
    float firstValue = 0, secondValue = 0;
    VSTGUI::CPoint lastPoint;
    VSTGUI::CColor colour;
    VSTGUI::CColor dimColour;
    bool inside = false;      // the mouse is inside the view
    bool highlighted = false; // hovered or pressed
};

class CADSHRView : public CZoomer, public CADSHR {
public:
    enum HandleIndex : int64_t { kAttackHandle = 0, kHoldHandle = 1, kReleaseHandle = 2 };

    CADSHRView(const VSTGUI::CRect& size, int64_t margin, const VSTGUI::CColor& curveColour,
               const VSTGUI::CColor& overflowColour, const VSTGUI::CColor& backgroundColour);
    CADSHRView(const CADSHRView& o);
    CADSHRView& operator=(const CADSHRView&) = delete;
    ~CADSHRView() override;

    bool isTypeOf(const char* s) const override {
        return std::strcmp(s, "CADSHRView") == 0 || CControl::isTypeOf(s);
    }
    VSTGUI::CBaseObject* newCopy() const override { return new CADSHRView(*this); }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool hitTest(const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons = -1) override;
    // The view does not act on the wheel: it goes on to what lies beneath.
    bool onWheel(const VSTGUI::CPoint&, const float&, const VSTGUI::CButtonState&) override { return false; }
    bool getTransparency() const override { return true; }

    // CZoomer's behaviour and result; then the envelope's pixel lengths and the handles follow.
    float setZoom(float z) override;
    float setScroll(float s) override;

    // Parameters base index … base index + 4: the three times (any one unit; the editor passes
    // seconds) become pixel lengths over the plot, the slopes pass through. Always false.
    bool setParameter(int64_t index, float value) override;
    // The view translates indices; the envelope base always sees the offsets 0 to 4.
    void setBaseIndex(int64_t index) override;

    // The raw normalised value of a parameter, kept in the handle that edits it.
    void setParameterValue(int64_t index, float value);
    // value above 1.0, NaN or negative hides the marker; otherwise it stands at value × plot width.
    void setBeatMarker(bool show, float value);
    void setColour(const VSTGUI::CColor& colour, bool enabled);
    void getEditedParameter(int64_t& parameter, float& value) const;
    // Ends an open edit bracket as a release would and leaves the view idle.
    void endOpenEdits();

    // For tests and the editor's set-up.
    const CADSHRHandle& handle(int64_t i) const { return handles[i]; }
    int64_t getPressedHandle() const { return pressedHandle; }
    bool isMarkerVisible() const { return beatMarkerVisible; }
    int64_t getMarkerOffset() const { return beatMarkerOffset; }
    void setMarkerColour(const VSTGUI::CColor& c) { markerColour = c; }

    // Geometry, as the Part's data model names it.
    bool firstParameterFlag;
    int64_t plotWidth;
    int64_t overflowLimit;
    int64_t plotLeft;
    int64_t plotBottom;
    int64_t plotHeight;
    VSTGUI::CRect plotRect;
    int64_t viewBaseIndex; // −1 until setBaseIndex
    float attackTime, releaseTime, holdTime;

private:
    void initHandle(CADSHRHandle& h, const VSTGUI::CRect& area, int64_t first, int64_t second, const char* label,
                    const VSTGUI::CColor& colour, double width, double height, double x, double y);
    void placeHandle(CADSHRHandle& h, double x);
    void layoutHandles();
    int64_t dragHandle(CADSHRHandle& h, const VSTGUI::CPoint& where, bool shift);
    void notifyEdit(bool begin);
    void drawHandle(VSTGUI::CDrawContext* context, CADSHRHandle& h);

    VSTGUI::CColor fillColour;
    bool fillEnabled;
    VSTGUI::CColor curveColour;
    VSTGUI::CColor overflowColour;
    VSTGUI::CColor markerColour;
    VSTGUI::CColor backgroundColour;
    CADSHRHandle handles[3];
    int64_t pressedHandle;
    int64_t editedParameter;
    float editedValue;
    int64_t beatMarkerOffset;
    bool beatMarkerVisible;
    CViewThreadCheck threadCheck;
};
