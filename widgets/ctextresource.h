// A resource file of the plug-in bundle read whole into memory, with one zero byte added behind it so
// that a text resource reads as a zero-terminated string.
#pragma once

#include <cstdint>
#include <string>

class CTextResource {
public:
    // Largest resource file that is read; a larger one counts as a failure.
    static constexpr int64_t kMaxResourceBytes = int64_t(64) << 20;

    // Loads the named file from the bundle's resource folder (getBundleResourceFolder, or the own
    // bundle's when none is set). A name with '/', a byte above 127 or a path over 2048 bytes names no
    // resource. Every failure leaves data() null and size() 0; an empty file gives one zero byte and size
    // 0. A short read keeps the bytes that arrived.
    explicit CTextResource(const char* name);
    ~CTextResource();
    CTextResource(const CTextResource&) = delete;
    CTextResource& operator=(const CTextResource&) = delete;

    const unsigned char* data() const { return textData; }
    int64_t size() const { return textSize; }

    // The resource folder of the bundle that holds this module, when there is one.
    static bool findOwnBundle(std::string& resourceFolder);

protected:
    unsigned char* textData = nullptr; // owned: textSize bytes and a zero
    int64_t textSize = 0;
};
