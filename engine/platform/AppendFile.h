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
/// Appends one whole `line` (ending in a line feed) to `path`: it starts on a fresh line even when the
/// file ends in the middle of one (an earlier write cut short, by a full disk or a kill), and a write
/// cut short is taken back, so no half line stays for the next line to run into.
[[nodiscard]] AppendResult AppendLineToFile(const std::string& path, std::string_view line);

}  // namespace rv
