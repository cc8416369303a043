// The equaliser view's model of one band: its state (off, bell, high shelf, low shelf), frequency,
// gain and bandwidth, each kept as the normalised parameter value and in plain form, and its
// magnitude response over a frequency table (channel 0 of the buffer, one value per table entry).
//
// The responses are those of the analog prototypes of the second-order peaking and shelving
// equaliser filters, evaluated at each table frequency; the engine's digital filters agree with
// them up to about fs/8.
//
// Threads: user-interface thread only (the editor hands values from other threads over in its idle).
// No virtual destructor (as CBuffer): bands are destroyed through their own type.
#pragma once

#include "engine/buffer.h"
#include "engine/param_eq.h"
#include "engine/param_scale.h"
#include "platform/gui/cgeometry.h"

#include <cstdint>

// The fields (kState to kSpare, kParamsPerBand of them), the states and the default bandwidth (k 0.5,
// s 1.1882472) are the engine's equaliser's (CEqBandLayout).
class CFilterShape : public CBuffer, public CEqBandLayout {
public:

    CFilterShape();
    // Deep: its own table (when it has one) and its own response of the same length.
    CFilterShape(const CFilterShape& o);
    CFilterShape& operator=(const CFilterShape&) = delete;
    ~CFilterShape();

    // The plain shape: the value is the gain factor itself.
    virtual void setGain(float value);
    // The plain shape: minimum frequency × 2^(value × octaves).
    virtual void setFrequency(float value);

    // Field 0 state, 1 frequency, 2 gain, 3 bandwidth, 4 spare (ignored); the value is normalised
    // (NaN is taken as 0, and it is limited to 0..1).
    void setParam(int64_t field, float value);
    // Recomputes the response when dirty; true when it was dirty and could be computed.
    bool computeResponse();
    // Every response value 1.0.
    void resetResponse();
    // array[i] *= response[i] for every table entry.
    void multiplyInto(float* array) const;
    // Most entries a linear table may have.
    static constexpr int64_t kMaxLinearTableEntries = 1 << 20;
    // The shape gets a linear table of its own: minimum, minimum + step, ... below maximum; none when
    // that would take more than kMaxLinearTableEntries entries.
    void initLinearTable(float minimum, float maximum, float step, float fallbackMinimum);

    const float* response() const { return channelCount() > 0 ? firstChannel() : nullptr; }
    void setBandwidthValue(float value); // with k and s, dirty when it changes

    int64_t state;
    float gainFactor;
    float frequency;
    float k; // 0.1 + 1.9 × bandwidth value (the bell's 1/Q)
    float s; // 1.5 × √(bandwidth value) + 0.5
    float stateValue;
    float gainValue;
    float frequencyValue;
    float bandwidthValue;
    float* ownTable;
    int64_t ownTableLength;
    const float* table; // the owner's table or the own one
    float minFrequency, maxFrequency;
    float octaves;
    bool dirty;

protected:
    void releaseOwnTable();
};

// A band as the equaliser view shows it: the shape with its handle on the plot, so that frequency
// and gain follow the handle and the handle follows the parameter values. Table and gain scale are
// borrowed from the view.
class CFilterControl : public CFilterShape {
public:
    CFilterControl();
    // Table and gain scale stay borrowed; the owner points a copy to its own.
    CFilterControl(const CFilterControl& o);
    CFilterControl& operator=(const CFilterControl&) = delete;
    ~CFilterControl() {}

    // table may be null (a plot too narrow for a table): the setters then store their values only.
    void init(int64_t handleWidth, int64_t handleHeight, const VSTGUI::CRect& plot, const float* table);
    // Normalised values.
    void setGain(float value) override;
    void setFrequency(float value) override;
    // Moves the handle to a mouse position (the point is limited to the plot, in place) and takes
    // frequency and gain from it.
    void setHandlePosition(VSTGUI::CPoint& point);

    // Number of response values (one per plot column).
    int64_t points() const { return frameCount(); }

    VSTGUI::CRect handleRect;
    VSTGUI::CRect plotRect;
    VSTGUI::CPoint handlePoint;
    VSTGUI::CPoint anchorPoint;
    int64_t handleWidth, handleHeight;
    int64_t halfWidth, halfHeight;
    float anchorBandwidth;
    const CParamScale* gainScale;
    bool highlighted;

private:
    void placeHandle();
    int64_t columnLimit(double column) const;
};
