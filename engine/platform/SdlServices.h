#pragma once
// The device services on SDL: gamepad rumble and the system clipboard, behind engine/input's
// Haptics and Clipboard. They act only once a window exists (SDL video is up); headless runs keep
// to the in-game clipboard and report no gamepad.
namespace rv {
/// Plugs SDL into Haptics and Clipboard. Safe to call before the window is made.
void InstallSdlServices();
/// Unplugs them and closes the gamepad they opened.
void UninstallSdlServices();
}  // namespace rv
