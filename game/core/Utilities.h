/*
 * Gives the game one class through which to reach saved progress, shop lists, texts, panels and
 * platform calls, and keeps the values they share between scenes. Control runs both ways: the
 * catalogue and localization functions called from here read and write this class's own state, so
 * that state is part of how they work. The catalogue's update calls return nothing and leave their
 * answer in a field, so the call has to come before the read, and again after coins or purchases
 * change. Texts take the other route: a lookup fills a cache held here and hands out a reference
 * into it.
 */
#pragma once
// The game's static service: the game-wide state that outlives scenes, and the functions every screen
// shares. Each function forwards to the module that does the work (progress store, catalogues,
// localization, panels, platform services, each in its folder under game/core); the state is one
// GameWideState. Nothing makes an instance. Tests reset everything with ResetProcessStateForTests().
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"
#include "game/core/GameWideState.h"
#include "game/core/LiveList.h"
#include "game/core/catalogue/Catalogues.h"
#include "game/core/localization/Localization.h"
#include "game/core/panels/ModalPanels.h"
#include "game/core/platform/PlatformServices.h"
#include "game/core/progress/ProgressStore.h"

namespace rovanta {

// The reference members are second names for fields inside `state`, so a write through either name
// is seen through both. ResetForTests assigns a fresh value over the same object, which keeps
// these references bound. Holding the state in an object that is replaced instead would leave them
// pointing at the old one.
class Utilities {
public:
    Utilities() = delete;

    // --- Game-wide state (start-of-process values in GameWideState) ---------------------------
    static inline GameWideState state;
    // Writing this alone does not touch the time scale. DoPause and DoContinue change the two
    // together and also stop a running ramp, so a pause or resume goes through them.
    static inline GameState& currentGameState = state.currentGameState;
    static inline HopperState& currentHopperState = state.currentHopperState;
    static inline float& lastPerkTimeDurationRemain = state.lastPerkTimeDurationRemain;
    static inline bool& isCoinX2 = state.isCoinX2;
    static inline float& x2CoinPerkTimeDurationRemain = state.x2CoinPerkTimeDurationRemain;
    static inline GameMode& currentGameMode = state.currentGameMode;
    static inline TutorialState& currentTutorialState = state.currentTutorialState;
    static inline LiveList& coins = state.coins;
    static inline LiveList& perks = state.perks;
    static inline LiveList& bubbles = state.bubbles;
    static inline rv::Vec2& hopperStartPos = state.hopperStartPos;
    static inline rv::Vec3& vehicleLastPos = state.vehicleLastPos;
    static inline HapticFeedback*& hapticFeedback = state.hapticFeedback;
    static inline bool& isSkipUseHeadphonesPanel = state.isSkipUseHeadphonesPanel;
    // GetRandomSkin stores each key it returns here and compares the next pick with it. While it
    // holds no value, the first pick stands as drawn.
    static inline std::optional<std::string>& lastRandomSkinKey = state.lastRandomSkinKey;
    // A snapshot from the last UpdateIsAbilityToBuySomething call; reading it computes nothing.
    static inline bool& lastIsAbilityToBuy = state.lastIsAbilityToBuy;
    static inline int& lastUnlockedFactsCount = state.lastUnlockedFactsCount;
    static inline int& lastUnlockedSkinsCount = state.lastUnlockedSkinsCount;
    static inline std::optional<std::string>& giftPrizeNotice = state.giftPrizeNotice;
    // Filled by LocalizedString, one table per language code, and only with tables that hold at
    // least one text. The references that function returns can point into these tables: adding a
    // language leaves them valid, while clearing or resetting the map ends them.
    static inline std::map<std::string, LocalizationTable, std::less<>>& allLocalizationData = state
                                                                                                   .allLocalizationData;
    /// Language code to display name, in ascending code order.
    static const std::map<std::string, std::string> allLanguages;

    /// Every member back to its start-of-process value (tests).
    static void ResetForTests();

    // --- Pause and screen ------------------------------------------------------------------------
    /// Paused state and time scale 0 (stops a continue ramp still running).
    static void DoPause();
    /// In-game state at once; the time scale ramps back to 1 over 0.5 s of real time.
    static void DoContinue();
    /// The visible area in world units (width, height), from the main camera.
    static rv::Vec2 GetScreenSize();

    // --- Progress store (game/core/progress/ProgressStore.h) --------------------------------------
    static int GetCoinsCount() { return progress::GetCoinsCount(); }
    static void UpdateCoinsCount(int newValue) { progress::UpdateCoinsCount(newValue); }
    static int CoinsCountPlus(int amount) { return progress::CoinsCountPlus(amount); }
    static std::string GetCoinsCountString() { return progress::GetCoinsCountString(); }
    static std::string FormatCoins(int64_t value) { return progress::FormatCoins(value); }
    static int GetBestLocalScore() { return progress::GetBestLocalScore(); }
    static void UpdateBestLocalScore(int newScore) { progress::UpdateBestLocalScore(newScore); }
    static void UpdatePreviousSceneName(const std::string& name) { progress::UpdatePreviousSceneName(name); }
    static std::string GetPreviousSceneName() { return progress::GetPreviousSceneName(); }
    static void LoadPreviousScene() { progress::LoadPreviousScene(); }
    // The catalogue asks this for skins, facts and music alike, by key alone. A key used in two
    // lists would therefore show as bought in both.
    static bool IsPurchasedItemWithKey(const std::string& key) { return progress::IsPurchasedItemWithKey(key); }
    static void PurchaseInShop(const std::string& key) { progress::PurchaseInShop(key); }
    static bool BuyItemWithKey(const std::string& key, int price) { return progress::BuyItemWithKey(key, price); }
    static bool BuySkinWithKey(const std::string& key, int price) { return progress::BuySkinWithKey(key, price); }
    static std::string GetLastSelectedSkin() { return progress::GetLastSelectedSkin(); }
    static void UpdateLastSelectedSkin(const std::string& skinKey) { progress::UpdateLastSelectedSkin(skinKey); }
    static bool GetRandomSkinToggleState() { return progress::GetRandomSkinToggleState(); }
    static void UpdateRandomSkinState(bool isRandom) { progress::UpdateRandomSkinState(isRandom); }
    static std::string GetLastSelectedMusic() { return progress::GetLastSelectedMusic(); }
    static void UpdateLastSelectedMusic(const std::string& musicKey) { progress::UpdateLastSelectedMusic(musicKey); }
    static bool IsShowedMessage(const std::string& key) { return progress::IsShowedMessage(key); }
    static void UpdateIsShowedMessage(const std::string& key) { progress::UpdateIsShowedMessage(key); }
    static bool IsFirstLaunch() { return progress::IsFirstLaunch(); }
    static int64_t GetNextGiftTime() { return progress::GetNextGiftTime(); }
    static int64_t ResetGiftCountdown() { return progress::ResetGiftCountdown(); }
    static int64_t StartGiftSpin(int prize) { return progress::StartGiftSpin(prize); }
    static int GetPendingGiftPrize() { return progress::GetPendingGiftPrize(); }
    static void ClearPendingGiftPrizeWithNextSave() { progress::ClearPendingGiftPrizeWithNextSave(); }
    static void ClearPendingGiftPrize() { progress::ClearPendingGiftPrize(); }
    static std::string GetGiftCountdownString() { return progress::GetGiftCountdownString(); }
    static void DeleteAllKeys() { progress::DeleteAllKeys(); }
    static int64_t UtcNow() { return progress::UtcNow(); }
    static void SetUtcNowForTests(std::optional<int64_t> seconds) { progress::SetUtcNowForTests(seconds); }
    static constexpr int64_t kEarliestGiftTime = progress::kEarliestGiftTime;

    // --- Catalogues (game/core/catalogue/Catalogues.h) ---------------------------------------------
    static std::optional<std::vector<std::string>> LoadTextLinesFromFile(const std::string& filePath) {
        // The text after the last line feed counts as a line too: "a\nb\n" gives "a", "b" and "",
        // and an empty file gives one empty line. A carriage return stays at the end of its line.
        return catalogue::LoadTextLinesFromFile(filePath);
    }
    // Reads the list anew, so the bought marks are those of the moment of the call. A line such as
    // `red| +50 |Red` gives key "red", price 50 and title "Red"; a price of `50x` drops the line.
    // A missing list gives an empty vector.
    static std::vector<SkinModel> GetAllSkinModels() { return catalogue::GetAllSkinModels(); }
    static std::vector<FactModel> GetAllFactModels() { return catalogue::GetAllFactModels(); }
    // Needs four fields, since the song and its author stand apart; a line with three is left out.
    static std::vector<MusicModel> GetAllMusicModels() { return catalogue::GetAllMusicModels(); }
    // With three skins bought and the last one worn at index 2, drawing 2 again wraps round to
    // index 0. With fewer than two bought, the default key is returned without a draw.
    static std::string GetRandomSkin() { return catalogue::GetRandomSkin(); }
    static void UpdateUnlockedSkinsCount() { catalogue::UpdateUnlockedSkinsCount(); }
    // Returns its count and stores nothing, unlike the skin and fact counts.
    static int GetUnlockedMusicCount() { return catalogue::GetUnlockedMusicCount(); }
    static void UpdateUnlockedFactsCount() { catalogue::UpdateUnlockedFactsCount(); }
    // A price equal to the balance counts as affordable: 100 coins light the badge for an item
    // costing 100.
    static void UpdateIsAbilityToBuySomething() { catalogue::UpdateIsAbilityToBuySomething(); }

    // --- Localization (game/core/localization/Localization.h) --------------------------------------
    static std::string GetLastSelectedLanguageCode() { return localization::GetLastSelectedLanguageCode(); }
    // Steps through allLanguages in code order and saves at once: "RU" moves to "UK", "ZH" wraps
    // to "AR". Later lookups use the new code, but texts already fetched keep the old language
    // until they are looked up again.
    static std::string UpdateNextSelectedLanguageCode() { return localization::UpdateNextSelectedLanguageCode(); }
    // Parses the file on each call and neither reads nor fills the cache. A missing file gives an
    // empty table.
    static LocalizationTable GetLocalizationDictionary(const std::string& code) {
        return localization::GetLocalizationDictionary(code);
    }
    // A key without a text comes back as itself, from a set that lasts as long as the process, so
    // the caller's `key` need not outlive the call.
    static const std::string& LocalizedString(std::string_view key) { return localization::LocalizedString(key); }

    // --- Panels (game/core/panels/ModalPanels.h) ---------------------------------------------------
    static void ShowModalCanvasWithAnimation(rv::GameObject& target, const panels::ModalPopSettings& pop = {}) {
        panels::ShowModalCanvasWithAnimation(target, pop);
    }
    static void DismissModalCanvasWithAnimation(rv::GameObject& target, const panels::ModalPopSettings& pop = {}) {
        panels::DismissModalCanvasWithAnimation(target, pop);
    }
    static void ShowShop(rv::GameObject& mainCanvas, rv::GameObject& shopCanvas, bool isShow) {
        panels::ShowShop(mainCanvas, shopCanvas, isShow);
    }

    // --- Platform services (game/core/platform/PlatformServices.h) ---------------------------------
    static constexpr int kNoParameter = platform::kNoParameter;
    static void LogEvent(const std::string& eventName, std::optional<std::string> stringValue, int intValue) {
        // The parameter is this function's own copy, so moving it on spares a second copy and
        // leaves the caller's string alone.
        platform::LogEvent(eventName, std::move(stringValue), intValue);
    }
    static void LogUserProperty(const std::string& propertyName, const std::string& value) {
        platform::LogUserProperty(propertyName, value);
    }
    static void DoHaptic(HapticKind kind) { platform::DoHaptic(kind); }
    static void ProcessRequestReview() { platform::ProcessRequestReview(); }
};

}  // namespace rovanta
