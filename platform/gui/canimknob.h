// A knob drawn from a vertical film strip: one frame per position, chosen from the value.
#pragma once

#include "platform/gui/cknob.h"

namespace VSTGUI {

class CAnimKnob : public CKnob {
public:
    CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));
    // One frame as high as the view; the number of frames is the background's height divided by it.
    CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
              const CPoint& offset = CPoint(0, 0));
    CAnimKnob(const CAnimKnob& k) = default;

    // Frame floor(v × (frames − 1)) of the normalised value v (limited to the strip), at the offset
    // point plus (0, frame × frame height). Without a strip, frames or frame height it draws nothing.
    void draw(CDrawContext* context) override;
    // The frame that draw would show now.
    int32_t getFrameIndex() const;

    int32_t getNumSubPixmaps() const { return subPixmaps; }
    void setNumSubPixmaps(int32_t n) { subPixmaps = n; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void setHeightOfOneImage(CCoord h) { heightOfOneImage = h; }
    void setInverseBitmap(bool state) { bInverseBitmap = state; }
    bool getInverseBitmap() const { return bInverseBitmap; }

    CLASS_METHODS(CAnimKnob, CKnob)

protected:
    int32_t subPixmaps;
    CCoord heightOfOneImage;
    bool bInverseBitmap = false;
};

} // namespace VSTGUI
