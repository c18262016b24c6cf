#pragma once
// Asserts for a programmer's mistake (a stale handle used, a call out of order): they stay on in
// every build, write the message and where it was raised to the debug log, and abort, so the crash
// report and the log both say what went wrong. Runtime failures (a missing file, a damaged store)
// are logged and handled instead, never asserted.

namespace rv {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace rv

#define RV_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::rv::AssertFailed(#condition, message, __FILE__, __LINE__))
