#pragma once
// Rendering pictures onto cairo image surfaces and writing the bundle's files.

#include "tools/artgen/font.h"
#include "tools/artgen/pictures.h"

#include <cairo.h>
#include <string>

namespace artgen {

// One frame of the picture drawn at 1x or, with scale 2, on a surface of exactly twice the size.
// The caller owns the surface; null when cairo cannot make one.
cairo_surface_t* renderFrame(const Picture& p, const Font& font, int scale, int frame);

// "name.png" -> "name_2x.png".
std::string doubleResolutionName(const std::string& fileName);

// Writes a surface as PNG; false with a message when it cannot.
bool writePng(cairo_surface_t* s, const std::string& path, std::string& error);
// Writes the whole strip of a picture at a scale, frame by frame.
bool writePicture(const Picture& p, const Font& font, int scale, const std::string& path, std::string& error);

// Writes every picture (and its "_2x" image) and the bell data file into the folder.
bool writeBundleFiles(const Font& font, const std::string& folder, std::string& error);

// "BELL_states.bin": a disc in the bit-mask format (two base-255 digits for width and height, then
// the bits, index y * width + x, least significant bit first).
std::string bellStates();
bool writeBellStates(const std::string& path, std::string& error);

// The review composite: "back.png" with every control's picture at its place, at 1x and 2x.
bool writePreview(const Font& font, const std::string& folder, std::string& error);

} // namespace artgen
