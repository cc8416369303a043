#pragma once
// The artwork's typeface: one font file loaded by path through FreeType (never through the system's
// font configuration) and set through cairo's FreeType font face, without hinting.

#include "tools/artgen/canvas.h"

#include <cairo.h>
#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace artgen {

class Font {
public:
    Font() = default;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False with a message in `error` when the file cannot be read as a font.
    bool load(const std::string& path, std::string& error);
    cairo_font_face_t* face() const { return cairoFace; }

private:
    FT_Library library = nullptr;
    FT_Face ftFace = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
};

enum class Align { Left, Centre, Right };

// Selects the font at `size` units with the artwork's text options on the context.
void useFont(const Canvas& c, double size);
// Width of a text at the current font, with `tracking` units added after every letter but the last.
double textWidth(const Canvas& c, const char* text, double tracking = 0);
// Appends the text's outline to the path (baseline at y), aligned on x.
void textPath(const Canvas& c, const char* text, double x, double y, Align align, double tracking = 0);
// Fills a text in one colour.
void drawText(const Canvas& c, const char* text, double size, double x, double y, Align align, Rgb colour,
              double alpha = 1.0, double tracking = 0);

} // namespace artgen
