/*
 * Gives GUI tests a way to supply bitmaps and to check drawn pixels. Images are painted through a
 * callback and written as PNG files into a temporary folder, where a bitmap path hook finds them
 * by name. Cairo's ARGB32 stores colours multiplied by alpha, so writing multiplies each channel
 * and reading a pixel divides it again.
 */
#include "gui_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace guitest {

Pixel pixelAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Coordinates outside the surface read as fully transparent rather than touching foreign
    // memory.
    if (x < 0 || y < 0 || x >= w || y >= h) return Pixel{0, 0, 0, 0};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    const uint8_t a = static_cast<uint8_t>(v >> 24);
    auto un = [a](uint32_t c) -> uint8_t {
        if (a == 0) return 0;
        // Adding half of alpha rounds to nearest. A channel of 200 at alpha 128 is stored as 100
        // and reads back as 199, so translucent colours may differ slightly.
        return static_cast<uint8_t>((c * 255 + a / 2) / a);
    };
    return Pixel{un((v >> 16) & 0xFF), un((v >> 8) & 0xFF), un(v & 0xFF), a};
}

TempResources::TempResources() {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char tmpl[] = "/tmp/bongrove_gui_XXXXXX";
    const char* d = mkdtemp(tmpl);
    path = d ? d : "/tmp";
    const std::string dirPath = path;
    // The hook holds its own copy of the path and does not depend on this object's members.
    VSTGUI::CBitmap::setResourcePathHook([dirPath](const char* name) { return dirPath + "/" + name; });
}

TempResources::~TempResources() {
    VSTGUI::CBitmap::setResourcePathHook(nullptr);
    for (const std::string& f : files) std::remove(f.c_str());
    // rmdir removes only an empty folder, so the recorded files have to go first.
    rmdir(path.c_str());
}

void TempResources::writePng(const std::string& name, int width, int height,
                             const std::function<VSTGUI::CColor(int, int)>& paint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const VSTGUI::CColor c = paint(x, y);
            auto pre = [&c](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
            const uint32_t v =
                (static_cast<uint32_t>(c.a) << 24) | (pre(c.r) << 16) | (pre(c.g) << 8) | pre(c.b);
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = v;
        }
    cairo_surface_mark_dirty(s);
    const std::string file = path + "/" + name;
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    files.push_back(file);
}

void TempResources::writeStrip(const std::string& name, int width, int frameHeight,
                               const std::vector<VSTGUI::CColor>& colours) {
    // Frames are stacked downwards, one colour each: with a frame height of 10, row 19 takes
    // colour 1.
    writePng(name, width, frameHeight * static_cast<int>(colours.size()),
             [&](int, int y) { return colours[static_cast<size_t>(y / frameHeight)]; });
}

} // namespace guitest
