/*
 * Wraps stdio and POSIX calls into small helpers for plain files, and cuts and joins path strings.
 * The readers that take a path go through one opening function, which checks the file type on the
 * open descriptor and then hands out an ordinary stream. Results are plain return codes, null
 * pointers or new blocks, so each caller has to check them and release what it receives. Apart
 * from the buffer for shortened paths, the functions share no state.
 */
#include "widgets/file_utils.h"

#include "widgets/text_copy.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Folds only A to Z, independent of the locale; other bytes, such as those of UTF-8 letters, stay
// as they are.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

FILE* openRegularFile(const char* path) {
    if (!path || !*path) return nullptr;
    // Non-blocking, so that a FIFO without a writer does not stall the open; it is refused below.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Asks the descriptor and not the path, so the answer belongs to the very file that was
    // opened, even if the name is changed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // The flag was needed only for the open; later reads use normal blocking mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = ::fdopen(fd, "rb");
    // The stream owns the descriptor only when fdopen succeeds, so on failure it is closed here.
    if (!f) ::close(fd);
    return f;
}

// Example: from "ab", CR, LF, CR, LF, "cd" two calls give "ab" and "cd". When the stream stands on
// a line break at the start of a call, that run is skipped and the line is empty, so an empty line
// alone does not prove the end of the file.
void readTextLine(FILE* file, char* line, std::size_t capacity) {
    if (!line || capacity == 0) return;
    std::size_t n = 0;
    if (file) {
        bool lineBreak = false;
        for (;;) {
            const int c = std::fgetc(file);
            if (c == EOF) break;
            if (c == '\r' || c == '\n') {
                lineBreak = true;
                continue;
            }
            if (lineBreak) {
                std::ungetc(c, file);
                break;
            }
            // Keeps one place for the closing zero: a capacity of 4 stores three characters.
            if (n + 1 < capacity) line[n++] = static_cast<char>(c);
        }
    }
    line[n] = 0;
}

bool makeDirectory(const char* path) {
    if (!path || !*path) return false;
    // An existing entry is no failure yet; the stat below decides whether it is a folder.
    if (::mkdir(path, 0755) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t findInFile(const char* path, const void* pattern, int64_t length) {
    if (!path || !pattern || length < 1) return -1;
    const auto* p = static_cast<const unsigned char*>(pattern);
    // Failure table of the pattern (Knuth-Morris-Pratt): a match may start inside a failed partial one.
    auto* fail = new (std::nothrow) int64_t[static_cast<std::size_t>(length)];
    if (!fail) return -1;
    fail[0] = 0;
    // Entry i is the length of the longest proper start of the pattern that also ends at position
    // i. For "aab" the table is 0, 1, 0.
    for (int64_t i = 1, k = 0; i < length; ++i) {
        while (k > 0 && p[i] != p[k]) k = fail[k - 1];
        if (p[i] == p[k]) ++k;
        fail[i] = k;
    }
    int64_t result = -1;
    if (FILE* f = openRegularFile(path)) {
        int64_t matched = 0;
        int64_t offset = 0;
        // Each byte is read once and never again; after a mismatch only the matched length falls
        // back. Searching "aab" in "aaab", the third 'a' drops it from 2 to 1 and raises it to 2
        // again, and the 'b' completes the match at offset 3, giving 3 + 1 - 3 = 1.
        for (int c; (c = std::fgetc(f)) != EOF; ++offset) {
            while (matched > 0 && static_cast<unsigned char>(c) != p[matched]) matched = fail[matched - 1];
            if (static_cast<unsigned char>(c) == p[matched]) ++matched;
            if (matched == length) {
                result = offset + 1 - length;
                break;
            }
        }
        std::fclose(f);
    }
    delete[] fail;
    return result;
}

const char* hasPrefix(const char* text, const char* prefix) {
    if (!text || !prefix) return nullptr;
    const std::size_t n = std::strlen(prefix);
    // The comparison stops at the end of a shorter text, which then counts as different.
    return std::strncmp(text, prefix, n) == 0 ? text + n : nullptr;
}

const char* findExtensionDot(const char* path, int64_t n) {
    if (!path || n <= 0) return nullptr;
    const int64_t len = static_cast<int64_t>(std::strlen(path));
    // Example: for "a/b.wav" and n = 4 the search covers indexes 6 down to 3 and finds the dot;
    // with n = 3 it stops at 4 and finds none.
    const int64_t start = n < len ? len - n : 0;
    for (int64_t i = len - 1; i >= start; --i)
        if (path[i] == '.') return path + i;
    return nullptr;
}

int compareExtension(const char* extension, const char* path, int64_t n) {
    if (!extension) return 0;
    const char* dot = findExtensionDot(path, n);
    return dot && std::strcmp(dot, extension) == 0 ? 1 : 0;
}

// The path has to be writable memory, not a literal: "Kick.WAV" with ".wav" becomes "Kick.wav" in
// place before it is copied.
char* appendExtension(char* path, const char* extension) {
    if (!path || !extension) return nullptr;
    const std::size_t len = std::strlen(path);
    const std::size_t ext = std::strlen(extension);
    if (len >= ext) {
        char* tail = path + len - ext;
        bool same = true;
        for (std::size_t i = 0; i < ext && same; ++i) same = lowerAscii(tail[i]) == lowerAscii(extension[i]);
        if (same) {
            std::memcpy(tail, extension, ext);
            return copyOfText(path, len);
        }
    }
    char* s = new (std::nothrow) char[len + ext + 1];
    if (!s) return nullptr;
    std::memcpy(s, path, len);
    // One byte more than the extension, to bring its closing zero along.
    std::memcpy(s + len, extension, ext + 1);
    return s;
}

char* directoryPart(const char* path) {
    if (!path) return nullptr;
    const char* slash = std::strrchr(path, '/');
    if (!slash) return nullptr;
    return copyOfText(path, static_cast<std::size_t>(slash - path) + 1);
}

char* fileNameWithoutExtension(const char* path) {
    if (!path) return nullptr;
    const char* slash = std::strrchr(path, '/');
    const char* dot = std::strrchr(path, '.');
    // A dot before the last slash belongs to a folder name, as in "/d.x/file", and gives no
    // result.
    if (!slash || !dot || dot < slash) return nullptr;
    return copyOfText(slash + 1, static_cast<std::size_t>(dot - slash - 1));
}

const char* abbreviatePath(const char* path, int maxLength, const char* filler, bool slashFlag) {
    // Room for the longest allowed result of 150 characters and its zero.
    static char shared[151];
    if (!filler) filler = "";
    if (!path || maxLength > 150 || maxLength < 0) return path;
    const std::size_t max = static_cast<std::size_t>(maxLength);
    const std::size_t len = std::strlen(path);
    const std::size_t fill = std::strlen(filler);
    if (len <= max || fill > max) return path;

    const char* slash = std::strrchr(path, '/');
    const std::size_t dirLen = slash ? static_cast<std::size_t>(slash - path) + 1 : 0;
    const char* name = path + dirLen;
    const std::size_t nameLen = len - dirLen;

    // Clearing the buffer also supplies the closing zero. The path must not be an earlier result
    // of this function, since it is still read after this line.
    std::memset(shared, 0, sizeof shared);
    std::string out;
    // Example: "/home/user/song.wav" with maxLength 15 and filler "..." leaves k = 15 - 8 - 3 = 4,
    // giving "/hom...song.wav", or "/ho.../song.wav" with slashFlag. With maxLength 8 the name
    // does not fit and the result is "...g.wav".
    if (max > fill + nameLen) {
        const std::size_t k = max - nameLen - fill; // below dirLen, as the path is longer than max
        if (slashFlag) {
            out.assign(path, k - 1);
            out += filler;
            out += '/';
        } else {
            out.assign(path, k);
            out += filler;
        }
        out.append(name, nameLen);
    } else {
        out = filler;
        out.append(name + nameLen - (max - fill), max - fill);
    }
    std::memcpy(shared, out.data(), out.size() < max ? out.size() : max);
    return shared;
}

int64_t getFileSize(const char* path) {
    FILE* f = openRegularFile(path);
    if (!f) return -1;
    // Stays -2 as well when the position at the end cannot be read.
    int64_t result = -2;
    if (::fseeko(f, 0, SEEK_END) == 0) {
        const off_t n = ::ftello(f);
        if (n >= 0) result = ::fseeko(f, 0, SEEK_SET) == 0 ? static_cast<int64_t>(n) : -3;
    }
    std::fclose(f);
    return result;
}

int32_t fileModificationTime(const char* path) {
    if (!path) return 0;
    struct stat st {};
    if (::stat(path, &st) != 0) return 0;
    // Times from 2^31 seconds on come out negative.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(st.st_mtime) & 0xFFFFFFFFu));
}

int writeWholeFile(const char* path, const void* bytes, int64_t count) {
    if (!path || !*path || count < 0 || (!bytes && count > 0)) return -1;
    // Non-blocking, so that a FIFO without a reader does not stall the open, and never through a link;
    // only a regular file is truncated and written.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    // Truncation waits until the type is checked, which O_TRUNC in the open would not allow. From
    // here on the old content is gone, even if the write then fails.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        return -1;
    }
    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t written = n > 0 ? std::fwrite(bytes, 1, n, f) : 0;
    // Buffered bytes may reach the file only now, so a full write count alone does not prove
    // success.
    const int closed = std::fclose(f);
    return (written == n && closed == 0) ? 0 : -1;
}

FILE* openFile(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    std::string m = mode;
    if (m.find('e') == std::string::npos) m += 'e'; // glibc: close-on-exec
    return std::fopen(path, m.c_str());
}

int fileExists(const char* path) {
    FILE* f = openRegularFile(path);
    if (!f) return 0;
    std::fclose(f);
    return 1;
}

int readFileRange(const char* path, unsigned char** result, int64_t* resultSize, int64_t from, int64_t to) {
    if (resultSize) *resultSize = 0;
    if (!result || !resultSize) return 10;
    FILE* f = openRegularFile(path);
    if (!f) return 10;
    int code = 0;
    int64_t n = 0;
    if (::fseeko(f, 0, SEEK_END) != 0 || (n = ::ftello(f)) < 0) {
        code = 1;
    } else if (::fseeko(f, 0, SEEK_SET) != 0) {
        code = 2;
    } else {
        // Example: in a file of 100 bytes, 10 to 20 reads 10 bytes, while 10 to 200 fails the test
        // and reads all 100.
        if (from >= 0 && to > 0 && to > from && n >= to) {
            if (::fseeko(f, static_cast<off_t>(from), SEEK_SET) != 0)
                code = 3;
            else
                n = to - from;
        }
        if (code == 0 && n <= 0) code = 4;
        if (code == 0) {
            auto* block = new (std::nothrow) unsigned char[static_cast<std::size_t>(n)];
            if (!block) {
                code = 5;
            } else {
                // A short read still hands over the block, so the caller has to release it with
                // code 6 too. With the other failure codes *result is left as it was.
                const std::size_t got = std::fread(block, 1, static_cast<std::size_t>(n), f);
                *result = block;
                *resultSize = static_cast<int64_t>(got);
                code = static_cast<int64_t>(got) == n ? 0 : 6;
            }
        }
    }
    std::fclose(f);
    return code;
}

int fileChecksum4(const char* path, unsigned char sum[4], unsigned char xorSum[4]) {
    if (!sum || !xorSum) return 0;
    const int64_t size = getFileSize(path);
    if (size < 0) return 0;
    std::memset(sum, 0, 4);
    std::memset(xorSum, 0, 4);
    FILE* f = openRegularFile(path);
    if (!f) return 0;
    unsigned char block[1024];
    uint64_t lane = 0;
    // The size measured beforehand bounds the loop: 2500 bytes take three rounds, the last with
    // 452.
    for (int64_t blocks = 0; blocks * 1024 < size; ++blocks) {
        const std::size_t got = std::fread(block, 1, sizeof block, f);
        // The lane counter runs on across blocks. Bytes 1, 2, 3, 4, 5 give the sums 6, 2, 3, 4,
        // and the first xor is 1 ^ 5 = 4.
        for (std::size_t i = 0; i < got; ++i, ++lane) {
            sum[lane & 3] = static_cast<unsigned char>(sum[lane & 3] + block[i]);
            xorSum[lane & 3] ^= block[i];
        }
    }
    std::fclose(f);
    return 1;
}
