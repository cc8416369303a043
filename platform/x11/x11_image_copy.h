// Copying pixels of a cairo image (ARGB32 or RGB24) to an X window with XPutImage. The frame draws
// into an image of its own; going through Xlib directly keeps cairo's per-connection state (and
// its shared-memory upload path) out of the window, which a plug-in opens and closes many times.
#pragma once

#include <X11/Xlib.h>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class X11ImageCopier {
public:
    // For windows of the screen's default visual; other visuals than TrueColor draw nothing.
    X11ImageCopier(Display* display, int screen, Drawable target);
    ~X11ImageCopier();
    X11ImageCopier(const X11ImageCopier&) = delete;
    X11ImageCopier& operator=(const X11ImageCopier&) = delete;

    // Copies the rectangle (device pixels, clipped to the image) to the same place of the target.
    void copy(cairo_surface_t* image, int x, int y, int width, int height);

    bool canCopy() const { return trueColor; }

private:
    Display* display;
    Drawable target;
    Visual* visual;
    int depth;
    GC gc;
    bool trueColor;
    bool direct; // the visual's pixels are cairo's (32 bits, 8 bits per channel at 16, 8, 0)
};

} // namespace VSTGUI
