/*
 * Settles the editor's scale by asking a chain of sources in order of priority, where a stage
 * answers 0 to pass the question on. Small pure functions turn numbers or text into a factor, and
 * separate functions read files, the environment and the X display. editorScaleFactor joins them
 * and leaves the display connection for last, as the costliest step.
 */
#include "platform/os/display_scale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const kBigScaleFlagFile = "/YP6_Allways_Big.txt";
const char* const kSmallScaleFlagFile = "/YP6_Allways_Small.txt";

namespace {

constexpr double kDesktopBigDpi = 144.0;
constexpr double kBigScale = 1.5;
constexpr double kGdkBigScale = 2.0;

bool canOpenForReading(const char* path) {
    if (path == nullptr) return false;
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The Xft.dpi resource of the server's resource database (the RESOURCE_MANAGER property that the
// connection brought along), as Xlib's resource parser reads it.
bool readXftDpi(Display* display, std::string& value) {
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) return false;
    // Xlib requires this before other resource manager calls.
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) return false;
    char* type = nullptr;
    XrmValue found{0, nullptr};
    bool ok = false;
    // Only a value of type String is read as text; another type would hold bytes of unknown
    // layout.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &found) && found.addr != nullptr &&
        found.size > 0 && type != nullptr && std::strcmp(type, "String") == 0) {
        // One character more than a number may have, so that a longer value still reads as too long.
        const std::size_t length =
            strnlen(found.addr, std::min<std::size_t>(found.size, kMaxScaleTextLength + 1));
        // found.addr points into the database, so the text must be copied before the database is
        // destroyed.
        value.assign(found.addr, length);
        ok = true;
    }
    XrmDestroyDatabase(database);
    return ok;
}

} // namespace

float scaleFactorForDisplay(int widthPixels, int widthMillimetres) {
    if (widthMillimetres <= 0) return 1.0f;
    // 3840 pixels over 344 mm give about 284 per inch, hence 2; the same width over 600 mm gives
    // about 163, hence 1.
    const double pixelsPerInch = static_cast<double>(widthPixels) / widthMillimetres * 25.4;
    return pixelsPerInch > 200.0 && widthPixels > 1920 ? 2.0f : 1.0f;
}

bool parseScaleNumber(const char* text, bool wholeOnly, double& value) {
    if (text == nullptr) return false;
    // Looking one character past the limit tells a text of exactly 12 characters from a longer one
    // without scanning the rest.
    const std::size_t n = strnlen(text, kMaxScaleTextLength + 1);
    if (n == 0 || n > kMaxScaleTextLength) return false;
    std::size_t i = 0;
    double result = 0.0;
    while (i < n && isDigit(text[i])) result = result * 10.0 + (text[i++] - '0');
    // At least one digit must come before the point, so ".5" is refused.
    if (i == 0) return false;
    // For "1.5" result is 1 here and gains 5 * 0.1. With wholeOnly the point stays unread and the
    // end check below refuses the text.
    if (i < n && text[i] == '.' && !wholeOnly) {
        ++i;
        const std::size_t firstDecimal = i;
        double weight = 0.1;
        while (i < n && isDigit(text[i])) {
            result += (text[i++] - '0') * weight;
            weight /= 10.0;
        }
        // A point without decimals, as in "2.", is refused.
        if (i == firstDecimal) return false;
    }
    // Leftover characters, as in "96dpi", refuse the whole text; value is written only after this
    // check.
    if (i != n) return false;
    value = result;
    return true;
}

float desktopScaleFactor(const char* xftDpi, const char* gdkScale, const char* qtScaleFactor) {
    double v = 0.0;
    // A GDK_SCALE in range settles the matter, even at 1. One outside it, such as 0 or 17, counts
    // as unset and the other two are consulted.
    if (parseScaleNumber(gdkScale, true, v) && v >= 1.0 && v <= kMaxScaleValue)
        return v >= kGdkBigScale ? 2.0f : 1.0f;
    // said records that a usable number was found, big that one reached its threshold. Xft.dpi 96
    // with QT_SCALE_FACTOR 1.5 gives 2; 96 alone gives 1; neither gives 0, which lets the caller
    // go on to the density rule.
    bool said = false;
    bool big = false;
    if (parseScaleNumber(xftDpi, false, v) && v > 0.0 && v <= kMaxDesktopDpi) {
        said = true;
        big = big || v >= kDesktopBigDpi;
    }
    if (parseScaleNumber(qtScaleFactor, false, v) && v > 0.0 && v <= kMaxScaleValue) {
        said = true;
        big = big || v >= kBigScale;
    }
    return big ? 2.0f : said ? 1.0f : 0.0f;
}

float hostRequestFactor(float requested) {
    // NaN fails both comparisons, so without the isfinite test it would pass as a request for 1.
    if (!std::isfinite(requested) || requested <= 0.0f || requested > kMaxScaleValue) return 0.0f;
    return requested >= kBigScale ? 2.0f : 1.0f;
}

bool queryDisplay(const char* displayName, DisplayFacts& facts) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) return false;
    // The sizes and the resource string come with the connection setup; no request goes to the server.
    const int screen = DefaultScreen(display);
    facts.widthPixels = DisplayWidth(display, screen);
    facts.widthMillimetres = DisplayWidthMM(display, screen);
    facts.hasXftDpi = readXftDpi(display, facts.xftDpi);
    // Drops text left from an earlier use of the same facts, since readXftDpi leaves the string
    // alone when it fails.
    if (!facts.hasXftDpi) facts.xftDpi.clear();
    XCloseDisplay(display);
    return true;
}

bool queryDisplayWidth(const char* displayName, int& widthPixels, int& widthMillimetres) {
    DisplayFacts facts;
    // Filled into a local first, so the caller's two numbers stay untouched on failure.
    if (!queryDisplay(displayName, facts)) return false;
    widthPixels = facts.widthPixels;
    widthMillimetres = facts.widthMillimetres;
    return true;
}

float displayScaleFactor(const char* displayName) {
    int pixels = 0;
    int millimetres = 0;
    if (!queryDisplayWidth(displayName, pixels, millimetres)) return 1.0f;
    return scaleFactorForDisplay(pixels, millimetres);
}

float scaleFactorOverride(const char* bigFlagFile, const char* smallFlagFile) {
    if (canOpenForReading(bigFlagFile)) return 2.0f;
    if (canOpenForReading(smallFlagFile)) return 1.0f;
    return 0.0f;
}

float editorScaleFactor(float hostRequest, const char* bigFlagFile, const char* smallFlagFile,
                        const char* displayName) {
    const float forced = scaleFactorOverride(bigFlagFile, smallFlagFile);
    // An override of 1 also ends the search here, so the small flag file beats a host request for
    // 2.
    if (forced > 0.0f) return forced;
    const float requested = hostRequestFactor(hostRequest);
    if (requested > 0.0f) return requested;
    const char* gdkScale = std::getenv("GDK_SCALE");
    const char* qtScale = std::getenv("QT_SCALE_FACTOR");
    // GDK_SCALE alone decides without asking the display.
    const float fromGdk = desktopScaleFactor(nullptr, gdkScale, nullptr);
    if (fromGdk > 0.0f) return fromGdk;
    DisplayFacts facts;
    // Without a display only QT_SCALE_FACTOR is left to ask; unset (0) and small (1) both end as
    // 1.
    if (!queryDisplay(displayName, facts))
        return desktopScaleFactor(nullptr, nullptr, qtScale) >= 2.0f ? 2.0f : 1.0f;
    // GDK_SCALE is passed as null because it has already failed to decide above.
    const float desktop =
        desktopScaleFactor(facts.hasXftDpi ? facts.xftDpi.c_str() : nullptr, nullptr, qtScale);
    if (desktop > 0.0f) return desktop;
    return scaleFactorForDisplay(facts.widthPixels, facts.widthMillimetres);
}
