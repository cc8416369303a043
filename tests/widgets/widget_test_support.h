// Shared pieces of the widget tests: a resource folder that serves both bitmaps (through the kit's
// hook) and text resources (through the bundle's resource folder), and an offscreen drawing surface.
#pragma once

#include "gui_test_support.h"
#include "platform/os/bundle_location.h"

#include <cairo.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace widgettest {

class BundleResources : public guitest::TempResources {
public:
    BundleResources() : saved(getBundleResourceFolder()) { setBundleResourceFolder(dir() + "/"); }
    ~BundleResources() {
        setBundleResourceFolder(saved);
        for (const std::string& f : texts) std::remove(f.c_str());
    }
    void writeText(const std::string& name, const std::string& contents) {
        const std::string file = dir() + "/" + name;
        std::ofstream(file, std::ios::binary) << contents;
        texts.push_back(file);
    }

private:
    std::string saved;
    std::vector<std::string> texts;
};

// An image surface with a draw context on it, cleared to transparent.
class Canvas {
public:
    Canvas(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)),
          context(new VSTGUI::CDrawContext(cr, 1.0)) {}
    ~Canvas() {
        context->forget();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    VSTGUI::CDrawContext* ctx() { return context; }
    guitest::Pixel at(int x, int y) {
        cairo_surface_flush(surface);
        return guitest::pixelAt(surface, x, y);
    }

private:
    cairo_surface_t* surface;
    cairo_t* cr;
    VSTGUI::CDrawContext* context;
};

} // namespace widgettest
