#include "tools/artgen/pictures.h"

#include "tools/artgen/art_constants.h"

#include <cstring>
#include <iterator>

namespace artgen {

namespace {

// How each record of the editor's bitmap table is drawn, in the table's order. The file names, and
// whether a picture has a double-resolution image, are the table's.
struct Drawing {
    int64_t bitmap; // the record's index in the bitmap table
    int width;      // 1x size of the whole strip
    int height;
    int frames;
    DrawFrame draw;
};

constexpr Drawing kDrawings[] = {
    {kBmpBack, kEditorWidth, kEditorHeight, 1, drawBack},
    {kBmpMask, kMaskW, kMaskH, 1, drawMask},
    {kBmpCancel, kCancelW, kCancelH, kCancelFrames, drawCancel},
    {kBmpAbout, kAboutW, kAboutH, 1, drawAbout},
    {kBmpKnobS, kKnobSW, kKnobSW, 1, drawSmallKnob},
    {kBmpVU, kMeterW, kMeterH, 1, drawMeterLit},
    {kBmpVUBack, kMeterW, kMeterH, 1, drawMeterUnlit},
    {kBmpEqHandle, kEqHandleW, kEqHandleW, 1, drawEqHandle},
    {kBmpFreeze, kFreezeW, kFreezeH, kFreezeFrames, drawFreeze},
    {kBmpDnd, kDropW, kDropH, kDropFrames, drawDropOne},
    {kBmpDnd4, kDropW, kDropH, kDropFrames, drawDropFour},
    {kBmpOnOff, kLedW, kLedH, kLedFrames, drawLed},
    {kBmp1224, kLowpassW, kLowpassH, kLowpassFrames, drawLowpassSwitch},
    {kBmpLogo, kLogoW, kLogoH, kLogoFrames, drawLogo},
    {kBmpReplay, kSwitchW, kSwitchH, kSwitchFrames, drawReplay},
    {kBmpRevReplay, kSwitchW, kSwitchH, kSwitchFrames, drawReverseReplay},
    {kBmpStone, kStoneW, kStoneW * kStoneFrames, kStoneFrames, drawStone},
    {kBmpFaderHandle, kFaderHandleW, kFaderHandleW, 1, drawFaderHandle},
    {kBmpFaderHandleLit, kFaderHandleW, kFaderHandleW, 1, drawFaderHandleLit},
    {kBmpKnob, kKnobW, kKnobH, kKnobFrames, drawKnob},
    {kBmpEqGlass, kGlassW, kGlassH, 1, drawEqGlass},
    {kBmpLine, kRuleW, kRuleH, 1, drawRule},
};

constexpr bool drawsEveryBitmapInOrder() {
    if (std::size(kDrawings) != static_cast<size_t>(kNumBitmaps)) return false;
    for (size_t i = 0; i < std::size(kDrawings); ++i)
        if (kDrawings[i].bitmap != static_cast<int64_t>(i)) return false;
    return true;
}
static_assert(drawsEveryBitmapInOrder(), "one drawing per bitmap record, in the table's order");

} // namespace

const std::vector<Picture>& pictures() {
    static const std::vector<Picture> table = [] {
        std::vector<Picture> list;
        for (const Drawing& d : kDrawings) {
            const BitmapRecord& record = layout::bitmapTable[d.bitmap];
            // A record that names itself as its second image ("knobS.png") has one file only.
            const bool doubleImage =
                record.secondFileName && std::strcmp(record.secondFileName, record.fileName) != 0;
            list.push_back({record.fileName, d.width, d.height, d.frames, doubleImage, d.draw});
        }
        return list;
    }();
    return table;
}

} // namespace artgen
