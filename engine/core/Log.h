#pragma once
// The debug log: every line goes to standard error and, once a data folder is set, to its log.txt.
// Lines carry a module prefix ("STORE: ...") so a reader can tell who spoke.
#include <cstdarg>
#include <string>

namespace rv::log {

enum class Level { Debug, Info, Warning, Error };

/// Starts writing to `path` as well (created readable by the owner only). Empty closes the file.
void SetFile(const std::string& path);
/// Lines below this level are dropped (default Info; Debug under ROVANTA_DEBUG=1).
void SetMinLevel(Level level);
/// When false nothing goes to standard error (the file still gets every line).
void SetEchoToStderr(bool echo);

void Write(Level level, const char* module, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void WriteV(Level level, const char* module, const char* fmt, va_list args);

/// Counts lines at Warning or above since start or the last reset; tests use it to catch noise.
int ProblemCount();
void ResetProblemCount();

}  // namespace rv::log

#define RV_LOG_DEBUG(module, ...) ::rv::log::Write(::rv::log::Level::Debug, module, __VA_ARGS__)
#define RV_LOG_INFO(module, ...) ::rv::log::Write(::rv::log::Level::Info, module, __VA_ARGS__)
#define RV_LOG_WARN(module, ...) ::rv::log::Write(::rv::log::Level::Warning, module, __VA_ARGS__)
#define RV_LOG_ERROR(module, ...) ::rv::log::Write(::rv::log::Level::Error, module, __VA_ARGS__)
