#include "engine/platform/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// 0 for a mouse, 1 for a finger, 2 for a finger on Apple's devices. The main pointer decides: a
// laptop with a touch screen is still played with its keys and mouse. A browser without pointer
// media queries is asked whether it has touch points at all.
// The formatter would split JavaScript's === and put spaces into its pattern.
// clang-format off
EM_JS(int, rovanta_browser_pointer, (), {
    var finger = window.matchMedia && matchMedia('(pointer)').media === '(pointer)'
        ? matchMedia('(pointer: coarse)').matches
        : ('ontouchstart' in window) || navigator.maxTouchPoints > 0;
    if (!finger) return 0;
    var apple = /iPhone|iPad|iPod/.test(navigator.userAgent) ||
                (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);
    return apple ? 2 : 1;
});
// clang-format on
#endif

namespace rv::browser {

#ifdef __EMSCRIPTEN__
bool InBrowser() { return true; }

RuntimePlatform ControlsPlatform() {
    switch (rovanta_browser_pointer()) {
        case 2: return RuntimePlatform::IOS;
        case 1: return RuntimePlatform::Android;
        default: return RuntimePlatform::Desktop;
    }
}

void PersistDataFolder() { EM_ASM(if (Module.persistData) Module.persistData();); }
#else
bool InBrowser() { return false; }
RuntimePlatform ControlsPlatform() { return RuntimePlatform::Desktop; }
void PersistDataFolder() {}
#endif

}  // namespace rv::browser
