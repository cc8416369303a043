/*
 * Derives the bundle folder from the path of the loaded module by cutting text, without checking
 * the disk. Resource paths are then built from that folder. One process-wide resource folder sits
 * behind a mutex, filled either by a single automatic lookup or by an explicit set.
 */
#include "platform/os/bundle_location.h"

#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <utility>

const char* const kBundleNotFoundMessage = "Could not determine bundle location.\n";

std::string modulePathOf(const void* codeAddress) {
    Dl_info info{};
    if (dladdr(codeAddress, &info) == 0 || info.dli_fname == nullptr) return std::string();
    return std::string(info.dli_fname);
}

std::string ownModulePath() {
    // Any function of this file will do: it is linked into the same module as its callers.
    return modulePathOf(reinterpret_cast<const void*>(&ownModulePath));
}

bool bundleFromModulePath(const std::string& modulePath, std::string& bundle) {
    std::string rest = modulePath;
    // "/p/A/Contents/x86_64-linux/A.so" loses the file, the architecture folder and "Contents",
    // leaving "/p/A". The work is done on a copy, so a failed cut leaves bundle unchanged.
    for (int cut = 0; cut < 3; ++cut) {
        const std::size_t slash = rest.rfind('/');
        if (slash == std::string::npos) return false;
        rest.resize(slash);
    }
    bundle = rest;
    return true;
}

bool findBundle(const std::string& modulePath, std::string& bundle) {
    // The added 1 counts the terminating zero: 2047 characters pass, 2048 do not.
    if (modulePath.empty() || modulePath.size() + 1 > kMaxBundlePathBytes) return false;
    return bundleFromModulePath(modulePath, bundle);
}

bool findOwnBundle(std::string& bundle) {
    return findBundle(ownModulePath(), bundle);
}

bool findBundleOrReport(const std::string& modulePath, std::string& bundle) {
    if (modulePath.empty()) return false;
    if (bundleFromModulePath(modulePath, bundle)) return true;
    std::fputs(kBundleNotFoundMessage, stdout);
    std::fflush(stdout);
    return false;
}

std::string resourceFolderOf(const std::string& bundle) {
    return bundle + "/Contents/Resources/";
}

bool resourcePath(const std::string& resourceFolder, const char* name, std::string& path) {
    if (name == nullptr || *name == '\0') return false;
    // Resource names are plain ASCII; anything else names no resource of ours.
    for (const char* p = name; *p != '\0'; ++p)
        if (static_cast<unsigned char>(*p) > 127) return false;
    std::string full = resourceFolder + name;
    // Checked before the move, so path keeps its old content on failure.
    if (full.size() + 1 > kMaxBundlePathBytes) return false;
    path = std::move(full);
    return true;
}

namespace {
// The mutex and the string are function-local statics, built on first use, so they also work
// during static initialisation elsewhere.
std::mutex& folderMutex() {
    static std::mutex m;
    return m;
}
std::string& folderStorage() {
    static std::string folder;
    return folder;
}
} // namespace

std::string getBundleResourceFolder() {
    std::lock_guard<std::mutex> lock(folderMutex());
    return folderStorage();
}

std::string lookUpBundleResourceFolder() {
    static std::once_flag once;
    // A lookup that finds no bundle also uses up the once flag, so it is not repeated, even after
    // the folder is cleared.
    std::call_once(once, [] {
        std::string bundle;
        if (!findOwnBundle(bundle)) return;
        // Locked only inside the lambda: getBundleResourceFolder locks the same non-recursive
        // mutex afterwards and would deadlock if it were still held.
        std::lock_guard<std::mutex> lock(folderMutex());
        if (folderStorage().empty()) folderStorage() = resourceFolderOf(bundle);
    });
    return getBundleResourceFolder();
}

void setBundleResourceFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(folderMutex());
    folderStorage() = folder;
}
