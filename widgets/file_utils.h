// Helpers for paths and plain files: reading a line, creating a folder, searching, measuring, reading
// and writing whole files or parts of them, and a few tests and cuts on path strings.
//
// New strings are blocks made with new[] that the caller releases with delete[]. A null argument gives
// the function's failure result. The reading helpers open only regular files (after following
// symlinks): a folder, a FIFO or a device counts as a file that cannot be opened, and nothing waits for a
// writer. Files that the helpers open themselves are closed before they return and are never inherited
// by a process the host starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Reads one line into `line` without its line break and skips the whole run of line-break bytes (CR,
// LF) behind it, so empty lines vanish. At most capacity - 1 bytes and a zero are stored; the rest of a
// longer line is read and dropped, so the next call starts at the next line. At the end of the file the
// line is empty. The byte that ends the run is pushed back (ungetc), which works on any stream.
void readTextLine(FILE* file, char* line, std::size_t capacity);
template <std::size_t N>
void readTextLine(FILE* file, char (&line)[N]) {
    readTextLine(file, line, N);
}

// Creates the folder with mode 0755 (narrowed by the umask) when nothing exists at the path; never
// changes anything that exists. True when the path names a folder afterwards.
bool makeDirectory(const char* path);

// Offset of the first occurrence of the pattern in the file, -1 when there is none, when the file cannot
// be read or for a null pattern or a length below 1. Reads the file as a stream.
int64_t findInFile(const char* path, const void* pattern, int64_t length);

// The position just behind the prefix when the text begins with it, else null.
const char* hasPrefix(const char* text, const char* prefix);
// The last '.' among the last n characters of the path (all of them when the path is shorter), or null.
const char* findExtensionDot(const char* path, int64_t n);
// 1 when findExtensionDot(path, n) finds a dot and the path from there equals the extension (case counts).
int compareExtension(const char* extension, const char* path, int64_t n);
// When the path ends with the extension ignoring case, those last characters of the caller's path are
// overwritten with the extension as given, and a copy of the path is returned. Otherwise the result is
// a new string of the path followed by the extension.
char* appendExtension(char* path, const char* extension);
// The path up to and including its last '/'; null without one.
char* directoryPart(const char* path);
// The characters between the last '/' and the last '.'; null when either is missing or the dot stands
// before the slash.
char* fileNameWithoutExtension(const char* path);
// Shortens a path for display to exactly maxLength characters (at most 150). The result is the start of
// its folder, the filler ('/' after it with slashFlag) and the file name; when the name does not fit,
// the filler and the end of the name. Returns the path itself when it is short enough, when maxLength
// is above 150 or negative, or when the filler is longer than maxLength (a null filler counts as
// empty). Other results lie in one shared buffer that the next call overwrites (not for concurrent use).
const char* abbreviatePath(const char* path, int maxLength, const char* filler, bool slashFlag);

// The file's length: -1 when it cannot be opened, -2 when the seek to the end fails, -3 when the seek
// back fails.
int64_t getFileSize(const char* path);
// The time of the last data modification in seconds, its low 32 bits; 0 when the status cannot be read.
int32_t fileModificationTime(const char* path);
// Creates or truncates the file and writes count bytes. 0 on success; -1 when it cannot be opened or is
// no regular file (a FIFO, a device, a folder, a link), when fewer bytes were written or when closing
// fails (a full disk).
int writeWholeFile(const char* path, const void* bytes, int64_t count);
// fopen with the given mode, close-on-exec.
FILE* openFile(const char* path, const char* mode);
// 1 when the path names a regular file that can be opened for reading, else 0.
int fileExists(const char* path);
// Opens a regular file for reading (binary, close-on-exec) without waiting on a FIFO; null for anything
// else or when it cannot be opened.
FILE* openRegularFile(const char* path);

// Reads bytes from..to - 1 of the file (the whole file when the range is not valid for it) into a new
// block handed to *result (release with delete[]). *resultSize is set to the bytes actually read.
// Returns 0 all read; 10 not opened; 1 seek to the end failed; 2 seek back failed; 3 seek to `from`
// failed; 4 nothing to read; 5 no memory (nothing handed over); 6 fewer bytes arrived than asked for.
int readFileRange(const char* path, unsigned char** result, int64_t* resultSize, int64_t from, int64_t to);

// Four-lane checksum: byte i of the file is added (mod 256) to sum[i % 4] and xor-ed into xorSum[i % 4].
// 1 done; 0 when the file cannot be measured or opened (then the outputs are untouched).
int fileChecksum4(const char* path, unsigned char sum[4], unsigned char xorSum[4]);
