#include "game/services/ShareSheet.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Clipboard.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/services/ShareNotice.h"

namespace rovanta {
namespace {
std::function<void(const std::string&)>& Notice() {
    static std::function<void(const std::string&)> show;
    return show;
}
}  // namespace

void ShareSheet::Share(const std::string& text) {
    const bool system = rv::Clipboard::SetText(text);
    RV_LOG_INFO("SHARE", "text put on the %s clipboard (%zu bytes)", system ? "system" : "game's", text.size());
    const std::string& notice = Utilities::LocalizedString(TextKeys::kShareCopied);
    if (Notice())
        Notice()(notice);
    else if (rv::World* world = rv::World::CurrentOrNull())
        ShareNotice::Show(*world, notice);
}

void ShareSheet::SetNotice(std::function<void(const std::string& message)> show) { Notice() = std::move(show); }

}  // namespace rovanta
