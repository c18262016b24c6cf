#include "engine/platform/MessageWindow.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace rv {

bool ShowMessageWindow(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0) return true;
    RV_LOG_INFO("PLATFORM", "no window for the message: %s", SDL_GetError());
    return false;
}

}  // namespace rv
