#pragma once
// The system clipboard. The text is always kept in Input (so headless runs and tests can read it);
// the platform layer, when it has a desktop, also puts it on the system clipboard.
#include <functional>
#include <string>

namespace rv {

class Clipboard {
public:
    Clipboard() = delete;
    /// Puts `text` on the clipboard. False when only the in-game copy could be kept.
    static bool SetText(const std::string& text);
    /// The text last put there.
    static const std::string& Text();

    using SetTextFn = std::function<bool(const std::string& text)>;
    /// Set by the platform layer; empty removes it.
    static void SetBackend(SetTextFn setText);
};

}  // namespace rv
