/*
 * Turns a rendered beat into a numbered WAV file and offers it as a drag. exportBeat drives the
 * rest in a fixed order: copy the samples, make the folders, read the counter, claim a free name,
 * write the file, check that the name still refers to it, and store the next number. The counter
 * is only a hint for where to start; the exclusive creation in createBeatFile decides which number
 * is really used. Failures are reported as false, and startDrag is a separate step that takes the
 * path of a finished export.
 */
#include "editor/export/beat_export.h"

#include "editor/export/multi_frames.h"
#include "platform/gui/cdropsource.h"
#include "platform/gui/cframe.h"
#include "plugin/editor_link.h"
#include "widgets/file_utils.h"

#include "editor/export/wav_file_writer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kMaxPath = PATH_MAX; // every path must stay below it
constexpr off_t kMaxUserDirsBytes = 64 * 1024;

// Strictly below the limit, because PATH_MAX counts the terminating zero. An empty path never
// fits, which lets callers use this as their test for a missing value too.
bool fits(const std::string& path) { return !path.empty() && path.size() < kMaxPath; }

std::string join(const std::string& folder, const char* name) {
    std::string out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    return out + name;
}

// The whole of a small regular file, or false.
bool readSmallFile(const std::string& path, std::string& contents) {
    // O_NONBLOCK keeps the open from hanging on a FIFO of that name; fstat then rejects whatever
    // is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxUserDirsBytes;
    if (ok) {
        contents.assign(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t got = 0;
        while (got < contents.size()) {
            const ssize_t n = ::read(fd, &contents[got], contents.size() - got);
            // A signal may interrupt the read before any byte arrives; that is retried, not taken
            // as the end.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // The file may have shrunk since fstat, so the text is cut to the bytes that really
        // arrived.
        contents.resize(got);
    }
    ::close(fd);
    return ok;
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs text ("$HOME/..." or an absolute path in
// quotes, backslash escapes); the last assignment wins. Empty when there is none.
std::string documentsEntry(const std::string& text, const std::string& home) {
    static const char kKey[] = "XDG_DOCUMENTS_DIR";
    std::string found;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::size_t i = lineStart;
        auto skipBlanks = [&] {
            while (i < lineEnd && (text[i] == ' ' || text[i] == '\t')) ++i;
        };
        skipBlanks();
        // The key must be the first thing on the line after blanks, so a line starting with # is
        // passed over. A longer name with the same beginning fails at the test for the equals
        // sign.
        if (text.compare(i, sizeof kKey - 1, kKey) == 0) {
            i += sizeof kKey - 1;
            skipBlanks();
            if (i < lineEnd && text[i] == '=') {
                ++i;
                skipBlanks();
                if (i < lineEnd && text[i] == '"') {
                    ++i;
                    std::string value;
                    bool closed = false;
                    for (; i < lineEnd; ++i) {
                        // A backslash takes the next character literally, so an escaped quote does
                        // not end the value. One at the very end of the line is kept as an
                        // ordinary character.
                        if (text[i] == '\\' && i + 1 < lineEnd) {
                            value += text[++i];
                        } else if (text[i] == '"') {
                            closed = true;
                            break;
                        } else {
                            value += text[i];
                        }
                    }
                    // A value without its closing quote is dropped, and an earlier valid
                    // assignment stays in force.
                    if (closed) {
                        // $HOME counts only as a whole path component: $HOME/Docs with home
                        // /home/u/ becomes /home/u/Docs, while $HOMEX/Docs is left alone and then
                        // fails the absolute path test.
                        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
                            std::string base = home;
                            while (base.size() > 1 && base.back() == '/') base.pop_back();
                            value = base + value.substr(5);
                        }
                        // Relative values are ignored. An embedded zero would cut the path short
                        // in the system calls, so such a value is ignored as well.
                        if (!value.empty() && value[0] == '/' && value.find('\0') == std::string::npos)
                            found = value;
                    }
                }
            }
        }
        lineStart = lineEnd + 1;
    }
    return found;
}

} // namespace

CBeatExporter::CBeatExporter(IPlugEditorLink& plugIn, const char* homeValue, const char* configHomeValue) : plug(plugIn) {
    setEnvironment(homeValue, configHomeValue);
}

void CBeatExporter::setEnvironment(const char* homeValue, const char* configHomeValue) {
    home = homeValue ? homeValue : "";
    configHome = configHomeValue ? configHomeValue : "";
    // Null and empty both leave an empty string in home; this flag keeps them apart.
    homeSet = homeValue != nullptr;
}

bool CBeatExporter::usableHome() const { return homeSet && !home.empty() && home[0] == '/' && fits(home); }

// Skips white space, takes one optional sign and then reads digits up to the first other
// character: "12abc" gives 12, "-5" gives -5, and text without leading digits gives 0.
int64_t CBeatExporter::parseCounter(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // One below the tenth of the maximum, so that value * 10 + 9 cannot overflow for a value at
    // the limit.
    constexpr int64_t kLimit = INT64_MAX / 10 - 1;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (value > kLimit) {
            // The saturated value is itself above kLimit, so each further digit lands here again
            // and the result stays at the maximum. Its negation is still representable.
            value = INT64_MAX;
            continue;
        }
        value = value * 10 + (*p - '0');
    }
    return negative ? -value : value;
}

std::string CBeatExporter::documentsFolder() const {
    if (!usableHome()) return std::string();
    // A relative XDG_CONFIG_HOME is ignored in favour of the .config folder below home.
    const std::string config =
        !configHome.empty() && configHome[0] == '/' ? configHome : join(home, ".config");
    const std::string dirsFile = join(config, "user-dirs.dirs");
    std::string text;
    if (fits(dirsFile) && readSmallFile(dirsFile, text)) {
        const std::string entry = documentsEntry(text, home);
        // An empty entry does not fit either, so a file without a usable assignment falls through
        // to the default folder.
        if (fits(entry)) return entry;
    }
    return join(home, "Documents");
}

std::string CBeatExporter::exportFolder() const {
    const std::string documents = documentsFolder();
    if (documents.empty()) return std::string();
    return join(join(documents, "ZEM"), "bongrove") + "/";
}

bool CBeatExporter::makeFolders(const std::string& documents, std::string& folder) const {
    if (!fits(documents)) return false;
    const std::string zem = join(documents, "ZEM");
    const std::string own = join(zem, "bongrove");
    // The longest of the three paths is checked before anything is created, so a path that is too
    // long leaves no half-made tree behind.
    if (!fits(own + "/")) return false;
    // Missing folders are made 0755; existing ones (and linked ones) are taken as they are.
    if (!makeDirectory(documents.c_str()) || !makeDirectory(zem.c_str()) || !makeDirectory(own.c_str()))
        return false;
    folder = own + "/";
    return true;
}

// Returns a default Counter when the file cannot be opened or is not a regular file. Otherwise it
// carries the number and the permission bits, which writeCounter needs to keep a replaced counter
// as strict as it was.
CBeatExporter::Counter CBeatExporter::readCounter(const std::string& path) {
    Counter counter;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return counter;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return counter;
    }
    counter.mode = st.st_mode & 07777;
    // Only the first bytes matter: the counter is a short number, whatever else the file holds.
    char line[kCounterPrefix + 1] = {};
    std::size_t got = 0;
    while (got < static_cast<std::size_t>(kCounterPrefix)) {
        // A read may deliver fewer bytes than asked for, so the loop goes on until the prefix is
        // full or the file ends.
        const ssize_t n = ::read(fd, line + got, kCounterPrefix - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    line[got] = 0;
    line[std::strcspn(line, "\r\n")] = 0; // the first line
    const int64_t n = parseCounter(line);
    // Numbers stay below INT_MAX, the same bound that numberInName applies. Negative or larger
    // ones start again at 1, while 0 is kept, as it is for a file without digits.
    counter.number = n < 0 || n >= INT_MAX ? 1 : n;
    return counter;
}

bool CBeatExporter::writeCounter(const std::string& folder, int64_t value, mode_t oldMode) {
    const std::string counter = folder + kCounterName;
    // Reserves 12 characters for the suffix of the temporary name, which uses 8 hexadecimal
    // digits.
    if (!fits(counter + "000000000000")) return false;
    // A fresh name of its own, made like the beats (0666 less the umask), then renamed over the
    // counter: rename replaces the name itself, so a link planted as the counter is dropped and its
    // target left untouched.
    static std::atomic<uint32_t> serial{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        char suffix[16];
        // The process id, the clock and a per-process serial are mixed so that concurrent writers
        // rarely pick the same name. Uniqueness does not depend on it: O_EXCL below refuses a name
        // in use, and the loop tries another.
        const uint32_t salt = static_cast<uint32_t>(::getpid()) * 2654435761u ^
                              static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              serial.fetch_add(0x9e3779b9u);
        std::snprintf(suffix, sizeof suffix, "%08x", salt);
        temporary = counter + suffix;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name collision is worth another attempt; a missing permission or a full disk
        // would fail again.
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    // A short write counts as a failure, so a truncated number never replaces the old counter.
    bool ok = length > 0 && ::write(fd, text, static_cast<std::size_t>(length)) == length;
    // Never wider than the counter was: a stricter mode it had stays.
    struct stat st {};
    // An oldMode of 0 carries no permissions to preserve, so the new file keeps the mode it was
    // created with.
    if (ok && oldMode && ::fstat(fd, &st) == 0) {
        const mode_t created = st.st_mode & 07777;
        // Created 0644 with an old mode of 0600 gives 0600; with an old mode of 0666 it stays
        // 0644.
        const mode_t kept = created & oldMode;
        if (kept != created) ok = ::fchmod(fd, kept) == 0;
    }
    // close comes first in the expression so that the descriptor is released even when an earlier
    // step failed.
    ok = ::close(fd) == 0 && ok;
    // The temporary file lies in the same folder, so the rename stays on one file system and swaps
    // the counter in a single step. On failure the old counter remains and the temporary file is
    // removed.
    if (!ok || ::rename(temporary.c_str(), counter.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

namespace {

std::string beatName(bool fourBeats, int64_t number) {
    return std::string("bongrovedrop") + (fourBeats ? "(4Beats)" : "") + std::to_string(number) + ".wav";
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

// The inverse of beatName: returns the number of an export of the asked kind, or -1 for any other
// name. The two kinds are numbered separately, since a "(4Beats)" name has no digit where the
// plain form expects one.
int64_t CBeatExporter::numberInName(const char* name, bool fourBeats) {
    static const char kStem[] = "bongrovedrop";
    static const char kFour[] = "(4Beats)";
    if (!name || std::strncmp(name, kStem, sizeof kStem - 1) != 0) return -1;
    const char* p = name + sizeof kStem - 1;
    if (fourBeats) {
        if (std::strncmp(p, kFour, sizeof kFour - 1) != 0) return -1;
        p += sizeof kFour - 1;
    }
    // At least one digit is needed, and leading zeros are refused because beatName never writes
    // them: a file numbered 007 does not occupy 7.
    if (*p < '0' || *p > '9' || (*p == '0' && p[1] >= '0' && p[1] <= '9')) return -1;
    int64_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        // Checked after each digit, so n never grows far enough to overflow.
        if (n >= INT_MAX) return -1;
    }
    return std::strcmp(p, ".wav") == 0 ? n : -1;
}

int64_t CBeatExporter::nextFreeNumber(int dir, bool fourBeats, int64_t taken) {
    // closedir closes the descriptor that fdopendir took over, so a duplicate is used and the
    // caller's dir stays open. The duplicate shares its read position with dir, hence the rewind
    // before listing.
    const int scan = ::dup(dir);
    if (scan < 0) return -1;
    DIR* listing = ::fdopendir(scan);
    if (!listing) {
        ::close(scan);
        return -1;
    }
    ::rewinddir(listing);
    std::vector<int64_t> used;
    while (const struct dirent* entry = ::readdir(listing)) {
        const int64_t n = numberInName(entry->d_name, fourBeats);
        if (n >= 0) used.push_back(n);
    }
    ::closedir(listing);
    std::sort(used.begin(), used.end());
    // The first free number above the taken one, else the first free one from 1 on.
    auto firstFree = [&used](int64_t from) -> int64_t {
        int64_t candidate = from;
        // Walks the sorted numbers while they are consecutive. With 3, 4, 5 and 7 used and a start
        // of 4, the candidate rises to 6 and stops at 7.
        for (auto it = std::lower_bound(used.begin(), used.end(), from); it != used.end() && *it == candidate; ++it)
            if (++candidate >= INT_MAX) return -1;
        return candidate;
    };
    // At the top of the range there is nothing above to try, so the search goes straight to the
    // lowest free number. Gaps below the taken number are used only in that case.
    const int64_t above = taken + 1 < INT_MAX ? firstFree(taken + 1) : -1;
    return above >= 0 ? above : firstFree(1);
}

// Returns an open descriptor and sets path, or returns -1. number is updated to the one really
// used, because exportBeat derives the next counter value from it.
int CBeatExporter::createBeatFile(int dir, const std::string& folder, bool fourBeats, int64_t& number,
                                  std::string& path) {
    // Another process can take the free number between the listing and the open, so the search is
    // repeated, but only for kMaxNameRounds rounds.
    for (int32_t round = 0; round < kMaxNameRounds; ++round) {
        const std::string name = beatName(fourBeats, number);
        if (!fits(folder + name)) return -1;
        // Creating and claiming the name are one step through O_EXCL. Opening relative to dir
        // keeps the file in the folder that was opened, even if its path is renamed meanwhile.
        const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            path = folder + name;
            return fd;
        }
        // An earlier export or anything else of that name stays as it is: the folder is read once
        // for the next number that is free.
        if (errno != EEXIST) return -1;
        number = nextFreeNumber(dir, fourBeats, number);
        if (number < 0) return -1;
    }
    return -1;
}

// Calls the writer in the order begin, write for each block, finish. Exceptions are turned into
// false here, so that exportBeat still reaches its close and its removal of the partial file.
bool CBeatExporter::writeWav(int fd, CMultiFrames& frames, int64_t channels, int64_t count, float rate) {
    try {
        CWavFileWriter writer(fd, static_cast<uint32_t>(channels), rate);
        if (!writer.begin(count)) return false;
        for (int64_t first = 0; first < count; first += kWriteBlockFrames) {
            // A full block is asked for each time, even when fewer frames remain: with blocks of
            // 65536, 100000 frames take two rounds, and only 34464 frames of the second lie within
            // count.
            frames.interleaveBlock(first, kWriteBlockFrames);
            if (!writer.write(frames)) return false;
        }
        return writer.finish();
    } catch (const std::exception&) {
        return false;
    }
}

bool CBeatExporter::exportBeat(bool fourBeats, bool reverse, std::string& path) {
    // Cleared first and filled only at the very end, so a failed export leaves an empty path.
    path.clear();
    if (!usableHome()) return false;
    int dir = -1;
    int fd = -1;
    std::string file;
    bool written = false;
    try {
        // The plug-in's buffer is copied at once, so it is held as briefly as possible; the copy
        // lives for this export only.
        int64_t frames = 0;
        int64_t channels = 0;
        float rate = 0.0f;
        float** samples = plug.getDropBuffer(frames, channels, rate, fourBeats, false, reverse);
        // The negated comparison rejects a NaN rate as well as zero and negative ones. The checks
        // come before any folder or file is made, so an empty render leaves nothing on disk.
        if (!samples || frames <= 0 || channels <= 0 || !(rate > 0.0f) || frames > INT_MAX || channels > 64)
            return false;
        CMultiFrames buffer;
        buffer.copyInPlanar(samples, channels, frames);

        std::string folder;
        if (!makeFolders(documentsFolder(), folder)) return false;
        dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return false;
        const Counter counter = readCounter(folder + kCounterName);
        int64_t number = counter.number;
        fd = createBeatFile(dir, folder, fourBeats, number, file);
        if (fd < 0) {
            ::close(dir);
            return false;
        }
        struct stat created {};
        // The identity of the new file is taken from its descriptor before writing, for the
        // comparison with the name further down.
        written = ::fstat(fd, &created) == 0 && writeWav(fd, buffer, channels, frames, rate);
        // A delayed write error may surface only at close, so its result counts as part of the
        // writing. close stands first so that it runs after a failed write too.
        written = ::close(fd) == 0 && written;
        // Marks the descriptor as closed, so the handler below does not close it a second time;
        // dir is treated the same way later.
        fd = -1;
        // The name must still be the file that was written: whatever was swapped in for it is
        // neither the export nor removed.
        struct stat named {};
        // file is folder plus name, so skipping folder.size() characters leaves the bare name that
        // the calls relative to dir need.
        const bool ours = ::fstatat(dir, file.c_str() + folder.size(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                          sameFile(created, named);
        if (!written || !ours) {
            // A partial file is removed only while the name still refers to it.
            if (ours) ::unlinkat(dir, file.c_str() + folder.size(), 0);
            ::close(dir);
            return false;
        }
        ::close(dir);
        dir = -1;
        // The result is not checked, because the beat is already complete. With a stale counter
        // the next export meets an existing name and nextFreeNumber moves it on.
        writeCounter(folder, number + 1, counter.mode);
    } catch (const std::exception&) {
        if (fd >= 0) ::close(fd);
        if (dir >= 0) ::close(dir);
        return false;
    }
    path.swap(file);
    return true;
}

bool CBeatExporter::startDrag(VSTGUI::CFrame* frame, const std::string& path) {
    if (!frame || path.empty() || path.size() >= kMaxPath) return false;
    auto* source = new (std::nothrow)
        VSTGUI::CDropSource(path.c_str(), static_cast<uint32_t>(path.size() + 1), VSTGUI::CDropSource::kFilePath);
    if (!source) return false;
    frame->doDrag(source, VSTGUI::CPoint(200, 200), nullptr);
    // The window keeps its own copy of the path; the drag goes on in the event pump.
    source->forget();
    return true;
}
