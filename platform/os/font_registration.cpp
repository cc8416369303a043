/*
 * Adds a font file to the application fonts of the process's current fontconfig configuration,
 * unless that set already lists it. Paths are resolved first and compared as text.
 */
#include "platform/os/font_registration.h"


#include <climits>
#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <mutex>

namespace {

std::mutex registrationMutex;

bool heldAsApplicationFont(FcConfig* config, const char* file) {
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    if (fonts == nullptr) return false;
    for (int i = 0; i < fonts->nfont; ++i) {
        // The string belongs to the pattern and must not be freed.
        FcChar8* held = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &held) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(held), file) == 0)
            return true;
    }
    return false;
}

} // namespace

bool registerFontFile(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    // One spelling per file, so that a second call recognises the first one's entry.
    char resolved[PATH_MAX];
    // Also fails for a file that does not exist, so fontconfig is not asked about it.
    if (realpath(path, resolved) == nullptr) return false;

    // Held across both check and add, so two threads cannot both find the file absent and add it
    // twice.
    std::lock_guard<std::mutex> lock(registrationMutex);
    FcConfig* config = FcConfigGetCurrent();
    if (config == nullptr) return false;
    if (heldAsApplicationFont(config, resolved)) return true;
    return FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(resolved)) == FcTrue;
}
