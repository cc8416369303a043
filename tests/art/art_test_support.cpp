/*
 * Supports the art tests with file access, pixel measurements, a generator run and temporary
 * folders. loadPng turns a PNG into straight RGBA pixels, which the measuring functions take from
 * there; meanDifference and halve go back to premultiplied colour so that the hidden colour of
 * transparent pixels has no effect. runGenerator starts the art tool as a child process, typically
 * into a ScratchDir, whose files filesIn and readFile then list and read.
 */
#include "art_test_support.h"

#include <cairo.h>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace arttest {

std::string resourceFolder() {
    const char* bundle = std::getenv("BONGROVE_BUNDLE");
    return std::string(bundle ? bundle : "") + "/Contents/Resources/";
}

Image loadPng(const std::string& path) {
    Image img;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // Cairo requires a flush before the pixel memory is read directly.
        cairo_surface_flush(s);
        const cairo_format_t format = cairo_image_surface_get_format(s);
        img.width = cairo_image_surface_get_width(s);
        img.height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
        for (int y = 0; y < img.height; ++y) {
            // Rows are stepped by the stride, which may be larger than four bytes per pixel times
            // the width.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
            for (int x = 0; x < img.width; ++x) {
                const std::uint32_t px = row[x];
                // Formats other than ARGB32, such as RGB24, leave the top byte without meaning, so
                // their pixels count as opaque.
                const unsigned a = format == CAIRO_FORMAT_ARGB32 ? (px >> 24) : 255u;
                // Undoes cairo's premultiplication, rounding to nearest: 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and holds no colour, so
                // it gives 0.
                auto un = [a](unsigned v) { return static_cast<std::uint8_t>(a == 0 ? 0 : (v * 255 + a / 2) / a); };
                img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)] =
                    Pixel{un((px >> 16) & 0xff), un((px >> 8) & 0xff), un(px & 0xff), static_cast<std::uint8_t>(a)};
            }
        }
    }
    // Cairo returns a surface object even on failure, so it is released on both paths.
    cairo_surface_destroy(s);
    return img;
}

bool pngSize(const std::string& path, int& width, int& height) {
    // A PNG starts with an 8-byte signature, then a 4-byte chunk length, the type IHDR at 12, and
    // width and height at 16 and 20, so 24 bytes are enough.
    const std::string head = readFile(path).substr(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0 || head.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(head[static_cast<size_t>(at)]) << 24) |
               (static_cast<unsigned char>(head[static_cast<size_t>(at) + 1]) << 16) |
               (static_cast<unsigned char>(head[static_cast<size_t>(at) + 2]) << 8) |
               static_cast<unsigned char>(head[static_cast<size_t>(at) + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
}

double luminance(const Pixel& p) { return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b; }

// Weighting by alpha lets white at alpha 255 and black at alpha 85 average to 255 * 255 / 340 =
// 191.25. A wholly transparent or empty rectangle gives 0. The rectangle must lie inside the
// image, as at does no range check.
double meanLuminance(const Image& img, int x0, int y0, int x1, int y1) {
    double sum = 0, weight = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Pixel& p = img.at(x, y);
            sum += luminance(p) * p.a;
            weight += p.a;
        }
    return weight > 0 ? sum / weight : 0;
}

Image frameOf(const Image& strip, int frames, int i) {
    Image f;
    f.width = strip.width;
    // The height is divided as an integer, so leftover rows at the bottom belong to no frame;
    // frames must not be 0, and i must be below it.
    f.height = strip.height / frames;
    const auto begin = strip.pixels.begin() + static_cast<std::ptrdiff_t>(i) * f.height * f.width;
    f.pixels.assign(begin, begin + static_cast<std::ptrdiff_t>(f.height) * f.width);
    return f;
}

namespace {
double premultiplied(std::uint8_t c, std::uint8_t a) { return c * (a / 255.0); }
} // namespace

double meanDifference(const Image& a, const Image& b) {
    // Images that cannot be compared get a value far above the 0 to 255 scale, so an upper limit
    // on the difference fails.
    if (a.width != b.width || a.height != b.height || a.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const Pixel& p = a.pixels[i];
        const Pixel& q = b.pixels[i];
        sum += std::fabs(premultiplied(p.r, p.a) - premultiplied(q.r, q.a)) +
               std::fabs(premultiplied(p.g, p.a) - premultiplied(q.g, q.a)) +
               std::fabs(premultiplied(p.b, p.a) - premultiplied(q.b, q.a)) + std::fabs(double(p.a) - q.a);
    }
    return sum / (4.0 * static_cast<double>(a.pixels.size()));
}

Image halve(const Image& img) {
    Image h;
    h.width = img.width / 2;
    // An odd last row or column is dropped, which keeps the 2 x 2 reads below inside the image.
    h.height = img.height / 2;
    h.pixels.resize(static_cast<size_t>(h.width) * static_cast<size_t>(h.height));
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const Pixel& p = img.at(2 * x + dx, 2 * y + dy);
                    r += premultiplied(p.r, p.a);
                    g += premultiplied(p.g, p.a);
                    b += premultiplied(p.b, p.a);
                    a += p.a;
                }
            // Must come before the lambda, which captures a by value and needs the average, not
            // the sum.
            a /= 4;
            // One opaque pixel of red 200 beside three clear ones gives a = 63.75 and 200 / 4 *
            // 255 / 63.75 = 200: the colour stays and just the alpha falls, to 64.
            auto un = [a](double v) { return static_cast<std::uint8_t>(a <= 0 ? 0 : std::lround(std::min(255.0, v / 4 * 255 / a))); };
            h.pixels[static_cast<size_t>(y) * static_cast<size_t>(h.width) + static_cast<size_t>(x)] =
                Pixel{un(r), un(g), un(b), static_cast<std::uint8_t>(std::lround(a))};
        }
    return h;
}

bool runGenerator(const std::string& outFolder) {
    const std::string tool = BONGROVE_ARTGEN_PATH;
    const std::string font = BONGROVE_FONT_FILE;
    std::vector<std::string> args = {tool, "--font", font, "--out", outFolder};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change or go away before the spawn;
    // the null pointer ends the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A child ended by a signal counts as a failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st{};
        // lstat does not follow links, so a symbolic link is listed with the suffix and cannot
        // pass for a plain file name. The order is whatever readdir gives; callers that compare
        // lists sort them.
        if (lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
        else names.push_back(name + " (not a regular file)");
    }
    closedir(d);
    return names;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }
} // namespace

ScratchDir::ScratchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/bongrove-art-XXXXXX";
    // mkdtemp replaces the X characters in place. On failure path_ stays empty, which callers test
    // before using the folder.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // FTW_DEPTH visits the contents before their folder, since remove needs an empty folder;
    // FTW_PHYS keeps the walk from following links out of it.
    if (!path_.empty()) nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace arttest
