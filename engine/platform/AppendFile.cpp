#include "engine/platform/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rv {

AppendResult AppendToFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return {false, std::strerror(errno)};
    AppendResult result{true, {}};
    if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) result = {false, std::strerror(errno)};
    ::close(fd);
    return result;
}

AppendResult AppendLineToFile(const std::string& path, std::string_view line) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return {false, std::strerror(errno)};
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') bytes.push_back('\n');
    }
    bytes.append(line);
    if (bytes.empty() || bytes.back() != '\n') bytes.push_back('\n');
    AppendResult result{true, {}};
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n != ssize_t(bytes.size())) {
        result = {false, n < 0 ? std::strerror(errno) : "no room for the whole line"};
        if (n > 0) (void)!::ftruncate(fd, st.st_size);  // the part that was written goes again
    }
    ::close(fd);
    return result;
}

}  // namespace rv
