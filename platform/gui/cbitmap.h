// Bitmaps loaded from PNG resources. A bitmap may hold a second image for double resolution; its
// width and height are always in 1x units, and drawing on a context of scale 2 or more uses the 2x image.
// The pixels of a file are shared by every image of the process that names it (CImageStore).
#pragma once

#include "platform/gui/cbaseobject.h"
#include "platform/gui/cgeometry.h"
#include "platform/gui/cimagestore.h"

#include <functional>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CDrawContext;

// One image of a bitmap: a cairo image surface, or a PNG file's shared pixels, and the scale it was
// made for.
class IPlatformBitmap : public CBaseObject {
public:
    // The file's image; its pixels are decoded when first drawn (or asked for). Null when the file is
    // missing or has no PNG header.
    static IPlatformBitmap* createFromPath(const char* path);
    // Null when the resource path hook finds no PNG for the name.
    static IPlatformBitmap* createFromResource(const char* resourceName);
    // Takes over one reference of the surface.
    explicit IPlatformBitmap(cairo_surface_t* surface, double scaleFactor = 1.0);
    ~IPlatformBitmap() override;
    IPlatformBitmap(const IPlatformBitmap&) = delete;
    IPlatformBitmap& operator=(const IPlatformBitmap&) = delete;

    // The pixels; a file's image decodes them at the first call. Null when a file's pixels cannot be
    // decoded.
    cairo_surface_t* getSurface() const;
    // Size in pixels (a file's from its header).
    CPoint getSize() const;
    double getScaleFactor() const { return scaleFactor; }
    void setScaleFactor(double f) { scaleFactor = f > 0 ? f : 1.0; }

private:
    explicit IPlatformBitmap(CImageStore::Entry* file);

    cairo_surface_t* surface = nullptr;
    CImageStore::Entry* file = nullptr;
    double scaleFactor = 1.0;
};

class CBitmap : public CBaseObject {
public:
    // Maps a resource name such as "knob.png" to a file path. The bundle layer installs it; until then
    // the name itself is used as the path.
    using ResourcePathHook = std::function<std::string(const char* resourceName)>;
    static void setResourcePathHook(ResourcePathHook hook);
    static std::string resolveResourcePath(const char* resourceName);
    // "name.png" -> "name_2x.png" (a name without ".png" gets "_2x" appended).
    static std::string doubleResolutionName(const char* resourceName);

    // Takes the PNG resource, its size from its header; its pixels are decoded when it is first
    // drawn at a scale that takes this image. A missing file, or one that is no PNG, leaves an empty
    // bitmap of size 0; one whose pixels do not decode draws nothing.
    explicit CBitmap(const char* resourceName);
    // A bitmap of one image (takes a reference); null gives an empty bitmap.
    explicit CBitmap(IPlatformBitmap* platformBitmap);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    CCoord getWidth() const;
    CCoord getHeight() const;
    bool isLoaded() const { return !images.empty(); }
    const char* getResourceName() const { return resourceName.c_str(); }

    // Draws the part of the image that starts at srcOffset into dest, without scaling. The source is
    // clipped to the image: what lies outside it is not drawn (an offset past a film strip draws nothing).
    virtual void draw(CDrawContext* context, const CRect& dest, const CPoint& srcOffset = CPoint(0, 0),
                      float alpha = 1.f);

    // Adds a further image (its scale factor tells which); takes a reference. False for null or for a
    // scale that is already present.
    bool addBitmap(IPlatformBitmap* platformBitmap);
    // Adds the resource's "_2x" image with scale 2, to be decoded when first drawn; false (nothing
    // added) when it is missing. One whose pixels turn out not to decode is passed over in drawing.
    bool addDoubleResolutionImage();
    IPlatformBitmap* getPlatformBitmap() const { return images.empty() ? nullptr : images.front(); }
    IPlatformBitmap* getBestPlatformBitmapForScaleFactor(double scaleFactor) const;

    bool isTypeOf(const char* s) const override {
        return std::strcmp(s, "CBitmap") == 0 || CBaseObject::isTypeOf(s);
    }

private:
    std::string resourceName;
    std::vector<IPlatformBitmap*> images; // the first one gives the size
};

} // namespace VSTGUI
