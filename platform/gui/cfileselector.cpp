/*
 * Builds file type descriptions, storing null strings as empty ones, and creates selectors without
 * using the parent frame.
 */
#include "platform/gui/cfileselector.h"

namespace VSTGUI {

CFileExtension::CFileExtension(const char* d, const char* e, const char* m, int32_t t)
    : description(d ? d : ""), extension(e ? e : ""), mimeType(m ? m : ""), macType(t) {}

CNewFileSelector* CNewFileSelector::create(CFrame* /*parent*/, Style style) {
    return new CNewFileSelector(style);
}

} // namespace VSTGUI
