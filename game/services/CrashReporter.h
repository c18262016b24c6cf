#pragma once
// The crash reporter: when the game dies of a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL)
// it writes a short report (the version, the signal, a backtrace) to crash.txt in the data folder, then lets
// the signal take its course, so the system still sees the crash.
#include <string>

namespace rovanta {

class CrashReporter {
public:
    CrashReporter() = delete;
    /// Installs the handler, writing to `reportPath` (owner-only). Checks what the handler needs
    /// (a path that fits, its own stack, the handlers); on failure writes an error with the status to
    /// the debug log and returns false.
    static bool Initialize(const std::string& reportPath);
    /// Puts the previous handlers back.
    static void Shutdown();
};

}  // namespace rovanta
