/*
 * Keeps an offscreen context in step with the view's attachment and can fill it from the parent's
 * background.
 */
#include "widgets/cgraphdisplay.h"

#include <cmath>

using namespace VSTGUI;

CGraphDisplay::CGraphDisplay(const CRect& r) : CView(r) {}

CGraphDisplay::CGraphDisplay(const CGraphDisplay& g) : CView(g) {}

CGraphDisplay::~CGraphDisplay() {
    if (offscreen) offscreen->forget();
}

bool CGraphDisplay::attached(CView* parent) {
    CView::attached(parent);
    // A context left from an earlier attach is released before its pointer is overwritten.
    if (offscreen) offscreen->forget();
    offscreen = COffscreenContext::create(getFrame(), getWidth(), getHeight(), 1.0);
    offscreen->setFillColor(CColor(0, 0, 0, 255));
    return true;
}

bool CGraphDisplay::removed(CView* parent) {
    if (offscreen) {
        offscreen->forget();
        // Null here keeps the destructor from releasing the context a second time.
        offscreen = nullptr;
    }
    CView::removed(parent);
    return true;
}

void CGraphDisplay::copyParentBackground() {
    CView* parent = getParentView();
    if (!offscreen || !parent) return;
    if (CBitmap* bg = parent->getBackground())
        bg->draw(offscreen, CRect(0, 0, getWidth(), getHeight()), CPoint(size.left, size.top), 1.f);
}
