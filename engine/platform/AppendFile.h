#pragma once
// Appending to the small files kept beside the progress (analytics lines and the like).
#include <string>
#include <string_view>

namespace rv {

/// What an append gave: `ok`, or the reason it failed as the system words it.
struct AppendResult {
    bool ok = false;
    std::string error;
};

/// Appends `bytes` to `path` in a single write, so lines appended by two processes never interleave.
/// A missing file is created readable by its owner only.
[[nodiscard]] AppendResult AppendToFile(const std::string& path, std::string_view bytes);

}  // namespace rv
