// The editor as a host drives it while audio runs: the plug-in's blocks on a thread of their own, in
// real time (one block per block length), and the editor's idle and mouse events on this thread. The
// blocks can be stopped after some ran: the plug-in stays resumed, as hosts keep idle tracks.
#pragma once

#include "open_editor.h"

#include "editor/views/adshr_view.h"
#include "editor/views/param_eq_view.h"
#include "plugin/param_table.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace editortest {

class AudioBlocks {
public:
    AudioBlocks(CPlug& plug, float rate, int frames) : plug(plug), rate(rate), frames(frames) {}
    ~AudioBlocks() { stop(); }
    AudioBlocks(const AudioBlocks&) = delete;
    AudioBlocks& operator=(const AudioBlocks&) = delete;

    void start() {
        if (worker.joinable()) return;
        running.store(true, std::memory_order_release);
        worker = std::thread([this] { run(); });
    }
    // The host stops calling processReplacing; the plug-in stays resumed.
    void stop() {
        running.store(false, std::memory_order_release);
        if (worker.joinable()) worker.join();
    }
    int64_t count() const { return blocks.load(std::memory_order_acquire); }
    // A hit at the start of the next block; the blocks after it are silent again.
    void hitOnce() { hitPending.store(true, std::memory_order_release); }
    std::chrono::microseconds period() const {
        return std::chrono::microseconds(static_cast<int64_t>(1e6 * frames / rate));
    }

private:
    void run() {
        std::vector<float> inL(static_cast<size_t>(frames), 0.0f), inR(inL), outL(inL), outR(inL);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        auto next = std::chrono::steady_clock::now();
        while (running.load(std::memory_order_acquire)) {
            const bool hit = hitPending.exchange(false, std::memory_order_acq_rel);
            for (int i = 0; i < frames; ++i) inL[static_cast<size_t>(i)] = hit && i < 64 ? (i % 2 ? -0.9f : 0.9f) : 0.0f;
            inR = inL;
            plug.processReplacing(in, out, frames);
            blocks.fetch_add(1, std::memory_order_acq_rel);
            next += period();
            const auto now = std::chrono::steady_clock::now();
            // A block late by more than its length (a slow or busy machine) starts the schedule anew.
            if (now > next + period()) next = now;
            std::this_thread::sleep_until(next);
        }
    }

    CPlug& plug;
    const float rate;
    const int frames;
    std::atomic<bool> running{false};
    std::atomic<int64_t> blocks{0};
    std::atomic<bool> hitPending{false};
    std::thread worker;
};

// An opened editor whose plug-in runs at a given rate and block size, with the blocks' thread.
class RealtimeEditor : public LiveEditor {
protected:
    void restart(float rate, int frames) {
        audio.reset();
        plug()->suspend();
        startPlug(*plug(), rate, frames);
        idle();
        audio.reset(new AudioBlocks(*plug(), rate, frames));
    }
    void TearDown() override {
        audio.reset();
        LiveEditor::TearDown();
    }
    // Idles every idleMs until `more` further blocks have run (or, without blocks, for `more` idles).
    void idleWhileBlocks(int64_t more, int idleMs) {
        const int64_t until = audio ? audio->count() + more : 0;
        for (int64_t round = 0;; ++round) {
            idle();
            if (!audio || !blocksRunning) {
                if (round >= more) return;
            } else if (audio->count() >= until) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
        }
    }
    void startBlocks(int idleMs = 5) {
        audio->start();
        blocksRunning = true;
        // From the first block on, changes made elsewhere wait for the blocks' thread.
        idleWhileBlocks(2, idleMs);
    }
    void stopBlocks() {
        audio->stop();
        blocksRunning = false;
    }
    VSTGUI::CPoint pageOrigin() const {
        const VSTGUI::CRect& p = gui()->getPage(0)->getViewSize();
        return VSTGUI::CPoint(p.left, p.top);
    }
    VSTGUI::CPoint envelopeHandle(int64_t h) const {
        const CADSHRHandle& handle = gui()->getEnvelopeView()->handle(h);
        return VSTGUI::CPoint(handle.x, handle.y) + pageOrigin();
    }
    VSTGUI::CPoint bandHandle(int64_t band) const {
        const VSTGUI::CRect& r = gui()->getEqualiserView()->band(band).handleRect;
        return VSTGUI::CPoint(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2)) + pageOrigin();
    }

    std::unique_ptr<AudioBlocks> audio;
    bool blocksRunning = false;
};

} // namespace editortest
