#include "platform/os/display_scale.h"

#include <X11/Xlib.h>
#include <cstdio>

const char* const kBigScaleFlagFile = "/YP6_Allways_Big.txt";
const char* const kSmallScaleFlagFile = "/YP6_Allways_Small.txt";

float scaleFactorForDisplay(int widthPixels, int widthMillimetres) {
    if (widthMillimetres <= 0) return 1.0f;
    const double pixelsPerInch = static_cast<double>(widthPixels) / widthMillimetres * 25.4;
    return pixelsPerInch > 200.0 && widthPixels > 1920 ? 2.0f : 1.0f;
}

bool queryDisplayWidth(const char* displayName, int& widthPixels, int& widthMillimetres) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) return false;
    // Both values come with the connection setup; no request goes to the server.
    const int screen = DefaultScreen(display);
    widthPixels = DisplayWidth(display, screen);
    widthMillimetres = DisplayWidthMM(display, screen);
    XCloseDisplay(display);
    return true;
}

float displayScaleFactor(const char* displayName) {
    int pixels = 0;
    int millimetres = 0;
    if (!queryDisplayWidth(displayName, pixels, millimetres)) return 1.0f;
    return scaleFactorForDisplay(pixels, millimetres);
}

static bool canOpenForReading(const char* path) {
    if (path == nullptr) return false;
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

float scaleFactorOverride(const char* bigFlagFile, const char* smallFlagFile) {
    if (canOpenForReading(bigFlagFile)) return 2.0f;
    if (canOpenForReading(smallFlagFile)) return 1.0f;
    return 0.0f;
}

float editorScaleFactor() {
    const float forced = scaleFactorOverride();
    return forced > 0.0f ? forced : displayScaleFactor();
}
