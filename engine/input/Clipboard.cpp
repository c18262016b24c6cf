#include "engine/input/Clipboard.h"

#include "engine/input/Input.h"

namespace rv {
namespace {
Clipboard::SetTextFn& Backend() {
    static Clipboard::SetTextFn fn;
    return fn;
}
}  // namespace

bool Clipboard::SetText(const std::string& text) {
    Input::SetClipboardText(text);
    auto& fn = Backend();
    return fn && fn(text);
}

const std::string& Clipboard::Text() { return Input::ClipboardText(); }

void Clipboard::SetBackend(SetTextFn setText) { Backend() = std::move(setText); }

}  // namespace rv
