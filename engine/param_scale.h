#pragma once

// Exponential gain mapping with base 4 (0.25 .. 4 for a normalised 0 .. 1) shared by the
// plain-value conversion, the engine equaliser and the equaliser view, plus the view's
// mapping between a gain and a vertical screen position.
class CParamScale {
public:
    CParamScale();
    ~CParamScale() {}

    void setRange(double min, double max);

    double toPlain(double v) const;
    double toNormalized(double x) const;
    double toPosition(double gain) const;
    double fromPosition(double position) const;
    double roundTrip(double gain) const;

    double max;    // screen position of the lowest gain (bottom)
    double min;    // screen position of the highest gain (top)
    double range;  // max - min
    double base;   // base of the exponential mapping
    double lnBase; // ln(base)
};
