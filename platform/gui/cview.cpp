/*
 * Supplies the behaviour views share: redraw flags, coordinate conversion, attachment, bitmap
 * references and stored attributes. Redraws take two routes: invalid, setVisible and setAlphaValue
 * raise a flag that is collected later through takeRedrawRequest, while invalidRect passes a
 * rectangle to the frame at once. attached supplies the frame pointer that invalidRect and
 * doIdleStuff depend on, and removed clears it. The input handlers here decline their events, so a
 * subclass overrides just those it uses.
 */
#include "platform/gui/cview.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdrawcontext.h"
#include "platform/gui/cframe.h"

#include <cstring>

namespace VSTGUI {

CView::CView(const CRect& r) : size(r), mouseableArea(r) {}

// The copy shares the bitmaps and takes its own reference on each, matching the forget calls in
// the destructor. Parent, frame and pending redraw request are not copied, so it starts detached.
CView::CView(const CView& v)
    : CBaseObject(v), size(v.size), mouseableArea(v.mouseableArea), pBackground(v.pBackground),
      pDisabledBackground(v.pDisabledBackground), bMouseEnabled(v.bMouseEnabled),
      bTransparencyEnabled(v.bTransparencyEnabled), bWantsFocus(v.bWantsFocus), alphaValue(v.alphaValue),
      bVisible(v.bVisible.load()), bDirty(v.bDirty.load()), attributes(v.attributes) {
    if (pBackground) pBackground->remember();
    if (pDisabledBackground) pDisabledBackground->remember();
}

CView::~CView() {
    if (pBackground) pBackground->forget();
    if (pDisabledBackground) pDisabledBackground->forget();
}

void CView::draw(CDrawContext* context) {
    if (pBackground) pBackground->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/) {
    draw(context);
}

void CView::setDirty(bool state) {
    bDirty.store(state, std::memory_order_relaxed);
}

void CView::invalid() {
    setDirty(false);
    // The release store pairs with the exchange in takeRedrawRequest: what was written before the
    // request is visible to the pass that collects it.
    bRedrawRequested.store(true, std::memory_order_release);
}

void CView::invalidRect(const CRect& rect) {
    if (!pParentFrame || !bIsAttached) return;
    CRect r = rect;
    CPoint origin;
    // Converting (0, 0) yields the parent's origin in the frame. With that origin at (20, 30), a
    // rect starting at (5, 5) is reported at (25, 35).
    localToFrame(origin);
    r.offset(origin.x, origin.y);
    pParentFrame->invalidRect(r);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
bool CView::onWheel(const CPoint&, const float&, const CButtonState&) {
    return false;
}

bool CView::hitTest(const CPoint& where, const CButtonState&) {
    return mouseableArea.pointInside(where);
}

int32_t CView::onKeyDown(VstKeyCode&) {
    return -1;
}
int32_t CView::onKeyUp(VstKeyCode&) {
    return -1;
}

void CView::setVisible(bool state) {
    // exchange returns the previous state, so setting the same state again requests no redraw.
    if (bVisible.exchange(state, std::memory_order_relaxed) != state)
        bRedrawRequested.store(true, std::memory_order_release);
}

void CView::setAlphaValue(float alpha) {
    if (alphaValue == alpha) return;
    alphaValue = alpha;
    bRedrawRequested.store(true, std::memory_order_release);
}

void CView::setViewSize(const CRect& rect, bool invalidate) {
    // The old rectangle has to be reported before size changes, or the area the view leaves would
    // keep its old picture.
    if (invalidate) invalidRect(size);
    size = rect;
    if (invalidate) invalid();
}

// Adds the corner of each ancestor except the root. With a parent at (5, 5) inside a container at
// (10, 20) under the frame, (1, 1) becomes (16, 26). The view's own corner is not added, since the
// point is already in its parent's coordinates.
CPoint& CView::localToFrame(CPoint& point) const {
    // The root (the frame, or the top of a detached tree) counts as the origin.
    for (const CView* c = pParentView; c && c->pParentView; c = c->pParentView)
        point.offset(c->size.left, c->size.top);
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const {
    for (const CView* c = pParentView; c && c->pParentView; c = c->pParentView)
        point.offset(-c->size.left, -c->size.top);
    return point;
}

CRect CView::getFrameRect() const {
    CPoint origin;
    localToFrame(origin);
    CRect r = size;
    return r.offset(origin.x, origin.y);
}

bool CView::attached(CView* parent) {
    if (bIsAttached || !parent) return false;
    pParentView = parent;
    // The parent must have its frame pointer before its children are attached, as this copies it.
    pParentFrame = parent->getFrame();
    bIsAttached = true;
    invalid();
    return true;
}

bool CView::removed(CView* /*parent*/) {
    if (!bIsAttached) return false;
    // The redraw and the notice to the frame both need the frame pointer, so it is cleared after
    // them. pParentView stays set, as the container may still hold the view.
    invalidRect(size);
    if (pParentFrame) pParentFrame->onViewRemoved(this);
    pParentFrame = nullptr;
    bIsAttached = false;
    return true;
}

void CView::setBackground(CBitmap* background) {
    if (background == pBackground) return;
    // The new bitmap is retained before the old one is released. The caller keeps its own
    // reference.
    if (background) background->remember();
    if (pBackground) pBackground->forget();
    pBackground = background;
    setDirty(true);
}

void CView::setDisabledBackground(CBitmap* background) {
    if (background == pDisabledBackground) return;
    if (background) background->remember();
    if (pDisabledBackground) pDisabledBackground->forget();
    pDisabledBackground = background;
    setDirty(true);
}

void CView::doIdleStuff() {
    if (pParentFrame) pParentFrame->doIdleStuff();
}

bool CView::setAttribute(CViewAttributeID id, uint32_t inSize, const void* data) {
    // Null data is accepted with size 0, which stores an empty block; an existing block under the
    // id is replaced.
    if (!data && inSize > 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    attributes[id].assign(bytes, bytes + inSize);
    return true;
}

bool CView::getAttributeSize(CViewAttributeID id, uint32_t& outSize) const {
    auto it = attributes.find(id);
    if (it == attributes.end()) return false;
    outSize = static_cast<uint32_t>(it->second.size());
    return true;
}

// inSize is the capacity of data. A block of 8 bytes fails with capacity 4, leaving outSize
// untouched, and with 16 copies 8 and sets outSize to 8.
bool CView::getAttribute(CViewAttributeID id, uint32_t inSize, void* data, uint32_t& outSize) const {
    auto it = attributes.find(id);
    if (it == attributes.end() || inSize < it->second.size()) return false;
    if (!it->second.empty()) std::memcpy(data, it->second.data(), it->second.size());
    outSize = static_cast<uint32_t>(it->second.size());
    return true;
}

bool CView::removeAttribute(CViewAttributeID id) {
    return attributes.erase(id) > 0;
}

} // namespace VSTGUI
