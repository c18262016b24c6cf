#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rv {

FolderLock::Result FolderLock::Take(const std::string& dir, std::string& detail, const char* name) {
    Release();
    detail.clear();
    const std::string path = dir + "/" + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        detail = std::string(std::strerror(errno)) + ": " + path;
        return Result::NotPossible;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            // The holder wrote its process id when it took the lock.
            char buf[32] = {};
            const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            std::string pid;
            for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) pid.push_back(buf[i]);
            detail = pid.empty() ? "another process" : "process " + pid;
            ::close(fd);
            return Result::HeldByAnother;
        }
        detail = std::string(std::strerror(err)) + ": " + path;
        ::close(fd);
        return Result::NotPossible;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    fd_ = fd;
    return Result::Taken;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // lets go of the lock
    fd_ = -1;
}

}  // namespace rv
