/*
 * Draws lines, shapes, text and paths on a cairo context, using colours, font, line width and mode
 * kept in a state of its own. Consecutive lineTo calls gather in one open cairo path, which
 * flushPolyline strokes later. Since cairo has a single current path, methods that change the
 * state or start another path flush first. saveGlobalState and restoreGlobalState move this state
 * and cairo's own together, and each stored state holds a reference to its font.
 */
#include "platform/gui/cdrawcontext.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <string>

namespace VSTGUI {

namespace {
void retain(CFontRef f) {
    if (f) f->remember();
}
void release(CFontRef f) {
    if (f) f->forget();
}
} // namespace

// Takes a reference of its own on the cairo context, which the destructor gives back.
CDrawContext::CDrawContext(cairo_t* context, double scale)
    : cr(cairo_reference(context)), scaleFactor(scale) {
    setFont(kSystemFont);
}

CDrawContext::~CDrawContext() {
    // A line still open has to be stroked while the cairo context is held.
    flushPolyline();
    release(state.font);
    for (State& s : stack) release(s.font);
    cairo_destroy(cr);
}

// Flushing first means that a caller who starts a new path on the returned context cannot discard
// an open line.
cairo_t* CDrawContext::getCairo() {
    flushPolyline();
    return cr;
}

void CDrawContext::setDrawMode(CDrawMode mode) {
    // As in the other setters, the open line is stroked before the change, so it gets the
    // attributes it was drawn under.
    flushPolyline();
    state.drawMode = mode;
}

void CDrawContext::setLineWidth(CCoord width) {
    flushPolyline();
    state.lineWidth = width;
}

void CDrawContext::setFrameColor(const CColor& color) {
    flushPolyline();
    state.frameColor = color;
}

void CDrawContext::setFillColor(const CColor& color) {
    flushPolyline();
    state.fillColor = color;
}

void CDrawContext::setFontColor(const CColor& color) {
    flushPolyline();
    state.fontColor = color;
}

void CDrawContext::setFont(CFontRef font, CCoord size, int32_t style) {
    flushPolyline();
    if (!font) return;
    // Retain comes before release: when the same font is set again, its count cannot drop to zero
    // in between.
    retain(font);
    release(state.font);
    state.font = font;
    state.fontSize = size > 0 ? size : font->getSize();
    state.fontStyle = style >= 0 ? style : font->getStyle();
}

void CDrawContext::applyShapeAntialias() {
    // The non-integral flag is masked out, so antialiasing combined with it still compares equal.
    const bool aa = (state.drawMode & ~static_cast<CDrawMode>(kNonIntegralMode)) == kAntiAliasing;
    cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CDrawContext::applySource(const CColor& c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

CPoint CDrawContext::alignPoint(const CPoint& p) const {
    if (!integral()) return p;
    const long w = std::lround(state.lineWidth);
    // An odd width is centred on a pixel, an even one on a pixel edge, so both cover whole pixels
    // at scale 1. For x = 10.3, width 1 gives 10.5 and covers 10 to 11; width 2 gives 10 and
    // covers 9 to 11.
    if (w % 2 == 1) return CPoint(std::floor(p.x) + 0.5, std::floor(p.y) + 0.5);
    return CPoint(std::round(p.x), std::round(p.y));
}

void CDrawContext::flushPolyline() {
    if (!polylineOpen) return;
    polylineOpen = false;
    applyShapeAntialias();
    applySource(state.frameColor);
    cairo_set_line_width(cr, state.lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
}

void CDrawContext::moveTo(const CPoint& p) {
    flushPolyline();
    pen = p;
}

// The first call opens the path at the pen and later ones extend it, so corners get mitred joins
// and a translucent colour is not laid twice where segments meet.
void CDrawContext::lineTo(const CPoint& p) {
    if (!polylineOpen) {
        cairo_new_path(cr);
        const CPoint a = alignPoint(pen);
        cairo_move_to(cr, a.x, a.y);
        polylineOpen = true;
    }
    const CPoint b = alignPoint(p);
    cairo_line_to(cr, b.x, b.y);
    // The pen keeps the unaligned point, so a line begun later with another width is aligned
    // afresh.
    pen = p;
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end) {
    moveTo(start);
    lineTo(end);
    flushPolyline();
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    flushPolyline();
    CRect r = rect;
    r.normalize();
    applyShapeAntialias();
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        CRect f = r;
        if (integral())
            f = CRect(std::round(r.left), std::round(r.top), std::round(r.right), std::round(r.bottom));
        cairo_new_path(cr);
        cairo_rectangle(cr, f.left, f.top, f.getWidth(), f.getHeight());
        applySource(state.fillColor);
        cairo_fill(cr);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        CRect s = r;
        if (integral()) {
            s = CRect(std::round(r.left), std::round(r.top), std::round(r.right), std::round(r.bottom));
            // Pulls the stroke inside the rectangle: edges 10 and 20 with width 1 become 10.5 and
            // 19.5, and the stroke covers 10 to 20 exactly.
            s.inset(state.lineWidth / 2, state.lineWidth / 2);
        }
        cairo_new_path(cr);
        cairo_rectangle(cr, s.left, s.top, s.getWidth(), s.getHeight());
        applySource(state.frameColor);
        cairo_set_line_width(cr, state.lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    flushPolyline();
    CRect r = rect;
    r.normalize();
    if (integral())
        r = CRect(std::round(r.left), std::round(r.top), std::round(r.right), std::round(r.bottom));
    applyShapeAntialias();
    auto ellipsePath = [this](const CRect& e) {
        cairo_new_path(cr);
        // Scaling by zero would put the cairo context into an error state that stops later
        // drawing. An inset can lead here: a 1 pixel wide ellipse with line width 1 has no width
        // left.
        if (e.getWidth() <= 0 || e.getHeight() <= 0) return false;
        cairo_save(cr);
        cairo_translate(cr, e.left + e.getWidth() / 2, e.top + e.getHeight() / 2);
        cairo_scale(cr, e.getWidth() / 2, e.getHeight() / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // The path survives the restore, but the scaling does not, so the stroke has an even width
        // all round.
        cairo_restore(cr);
        return true;
    };
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        if (ellipsePath(r)) {
            applySource(state.fillColor);
            cairo_fill(cr);
        }
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        CRect s = r;
        if (integral()) s.inset(state.lineWidth / 2, state.lineWidth / 2);
        if (ellipsePath(s)) {
            applySource(state.frameColor);
            cairo_set_line_width(cr, state.lineWidth);
            cairo_stroke(cr);
        }
    }
}

void CDrawContext::clearRect(const CRect& rect) {
    flushPolyline();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(cr);
    cairo_restore(cr);
}

void CDrawContext::applyFont(bool antialias) {
    // Works on a copy, so the style set in this context does not alter a font object that others
    // share.
    CFontDesc desc = state.font ? *state.font : *kSystemFont;
    desc.setStyle(state.fontStyle);
    cairo_set_font_face(cr, desc.getFontFace());
    cairo_set_font_size(cr, state.fontSize);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Keeps text advances from being rounded to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

CCoord CDrawContext::getStringWidth(const char* utf8) {
    flushPolyline();
    if (!utf8 || !*utf8) return 0;
    applyFont(true);
    // Invalid UTF-8 would put the cairo context into an error state.
    const std::string text = toValidUtf8(utf8);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The advance, unlike the width of the ink, includes trailing spaces.
    return extents.x_advance;
}

void CDrawContext::drawString(const char* utf8, const CRect& rect, CHoriTxtAlign align, bool antialias) {
    flushPolyline();
    if (!utf8 || !*utf8) return;
    applyFont(antialias);
    const std::string text = toValidUtf8(utf8);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - extents.x_advance) / 2;
    else if (align == kRightText)
        x = rect.right - extents.x_advance;
    // Centres the span from ascent to descent. For top 0, height 20, ascent 12 and descent 4, y is
    // 10 + 4 = 14 and the text runs from 2 to 18.
    double y = rect.top + rect.getHeight() / 2 + (fe.ascent - fe.descent) / 2;
    if (integral()) {
        x = std::round(x);
        y = std::round(y);
    }
    applySource(state.fontColor);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    // cairo_show_text leaves a current point behind; this clears it.
    cairo_new_path(cr);
}

void CDrawContext::drawString(const char* utf8, const CPoint& baseline, bool antialias) {
    flushPolyline();
    if (!utf8 || !*utf8) return;
    applyFont(antialias);
    const std::string text = toValidUtf8(utf8);
    applySource(state.fontColor);
    cairo_new_path(cr);
    // The baseline is used exactly as given, without the rounding the rectangle version does in
    // integral mode.
    cairo_move_to(cr, baseline.x, baseline.y);
    cairo_show_text(cr, text.c_str());
    cairo_new_path(cr);
}

CGraphicsPath* CDrawContext::createRoundRectGraphicsPath(const CRect& rect, CCoord radius) {
    // The caller receives the new path together with its creation reference.
    auto* path = new CGraphicsPath;
    path->addRoundRect(rect, radius);
    return path;
}

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, CPathDrawMode mode, CGraphicsTransform* transform) {
    flushPolyline();
    if (!path) return;
    cairo_new_path(cr);
    cairo_save(cr);
    if (transform) {
        cairo_matrix_t m;
        // cairo expects the matrix column by column, hence m21 before m12: x' = m11 * x + m12 * y
        // + dx.
        cairo_matrix_init(&m, transform->m11, transform->m21, transform->m12, transform->m22, transform->dx,
                          transform->dy);
        cairo_transform(cr, &m);
    }
    path->addToCairo(cr);
    // The path is kept in device space, so the stroke width below is not distorted by the transform.
    cairo_restore(cr);
    applyShapeAntialias();
    if (mode == kPathStroked) {
        applySource(state.frameColor);
        cairo_set_line_width(cr, state.lineWidth);
        cairo_stroke(cr);
    } else {
        cairo_set_fill_rule(cr,
                            mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        applySource(state.fillColor);
        cairo_fill(cr);
        // The other fills here do not set a rule, so the default is put back for them.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
}

void CDrawContext::setClipRect(const CRect& rect) {
    flushPolyline();
    CRect r = rect;
    r.normalize();
    cairo_new_path(cr);
    cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
    // cairo intersects the new clip with the current one, so this can only narrow it. To widen it
    // again, bracket the call with saveGlobalState and restoreGlobalState.
    cairo_clip(cr);
}

CRect CDrawContext::getClipRect() const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    return CRect(x1, y1, x2, y2);
}

void CDrawContext::saveGlobalState() {
    flushPolyline();
    // The stacked copy needs its own reference, since setFont may release the current one before
    // the restore.
    retain(state.font);
    stack.push_back(state);
    cairo_save(cr);
}

void CDrawContext::restoreGlobalState() {
    flushPolyline();
    // A restore without a save does nothing; passing it on would put cairo into an error state.
    if (stack.empty()) return;
    release(state.font);
    // The stacked state's font reference passes to the current state, so no retain is needed.
    state = stack.back();
    stack.pop_back();
    cairo_restore(cr);
}

void CDrawContext::translate(CCoord dx, CCoord dy) {
    // Ends the open line; the pen's coordinates stay as they are, so a following lineTo starts
    // from them in the moved system.
    flushPolyline();
    cairo_translate(cr, dx, dy);
}

} // namespace VSTGUI
