/*
 * Shows a background bitmap with text lines over it and turns a mouse press into one of two tags
 * for the listener. setTags, addText and addLink fill the state that draw and handleClick later
 * read. A press goes from onMouseDown to handleClick, which settles the tag and the link index
 * before it calls valueChanged, so the listener can query both inside that call. Fonts and bitmaps
 * are held as bare pointers and have to stay alive while the panel can draw.
 */
#include "widgets/caboutview.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdrawcontext.h"

using namespace VSTGUI;

CAboutView::CAboutView(const CRect& size, IControlListener* listener, CBitmap* background)
    : CControl(size, listener, 0, background), bitmap(background) {}

CAboutView::CAboutView(const CAboutView& other)
    : CControl(other), bitmap(other.bitmap), closeTag(other.closeTag), linkTag(other.linkTag),
      lines(other.lines), clickedLinkIndex(other.clickedLinkIndex) {
    // The records sit behind unique_ptr and cannot be copied with the vector, so the copy gets
    // records of its own. Fonts and bitmaps remain the same pointers in both panels.
    for (const auto& link : other.links) links.push_back(std::make_unique<LinkRecord>(*link));
}

CAboutView::~CAboutView() = default;

void CAboutView::setTags(int64_t close, int64_t link) {
    closeTag = close;
    linkTag = link;
    setTag(static_cast<int32_t>(closeTag));
}

void CAboutView::addText(const char* text, CBmpFont* bitmapFont, const CRect& rect, const CColor& colour,
                         CFontRef font) {
    Line line;
    line.text = text ? text : "";
    line.bitmapFont = bitmapFont;
    line.rect = rect;
    line.colour = colour;
    line.font = font;
    lines.push_back(line);
}

void CAboutView::addLink(const CRect& rect, const char* text) {
    auto link = std::make_unique<LinkRecord>();
    link->area = rect;
    link->text = text ? text : "";
    links.push_back(std::move(link));
}

const char* CAboutView::getClickedLink() const {
    if (clickedLinkIndex < 0 || clickedLinkIndex >= static_cast<int64_t>(links.size())) return "";
    return links[static_cast<size_t>(clickedLinkIndex)]->text.c_str();
}

void CAboutView::handleClick(CPoint& where, const CButtonState& /*buttons*/) {
    // An earlier click may have left the link tag set, so start again from the close tag. The
    // clicked index is not reset: a listener has to look at the tag before it trusts the index.
    setTag(static_cast<int32_t>(closeTag));
    where.x -= size.left;
    where.y -= size.top;
    for (size_t i = 0; i < links.size(); ++i) {
        const CRect& a = links[i]->area;
        // With the view at left 100 and a link from 10 to 60, a press at x = 110 becomes 10 and
        // hits, while 160 becomes 60 and misses.
        if (where.x >= a.left && where.x < a.right && where.y >= a.top && where.y < a.bottom) {
            setTag(static_cast<int32_t>(linkTag));
            clickedLinkIndex = static_cast<int64_t>(i);
            break;
        }
    }
    if (listener) listener->valueChanged(this);
}

CMouseEventResult CAboutView::onMouseDown(CPoint& where, const CButtonState& buttons) {
    handleClick(where, CButtonState(buttons.getButtonState()));
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CAboutView::draw(CDrawContext* context) {
    if (bitmap) bitmap->draw(context, size, CPoint(0, 0), 1.f);
    for (const Line& line : lines) {
        const char* text = line.text.c_str();
        const bool underlined = text[0] == '&';
        if (underlined) ++text;
        CRect r = line.rect;
        r.offset(size.left, size.top);

        CFontRef savedFont = nullptr;
        CCoord savedSize = 0;
        if (line.font) {
            // The context may hold the only reference to its font: keep it until it is selected again.
            savedFont = context->getFont();
            savedSize = context->getFontSize();
            if (savedFont) savedFont->remember();
            context->setFont(line.font);
        }
        // Measured after the line's font is selected, because the width depends on the font in the
        // context.
        const CCoord width = context->getStringWidth(text);
        if (underlined) {
            const CColor frameColour = context->getFrameColor();
            context->setFrameColor(line.colour);
            context->drawLine(CPoint(r.left, r.bottom), CPoint(r.left + CCoord(int64_t(width)), r.bottom));
            context->setFrameColor(frameColour);
        }
        if (line.bitmapFont) {
            line.bitmapFont->drawString(text, context, r.getTopLeft(), r, 0);
        } else {
            const CColor fontColour = context->getFontColor();
            context->setFontColor(line.colour);
            context->drawString(text, r, kLeftText, true);
            context->setFontColor(fontColour);
        }
        if (savedFont) {
            context->setFont(savedFont, savedSize);
            // Balances the remember() above, now that the context has the font selected again.
            savedFont->forget();
        }
    }
    setDirty(false);
}
