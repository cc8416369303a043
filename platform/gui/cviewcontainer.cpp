/*
 * Keeps child views in a back-to-front list, drawing it forwards and offering mouse events
 * backwards, so the topmost child comes first. Children use coordinates relative to the
 * container's top-left corner: drawing translates the context and event handling subtracts the
 * corner. A child that accepts a press is kept in mouseDownView and receives the moves and the
 * release. Event handlers may alter the tree while they run, so the code holds references on the
 * views it calls and checks their parent again afterwards.
 */
#include "platform/gui/cviewcontainer.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdrawcontext.h"

#include <algorithm>
#include <cairo.h>

namespace VSTGUI {

namespace {
// Holds a reference on each view of a snapshot, so that handlers may remove and release any of them.
struct GuardedSnapshot {
    std::vector<CView*> views;
    // Copies the list in reverse, topmost first; the references taken here are given back in the
    // destructor.
    explicit GuardedSnapshot(const std::vector<CView*>& children)
        : views(children.rbegin(), children.rend()) {
        for (CView* v : views) v->remember();
    }
    ~GuardedSnapshot() {
        for (CView* v : views) v->forget();
    }
};
} // namespace

CViewContainer::CViewContainer(const CRect& r, CFrame* /*frame*/, CBitmap* background) : CView(r) {
    setBackground(background);
    // Setting a background bitmap marks the view dirty, which a new container should not be.
    setDirty(false);
}

CViewContainer::CViewContainer(const CViewContainer& v) : CView(v), backgroundColor(v.backgroundColor) {
    for (CView* child : v.children) {
        // newCopy hands over a reference. addView keeps it for the container, and a copy that is
        // not a view is released here.
        if (CBaseObject* copy = child->newCopy()) {
            if (auto* view = dynamic_cast<CView*>(copy))
                addView(view);
            else
                copy->forget();
        }
    }
}

CViewContainer::~CViewContainer() {
    removeAll(true);
}

// On success the container takes over the caller's reference without adding one; on false the
// caller still owns it. A view that has a parent is refused, so it can sit in one container only.
// In a detached container the child is attached later, by attached().
bool CViewContainer::addView(CView* view) {
    if (!view || view == this || view->pParentView) return false;
    children.push_back(view);
    view->pParentView = this;
    if (bIsAttached) view->attached(this);
    return true;
}

bool CViewContainer::addView(CView* view, const CRect& area, bool mouseEnabled) {
    if (!addView(view)) return false;
    view->setMouseableArea(area);
    view->setMouseEnabled(mouseEnabled);
    return true;
}

// With withForget false the container's reference passes back to the caller.
bool CViewContainer::removeView(CView* view, bool withForget) {
    if (!view) return false;
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end()) return false;
    if (mouseDownView == view) mouseDownView = nullptr;
    // Runs while pParentView is still set, because the view's last redraw request converts
    // coordinates through its parents.
    if (view->isAttached()) view->removed(this);
    // removed() is virtual and may change the list, which would invalidate the iterator, so the
    // view is looked up again.
    it = std::find(children.begin(), children.end(), view);
    if (it != children.end()) children.erase(it);
    view->pParentView = nullptr;
    if (withForget) view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget) {
    while (!children.empty()) removeView(children.front(), withForget);
    mouseDownView = nullptr;
    return true;
}

bool CViewContainer::changeViewZOrder(CView* view, int32_t newIndex) {
    if (newIndex < 0 || newIndex >= getNbViews()) return false;
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end()) return false;
    // newIndex is the position in the finished list. Moving B in A B C D to 2 leaves A C D, then
    // inserts to give A C B D.
    children.erase(it);
    children.insert(children.begin() + newIndex, view);
    view->invalid();
    return true;
}

bool CViewContainer::isChild(CView* view) const {
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(int32_t index) const {
    if (index < 0 || index >= getNbViews()) return nullptr;
    return children[static_cast<size_t>(index)];
}

// Unlike onMouseDown this ignores whether the mouse is enabled. With deep set, a nested container
// that has no child at the point is itself the answer.
CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const {
    CPoint local(where);
    local.offset(-size.left, -size.top);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* v = *it;
        if (!v->isVisible() || !v->getMouseableArea().pointInside(local)) continue;
        if (deep)
            if (CViewContainer* c = v->asViewContainer())
                if (CView* inner = c->getViewAt(local, true)) return inner;
        return v;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color) {
    if (backgroundColor == color) return;
    backgroundColor = color;
    setDirty(true);
}

void CViewContainer::draw(CDrawContext* context) {
    drawRect(context, size);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& /*updateRect*/) {
    if (!getTransparency() && backgroundColor.a > 0) {
        context->setFillColor(backgroundColor);
        context->drawRect(size, kDrawFilled);
    }
    if (pBackground) pBackground->draw(context, size);
}

// Limits drawing to the overlap of the container and updateRect. For a container at (100, 50), an
// update from (120, 60) to (140, 80) becomes (20, 10) to (40, 30) for the children, and a child
// from (30, 0) to (60, 20) draws just (30, 10) to (40, 20).
void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    CRect clip = size;
    clip.bound(updateRect);
    if (clip.isEmpty()) return;
    context->saveGlobalState();
    context->setClipRect(clip);
    // The background uses size in the parent's coordinates, so it has to be drawn before the
    // translation.
    drawBackgroundRect(context, clip);
    context->translate(size.left, size.top);
    CRect local = clip;
    local.offset(-size.left, -size.top);
    for (size_t i = 0; i < children.size(); ++i) {
        CView* v = children[i];
        if (!v->isVisible()) continue;
        CRect area = v->getViewSize();
        area.normalize();
        area.bound(local);
        if (area.isEmpty()) continue;
        context->saveGlobalState();
        context->setClipRect(area);
        const float alpha = v->getAlphaValue();
        // A translucent child is drawn into a cairo group and painted once with its alpha, so its
        // overlapping parts don't show through one another. Push and pop must stay paired inside
        // the saved state.
        if (alpha < 1.f) cairo_push_group(context->getCairo());
        v->drawRect(context, area);
        if (alpha < 1.f) {
            cairo_t* cr = context->getCairo();
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        context->restoreGlobalState();
    }
    context->restoreGlobalState();
    CView::setDirty(false);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    CPoint local(where);
    local.offset(-size.left, -size.top);
    // Forgets the previous target first, so a press that no child accepts leaves none behind.
    mouseDownView = nullptr;
    GuardedSnapshot snapshot(children);
    for (CView* v : snapshot.views) {
        if (v->pParentView != this) continue; // removed by an earlier handler
        if (!v->isVisible() || !v->getMouseEnabled() || !v->hitTest(local, buttons)) continue;
        // Handlers get a modifiable point, so each child receives a fresh copy.
        CPoint p(local);
        const CMouseEventResult result = v->onMouseDown(p, buttons);
        // These two results let the press fall through to the next child below.
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented) continue;
        // Other accepting results, such as the one CTextEdit returns, end the search without
        // capturing the moves. A child that removed itself in its handler is not kept either.
        if (result == kMouseEventHandled && v->pParentView == this) mouseDownView = v;
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
    CView* v = mouseDownView;
    if (!v) return kMouseEventNotHandled;
    // Keeps the view alive should its handler remove and release it.
    CBaseObjectGuard guard(v);
    CPoint p(where);
    p.offset(-size.left, -size.top);
    const CMouseEventResult result = v->onMouseUp(p, buttons);
    // The handler may have changed the target already, so only the old one is cleared.
    if (mouseDownView == v) mouseDownView = nullptr;
    return result;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    CView* v = mouseDownView;
    if (!v) return kMouseEventNotHandled;
    CBaseObjectGuard guard(v);
    CPoint p(where);
    p.offset(-size.left, -size.top);
    return v->onMouseMoved(p, buttons);
}

bool CViewContainer::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    CPoint local(where);
    local.offset(-size.left, -size.top);
    GuardedSnapshot snapshot(children);
    for (CView* v : snapshot.views) {
        if (v->pParentView != this) continue;
        if (!v->isVisible() || !v->getMouseEnabled() || !v->getMouseableArea().pointInside(local)) continue;
        // A child that returns false passes the wheel on to the next one under the pointer.
        if (v->onWheel(local, distance, buttons)) return true;
    }
    return false;
}

bool CViewContainer::attached(CView* parent) {
    // The container goes first, since the children read their frame from it.
    if (!CView::attached(parent)) return false;
    // Index loop: a child's attached() may add further views to this container.
    for (size_t i = 0; i < children.size(); ++i)
        if (!children[i]->isAttached()) children[i]->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent) {
    if (!bIsAttached) return false;
    mouseDownView = nullptr;
    // The reverse of attached: children leave while the container still has its frame and can
    // convert their redraw rectangles. They stay in the list, ready to be attached again.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->isAttached()) children[i]->removed(this);
    return CView::removed(parent);
}

} // namespace VSTGUI
