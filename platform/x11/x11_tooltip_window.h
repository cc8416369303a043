// A tooltip: a small override-redirect window below the hovered view, on the editor's connection,
// so that it may stick out of the editor's window. Drawn by the kit; redrawn on exposure.
#pragma once

#include <X11/Xlib.h>
#include <memory>
#include <string>

namespace VSTGUI {

class X11ImageCopier;

class X11TooltipWindow {
public:
    X11TooltipWindow(Display* display, int screen);
    ~X11TooltipWindow();
    X11TooltipWindow(const X11TooltipWindow&) = delete;
    X11TooltipWindow& operator=(const X11TooltipWindow&) = delete;

    // Shows the text with its top-left corner at the root position (moved to stay on the screen).
    void show(const std::string& text, int rootX, int rootY);
    void hide();
    bool isShown() const { return shown; }
    Window window() const { return win; }
    const std::string& text() const { return shownText; }

    // Exposure of the tooltip window; true when the event was for it.
    bool handleEvent(const XEvent& event);

private:
    void paint();

    Display* display;
    int screen;
    Window win = None;
    std::unique_ptr<X11ImageCopier> copier;
    std::string shownText;
    int width = 0;
    int height = 0;
    bool shown = false;
};

} // namespace VSTGUI
