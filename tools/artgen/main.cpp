// bongrove_artgen: draws the editor's pictures and writes them, with the bell data file, into the
// bundle's resource folder; with --preview, writes review composites of the whole panel instead.
//
//   bongrove_artgen --font <Montserrat-Medium.ttf> --out <folder>
//   bongrove_artgen --font <Montserrat-Medium.ttf> --preview <folder>

#include "tools/artgen/font.h"
#include "tools/artgen/render.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: bongrove_artgen --font <font.ttf> (--out <folder> | --preview <folder>)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string fontPath, outFolder, previewFolder;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (i + 1 >= argc) return usage();
        if (std::strcmp(a, "--font") == 0) fontPath = argv[++i];
        else if (std::strcmp(a, "--out") == 0) outFolder = argv[++i];
        else if (std::strcmp(a, "--preview") == 0) previewFolder = argv[++i];
        else return usage();
    }
    if (fontPath.empty() || (outFolder.empty() == previewFolder.empty())) return usage();

    std::string error;
    bool ok = false;
    {
        artgen::Font font;
        if (font.load(fontPath, error)) {
            ok = outFolder.empty() ? artgen::writePreview(font, previewFolder, error)
                                   : artgen::writeBundleFiles(font, outFolder, error);
        }
    }
    if (!ok) {
        std::fprintf(stderr, "bongrove_artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
