#include "game/services/LeaderboardScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/BackKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBind.h"
#include "game/core/Constants.h"
#include "game/core/Palette.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/services/LocalLeaderboard.h"
#include "game/services/SocialBox.h"

namespace rovanta {
namespace {

// Ink for the dimmer and the window, cloud for text, tangerine for buttons.
constexpr rv::Color kDim = look::kInk.WithAlpha(0.6f);
constexpr rv::Color kWindow = look::kInk.WithAlpha(0.95f);
constexpr rv::Color kText = look::kCloud;
constexpr rv::Color kButton = look::kTangerine;
// Window size on the 1920 x 1080 layout.
constexpr rv::Vec2 kWindowSize{900, 620};

rv::Handle<LeaderboardScreen> gOpen;

rv::GameObject& UiObject(rv::World& world, const char* name, rv::GameObject* parent) {
    rv::GameObject& go = world.CreateObject(name, parent);
    go.AddComponent<rv::RectTransform>();
    return go;
}

rv::Label& AddLabel(rv::World& world, const char* name, rv::GameObject& parent, const std::string& text, int size,
                    rv::Vec2 pos, rv::Vec2 box) {
    rv::GameObject& go = UiObject(world, name, &parent);
    go.GetComponent<rv::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
    auto& label = go.AddComponent<rv::Label>(text, size, kText);
    label.align = rv::TextAlign::Center;
    label.verticalAlign = rv::TextVerticalAlign::Middle;
    label.bestFit = true;
    return label;
}

}  // namespace

std::string LeaderboardScreen::RowText(const std::string& modeName, std::optional<int64_t> best) {
    return modeName + ": " + (best ? std::to_string(*best) : std::string("-"));
}

LeaderboardScreen* LeaderboardScreen::Current() { return gOpen.Get(); }

LeaderboardScreen& LeaderboardScreen::Open(rv::World& world) {
    if (LeaderboardScreen* open = gOpen.Get()) {
        open->Refresh();
        return *open;
    }
    rv::GameObject& root = UiObject(world, "LeaderboardCanvas", nullptr);
    root.AddComponent<rv::Canvas>().sortingOrder = kSortingOrder;

    // The dimmer covers the screen and takes every touch, so nothing behind reacts while it is open.
    rv::GameObject& dim = UiObject(world, "Dim", &root);
    dim.GetComponent<rv::RectTransform>()->Stretch();
    dim.AddComponent<rv::Image>(nullptr, kDim);

    rv::GameObject& window = UiObject(world, "Window", &root);
    window.GetComponent<rv::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kWindowSize);
    window.AddComponent<rv::Image>(nullptr, kWindow);

    rv::Label& title = AddLabel(world, "Title", window, "", 64, {0, 220}, {800, 90});
    LeaderboardScreen& screen = root.AddComponent<LeaderboardScreen>();
    screen.titleLabel = &title;
    screen.driveRowLabel = &AddLabel(world, "DriveRow", window, "", 52, {0, 80}, {760, 80});
    screen.ferryRowLabel = &AddLabel(world, "FerryRow", window, "", 52, {0, -20}, {760, 80});

    rv::GameObject& close = UiObject(world, "CloseButton", &window);
    close.GetComponent<rv::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -210}, {320, 110});
    close.AddComponent<rv::Image>(nullptr, kButton);
    auto& button = close.AddComponent<rv::Button>();
    screen.closeLabel = &AddLabel(world, "Text", close, "", 48, {0, 0}, {280, 90});
    rv::Bind(button.onClick, screen, &LeaderboardScreen::Close);
    // The back key closes the screen before anything beneath it.
    auto& backKey = root.AddComponent<rv::BackKeyHandler>();
    backKey.layer = Constants::kBackKeyLayerLeaderboard;
    rv::Handle<LeaderboardScreen> self = &screen;
    backKey.onBack = [self] {
        if (!self) return false;
        self->Close();
        return true;
    };

    screen.Refresh();
    gOpen = &screen;
    return screen;
}

void LeaderboardScreen::Refresh() {
    driveBest = LocalLeaderboard::BestScore(SocialBox::GetLeaderboardId(true));
    ferryBest = LocalLeaderboard::BestScore(SocialBox::GetLeaderboardId(false));
    Update();
}

void LeaderboardScreen::Update() {
    if (rv::Label* l = titleLabel.Get()) l->SetText(Utilities::LocalizedString(TextKeys::kLeaderboardScreenTitle));
    if (rv::Label* l = closeLabel.Get()) l->SetText(Utilities::LocalizedString(TextKeys::kCloseButton));
    if (rv::Label* l = driveRowLabel.Get())
        l->SetText(RowText(Utilities::LocalizedString(TextKeys::kDriveTitle), driveBest));
    if (rv::Label* l = ferryRowLabel.Get())
        l->SetText(RowText(Utilities::LocalizedString(TextKeys::kFerryTitle), ferryBest));
}

void LeaderboardScreen::Close() { gameObject().world().Destroy(gameObject()); }

void LeaderboardScreen::RemapReferences(const rv::CloneMap& map) {
    titleLabel = map.Remap(titleLabel);
    closeLabel = map.Remap(closeLabel);
    driveRowLabel = map.Remap(driveRowLabel);
    ferryRowLabel = map.Remap(ferryRowLabel);
}

}  // namespace rovanta
