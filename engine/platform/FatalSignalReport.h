#pragma once
// A short report written when the process dies of a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGBUS,
// SIGILL): a title line, the signal, the faulting address, the time and a backtrace. The signal then
// takes its course, so the system still sees the crash.
#include <string>

namespace rv {

class FatalSignalReport {
public:
    /// What an install gave: `ok`, or the system's status (an errno value) and its wording.
    struct Status {
        bool ok = false;
        int code = 0;
        std::string reason;
    };

    FatalSignalReport() = delete;
    /// False where the platform has no fatal signals to catch (a browser shows a crash in its console).
    [[nodiscard]] static bool Available();
    /// Installs the handlers, writing to `reportPath` (created owner-only) with `title` (at most 127
    /// bytes) as the first line. Installing again replaces the earlier report. Checks what the handler
    /// needs first: a path that fits, its own stack, the handlers.
    [[nodiscard]] static Status Install(const std::string& reportPath, const std::string& title);
    /// Puts the previous handlers back.
    static void Uninstall();
};

}  // namespace rv
