/*
 * Shares one decoded PNG among the holders of the same path. acquire() reads just the header for
 * the size and makes or reuses an entry; pixels() decodes on first use and keeps the surface or
 * the failure; release() frees the entry and its surface with the last holder. A caller must hold
 * its entry for as long as it uses the entry or the surface. One mutex guards the table and the
 * holder counts, another lets one thread decode at a time.
 */
#include "platform/gui/cimagestore.h"

#include <atomic>
#include <cairo.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace VSTGUI {

class CImageStore::Entry {
public:
    Entry(std::string p, int w, int h) : path(std::move(p)), width(w), height(h) {}
    const std::string path;
    const int width;
    const int height;
    int holders = 1; // under the store's mutex
    // Goes from null to a surface at most once, under decodeMutex; readers load it without a lock.
    std::atomic<cairo_surface_t*> surface{nullptr};
    // Stays set for the entry's life, so a failed file is tried again only after its last holder
    // has released it and a new acquire() makes a fresh entry.
    std::atomic<bool> failed{false};
};

namespace {

// cairo's largest image side.
constexpr uint32_t kMaxSide = 32767;

struct Store {
    std::mutex mutex; // the files and their holders
    std::unordered_map<std::string, CImageStore::Entry*> files;
    std::mutex decodeMutex; // one decoding at a time; lookups do not wait for it
    std::atomic<std::size_t> decodedBytes{0};
};

// Never destroyed: a bitmap released late at unload still finds it.
Store& store() {
    static Store* s = new Store;
    return *s;
}

uint32_t bigEndian32(const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

// The signature and the first chunk, which must be the 13-byte header, give the size.
bool readPngSize(const std::string& path, int& width, int& height) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char b[24];
    const std::size_t n = std::fread(b, 1, sizeof(b), f);
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char kHeader[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (n != sizeof(b) || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 8, kHeader, 8) != 0)
        return false;
    // The width starts at byte 16, after 8 signature bytes, 4 of chunk length and 4 of chunk type.
    const uint32_t w = bigEndian32(b + 16);
    const uint32_t h = bigEndian32(b + 20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Uses the stride, so padding at the end of the rows is counted too.
std::size_t bytesOf(cairo_surface_t* s) {
    return static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
           static_cast<std::size_t>(cairo_image_surface_get_height(s));
}

} // namespace

CImageStore::Entry* CImageStore::acquire(const std::string& path) {
    if (path.empty()) return nullptr;
    Store& s = store();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.files.find(path);
        if (it != s.files.end()) {
            ++it->second->holders;
            return it->second;
        }
    }
    // The header is read with no lock held, so a slow disk does not hold up other lookups.
    int w = 0;
    int h = 0;
    if (!readPngSize(path, w, h)) return nullptr;
    std::lock_guard<std::mutex> lock(s.mutex);
    // Another thread may have made the entry meanwhile.
    auto it = s.files.find(path);
    if (it != s.files.end()) {
        ++it->second->holders;
        return it->second;
    }
    Entry* entry = new Entry(path, w, h);
    s.files.emplace(path, entry);
    return entry;
}

void CImageStore::release(Entry* entry) {
    if (!entry) return;
    Store& s = store();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (--entry->holders > 0) return;
        // Erased under the same lock that saw the count reach zero, so no acquire() can find the
        // entry any more and the rest can run unlocked.
        s.files.erase(entry->path);
    }
    if (cairo_surface_t* surface = entry->surface.load(std::memory_order_acquire)) {
        s.decodedBytes.fetch_sub(bytesOf(surface), std::memory_order_relaxed);
        cairo_surface_destroy(surface);
    }
    delete entry;
}

cairo_surface_t* CImageStore::pixels(Entry* entry) {
    if (!entry) return nullptr;
    if (cairo_surface_t* surface = entry->surface.load(std::memory_order_acquire)) return surface;
    if (entry->failed.load(std::memory_order_acquire)) return nullptr;
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.decodeMutex);
    // Another thread may have finished decoding, or failed, while this one waited for the mutex.
    if (cairo_surface_t* surface = entry->surface.load(std::memory_order_acquire)) return surface;
    if (entry->failed.load(std::memory_order_acquire)) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(entry->path.c_str());
    // On failure cairo returns an error surface, not null, so the status must be asked. The size
    // test catches a file replaced since its header was read, which would contradict size().
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(surface) != entry->width ||
        cairo_image_surface_get_height(surface) != entry->height) {
        cairo_surface_destroy(surface);
        entry->failed.store(true, std::memory_order_release);
        return nullptr;
    }
    s.decodedBytes.fetch_add(bytesOf(surface), std::memory_order_relaxed);
    // Pairs with the acquire loads: a thread that sees the pointer also sees the finished pixels.
    entry->surface.store(surface, std::memory_order_release);
    return surface;
}

CPoint CImageStore::size(const Entry* entry) {
    return entry ? CPoint(entry->width, entry->height) : CPoint();
}

std::size_t CImageStore::decodedBytes() {
    return store().decodedBytes.load(std::memory_order_relaxed);
}

// Counts distinct paths, not holders: two acquires of one path count once.
std::size_t CImageStore::heldFiles() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.files.size();
}

} // namespace VSTGUI
