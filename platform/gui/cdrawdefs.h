// Drawing constants of the GUI kit: draw modes, styles, path modes and text alignment.
#pragma once

#include <cstdint>

namespace VSTGUI {

using CDrawMode = uint32_t;
enum CDrawModeFlags : uint32_t {
    kAliasing = 0,
    kAntiAliasing = 1,
    // OR-ed into a mode: coordinates are used as given instead of being aligned to pixel centres.
    kNonIntegralMode = 0xF0000000u,
};

enum CDrawStyle { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };

enum CPathDrawMode { kPathFilled = 0, kPathFilledEvenOdd, kPathStroked };

enum CHoriTxtAlign { kLeftText = 0, kCenterText, kRightText };

// Font style bits.
enum CTxtFace { kNormalFace = 0, kBoldFace = 1 << 1, kItalicFace = 1 << 2, kUnderlineFace = 1 << 3 };

} // namespace VSTGUI
