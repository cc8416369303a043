/*
 * Turns a font name and style into a cairo font face and measures text with it. Faces are found
 * through fontconfig on first use and then kept in one process-wide cache, keyed by name and the
 * bold and italic bits. The public methods lock the cache's mutex and then call lookup(), which
 * relies on that lock and creates a face only when it is missing. Text passes through
 * toValidUtf8() before cairo sees it.
 */
#include "platform/gui/cfont.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <strings.h>
#include <utility>

namespace VSTGUI {

namespace {

// Constant-initialised, so other units may use them during their own static initialisation.
CFontDesc gSystemFont(CFontDesc::Persistent{}, "Arial", 12);
CFontDesc gNormalFontVeryBig(CFontDesc::Persistent{}, "Arial", 18);
CFontDesc gNormalFontBig(CFontDesc::Persistent{}, "Arial", 14);
CFontDesc gNormalFont(CFontDesc::Persistent{}, "Arial", 12);
CFontDesc gNormalFontSmall(CFontDesc::Persistent{}, "Arial", 11);
CFontDesc gNormalFontSmaller(CFontDesc::Persistent{}, "Arial", 10);
CFontDesc gNormalFontVerySmall(CFontDesc::Persistent{}, "Arial", 9);
CFontDesc gSymbolFont(CFontDesc::Persistent{}, "Symbol", 13);

// The entry owns one reference to the face, given back by FontCache::clear(). The family is the
// one fontconfig chose, which can differ from the name asked for.
struct FaceEntry {
    cairo_font_face_t* face = nullptr;
    std::string family;
};

// The mutex guards the face map and also the scratch context, whose current font and size change
// with each measurement.
struct FontCache {
    std::mutex mutex;
    std::map<std::pair<std::string, int>, FaceEntry> faces;
    cairo_surface_t* scratchSurface = nullptr;
    cairo_t* scratch = nullptr;

    ~FontCache() {
        clear();
        if (scratch) cairo_destroy(scratch);
        if (scratchSurface) cairo_surface_destroy(scratchSurface);
    }
    void clear() {
        for (auto& f : faces)
            if (f.second.face) cairo_font_face_destroy(f.second.face);
        faces.clear();
    }
};

// Built on the first call, so it does not depend on the order in which other units initialise
// their statics.
FontCache& cache() {
    static FontCache c;
    return c;
}

// A pattern can list several family names, for instance localised ones, so each is compared,
// ignoring case.
bool hasFamily(FcPattern* p, const char* family) {
    FcChar8* f = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &f) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(f), family) == 0) return true;
    return false;
}

// Fontconfig answers with its nearest font, not necessarily the family asked for, so callers check
// the result with hasFamily(). The caller owns the returned pattern, which may be null.
FcPattern* matchFamily(const char* family, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// Fonts with Arial's (and Helvetica's) metrics, for systems that do not have Arial itself.
const char* const kArialSubstitutes[] = {"Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L",
                                         "FreeSans"};

FaceEntry createFace(const std::string& name, int style) {
    FaceEntry entry;
    const bool bold = (style & kBoldFace) != 0;
    const bool italic = (style & kItalicFace) != 0;
    const char* family = name.empty() ? "sans-serif" : name.c_str();
    FcPattern* match = matchFamily(family, bold, italic);
    // Substitutes are tried only when the match is not the requested family. One is taken only if
    // it is really installed; otherwise the first match stays.
    if (match && !hasFamily(match, family) &&
        (strcasecmp(family, "Arial") == 0 || strcasecmp(family, "Helvetica") == 0)) {
        for (const char* substitute : kArialSubstitutes) {
            FcPattern* m = matchFamily(substitute, bold, italic);
            if (m && hasFamily(m, substitute)) {
                FcPatternDestroy(match);
                match = m;
                break;
            }
            if (m) FcPatternDestroy(m);
        }
    }
    if (match) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &f) == FcResultMatch)
            entry.family = reinterpret_cast<const char*>(f);
        entry.face = cairo_ft_font_face_create_for_pattern(match);
        FcPatternDestroy(match);
    }
    // A toy face is the last resort when fontconfig or FreeType gives no usable face. Cairo
    // reports failure through an error object rather than null, hence the status check and the
    // destroy.
    if (!entry.face || cairo_font_face_status(entry.face) != CAIRO_STATUS_SUCCESS) {
        if (entry.face) cairo_font_face_destroy(entry.face);
        entry.face =
            cairo_toy_font_face_create(family, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                       bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        entry.family = family;
    }
    return entry;
}

const FaceEntry& lookup(FontCache& c, const char* name, int32_t style) {
    // Underline does not select another face: kBoldFace | kUnderlineFace is 2 | 8 = 10, masked
    // with 6 it gives 2, the same key as plain bold.
    const int faceStyle = style & (kBoldFace | kItalicFace);
    auto key = std::make_pair(std::string(name), faceStyle);
    auto it = c.faces.find(key);
    // Inserting into a std::map leaves other entries in place, so returned references stay valid
    // until the cache is cleared.
    if (it == c.faces.end()) it = c.faces.emplace(key, createFace(key.first, faceStyle)).first;
    return it->second;
}

} // namespace

// The pointers are constant but the descriptions are not: setSize() on one of them changes it for
// everyone who uses it.
const CFontRef kSystemFont = &gSystemFont;
const CFontRef kNormalFontVeryBig = &gNormalFontVeryBig;
const CFontRef kNormalFontBig = &gNormalFontBig;
const CFontRef kNormalFont = &gNormalFont;
const CFontRef kNormalFontSmall = &gNormalFontSmall;
const CFontRef kNormalFontSmaller = &gNormalFontSmaller;
const CFontRef kNormalFontVerySmall = &gNormalFontVerySmall;
const CFontRef kSymbolFont = &gSymbolFont;

// Copies the description only; whether the target is persistent stays as it was.
CFontDesc& CFontDesc::operator=(const CFontDesc& o) {
    if (this != &o) {
        copyName(o.name);
        size = o.size;
        style = o.style;
    }
    return *this;
}

bool CFontDesc::operator==(const CFontDesc& o) const {
    return std::strcmp(name, o.name) == 0 && size == o.size && style == o.style;
}

void CFontDesc::forget() {
    // Extra references to a persistent font are counted down normally; only the last one is kept.
    if (persistent && getNbReference() <= 1) return;
    CBaseObject::forget();
}

// The face is borrowed. A caller that keeps it beyond resetFontCache() needs its own cairo
// reference.
cairo_font_face_t* CFontDesc::getFontFace() const {
    FontCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    return lookup(c, name, style).face;
}

std::string CFontDesc::getResolvedFamily() const {
    FontCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    return lookup(c, name, style).family;
}

CCoord CFontDesc::getStringWidth(const char* utf8, CCoord atSize) const {
    if (!utf8 || !*utf8) return 0;
    FontCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!c.scratch) {
        c.scratchSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        c.scratch = cairo_create(c.scratchSurface);
        // The same metrics as CDrawContext uses, so that both measure alike.
        cairo_font_options_t* options = cairo_font_options_create();
        // Without metric hinting the advances are not rounded to whole pixels, so widths scale
        // evenly with the size.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(c.scratch, options);
        cairo_font_options_destroy(options);
    }
    cairo_set_font_face(c.scratch, lookup(c, name, style).face);
    cairo_set_font_size(c.scratch, atSize > 0 ? atSize : size);
    // A cairo context stays in its error state once it has one, so a single invalid text would
    // spoil later measurements on the shared scratch context.
    const std::string text = toValidUtf8(utf8);
    cairo_text_extents_t extents;
    cairo_text_extents(c.scratch, text.c_str(), &extents);
    // The advance, unlike the inked width, includes leading and trailing spaces.
    return extents.x_advance;
}

void CFontDesc::resetFontCache() {
    FontCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.clear();
}

std::string toValidUtf8(const char* text) {
    std::string out;
    if (!text) return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        // The lead byte sets the length. 0x80 to 0xC1 and 0xF5 upwards cannot start a valid
        // sequence and leave len at 0.
        unsigned char c = *s;
        int len = 0;
        if (c < 0x80)
            len = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4;
        bool valid = len > 0;
        // The terminating zero fails this test, so a sequence cut off at the end of the text is
        // never read past its terminator.
        for (int i = 1; valid && i < len; ++i) valid = (s[i] & 0xC0) == 0x80;
        if (valid && len == 3) {
            // No overlong forms and no surrogates.
            if ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0)) valid = false;
        }
        // Rejects overlong forms below U+10000 and values above U+10FFFF.
        if (valid && len == 4) {
            if ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90)) valid = false;
        }
        if (valid) {
            out.append(reinterpret_cast<const char*>(s), static_cast<size_t>(len));
            s += len;
        } else {
            // Only bytes from 0x80 get here, and two bytes hold them: 0xC4 becomes 0xC3 0x84. Just
            // one byte is consumed, so the following ones are examined afresh.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            ++s;
        }
    }
    return out;
}

} // namespace VSTGUI
