/*
 * Finds a named file in the bundle's resource folder and reads it whole in the constructor. The
 * members are set only after the read, so every early return leaves them null and 0.
 */
#include "widgets/ctextresource.h"

#include "platform/os/bundle_location.h"
#include "widgets/file_utils.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <sys/types.h>

bool CTextResource::findOwnBundle(std::string& resourceFolder) {
    std::string bundle;
    // The leading :: picks the free function; without it the name would mean this member and call
    // itself.
    if (!::findOwnBundle(bundle)) return false;
    resourceFolder = resourceFolderOf(bundle);
    return true;
}

CTextResource::CTextResource(const char* name) {
    // Resources lie directly in the folder: a name with a '/' names none.
    if (!name || std::strchr(name, '/')) return;
    std::string folder = getBundleResourceFolder();
    if (folder.empty() && !findOwnBundle(folder)) return;
    std::string path;
    if (!resourcePath(folder, name, path)) return;

    FILE* f = openRegularFile(path.c_str());
    if (!f) return;
    off_t n = -1;
    if (::fseeko(f, 0, SEEK_END) == 0) n = ::ftello(f);
    // The size is checked before the allocation, which also keeps the extra byte from overflowing
    // it.
    if (n < 0 || n > kMaxResourceBytes || ::fseeko(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return;
    }
    auto* block = new (std::nothrow) unsigned char[static_cast<std::size_t>(n) + 1];
    if (!block) {
        std::fclose(f);
        return;
    }
    const std::size_t got = n > 0 ? std::fread(block, 1, static_cast<std::size_t>(n), f) : 0;
    std::fclose(f);
    // The zero follows the bytes that arrived: if 60 of 100 are read, it lands at index 60.
    block[got] = 0;
    textData = block;
    textSize = static_cast<int64_t>(got);
}

CTextResource::~CTextResource() {
    delete[] textData;
}
