#pragma once
// Opening a web link in the user's default browser.

// The desktop's link opener, looked up on PATH.
extern const char* const kUrlOpenerProgram;

// Starts kUrlOpenerProgram with the link as its one argument, without a shell, and returns without
// waiting for it. The opener runs as a grandchild that is handed to the system at once, so it never
// becomes a zombie of the host and the host's SIGCHLD handling stays as it is. True when the opener
// was started; false for a null or empty link or when the opener cannot be started.
bool openUrl(const char* url);
