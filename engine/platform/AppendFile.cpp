#include "engine/platform/AppendFile.h"

#include <fcntl.h>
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

}  // namespace rv
