// Values reach the widgets from another thread only through the kit's thread-safe setters; drawing and
// everything that touches the frame stay on the user-interface thread.
#include "offscreen_frame_fixture.h"

#include "widgets/cfaders.h"
#include "widgets/cknobs.h"
#include "widgets/cvuai.h"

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

TEST(WidgetThreads, OtherThreadsOnlyStoreValuesAndFlags) {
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

    std::atomic<bool> done{false};
    std::thread setter([&] {
        for (int i = 0; i <= 2000; ++i) {
            const float v = static_cast<float>(i % 101) / 100.f;
            vu->setValue(v);
            fader->setValue(v);
            fader->setHighlight(i % 2 == 0);
            anim->setValue(v);
            simple->setValue(v);
            for (CView* w : std::initializer_list<CView*>{vu, fader, anim, simple}) {
                w->setDirty(true);
                if (i % 7 == 0) w->invalid();
                w->setVisible(i % 13 != 0);
            }
        }
        // The final state.
        vu->setValue(1.f);
        fader->setValue(1.f);
        fader->setHighlight(true);
        anim->setValue(1.f);
        simple->setValue(1.f);
        for (CView* w : std::initializer_list<CView*>{vu, fader, anim, simple}) w->setVisible(true);
        done = true;
    });
    while (!done) frame->idle();
    setter.join();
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

} // namespace
