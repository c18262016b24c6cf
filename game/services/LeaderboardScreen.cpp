#include "game/services/LeaderboardScreen.h"

#include <algorithm>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/BackKey.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBind.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Constants.h"
#include "game/core/Palette.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/services/SocialBox.h"
#include "game/widgets/LocalizedText.h"
#include "game/widgets/ScreenLook.h"

namespace rovanta {
namespace {

using rv::Vec2;

// The card on a landscape screen: a title, the two modes side by side, the close button. On a
// portrait one the modes stand one above the other on a card as tall as the screen, which covers
// the game-over panel raised into the sky with its ribbon. Canvas units.
constexpr Vec2 kLandscapeCard{1360, 940};
constexpr Vec2 kPortraitCard{1000, 1400};
// Room kept between the card and the screen's edges.
constexpr float kScreenMargin = 40;
// A column: the header above its rows, kRowPitch apart, 600 wide; it reaches kColumnTop above its
// centre and kColumnBottom below.
constexpr float kColumnWidth = 600;
constexpr float kHeaderY = 190;
constexpr float kFirstRowY = 110;
constexpr float kRowPitch = 75;
constexpr Vec2 kRowSize{580, 66};
constexpr float kColumnTop = kHeaderY + 40;
constexpr float kColumnBottom = kFirstRowY - kRowPitch * 4 - kRowSize.y * 0.5f;
// On a portrait card, which has the height, the lists are drawn larger.
constexpr float kPortraitColumnScale = 1.25f;
// The title's row at the card's top and the close button's at its foot.
constexpr float kTitleRow = 170;
constexpr float kCloseRow = 200;
// How long the dimmer takes to come and go: as long as the card's pop in and exit.
constexpr float kFadeSeconds = 0.2f;
// Shown for a best that was kept before runs had their day.
constexpr const char* kNoDate = "\xE2\x80\x93";

constexpr rv::Color kRankInk = look::kInk.WithAlpha(0.5f);
constexpr rv::Color kDateInk = look::kInk.WithAlpha(0.65f);
// Every other row lies on a light band, so a score is easy to follow to its day; the latest run's
// row on a band of sunshine.
constexpr rv::Color kRowBand = look::kHaze.WithAlpha(0.7f);
constexpr rv::Color kLatestRowBand = look::kSun.WithAlpha(0.45f);

rv::Color RowBand(size_t row, bool latest) {
    if (latest) return kLatestRowBand;
    return row % 2 == 0 ? kRowBand : rv::Color::Clear();
}

rv::Handle<LeaderboardScreen> gOpen;

rv::Label& Text(rv::GameObject& parent, const char* name, int size, Vec2 pos, Vec2 box, rv::Color color, bool bold) {
    rv::Label& label = rv::UiFactory::Text(parent, name, "", size, {0.5f, 0.5f}, pos, box, color);
    label.bold = bold;
    label.wrap = false;
    label.bestFit = true;
    label.minFontSize = size / 2;
    label.verticalAlign = rv::TextVerticalAlign::Middle;
    return label;
}

LeaderboardScreen::Column BuildColumn(rv::GameObject& card, const char* name) {
    LeaderboardScreen::Column c;
    rv::GameObject& root = rv::UiFactory::Rect(card, name, {0.5f, 0.5f}, {0, 0}, {kColumnWidth, 460});
    c.root = &root;
    c.header = &Text(root, "Header", 60, {0, kHeaderY}, {kColumnWidth, 80}, look::kInk, true);
    rv::Image& rule = rv::UiFactory::Picture(root, "Rule", nullptr, {0.5f, 0.5f}, {0, kHeaderY - 42}, {160, 8},
                                             look::kTangerine);
    rule.raycastTarget = false;
    for (int i = 0; i < LeaderboardScreen::kRows; ++i) {
        const std::string rowName = "Row" + std::to_string(i + 1);
        rv::Image& band = rv::UiFactory::Picture(root, rowName, nullptr, {0.5f, 0.5f},
                                                 {0, kFirstRowY - kRowPitch * float(i)}, kRowSize,
                                                 RowBand(size_t(i), false));
        band.raycastTarget = false;
        LeaderboardScreen::Column::Row& row = c.rows[size_t(i)];
        row.root = &band.gameObject();
        row.rank = &Text(band.gameObject(), "Rank", 44, {0, 0}, {70, 60}, kRankInk, true);
        row.score = &Text(band.gameObject(), "Score", 50, {0, 0}, {200, 62}, look::kInk, true);
        row.date = &Text(band.gameObject(), "Date", 42, {0, 0}, {270, 60}, kDateInk, false);
    }
    c.empty = &Text(root, "Empty", 46, {0, kFirstRowY - kRowPitch * 2}, {kColumnWidth - 40, 120}, kDateInk, false);
    return c;
}

void Place(rv::GameObject* go, Vec2 pos) {
    if (go)
        if (auto* rt = go->GetComponent<rv::RectTransform>()) rt->SetAnchoredPosition(pos);
}

void PlaceLabel(const rv::Handle<rv::Label>& l, float x, rv::TextAlign align) {
    if (rv::Label* label = l.Get()) {
        label->align = align;
        if (auto* rt = label->gameObject().GetComponent<rv::RectTransform>()) rt->SetAnchoredPosition({x, 0});
    }
}

}  // namespace

std::string LeaderboardScreen::DateText(const std::string& pattern, std::optional<int64_t> utcSeconds) {
    if (!utcSeconds) return kNoDate;
    const std::time_t t = std::time_t(*utcSeconds);
    // The main thread is the only caller, so the shared result of localtime is safe to read.
    const std::tm* local = std::localtime(&t);
    if (!local) return kNoDate;
    auto twoDigits = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    const std::pair<std::string, std::string> fields[] = {{"YYYY", std::to_string(local->tm_year + 1900)},
                                                          {"MM", twoDigits(local->tm_mon + 1)},
                                                          {"DD", twoDigits(local->tm_mday)}};
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        bool replaced = false;
        for (const auto& [field, value] : fields)
            if (pattern.compare(i, field.size(), field) == 0) {
                out += value;
                i += field.size();
                replaced = true;
                break;
            }
        if (!replaced) out += pattern[i++];
    }
    return out;
}

LeaderboardScreen* LeaderboardScreen::Current() { return gOpen.Get(); }

LeaderboardScreen& LeaderboardScreen::Open(rv::World& world) {
    if (LeaderboardScreen* open = gOpen.Get()) {
        open->Refresh();
        return *open;
    }
    rv::GameObject& root = rv::UiFactory::Canvas(world, "LeaderboardCanvas", kSortingOrder);

    // The dimmer covers the screen and takes every touch, so nothing behind reacts while it is open.
    rv::Image& dim = rv::UiFactory::Dim(root, look::kDim.WithAlpha(0), 400);
    rv::UiTweens::Fade(dim, look::kDim.a, kFadeSeconds);

    // The window is fitted to the screen; the card inside it pops in and out as the other cards do.
    rv::GameObject& window = rv::UiFactory::Rect(root, "Window", {0.5f, 0.5f}, {0, 0}, kLandscapeCard);
    rv::Image& card = rv::UiFactory::Picture(window, "Card", rv::Sprites::Load(look::kCardSprite), {0.5f, 0.5f}, {0, 0},
                                             kLandscapeCard);
    card.border = look::kCardBorder;
    card.gameObject().AddComponent<rv::CanvasGroup>();

    LeaderboardScreen& screen = root.AddComponent<LeaderboardScreen>();
    screen.dimGO = &dim.gameObject();
    screen.windowGO = &window;
    screen.cardGO = &card.gameObject();
    screen.titleLabel = &Text(card.gameObject(), "Title", 72, {0, 0}, {1100, 100}, look::kInk, true);
    screen.drive = BuildColumn(card.gameObject(), "DriveColumn");
    screen.ferry = BuildColumn(card.gameObject(), "FerryColumn");

    rv::Button& close = rv::UiFactory::ButtonWithImage(card.gameObject(), "CloseButton",
                                                       rv::Sprites::Load(look::kGreenButtonSprite), {0.5f, 0.5f},
                                                       {0, 0}, {340, 130});
    close.gameObject().AddComponent<rv::PressScale>(1.1f);
    screen.closeLabel = &Text(close.gameObject(), "Text", 54, {0, 6}, {300, 110}, look::kCloud, true);
    screen.closeLabel->align = rv::TextAlign::Center;
    rv::Bind(close.onClick, screen, &LeaderboardScreen::Close);

    // The back key closes the screen before anything beneath it.
    auto& backKey = root.AddComponent<rv::BackKeyHandler>();
    backKey.layer = Constants::kBackKeyLayerLeaderboard;
    rv::Handle<LeaderboardScreen> self = &screen;
    backKey.onBack = [self] {
        if (!self || gOpen.Get() != self.Get()) return false;
        self->Close();
        return true;
    };

    gOpen = &screen;
    screen.Refresh();
    Utilities::ShowModalCanvasWithAnimation(card.gameObject());
    return screen;
}

void LeaderboardScreen::Refresh() {
    drive.entries = LocalLeaderboard::BestRuns(SocialBox::GetLeaderboardId(true));
    ferry.entries = LocalLeaderboard::BestRuns(SocialBox::GetLeaderboardId(false));
    rowsStale_ = true;
    Update();
}

void LeaderboardScreen::ShowColumn(Column& column, const char* titleKey) {
    SetLocalizedText(column.header.Get(), titleKey);
    if (rv::Label* l = column.empty.Get()) {
        const bool none = column.entries.empty();
        if (l->gameObject().activeSelf() != none) l->gameObject().SetActive(none);
        SetLocalizedText(l, TextKeys::kLeaderboardNoRuns);
    }
}

void LeaderboardScreen::ShowRows(Column& column, const std::string& datePattern) {
    // The latest run on the list stands out, so a player finds the run just played.
    size_t latest = column.entries.size();
    for (size_t i = 0; i < column.entries.size(); ++i)
        if (column.entries[i].time &&
            (latest == column.entries.size() || *column.entries[i].time > *column.entries[latest].time))
            latest = i;
    for (size_t i = 0; i < column.rows.size(); ++i) {
        Column::Row& row = column.rows[i];
        const bool shown = i < column.entries.size();
        if (rv::GameObject* g = row.root.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
        if (!shown) continue;
        const LocalLeaderboard::Entry& e = column.entries[i];
        if (rv::Label* l = row.rank.Get()) l->SetText(std::to_string(i + 1));
        if (rv::Label* l = row.score.Get()) l->SetText(std::to_string(e.score));
        if (rv::Label* l = row.date.Get()) l->SetText(DateText(datePattern, e.time));
        if (rv::GameObject* g = row.root.Get())
            if (auto* band = g->GetComponent<rv::Image>()) band->color = RowBand(i, i == latest);
    }
}

void LeaderboardScreen::Update() {
    SetLocalizedText(titleLabel.Get(), TextKeys::kLeaderboardScreenTitle);
    SetLocalizedText(closeLabel.Get(), TextKeys::kCloseButton);
    ShowColumn(drive, TextKeys::kDriveTitle);
    ShowColumn(ferry, TextKeys::kFerryTitle);
    // The rows are written again only when the lists or the language's way of writing a day change.
    const std::string& pattern = Utilities::LocalizedString(TextKeys::kLeaderboardDateFormat);
    if (rowsStale_ || pattern != rowsDatePattern_) {
        ShowRows(drive, pattern);
        ShowRows(ferry, pattern);
        rowsDatePattern_ = pattern;
        rowsStale_ = false;
    }

    const rv::Canvas* canvas = gameObject().GetComponent<rv::Canvas>();
    const Vec2 size = canvas ? canvas->Size() : Vec2{1920, 1080};
    const bool rtl = IsRightToLeftLanguage();
    if (size != laidOutFor_ || rtl != laidOutRightToLeft_) Layout(size, rtl);
}

void LeaderboardScreen::Layout(Vec2 size, bool rightToLeft) {
    laidOutFor_ = size;
    laidOutRightToLeft_ = rightToLeft;
    const bool portrait = size.x < size.y * 1.2f;
    const Vec2 card = portrait ? Vec2{std::min(kPortraitCard.x, size.x - 2 * kScreenMargin),
                                      std::max(kPortraitCard.y, size.y - 2 * kScreenMargin)}
                               : kLandscapeCard;
    if (rv::GameObject* c = cardGO.Get()) c->GetComponent<rv::RectTransform>()->SetSizeDelta(card);
    if (rv::GameObject* w = windowGO.Get()) {
        w->GetComponent<rv::RectTransform>()->SetSizeDelta(card);
        // Smaller only where the screen is smaller than the card.
        const float fit = std::min(
            {1.0f, (size.x - 2 * kScreenMargin) / card.x, (size.y - 2 * kScreenMargin) / card.y});
        w->transform().SetLocalScale({fit, fit, 1});
    }
    const float halfHeight = card.y * 0.5f;
    if (rv::Label* title = titleLabel.Get()) Place(&title->gameObject(), {0, halfHeight - 85});
    if (rv::Label* caption = closeLabel.Get()) Place(caption->gameObject().parent(), {0, -halfHeight + 110});
    // Drive comes first in the reading direction: left, or on the right in a right-to-left language;
    // on a portrait screen it stands above Ferry.
    const float side = rightToLeft ? -1.0f : 1.0f;
    if (portrait) {
        // The two lists, larger on the card's whole width, share the height between the title and
        // the close button evenly.
        const float scale = std::min(kPortraitColumnScale, (card.x - 60) / kColumnWidth);
        const float top = halfHeight - kTitleRow, bottom = kCloseRow - halfHeight;
        const float column = (kColumnTop - kColumnBottom) * scale;
        const float gap = std::max(0.0f, (top - bottom - 2 * column) / 3);
        const float driveY = top - gap - kColumnTop * scale;
        Place(drive.root.Get(), {0, driveY});
        Place(ferry.root.Get(), {0, driveY - column - gap});
        for (Column* c : {&drive, &ferry})
            if (rv::GameObject* g = c->root.Get()) g->transform().SetLocalScale({scale, scale, 1});
    } else {
        Place(drive.root.Get(), {-330 * side, 40});
        Place(ferry.root.Get(), {330 * side, 40});
        for (Column* c : {&drive, &ferry})
            if (rv::GameObject* g = c->root.Get()) g->transform().SetLocalScale({1, 1, 1});
    }
    // A row reads rank, score, day from its start.
    for (Column* column : {&drive, &ferry})
        for (Column::Row& row : column->rows) {
            const rv::TextAlign start = rightToLeft ? rv::TextAlign::Right : rv::TextAlign::Left;
            const rv::TextAlign end = rightToLeft ? rv::TextAlign::Left : rv::TextAlign::Right;
            PlaceLabel(row.rank, -245 * side, rv::TextAlign::Center);
            PlaceLabel(row.score, -100 * side, start);
            PlaceLabel(row.date, 140 * side, end);
        }
}

void LeaderboardScreen::Close() {
    if (closing_) return;
    closing_ = true;
    if (gOpen.Get() == this) gOpen = {};
    if (rv::GameObject* d = dimGO.Get())
        if (auto* image = d->GetComponent<rv::Image>()) {
            image->raycastTarget = false;
            rv::UiTweens::Fade(*image, 0, kFadeSeconds);
        }
    if (rv::GameObject* c = cardGO.Get()) Utilities::DismissModalCanvasWithAnimation(*c);
    gameObject().world().Destroy(gameObject(), kFadeSeconds);
}

void LeaderboardScreen::RemapReferences(const rv::CloneMap& map) {
    for (Column* column : {&drive, &ferry}) {
        column->root = map.Remap(column->root);
        column->header = map.Remap(column->header);
        column->empty = map.Remap(column->empty);
        for (Column::Row& row : column->rows) {
            row.root = map.Remap(row.root);
            row.rank = map.Remap(row.rank);
            row.score = map.Remap(row.score);
            row.date = map.Remap(row.date);
        }
    }
    windowGO = map.Remap(windowGO);
    cardGO = map.Remap(cardGO);
    dimGO = map.Remap(dimGO);
    titleLabel = map.Remap(titleLabel);
    closeLabel = map.Remap(closeLabel);
}

}  // namespace rovanta
