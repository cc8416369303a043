/*
 * Saves the plug-in's current beat as a numbered 24-bit WAV file below the user's documents folder
 * and offers the result as a file drag. An export finds the documents folder, copies the samples,
 * makes the two subfolders, reads a counter file for the first number to try, claims a free name,
 * stores the next number and then writes the audio. The counter is only a hint: the exclusive
 * creation of the beat file decides which number is taken. Paths derive from the home and
 * configuration values held by the exporter, so those must be set before an export. Failures come
 * back as false, an empty string or a default number.
 */
#include "editor/beat_export.h"

#include "editor/multi_frames.h"
#include "platform/gui/cdropsource.h"
#include "platform/gui/cframe.h"
#include "plugin/editor_link.h"
#include "widgets/file_utils.h"

#include <stk/FileWrite.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxPath = PATH_MAX; // every path must stay below it
constexpr int kCounterCapacity = 32;       // at most 31 bytes of the counter's first line
constexpr off_t kMaxUserDirsBytes = 64 * 1024;

// The strict comparison leaves room for the terminating zero. Empty paths fail as well, so a
// lookup that found nothing is refused by the same test.
bool fits(const std::string& path) { return !path.empty() && path.size() < kMaxPath; }

std::string join(const std::string& folder, const char* name) {
    std::string out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    return out + name;
}

// The whole of a small regular file, or false.
bool readSmallFile(const std::string& path, std::string& contents) {
    // O_NONBLOCK keeps the open from hanging on a named pipe, which the regular-file check then
    // turns down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxUserDirsBytes;
    if (ok) {
        contents.assign(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t got = 0;
        while (got < contents.size()) {
            const ssize_t n = ::read(fd, &contents[got], contents.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // The file may have shrunk since fstat, or a read may have failed; what arrived is kept
        // and still counts as success.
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
        // A longer key that merely starts with this one drops out below, because only blanks may
        // stand between the key and the equals sign.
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
                        // The character after a backslash is taken literally, so an escaped quote
                        // does not end the value.
                        if (text[i] == '\\' && i + 1 < lineEnd) {
                            value += text[++i];
                        } else if (text[i] == '"') {
                            closed = true;
                            break;
                        } else {
                            value += text[i];
                        }
                    }
                    if (closed) {
                        // $HOME counts only as a whole path component: "$HOMEWORK/x" is left alone
                        // and then refused below for not starting with a slash.
                        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
                            std::string base = home;
                            while (base.size() > 1 && base.back() == '/') base.pop_back();
                            value = base + value.substr(5);
                        }
                        // An unusable assignment leaves an earlier good one standing.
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
    homeSet = homeValue != nullptr;
}

bool CBeatExporter::usableHome() const { return homeSet && !home.empty() && home[0] == '/' && fits(home); }

// Reads leading blanks, a sign and digits, stopping at the first other character; null or no
// digits gives 0. Too many digits saturate instead of overflowing.
int64_t CBeatExporter::parseCounter(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Up to this limit, value * 10 + 9 still fits. Once value is INT64_MAX it stays above the
    // limit, so the remaining digits are skipped over.
    constexpr int64_t kLimit = INT64_MAX / 10 - 1;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (value > kLimit) {
            value = INT64_MAX;
            continue;
        }
        value = value * 10 + (*p - '0');
    }
    return negative ? -value : value;
}

std::string CBeatExporter::documentsFolder() const {
    if (!usableHome()) return std::string();
    const std::string config =
        !configHome.empty() && configHome[0] == '/' ? configHome : join(home, ".config");
    const std::string dirsFile = join(config, "user-dirs.dirs");
    std::string text;
    if (fits(dirsFile) && readSmallFile(dirsFile, text)) {
        const std::string entry = documentsEntry(text, home);
        // Without a usable entry the result is empty, fails this test, and the default folder is
        // used.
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
    // The longest path is checked before anything is created, so a path that is too long leaves no
    // folders behind.
    if (!fits(own + "/")) return false;
    // Missing folders are made 0755; existing ones (and linked ones) are taken as they are.
    if (!makeDirectory(documents.c_str()) || !makeDirectory(zem.c_str()) || !makeDirectory(own.c_str()))
        return false;
    folder = own + "/";
    return true;
}

// Falls back to 1 when the file can't be opened, is a link or not a regular file, or holds a
// number outside 0 to INT_MAX - 1. A line without digits parses to 0, which is accepted.
int64_t CBeatExporter::readCounter(const std::string& path) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return 1;
    }
    // From here the stream owns the descriptor and fclose closes it; only a failed fdopen leaves
    // that to be done by hand.
    FILE* file = ::fdopen(fd, "r");
    if (!file) {
        ::close(fd);
        return 1;
    }
    char line[kCounterCapacity] = {};
    readTextLine(file, line, sizeof line);
    std::fclose(file);
    const int64_t n = parseCounter(line);
    return n < 0 || n >= INT_MAX ? 1 : n;
}

bool CBeatExporter::writeCounter(const std::string& folder, int64_t value) const {
    // The temporary file sits in the same folder because rename can't cross file systems. Readers
    // then see either the old counter or the complete new one.
    std::string temporary = folder + kCounterName + "XXXXXX";
    const std::string counter = folder + kCounterName;
    if (!fits(temporary) || !fits(counter)) return false;
    const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) return false;
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    bool ok = length > 0 && ::write(fd, text, static_cast<std::size_t>(length)) == length;
    // mkostemp creates the file as 0600. The call stands before "&& ok" here and in the next line
    // so that it runs even after an earlier step failed, and the descriptor is closed in any case.
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // rename replaces the name itself: a link planted as the counter is dropped, its target untouched.
    if (!ok || ::rename(temporary.c_str(), counter.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Returns an open descriptor, or -1, and leaves in number the one last tried. With 5 and 6 already
// present and number at 5, it creates 7 and the caller stores 8 as the next.
int CBeatExporter::createBeatFile(const std::string& folder, bool fourBeats, int64_t& number,
                                  std::string& path) const {
    for (int32_t attempt = 0; attempt < kMaxNameTries; ++attempt) {
        std::string name = folder + "bongrovedrop" + (fourBeats ? "(4Beats)" : "") + std::to_string(number) + ".wav";
        if (!fits(name)) return -1;
        // O_EXCL makes the test for the name and its creation one step, so two exporters running
        // at once can't claim the same file.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            path.swap(name);
            return fd;
        }
        // An earlier export or anything else of that name stays as it is: take the next number.
        if (errno != EEXIST || number + 1 >= INT_MAX) return -1;
        ++number;
    }
    return -1;
}

// path is filled only on success and is empty after every failure.
bool CBeatExporter::exportBeat(bool fourBeats, bool reverse, std::string& path) {
    path.clear();
    if (!usableHome()) return false;
    std::string file;
    try {
        // The plug-in's buffer is copied at once, so it is held as briefly as possible.
        int64_t frames = 0;
        int64_t channels = 0;
        float rate = 0.0f;
        float** samples = plug.getDropBuffer(frames, channels, rate, fourBeats, false, reverse);
        // Written as !(rate > 0.0f), the test refuses NaN too.
        if (!samples || frames <= 0 || channels <= 0 || !(rate > 0.0f) || frames > INT_MAX || channels > 64)
            return false;
        buffer.copyInPlanar(samples, channels, frames);

        std::string folder;
        if (!makeFolders(documentsFolder(), folder)) return false;
        const int64_t number = readCounter(folder + kCounterName);
        // createBeatFile advances its argument even when it fails, so the starting number is kept
        // apart for the counter.
        int64_t used = number;
        const int fd = createBeatFile(folder, fourBeats, used, file);
        // The empty file now holds the name; the writer opens it again by path.
        if (fd >= 0) ::close(fd);
        // After a failure the counter still moves on by one, so the next export starts at a
        // different number. The result isn't needed, since taken names are skipped anyway.
        writeCounter(folder, fd >= 0 ? used + 1 : number + 1);
        if (fd < 0) return false;

        // FileWrite takes the rate for the WAV header from this library-wide setting, so it has to
        // be set before the writer is constructed.
        stk::Stk::setSampleRate(rate);
        stk::FileWrite writer(file, static_cast<unsigned int>(channels), stk::FileWrite::FILE_WAV,
                              stk::Stk::STK_SINT24);
        for (int64_t first = 0; first < frames; first += kWriteBlockFrames) {
            buffer.interleaveBlock(first, kWriteBlockFrames);
            writer.write(buffer);
        }
        // Closing completes the sizes in the WAV header, so it comes before the path is handed
        // out.
        writer.close();
    } catch (stk::StkError&) {
        // file is non-empty only once createBeatFile has made it, so this removes the partial
        // export and never an older file. StkError needs its own handler because it doesn't derive
        // from std::exception.
        if (!file.empty()) ::unlink(file.c_str());
        return false;
    } catch (const std::exception&) {
        if (!file.empty()) ::unlink(file.c_str());
        return false;
    }
    path.swap(file);
    return true;
}

bool CBeatExporter::startDrag(VSTGUI::CFrame* frame, const std::string& path) {
    if (!frame || path.empty() || path.size() >= kMaxPath) return false;
    // The size passed includes the terminating zero.
    auto* source = new (std::nothrow)
        VSTGUI::CDropSource(path.c_str(), static_cast<uint32_t>(path.size() + 1), VSTGUI::CDropSource::kFilePath);
    if (!source) return false;
    frame->doDrag(source, VSTGUI::CPoint(200, 200), nullptr);
    // The window keeps its own copy of the path; the drag goes on in the event pump.
    source->forget();
    return true;
}
