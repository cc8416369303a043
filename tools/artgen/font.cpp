/*
 * Loads one font file through FreeType, hands the face to cairo, and measures or fills text with
 * it. A loaded font reaches the drawing calls through the canvas; useFont puts it on the cairo
 * context, and layout then reads it back from there, so measuring and outlining depend on
 * whichever font was set last.
 */
#include "tools/artgen/font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace artgen {

namespace {
// Only the address of this key matters: cairo uses it to tell user data entries apart.
const cairo_user_data_key_t kFaceKey{};
void releaseFtFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }
}

Font::~Font() {
    // The cairo face releases the FreeType face when its last reference goes (user data below).
    if (cairoFace) cairo_font_face_destroy(cairoFace);
    else if (ftFace) FT_Done_Face(ftFace);
    cairoFace = nullptr;
    ftFace = nullptr;
    // cairo keeps scaled fonts of the face in caches; they are dropped before FreeType closes.
    cairo_debug_reset_static_data();
    // This comes last because closing the library also discards its faces, and a release callback
    // running later would touch freed memory.
    if (library) FT_Done_FreeType(library);
}

bool Font::load(const std::string& path, std::string& error) {
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        error = "FreeType could not be initialised";
        return false;
    }
    if (FT_New_Face(library, path.c_str(), 0, &ftFace) != 0) {
        ftFace = nullptr;
        error = "cannot read the font file " + path;
        return false;
    }
    cairoFace = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, ftFace,
                                      releaseFtFace) !=
        CAIRO_STATUS_SUCCESS) {
        // ftFace stays set while cairoFace returns to null, so the destructor frees the FreeType
        // face directly.
        cairo_font_face_destroy(cairoFace);
        cairoFace = nullptr;
        error = "cairo could not take the font face";
        return false;
    }
    return true;
}

void useFont(const Canvas& c, double size) {
    cairo_set_font_face(c.cr, c.font.face());
    cairo_set_font_size(c.cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    // Without metric rounding, advances scale evenly, so spacing is the same at 1x and 2x.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(c.cr, o);
    cairo_font_options_destroy(o);
}

namespace {

// Glyphs of a text laid out from x = 0 with extra tracking; returns the advance width.
double layout(const Canvas& c, const char* text, double tracking, std::vector<cairo_glyph_t>& out) {
    cairo_scaled_font_t* sf = cairo_get_scaled_font(c.cr);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(sf, 0, 0, text, -1, &glyphs, &count, nullptr, nullptr, nullptr) !=
        CAIRO_STATUS_SUCCESS) {
        out.clear();
        return 0;
    }
    out.assign(glyphs, glyphs + count);
    cairo_glyph_free(glyphs);
    // With three advances of 5 and tracking 1, the origins become 0, 6 and 12, and the returned
    // width is 12 + 5 = 17.
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)].x += tracking * i;
    // An empty text must leave here, since back() needs at least one glyph.
    if (count == 0) return 0;
    cairo_text_extents_t last;
    cairo_scaled_font_glyph_extents(sf, &out.back(), 1, &last);
    return out.back().x + last.x_advance;
}

} // namespace

double textWidth(const Canvas& c, const char* text, double tracking) {
    std::vector<cairo_glyph_t> g;
    return layout(c, text, tracking, g);
}

void textPath(const Canvas& c, const char* text, double x, double y, Align align, double tracking) {
    std::vector<cairo_glyph_t> g;
    const double w = layout(c, text, tracking, g);
    double left = x;
    // A width of 17 centred on x = 100 starts at 91.5; right-aligned, it starts at 83.
    if (align == Align::Centre) left = x - w / 2;
    if (align == Align::Right) left = x - w;
    for (auto& gl : g) {
        gl.x += left;
        gl.y += y;
    }
    cairo_glyph_path(c.cr, g.data(), static_cast<int>(g.size()));
}

void drawText(const Canvas& c, const char* text, double size, double x, double y, Align align, Rgb colour,
              double alpha, double tracking) {
    useFont(c, size);
    // textPath appends, so a path left on the context would be filled too.
    cairo_new_path(c.cr);
    textPath(c, text, x, y, align, tracking);
    setColour(c.cr, colour, alpha);
    cairo_fill(c.cr);
}

} // namespace artgen
