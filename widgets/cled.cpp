/*
 * Runs a lamp, or a row of lamps that act as one control. An ordinary press goes from onMouseDown
 * through handleClick, which changes the clicked lamp in toggle() and reports it in notifyClick; a
 * child hands its index to the root's selectIndex, which calls the listener. In the other
 * direction setValue turns a number into lamp states, and getValue in several modes works the
 * number back out of the lamps. Both test the momentary mode first and the bit pattern next, so
 * these win over the other modes.
 */
#include "widgets/cled.h"

#include "widgets/checked_trunc.h"
#include "widgets/index_step.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdrawcontext.h"
#include "platform/gui/cframe.h"
#include "platform/gui/cviewcontainer.h"

#include <cmath>

using namespace VSTGUI;
using widgets::checkedTrunc;
using widgets::kIndexReadBack;
using widgets::kIndexStep;

namespace {
constexpr float kChildScale = 127.99f;
// Keeps a per-count value just above its whole number, so that truncation does not land one too
// low. Child 3 of 4 is stored as 3.01 / 4 = 0.7525 and read back as trunc((0.7525 + 0.01) * 4) =
// trunc(3.05) = 3.
constexpr float kPerCountOffset = 0.01f;

// Frames of a strip that is `viewHeight` high per frame; a missing or low picture and a view less
// than a pixel high count as one frame.
int64_t framesOf(const CBitmap* background, CCoord viewHeight) {
    if (!background) return 1;
    // The height is truncated and held at 1 or more, which also keeps the division below from a
    // zero divisor. A view 20.7 high over a picture 80 high gives 80 / 20 = 4 frames.
    int64_t h = checkedTrunc(viewHeight);
    if (h < 1) h = 1;
    const int64_t frames = checkedTrunc(background->getHeight()) / h;
    return frames < 1 ? 1 : frames;
}
} // namespace

CLed::CLed(int64_t type, const CRect& r, IControlListener* l, int32_t t, CBitmap* background, int64_t count,
           int64_t a, int64_t s, bool noChildren)
    : COnOffButton(r, l, t, background, 0), angle(a), spacing(s), drawType(type) {
    oneBasedScale = true;
    lit = true;
    value = 1.f;
    frameCount = framesOf(background, r.getHeight());
    // The count includes the root, so 5 gives four children, while 1 or less gives a single LED.
    childCount = count > 1 ? count - 1 : 0;
    // This must come after frameCount and childCount are set, because the children copy the one
    // and the layout loop uses the other. A virtual call in a constructor reaches CLed's own
    // version, hence noChildren for subclasses that override the creation.
    if (!noChildren && childCount >= 1) createChildren();
}

CLed::CLed(const CRect& r, CBitmap* background, int64_t i, CLed* p, int64_t type)
    : COnOffButton(r, nullptr, -1, background, 0), parent(p), index(i), drawType(type) {
    lit = false;
    value = 0.f;
    frameCount = p ? p->frameCount : framesOf(background, r.getHeight());
}

CLed::~CLed() {
    // The root and its children belong to their container and may go in either order: neither keeps
    // a pointer to the other once it is gone.
    for (int64_t i = 0; children && i < childCount; ++i)
        if (children[i] && children[i]->parent == this) {
            // The child may outlive this root, so its back pointer is cleared; rootGone then makes
            // its onMouseDown return at once.
            children[i]->parent = nullptr;
            children[i]->rootGone = true;
        }
    // The slot is cleared only if it still holds this LED, so a child that is no longer in the
    // root's array leaves another's entry alone.
    if (parent && parent->children && index >= 1 && index <= parent->childCount &&
        parent->children[index - 1] == this)
        parent->children[index - 1] = nullptr;
    delete[] children;
}

// --- layout ---------------------------------------------------------------------------------------

CLed** CLed::allocChildArray(int64_t n) {
    if (n < 1) return nullptr;
    CLed** array = new CLed*[static_cast<size_t>(n)];
    for (int64_t i = 0; i < n; ++i) array[i] = nullptr;
    return array;
}

CLed* CLed::createChild(const CRect& r, CBitmap* background, int64_t i, CLed* p, int64_t type) {
    return new CLed(r, background, i, p, type);
}

// The step is the whole-pixel width or height plus the spacing, projected on the angle. With a
// height of 10 and a spacing of 3, 0 degrees steps to the right by the width plus 3, and 90
// degrees steps down by 13.
void CLed::layoutStep(float& dx, float& dy) const {
    const float a = static_cast<float>(angle) * kTwoPiFloat / 360.f;
    const int64_t w = checkedTrunc(size.getWidth());
    const int64_t h = checkedTrunc(size.getHeight());
    dx = static_cast<float>(std::cos(static_cast<double>(a)) * static_cast<double>(w + spacing));
    dy = static_cast<float>(std::sin(static_cast<double>(a)) * static_cast<double>(h + spacing));
}

CRect CLed::childRect(float accX, float accY) const {
    CRect r = size;
    r.offset(static_cast<CCoord>(checkedTrunc(accX)), static_cast<CCoord>(checkedTrunc(accY)));
    return r;
}

void CLed::createChildren() {
    if (childCount < 1) return;
    float dx = 0.f, dy = 0.f;
    layoutStep(dx, dy);
    delete[] children;
    children = allocChildArray(childCount);
    if (!children) return;
    // The fractions are kept in the running sum, and childRect truncates only the result, so the
    // rounding error does not grow along the row. For a width of 13, a spacing of 2 and 45
    // degrees, dx is about 10.607 and the children sit at 10, 21 and 31, not 10, 20 and 30.
    float accX = dx, accY = dy;
    for (int64_t i = 1; i <= childCount; ++i) {
        CLed* child = createChild(childRect(accX, accY), getBackground(), i, this, drawType);
        child->setTag(getTag());
        if (oneBased) child->setSelfIndexMode();
        children[i - 1] = child;
        accX += dx;
        accY += dy;
    }
}

CLed* CLed::getChild(int64_t i) const {
    if (!children || i < 0 || i >= childCount) return nullptr;
    return children[i];
}

void CLed::moveChild(int64_t n, CCoord dx, CCoord dy) {
    CLed* child = getChild(n - 1);
    if (!child) return;
    // The shift starts from the root's rectangle, not from the child's present one, so repeated
    // calls do not add up.
    CRect r = size;
    r.offset(dx, dy);
    child->setViewSize(r, true);
    // The mouse area is a rectangle of its own and has to follow the view, or clicks would still
    // be tested at the old place.
    child->setMouseableArea(r);
}

void CLed::setItemBitmap(int64_t n, CBitmap* bitmap, int64_t frames) {
    if (frames < 1) frames = 1;
    CLed* item = n == 0 ? this : getChild(n - 1);
    if (!item) return;
    item->setBackground(bitmap);
    // Without a bitmap the item gets an empty rectangle at the origin. Otherwise its top left
    // corner stays and one frame sets the size: a 24 by 96 picture with 4 frames gives 24 by 24.
    CRect r(0, 0, 0, 0);
    if (bitmap) {
        r = CRect(item->size.left, item->size.top, item->size.left + bitmap->getWidth(),
                  item->size.top + bitmap->getHeight() / static_cast<CCoord>(frames));
    }
    if (n == 0)
        size = r;
    else
        item->setViewSize(r, true);
    item->setDirty(true);
}

void CLed::setMomentaryGroup(bool withChildren) {
    momentary = true;
    lit = false;
    value = 0.f;
    if (!withChildren) return;
    for (int64_t i = 0; i < childCount; ++i)
        if (CLed* child = getChild(i)) {
            child->momentaryGroupChild = true;
            // onMouseDown tests momentary before momentaryGroupChild, so this must be off for the
            // child's press to go out through the root.
            child->momentary = false;
            child->lit = false;
            child->value = 0.f;
        }
}

// Views added later lie on top, so calling this before addChildViews puts the flagged children
// beneath the others. Children that are already gone are skipped.
void CLed::addFlaggedChildViews(CViewContainer* a, CViewContainer* b) {
    for (int64_t i = 0; i < childCount; ++i) {
        CLed* child = getChild(i);
        if (!child || !child->beneath) continue;
        if (a) a->addView(child);
        if (b) b->addView(child);
    }
    if (a) a->setDirty(true);
    if (b) b->setDirty(true);
}

void CLed::addChildViews(CViewContainer* a, CViewContainer* b) {
    for (int64_t i = 0; i < childCount; ++i) {
        CLed* child = getChild(i);
        if (!child || child->beneath) continue;
        if (a) a->addView(child);
        if (b) b->addView(child);
    }
    if (a) a->setDirty(true);
    if (b) b->setDirty(true);
}

// Changes the state only: it neither marks the LED dirty nor calls the listener.
void CLed::setLit(bool on) {
    lit = on;
    value = on ? 1.f : 0.f;
}

// --- mouse ----------------------------------------------------------------------------------------

CMouseEventResult CLed::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (rootGone) return kMouseEventHandled; // a child whose root has gone does nothing
    beginEdit();
    // toggle() reads the buttons from here, so they are stored before the click is handled.
    lastButtons = buttons;
    if (momentary) {
        lit = true;
        value = 0.f;
        if (listener) listener->valueChanged(this);
        invalid();
        // Leaves the edit open until onMouseUp, so that press and release form one begin and end
        // pair.
        editEndsOnRelease = true;
    } else if (momentaryGroupChild && parent) {
        // The root lends its value for the length of the call. A momentary root's getValue()
        // returns the stored value as it is, so the listener reads the pressed child's number
        // there, and afterwards the root is as before.
        const float rootValue = parent->value;
        parent->value = static_cast<float>(index) * kIndexStep;
        if (IControlListener* l = parent->getListener()) l->valueChanged(parent);
        parent->value = rootValue;
        lit = true;
        value = 0.f;
        invalid();
    } else {
        handleClick(where, buttons.getButtonState());
    }
    if (!editEndsOnRelease) endEdit();
    return kMouseEventHandled;
}

void CLed::handleClick(CPoint& where, int64_t buttons) {
    lastClickButtons = buttons;
    if (clickLocked) return;
    if (buttons & kAlt) {
        doIdleStuff();
        return;
    }
    // The equality asks for exactly these two flags, so a further button or modifier makes it an
    // ordinary click. Only a single LED resets to its default, and the listener hears of it only
    // if the value really changed.
    if (buttons == (kLButton | kControl) && isSingle()) {
        const float before = getValue();
        setValue(getDefaultValue());
        if (getValue() != before && listener) listener->valueChanged(this);
        return;
    }
    if (!(buttons & kLButton)) return;
    if (!getBackground()) {
        if (childCount > 0 && !parent) setLit(true);
        // Children are created without a listener, so their click takes the other path, through
        // notifyClick to the root's selectIndex.
        if (listener)
            listener->valueChanged(this);
        else
            notifyClick(where);
        return;
    }
    // The lamp must change before the report: in the one-based and bit-pattern modes the root or
    // its listener reads the clicked child's new state.
    toggle();
    notifyClick(where);
}

void CLed::notifyClick(CPoint& /*where*/) {
    if (!getMouseEnabled()) return;
    if (!parent) {
        if (listener) listener->valueChanged(this);
    } else {
        parent->selectIndex(index);
    }
}

void CLed::toggleLamp() {
    lit = !lit;
    // Only a root darkens the others here. When a child lights, its siblings are darkened by the
    // root in selectByNumber.
    if (lit && !parent)
        for (int64_t i = 0; i < childCount; ++i)
            if (CLed* child = getChild(i)) child->setLit(false);
    value = lit ? 1.f : 0.f;
    doIdleStuff();
}

void CLed::toggle() {
    if (oneBased) {
        toggleLamp();
        setDirty(true);
        return;
    }
    if (!getMouseEnabled() || !(lastButtons & kLButton)) return;
    if (bitPattern) {
        lit = !lit;
        value = lit ? 1.f : 0.f;
        if (parent) parent->selectIndex(index);
        doIdleStuff();
        return;
    }
    // A click on the root of a group selects it and never switches it off, even when it is lit
    // already. A single LED, in the next branch, inverts.
    if (childCount > 0 && !parent) {
        for (int64_t i = 0; i < childCount; ++i)
            if (CLed* child = getChild(i)) child->setLit(false);
        lit = true;
        value = 1.f;
    } else if (!parent) {
        lit = !lit;
        value = lit ? 1.f : 0.f;
    } else {
        // A child of an index group: the root's selectIndex lights it.
        value = lit ? 1.f : 0.f;
    }
    doIdleStuff();
}

void CLed::selectByNumber(int64_t k) {
    lit = false;
    const CLed* selected = getChild(k - 1);
    // The child's own toggle has already run, so a click on the lit child leaves it dark and
    // stores 0. In plain one-based mode a lit child reports 1 / 127.99, about 0.0078, well above
    // the threshold.
    value = (selected && selected->getValue() > kLitThreshold) ? static_cast<float>(k) : 0.f;
    if (listener) listener->valueChanged(this);
    for (int64_t i = 0; i < childCount; ++i)
        if (i != k - 1)
            if (CLed* child = getChild(i)) child->setLit(false);
    setDirty(true);
}

void CLed::selectIndex(int64_t k) {
    if (oneBased && !parent) {
        selectByNumber(k);
        return;
    }
    // The clicked child has inverted its own bit already and no other lamp changes, so telling the
    // listener is enough; getValue() adds up the new pattern.
    if (bitPattern && !parent) {
        if (listener) listener->valueChanged(this);
        return;
    }
    lit = false;
    if (perCount && childCount > 0)
        value = (static_cast<float>(k) + kPerCountOffset) / static_cast<float>(childCount);
    else
        value = static_cast<float>(k) * kIndexStep;
    // Exactly the child whose number is k ends lit. This runs before the listener is called, so
    // the listener finds the group in its new state.
    for (int64_t j = 1; j <= childCount; ++j)
        if (CLed* child = getChild(j - 1)) child->setLit(j == k);
    if (listener) listener->valueChanged(this);
    setDirty(true);
}

CMouseEventResult CLed::onMouseUp(CPoint& /*where*/, const CButtonState& buttons) {
    lastButtons = buttons;
    // The release only darkens the lamp; valueChanged is not called again, so one press is
    // reported once.
    if (momentary || momentaryGroupChild) {
        lit = false;
        value = 0.f;
        invalid();
    }
    if (editEndsOnRelease) endEdit();
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CLed::onMouseMoved(CPoint& /*where*/, const CButtonState& buttons) {
    lastButtons = buttons;
    return kMouseEventHandled;
}

bool CLed::onWheel(const CPoint&, const float&, const CButtonState&) {
    return false;
}

// --- value ----------------------------------------------------------------------------------------

void CLed::setValue(float v) {
    // lastValue starts at -1, so a first setValue(0) on a single LED still counts as a change and
    // marks it dirty.
    const float previous = lastValue;
    lastValue = v;
    // A momentary LED takes no value from outside; it only goes dark.
    if (momentary) {
        lit = false;
        return;
    }
    if (bitPattern) {
        if (!parent) {
            // Bit 0 is the root and bit i is child i. With four bits the divisor is 16, so 0.3125
            // becomes 5, binary 101: the root and child 2 light up and child 1 stays dark.
            const int64_t bits = checkedTrunc(v * bitDivisor);
            lit = (bits & 1) != 0;
            value = lit ? 1.f : 0.f;
            // The bound of 63 keeps the shift inside the 64-bit integer and away from its sign
            // bit.
            for (int64_t i = 1; i <= childCount && i < 63; ++i)
                if (CLed* child = getChild(i - 1)) child->setValue(((bits >> i) & 1) ? 1.f : 0.f);
        } else {
            lit = v > kLitThreshold;
            value = lit ? 1.f : 0.f;
        }
        return;
    }
    int64_t k = 0;
    if (perCount)
        k = checkedTrunc((static_cast<double>(v) + static_cast<double>(kPerCountOffset)) *
                         static_cast<double>(childCount));
    else if (oneBased && childCount > 0 && !parent)
        k = oneBasedScale ? checkedTrunc(v * kIndexReadBack) : checkedTrunc(v);
    else
        k = checkedTrunc(v * kIndexReadBack);

    if (childCount == 0) {
        // A single LED (or a child told directly).
        lit = k != 0;
        value = lit ? 1.f : 0.f;
        if (!(v == previous)) setDirty(true); // a NaN counts as different
        return;
    }
    // The root is LED 1 in one-based numbering and 0 otherwise, and child j follows at rootNumber
    // + j. So k = 4 lights child 3 in one-based mode and child 4 otherwise; a k beyond the last
    // child leaves the whole group dark.
    const int64_t rootNumber = (oneBased && !perCount) ? 1 : 0;
    const int64_t firstChild = rootNumber + 1;
    lit = k == rootNumber;
    for (int64_t j = 1; j <= childCount; ++j)
        if (CLed* child = getChild(j - 1)) child->setLit(k == j + firstChild - 1);
    // The value is kept as given, not rounded to the LED's number, so a dark root of an index
    // group returns it unchanged.
    value = v;
    setDirty(true);
}

float CLed::getValue() const {
    if (momentary) return value;
    if (bitPattern) {
        if (parent) return lit ? 1.f : 0.f;
        int64_t sum = lit ? 1 : 0;
        // This is the inverse of setValue: a lit child i adds 2 to the power i. Root and child 2
        // lit give 1 + 4 = 5, and 5 / 16 = 0.3125 again.
        for (int64_t i = 1; i <= childCount && i < 63; ++i)
            if (const CLed* child = getChild(i - 1))
                sum += checkedTrunc(std::ldexp(static_cast<double>(child->value), static_cast<int>(i)));
        return static_cast<float>(sum) / bitDivisor;
    }
    if (oneBased && !parent) {
        // The number of the lit LED: after a click it is the one the click selected, after setValue
        // the one that setValue lit.
        int64_t x = lit ? 1 : 0;
        // Entry i of the array is LED i + 2, because the root is number 1 and the array starts at
        // 0. With only the third child lit, x is 4, reported as 4 or, scaled, as 4 / 127.99; with
        // no lamp lit it is 0.
        for (int64_t i = 0; x == 0 && i < childCount; ++i)
            if (const CLed* child = getChild(i))
                if (child->lit) x = i + 2;
        return oneBasedScale ? static_cast<float>(x) / kChildScale : static_cast<float>(x);
    }
    if (perCount && parent) return lit ? 0.f : value;
    if (isSingle()) return lit ? 1.f : 0.f;
    if (parent) return value / kChildScale;
    // A lit root holds 1 as its lamp state, which is not a selection number, so 0, the root's own
    // number, is reported in its place.
    return lit ? 0.f : value;
}

// --- drawing --------------------------------------------------------------------------------------

void CLed::draw(CDrawContext* context) {
    // Clear first: a value or flag that changes while this draws leaves the LED dirty.
    setDirty(false);
    if (!shown) return;
    // Read once, so that the choice of picture stays consistent even if the lamp changes during
    // the drawing.
    const bool litState = lit;
    if (litState && sliceLit) {
        CRect r = size;
        r.left += static_cast<CCoord>(sliceInsetLeft);
        r.right -= static_cast<CCoord>(sliceInsetRight);
        // The offset into the picture equals the view's own position, so each LED shows the part
        // of the full-size image that lies under it. The insets narrow the lit picture only. A
        // state without a slice image falls through to the ordinary drawing.
        sliceLit->draw(context, r, CPoint(r.left, size.top));
        return;
    }
    if (!litState && sliceDark) {
        sliceDark->draw(context, size, CPoint(size.left, size.top));
        return;
    }
    // Here the picture is the same for lit and dark: its first frame.
    if (drawType == 2 || frameCount == 1) {
        if (CBitmap* bitmap = getBackground()) bitmap->draw(context, size, CPoint(0, 0));
        return;
    }
    // The kit's on/off picture for the value 1.0 (lit) or 0.0 (dark).
    drawPicture(context, litState ? 1.f : 0.f);
}

void CLed::drawFourFrames(CDrawContext* context) {
    setDirty(false);
    CBitmap* bitmap = getBackground();
    static const int64_t kRows[2][4] = {{0, 1, 2, 3}, {2, 0, 3, 1}};
    int64_t frame = 0;
    if (momentary) {
        value = 0.f;
        CControl::setDirty(false);
    } else {
        // The row depends on the draw type and the column on the lamp: type 1 shows frame 2 when
        // dark and 0 when lit, the other types 0 and 1. In a strip 96 high each frame is 24, so
        // frame 2 starts at 48.
        frame = kRows[drawType == 1 ? 1 : 0][lit ? 1 : 0];
    }
    // The height limit is written into the view's size itself, even when there is no bitmap to
    // draw.
    if (drawHeight > 0) size.bottom = size.top + static_cast<CCoord>(drawHeight);
    if (!bitmap) return;
    const int64_t frameHeight = checkedTrunc(bitmap->getHeight() * 0.25f);
    bitmap->draw(context, size, CPoint(0, static_cast<CCoord>(frame * frameHeight)));
}

void CLed::setDirty(bool state) {
    if (state && wholeFrameRedraw) {
        // Before the LED is attached there is no frame, and the call falls through to the kit's
        // own dirty flag.
        if (CFrame* frame = getFrame()) {
            frame->invalid();
            return;
        }
    }
    COnOffButton::setDirty(state);
}

void CLed::setVisible(bool state) {
    COnOffButton::setVisible(state);
    // The children are views of the container, not of the root, so the kit does not pass the state
    // on to them.
    for (int64_t i = 0; i < childCount; ++i)
        if (CLed* child = getChild(i)) child->setVisible(state);
}

void CLed::setTransparency(bool state) {
    COnOffButton::setTransparency(state);
    for (int64_t i = 0; i < childCount; ++i)
        if (CLed* child = getChild(i)) child->setTransparency(state);
}

bool CLed::attached(CView* p) {
    return COnOffButton::attached(p);
}

// --- further modes ----------------------------------------------------------------------------------

void CLed::setPerCountMode(bool flag) {
    perCount = flag;
}

void CLed::setBitPatternMode(int64_t bits) {
    bitPattern = true;
    // 2^bits; beyond the float range the exponent is limited (no LED group has that many bits).
    const int64_t e = bits < -126 ? -126 : (bits > 127 ? 127 : bits);
    bitDivisor = std::ldexp(1.f, static_cast<int>(e));
    // The children need the flag too: it makes their toggle() invert one bit and their setValue()
    // take a plain on or off.
    for (int64_t i = 0; i < childCount; ++i)
        if (CLed* child = getChild(i)) child->setBitPatternMode(bits);
}

void CLed::setSelfIndexMode() {
    oneBased = true;
    for (int64_t i = 0; i < childCount; ++i)
        if (CLed* child = getChild(i)) child->setSelfIndexMode();
}

// A null picture returns that state, lit or dark, to the ordinary drawing.
void CLed::setSliceBitmaps(CBitmap* litSlice, CBitmap* darkSlice) {
    sliceLit = litSlice;
    sliceDark = darkSlice;
    if (parent) return;
    for (int64_t i = 0; i < childCount; ++i)
        if (CLed* child = getChild(i)) child->setSliceBitmaps(litSlice, darkSlice);
}

void CLed::setSliceInsets(int64_t left, int64_t right) {
    sliceInsetLeft = left;
    sliceInsetRight = right;
    for (int64_t i = 0; i < childCount; ++i)
        if (CLed* child = getChild(i)) child->setSliceInsets(left, right);
}

void CLed::setShown(bool flag) {
    // Unlike setVisible, this leaves the kit's visibility alone: draw() simply returns before
    // painting.
    shown = flag;
    setDirty(true);
    for (int64_t i = 0; i < childCount; ++i)
        if (CLed* child = getChild(i)) child->setShown(flag);
}

void CLed::setClickLocked(bool flag, int64_t n) {
    if (n == 0) {
        // The lock is read in handleClick, which momentary presses do not pass through.
        clickLocked = flag;
    } else if (n < 0) {
        clickLocked = flag;
        for (int64_t i = 0; i < childCount; ++i)
            if (CLed* child = getChild(i)) child->setClickLocked(flag, -1);
    } else if (CLed* child = getChild(n - 1)) {
        child->setClickLocked(flag, -1);
    }
}

void CLed::setChildFlag(int64_t n, bool flag) {
    CLed* item = n == 0 ? this : getChild(n - 1);
    // The flag is read only when the children are added to a container, so it has to be set before
    // that.
    if (item) item->beneath = flag;
}

void CLed::setDirtyAll() {
    setDirty(true);
    for (int64_t i = 0; i < childCount; ++i)
        if (CLed* child = getChild(i)) child->setDirty(true);
}

void CLed::setDrawHeight(int64_t h) {
    drawHeight = h;
    // Zero or a negative height ends the limit for later drawings but does not bring back the
    // earlier size.
    if (h > 0) size.bottom = size.top + static_cast<CCoord>(h);
}

void CLed::sendValue(float v) {
    // The stored value is swapped only for the call. getValue() hands it out directly for a
    // momentary LED and for a dark root of an index group.
    const float kept = value;
    value = v;
    if (listener) listener->valueChanged(this);
    value = kept;
}

int64_t CLed::getIndexFromValue() const {
    // This fits the per-count values: child 3 of 4 is held as 0.7525, and 4 * 0.7525 = 3.01
    // truncates to 3.
    return checkedTrunc(static_cast<double>(childCount) * static_cast<double>(getValue()));
}

bool CLed::isInMouseableArea(const CPoint& where) const {
    const CRect& r = mouseableArea;
    // Right and bottom edges count as inside, so two areas that touch both contain a point on
    // their common edge.
    return where.x >= r.left && where.x <= r.right && where.y >= r.top && where.y <= r.bottom;
}
