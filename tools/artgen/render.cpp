/*
 * Each picture is written as one vertical strip without ever holding the whole strip in memory:
 * frames are drawn one after another on their own cairo surface, and their rows go straight to
 * libpng. renderFrame supplies the surfaces and writePngFrom consumes them through a callback, so
 * a finished single surface and a multi-frame picture share the same file and error handling.
 * Whoever hands over a surface gives up one reference to it. Failures travel up as false with a
 * message, and writeBundleFiles stops at the first one, leaving files already written in place.
 */
#include "tools/artgen/render.h"

#include "tools/artgen/art_constants.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace artgen {

cairo_surface_t* renderFrame(const Picture& p, const Font& font, int scale, int frame) {
    // The height must be a multiple of the frame count; a remainder would be dropped here, and the
    // frames would then supply fewer rows than the PNG header announces.
    const int frameHeight = p.height / p.frames;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width * scale, frameHeight * scale);
    // Cairo reports failure through the status of the returned surface, not a null pointer, so it
    // is turned into null here for the callers.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    p.draw(Canvas{cr, static_cast<double>(scale), font}, frame);
    cairo_destroy(cr);
    // Pending drawing has to reach memory before writeRows reads the pixels directly.
    cairo_surface_flush(s);
    return s;
}

std::string doubleResolutionName(const std::string& fileName) {
    const std::string ext = ".png";
    // The strict comparison means a name that is only ".png" counts as having no extension and
    // becomes ".png_2x".
    if (fileName.size() > ext.size() && fileName.compare(fileName.size() - ext.size(), ext.size(), ext) == 0)
        return fileName.substr(0, fileName.size() - ext.size()) + "_2x" + ext;
    return fileName + "_2x";
}

namespace {

// libpng requires that its error handler does not return; this jumps back to the setjmp in
// writePngFrom.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

} // namespace

namespace {

// Appends the pixels of an ARGB32 surface to a PNG, one straight (not premultiplied) RGBA row at a time.
void writeRows(png_structp png, cairo_surface_t* s, std::vector<unsigned char>& row) {
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The buffer belongs to writePngFrom because a libpng error jumps out of this function, where
    // a local vector's destructor would be skipped.
    row.resize(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t px = src[x];
            const unsigned a = px >> 24;
            // Undoes the premultiplication with rounding: alpha 128 and stored 64 give (64 * 255 +
            // 64) / 128 = 128. Zero alpha yields 0 and avoids dividing by zero.
            auto un = [a](unsigned v) { return a == 0 ? 0u : (v * 255 + a / 2) / a; };
            row[4 * static_cast<size_t>(x) + 0] = static_cast<unsigned char>(un((px >> 16) & 0xff));
            row[4 * static_cast<size_t>(x) + 1] = static_cast<unsigned char>(un((px >> 8) & 0xff));
            row[4 * static_cast<size_t>(x) + 2] = static_cast<unsigned char>(un(px & 0xff));
            row[4 * static_cast<size_t>(x) + 3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
}

// Writes a PNG of the given size whose rows come from the surfaces that `next` hands out in turn
// (null when drawing fails); false when any step fails.
template <typename Next>
bool writePngFrom(const std::string& path, int width, int height, int parts, Next next, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> row;
    // Both this and ok change after setjmp and are read after a jump back; without volatile their
    // values would be indeterminate.
    cairo_surface_t* volatile part = nullptr;
    volatile bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        // A light compression level: several times faster than the default, files a little larger.
        png_set_compression_level(png, 2);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int i = 0; i < parts && ok; ++i) {
            part = next(i);
            if (!part) {
                ok = false;
                break;
            }
            writeRows(png, part, row);
            cairo_surface_destroy(part);
            // Cleared so that the cleanup below frees only a surface whose rows were interrupted
            // by an error, never one already released.
            part = nullptr;
        }
        if (ok) png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    if (part) cairo_surface_destroy(part);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes buffered bytes, so a full disk may only show up here.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) error = "cannot write " + path;
    return ok;
}

} // namespace

bool writePng(cairo_surface_t* s, const std::string& path, std::string& error) {
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        error = "cannot read the pixels for " + path;
        return false;
    }
    cairo_surface_flush(s);
    return writePngFrom(path, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), 1,
                        [s](int) { return cairo_surface_reference(s); }, error);
}

bool writePicture(const Picture& p, const Font& font, int scale, const std::string& path, std::string& error) {
    return writePngFrom(path, p.width * scale, p.height * scale, p.frames,
                        [&](int f) { return renderFrame(p, font, scale, f); }, error);
}

bool writeBundleFiles(const Font& font, const std::string& folder, std::string& error) {
    for (const Picture& p : pictures()) {
        for (int scale = 1; scale <= (p.doubleImage ? 2 : 1); ++scale) {
            const std::string name = scale == 1 ? std::string(p.fileName) : doubleResolutionName(p.fileName);
            if (!writePicture(p, font, scale, folder + "/" + name, error)) return false;
        }
    }
    return writeBellStates(folder + "/BELL_states.bin", error);
}

std::string bellStates() {
    const int n = kBellSize;
    std::string out;
    // The high digit comes first: a size of 40 is stored as 0, 40.
    out.push_back(static_cast<char>(n / 255));
    out.push_back(static_cast<char>(n % 255));
    out.push_back(static_cast<char>(n / 255));
    out.push_back(static_cast<char>(n % 255));
    std::string bits(static_cast<size_t>((n * n + 7) / 8), '\0');
    const double r = n / 2.0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Pixel centres inside the circle of radius 20 about (20, 20).
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            if (dx * dx + dy * dy <= r * r) {
                const int bit = y * n + x;
                // For size 40, x = 20 and y = 0 give bit 20, which is byte 2, mask 1 << 4.
                bits[static_cast<size_t>(bit / 8)] = static_cast<char>(bits[static_cast<size_t>(bit / 8)] | (1 << (bit % 8)));
            }
        }
    }
    return out + bits;
}

bool writeBellStates(const std::string& path, std::string& error) {
    const std::string data = bellStates();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first in the condition so the file is closed even after a short write.
    if (std::fclose(f) != 0 || !ok) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace artgen
