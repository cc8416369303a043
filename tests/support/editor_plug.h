#pragma once

// A plug-in object for the editor's tests: started at a sample rate and tempo, optionally with a
// frozen hit restored from a state chunk.

#include "plugin/plug.h"

#include <cmath>
#include <cstring>
#include <vector>

struct EditorTestHost {
    VstTimeInfo time{};
    static EditorTestHost*& current() {
        static EditorTestHost* host = nullptr;
        return host;
    }
    static VstIntPtr callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
        EditorTestHost* host = current();
        if (opcode == audioMasterVersion) return 2400;
        if (opcode == audioMasterGetTime && host) return reinterpret_cast<VstIntPtr>(&host->time);
        return 0;
    }
};

// A decaying tone of n frames: the hit that tests freeze.
inline std::vector<float> testHit(std::size_t n) {
    std::vector<float> hit(n);
    for (std::size_t i = 0; i < n; ++i)
        hit[i] = 0.8f * std::exp(-static_cast<float>(i) / (0.2f * n)) * std::sin(0.05f * static_cast<float>(i));
    return hit;
}

inline void putChunkWord(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

inline void putChunkFloat(std::vector<unsigned char>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Restores the plug-in's current values with a frozen hit (its samples and tempo).
inline bool restoreHit(CPlug& plug, const std::vector<float>& hit, float tempo) {
    void* data = nullptr;
    const VstInt32 size = plug.getChunk(&data, false);
    const std::size_t head = 16 + 4 * 55;
    if (size < static_cast<VstInt32>(head)) return false;
    std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + head);
    putChunkWord(chunk, static_cast<uint32_t>(hit.size()));
    for (float s : hit) putChunkFloat(chunk, s);
    putChunkFloat(chunk, tempo);
    return plug.setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()), false) ==
           static_cast<VstInt32>(chunk.size());
}

inline void startPlug(CPlug& plug, float rate, VstInt32 block = 512) {
    plug.setSampleRate(rate);
    plug.setBlockSize(block);
    plug.resume();
}
