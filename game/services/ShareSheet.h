#pragma once
// Sharing a text. On the desktop the text goes to the clipboard and a short notice says so
// (ShareNotice, unless another is plugged in with SetNotice).
#include <functional>
#include <string>

namespace rovanta {

class ShareSheet {
public:
    ShareSheet() = delete;
    /// What the notice says.

    /// Shares `text` (no subject, title, file or target app).
    static void Share(const std::string& text);
    /// Another way to show the notice; empty goes back to ShareNotice.
    static void SetNotice(std::function<void(const std::string& message)> show);
};

}  // namespace rovanta
