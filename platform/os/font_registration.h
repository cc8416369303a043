#pragma once
// Making the editor's font file usable by its family name within this process.


// Adds a font file to the process's own fonts (fontconfig's application fonts), so that its family
// name resolves to it. A file that the current font configuration already holds is not added again,
// however often this runs; should fontconfig replace its configuration (it does when the system's
// font folders change), the next call adds the file to the new one. False when the file cannot be
// added.
bool registerFontFile(const char* path);
