// Drawing on cairo. Coordinates are kit units; the context's scale factor (device pixels per unit) is
// applied by the surface, so the same drawing code serves 1x and 2x surfaces.
//
// Integral mode (the default, without kNonIntegralMode): strokes of odd width are put on pixel centres
// and stroked rectangles and ellipses keep their stroke inside the given rectangle, so that
// drawRect((10, 10, 20, 20)) covers exactly the pixels 10..19. With kNonIntegralMode the coordinates
// are used as given.
#pragma once

#include "platform/gui/cbaseobject.h"
#include "platform/gui/ccolor.h"
#include "platform/gui/cdrawdefs.h"
#include "platform/gui/cfont.h"
#include "platform/gui/cgeometry.h"
#include "platform/gui/cgraphicspath.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace VSTGUI {

class CDrawContext : public CBaseObject {
public:
    using PathDrawMode = CPathDrawMode;
    static constexpr CPathDrawMode kPathFilled = VSTGUI::kPathFilled;
    static constexpr CPathDrawMode kPathFilledEvenOdd = VSTGUI::kPathFilledEvenOdd;
    static constexpr CPathDrawMode kPathStroked = VSTGUI::kPathStroked;

    // Draws into `cr` (the context keeps its own reference). `scaleFactor` tells bitmaps which of
    // their images fits (2.0 for a double-resolution surface).
    explicit CDrawContext(cairo_t* cr, double scaleFactor = 1.0);
    ~CDrawContext() override;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void setDrawMode(CDrawMode mode);
    CDrawMode getDrawMode() const { return state.drawMode; }
    void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return state.lineWidth; }
    void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return state.frameColor; }
    void setFillColor(const CColor& color);
    CColor getFillColor() const { return state.fillColor; }
    void setFontColor(const CColor& color);
    CColor getFontColor() const { return state.fontColor; }
    // A size of 0 (or less) and a style of -1 take the font's own size and style.
    void setFont(CFontRef font, CCoord size = 0, int32_t style = -1);
    CFontRef getFont() const { return state.font; }
    CCoord getFontSize() const { return state.fontSize; }

    // moveTo/lineTo build a polyline in the frame colour; it is stroked as one path (proper joins)
    // when anything else is drawn or changed.
    void moveTo(const CPoint& p);
    void lineTo(const CPoint& p);
    CPoint getPenPosition() const { return pen; }
    void drawLine(const CPoint& start, const CPoint& end);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    // Clears the rectangle to transparent (offscreen contexts).
    void clearRect(const CRect& rect);

    // Text in the rectangle: horizontally aligned, vertically centred (left-aligned text starts at
    // rect.left). Invalid UTF-8 bytes are read as Latin-1.
    void drawString(const char* utf8, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);
    // Text with its baseline starting at the point.
    void drawString(const char* utf8, const CPoint& baseline, bool antialias = true);
    CCoord getStringWidth(const char* utf8);

    CGraphicsPath* createGraphicsPath() { return new CGraphicsPath; }
    CGraphicsPath* createRoundRectGraphicsPath(const CRect& rect, CCoord radius);
    void drawGraphicsPath(CGraphicsPath* path, CPathDrawMode mode = kPathFilled,
                          CGraphicsTransform* transform = nullptr);

    // The clip only narrows: setClipRect intersects with the clip in force.
    void setClipRect(const CRect& rect);
    CRect getClipRect() const;
    CRect& getClipRect(CRect& rect) const { return rect = getClipRect(); }
    // Saves and restores colours, line width, draw mode, font, clip and coordinate offset.
    void saveGlobalState();
    void restoreGlobalState();
    // Moves the origin (kept until the matching restoreGlobalState).
    void translate(CCoord dx, CCoord dy);

    double getScaleFactor() const { return scaleFactor; }
    // The cairo context, with the pending polyline stroked.
    cairo_t* getCairo();

private:
    struct State {
        CColor frameColor = kBlackCColor;
        CColor fillColor = kWhiteCColor;
        CColor fontColor = kWhiteCColor;
        CCoord lineWidth = 1.0;
        CDrawMode drawMode = kAliasing;
        CFontRef font = nullptr;
        CCoord fontSize = 12;
        int32_t fontStyle = 0;
    };

    void flushPolyline();
    bool integral() const { return (state.drawMode & kNonIntegralMode) == 0; }
    void applyShapeAntialias();
    void applySource(const CColor& c);
    void applyFont(bool antialias);
    CPoint alignPoint(const CPoint& p) const;

    cairo_t* cr;
    double scaleFactor;
    State state;
    std::vector<State> stack;
    CPoint pen;
    bool polylineOpen = false;
};

} // namespace VSTGUI
