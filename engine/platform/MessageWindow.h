#pragma once
// A message for the player when the game itself cannot start (another copy holds the data folder):
// a small window of its own with the text and an OK button, drawn by the engine's own UI, so it shows
// wherever the game's window would.
#include <string>

namespace rv {

class World;

/// Shows `text` in a window titled `title` until the player presses OK or closes the window (at most
/// `seconds`). False when no window can be opened (no display); the caller says it on standard
/// error as well.
bool ShowMessageWindow(const std::string& title, const std::string& text, float seconds = 120);

/// The window's scene: `text` above an OK button that quits. Its canvas always shows the whole
/// 1920 x 1080 layout, so the text keeps its room in a window of any shape.
void BuildMessageScene(World& w, const std::string& text);

}  // namespace rv
