// The editor's equaliser view: over a logarithmic frequency axis and a gain axis from 0.25 to 4 it
// draws the product of the active bands' magnitude responses, optionally filled towards the unity
// line, with a handle per active band. Dragging a handle with the left button moves the band in
// frequency and gain, with the right button changes its bandwidth; the wheel over a handle steps the
// bandwidth, Alt-click switches the band off, and (when enabled) a double click adds or removes a band.
//
// Reports: the view sets the edited parameter (first parameter + 5 × band + field) and its control
// value, then calls its listener's valueChanged / controlBeginEdit / controlEndEdit directly with
// itself; the listener reads the pair through getEditedParameter and getValue. While isSelecting()
// is true the report is a hover: the edited parameter is the band index, the value 1.0 or 0.0.
// The editor echoes each value back through setParam, which places the band again from it.
//
// Threads: user-interface thread only. setParam is a user-interface-thread call: the editor queues
// values that arrive on other threads and applies them in its idle. Debug builds assert this.
//
// The background bitmap is drawn but not retained; the handle bitmap is read for its size only.
#pragma once

#include "editor/views/filter_shape.h"
#include "editor/views/view_thread_check.h"
#include "engine/param_scale.h"
#include "platform/gui/vstgui.h"

#include <cstdint>

// Frequency range in Hz; the third value affects nothing.
struct CFrequencyRange {
    int64_t minimum;
    int64_t maximum;
    int64_t extra;
};

class CParamEqView2 : public VSTGUI::CControl {
public:
    static constexpr int64_t kMaxBands = 10;
    static constexpr int64_t kGridSlots = 30;

    CParamEqView2(const CFrequencyRange& range, const VSTGUI::CRect& size, VSTGUI::IControlListener* listener,
                  int64_t bandCount, int32_t tag, int64_t firstParameter, VSTGUI::CBitmap* background,
                  VSTGUI::CBitmap* handle, const VSTGUI::CColor& backgroundColour,
                  const VSTGUI::CColor& curveColour, const VSTGUI::CColor& thirdColour);
    // Its own table, curve and gain scale; the copied bands point to them.
    CParamEqView2(const CParamEqView2& o);
    CParamEqView2& operator=(const CParamEqView2&) = delete;
    ~CParamEqView2() override;

    bool isTypeOf(const char* s) const override {
        return std::strcmp(s, "CParamEqView2") == 0 || CControl::isTypeOf(s);
    }
    VSTGUI::CBaseObject* newCopy() const override { return new CParamEqView2(*this); }

    // A parameter change from the editor: index first parameter … first parameter + 5 × bands − 1.
    void setParam(int64_t index, float value);
    void setFillColour(const VSTGUI::CColor& colour, bool enabled);
    void setDoubleClickEdit(bool enabled) { doubleClickEdit = enabled; }
    bool isSelecting() const { return selecting; }
    int64_t getEditedParameter() const { return editedParameter; }
    // Ends every open edit bracket as a release would and leaves the view idle.
    void endOpenEdits();

    void draw(VSTGUI::CDrawContext* context) override;
    void drawCurve(VSTGUI::CDrawContext* context);
    // Column of a frequency in the table (the first i with table[i] = f or table[i] < f < table[i + 1]),
    // −1 when it lies outside.
    int64_t findFrequencyIndex(float frequency) const;
    // One hover report for the band.
    void reportSelection(int64_t band, float value);

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool hitTest(const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons = -1) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance, const VSTGUI::CButtonState& buttons) override;

    // Read-only views for tests.
    int64_t pointCount() const { return points; }
    const float* frequencies() const { return frequencyTable; }
    const float* curveValues() const { return curve; }
    const CFilterControl& band(int64_t b) const { return bands[b]; }
    int64_t getBandCount() const { return bandCount; }
    int64_t getSelectedBand() const { return selectedBand; }
    const VSTGUI::CRect& getPlotRect() const { return plotRect; }
    int64_t gridColumn(int64_t slot) const { return gridColumns[slot]; }
    const CParamScale& getGainScale() const { return gainScale; }
    bool isEditOpen(int64_t field) const { return editOpen[field]; }
    const VSTGUI::CPoint& getLastPoint() const { return lastPoint; }

private:
    void reportParameter(int64_t b, int64_t field);
    void beginField(int64_t b, int64_t field);
    void endField(int64_t b, int64_t field);
    void reportHover(int64_t b, bool on);
    float fieldValue(int64_t b, int64_t field) const;
    int64_t bandAt(const VSTGUI::CPoint& where) const; // first band whose handle holds the point, or −1
    VSTGUI::CMouseEventResult editByDoubleClick(const VSTGUI::CPoint& where);
    void resetBandwidth(CFilterControl& b);
    void setBandState(CFilterControl& b, int64_t state);
    double yOf(float gain) const;
    void buildTable();

    CFilterControl bands[kMaxBands];
    int64_t minFrequency, maxFrequency;
    VSTGUI::CRect viewRect;
    VSTGUI::CRect plotRect;
    int64_t points; // N, one frequency per plot column
    int64_t bandCount;
    int64_t firstParam;
    VSTGUI::CBitmap* backgroundBitmap;
    int64_t editedParameter;
    int64_t paramCount;
    VSTGUI::CColor backgroundColour, curveColour;
    VSTGUI::CColor fillColour;
    bool fillEnabled;
    float* frequencyTable; // null when the plot or the range leaves no table
    int64_t gridColumns[kGridSlots];
    float* curve;
    int64_t selectedBand;
    VSTGUI::CPoint lastPoint;
    bool editOpen[CFilterShape::kParamsPerBand];
    CParamScale gainScale;
    bool mouseInside;
    bool doubleClickEdit;
    bool selecting;
    CViewThreadCheck threadCheck;
};
