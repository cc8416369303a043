/*
 * Draws one strip frame per state and turns mouse events into CLed presses. The mouse handlers and
 * setMouseEnabled only record flags (hovered, pressed, disabled) and ask for a redraw; draw() then
 * lets getShownFrame() pick the frame from those flags, the lit state, the frame count and the
 * scheme. In mouse-over mode the press is held back and handed to CLed on the release. The first
 * constructor builds a group, whose settings are passed on to the children through
 * forEachChildButton.
 */
#include "widgets/ccbuttonmo.h"

#include "widgets/checked_trunc.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"

using namespace VSTGUI;
using widgets::checkedTrunc;

namespace {
// A frame count below 1 counts as 1, which avoids a division by zero. The division drops the
// remainder: a strip 130 high with 4 frames gives 32.
int64_t frameHeightOf(const CBitmap* background, int64_t frames) {
    if (!background) return 0;
    return checkedTrunc(background->getHeight()) / (frames < 1 ? 1 : frames);
}
} // namespace

// CLed is given a count of 1 and the children are made in this body. During CLed's own constructor
// a virtual call would reach CLed::createChild, not the override here. The count includes this
// button, so 4 means 3 children.
CCButtonMO::CCButtonMO(int64_t type, const CRect& r, IControlListener* l, int32_t t, CBitmap* background,
                       int64_t count, int64_t a, int64_t s, bool noChildren)
    : CLed(type, r, l, t, background, 1, a, s, noChildren) {
    lit = false;
    frameHeight = frameHeightOf(background, frameCount);
    mouseOverMode = true;
    childCount = count > 1 ? count - 1 : 0;
    if (childCount >= 1) {
        // CLed's layout, with this class's children.
        CLed::createChildren();
        // Children share the parent's strip, so they take its frame count and height instead of
        // what their own constructor worked out.
        forEachChildButton([this](CCButtonMO* child) {
            child->setMouseOverMode(mouseOverMode);
            child->frameCount = frameCount;
            child->frameHeight = frameHeight;
        });
    }
    setValue(0.f);
}

CCButtonMO::CCButtonMO(const CRect& r, CBitmap* background, int64_t i, CLed* p, int64_t type)
    : CLed(r, background, i, p, type) {
    frameHeight = frameHeightOf(background, frameCount);
}

template <class F> void CCButtonMO::forEachChildButton(F f) {
    // The cast also skips empty slots and children of another class.
    for (int64_t i = 0; i < childCount; ++i)
        if (auto* child = dynamic_cast<CCButtonMO*>(getChild(i))) f(child);
}

CLed** CCButtonMO::allocChildArray(int64_t n) {
    return CLed::allocChildArray(n);
}

CLed* CCButtonMO::createChild(const CRect& r, CBitmap* background, int64_t i, CLed* p, int64_t type) {
    return new CCButtonMO(r, background, i, p, type);
}

void CCButtonMO::setMouseOverMode(bool flag) {
    mouseOverMode = flag;
    forEachChildButton([flag](CCButtonMO* child) { child->setMouseOverMode(flag); });
}

void CCButtonMO::setGroupValue(int64_t s) {
    scheme = s;
    forEachChildButton([s](CCButtonMO* child) { child->scheme = s; });
}

void CCButtonMO::setGroupFlag(bool flag) {
    twoState = flag;
    forEachChildButton([flag](CCButtonMO* child) { child->twoState = flag; });
}

// Starts from the view rectangle, not from the current mouseable area, so repeated calls do not
// add up: with dx 10 a view 100 wide keeps 80 however often this runs.
void CCButtonMO::insetGroup(CCoord dx, CCoord dy) {
    CRect r = size;
    setMouseableArea(r.inset(dx, dy));
    forEachChildButton([dx, dy](CCButtonMO* child) {
        CRect c = child->getViewSize();
        child->setMouseableArea(c.inset(dx, dy));
    });
}

// --- drawing --------------------------------------------------------------------------------------

int64_t CCButtonMO::getShownFrame() const {
    if (twoState) return disabled ? 2 : (lit ? 1 : 0);
    if (frameCount == 8) {
        // Disabled wins over pressed, and pressed over hovered. A lit, hovered button shows 2 + 4
        // = 6.
        const int64_t base = disabled ? 3 : pressed ? 1 : hovered ? 2 : 0;
        return base + (lit ? 4 : 0);
    }
    const bool four = frameCount == 4;
    int64_t frame = 0;
    // Scheme 1 looks at lit and hovered alone; pressed and disabled do not change its frame.
    if (scheme == 1) {
        if (!lit)
            frame = hovered ? 1 : 0;
        else
            frame = (hovered && four) ? 3 : 2;
    } else {
        if (disabled && four)
            frame = 3;
        else if (pressed || lit)
            frame = 1;
        else if (hovered)
            frame = 2;
    }
    // Strips of another size: the same rule, never past the last frame.
    if (frameCount != 3 && !four && frame > frameCount - 1) frame = frameCount - 1;
    return frame;
}

void CCButtonMO::draw(CDrawContext* context) {
    setDirty(false);
    CBitmap* bitmap = getBackground();
    if (!bitmap) return;
    const int64_t frame = getShownFrame();
    // The offset selects the frame in the strip: frame 2 at height 30 starts at y = 60.
    bitmap->draw(context, size, CPoint(0, static_cast<CCoord>(frame * frameHeight)));
}

// --- mouse ----------------------------------------------------------------------------------------

CMouseEventResult CCButtonMO::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (disabled) return kMouseEventHandled;
    pressed = true;
    // In mouse-over mode CLed hears nothing yet; the buttons are kept for onMouseUp.
    if (mouseOverMode)
        rememberedButtons = buttons;
    else
        CLed::onMouseDown(where, buttons);
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CCButtonMO::onMouseUp(CPoint& where, const CButtonState& buttons) {
    pressed = false;
    if (mouseOverMode && isInMouseableArea(where)) {
        // The held-back press runs here, before CLed's release, so CLed sees both in the usual
        // order. After a release outside the area it gets the release alone.
        CLed::onMouseDown(where, rememberedButtons);
        if (CFrame* frame = getFrame()) frame->endEdit(getTag());
    }
    CLed::onMouseUp(where, buttons);
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CCButtonMO::onMouseEntered(CPoint&, const CButtonState&) {
    hovered = true;
    // The two-state frame does not depend on hovering, so no redraw is needed.
    if (!twoState) invalid();
    return kMouseEventHandled;
}

CMouseEventResult CCButtonMO::onMouseExited(CPoint&, const CButtonState&) {
    hovered = false;
    if (!twoState) invalid();
    return kMouseEventHandled;
}

void CCButtonMO::setMouseEnabled(bool state) {
    disabled = !state;
    invalid();
    CLed::setMouseEnabled(state);
}

bool CCButtonMO::removed(CView* p) {
    // Otherwise a button taken out under the mouse could come back still drawn as hovered.
    hovered = false;
    return CLed::removed(p);
}

void CCButtonMO::setValue(float v) {
    CLed::setValue(v);
    invalid();
}
