#pragma once
// Making the editor's font file usable by its family name within this process.

#include <string>

// Adds a font file to the process's own fonts (fontconfig's application fonts), so that its family
// name resolves to it. A file that the current font configuration already holds is not added again,
// however often this runs; should fontconfig replace its configuration (it does when the system's
// font folders change), the next call adds the file to the new one. False when the file cannot be
// added.
bool registerFontFile(const char* path);

// Registers the named font file of the resource folder of the bundle found from a module path. An
// empty module path registers nothing; one with fewer than three '/' prints the bundle message on
// standard output and registers nothing.
bool registerBundleFont(const std::string& modulePath, const char* fileName);

// The same for the bundle of the module this code is linked into.
bool registerOwnBundleFont(const char* fileName);
