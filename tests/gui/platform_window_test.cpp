/*
 * Checks what a frame asks of its platform window and of its editor. A fake window writes each
 * request into a log owned by the test, so the log must outlive the frame, which deletes the
 * window. One test hands the window to the frame directly and another lets a registered factory
 * create it. The last test leaves windows out and lets an editor accept or refuse a new frame
 * size.
 */
#include "gui_test_support.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {

// Kept outside the window so that the deleted flag can still be read once the window is gone.
struct WindowLog {
    std::vector<CRect> invalidated;
    std::vector<CCursorType> cursors;
    int drags = 0;
    std::string tooltip;
    bool deleted = false;
};

// A window as the X11 layer will provide one, recording what the frame asks of it.
class FakeWindow : public IPlatformWindow {
public:
    explicit FakeWindow(WindowLog* l) : log(l) {}
    ~FakeWindow() override { log->deleted = true; }
    void invalidRect(const CRect& rect) override { log->invalidated.push_back(rect); }
    void setMouseCursor(CCursorType type) override { log->cursors.push_back(type); }
    // Answers with a copy, so the test can tell that the frame returned the window's result and
    // not one of its own.
    DragResult doDrag(CDropSource*, const CPoint&, CBitmap*) override {
        ++log->drags;
        return kDragCopied;
    }
    bool getCurrentMousePosition(CPoint& where) override {
        where = CPoint(1, 2);
        return true;
    }
    void showTooltip(const CRect&, const char* text) override { log->tooltip = text; }
    void hideTooltip() override { log->tooltip.clear(); }
    WindowLog* log;
};

// The factory is a plain function and cannot capture anything, so the log and the parent it
// received travel through these globals. The log must be set before a frame is opened in a parent.
WindowLog* gFactoryLog = nullptr;
void* gParentSeen = nullptr;
IPlatformWindow* makeWindow(CFrame*, void* parent, const CRect&) {
    gParentSeen = parent;
    return new FakeWindow(gFactoryLog);
}

} // namespace

TEST(PlatformWindowTest, FrameDrivesItsWindow) {
    WindowLog log;
    auto* frame = new CFrame(CRect(0, 0, 100, 50), nullptr, nullptr);
    frame->setPlatformWindow(new FakeWindow(&log));
    auto* view = new CView(CRect(10, 10, 20, 20));
    frame->addView(view);
    frame->idle();
    ASSERT_EQ(log.invalidated.size(), 1u); // the first pass shows the whole frame
    EXPECT_EQ(log.invalidated[0], CRect(0, 0, 100, 50));
    log.invalidated.clear();
    frame->idle();
    EXPECT_TRUE(log.invalidated.empty()); // nothing changed, nothing to copy
    // Flagging one view limits the next copy to that view's rectangle instead of the whole frame.
    view->setDirty(true);
    frame->idle();
    ASSERT_EQ(log.invalidated.size(), 1u);
    EXPECT_EQ(log.invalidated[0], CRect(10, 10, 20, 20));

    frame->setCursor(kCursorVSize);
    EXPECT_EQ(log.cursors, (std::vector<CCursorType>{kCursorVSize}));
    // The length of 2 counts the letter and its terminating zero.
    CDropSource source("x", 2, CDropSource::kText);
    EXPECT_EQ(frame->doDrag(&source, CPoint(0, 0), nullptr), kDragCopied);
    EXPECT_EQ(log.drags, 1);
    CPoint where;
    EXPECT_TRUE(frame->getCurrentMouseLocation(where));
    EXPECT_EQ(where, CPoint(1, 2));
    frame->forget(); // the frame owns and deletes its window
    EXPECT_TRUE(log.deleted);
}

TEST(PlatformWindowTest, FactoryOpensAWindowOnlyInAParent) {
    WindowLog log;
    gFactoryLog = &log;
    setPlatformWindowFactory(&makeWindow);
    auto* offscreen = new CFrame(CRect(0, 0, 10, 10), nullptr, nullptr);
    EXPECT_EQ(offscreen->getPlatformWindow(), nullptr);
    offscreen->forget();
    // Only the address matters: any non-null parent makes the frame ask the factory for a window.
    int parent = 0;
    auto* onscreen = new CFrame(CRect(0, 0, 10, 10), &parent, nullptr);
    EXPECT_NE(onscreen->getPlatformWindow(), nullptr);
    EXPECT_EQ(gParentSeen, &parent);
    onscreen->forget();
    EXPECT_TRUE(log.deleted);
    // The factory is global, so it is taken out again; otherwise a later frame with a parent would
    // get a window that writes to this test's log.
    setPlatformWindowFactory(nullptr);
}

namespace {
// Answers size requests as the test chooses and keeps the last size it was asked about.
class SizingEditor : public VSTGUIEditorInterface {
public:
    bool agree = true;
    int asked = 0;
    bool beforeSizeChange(const CRect& newSize, const CRect&) override {
        ++asked;
        lastAsked = newSize;
        return agree;
    }
    CRect lastAsked;
};
} // namespace

TEST(FrameSize, TheEditorDecidesOnANewSize) {
    SizingEditor editor;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), nullptr, &editor);
    editor.agree = false;
    EXPECT_FALSE(frame->setSize(300, 150));
    // A refusal must leave the old size in place, although the editor has already seen the
    // proposed one.
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 200, 100));
    EXPECT_EQ(editor.lastAsked, CRect(0, 0, 300, 150));
    editor.agree = true;
    EXPECT_TRUE(frame->setSize(300, 150));
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 300, 150));
    EXPECT_TRUE(frame->setSize(300, 150)); // same size: nothing to ask
    // One refused and one accepted request make two; the repeated size never reached the editor.
    EXPECT_EQ(editor.asked, 2);
    frame->forget();
}
