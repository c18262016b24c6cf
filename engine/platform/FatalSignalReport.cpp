#include "engine/platform/FatalSignalReport.h"

#include <cerrno>

#ifdef __EMSCRIPTEN__
namespace rv {
// A browser delivers no signals: a crash there stops the page's module and shows in its console.
bool FatalSignalReport::Available() { return false; }
FatalSignalReport::Status FatalSignalReport::Install(const std::string&, const std::string&) {
    return {false, ENOSYS, "no fatal signals in a browser"};
}
void FatalSignalReport::Uninstall() {}
}  // namespace rv
#else
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ctime>

namespace rv {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);
// Frames of the backtrace kept in a report.
constexpr int kMaxFrames = 64;
// Own stack for the handler, so a crash by stack overflow can still be reported.
constexpr size_t kAltStackBytes = 64 * 1024;

// Everything the handler touches is made before any crash: it may not allocate.
char gPath[4096];
char gTitle[128];
struct sigaction gPrevious[kSignalCount];
bool gInstalled = false;
alignas(16) char gAltStack[kAltStackBytes];
volatile sig_atomic_t gHandling = 0;

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGABRT: return "SIGABRT (aborted)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGILL: return "SIGILL (illegal instruction)";
    }
    return "unknown signal";
}

void WriteText(int fd, const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            return;
        }
        s += w;
        n -= size_t(w);
    }
}

void WriteNumber(int fd, long long v) {
    char buf[24];
    char* p = buf + sizeof buf;
    *--p = '\0';
    const bool negative = v < 0;
    unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *--p = '-';
    WriteText(fd, p);
}

void WriteHex(int fd, uintptr_t v) {
    char buf[2 + 2 * sizeof v + 1];
    char* p = buf + sizeof buf;
    *--p = '\0';
    do {
        *--p = "0123456789abcdef"[v & 0xF];
        v >>= 4;
    } while (v);
    *--p = 'x';
    *--p = '0';
    WriteText(fd, p);
}

// Only async-signal-safe calls from here on: open, write, close, time, sigaction, raise, and
// backtrace (loaded before any crash) with backtrace_symbols_fd, which writes without allocating.
void OnFatalSignal(int sig, siginfo_t* info, void*) {
    if (!gHandling) {
        gHandling = 1;
        const int fd = ::open(gPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            WriteText(fd, gTitle);
            WriteText(fd, "\nsignal: ");
            WriteNumber(fd, sig);
            WriteText(fd, " ");
            WriteText(fd, SignalName(sig));
            if (sig != SIGABRT && info) {  // the faulting address; an abort has none
                WriteText(fd, "\naddress: ");
                WriteHex(fd, reinterpret_cast<uintptr_t>(info->si_addr));
            }
            WriteText(fd, "\ntime: ");
            WriteNumber(fd, static_cast<long long>(::time(nullptr)));
            WriteText(fd, "\nbacktrace:\n");
            void* frames[kMaxFrames];
            const int n = ::backtrace(frames, kMaxFrames);
            ::backtrace_symbols_fd(frames, n, fd);
            ::close(fd);
        }
    }
    // Back to what was there before (normally the default action), and die of the same signal.
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig) ::sigaction(sig, &gPrevious[i], nullptr);
    ::raise(sig);
}

FatalSignalReport::Status Failed(int code, const char* reason) { return {false, code, reason}; }

}  // namespace

bool FatalSignalReport::Available() { return true; }

FatalSignalReport::Status FatalSignalReport::Install(const std::string& reportPath, const std::string& title) {
    if (gInstalled) Uninstall();
    if (reportPath.empty() || reportPath.size() >= sizeof gPath) return Failed(EINVAL, "report path unusable");
    if (title.size() >= sizeof gTitle) return Failed(EINVAL, "report title too long");
    std::memcpy(gPath, reportPath.c_str(), reportPath.size() + 1);
    std::memcpy(gTitle, title.c_str(), title.size() + 1);

    // The first backtrace loads the unwinder, which allocates: do it now, not inside the handler.
    void* warm[2];
    ::backtrace(warm, 2);

    stack_t ss{};
    ss.ss_sp = gAltStack;
    ss.ss_size = sizeof gAltStack;
    if (::sigaltstack(&ss, nullptr) != 0) return Failed(errno, std::strerror(errno));
    struct sigaction sa {};
    sa.sa_sigaction = OnFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        if (::sigaction(kSignals[i], &sa, &gPrevious[i]) != 0) {
            const int err = errno;
            for (int j = 0; j < i; ++j) ::sigaction(kSignals[j], &gPrevious[j], nullptr);
            return Failed(err, std::strerror(err));
        }
    }
    gHandling = 0;
    gInstalled = true;
    return {true, 0, {}};
}

void FatalSignalReport::Uninstall() {
    if (!gInstalled) return;
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    gInstalled = false;
}

}  // namespace rv
#endif
