// The bundle's pictures as the window tests need them: their paths, sizes, and the bytes one set of them
// takes decoded.
#pragma once

#include "editor/gui/gui_layout.h"

#include <cairo.h>
#include <cstddef>
#include <cstdlib>
#include <set>
#include <string>

inline std::string bundleResource(const char* name) {
    const char* bundle = std::getenv("BONGROVE_BUNDLE");
    return std::string(bundle ? bundle : "") + "/Contents/Resources/" + name;
}

// A picture's size in pixels, read from the bundle.
inline bool bundlePictureSize(const char* name, int& w, int& h) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(bundleResource(name).c_str());
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    w = ok ? cairo_image_surface_get_width(s) : 0;
    h = ok ? cairo_image_surface_get_height(s) : 0;
    cairo_surface_destroy(s);
    return ok;
}

// back.png's size.
inline bool backSize(int& w, int& h) {
    return bundlePictureSize("back.png", w, h);
}

// The decoded bytes (four per pixel) of the bitmap table's pictures: the first images, or the second
// ones that are files of their own.
inline std::size_t pictureSetBytes(bool secondImages) {
    std::set<std::string> files;
    for (const BitmapRecord& r : layout::bitmapTable) {
        if (r.kind != 0 && r.kind != 1) continue;
        if (!secondImages)
            files.insert(r.fileName);
        else if (r.secondFileName && std::string(r.secondFileName) != r.fileName)
            files.insert(r.secondFileName);
    }
    std::size_t bytes = 0;
    for (const std::string& f : files) {
        int w = 0, h = 0;
        if (bundlePictureSize(f.c_str(), w, h))
            bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    }
    return bytes;
}
