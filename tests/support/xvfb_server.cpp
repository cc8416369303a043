/*
 * Starts a private Xvfb, learns from a pipe which display number it chose, and opens a connection
 * to it. Each failure returns early from the constructor and leaves the display null, which is how
 * callers tell that there is no server. The destructor undoes the steps in reverse, connection
 * first and then process.
 */
#include "xvfb_server.h"

#include <X11/Xatom.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace x11test {

XvfbServer::XvfbServer(int width, int height, int dotsPerInch) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // Only the write end goes to the server, which writes the number of the display it chose there.
    const int childFd = fcntl(fds[1], F_DUPFD, 10); // without close-on-exec
    const std::string fd = std::to_string(childFd);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string dpi = std::to_string(dotsPerInch);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd,          "-screen", "0",       screen,
                                     "-dpi", dpi,          "-nolisten", "tcp",     "-noreset"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn call
    // returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its messages would only clutter the test's output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (childFd >= 0) close(childFd);
    // With the parent's write ends closed, a server that exits early ends the pipe, and read
    // returns 0 instead of the loop waiting for the timeout.
    close(fds[1]);
    if (spawned != 0) {
        pid = -1;
        close(fds[0]);
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The timeout applies to each wait, not to the whole loop. The bytes "12" and a newline give
    // number "12" and the display name ":12".
    while (poll(&p, 1, 10000) > 0) {
        char c = 0;
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n') break;
        if (c >= '0' && c <= '9' && number.size() < 6) number += c;
    }
    close(fds[0]);
    if (number.empty()) return;
    displayName = ":" + number;
    display = XOpenDisplay(displayName.c_str());
}

XvfbServer::~XvfbServer() {
    // Must come before the kill: Xlib's default handling of a lost connection ends the whole
    // process.
    if (display) XCloseDisplay(display);
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        // Reaps the child so that no zombie remains, trying again when a signal interrupts the
        // wait.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void XvfbServer::setResources(const std::string& text) {
    if (!display) return;
    const Window root = RootWindow(display, 0);
    if (text.empty())
        XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
    else
        XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // Connections opened later read the property, so it has to be on the server by the time this
    // returns.
    XSync(display, False);
}

} // namespace x11test
