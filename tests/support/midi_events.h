/*
 * Lays out a VstEvents list in a byte buffer, because the pointers that follow its header vary in
 * number, and fills in single MIDI events for it. The list points into the struct's own vector, so
 * that vector must not grow once the constructor has run.
 */
#pragma once

// MIDI events as a host hands them to effProcessEvents.

#include "platform/vst/aeffectx.h"

#include <cstring>
#include <vector>

// A VstEvents list holding copies of the given events.
struct EventList {
    explicit EventList(const std::vector<VstMidiEvent>& midi) : events(midi) {
        storage.resize(sizeof(VstEvents) + sizeof(VstEvent*) * events.size());
        VstEvents* list = reinterpret_cast<VstEvents*>(storage.data());
        list->numEvents = static_cast<VstInt32>(events.size());
        list->reserved = 0;
        for (std::size_t i = 0; i < events.size(); ++i)
            list->events[i] = reinterpret_cast<VstEvent*>(&events[i]);
    }
    VstEvents* get() { return reinterpret_cast<VstEvents*>(storage.data()); }
    std::vector<VstMidiEvent> events;
    std::vector<unsigned char> storage;
};

// Clearing the whole event first leaves deltaFrames at zero, which places it on the block's first
// frame.
inline VstMidiEvent midi(unsigned char status, unsigned char data1, unsigned char data2 = 0) {
    VstMidiEvent e;
    std::memset(&e, 0, sizeof(e));
    e.type = kVstMidiType;
    e.byteSize = sizeof(e);
    e.midiData[0] = static_cast<char>(status);
    e.midiData[1] = static_cast<char>(data1);
    e.midiData[2] = static_cast<char>(data2);
    return e;
}
