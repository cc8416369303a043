// An X server of the test's own: Xvfb with one screen of a given size and density, for tests that need
// a screen other than the shared test display's. Started without a shell, stopped by its pid when the
// object goes.
#pragma once

#include <X11/Xlib.h>
#include <string>
#include <sys/types.h>

namespace x11test {

class XvfbServer {
public:
    // Waits until the server takes connections (at most a few seconds).
    XvfbServer(int width, int height, int dotsPerInch);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False when Xvfb could not be started.
    bool running() const { return display != nullptr; }
    // The display name, such as ":12".
    const std::string& name() const { return displayName; }
    // A connection of the test's own to it.
    Display* connection() const { return display; }
    // Puts the text into the server's resource database (the root window's RESOURCE_MANAGER property),
    // as xrdb does, for the connections opened from now on; an empty text removes the property.
    void setResources(const std::string& text);

private:
    pid_t pid = -1;
    std::string displayName;
    Display* display = nullptr;
};

} // namespace x11test
