// Hover looks of the widget knobs in a real window: XTest rests the pointer on a knob, then takes it
// out of the window.
#include <gtest/gtest.h>

#include "x11/x11_test_editor.h"

#include "platform/x11/x11_frame_window.h"
#include "widgets/cknobs.h"

#include <X11/Xutil.h>
#include <cairo.h>
#include <cstdint>

using namespace VSTGUI;
using namespace x11test;

namespace {

constexpr int kParentX = 120;
constexpr int kParentY = 110;
constexpr int kWidth = 240;
constexpr int kHeight = 160;

// A bitmap of frames stacked vertically, each filled with one colour (0xRRGGBB).
CBitmap* makeStrip(int width, int frameHeight, std::initializer_list<uint32_t> colours) {
    const int frames = static_cast<int>(colours.size());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, frameHeight * frames);
    cairo_t* cr = cairo_create(s);
    int f = 0;
    for (uint32_t c : colours) {
        cairo_set_source_rgb(cr, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0);
        cairo_rectangle(cr, 0, f * frameHeight, width, frameHeight);
        cairo_fill(cr);
        ++f;
    }
    cairo_destroy(cr);
    auto* platform = new IPlatformBitmap(s);
    auto* bitmap = new CBitmap(platform);
    platform->forget();
    return bitmap;
}

class KnobEditor : public AEffGUIEditor {
public:
    explicit KnobEditor(TestEffect* effect) : AEffGUIEditor(effect) {
        rect.left = rect.top = 0;
        rect.right = kWidth;
        rect.bottom = kHeight;
        normal = makeStrip(60, 60, {0xff0000});
        hover = makeStrip(60, 60, {0x00ff00});
        simpleStrip = makeStrip(80, 80, {0x0000ff, 0xffff00});
    }
    ~KnobEditor() override {
        for (CBitmap* b : {normal, hover, simpleStrip}) b->forget();
    }
    bool open(void* ptr) override {
        AEffGUIEditor::open(ptr);
        frame = new CFrame(CRect(0, 0, kWidth, kHeight), ptr, this);
        frame->setBackgroundColor(CColor(60, 60, 70));
        anim = new CAnimKnobZem(CRect(20, 20, 80, 80), nullptr, 1, 1, 60.0, normal);
        anim->hoverBackground = hover;
        simple = new CSimpleKnob(CRect(120, 20, 200, 100), 16, 7, simpleStrip, 2, nullptr, 2,
                                 CColor(123, 123, 123, 1), CColor(38, 42, 53, 255), 3.0, 0.52, 0.225);
        frame->addView(anim);
        frame->addView(simple);
        return true;
    }
    void close() override {
        if (frame) {
            frame->forget();
            frame = nullptr;
        }
        anim = nullptr;
        simple = nullptr;
        AEffGUIEditor::close();
    }
    CBitmap* normal;
    CBitmap* hover;
    CBitmap* simpleStrip;
    CAnimKnobZem* anim = nullptr;
    CSimpleKnob* simple = nullptr;
};

class KnobHoverWindowTest : public EditorWindowTest<KnobEditor> {
protected:
    KnobHoverWindowTest() : EditorWindowTest(kParentX, kParentY, kWidth, kHeight, 0xff00ff) {}
    void SetUp() override {
        EditorWindowTest::SetUp();
        if (IsSkipped()) return;
        if (DefaultVisual(dpy, DefaultScreen(dpy))->c_class != TrueColor) GTEST_SKIP() << "needs TrueColor";
    }
    void idle() {
        dispatch(effEditIdle);
        drain({dpy});
    }
    bool idleUntil(const std::function<bool()>& done) {
        return runUntil(done, [&] { idle(); });
    }
    // The window's pixel at a frame point, as 0xRRGGBB cut to 8 bits a channel.
    uint32_t windowPixel(int x, int y) {
        XSync(window()->display(), False);
        XImage* image = XGetImage(dpy, window()->window(), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0xdeadbeef;
        const unsigned long p = XGetPixel(image, 0, 0);
        const Visual* v = DefaultVisual(dpy, DefaultScreen(dpy));
        uint32_t rgb = 0;
        int position = 16;
        for (unsigned long mask : {v->red_mask, v->green_mask, v->blue_mask}) {
            int shift = 0, bits = 0;
            while (mask && ((mask >> shift) & 1) == 0) ++shift;
            while (((mask >> (shift + bits)) & 1) != 0) ++bits;
            const auto value = static_cast<uint32_t>((p & mask) >> shift);
            const uint32_t full = bits >= 8 ? (value >> (bits - 8)) : (value * 255 / ((1u << bits) - 1));
            rgb |= (full & 0xff) << position;
            position -= 8;
        }
        XDestroyImage(image);
        return rgb;
    }
    bool showsUntil(int x, int y, uint32_t rgb) {
        return idleUntil([&] { return windowPixel(x, y) == rgb; });
    }
    void openAndShow() {
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, parentPtr()), 1);
        ASSERT_NE(window(), nullptr);
        ASSERT_TRUE(idleUntil([&] {
            XWindowAttributes a;
            return XGetWindowAttributes(dpy, window()->window(), &a) && a.map_state == IsViewable;
        }));
        for (int i = 0; i < 3; ++i) idle();
    }
};

TEST_F(KnobHoverWindowTest, HoverLooksFollowThePointerInAndOutOfTheWindow) {
    openAndShow();
    // The corners of the knobs: the strips' colours, away from the simple knob's needle.
    ASSERT_TRUE(showsUntil(25, 25, 0xff0000));
    ASSERT_TRUE(showsUntil(125, 25, 0x0000ff));

    movePointer(dpy, kParentX + 50, kParentY + 50);
    EXPECT_TRUE(showsUntil(25, 25, 0x00ff00)); // the hover strip
    EXPECT_EQ(windowPixel(125, 25), 0x0000ffu);
    movePointer(dpy, kParentX + 400, kParentY + 50); // out of the window
    EXPECT_TRUE(showsUntil(25, 25, 0xff0000));

    movePointer(dpy, kParentX + 160, kParentY + 60);
    EXPECT_TRUE(showsUntil(125, 25, 0xffff00)); // the second frame
    EXPECT_TRUE(editor->simple->hovered);
    EXPECT_EQ(windowPixel(25, 25), 0xff0000u);
    movePointer(dpy, kParentX + 160, kParentY + 400);
    EXPECT_TRUE(showsUntil(125, 25, 0x0000ff));
    EXPECT_FALSE(editor->simple->hovered);
}

} // namespace
