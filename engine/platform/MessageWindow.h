#pragma once
// A message for the player before (or instead of) the game's own window: a small window of the
// system's with the text and an OK button.
#include <string>

namespace rv {

/// Shows `text` under `title` and waits until the player closes it. False when no window can be
/// shown (no display); the caller has said it on standard error as well.
bool ShowMessageWindow(const std::string& title, const std::string& text);

}  // namespace rv
