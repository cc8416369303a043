// Widgets belong to the user-interface thread. Another thread (the host's, the audio thread) touches
// them only through the kit's atomic view flags (setDirty(true), setVisible); its values reach them
// as the editor passes them on: stored in a lock-free slot, and set by the user-interface thread in its
// idle, before the frame draws.
#include "offscreen_frame_fixture.h"

#include "widgets/canimknobzem.h"
#include "widgets/csimpleknob.h"
#include "widgets/ctowerfader.h"
#include "widgets/cvuai.h"
#include "threads_label.h"

#include <atomic>
#include <mutex>
#include <thread>

using namespace VSTGUI;

namespace {

// Records the threads that draw or ask the frame for redraws.
struct ThreadLog {
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    void note() {
        std::lock_guard<std::mutex> lock(mutex);
        threads.push_back(std::this_thread::get_id());
    }
};

class LoggingFrame : public CFrame {
public:
    LoggingFrame(const CRect& r, VSTGUIEditorInterface* e, ThreadLog* l) : CFrame(r, nullptr, e), log(l) {}
    void invalidRect(const CRect& rect) override {
        log->note();
        CFrame::invalidRect(rect);
    }
    ThreadLog* log;
};

// Each widget records its drawing thread and the value it drew last.
template <class Base> class Logged : public Base {
public:
    template <class... Args> explicit Logged(ThreadLog* l, Args&&... args) : Base(std::forward<Args>(args)...), log(l) {}
    void draw(CDrawContext* context) override {
        log->note();
        Base::draw(context);
        drawn = this->getValue();
    }
    ThreadLog* log;
    float drawn = -1.f;
};

TEST(WidgetThreads, OtherThreadsHandValuesOverAndOnlyRaiseFlags) {
    guitest::TempResources res;
    res.writeStrip("t_strip.png", 40, 40, {kRedCColor, kGreenCColor, kBlueCColor, kYellowCColor});
    res.writePng("t_vu.png", 20, 100, [](int, int) { return kGreenCColor; });
    res.writePng("t_handle.png", 10, 10, [](int, int) { return kWhiteCColor; });
    res.writePng("t_handle_hi.png", 10, 10, [](int, int) { return kMagentaCColor; });
    CBitmap strip("t_strip.png"), vuBitmap("t_vu.png"), handle("t_handle.png"), highlight("t_handle_hi.png");
    guitest::RecordingEditor editor;
    ThreadLog log;
    auto* frame = new LoggingFrame(CRect(0, 0, 300, 200), &editor, &log);
    editor.setFrame(frame);

    auto* vu = new Logged<CVuAI>(&log, CRect(10, 10, 30, 110), &vuBitmap, nullptr, 100, kVertical);
    auto* fader = new Logged<CTowerFader>(&log, CRect(50, 10, 70, 110), nullptr, 1, 10, 10, 100, &handle,
                                          kRedCColor, 4, kBlueCColor, 2);
    fader->setHighlightBitmap(&highlight);
    auto* anim = new Logged<CAnimKnobZem>(&log, CRect(90, 10, 130, 50), nullptr, 2, 4, 40.0, &strip);
    auto* simple = new Logged<CSimpleKnob>(&log, CRect(150, 10, 230, 90), 16, 7, nullptr, 0, nullptr, 3,
                                           kGreyCColor, kBlackCColor, 3.0, 0.52, 0.225);
    for (CView* v : std::initializer_list<CView*>{vu, fader, anim, simple}) frame->addView(v);
    frame->idle();
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        log.threads.clear();
    }

    // The hand-over: the other thread's latest values, taken by the user-interface thread.
    struct {
        std::atomic<float> value{0.f};
        std::atomic<bool> highlight{false};
    } slot;
    auto apply = [&] {
        const float v = slot.value.load(std::memory_order_acquire);
        vu->setValue(v);
        fader->setValue(v);
        fader->setHighlight(slot.highlight.load(std::memory_order_acquire));
        anim->setValue(v);
        simple->setValue(v);
    };
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; i <= 2000; ++i) {
            slot.value.store(static_cast<float>(i % 101) / 100.f, std::memory_order_release);
            slot.highlight.store(i % 2 == 0, std::memory_order_release);
            for (CView* w : std::initializer_list<CView*>{vu, fader, anim, simple}) {
                w->setDirty(true);
                w->setVisible(i % 13 != 0);
            }
        }
        // The final state.
        slot.value.store(1.f, std::memory_order_release);
        slot.highlight.store(true, std::memory_order_release);
        for (CView* w : std::initializer_list<CView*>{vu, fader, anim, simple}) w->setVisible(true);
        done.store(true, std::memory_order_release);
    });
    while (!done.load(std::memory_order_acquire)) {
        apply();
        frame->idle();
    }
    other.join();
    apply();
    for (int i = 0; i < 50; ++i) frame->idle(); // the meter's bar may still be falling

    const std::thread::id me = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        EXPECT_FALSE(log.threads.empty());
        for (const std::thread::id& t : log.threads) ASSERT_EQ(t, me);
    }
    EXPECT_FLOAT_EQ(vu->drawn, 1.f);
    EXPECT_FLOAT_EQ(fader->drawn, 1.f);
    EXPECT_FLOAT_EQ(anim->drawn, 1.f);
    EXPECT_FLOAT_EQ(simple->drawn, 1.f);
    cairo_surface_t* s = frame->getBackingSurface();
    EXPECT_EQ(guitest::pixelAt(s, 60, 15), guitest::toPixel(kMagentaCColor)); // highlighted handle at the top
    EXPECT_EQ(guitest::pixelAt(s, 110, 30), guitest::toPixel(kYellowCColor)); // the strip's last frame
    EXPECT_EQ(guitest::pixelAt(s, 20, 12), guitest::toPixel(kGreenCColor));   // a full meter
    frame->forget();
}
THREADS_LABEL(WidgetThreads, OtherThreadsHandValuesOverAndOnlyRaiseFlags);

} // namespace
