// Text fields and labels through an offscreen frame and its keys.
#include "widgets/clabel.h"
#include "widgets/ctexted1.h"
#include "widgets/ctextedai.h"
#include "widgets/czemtexted.h"

#include "offscreen_frame_fixture.h"
#include "temp_dir.h"

#include <clocale>
#include <cmath>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

using namespace VSTGUI;
using widgettest::px;

namespace {

// Drives text fields and labels through the frame's mouse and key handlers, or by direct calls,
// and compares values, texts, reported calls and pixels. Typed keys go to the frame, so the
// editing test first presses on the field and makes sure that it is editing. Most tests hand their
// widget to the frame; the two about number conversion keep theirs outside it and forget() it
// themselves.
class TextFields : public widgettest::OffscreenFrameTest {
protected:
    // Sends one key event per byte. The cast keeps bytes above 127 from turning negative, but a
    // multi-byte character would arrive in pieces, so the tests type plain ASCII.
    void type(const std::string& text) {
        for (char c : text) {
            VstKeyCode k;
            k.character = static_cast<unsigned char>(c);
            frame->onKeyDown(k);
        }
    }
    // Sends a virtual key without setting a character, with a fresh key code for each repeat.
    void key(unsigned char virt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            VstKeyCode k;
            k.virt = virt;
            frame->onKeyDown(k);
        }
    }
};

TEST_F(TextFields, TextToValue) {
    struct Case {
        std::string text;
        // The number is placed linearly in this range to give the value: 25 in 20 to 30 gives (25
        // - 20) / 10 = 0.5.
        float rangeMin, rangeMax;
        // Set before the conversion; it differs from what a wrong reading would give, so a
        // rejected text shows as an unchanged value.
        float before;
        float expected;
    };
    // "0." and 253 ones make exactly 255 bytes, so the cut drops just the 'x'. If the letter were
    // read, the text would be invalid like "abc" and the value would stay at 0.2.
    const std::string longNumber = "0." + std::string(253, '1') + "x"; // the 'x' lies past the 255-byte cut
    const Case cases[] = {
        {"0,75", 0, 1, 0.2f, 0.75f},
        {"0.75", 0, 1, 0.2f, 0.75f},
        {"12.5", 0, 1, 0.2f, 1.f},   // clamped to the control's maximum
        {"", 0, 1, 0.2f, 0.f},       // an empty text reads as 0
        {"-0.5", 0, 1, 0.4f, 0.4f},  // the minus sign makes it invalid
        {"1.2.3", 0, 10, 0.4f, 0.12f},
        {"abc", 0, 1, 0.3f, 0.3f},
        {"75 %", 0, 100, 0.3f, 0.3f},
        {"5", 0, 10, 0.f, 0.5f},
        {"25", 20, 30, 0.f, 0.5f},
        {"5", 3, 3, 0.6f, 0.6f},     // no range: the value stays
        {"2", 3, 3, 0.6f, 0.6f},
        {longNumber, 0, 1, 0.2f, 0.11111111f},
    };
    for (const Case& c : cases) {
        auto* field = new CZemTextEd(CRect(0, 0, 50, 20), &listener, 1, c.text.c_str(), nullptr);
        field->setTextRange(c.rangeMin, c.rangeMax);
        field->setValue(c.before);
        field->textToValue();
        EXPECT_NEAR(field->getValue(), c.expected, 1e-6) << c.text.substr(0, 20);
        // The conversion leaves the text alone: the comma in "0,75" stays, and the long number
        // keeps its 'x' because the cut applies to the reading only.
        EXPECT_EQ(std::string(field->getText()), c.text) << c.text.substr(0, 20);
        field->forget();
    }
}

// A locale with a decimal comma: an installed one, else one compiled into a scratch folder.
bool selectCommaLocale(const TempDir& scratch) {
    // A successful call has already switched the whole process, so the caller must set the locale
    // back.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) return true;
    if (!scratch.valid()) return false;
    // The folder carries the locale's name, because LOCPATH names its parent and setlocale() looks
    // for the name inside.
    const std::string target = scratch.path() + "/de_DE.UTF-8";
    // The casts only satisfy the signature of posix_spawnp(). The list must end with a null
    // pointer, and target has to live until the call.
    char* const args[] = {const_cast<char*>("localedef"), const_cast<char*>("-i"), const_cast<char*>("de_DE"),
                          const_cast<char*>("-f"), const_cast<char*>("UTF-8"), const_cast<char*>(target.c_str()),
                          nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, args, environ) != 0) return false;
    int status = 0;
    // The locale can be loaded only once the tool has finished writing. Whether it succeeded is
    // decided by setlocale() below.
    waitpid(pid, &status, 0);
    setenv("LOCPATH", scratch.path().c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST_F(TextFields, TextToValueIgnoresTheProcessLocale) {
    TempDir scratch;
    const bool comma = selectCommaLocale(scratch);
    // Taken while the comma locale is active, as the reference for the check below.
    const double standard = std::strtod("0.75", nullptr);
    auto* field = new CZemTextEd(CRect(0, 0, 50, 20), nullptr, 1, "0.75", nullptr);
    field->textToValue();
    // Locale and environment are restored before the skip and the checks, so neither way out
    // leaves them changed for later tests.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma";
    // strtod() stops at the point and returns 0, which proves that the comma locale was in force.
    // Otherwise the field's 0.75 would say nothing.
    EXPECT_EQ(standard, 0.0); // what the standard conversion makes of it there
    EXPECT_FLOAT_EQ(field->getValue(), 0.75f);
    field->forget();
}

TEST_F(TextFields, SetValueKeepsTheTextAndTheLook) {
    auto* field = add(new CZemTextEd(CRect(10, 10, 90, 30), &listener, 1, "75 %", nullptr));
    EXPECT_EQ(field->getHoriAlign(), kCenterText);
    // Clears the redraw flag left by construction, so that isDirty() below speaks for setValue()
    // alone.
    frame->idle();
    field->setValue(0.3f);
    EXPECT_STREQ(field->getText(), "75 %");
    EXPECT_FLOAT_EQ(field->getValue(), 0.3f);
    // The field shows its text and not its value, so a new value needs no redraw.
    EXPECT_FALSE(field->isDirty());
    field->setValue(7.f);
    EXPECT_FLOAT_EQ(field->getValue(), 1.f);
    field->setTextStyle(0);
    EXPECT_EQ(field->getHoriAlign(), kLeftText);
    field->setTextStyle(2);
    EXPECT_EQ(field->getHoriAlign(), kRightText);
    // Style 7 must leave the right alignment set just before.
    field->setTextStyle(7);
    EXPECT_EQ(field->getHoriAlign(), kRightText);
}

TEST_F(TextFields, ActiveAndInactiveLook) {
    // Both bitmaps come from this one picture; the checks tell them apart by pointer, not by
    // content.
    res.writePng("a.png", 2, 2, [](int, int) { return kWhiteCColor; });
    auto* b1 = new CBitmap("a.png");
    auto* b2 = new CBitmap("a.png");
    const CColor red(200, 0, 0, 255), grey(112, 112, 112, 255);
    struct Case {
        const char* label;
        CColor inactive;
        bool active;
        CColor expected;
    };
    // The cases run in order on the same field, so the last one starts from the inactive grey and
    // must bring back the red.
    const Case cases[] = {
        {"inactive, alpha 0 keeps", CColor(0, 0, 0, 0), false, red},
        {"inactive grey", grey, false, grey},
        {"active again", grey, true, red},
    };
    auto* field = add(new CTextEdAI(CRect(10, 10, 90, 30), &listener, 1, "x", nullptr));
    EXPECT_EQ(field->getActiveFontColor(), kWhiteCColor);
    EXPECT_EQ(field->inactiveFontColor, CColor(0, 0, 0, 0));
    field->setFontColor(red);
    field->setSecondBitmap(b1);
    // Mouse state and value are set before the loop, so the checks inside can show that
    // setActive() changes neither.
    field->setMouseEnabled(false);
    field->setValue(0.25f);
    for (const Case& c : cases) {
        field->inactiveFontColor = c.inactive;
        // The qualified call skips any override in CTextEdAI, so b2 is shown without replacing b1
        // as the active bitmap. setActive(false) leaves b2 in place and setActive(true) brings b1
        // back.
        field->CZemTextEd::setSecondBitmap(b2);
        field->setActive(c.active);
        EXPECT_EQ(field->getFontColor(), c.expected) << c.label;
        EXPECT_EQ(field->getSecondBitmap(), c.active ? b1 : b2) << c.label;
        EXPECT_FALSE(field->getMouseEnabled()) << c.label;
        EXPECT_FLOAT_EQ(field->getValue(), 0.25f) << c.label;
    }
    EXPECT_EQ(field->getActiveFontColor(), red);
    // The lock keeps the mouse as it was.
    field->mouseEnabledLocked = true;
    field->setMouseEnabled(true);
    EXPECT_FALSE(field->getMouseEnabled());
    field->mouseEnabledLocked = false;
    // The same call works once the lock is off, so it was the lock that held it back before.
    field->setMouseEnabled(true);
    EXPECT_TRUE(field->getMouseEnabled());
    b1->forget();
    b2->forget();
}

TEST_F(TextFields, PressMoveAndReleaseOfTheActiveField) {
    auto* field = add(new CTextEdAI(CRect(10, 10, 90, 30), &listener, 1, "12", nullptr));
    CPoint p(20, 20);
    EXPECT_EQ(field->onMouseMoved(p, 0), kMouseEventHandled); // not pressed: no cursor
    EXPECT_EQ(frame->getCursor(), kCursorDefault);
    // The kit's field takes the press (and the focus) and wants no further events from the frame.
    EXPECT_EQ(press(20, 20), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_TRUE(field->isPressed());
    EXPECT_EQ(frame->getFocusView(), field);
    // The press told the frame to send no moves or releases, so the test calls the field directly
    // from here on.
    EXPECT_EQ(field->onMouseMoved(p, kLButton), kMouseEventHandled);
    EXPECT_EQ(frame->getCursor(), kCursorVSize);
    // Drops what the press reported, leaving just the calls of the release.
    listener.calls.clear();
    // The result says not implemented, although the release ends the editing, reports and resets
    // the cursor.
    EXPECT_EQ(field->onMouseUp(p, kLButton), kMouseEventNotImplemented);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    // The end of the editing reports in its edit bracket; the release reports once more.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "value", "end", "value"}));
    EXPECT_FALSE(field->isPressed());
    EXPECT_EQ(frame->getCursor(), kCursorDefault);
    // A release without a press reports nothing but still resets the cursor.
    listener.calls.clear();
    // The cursor is already the default one, so another is set first to make the reset visible.
    frame->setCursor(kCursorVSize);
    field->onMouseUp(p, kLButton);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(frame->getCursor(), kCursorDefault);
}

TEST_F(TextFields, KeepTextShowsTheOldTextAfterEditing) {
    for (bool keep : {true, false}) {
        auto* field = add(new CTextEd1(CRect(10, 10, 90, 30), &listener, 1, "Gain", nullptr));
        field->keepText = keep;
        std::string reported;
        // Reads the text at the moment of the report: the listener must get "Volume" even when the
        // field goes back to "Gain" afterwards.
        listener.onValue = [&](CControl* c) { reported = static_cast<CTextEdit*>(c)->getText(); };
        press(20, 20);
        ASSERT_TRUE(field->isEditing());
        // Four backspaces for the four letters of "Gain".
        key(VKEY_BACK, 4);
        type("Volume");
        key(VKEY_RETURN);
        EXPECT_FALSE(field->isEditing());
        EXPECT_EQ(reported, "Volume");
        EXPECT_STREQ(field->getText(), keep ? "Gain" : "Volume");
        frame->removeView(field);
        // The handler refers to reported, which ends with this round, so it must be gone before
        // then.
        listener.onValue = nullptr;
    }
    // The saved text is cut to 255 bytes on a character boundary.
    const std::string long300 = std::string(254, 'a') + "\xC3\xA9" + std::string(44, 'b');
    auto* field = add(new CTextEd1(CRect(10, 10, 90, 30), nullptr, 1, long300.c_str(), nullptr));
    field->keepText = true;
    press(20, 20);
    // Nothing was typed, so the text now shown is the saved one and reveals the cut.
    key(VKEY_RETURN);
    EXPECT_EQ(std::string(field->getText()), std::string(254, 'a'));
}

TEST_F(TextFields, LabelTextAndDrawing) {
    const std::string long300 = std::string(254, 'a') + "\xC3\xA9" + std::string(44, 'b');
    auto* label = add(new CLabel(CRect(20, 20, 120, 50), long300.c_str()));
    EXPECT_EQ(std::string(label->getLabel()), std::string(254, 'a'));
    label->setLabel("OK");
    frame->idle();
    EXPECT_FALSE(label->isDirty());
    // A null text keeps the old one but still flags the label for drawing.
    label->setLabel(nullptr);
    EXPECT_STREQ(label->getLabel(), "OK");
    EXPECT_TRUE(label->isDirty());
    EXPECT_EQ(label->getBackground(), nullptr);

    const CColor back(10, 20, 200, 255), font(250, 250, 0, 255);
    label->setBackColor(back);
    label->setFontColor(font);
    EXPECT_EQ(pixel(22, 22), px(back));
    EXPECT_EQ(pixel(20, 35), px(font)); // the frame in the font colour
    // The right and bottom edges, 120 and 50, are exclusive, so this is the last pixel of the
    // corner.
    EXPECT_EQ(pixel(119, 49), px(font));
    bool text = false; // the text near the middle, in the font colour
    // The window surrounds the centre (70, 35) and stays clear of the border, which has the same
    // colour and would otherwise count as text.
    for (int x = 55; x < 85; ++x)
        for (int y = 28; y < 42; ++y) {
            // The pixel() calls above have already redrawn the label, so reading is enough.
            const guitest::Pixel p = shown(x, y);
            text = text || (p.r > 200 && p.g > 200 && p.b < 100);
        }
    EXPECT_TRUE(text);
    EXPECT_EQ(shown(30, 35), px(back)); // left of the centred text
}

TEST_F(TextFields, InactiveFieldDrawsInTheInactiveColour) {
    auto* field = add(new CTextEdAI(CRect(20, 20, 120, 50), nullptr, 1, "MMMM", nullptr));
    field->setFontColor(kWhiteCColor);
    field->inactiveFontColor = CColor(0, 220, 0, 255);
    field->setActive(false);
    frame->idle();
    bool green = false, white = false;
    // Searches the whole field: the inactive colour must appear somewhere and the white active
    // colour nowhere. The thresholds leave room for blended edges, and wide letters give enough
    // solid pixels.
    for (int x = 20; x < 120; ++x)
        for (int y = 20; y < 50; ++y) {
            const guitest::Pixel p = shown(x, y);
            green = green || (p.g > 180 && p.r < 40 && p.b < 40);
            white = white || (p.r > 200 && p.g > 200 && p.b > 200);
        }
    EXPECT_TRUE(green);
    EXPECT_FALSE(white);
}

} // namespace
