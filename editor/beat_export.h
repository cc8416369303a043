#pragma once

// Writing the frozen hit as a WAV file for a drag out of the editor. The beat is rendered by the
// plug-in, written through STK into "ZEM/bongrove/" inside the user's documents folder, and its
// path handed to the frame as a drag. Runs synchronously on the user-interface thread.
//
// Outside input is not trusted: HOME must be an absolute path, every path stays below PATH_MAX,
// folders are created 0755 and never changed, the counter file is read without following a link
// and replaced by rename, and the WAV file is created exclusively, so no earlier export and no
// planted link is ever written through.
//
// The beat is copied out of the plug-in at once into planar buffers that the exporter keeps, then
// interleaved and written block by block, so that a ten-second beat at 192 kHz needs no 15 MB
// interleaved copy.

#include "editor/multi_frames.h"

#include <cstdint>
#include <string>

class IPlugEditorLink;
namespace VSTGUI {
class CFrame;
}

class CBeatExporter {
public:
    static constexpr const char* kCounterName = "dontdelete.";
    static constexpr int32_t kMaxNameTries = 1000;

    // Frames interleaved and handed to STK's writer at a time.
    static constexpr int64_t kWriteBlockFrames = 65536;

    // home: the value of HOME; configHome: the value of XDG_CONFIG_HOME (either may be null).
    CBeatExporter(IPlugEditorLink& plug, const char* home, const char* configHome);
    // The environment is read again before each export of a long-lived exporter.
    void setEnvironment(const char* home, const char* configHome);

    // The drop rows: 10 the hit, 11 four beats, 12 the reversed beat, 13 four reversed beats.
    static bool isDropRow(int32_t row) { return row >= 10 && row <= 13; }
    static bool isFourBeatRow(int32_t row) { return row == 11 || row == 13; }
    static bool isReverseRow(int32_t row) { return row == 12 || row == 13; }

    // Renders and writes the beat; true with the written file's path. Nothing throws out of it.
    bool exportBeat(bool fourBeats, bool reverse, std::string& path);
    // Starts the drag of a written file on the frame: the path with its zero byte as a file path.
    static bool startDrag(VSTGUI::CFrame* frame, const std::string& path);

    // The documents folder: XDG_DOCUMENTS_DIR from "<config>/user-dirs.dirs" when it names an
    // absolute folder, else "<home>/Documents". Empty when HOME is unusable.
    std::string documentsFolder() const;
    // "<documents>/ZEM/bongrove/", without creating anything.
    std::string exportFolder() const;

    // The counter's first line as atoi reads it, in 64 bits and saturating.
    static int64_t parseCounter(const char* text);

private:
    bool usableHome() const;
    bool makeFolders(const std::string& documents, std::string& folder) const;
    int64_t readCounter(const std::string& path) const;
    bool writeCounter(const std::string& folder, int64_t value) const;
    int createBeatFile(const std::string& folder, bool fourBeats, int64_t& number, std::string& path) const;

    IPlugEditorLink& plug;
    // Kept from export to export: its pages stay mapped, so later exports do not fault them in again.
    CMultiFrames buffer;
    std::string home;
    std::string configHome;
    bool homeSet;
};
