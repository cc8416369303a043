// A drawing context on an image of its own, with local coordinates from (0, 0).
#pragma once

#include "platform/gui/cdrawcontext.h"

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CFrame;

class COffscreenContext : public CDrawContext {
public:
    // A transparent image of width × height units at the given scale (device pixels per unit).
    // The frame is only a hint and may be null. The caller owns the one reference (forget()).
    static COffscreenContext* create(CFrame* frame, CCoord width, CCoord height, double scaleFactor = 1.0);
    ~COffscreenContext() override;

    // Paints the part of this image that starts at srcOffset into destRect of dest (no scaling).
    void copyFrom(CDrawContext* dest, CRect destRect, CPoint srcOffset = CPoint(0, 0));

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    cairo_surface_t* getSurface() const { return surface; }

    bool isTypeOf(const char* s) const override {
        return std::strcmp(s, "COffscreenContext") == 0 || CBaseObject::isTypeOf(s);
    }

private:
    COffscreenContext(cairo_surface_t* surface, cairo_t* cr, CCoord width, CCoord height, double scale);

    cairo_surface_t* surface;
    CCoord width;
    CCoord height;
};

} // namespace VSTGUI
