/*
 * The root of a view tree: it draws the tree into a cairo image surface and hands input events
 * down to the views. Changes are only noted, as a whole-frame flag, pending rectangles or marks on
 * the views; idle() gathers them, redraws the merged areas and tells the platform window. Mouse
 * events keep mouseViews, the chain of views under the pointer, up to date, and that chain also
 * drives hover and tooltips. A modal view takes presses, wheel and hover away from the other
 * views. Since handlers can remove views, they are guarded by references during calls, and
 * onViewRemoved() clears the frame's pointers to them.
 */
#include "platform/gui/cframe.h"

#include "platform/gui/cdrawcontext.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>

namespace VSTGUI {

namespace {
// While this is null, new frames get no platform window and draw into their backing surface only.
PlatformWindowFactory gWindowFactory = nullptr;

constexpr uint32_t kDoubleClickTime = 300;
constexpr CCoord kDoubleClickDistance = 4;

// Holds a reference to each view of a copied list, so that a handler may remove views while the
// list is being walked.
struct GuardedList {
    std::vector<CView*> views;
    explicit GuardedList(std::vector<CView*> v) : views(std::move(v)) {
        for (CView* view : views) view->remember();
    }
    ~GuardedList() {
        for (CView* view : views) view->forget();
    }
};
} // namespace

void setPlatformWindowFactory(PlatformWindowFactory factory) {
    gWindowFactory = factory;
}
PlatformWindowFactory getPlatformWindowFactory() {
    return gWindowFactory;
}

CFrame::CFrame(const CRect& r, void* parentWindow, VSTGUIEditorInterface* editor)
    : CViewContainer(r), pEditor(editor) {
    // The frame is its own root, so it counts as attached from the start and has itself as parent
    // frame.
    pParentFrame = this;
    bIsAttached = true;
    if (parentWindow && gWindowFactory) platformWindow = gWindowFactory(this, parentWindow, r);
}

CFrame::~CFrame() {
    // Done first because hiding a tooltip still needs the platform window, which is deleted
    // further down.
    hideTooltip();
    pModalView = nullptr;
    pFocusView = nullptr;
    removeAll(true);
    mouseViews.clear();
    delete platformWindow;
    platformWindow = nullptr;
    if (backing) cairo_surface_destroy(backing);
}

// --- redraw -------------------------------------------------------------------------------------

void CFrame::setDirty(bool state) {
    // False is ignored: the flag is cleared only by idle() and platformDrawRect(), when they
    // redraw the frame.
    if (state) wholeFrameInvalid.store(true, std::memory_order_release);
}

void CFrame::invalid() {
    wholeFrameInvalid.store(true, std::memory_order_release);
}

// Takes frame coordinates. Unlike the atomic whole-frame flag, the list is changed without a lock,
// so call this on the thread that runs idle().
void CFrame::invalidRect(const CRect& rect) {
    CRect r = rect;
    r.normalize();
    if (!r.isEmpty()) pendingRects.push_back(r);
}

cairo_surface_t* CFrame::getBackingSurface() {
    if (!backing) {
        const int w = std::max(0, static_cast<int>(std::ceil(size.getWidth() * scaleFactor)));
        const int h = std::max(0, static_cast<int>(std::ceil(size.getHeight() * scaleFactor)));
        backing = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_set_device_scale(backing, scaleFactor, scaleFactor);
        wholeFrameInvalid.store(true, std::memory_order_release);
    }
    return backing;
}

void CFrame::setScaleFactor(double factor) {
    // Written as a negation so that NaN also falls back to 1.0, as zero and negative factors do.
    if (!(factor > 0)) factor = 1.0;
    if (factor == scaleFactor) return;
    scaleFactor = factor;
    if (backing) cairo_surface_destroy(backing);
    backing = nullptr;
    wholeFrameInvalid.store(true, std::memory_order_release);
}

void CFrame::setViewSize(const CRect& rect, bool invalidate) {
    CView::setViewSize(rect, invalidate);
    mouseableArea = rect;
    // The surface has the old size, so it is dropped here and created anew by the next
    // getBackingSurface().
    if (backing) cairo_surface_destroy(backing);
    backing = nullptr;
    wholeFrameInvalid.store(true, std::memory_order_release);
    if (platformWindow) platformWindow->setSize(rect);
}

bool CFrame::setSize(CCoord width, CCoord height) {
    const CRect oldSize = getViewSize();
    CRect newSize(oldSize.left, oldSize.top, oldSize.left + width, oldSize.top + height);
    if (newSize == oldSize) return true;
    // The editor can refuse the new size, which leaves the frame unchanged. An unchanged size
    // succeeds without asking it.
    if (pEditor && !pEditor->beforeSizeChange(newSize, oldSize)) return false;
    setViewSize(newSize);
    return true;
}

// Walks the tree and adds the areas to redraw in frame coordinates. The origin is the container's
// top left corner in the frame: a child at (5, 5) in a container at (10, 20) lands at (15, 25).
// The clip is the part of the container left visible by its parents.
void CFrame::collectRedraws(CViewContainer* container, const CPoint& origin, const CRect& clip,
                            std::vector<CRect>& rects) {
    const std::vector<CView*>& list = container->children;
    for (size_t i = 0; i < list.size(); ++i) {
        CView* v = list[i];
        CRect r = v->getViewSize();
        r.normalize();
        r.offset(origin.x, origin.y);
        r.bound(clip);
        bool redraw = v->takeRedrawRequest();
        if (!v->isVisible()) {
            // Hidden views are not drawn, but a hide must repaint what lay behind them.
            if (redraw && !r.isEmpty()) rects.push_back(r);
            // The children are not visited and the dirty state is not cleared, so both are still
            // there when the view is shown again.
            continue;
        }
        if (v->isDirty()) {
            v->setDirty(false);
            redraw = true;
        }
        if (redraw && !r.isEmpty()) rects.push_back(r);
        if (CViewContainer* c = v->asViewContainer()) {
            // Uses the view's own corner and not r, whose left and top may have been moved by
            // clipping.
            CPoint inner = origin;
            inner.offset(v->getViewSize().left, v->getViewSize().top);
            collectRedraws(c, inner, r, rects);
        }
    }
}

// Changes the list in place: afterwards it holds the merged areas really drawn, which idle()
// passes on to the window.
void CFrame::redrawRects(std::vector<CRect>& rects) {
    const CRect bounds(0, 0, size.getWidth(), size.getHeight());
    for (CRect& r : rects) {
        // Rounds outwards to whole units, so that partly covered edges are redrawn too: 10.2 to
        // 19.5 becomes 10 to 20.
        r = CRect(std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom));
        r.bound(bounds);
    }
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const CRect& r) { return r.isEmpty(); }),
                rects.end());
    // Overlapping rectangles are drawn once, as their union.
    for (bool merged = true; merged;) {
        // The search starts over after each merge, because the larger rectangle may now overlap
        // one that was already compared. Each merge removes an entry, so the loop ends.
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (rects[i].rectOverlap(rects[j])) {
                    rects[i].unite(rects[j]);
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
    }
    if (rects.empty()) return;
    cairo_surface_t* surface = getBackingSurface();
    cairo_t* cr = cairo_create(surface);
    {
        CDrawContext context(cr, scaleFactor);
        for (const CRect& r : rects) {
            // The clip only narrows, so without saving and restoring, the second rectangle would
            // be intersected with the first and nothing would be drawn.
            context.saveGlobalState();
            context.setClipRect(r);
            // Old pixels must go first, or translucent views would be blended over their own
            // previous image.
            context.clearRect(r);
            drawRect(&context, r);
            context.restoreGlobalState();
        }
    }
    cairo_destroy(cr);
    // Completes cairo's pending drawing before the surface's pixels are read directly.
    cairo_surface_flush(surface);
}

void CFrame::idle() {
    if (inIdle) return; // hosts may call the editor's idle re-entrantly
    inIdle = true;
    // Called before the flag is tested, since creating the surface sets it.
    getBackingSurface();
    const CRect bounds(0, 0, size.getWidth(), size.getHeight());
    std::vector<CRect> rects;
    // Reading and clearing in one step, before drawing, means that an invalid() arriving during
    // the drawing is kept for the next idle().
    if (wholeFrameInvalid.exchange(false, std::memory_order_acq_rel)) rects.push_back(bounds);
    if (takeRedrawRequest()) rects.push_back(bounds);
    rects.insert(rects.end(), pendingRects.begin(), pendingRects.end());
    // Emptied before drawing, so rectangles added by views while they draw wait for the next
    // round.
    pendingRects.clear();
    // Runs even when the whole frame is redrawn, as it also clears the dirty state of the visible
    // views.
    collectRedraws(this, CPoint(0, 0), bounds, rects);
    redrawRects(rects);
    if (platformWindow)
        for (const CRect& r : rects) platformWindow->invalidRect(r);
    updateTooltip();
    inIdle = false;
}

void CFrame::platformDrawRect(const CRect& /*rect*/) {
    // The surface is filled here only if it is missing or wholly out of date; smaller changes wait
    // for idle(). The flag is cleared after getBackingSurface(), which may set it.
    if (!backing || wholeFrameInvalid.load(std::memory_order_acquire)) {
        getBackingSurface();
        wholeFrameInvalid.store(false, std::memory_order_release);
        std::vector<CRect> all{CRect(0, 0, size.getWidth(), size.getHeight())};
        redrawRects(all);
    }
}

// --- editor services ------------------------------------------------------------------------------

void CFrame::doIdleStuff() {
    // While an event is being dispatched, only the frame is redrawn and the editor's own idle work
    // is not entered.
    if (dispatchDepth > 0) {
        idle();
        return;
    }
    if (pEditor) pEditor->doIdleStuff();
}

uint32_t CFrame::getTicks() const {
    return pEditor ? pEditor->getTicks() : getPlatformTicks();
}

int32_t CFrame::getKnobMode() const {
    const int32_t mode = pEditor ? pEditor->getKnobMode() : -1;
    // A missing editor or a negative answer means circular mode.
    return mode < 0 ? kCircularMode : mode;
}

void CFrame::beginEdit(int32_t tag) {
    if (pEditor) pEditor->beginEdit(tag);
}

void CFrame::endEdit(int32_t tag) {
    if (pEditor) pEditor->endEdit(tag);
}

// --- modal and focus ------------------------------------------------------------------------------

bool CFrame::setModalView(CView* view) {
    // A second modal view is refused, as is a view that is already attached. With a modal view in
    // place, only null gets past this line, and it ends the modal state.
    if (view && (pModalView || view->isAttached())) return false;
    if (pModalView) {
        CView* old = pModalView;
        pModalView = nullptr;
        removeView(old, false);
    }
    if (view) {
        if (!addView(view)) return false;
        pModalView = view;
    }
    // The pointer may not move for a while, so enter and exit calls are sent now for the last
    // known position.
    updateMouseViews(lastMouse, 0);
    return true;
}

void CFrame::setFocusView(CView* view) {
    if (view == pFocusView) return;
    if (view && !view->isAttached()) return;
    CView* old = pFocusView;
    // Set before the callbacks, so that looseFocus() already sees the new focus. If it removes the
    // new view, onViewRemoved() clears pFocusView and the check below stops before touching that
    // view.
    pFocusView = view;
    if (old) {
        CBaseObjectGuard guard(old);
        old->looseFocus();
        // looseFocus may have moved the focus elsewhere (or the new view may be gone).
        if (pFocusView != view) return;
    }
    if (view) view->takeFocus();
}

// The pointers cleared here hold no references of their own, so they must be dropped before the
// view can be deleted.
void CFrame::onViewRemoved(CView* view) {
    if (pFocusView == view) pFocusView = nullptr;
    if (pModalView == view) pModalView = nullptr;
    if (tooltipView == view) {
        hideTooltip();
        tooltipView = nullptr;
    }
    mouseViews.erase(std::remove(mouseViews.begin(), mouseViews.end(), view), mouseViews.end());
}

// --- mouse ----------------------------------------------------------------------------------------

void CFrame::setCursor(CCursorType type) {
    cursor = type;
    if (platformWindow) platformWindow->setMouseCursor(type);
}

// Without a platform answer, the position of the last event is used. It is written even when the
// result is false, which means the pointer is not over the frame.
bool CFrame::getCurrentMouseLocation(CPoint& where) const {
    if (platformWindow && platformWindow->getCurrentMousePosition(where)) return true;
    where = lastMouse;
    return hasMouse;
}

// Fills the chain from the outermost view to the deepest. At each level the last matching child
// wins, and the point is moved into its coordinates: (50, 40) in a view at (30, 10) becomes (20,
// 30).
void CFrame::computeMouseChain(const CPoint& where, std::vector<CView*>& chain) {
    CViewContainer* container = this;
    CPoint p = where;
    if (pModalView) {
        CView* m = pModalView;
        // Outside the modal view the chain stays empty, so the views behind it get no hover.
        if (!m->isVisible() || !m->getMouseEnabled() || !m->getMouseableArea().pointInside(p)) return;
        chain.push_back(m);
        container = m->asViewContainer();
        p.offset(-m->getViewSize().left, -m->getViewSize().top);
    }
    while (container) {
        CView* hit = nullptr;
        for (auto it = container->children.rbegin(); it != container->children.rend(); ++it) {
            CView* v = *it;
            if (v->isVisible() && v->getMouseEnabled() && v->getMouseableArea().pointInside(p)) {
                hit = v;
                break;
            }
        }
        if (!hit) break;
        chain.push_back(hit);
        container = hit->asViewContainer();
        p.offset(-hit->getViewSize().left, -hit->getViewSize().top);
    }
}

// Only the differing tails of the two chains are told: going from A, B, C to A, B, D, C is exited
// and D is entered, while A and B hear nothing.
void CFrame::updateMouseViews(const CPoint& where, const CButtonState& buttons) {
    std::vector<CView*> chain;
    if (hasMouse) computeMouseChain(where, chain);
    size_t common = 0;
    while (common < chain.size() && common < mouseViews.size() && chain[common] == mouseViews[common])
        ++common;
    if (common == chain.size() && common == mouseViews.size()) return;
    GuardedList oldViews(mouseViews);
    GuardedList newViews(chain);
    // Stored before the handlers run, so that a nested call compares with the new chain and
    // removed views are erased from it.
    mouseViews = chain;
    // Exits run from the deepest view outwards, entries below from the outside in. Views detached
    // by an earlier handler are skipped.
    for (size_t i = oldViews.views.size(); i-- > common;) {
        CView* v = oldViews.views[i];
        if (!v->isAttached()) continue;
        CPoint p(where);
        v->frameToLocal(p);
        v->onMouseExited(p, buttons);
    }
    for (size_t i = common; i < newViews.views.size(); ++i) {
        CView* v = newViews.views[i];
        if (!v->isAttached()) continue;
        CPoint p(where);
        v->frameToLocal(p);
        v->onMouseEntered(p, buttons);
    }
}

// Sends exits to the whole chain, deepest first, having emptied mouseViews beforehand.
void CFrame::clearMouseViews(const CPoint& where, const CButtonState& buttons) {
    GuardedList oldViews(mouseViews);
    mouseViews.clear();
    for (size_t i = oldViews.views.size(); i-- > 0;) {
        CView* v = oldViews.views[i];
        if (!v->isAttached()) continue;
        CPoint p(where);
        v->frameToLocal(p);
        v->onMouseExited(p, buttons);
    }
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
    DispatchScope dispatch(this);
    lastMouse = where;
    hasMouse = true;
    hideTooltip();
    // A press restarts the tooltip delay just as a move does.
    lastMoveTicks = getTicks();
    // A press outside a text field that is being edited ends the editing.
    if (pFocusView && pFocusView->isTypeOf("CTextEdit") && !pFocusView->getFrameRect().pointInside(where))
        setFocusView(nullptr);
    mouseDownView = nullptr;
    CMouseEventResult result = kMouseEventNotHandled;
    if (pModalView) {
        CView* m = pModalView;
        CBaseObjectGuard guard(m);
        // The position is not tested, so a modal view also receives presses outside its area.
        if (m->isVisible() && m->getMouseEnabled()) {
            CPoint p(where);
            result = m->onMouseDown(p, buttons);
            // The handler may have removed the modal view; only one that is still a child of the
            // frame becomes the receiver of later moves and the release.
            if (result == kMouseEventHandled && m->pParentView == this) mouseDownView = m;
        }
    } else {
        result = CViewContainer::onMouseDown(where, buttons);
    }
    // Done after the handlers, which may have added, removed or hidden views under the pointer.
    updateMouseViews(where, buttons);
    return result;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons) {
    DispatchScope dispatch(this);
    lastMouse = where;
    hasMouse = true;
    // The release goes to the view that took the press, also when a modal view appeared meanwhile.
    const CMouseEventResult result = CViewContainer::onMouseUp(where, buttons);
    updateMouseViews(where, buttons);
    return result;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    DispatchScope dispatch(this);
    lastMouse = where;
    hasMouse = true;
    lastMoveTicks = getTicks();
    // Enter and exit calls are sent during a drag too, before the move itself is delivered.
    updateMouseViews(where, buttons);
    if (mouseDownView) return CViewContainer::onMouseMoved(where, buttons);
    // Hover: the views under the pointer, the deepest first, with the modifier keys only.
    const CButtonState modifiers(buttons & kModifierMask);
    GuardedList chain(mouseViews);
    CMouseEventResult result = kMouseEventNotHandled;
    for (auto it = chain.views.rbegin(); it != chain.views.rend(); ++it) {
        CView* v = *it;
        if (!v->isAttached()) continue;
        CPoint p(where);
        v->frameToLocal(p);
        result = v->onMouseMoved(p, modifiers);
        if (result == kMouseEventHandled) break;
    }
    // If no view handled the move, this is the answer of the last one asked.
    return result;
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const CButtonState& buttons) {
    DispatchScope dispatch(this);
    hideTooltip();
    clearMouseViews(where, buttons);
    hasMouse = false;
    return kMouseEventHandled;
}

// With a modal view in place, the wheel never reaches other views, even when the modal view is
// hidden or disabled.
bool CFrame::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    DispatchScope dispatch(this);
    lastMouse = where;
    hasMouse = true;
    hideTooltip();
    if (pModalView) {
        CView* m = pModalView;
        CBaseObjectGuard guard(m);
        if (!m->isVisible() || !m->getMouseEnabled()) return false;
        return m->onWheel(where, distance, buttons);
    }
    return CViewContainer::onWheel(where, distance, buttons);
}

// The focus view is asked first. An answer of -1 means the key was not used and passes it on to
// the modal view, which is read only now because the first handler may have changed it.
int32_t CFrame::onKeyDown(VstKeyCode& keyCode) {
    DispatchScope dispatch(this);
    int32_t result = -1;
    if (CView* focus = pFocusView) {
        CBaseObjectGuard guard(focus);
        result = focus->onKeyDown(keyCode);
    }
    if (result == -1 && pModalView) {
        CBaseObjectGuard guard(pModalView);
        result = pModalView->onKeyDown(keyCode);
    }
    return result;
}

// Takes the same route as onKeyDown(): focus view first, then the modal view.
int32_t CFrame::onKeyUp(VstKeyCode& keyCode) {
    DispatchScope dispatch(this);
    int32_t result = -1;
    if (CView* focus = pFocusView) {
        CBaseObjectGuard guard(focus);
        result = focus->onKeyUp(keyCode);
    }
    if (result == -1 && pModalView) {
        CBaseObjectGuard guard(pModalView);
        result = pModalView->onKeyUp(keyCode);
    }
    return result;
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint where, CButtonState buttons) {
    const int32_t button = buttons.getButtonState();
    const uint32_t now = getTicks();
    int32_t state = buttons;
    // A double click needs the same button, at most 300 ticks and at most 4 units on each axis.
    // Presses at ticks 1000 and 1250 make one; a third at 1400 is a plain press again. The
    // unsigned difference stays right when the tick counter wraps.
    if (lastDownValid && button == lastDownButton && now - lastDownTicks <= kDoubleClickTime &&
        std::fabs(where.x - lastDownPoint.x) <= kDoubleClickDistance &&
        std::fabs(where.y - lastDownPoint.y) <= kDoubleClickDistance) {
        state |= kDoubleClick;
        lastDownValid = false; // a third press starts counting again
    } else {
        lastDownValid = true;
        lastDownTicks = now;
        lastDownPoint = where;
        lastDownButton = button;
    }
    return onMouseDown(where, CButtonState(state));
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint where, CButtonState buttons) {
    return onMouseUp(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint where, CButtonState buttons) {
    return onMouseMoved(where, buttons);
}

void CFrame::platformOnMouseExited() {
    // The platform gives no position for an exit, so the last known one is used.
    CPoint where = lastMouse;
    onMouseExited(where, 0);
}

bool CFrame::platformOnWheel(CPoint where, float distance, CButtonState buttons) {
    return onWheel(where, distance, buttons);
}

// --- tooltips -------------------------------------------------------------------------------------

void CFrame::enableTooltips(bool state, uint32_t delayMs) {
    bTooltips = state;
    tooltipDelay = delayMs;
    if (!state) hideTooltip();
}

void CFrame::hideTooltip() {
    // An empty text means that no tooltip is showing, so the window is asked to hide only one that
    // was shown.
    if (shownTooltip.empty()) return;
    shownTooltip.clear();
    if (platformWindow) platformWindow->hideTooltip();
}

void CFrame::updateTooltip() {
    if (!bTooltips || !hasMouse || mouseDownView) return;
    CView* view = nullptr;
    uint32_t length = 0;
    // The deepest view with a tooltip text wins, so a child without one shows that of its parent.
    for (auto it = mouseViews.rbegin(); it != mouseViews.rend() && !view; ++it)
        if ((*it)->getAttributeSize(kCViewTooltipAttribute, length) && length > 0) view = *it;
    if (view != tooltipView) {
        hideTooltip();
        tooltipView = view;
    }
    if (!view || !shownTooltip.empty()) return;
    if (getTicks() - lastMoveTicks < tooltipDelay) return;
    // The extra zero byte ends the text even if the attribute was stored without a terminator.
    std::vector<char> text(length + 1, 0);
    uint32_t got = 0;
    if (!view->getAttribute(kCViewTooltipAttribute, length, text.data(), got)) return;
    shownTooltip = text.data(); // up to the first zero byte
    if (!shownTooltip.empty() && platformWindow)
        platformWindow->showTooltip(view->getFrameRect(), shownTooltip.c_str());
}

// --- drag -----------------------------------------------------------------------------------------

DragResult CFrame::doDrag(CDropSource* source, const CPoint& offset, CBitmap* dragBitmap) {
    if (!source) return kDragError;
    if (platformWindow) return platformWindow->doDrag(source, offset, dragBitmap);
    // Without a window the drag is only recorded and reported as refused. The count grows with
    // each drag, while the other fields describe the latest one.
    recordedDrag.count++;
    recordedDrag.offset = offset;
    recordedDrag.data.clear();
    recordedDrag.types.clear();
    for (int32_t i = 0; i < source->getCount(); ++i) {
        const void* buffer = nullptr;
        CDropSource::Type type = CDropSource::kError;
        const uint32_t n = source->getEntry(i, buffer, type);
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        // An empty entry has a null buffer and is recorded as an empty block, which keeps data and
        // types at matching indexes.
        recordedDrag.data.emplace_back(bytes, bytes + (bytes ? n : 0));
        recordedDrag.types.push_back(type);
    }
    return kDragRefused;
}

void CFrame::setPlatformWindow(IPlatformWindow* window) {
    // The frame owns its window and deletes the previous one, so setting the same window again
    // must do nothing.
    if (window == platformWindow) return;
    delete platformWindow;
    platformWindow = window;
    wholeFrameInvalid.store(true, std::memory_order_release);
}

} // namespace VSTGUI
