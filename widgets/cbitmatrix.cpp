/*
 * Maps points to bits row by row and moves the mask to and from a file image. save writes a
 * four-byte size header and then the raw bits; load checks the same layout before it replaces the
 * current matrix.
 */
#include "widgets/cbitmatrix.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

CBitMatrix::CBitMatrix(int64_t w, int64_t h) : CBitArray(w > 0 && h > 0 ? w * h : 0), width(w), height(h) {}

bool CBitMatrix::set(int64_t x, int64_t y, bool value) {
    // Both axes need a check: x equal to width would otherwise land on the first bit of the next
    // row.
    if (x < 0 || x >= width || y < 0 || y >= height) return false;
    return setBit(y * width + x, value);
}

bool CBitMatrix::get(int64_t x, int64_t y, bool& value) const {
    if (x < 0 || x >= width || y < 0 || y >= height) {
        value = false;
        return true;
    }
    return getBit(y * width + x, value);
}

bool CBitMatrix::save(const char* path) const {
    if (!path || width < 0 || height < 0 || width > kMaxFileSize || height > kMaxFileSize) return false;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        return false;
    }
    // Width 600 is written as 2 and 90, and load gets back 2 * 255 + 90 = 600.
    const unsigned char header[4] = {
        static_cast<unsigned char>(width / 255), static_cast<unsigned char>(width % 255),
        static_cast<unsigned char>(height / 255), static_cast<unsigned char>(height % 255)};
    bool ok = std::fwrite(header, 1, 4, file) == 4;
    if (ok && byteCount > 0)
        ok = std::fwrite(bytes, 1, static_cast<size_t>(byteCount), file) == static_cast<size_t>(byteCount);
    // Buffered bytes may reach the disk only here, so a full disk can show up first in the flush
    // or the close. The close also runs after a failed write, to release the descriptor.
    if (std::fflush(file) != 0) ok = false;
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

void CBitMatrix::load(const void* data, int64_t length) {
    if (!data || length <= 4) return;
    const auto* b = static_cast<const unsigned char*>(data);
    const int64_t w = int64_t{b[0]} * 255 + b[1];
    const int64_t h = int64_t{b[2]} * 255 + b[3];
    // Check the length before anything is allocated: a header alone must not size a huge matrix.
    if (length - 4 != byteCountFor(w * h)) {
        error = true;
        resize(0);
        width = height = 0;
        return;
    }
    resize(w * h);
    // resize returns nothing; a failed allocation shows as a byte count of 0 where the checked
    // size needs at least one byte.
    if (byteCount != byteCountFor(w * h)) { // out of memory
        error = true;
        width = height = 0;
        return;
    }
    width = w;
    height = h;
    error = false;
    if (byteCount > 0) std::memcpy(bytes, b + 4, static_cast<size_t>(byteCount));
}
