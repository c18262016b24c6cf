#pragma once
// Sharing a text. On the desktop the text goes to the clipboard and a short notice says so; the
// notice is drawn by the UI, which plugs itself in with SetNotice.
#include <functional>
#include <string>

namespace rovanta {

class ShareSheet {
public:
    ShareSheet() = delete;
    /// What the notice says.
    static constexpr const char* kCopiedNotice = "Copied to the clipboard";

    /// Shares `text` (no subject, title, file or target app).
    static void Share(const std::string& text);
    /// Shows a short notice with the given message; set by the UI, empty removes it.
    static void SetNotice(std::function<void(const std::string& message)> show);
};

}  // namespace rovanta
