/*
 * Creates a uniquely named folder, builds full paths below it for the folders and files a test
 * asks for, and deletes the tree in the destructor. An empty path marks a folder that could not be
 * made, so check valid() before writing anything.
 */
#pragma once
// A scratch folder for one test, removed with everything in it when the test ends.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/bongrove-os-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so pattern then holds the real
        // path.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        // FTW_DEPTH visits a folder's contents before the folder, which remove() needs, and
        // FTW_PHYS keeps the walk from following symbolic links out of the tree.
        if (!path_.empty()) nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    bool valid() const { return !path_.empty(); }

    // Creates the folders of a relative path below the scratch folder and returns the full path.
    std::string makeDirs(const std::string& relative) const {
        std::string full = path_;
        std::size_t start = 0;
        while (start < relative.size()) {
            std::size_t slash = relative.find('/', start);
            if (slash == std::string::npos) slash = relative.size();
            // For "a/b" this makes path/a and then path/a/b; mkdir's failure on an existing folder
            // is ignored, so calls may share parents.
            full += "/" + relative.substr(start, slash - start);
            mkdir(full.c_str(), 0755);
            start = slash + 1;
        }
        return full;
    }

    std::string writeFile(const std::string& relative, const std::string& contents,
                          mode_t mode = 0644) const {
        const std::string full = path_ + "/" + relative;
        // The temporary stream closes at the end of this statement, so the contents are written
        // before the mode changes, even to a read-only one.
        std::ofstream(full, std::ios::binary) << contents;
        chmod(full.c_str(), mode);
        return full;
    }

private:
    static int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

    std::string path_;
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
