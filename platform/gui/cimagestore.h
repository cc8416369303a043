// The pictures of PNG files, shared by every bitmap of the process that names the same file: a file's
// pixels are decoded once, when they are first asked for, and freed when the last image that holds
// the file lets it go. Safe on any thread.
#pragma once

#include "platform/gui/cgeometry.h"

#include <cstddef>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CImageStore {
public:
    class Entry;

    // The file's entry, with one more holder. A file that nothing holds yet is checked to be a PNG and
    // its size is read from its header; its pixels are not decoded. Null when the file cannot be read or
    // is no PNG.
    static Entry* acquire(const std::string& path);
    // One holder fewer; the last one frees the entry and its pixels.
    static void release(Entry* entry);
    // The decoded pixels, decoded at the first call; null when the file does not decode, or not to
    // the size its header gave (and so at every later call).
    static cairo_surface_t* pixels(Entry* entry);
    // The size in pixels that the header gave.
    static CPoint size(const Entry* entry);

    // The bytes of decoded pixels held now, and the files held, for tests and measurements.
    static std::size_t decodedBytes();
    static std::size_t heldFiles();
};

} // namespace VSTGUI
