#pragma once
// A program started by a test: its standard output and error go to files, and it can be signalled,
// waited for (killed when it overstays) and read afterwards.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace rv::test {

class TempDir;

class ChildProcess {
public:
    /// Starts argv[0] with `argv`, the environment changed by `env` ("NAME=value"; "NAME=" with
    /// nothing after removes NAME).
    explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    void Signal(int sig);
    /// Waits until it ends or `seconds` pass (then kills it). The exit status, or 128 + the signal
    /// that ended it, or -1 when it had to be killed.
    int Wait(double seconds);
    /// True once a line of standard error or output contains `text` (waiting up to `seconds`).
    bool WaitForOutput(const std::string& text, double seconds);
    std::string Out() const;
    std::string Err() const;

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::unique_ptr<TempDir> files_;
};

}  // namespace rv::test
