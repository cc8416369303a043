/*
 * Loads images by resource name, keeps them by scale and paints a clipped part of the best one. A
 * name passes through the path hook to the image store, whose entry an IPlatformBitmap holds until
 * it is destroyed. CBitmap owns one reference per image in its list, and the first image fixes its
 * size in 1x units. draw picks an image for the context's scale, fetches its pixels and maps 1x
 * units onto them.
 */
#include "platform/gui/cbitmap.h"

#include "platform/gui/cdrawcontext.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <mutex>

namespace VSTGUI {

namespace {
// A function-local static is built at first use, so a hook may be installed during static
// initialisation of another source file.
std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}
CBitmap::ResourcePathHook& hookStorage() {
    static CBitmap::ResourcePathHook hook;
    return hook;
}
} // namespace

IPlatformBitmap* IPlatformBitmap::createFromPath(const char* path) {
    if (!path || !*path) return nullptr;
    CImageStore::Entry* file = CImageStore::acquire(path);
    return file ? new IPlatformBitmap(file) : nullptr;
}

IPlatformBitmap* IPlatformBitmap::createFromResource(const char* resourceName) {
    if (!resourceName || !*resourceName) return nullptr;
    return createFromPath(CBitmap::resolveResourcePath(resourceName).c_str());
}

// A scale of zero, below zero or NaN becomes 1, because getWidth, getHeight and draw divide by it.
IPlatformBitmap::IPlatformBitmap(cairo_surface_t* s, double scale)
    : surface(s), scaleFactor(scale > 0 ? scale : 1.0) {}

IPlatformBitmap::IPlatformBitmap(CImageStore::Entry* f) : file(f) {}

IPlatformBitmap::~IPlatformBitmap() {
    if (surface) cairo_surface_destroy(surface);
    CImageStore::release(file);
}

cairo_surface_t* IPlatformBitmap::getSurface() const {
    return file ? CImageStore::pixels(file) : surface;
}

CPoint IPlatformBitmap::getSize() const {
    if (file) return CImageStore::size(file);
    if (!surface) return CPoint();
    return CPoint(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
}

void CBitmap::setResourcePathHook(ResourcePathHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    hookStorage() = std::move(hook);
}

std::string CBitmap::resolveResourcePath(const char* name) {
    if (!name) return std::string();
    // The hook is copied under the lock and called after it is released, so a hook that itself
    // calls setResourcePathHook does not deadlock.
    ResourcePathHook hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        hook = hookStorage();
    }
    return hook ? hook(name) : std::string(name);
}

std::string CBitmap::doubleResolutionName(const char* name) {
    std::string n = name ? name : "";
    const std::string ext = ".png";
    // "knob.png" has 8 characters, the last 4 match, and "knob" + "_2x" + ".png" results. The
    // comparison is case-sensitive: "knob.PNG" becomes "knob.PNG_2x".
    if (n.size() >= ext.size() && n.compare(n.size() - ext.size(), ext.size(), ext) == 0)
        return n.substr(0, n.size() - ext.size()) + "_2x" + ext;
    return n + "_2x";
}

CBitmap::CBitmap(const char* name) : resourceName(name ? name : "") {
    // Only the header is read here: an editor drawn at twice the scale never decodes the pixels of
    // the images it does not draw.
    if (IPlatformBitmap* image = IPlatformBitmap::createFromResource(name)) images.push_back(image);
}

CBitmap::CBitmap(IPlatformBitmap* platformBitmap) {
    if (platformBitmap) {
        platformBitmap->remember();
        images.push_back(platformBitmap);
    }
}

CBitmap::~CBitmap() {
    for (IPlatformBitmap* image : images) image->forget();
}

CCoord CBitmap::getWidth() const {
    if (images.empty()) return 0;
    // A first image 96 pixels wide with scale 2 gives 48 units.
    return images.front()->getSize().x / images.front()->getScaleFactor();
}

CCoord CBitmap::getHeight() const {
    if (images.empty()) return 0;
    return images.front()->getSize().y / images.front()->getScaleFactor();
}

bool CBitmap::addBitmap(IPlatformBitmap* platformBitmap) {
    if (!platformBitmap) return false;
    for (IPlatformBitmap* image : images)
        if (image == platformBitmap || image->getScaleFactor() == platformBitmap->getScaleFactor())
            return false;
    platformBitmap->remember();
    images.push_back(platformBitmap);
    return true;
}

bool CBitmap::addDoubleResolutionImage() {
    if (resourceName.empty()) return false;
    IPlatformBitmap* image =
        IPlatformBitmap::createFromResource(doubleResolutionName(resourceName.c_str()).c_str());
    if (!image) return false;
    // Must come before addBitmap: with the initial scale of 1 the image would be refused as a
    // duplicate of the 1x image.
    image->setScaleFactor(2.0);
    const bool added = addBitmap(image);
    // Drops the creation reference. An added image lives on through the one addBitmap took; a
    // refused one is freed here.
    image->forget();
    return added;
}

IPlatformBitmap* CBitmap::getBestPlatformBitmapForScaleFactor(double scaleFactor) const {
    // The finest image that the context's scale does not exceed; the coarsest one when all exceed it.
    IPlatformBitmap* best = nullptr;
    // With images of scale 1 and 2, a context scale of 1.5 takes the first and 2 the second; 0.5
    // finds none here and falls to the loop below. The small tolerance absorbs rounding in a
    // computed scale.
    for (IPlatformBitmap* image : images)
        if (image->getScaleFactor() <= scaleFactor + 1e-9 &&
            (!best || image->getScaleFactor() > best->getScaleFactor()))
            best = image;
    if (!best)
        for (IPlatformBitmap* image : images)
            if (!best || image->getScaleFactor() < best->getScaleFactor()) best = image;
    return best;
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& srcOffset, float alpha) {
    // Written as a negated comparison so that a NaN alpha is turned away too.
    if (!context || images.empty() || !(alpha > 0)) return;
    IPlatformBitmap* image = getBestPlatformBitmapForScaleFactor(context->getScaleFactor());
    // An image whose pixels do not decode gives way to the first one.
    cairo_surface_t* pixels = image ? image->getSurface() : nullptr;
    if (!pixels && image != images.front()) {
        image = images.front();
        pixels = image->getSurface();
    }
    if (!pixels) return;

    // The source rectangle in 1x units, clipped to the image, and the destination that goes with it.
    CRect d = dest;
    d.normalize();
    CRect src(srcOffset.x, srcOffset.y, srcOffset.x + d.getWidth(), srcOffset.y + d.getHeight());
    CRect clipped = src;
    clipped.bound(CRect(0, 0, getWidth(), getHeight()));
    if (clipped.isEmpty()) return;
    // For a 100 x 50 image, a 50 x 50 dest at (10, 10) and offset (80, 0), src spans x 80 to 130
    // and is clipped to 80 to 100, so target spans x 10 to 30.
    CRect target(d.left + (clipped.left - src.left), d.top + (clipped.top - src.top),
                 d.left + (clipped.right - src.left), d.top + (clipped.bottom - src.top));

    cairo_t* cr = context->getCairo();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, target.left, target.top, target.getWidth(), target.getHeight());
    cairo_clip(cr);
    // Puts the image's origin where srcOffset falls on the corner of dest. The clip has to be set
    // before this and the scaling, as target is in the context's own units.
    cairo_translate(cr, d.left - srcOffset.x, d.top - srcOffset.y);
    const double imageScale = image->getScaleFactor();
    cairo_scale(cr, 1.0 / imageScale, 1.0 / imageScale);
    cairo_set_source_surface(cr, pixels, 0, 0);
    if (std::fabs(imageScale - context->getScaleFactor()) < 1e-9)
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    if (alpha >= 1.f)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

} // namespace VSTGUI
