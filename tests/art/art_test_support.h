#pragma once
// Reading the bundle's artwork for the art suite: PNG files as straight RGBA pixels, luminance and
// frame helpers, running the generator, and scratch folders.

#include <cstdint>
#include <string>
#include <vector>

namespace arttest {

// The built bundle's resource folder (from BONGROVE_BUNDLE), ending with '/'.
std::string resourceFolder();

struct Pixel {
    std::uint8_t r, g, b, a;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // straight (not premultiplied) RGBA, row by row

    const Pixel& at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    bool empty() const { return pixels.empty(); }
};

// An empty image when the file is missing or not a PNG.
Image loadPng(const std::string& path);
// The PNG size without decoding the pixels; false when the file is not a PNG.
bool pngSize(const std::string& path, int& width, int& height);

double luminance(const Pixel& p);
// Mean luminance of the opaque-weighted pixels of a rectangle (x0, y0)-(x1, y1), right and bottom excluded.
double meanLuminance(const Image& img, int x0, int y0, int x1, int y1);
// Frame i of a vertical strip of n frames.
Image frameOf(const Image& strip, int frames, int i);
// Mean absolute difference of premultiplied channels (0..255) between two images of one size.
double meanDifference(const Image& a, const Image& b);
// The image averaged down by 2 x 2 blocks (premultiplied), for comparing a "_2x" image with its 1x.
Image halve(const Image& img);

// Runs the generator with --out into the folder; true when it exits with 0.
bool runGenerator(const std::string& outFolder);

// Every regular file of a folder by name.
std::vector<std::string> filesIn(const std::string& folder);
std::string readFile(const std::string& path);

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace arttest
