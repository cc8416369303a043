// Opening and closing the editor offscreen with stand-in art.

#include "editor_art.h"
#include "plugin/param_table.h"

#include "editor/controls/frame_cm.h"
#include "widgets/cviewcontainer1.h"

#include <cairo.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace editortest;
using namespace VSTGUI;

// The stand-in back.png is 1000 x 320; the tables give the shipped art's 970 x 320.
TEST(EditorRect, IsTheTablesSizeBeforeOpenAndBackPngsAfterTimesTheScale) {
    FixtureArt art;
    art.write("back_2x.png", 2000, 640);
    PlugWithEditor p;
    ERect* r = nullptr;
    p.gui->setScaleFactor(1.f);
    ASSERT_TRUE(p.gui->getRect(&r));
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->top, 0);
    EXPECT_EQ(r->right, layout::kEditorWidth);
    EXPECT_EQ(r->bottom, layout::kEditorHeight);
    ASSERT_TRUE(p.gui->open(nullptr));
    ASSERT_TRUE(p.gui->getRect(&r));
    EXPECT_EQ(r->right, 1000);
    EXPECT_EQ(r->bottom, 320);
    // At scale 1 the double-resolution images are read too: a frame whose scale changes later
    // draws them; knobS.png is its own second image.
    EXPECT_EQ(p.gui->getBitmapByIndex(kBmpBack)->getBestPlatformBitmapForScaleFactor(2.0)->getScaleFactor(), 2.0);
    EXPECT_EQ(p.gui->getBitmapByIndex(kBmpKnobS)->getBestPlatformBitmapForScaleFactor(2.0)->getScaleFactor(), 2.0);
    EXPECT_EQ(p.gui->getBitmapByIndex(kBmpKnobS)->getBestPlatformBitmapForScaleFactor(1.0)->getScaleFactor(), 1.0);
    p.gui->close();

    PlugWithEditor twice;
    twice.gui->setScaleFactor(2.f);
    ASSERT_TRUE(twice.gui->getRect(&r));
    EXPECT_EQ(r->right, 2 * layout::kEditorWidth);
    EXPECT_EQ(r->bottom, 2 * layout::kEditorHeight);
    ASSERT_TRUE(twice.gui->open(nullptr));
    ASSERT_TRUE(twice.gui->getRect(&r));
    EXPECT_EQ(r->right, 2000);
    EXPECT_EQ(r->bottom, 640);
    EXPECT_EQ(twice.gui->getFrame()->getScaleFactor(), 2.0);
    EXPECT_EQ(twice.gui->getBitmapByIndex(kBmpBack)->getBestPlatformBitmapForScaleFactor(2.0)->getScaleFactor(),
              2.0);
    EXPECT_EQ(twice.gui->getBitmapByIndex(kBmpKnobS)->getBestPlatformBitmapForScaleFactor(2.0)->getScaleFactor(),
              2.0);
    // A missing double-resolution image leaves the bitmap with its normal one.
    EXPECT_EQ(twice.gui->getBitmapByIndex(kBmpKnob)->getBestPlatformBitmapForScaleFactor(2.0)->getScaleFactor(),
              1.0);
    // The frame keeps its units; the backing image holds twice the pixels.
    EXPECT_EQ(twice.gui->getFrame()->getViewSize().getWidth(), 1000);
    cairo_surface_t* s = twice.gui->getFrame()->getBackingSurface();
    EXPECT_EQ(cairo_image_surface_get_width(s), 2000);
    EXPECT_EQ(cairo_image_surface_get_height(s), 640);
}

// Hosts construct the plug-in (and so the editor) on their scanning threads, often many times: the
// editor learns its size from its tables and decodes no picture before it opens.
TEST(EditorConstruction, ReadsNoPictureAndAnswersTheTablesSize) {
    FixtureArt art;
    // The first editor of the process installs the bundle's resource lookup; the count starts after it.
    { PlugWithEditor first; }
    static std::atomic<int> lookups{0};
    lookups = 0;
    const auto lookUp = [](const char* name) {
        std::string path;
        return resourcePath(getBundleResourceFolder(), name, path) ? path : std::string();
    };
    CBitmap::setResourcePathHook([lookUp](const char* name) {
        ++lookups;
        return lookUp(name);
    });
    {
        PlugWithEditor p;
        EXPECT_EQ(lookups.load(), 0) << "pictures looked up while the editor was constructed";
        ERect* r = nullptr;
        p.gui->setScaleFactor(1.f);
        ASSERT_TRUE(p.gui->getRect(&r));
        EXPECT_EQ(r->right, layout::kEditorWidth);
        EXPECT_EQ(r->bottom, layout::kEditorHeight);
    }
    CBitmap::setResourcePathHook(lookUp);
}

TEST(EditorOpen, AModulePathThatHoldsNoBundleIsReportedAndTheEditorStillOpens) {
    FixtureArt art;
    const struct {
        const char* modulePath;
        const char* printed;
    } cases[] = {
        {"x86_64-linux/bongrove.so", "Could not determine bundle location.\n"},
        {"bongrove.so", "Could not determine bundle location.\n"},
        {"", ""},
        {"/h/b.vst/Contents/x86_64-linux/b.so", ""},
    };
    for (const auto& c : cases) {
        PlugWithEditor p;
        p.gui->setScaleFactor(1.f);
        p.gui->setModulePath(c.modulePath);
        testing::internal::CaptureStdout();
        const bool opened = p.gui->open(nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.modulePath;
        EXPECT_TRUE(opened) << c.modulePath;
        p.gui->close();
    }
}

TEST(EditorOpen, WithoutBackPngOpenFailsAndLeavesNothingBuilt) {
    FixtureArt art;
    art.remove("back.png");
    PlugWithEditor p;
    ERect* r = nullptr;
    p.gui->setScaleFactor(1.f);
    ASSERT_TRUE(p.gui->getRect(&r));
    // The size comes from the tables: the missing file shows only when the editor opens.
    EXPECT_EQ(r->right, layout::kEditorWidth);
    EXPECT_FALSE(p.gui->open(nullptr));
    EXPECT_EQ(p.gui->getFrame(), nullptr);
    EXPECT_FALSE(p.gui->isOpened());
    EXPECT_EQ(p.gui->getBitmapByIndex(kBmpKnob), nullptr);
    for (int64_t row = 0; row < kNumControlRows; ++row) EXPECT_EQ(p.gui->getControl(row), nullptr);
    p.gui->close();
}

TEST(EditorOpen, AParentThatGivesNoWindowFailsAndLeavesNothingBuilt) {
    FixtureArt art;
    PlugWithEditor p;
    // A window id that names nothing on any display (or no display at all).
    EXPECT_FALSE(p.gui->open(reinterpret_cast<void*>(uintptr_t(0x7fffff01))));
    EXPECT_EQ(p.gui->getFrame(), nullptr);
    EXPECT_FALSE(p.gui->isOpened());
    EXPECT_EQ(p.gui->getControl(21), nullptr);
}

class EditorOpened : public OpenEditor {};

TEST_F(EditorOpened, BuildsTheFrameAndPagesAndShowsTheMainPage) {
    EXPECT_TRUE(gui->isOpened());
    CFrameCM* f = dynamic_cast<CFrameCM*>(frame);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getViewSize(), CRect(0, 0, 1000, 320));
    EXPECT_EQ(f->getBackground(), gui->getBitmapByIndex(kBmpBack));
    EXPECT_EQ(f->getKnobMode(), kLinearMode); // the binding's knob mode, set to 2
    CViewContainer1* main = gui->getPage(0);
    CViewContainer1* about = gui->getPage(1);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(main->getViewSize(), CRect(0, 0, 1000, 320));
    // Centred on back.png: (1000 - 700) / 2, (320 - 300) / 2.
    EXPECT_EQ(about->getViewSize(), CRect(150, 10, 850, 310));
    EXPECT_TRUE(frame->isChild(main));
    EXPECT_FALSE(frame->isChild(about));
    EXPECT_EQ(frame->getView(0), main); // beneath the frame's own children
    EXPECT_EQ(main->getBackground(), gui->getBitmapByIndex(kBmpBack));
    EXPECT_EQ(main->getBackgroundColor(), CColor(111, 111, 111, 0));
    EXPECT_FALSE(main->transparent);
}

TEST_F(EditorOpened, ClosingAndOpeningAgainGivesTheSameLayoutAndKeepsTheTagLists) {
    std::vector<CRect> first;
    for (int64_t row = 0; row < kNumControlRows; ++row)
        first.push_back(gui->getControl(row) ? gui->getControl(row)->getViewSize() : CRect());
    for (int cycle = 0; cycle < 3; ++cycle) {
        gui->close();
        EXPECT_EQ(gui->getFrame(), nullptr);
        EXPECT_FALSE(gui->isOpened());
        for (int64_t row = 0; row < kNumControlRows; ++row) EXPECT_EQ(gui->getControl(row), nullptr);
        ASSERT_TRUE(gui->open(nullptr));
        gui->idle();
    }
    for (int64_t row = 0; row < kNumControlRows; ++row)
        EXPECT_EQ(gui->getControl(row) ? gui->getControl(row)->getViewSize() : CRect(), first[row]) << row;
    EXPECT_EQ(listValues(gui->getTagList(kAttack)), (std::vector<int64_t>{kRowAttack}));
    EXPECT_EQ(listValues(gui->getTagList(kDistPost)), (std::vector<int64_t>{kRowDistPos}));
}

TEST_F(EditorOpened, OpenWhileOpenClosesTheOldEditorFirst) {
    CFrame* old = gui->getFrame();
    old->remember();
    ASSERT_TRUE(gui->open(nullptr));
    EXPECT_NE(gui->getFrame(), old);
    EXPECT_EQ(old->getNbReference(), 1); // only the test's reference is left
    old->forget();
}

TEST_F(EditorOpened, WritesAPicture) {
    gui->idle();
    if (const char* dir = std::getenv("BONGROVE_EDITOR_SNAPSHOT_DIR"))
        cairo_surface_write_to_png(frame->getBackingSurface(), (std::string(dir) + "/fixture_1x.png").c_str());
    SUCCEED();
}

// Every editor of every instance draws from one decoding of each picture (the kit's own count of the
// decoded bytes): a picture is decoded when an editor first draws it, at 2x from its double-resolution
// file alone where it has one, and closing the last editor frees them all.
TEST(EditorOpen, FourEditorsHoldOneSetOfPicturesAtEachScaleAndClosingAllFreesIt) {
    FixtureArt art;
    art.write("back_2x.png", 2000, 640);
    art.write("knob_2x.png", 142, 292);
    const std::size_t secondSet = (2000 * 640 + 142 * 292) * 4;
    const std::size_t theirFirst = (1000 * 320 + 71 * 146) * 4;
    const std::size_t before = CImageStore::decodedBytes();
    std::size_t drawnAtOnce = 0; // decoded once the first editor at 1x drew
    for (const float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        std::vector<std::unique_ptr<PlugWithEditor>> plugs;
        std::size_t drawn = 0;
        for (int i = 0; i < 4; ++i) {
            plugs.push_back(std::make_unique<PlugWithEditor>());
            CGui* gui = plugs.back()->gui;
            gui->setScaleFactor(scale);
            ASSERT_TRUE(gui->open(nullptr));
            EXPECT_EQ(CImageStore::decodedBytes(), before + drawn) << "opened " << i + 1;
            gui->idle();
            if (i == 0) drawn = CImageStore::decodedBytes() - before;
            EXPECT_EQ(CImageStore::decodedBytes(), before + drawn) << "drawn " << i + 1;
        }
        if (scale == 1.f) {
            drawnAtOnce = drawn;
            EXPECT_GE(drawn, theirFirst); // the back and the knobs among what was drawn
        } else {
            // The same pictures drawn, the back and the knobs from their double-resolution files only.
            EXPECT_EQ(drawn, drawnAtOnce - theirFirst + secondSet);
        }
        // The same pixels in every editor.
        cairo_surface_t* first = plugs.front()->gui->getFrame()->getBackingSurface();
        const int w = cairo_image_surface_get_width(first), h = cairo_image_surface_get_height(first);
        EXPECT_EQ(w, static_cast<int>(1000 * scale));
        for (auto& p : plugs) {
            cairo_surface_t* s = p->gui->getFrame()->getBackingSurface();
            cairo_surface_flush(s);
            ASSERT_EQ(cairo_image_surface_get_height(s), h);
            int differing = 0;
            for (int y = 0; y < h; ++y)
                differing +=
                    std::memcmp(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s),
                                cairo_image_surface_get_data(first) +
                                    y * cairo_image_surface_get_stride(first),
                                static_cast<std::size_t>(w) * 4) != 0;
            EXPECT_EQ(differing, 0);
        }
        for (std::size_t i = 0; i < plugs.size(); ++i) {
            plugs[i]->gui->close();
            const bool last = i + 1 == plugs.size();
            EXPECT_EQ(CImageStore::decodedBytes() == before, last) << "closed " << i + 1;
        }
        EXPECT_EQ(CImageStore::heldFiles(), 0u);
    }
}
