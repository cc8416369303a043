// Vector paths and affine transforms for CDrawContext::drawGraphicsPath.
#pragma once

#include "platform/gui/cbaseobject.h"
#include "platform/gui/cgeometry.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace VSTGUI {

// p' = (m11·x + m12·y + dx, m21·x + m22·y + dy). Each call applies its step after the steps before it,
// so rotate(a) then translate(t) gives p' = R·p + t. A positive angle turns clockwise on screen (y down).
struct CGraphicsTransform {
    double m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0, dx = 0.0, dy = 0.0;

    CGraphicsTransform& translate(double tx, double ty);
    CGraphicsTransform& rotate(double degrees);
    CGraphicsTransform& scale(double sx, double sy);
    CPoint transform(const CPoint& p) const {
        return CPoint(m11 * p.x + m12 * p.y + dx, m21 * p.x + m22 * p.y + dy);
    }
    bool isIdentity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
};

class CGraphicsPath : public CBaseObject {
public:
    CGraphicsPath() = default;

    void beginSubpath(const CPoint& p);
    void addLine(const CPoint& to);
    void addBezierCurve(const CPoint& control1, const CPoint& control2, const CPoint& end);
    // Angles in degrees, 0 pointing right, growing clockwise on screen.
    void addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise);
    void addRect(const CRect& rect);
    // The corner radius is limited to half the rectangle's smaller side.
    void addRoundRect(const CRect& rect, CCoord radius);
    void addEllipse(const CRect& rect);
    void closeSubpath();
    bool isEmpty() const { return elements.empty(); }

    // Appends the path to cairo's current path (in the context's current coordinates).
    void addToCairo(cairo_t* cr) const;

    bool isTypeOf(const char* s) const override {
        return std::strcmp(s, "CGraphicsPath") == 0 || CBaseObject::isTypeOf(s);
    }

private:
    enum class Kind { kMove, kLine, kCurve, kArc, kRect, kRoundRect, kEllipse, kClose };
    struct Element {
        Kind kind;
        CRect rect;
        CPoint p1, p2, p3;
        double a1 = 0, a2 = 0;
        bool clockwise = true;
    };
    std::vector<Element> elements;
};

} // namespace VSTGUI
