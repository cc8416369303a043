/*
 * Builds affine transforms and records vector paths for later replay into cairo. The add methods
 * just append elements, with no checks and no cairo context; addToCairo() walks them in the order
 * added, and there rectangles are normalized, radii limited and arcs converted from degrees. The
 * order matters, since lines, curves and arcs continue from the point the element before them
 * left. Replaying changes nothing in the path, so it can be repeated.
 */
#include "platform/gui/cgraphicspath.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace VSTGUI {

namespace {
double rad(double deg) {
    return deg * kPi / 180.0;
}

void ellipseArc(cairo_t* cr, const CRect& r, double a1, double a2, bool clockwise) {
    const double w = r.getWidth(), h = r.getHeight();
    // A zero scale would make cairo's matrix singular and put the whole context into an error
    // state.
    if (w <= 0 || h <= 0) return;
    // The unit circle is stretched to the ellipse by the matrix. The restore undoes the scaling
    // but keeps the path, which is not part of cairo's saved state, so a later stroke gets an even
    // pen width.
    cairo_save(cr);
    cairo_translate(cr, r.left + w / 2, r.top + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    // cairo's positive direction already runs clockwise on a y-down surface.
    if (clockwise)
        cairo_arc(cr, 0, 0, 1, rad(a1), rad(a2));
    else
        cairo_arc_negative(cr, 0, 0, 1, rad(a1), rad(a2));
    cairo_restore(cr);
}
} // namespace

CGraphicsTransform& CGraphicsTransform::translate(double tx, double ty) {
    dx += tx;
    dy += ty;
    return *this;
}

CGraphicsTransform& CGraphicsTransform::rotate(double degrees) {
    const double c = std::cos(rad(degrees)), s = std::sin(rad(degrees));
    // Both rows are computed from the old values, so they are copied before being overwritten. The
    // offset turns too: translate(10, 0) then rotate(90) gives dx 0 and dy 10, up to rounding.
    const CGraphicsTransform o = *this;
    m11 = c * o.m11 - s * o.m21;
    m12 = c * o.m12 - s * o.m22;
    m21 = s * o.m11 + c * o.m21;
    m22 = s * o.m12 + c * o.m22;
    dx = c * o.dx - s * o.dy;
    dy = s * o.dx + c * o.dy;
    return *this;
}

CGraphicsTransform& CGraphicsTransform::scale(double sx, double sy) {
    m11 *= sx;
    m12 *= sx;
    // The earlier offset is scaled as well: translate(10, 0) then scale(2, 2) leaves dx at 20.
    dx *= sx;
    m21 *= sy;
    m22 *= sy;
    dy *= sy;
    return *this;
}

void CGraphicsPath::beginSubpath(const CPoint& p) {
    Element e{Kind::kMove, {}, p, {}, {}};
    elements.push_back(e);
}

void CGraphicsPath::addLine(const CPoint& to) {
    Element e{Kind::kLine, {}, to, {}, {}};
    elements.push_back(e);
}

void CGraphicsPath::addBezierCurve(const CPoint& c1, const CPoint& c2, const CPoint& end) {
    Element e{Kind::kCurve, {}, c1, c2, end};
    elements.push_back(e);
}

void CGraphicsPath::addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise) {
    Element e{Kind::kArc, rect, {}, {}, {}};
    e.a1 = startAngle;
    e.a2 = endAngle;
    e.clockwise = clockwise;
    elements.push_back(e);
}

void CGraphicsPath::addRect(const CRect& rect) {
    Element e{Kind::kRect, rect, {}, {}, {}};
    elements.push_back(e);
}

void CGraphicsPath::addRoundRect(const CRect& rect, CCoord radius) {
    Element e{Kind::kRoundRect, rect, {}, {}, {}};
    // A round rectangle has no angles, so a1 carries its radius, unlimited until addToCairo().
    e.a1 = radius;
    elements.push_back(e);
}

void CGraphicsPath::addEllipse(const CRect& rect) {
    Element e{Kind::kEllipse, rect, {}, {}, {}};
    elements.push_back(e);
}

void CGraphicsPath::closeSubpath() {
    Element e{Kind::kClose, {}, {}, {}, {}};
    elements.push_back(e);
}

void CGraphicsPath::addToCairo(cairo_t* cr) const {
    for (const Element& e : elements) {
        CRect r = e.rect;
        r.normalize();
        switch (e.kind) {
        case Kind::kMove:
            cairo_move_to(cr, e.p1.x, e.p1.y);
            break;
        case Kind::kLine:
            cairo_line_to(cr, e.p1.x, e.p1.y);
            break;
        case Kind::kCurve:
            cairo_curve_to(cr, e.p1.x, e.p1.y, e.p2.x, e.p2.y, e.p3.x, e.p3.y);
            break;
        case Kind::kArc:
            ellipseArc(cr, r, e.a1, e.a2, e.clockwise);
            break;
        case Kind::kRect:
            cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
            break;
        case Kind::kRoundRect: {
            // A 40 by 20 rectangle with radius 15 gets min(15, 20 / 2) = 10; a negative radius
            // becomes 0 and draws square corners.
            const double radius = std::max(0.0, std::min(e.a1, std::min(r.getWidth(), r.getHeight()) / 2));
            if (radius <= 0) {
                cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
                break;
            }
            // Without a new subpath, cairo would draw a line from the current point to the first
            // arc. The arcs run clockwise from the top right corner; cairo joins each to the next
            // with a straight side, and closing adds the last one.
            cairo_new_sub_path(cr);
            cairo_arc(cr, r.right - radius, r.top + radius, radius, rad(-90), 0);
            cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, rad(90));
            cairo_arc(cr, r.left + radius, r.bottom - radius, radius, rad(90), rad(180));
            cairo_arc(cr, r.left + radius, r.top + radius, radius, rad(180), rad(270));
            cairo_close_path(cr);
            break;
        }
        case Kind::kEllipse:
            cairo_new_sub_path(cr);
            ellipseArc(cr, r, 0, 360, true);
            cairo_close_path(cr);
            break;
        case Kind::kClose:
            cairo_close_path(cr);
            break;
        }
    }
}

} // namespace VSTGUI
