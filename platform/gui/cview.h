// The kit's view: a rectangle in its parent container's coordinates that draws itself and answers the
// mouse. Mouse points handed to a view are in the same coordinates as its rectangle.
//
// Threads: setDirty, invalid and setVisible only store atomic flags and may be called from any thread,
// except on a control, whose invalid() and setDirty(false) also record the drawn value (CControl).
// Everything else, and all drawing, belongs to the user-interface thread: the frame redraws flagged
// views in its idle pass.
#pragma once

#include "platform/gui/cbaseobject.h"
#include "platform/gui/cbuttonstate.h"
#include "platform/gui/cgeometry.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <vector>

namespace VSTGUI {

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;

using CViewAttributeID = size_t;
constexpr CViewAttributeID makeViewAttributeID(char a, char b, char c, char d) {
    return (static_cast<CViewAttributeID>(a) << 24) | (static_cast<CViewAttributeID>(b) << 16) |
           (static_cast<CViewAttributeID>(c) << 8) | static_cast<CViewAttributeID>(d);
}
// A zero-terminated UTF-8 text that the frame shows as the view's tooltip (when tooltips are enabled).
constexpr CViewAttributeID kCViewTooltipAttribute = makeViewAttributeID('c', 'v', 't', 't');

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    CView(const CView& v);
    ~CView() override;

    // --- drawing (user-interface thread) ---
    // Draws the background bitmap over the view rectangle and clears the dirty state.
    virtual void draw(CDrawContext* context);
    // Draws the part of the view in updateRect (parent coordinates); the context is clipped to it.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    // --- redraw requests (any thread) ---
    virtual void setDirty(bool state = true);
    virtual bool isDirty() const { return bDirty.load(std::memory_order_relaxed); }
    // Asks for the view rectangle to be redrawn at the next idle; clears the dirty state.
    virtual void invalid();
    // User-interface thread only: asks for rect (parent coordinates) to be redrawn at the next idle.
    virtual void invalidRect(const CRect& rect);

    // --- mouse (points in the parent's coordinates) ---
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    // True when the point lies in the mouseable area (half-open).
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1);

    // --- keys and focus ---
    // 1 when the key was used, -1 when not.
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);
    virtual bool takeFocus() { return true; }
    virtual bool looseFocus() { return true; }
    bool wantsFocus() const { return bWantsFocus; }
    void setWantsFocus(bool state) { bWantsFocus = state; }

    // --- state ---
    virtual void setVisible(bool state);
    bool isVisible() const { return bVisible.load(std::memory_order_relaxed) && alphaValue > 0.f; }
    float getAlphaValue() const { return alphaValue; }
    virtual void setAlphaValue(float alpha);
    virtual void setMouseEnabled(bool state = true) { bMouseEnabled = state; }
    bool getMouseEnabled() const { return bMouseEnabled; }
    virtual void setTransparency(bool state) { bTransparencyEnabled = state; }
    virtual bool getTransparency() const { return bTransparencyEnabled; }

    // --- geometry ---
    const CRect& getViewSize() const { return size; }
    CRect& getViewSize(CRect& rect) const { return rect = size; }
    // Does not change the mouseable area.
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    const CRect& getMouseableArea() const { return mouseableArea; }
    CRect& getMouseableArea(CRect& rect) const { return rect = mouseableArea; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    // Between this view's coordinates (its parent's) and the frame's.
    CPoint& localToFrame(CPoint& point) const;
    CPoint& frameToLocal(CPoint& point) const;
    CRect getFrameRect() const;

    // --- place in the tree ---
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return bIsAttached; }
    CView* getParentView() const { return pParentView; }
    CFrame* getFrame() const { return pParentFrame; }
    virtual CViewContainer* asViewContainer() { return nullptr; }

    // --- bitmaps (the view holds a reference on each) ---
    CBitmap* getBackground() const { return pBackground; }
    virtual void setBackground(CBitmap* background);
    CBitmap* getDisabledBackground() const { return pDisabledBackground; }
    virtual void setDisabledBackground(CBitmap* background);

    // Hands on to the frame's doIdleStuff (the editor's idle processing).
    void doIdleStuff();

    // --- attributes: small blocks of data stored by id ---
    bool setAttribute(CViewAttributeID id, uint32_t inSize, const void* data);
    bool getAttributeSize(CViewAttributeID id, uint32_t& outSize) const;
    bool getAttribute(CViewAttributeID id, uint32_t inSize, void* data, uint32_t& outSize) const;
    bool removeAttribute(CViewAttributeID id);

    CLASS_METHODS(CView, CBaseObject)

    // For the frame's redraw pass: returns and clears a pending invalid()/setVisible() request.
    bool takeRedrawRequest() { return bRedrawRequested.exchange(false, std::memory_order_acq_rel); }

protected:
    friend class CViewContainer;
    friend class CFrame;

    CRect size;
    CRect mouseableArea;
    CView* pParentView = nullptr;   // the container that holds the view (also while detached)
    CFrame* pParentFrame = nullptr; // set while attached
    CBitmap* pBackground = nullptr;
    CBitmap* pDisabledBackground = nullptr;
    bool bIsAttached = false;
    bool bMouseEnabled = true;
    bool bTransparencyEnabled = false;
    bool bWantsFocus = false;
    float alphaValue = 1.f;
    std::atomic<bool> bVisible{true};
    std::atomic<bool> bDirty{false};
    std::atomic<bool> bRedrawRequested{false};
    std::map<CViewAttributeID, std::vector<unsigned char>> attributes;
};

} // namespace VSTGUI
