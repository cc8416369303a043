// The about view in an offscreen frame: which tag a click reports, the clicked link, and its drawing.
#include "widgets/caboutview.h"

#include "offscreen_frame_fixture.h"

using namespace VSTGUI;
using widgettest::px;

namespace {

class AboutView : public widgettest::OffscreenFrameTest {
protected:
    // The two links overlap where x is 40 to 50 and y is 20 to 30, so a click there shows which
    // one the search finds first. Link rectangles are relative to the view, whose corner is at
    // (100, 50) in the frame. The caller owns the returned view: it either adds it to the frame or
    // calls forget on it.
    CAboutView* makeView() {
        auto* v = new CAboutView(CRect(100, 50, 200, 150), &listener, nullptr);
        v->setTags(100006, 100007);
        v->addLink(CRect(10, 10, 50, 30), "first");
        v->addLink(CRect(40, 20, 80, 40), "second");
        return v;
    }
    std::vector<int32_t> tags;
};

TEST_F(AboutView, ClicksReportTheCloseOrTheLinkTag) {
    CAboutView* view = add(makeView());
    listener.onValue = [this](CControl* c) { tags.push_back(c->getTag()); };
    EXPECT_STREQ(view->getClickedLink(), ""); // before any hit
    struct Click {
        const char* label;
        CCoord x, y; // relative to the view
        int32_t tag;
        const char* link;
    };
    // The rows run in this order on one view, and the expected link carries over from row to row.
    // A miss reports the close tag but keeps the last clicked link. At (50, 15) the first link has
    // already ended and the second starts only at y = 20, so the tag is 100006 while the link is
    // still "first".
    const Click clicks[] = {
        {"outside before a hit", 5, 5, 100006, ""},
        {"overlap: the first added", 45, 25, 100007, "first"},
        {"only the second", 70, 35, 100007, "second"},
        {"left edge inside", 10, 15, 100007, "first"},
        {"top edge inside", 20, 10, 100007, "first"},
        {"right edge outside", 50, 15, 100006, "first"},
        {"bottom edge of the first, inside the second", 45, 30, 100007, "second"},
        {"bottom edge outside", 20, 30, 100006, "second"},
        {"outside after a link", 90, 90, 100006, "second"},
    };
    for (const Click& c : clicks) {
        tags.clear();
        // The press takes frame coordinates, so the view's corner is added: the overlap row (45,
        // 25) is pressed at (145, 75).
        EXPECT_EQ(press(100 + c.x, 50 + c.y), kMouseDownEventHandledButDontNeedMovedOrUpEvents) << c.label;
        ASSERT_EQ(tags.size(), 1u) << c.label;
        EXPECT_EQ(tags[0], c.tag) << c.label;
        EXPECT_STREQ(view->getClickedLink(), c.link) << c.label;
    }
    // New tags apply at once to a view already in use. The press at (105, 55) is (5, 5) in the
    // view and hits no link, giving 5; the one at (115, 65) is (15, 15), inside the first link,
    // giving 6.
    view->setTags(5, 6);
    EXPECT_EQ(view->getTag(), 5);
    tags.clear();
    press(105, 55);
    press(115, 65);
    EXPECT_EQ(tags, (std::vector<int32_t>{5, 6}));
}

TEST_F(AboutView, HandleClickChangesTheCallersPointAndTakesTheButtonBitsOnly) {
    struct Probe : CAboutView {
        using CAboutView::CAboutView;
        std::vector<int32_t> buttons;
        // Records the buttons as the mouse handler passes them on, then runs the real handling so
        // the click still takes effect.
        void handleClick(CPoint& where, const CButtonState& b) override {
            buttons.push_back(b);
            CAboutView::handleClick(where, b);
        }
    };
    auto* probe = add(new Probe(CRect(100, 50, 200, 150), nullptr, nullptr));
    // The modifier keys must be gone when handleClick sees the buttons, while several mouse
    // buttons pressed together are all kept.
    EXPECT_EQ(press(120, 60, kLButton | kShift | kAlt | kControl | kApple), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(press(120, 60, kRButton | kButton4 | kShift), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(probe->buttons, (std::vector<int32_t>{kLButton, kRButton | kButton4}));

    CAboutView* view = makeView();
    CPoint p(145, 75);
    // The point is passed by reference and comes back relative to the view: (145, 75) minus (100,
    // 50) is (45, 25), in the overlap, hence link index 0.
    view->handleClick(p, kLButton);
    EXPECT_EQ(p, CPoint(45, 25));
    EXPECT_EQ(view->getClickedLinkIndex(), 0);
    EXPECT_TRUE(view->isTypeOf("CAboutView"));
    EXPECT_TRUE(view->isTypeOf("CControl"));
    // This view was never added to a frame, so the test has to release it itself.
    view->forget();
}

TEST_F(AboutView, ACopyOwnsItsLinksAndOutlivesTheOriginal) {
    CAboutView* view = makeView();
    CPoint p(115, 65);
    view->handleClick(p, kLButton);
    // Keeps the raw pointer across 41 further addLink calls. If the texts moved when the list of
    // links grows, the comparison below would read freed memory.
    const char* text = view->getClickedLink();
    view->addLink(CRect(0, 0, 1, 1), "third"); // texts handed out stay where they are
    for (int i = 0; i < 40; ++i) view->addLink(CRect(0, 0, 1, 1), "more");
    EXPECT_STREQ(text, "first");
    auto* copy = static_cast<CAboutView*>(view->newCopy());
    // The original goes first, so the copy can't lean on the original's storage for its links or
    // its clicked text.
    view->forget();
    EXPECT_STREQ(copy->getClickedLink(), "first");
    EXPECT_EQ(copy->getCloseTag(), 100006);
    EXPECT_EQ(copy->getLinkTag(), 100007);
    // In the view this is (70, 35), right of the first link and inside the second.
    CPoint q(170, 85);
    copy->handleClick(q, kLButton);
    EXPECT_STREQ(copy->getClickedLink(), "second");
    copy->forget();
}

TEST_F(AboutView, DrawsTheBitmapUnderlinesAndText) {
    const CColor back(20, 40, 60, 255);
    const CColor red(250, 10, 10, 255);
    res.writePng("about.png", 100, 100, [&](int, int) { return back; });
    auto* bitmap = new CBitmap("about.png");
    CAboutView* view = add(new CAboutView(CRect(100, 50, 200, 150), &listener, bitmap));
    // The rectangle covers (110, 60) to (190, 80) in the frame. The '&' asks for the underline,
    // which is drawn at y = 80, just below the last row of the text's area.
    view->addText("&Link", nullptr, CRect(10, 10, 90, 30), red, nullptr);
    view->addText("&", nullptr, CRect(10, 40, 90, 50), red, nullptr);
    frame->idle();
    EXPECT_EQ(pixel(150, 140), px(back));
    EXPECT_EQ(pixel(111, 80), px(red)); // the underline at the rectangle's bottom (50 + 30)
    EXPECT_EQ(pixel(111, 79), px(back)); // nothing of the text at its bottom row
    EXPECT_EQ(pixel(110, 100), px(back)); // a line of just '&': no underline
    EXPECT_EQ(pixel(111, 100), px(back));
    bitmap->forget();
}

// The pixels of a line drawn after a line with its own font equal those of the line drawn alone.
TEST_F(AboutView, ALinesOwnFontIsUndoneForTheNextLine) {
    const CColor white(255, 255, 255, 255);
    // Draws into a frame of its own on each call, so the two pictures share no drawing state
    // beyond what the library itself keeps.
    auto render = [&](bool withBigLine) {
        CFrame* f = new CFrame(CRect(0, 0, 200, 100), nullptr, nullptr);
        f->setBackgroundColor(kBlackCColor);
        auto* v = new CAboutView(CRect(0, 0, 200, 100), nullptr, nullptr);
        if (withBigLine) v->addText("BIG", nullptr, CRect(0, 0, 200, 40), white, kNormalFontVeryBig);
        v->addText("small text", nullptr, CRect(0, 50, 200, 70), white, nullptr);
        f->addView(v);
        f->idle();
        std::vector<guitest::Pixel> out;
        // Rows 45 to 74 take in the small line (50 to 70) with a margin and leave out the big
        // line, which ends at 40.
        for (int y = 45; y < 75; ++y)
            for (int x = 0; x < 200; ++x) out.push_back(guitest::pixelAt(f->getBackingSurface(), x, y));
        f->forget();
        return out;
    };
    const std::vector<guitest::Pixel> alone = render(false);
    const std::vector<guitest::Pixel> after = render(true);
    // Two blank pictures would also be equal, so at least one bright pixel must show that text was
    // drawn at all.
    bool anyText = false;
    for (const auto& p : alone) anyText = anyText || p.r > 100;
    EXPECT_TRUE(anyText);
    EXPECT_TRUE(alone == after);
}

} // namespace
