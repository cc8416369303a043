#include "platform/os/url_opener.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

const char* const kUrlOpenerProgram = "xdg-open";

namespace {

#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
// Unlike fork, _Fork runs none of the host's atfork handlers, which could take locks in the child.
pid_t forkQuietly() {
    return _Fork();
}
void closeInheritedFiles(posix_spawn_file_actions_t* actions) {
    posix_spawn_file_actions_addclosefrom_np(actions, 3);
}
#else
pid_t forkQuietly() {
    return fork();
}
void closeInheritedFiles(posix_spawn_file_actions_t*) {}
#endif

} // namespace

bool openUrl(const char* url) {
    if (url == nullptr || *url == '\0') return false;

    // Everything that allocates is prepared here: the intermediate child of a multi-threaded host may
    // only make async-signal-safe calls.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The host's signal mask and ignored signals (a host may ignore SIGCHLD or SIGPIPE) must not
    // reach the opener and the browser it starts.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    sigdelset(&allSignals, SIGKILL);
    sigdelset(&allSignals, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Nor should the host's open files (audio devices, sockets) stay open in a browser.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    closeInheritedFiles(&actions);
    char* const argv[] = {const_cast<char*>(kUrlOpenerProgram), const_cast<char*>(url), nullptr};

    const pid_t middle = forkQuietly();
    if (middle == 0) {
        // The intermediate child only starts the opener and leaves, so the opener is adopted by the
        // system and nothing of it is left for the host to reap.
        pid_t opener = 0;
        const int result = posix_spawnp(&opener, kUrlOpenerProgram, &actions, &attributes, argv, environ);
        _exit(result == 0 ? 0 : 127);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (middle < 0) return false;

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(middle, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // The host may reap every child itself (a SIGCHLD handler, or SIGCHLD ignored); the intermediate
    // child's answer is lost then, and the start is taken as done.
    if (waited < 0) return true;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
