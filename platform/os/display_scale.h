#pragma once
// The editor's scale factor: 2 on a dense, wide display, 1 elsewhere, unless a flag file settles it.

// Flag files whose presence forces the factor (tested only for whether they can be opened).
extern const char* const kBigScaleFlagFile;
extern const char* const kSmallScaleFlagFile;

// The factor for a display of the given width: 2 when it is wider than 1920 pixels and denser than
// 200 pixels per inch, else 1. A width of 0 mm or less (unknown size) gives 1.
float scaleFactorForDisplay(int widthPixels, int widthMillimetres);

// Width in pixels and millimetres of the default screen of an X display (null: the one named by
// DISPLAY). False, leaving both untouched, when the display cannot be opened.
bool queryDisplayWidth(const char* displayName, int& widthPixels, int& widthMillimetres);

// The factor of the default screen of an X display (null: DISPLAY); 1 when there is none.
float displayScaleFactor(const char* displayName = nullptr);

// 2 when the big flag file can be opened for reading, else 1 when the small one can, else 0 (no
// override: ask the display).
float scaleFactorOverride(const char* bigFlagFile = kBigScaleFlagFile,
                          const char* smallFlagFile = kSmallScaleFlagFile);

// The whole rule: a flag file's factor when there is one, else the display's. The display is only
// opened when no flag file decides.
float editorScaleFactor();
