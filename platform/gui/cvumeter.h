// An LED-bar meter: the "on" bitmap is revealed up to the value over the "off" bitmap. The shown bar
// falls by the decrease step per redraw and never below the value; it is kept in the old value, so the
// meter stays dirty (and is redrawn at each idle) while it falls.
#pragma once

#include "platform/gui/ccontrol.h"

namespace VSTGUI {

class CVuMeter : public CControl {
public:
    // style kVertical (2) fills upward, kHorizontal (1) to the right. Takes references on both bitmaps.
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed,
             int32_t style = kVertical);
    CVuMeter(const CVuMeter& v);
    ~CVuMeter() override;

    // The value (limited to the range) quantised to whole LEDs; with no LEDs the bar is continuous.
    void draw(CDrawContext* context) override;
    // Marks or clears only the view's flag: the falling bar lives in the old value.
    void setDirty(bool state = true) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;

    virtual void setOnBitmap(CBitmap* bitmap);
    virtual void setOffBitmap(CBitmap* bitmap);
    CBitmap* getOnBitmap() const { return onBitmap; }
    CBitmap* getOffBitmap() const { return offBitmap; }
    void setNbLed(int32_t n) { nbLed = n; }
    int32_t getNbLed() const { return nbLed; }
    void setDecreaseStepValue(float step) { decreaseValue = step; }
    float getDecreaseStepValue() const { return decreaseValue; }
    int32_t getStyle() const { return style; }
    const CRect& getOnRect() const { return rectOn; }
    const CRect& getOffRect() const { return rectOff; }

    CLASS_METHODS(CVuMeter, CControl)

protected:
    CBitmap* onBitmap = nullptr;
    CBitmap* offBitmap = nullptr;
    int32_t nbLed;
    int32_t style;
    float decreaseValue = 0.1f;
    CRect rectOn;
    CRect rectOff;
};

} // namespace VSTGUI
