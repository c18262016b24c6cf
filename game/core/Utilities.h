#pragma once
// The game's static service: the game-wide state that outlives scenes, and the functions every screen
// shares (progress store, catalogues, localization, pause, panels, platform services).
// Nothing makes an instance. Tests call ResetForTests() between cases.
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

namespace rovanta {

struct SkinModel;
struct FactModel;
struct MusicModel;

class Utilities {
public:
    Utilities() = delete;

    // --- Game-wide state (start-of-process values in GameWideState) ---------------------------
    static inline GameWideState state;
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
    static inline std::optional<std::string>& lastRandomSkinKey = state.lastRandomSkinKey;
    static inline bool& lastIsAbilityToBuy = state.lastIsAbilityToBuy;
    static inline int& lastUnlockedFactsCount = state.lastUnlockedFactsCount;
    static inline int& lastUnlockedSkinsCount = state.lastUnlockedSkinsCount;
    static inline std::map<std::string, LocalizationTable, std::less<>>& allLocalizationData = state.allLocalizationData;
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

    // --- Progress store --------------------------------------------------------------------------
    static int GetCoinsCount();
    static void UpdateCoinsCount(int newValue);
    /// The balance with `amount` added, held at the integer range (a damaged store may hold anything).
    static int CoinsCountPlus(int amount);
    /// The balance with thousands grouping ("12,345").
    static std::string GetCoinsCountString();
    static int GetBestLocalScore();
    static void UpdateBestLocalScore(int newScore);
    static void UpdatePreviousSceneName(const std::string& previousSceneName);
    static std::string GetPreviousSceneName();
    static void LoadPreviousScene();
    static bool IsPurchasedItemWithKey(const std::string& key);
    static void PurchaseInShop(const std::string& key);
    /// A purchase with coins in one save: the balance less `price` and the item under `key` land
    /// together, so a process stopped at any moment keeps both or neither. False, with nothing
    /// stored, when the balance is below the price. An item already owned costs nothing again.
    static bool BuyItemWithKey(const std::string& key, int price);
    /// The same for a skin, which is also selected in that save.
    static bool BuySkinWithKey(const std::string& key, int price);
    static std::string GetLastSelectedSkin();
    static void UpdateLastSelectedSkin(const std::string& skinKey);
    static bool GetRandomSkinToggleState();
    static void UpdateRandomSkinState(bool isRandom);
    static std::string GetLastSelectedMusic();
    static void UpdateLastSelectedMusic(const std::string& musicKey);
    static bool IsShowedMessage(const std::string& key);
    static void UpdateIsShowedMessage(const std::string& key);
    static bool IsFirstLaunch();
    /// Seconds since the Unix epoch, UTC. Now when none is stored; kEarliestGiftTime (due at once)
    /// when the stored text is not a time in Constants::kGiftTimeFormat.
    static int64_t GetNextGiftTime();
    /// Stores now + 6 hours as the next gift time and returns it (seconds since the epoch, UTC).
    static int64_t ResetGiftCountdown();
    /// "HH:MM:SS" until the next gift, "00:00:00" when it is due.
    static std::string GetGiftCountdownString();
    static void DeleteAllKeys();
    /// Seconds since the Unix epoch, UTC, by the clock the gift countdown reads.
    static int64_t UtcNow();
    /// Fixes that clock at `seconds` (tests); none goes back to the system clock.
    static void SetUtcNowForTests(std::optional<int64_t> seconds);
    /// 0001-01-01 00:00:00 UTC, the earliest time the gift countdown knows: always due.
    static constexpr int64_t kEarliestGiftTime = -62135596800;

    // --- Catalogues ------------------------------------------------------------------------------
    /// The packaged text at `filePath` split at every line feed; none when it does not exist.
    static std::optional<std::vector<std::string>> LoadTextLinesFromFile(const std::string& filePath);
    static std::vector<SkinModel> GetAllSkinModels();
    static std::vector<FactModel> GetAllFactModels();
    static std::vector<MusicModel> GetAllMusicModels();
    static std::string GetRandomSkin();
    static void UpdateUnlockedSkinsCount();
    static int GetUnlockedMusicCount();
    static void UpdateUnlockedFactsCount();
    static void UpdateIsAbilityToBuySomething();

    // --- Localization ----------------------------------------------------------------------------
    static std::string GetLastSelectedLanguageCode();
    static std::string UpdateNextSelectedLanguageCode();
    static LocalizationTable GetLocalizationDictionary(const std::string& localizationCode);
    /// The text for `key` in the selected language, or the key itself.
    static const std::string& LocalizedString(std::string_view key);

    // --- Panels ----------------------------------------------------------------------------------
    /// Pops a modal panel in: scale 1.2 to 1 and opacity 0 to 1 over 0.2 s of game time; its group
    /// takes touches at once (without a group, the alpha of its sprite or image is faded).
    static void ShowModalCanvasWithAnimation(rv::GameObject& target);
    /// Lets a modal panel go: it stops taking touches at once, fades to 0 and grows to 1.2 over 0.2 s.
    static void DismissModalCanvasWithAnimation(rv::GameObject& target);
    /// Swaps the screen and the shop at once: isShow hides the main canvas's group and shows the shop
    /// canvas (object active, group shown); otherwise the main canvas is shown and the shop hidden
    /// and switched off.
    static void ShowShop(rv::GameObject& mainCanvas, rv::GameObject& shopCanvas, bool isShow);

    // --- Platform services -----------------------------------------------------------------------
    /// An analytics event: with a text parameter when stringValue is set, else with an integer
    /// parameter when intValue >= 0, else with none.
    static void LogEvent(const std::string& eventName, std::optional<std::string> stringValue, int intValue);
    static void LogUserProperty(const std::string& propertyName, const std::string& value);
    static void DoHaptic(HapticKind kind);
    static void ProcessRequestReview();
};

}  // namespace rovanta
