#pragma once

// Writing the frozen hit as a WAV file for a drag out of the editor. The beat is rendered by the
// plug-in, written into "ZEM/bongrove/" inside the user's documents folder, and its path handed to
// the frame as a drag. Runs synchronously on the user-interface thread.
//
// Outside input is not trusted: HOME must be an absolute path, every path stays below PATH_MAX,
// folders are created 0755 and never changed, the counter file is read without following a link
// (only its first bytes) and replaced by rename without widening its mode, and the WAV file is
// created exclusively and written through the descriptor of that create, so no earlier export, no
// planted link and no file swapped in after the create is ever written through.
//
// The beat is copied out of the plug-in at once into planar buffers that live for one export, then
// interleaved into STK's frame buffer and written block by block, so that a ten-second beat at
// 192 kHz needs no 15 MB interleaved copy. The counter moves on only when a file was written.

#include "editor/export/multi_frames.h"
#include "editor/gui/gui_tables.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

class IPlugEditorLink;
namespace VSTGUI {
class CFrame;
}

class CBeatExporter {
public:
    static constexpr const char* kCounterName = "dontdelete.";
    // Reads of the folder for a free number when names are taken by others as fast as they are found.
    static constexpr int32_t kMaxNameRounds = 8;
    // The counter's first bytes that are read; a longer first line is cut there.
    static constexpr int kCounterPrefix = 31;

    // Frames interleaved and handed to STK's writer at a time.
    static constexpr int64_t kWriteBlockFrames = 65536;

    // home: the value of HOME; configHome: the value of XDG_CONFIG_HOME (either may be null).
    CBeatExporter(IPlugEditorLink& plug, const char* home, const char* configHome);
    // The environment is read again before each export of a long-lived exporter.
    void setEnvironment(const char* home, const char* configHome);

    // The drop rows: kRowDropBeat, kRowDropFourBeats, kRowDropReverseBeat, kRowDropFourReverseBeats.
    static bool isFourBeatRow(int32_t row) {
        return row == kRowDropFourBeats || row == kRowDropFourReverseBeats;
    }
    static bool isReverseRow(int32_t row) {
        return row == kRowDropReverseBeat || row == kRowDropFourReverseBeats;
    }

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

    // The number that the file name "bongrovedrop<four>N.wav" carries, or -1 for any other name
    // (numbers as the export writes them: decimal, no sign, no leading zero, below INT_MAX).
    static int64_t numberInName(const char* name, bool fourBeats);

private:
    // The counter: its number (1 when it cannot be read) and the mode of the file it was read from
    // (0 when there is none).
    struct Counter {
        int64_t number = 1;
        mode_t mode = 0;
    };

    bool usableHome() const;
    bool makeFolders(const std::string& documents, std::string& folder) const;
    static Counter readCounter(const std::string& path);
    static bool writeCounter(const std::string& folder, int64_t value, mode_t oldMode);
    // Creates the beat's file in the folder (dir its descriptor) with the first number from `number`
    // on whose name is free, wrapping round to 1 below INT_MAX; the number taken is left in
    // `number`. Answers the descriptor, or -1.
    static int createBeatFile(int dir, const std::string& folder, bool fourBeats, int64_t& number,
                              std::string& path);
    // The first number after `taken` whose name no entry of the folder has, or -1.
    static int64_t nextFreeNumber(int dir, bool fourBeats, int64_t taken);
    static bool writeWav(int fd, CMultiFrames& frames, int64_t channels, int64_t count, float rate);

    IPlugEditorLink& plug;
    std::string home;
    std::string configHome;
    bool homeSet;
};
