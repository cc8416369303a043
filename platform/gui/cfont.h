// Font descriptions of the GUI kit, resolved through fontconfig and drawn with cairo.
// "Arial" is looked up as such; a system without it gets a metric-compatible font when one is
// installed (Liberation Sans, Arimo, ...), else fontconfig's nearest sans font.
#pragma once

#include "platform/gui/cbaseobject.h"
#include "platform/gui/cdrawdefs.h"
#include "platform/gui/cgeometry.h"

#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace VSTGUI {

class CFontDesc : public CBaseObject {
public:
    static constexpr int kMaxNameLength = 127;

    constexpr CFontDesc(const char* fontName = "", CCoord fontSize = 0, int32_t fontStyle = kNormalFace)
        : name(), size(fontSize), style(fontStyle) {
        copyName(fontName);
    }
    CFontDesc(const CFontDesc& o) : CBaseObject(), name(), size(o.size), style(o.style), persistent(false) {
        copyName(o.name);
    }
    CFontDesc& operator=(const CFontDesc& o);
    ~CFontDesc() override = default;

    const char* getName() const { return name; }
    CCoord getSize() const { return size; }
    int32_t getStyle() const { return style; }
    void setName(const char* newName) { copyName(newName); }
    void setSize(CCoord newSize) { size = newSize; }
    void setStyle(int32_t newStyle) { style = newStyle; }

    bool operator==(const CFontDesc& o) const;
    bool operator!=(const CFontDesc& o) const { return !(*this == o); }

    // The cairo face for this name and style (bold and italic bits); owned by the kit's font cache.
    cairo_font_face_t* getFontFace() const;
    // The family that fontconfig resolved this description to.
    std::string getResolvedFamily() const;
    // Width of a UTF-8 text at this font's size (or at `atSize` when positive), without a context.
    CCoord getStringWidth(const char* utf8, CCoord atSize = 0) const;

    // Drops the resolved faces, so that fonts registered later (e.g. a bundle font) are found.
    static void resetFontCache();

    // The kit's standard fonts never go away: forgetting their last reference keeps them.
    void forget() override;
    bool isTypeOf(const char* s) const override {
        return std::strcmp(s, "CFontDesc") == 0 || CBaseObject::isTypeOf(s);
    }
    CBaseObject* newCopy() const override { return new CFontDesc(*this); }

    // For the standard fonts only: a static description that is never deleted.
    struct Persistent {};
    constexpr CFontDesc(Persistent, const char* fontName, CCoord fontSize)
        : name(), size(fontSize), style(kNormalFace), persistent(true) {
        copyName(fontName);
    }

private:
    constexpr void copyName(const char* s) {
        int i = 0;
        if (s)
            for (; i < kMaxNameLength && s[i]; ++i) name[i] = s[i];
        for (; i <= kMaxNameLength; ++i) name[i] = 0;
    }

    char name[kMaxNameLength + 1];
    CCoord size;
    int32_t style;
    bool persistent = false;
};

// A font as the kit passes it around: a plain pointer to a reference-counted description.
using CFontRef = CFontDesc*;

extern const CFontRef kSystemFont;          // "Arial" 12
extern const CFontRef kNormalFontVeryBig;   // "Arial" 18
extern const CFontRef kNormalFontBig;       // "Arial" 14
extern const CFontRef kNormalFont;          // "Arial" 12
extern const CFontRef kNormalFontSmall;     // "Arial" 11
extern const CFontRef kNormalFontSmaller;   // "Arial" 10
extern const CFontRef kNormalFontVerySmall; // "Arial" 9
extern const CFontRef kSymbolFont;          // "Symbol" 13

// Text as cairo accepts it: valid UTF-8 stays as it is, every byte that does not form a valid
// sequence is read as Latin-1 (so "\xC4" becomes "Ä" instead of putting cairo into an error state).
std::string toValidUtf8(const char* text);

} // namespace VSTGUI
