#pragma once
// The editor's scale factor on Linux, 1 or 2, settled in this order:
//   1. the flag files: the big one gives 2, else the small one gives 1;
//   2. a host's request (effVendorSpecific 'PreS' / 'AeCs' with a factor): 2 from 1.5 on, else 1;
//   3. the desktop's scale: GDK_SCALE, the window scale of this process, when it is set (2 from 2 on,
//      else 1); else 2 when Xft.dpi in the X server's resource database is 144 or more or
//      QT_SCALE_FACTOR is 1.5 or more, 1 when either is set below that;
//   4. else the screen's density: 2 on a display wider than 1920 pixels and denser than 200 ppi.
// Environment values and X resources are read strictly: a plain decimal number (GDK_SCALE a whole
// one) of at most kMaxScaleTextLength characters, within range; anything else counts as not set.

#include <cstddef>
#include <string>

// Flag files whose presence forces the factor (tested only for whether they can be opened).
extern const char* const kBigScaleFlagFile;
extern const char* const kSmallScaleFlagFile;

constexpr std::size_t kMaxScaleTextLength = 12;
constexpr double kMaxDesktopDpi = 960.0; // ten times 96
constexpr double kMaxScaleValue = 16.0;  // the largest GDK_SCALE, QT_SCALE_FACTOR or host factor taken

// The factor for a display of the given width: 2 when it is wider than 1920 pixels and denser than
// 200 pixels per inch, else 1. A width of 0 mm or less (unknown size) gives 1.
float scaleFactorForDisplay(int widthPixels, int widthMillimetres);

// Digits, and unless wholeOnly one "." with digits after it; no sign, space or exponent, at most
// kMaxScaleTextLength characters, read without the locale. False (value untouched) for anything else.
bool parseScaleNumber(const char* text, bool wholeOnly, double& value);

// The desktop's factor from its values as found (null: not set): 2 or 1 when they say one, 0 when none
// of them is set to a number in range.
float desktopScaleFactor(const char* xftDpi, const char* gdkScale, const char* qtScaleFactor);

// The factor of a host's request: 2 from 1.5 on, else 1; 0 for no factor (not finite, 0 or less, or
// above kMaxScaleValue).
float hostRequestFactor(float requested);

// What the default screen of an X display tells of its scale.
struct DisplayFacts {
    int widthPixels = 0;
    int widthMillimetres = 0;
    bool hasXftDpi = false;
    std::string
        xftDpi; // the Xft.dpi resource as the server holds it (at most kMaxScaleTextLength + 1 characters)
};

// The facts of an X display (null: the one named by DISPLAY). False, leaving facts untouched, when the
// display cannot be opened.
bool queryDisplay(const char* displayName, DisplayFacts& facts);

// Width in pixels and millimetres of the default screen of an X display (null: DISPLAY). False,
// leaving both untouched, when the display cannot be opened.
bool queryDisplayWidth(const char* displayName, int& widthPixels, int& widthMillimetres);

// The density rule on the default screen of an X display (null: DISPLAY); 1 when there is none.
float displayScaleFactor(const char* displayName = nullptr);

// 2 when the big flag file can be opened for reading, else 1 when the small one can, else 0 (no
// override).
float scaleFactorOverride(const char* bigFlagFile = kBigScaleFlagFile,
                          const char* smallFlagFile = kSmallScaleFlagFile);

// The whole rule, with the factor of a host's request (0: none; see hostRequestFactor), the flag files
// and the display (null: DISPLAY). The display is opened only when nothing before it decides.
float editorScaleFactor(float hostRequest = 0.0f, const char* bigFlagFile = kBigScaleFlagFile,
                        const char* smallFlagFile = kSmallScaleFlagFile, const char* displayName = nullptr);
