// A view that holds child views. Children are drawn in insertion order (the last added lies on top)
// and the mouse goes to them from the topmost down.
//
// Ownership: addView takes over the caller's reference; removeView(v, true) and removeAll(true) release
// the children, removeView(v, false) hands the reference back to the caller. Destroying a container
// releases the children it still holds.
//
// Mouse routing of a press: the children are tried from the topmost down; a child is skipped unless it
// is visible, mouse-enabled and its hitTest answers true. A child that answers kMouseEventNotHandled (or
// kMouseEventNotImplemented) passes the press on to the child beneath. kMouseEventHandled makes the child
// receive the moves and the release; kMouseDownEventHandledButDontNeedMovedOrUpEvents ends the gesture.
// A child may remove (and release) itself or others inside its own handler.
#pragma once

#include "platform/gui/ccolor.h"
#include "platform/gui/cview.h"

#include <vector>

namespace VSTGUI {

class CViewContainer : public CView {
public:
    // The frame argument is not used: a container learns its frame when it is attached.
    CViewContainer(const CRect& size, CFrame* frame = nullptr, CBitmap* background = nullptr);
    // Copies the settings and a copy (newCopy) of every child.
    CViewContainer(const CViewContainer& v);
    ~CViewContainer() override;

    // False for null or for a view that already lies in a container.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, const CRect& mouseableArea, bool mouseEnabled = true);
    // False (nothing happens) when the view is not a child.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    // Moves the view to the position newIndex of the drawing order; an index at or beyond the number of
    // children leaves it where it is.
    virtual bool changeViewZOrder(CView* view, int32_t newIndex);
    bool isChild(CView* view) const;
    int32_t getNbViews() const { return static_cast<int32_t>(children.size()); }
    CView* getView(int32_t index) const;
    // The topmost visible child whose mouseable area holds the point (parent coordinates).
    CView* getViewAt(const CPoint& where, bool deep = false) const;

    void setBackgroundColor(const CColor& color);
    CColor getBackgroundColor() const { return backgroundColor; }

    // Background colour (unless transparent), background bitmap, then the children in insertion order.
    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CViewContainer* asViewContainer() override { return this; }
    // The child that receives the moves and the release of the current press, or null.
    CView* getMouseDownView() const { return mouseDownView; }

    CLASS_METHODS(CViewContainer, CView)

protected:
    friend class CFrame;

    std::vector<CView*> children;
    CColor backgroundColor = kBlackCColor;
    CView* mouseDownView = nullptr;
};

} // namespace VSTGUI
