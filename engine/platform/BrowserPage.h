#pragma once
// What the game asks of the browser page it runs in. Outside a browser each answer is the desktop's
// and each request does nothing, so callers need no conditions of their own.
#include "engine/input/Input.h"

namespace rv::browser {

/// True inside a browser.
bool InBrowser();
/// The platform whose controls suit this browser: a phone or tablet, whose main pointer is a finger,
/// plays with the phone controls (iOS on Apple's devices, Android elsewhere); a browser with a mouse
/// plays with keys and mouse (Desktop). Desktop outside a browser.
RuntimePlatform ControlsPlatform();
/// Asks the page to copy the data folder into the browser's storage once this frame is over; any
/// number of asks in one frame make one copy.
void PersistDataFolder();

}  // namespace rv::browser
