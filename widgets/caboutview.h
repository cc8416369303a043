// A passive panel for an about box: a background bitmap, text lines at fixed rectangles (each with its
// colour and optional fonts) and clickable link rectangles that carry a text. A click reports the close
// tag, or the link tag when it hit a link; getClickedLink then tells which. A line whose text begins with
// '&' is drawn without it and underlined.
#pragma once

#include "platform/gui/ccolor.h"
#include "platform/gui/ccontrol.h"
#include "platform/gui/cfont.h"
#include "widgets/cbmpfont.h"

#include <memory>
#include <string>
#include <vector>

class CAboutView : public VSTGUI::CControl {
public:
    struct LinkRecord {
        VSTGUI::CRect area; // relative to the view's top-left corner
        std::string text;
    };
    struct Line {
        std::string text;
        CBmpFont* bitmapFont = nullptr; // not owned; null draws with the context's fonts
        VSTGUI::CRect rect;             // relative to the view's top-left corner
        VSTGUI::CColor colour;
        VSTGUI::CFontRef font = nullptr; // not owned; null keeps the context's font
    };

    // The bitmap is also the kit background (which holds a reference); tag 0, both tags -1.
    CAboutView(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::CBitmap* bitmap);
    CAboutView(const CAboutView& other);
    ~CAboutView() override;

    // The bitmap drawn over the view (not owned); the kit background stays the constructor's.
    void setBitmap(VSTGUI::CBitmap* newBitmap) { bitmap = newBitmap; }
    // Stores both and makes the close tag the control's tag.
    void setTags(int64_t closeTag, int64_t linkTag);
    void addText(const char* text, CBmpFont* bitmapFont, const VSTGUI::CRect& rect, const VSTGUI::CColor& colour,
                 VSTGUI::CFontRef font);
    void addLink(const VSTGUI::CRect& rect, const char* text);
    // The text of the last link hit, or "" before any; valid as long as the panel.
    const char* getClickedLink() const;
    int64_t getClickedLinkIndex() const { return clickedLinkIndex; }
    int64_t getCloseTag() const { return closeTag; }
    int64_t getLinkTag() const { return linkTag; }

    // Makes the point relative to the view (the caller's point changes). The first link whose rectangle
    // holds it (left and top inside, right and bottom outside) sets the link tag and the clicked index;
    // otherwise the close tag stays. Then the listener is told.
    virtual void handleClick(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons);

    // The mouse-button bits go to handleClick; no moves or release are wanted.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI_TYPE_METHODS(CAboutView, VSTGUI::CControl)
    VSTGUI::CBaseObject* newCopy() const override { return new CAboutView(*this); }

protected:
    VSTGUI::CBitmap* bitmap; // not owned
    int64_t closeTag = -1;
    int64_t linkTag = -1;
    std::vector<std::unique_ptr<LinkRecord>> links; // records stay put while links are added
    std::vector<Line> lines;
    int64_t clickedLinkIndex = -1;
};
