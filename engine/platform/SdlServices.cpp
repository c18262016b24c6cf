#include "engine/platform/SdlServices.h"

#include <SDL.h>

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Haptics.h"

namespace rv {
namespace {

SDL_GameController* gPad = nullptr;
bool gTriedControllers = false;

bool HasWindowSystem() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The first connected gamepad that can rumble, opened on first need and kept while it stays.
SDL_GameController* Pad() {
    if (gPad && !SDL_GameControllerGetAttached(gPad)) {
        SDL_GameControllerClose(gPad);
        gPad = nullptr;
    }
    if (gPad) return gPad;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (gTriedControllers) return nullptr;
        gTriedControllers = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            RV_LOG_INFO("HAPTICS", "no gamepad support: %s", SDL_GetError());
            return nullptr;
        }
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            gPad = c;
            RV_LOG_INFO("HAPTICS", "rumble on %s", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a gamepad");
            return gPad;
        }
        SDL_GameControllerClose(c);
    }
    return nullptr;
}

bool Rumble(float strength, int milliseconds) {
    if (!HasWindowSystem()) return false;
    SDL_GameController* pad = Pad();
    if (!pad) return false;
    const auto level = Uint16(strength * 0xFFFF);
    // Low and high frequency motors together; a light tap leans on the high one.
    return SDL_GameControllerRumble(pad, Uint16(level / 2), level, Uint32(milliseconds)) == 0;
}

bool SetClipboard(const std::string& text) {
    if (!HasWindowSystem()) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        RV_LOG_WARN("PLATFORM", "cannot set the clipboard: %s", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

void InstallSdlServices() {
    Haptics::SetBackend(Rumble);
    Clipboard::SetBackend(SetClipboard);
}

void UninstallSdlServices() {
    Haptics::SetBackend({});
    Clipboard::SetBackend({});
    if (gPad) SDL_GameControllerClose(gPad);
    gPad = nullptr;
    if (gTriedControllers && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gTriedControllers = false;
}

}  // namespace rv
