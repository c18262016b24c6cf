#include "engine/core/Assert.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace rv {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    // Standard error always hears of it, even where the log keeps quiet there (tests).
    log::SetEchoToStderr(true);
    RV_LOG_ERROR("ASSERT", "%s (%s failed at %s:%d)", message, condition, file, line);
    std::abort();
}

}  // namespace rv
