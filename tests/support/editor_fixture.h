// An editor under test: a real plug-in object with a host callback that records what the editor
// tells the host, and the editor that the plug-in creates through the installed factory.
#pragma once

#include "editor/gui/gui.h"
#include "plugin/plug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editortest {

struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    float value;
    bool operator==(const HostCall& o) const { return opcode == o.opcode && index == o.index && value == o.value; }
};

// Records the host calls of the editor's side: automate, begin and end edit, update display.
struct RecordingHost {
    std::vector<HostCall> calls;
    VstTimeInfo time{};
    static RecordingHost*& current() {
        static RecordingHost* host = nullptr;
        return host;
    }
    static VstIntPtr callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
        if (opcode == audioMasterVersion) return 2400;
        RecordingHost* host = current();
        // Time information only once a test gives a tempo.
        if (opcode == audioMasterGetTime) return host && host->time.tempo > 0 ? reinterpret_cast<VstIntPtr>(&host->time) : 0;
        if (host && (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit ||
                     opcode == audioMasterEndEdit || opcode == audioMasterUpdateDisplay))
            host->calls.push_back({opcode, index, opcode == audioMasterAutomate ? opt : 0.f});
        return 0;
    }
    std::vector<HostCall> of(VstInt32 opcode) const {
        std::vector<HostCall> out;
        for (const HostCall& c : calls)
            if (c.opcode == opcode) out.push_back(c);
        return out;
    }
};

// A plug-in with its editor (not opened).
class PlugWithEditor {
public:
    explicit PlugWithEditor(EditorFactory factory = &createEditorForEffect) {
        RecordingHost::current() = &host;
        setEditorFactory(factory);
        plug = new CPlug(RecordingHost::callback);
        setEditorFactory(nullptr);
        gui = dynamic_cast<CGui*>(plug->getEditor());
        host.calls.clear();
    }
    ~PlugWithEditor() {
        delete plug;
        RecordingHost::current() = nullptr;
    }
    PlugWithEditor(const PlugWithEditor&) = delete;
    PlugWithEditor& operator=(const PlugWithEditor&) = delete;

    RecordingHost host;
    CPlug* plug = nullptr;
    CGui* gui = nullptr;
};

// The values of a tag list, in order.
inline std::vector<int64_t> listValues(const CTagList& list) {
    std::vector<int64_t> out;
    for (const CTagList* n = &list; n && n->value >= 0; n = n->next) out.push_back(n->value);
    return out;
}

} // namespace editortest
