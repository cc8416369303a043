// The file selector of the kit: it never shows a dialog here and selects nothing (the editor's layout
// does not use it), so runModal() reports no files.
#pragma once

#include "platform/gui/cbaseobject.h"

#include <string>
#include <vector>

namespace VSTGUI {

class CFrame;

class CFileExtension {
public:
    CFileExtension(const char* description, const char* extension, const char* mimeType = nullptr,
                   int32_t macType = 0);
    const char* getDescription() const { return description.c_str(); }
    const char* getExtension() const { return extension.c_str(); }
    const char* getMimeType() const { return mimeType.c_str(); }
    int32_t getMacType() const { return macType; }

private:
    std::string description, extension, mimeType;
    int32_t macType;
};

class CNewFileSelector : public CBaseObject {
public:
    enum Style { kSelectFile = 0, kSelectSaveFile, kSelectDirectory };

    // The caller owns the one reference (forget()).
    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    void setTitle(const char* t) { title = t ? t : ""; }
    void setInitialDirectory(const char* d) { initialDirectory = d ? d : ""; }
    void setDefaultSaveName(const char* n) { defaultSaveName = n ? n : ""; }
    void setDefaultExtension(const CFileExtension& e) { extensions.insert(extensions.begin(), e); }
    void addFileExtension(const CFileExtension& e) { extensions.push_back(e); }
    void setAllowMultiFileSelection(bool state) { multiple = state; }
    Style getStyle() const { return style; }

    // Shows nothing; false: no file was chosen.
    bool runModal() { return false; }
    int32_t getNumSelectedFiles() const { return 0; }
    const char* getSelectedFile(int32_t /*index*/) const { return nullptr; }

private:
    explicit CNewFileSelector(Style s) : style(s) {}

    Style style;
    std::string title, initialDirectory, defaultSaveName;
    std::vector<CFileExtension> extensions;
    bool multiple = false;
};

} // namespace VSTGUI
