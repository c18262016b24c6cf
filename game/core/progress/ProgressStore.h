#pragma once
// The progress store as the game sees it: every key, its default and the test applied on reading.
// Every write is saved at once, so a change is on disk before the call returns.
#include <cstdint>
#include <optional>
#include <string>

namespace rovanta::progress {

int GetCoinsCount();
void UpdateCoinsCount(int newValue);
/// The balance with `amount` added, held at the integer range (a damaged store may hold anything).
int CoinsCountPlus(int amount);
/// The balance with thousands grouping ("12,345").
std::string GetCoinsCountString();
/// An amount of coins (a balance, a price) as the game writes it: whole, with thousands grouping
/// ("1,500", "-20").
std::string FormatCoins(int64_t value);
/// The best score of the current mode (Drive's, or Ferry's for any other mode).
int GetBestLocalScore();
void UpdateBestLocalScore(int newScore);
void UpdatePreviousSceneName(const std::string& previousSceneName);
std::string GetPreviousSceneName();
/// Loads the scene stored as the previous one.
void LoadPreviousScene();
bool IsPurchasedItemWithKey(const std::string& key);
void PurchaseInShop(const std::string& key);
/// A purchase with coins in one save: the balance less `price` and the item under `key` land
/// together, so a process stopped at any moment keeps both or neither. False, with nothing
/// stored, when the balance is below the price. An item already owned costs nothing again.
bool BuyItemWithKey(const std::string& key, int price);
/// The same for a skin, which is also selected in that save.
bool BuySkinWithKey(const std::string& key, int price);
std::string GetLastSelectedSkin();
void UpdateLastSelectedSkin(const std::string& skinKey);
bool GetRandomSkinToggleState();
void UpdateRandomSkinState(bool isRandom);
std::string GetLastSelectedMusic();
void UpdateLastSelectedMusic(const std::string& musicKey);
bool IsShowedMessage(const std::string& key);
void UpdateIsShowedMessage(const std::string& key);
bool IsFirstLaunch();
/// A stored gift time, "MM/dd/yyyy HH:mm:ss" exactly, as seconds since the Unix epoch (UTC); none
/// for any other text or a date that does not exist.
std::optional<int64_t> ParseGiftTime(const std::string& text);
/// Seconds since the Unix epoch, UTC. Now when none is stored; kEarliestGiftTime (due at once)
/// when the stored text is not a time in Constants::kGiftTimeFormat.
int64_t GetNextGiftTime();
/// Stores now + 6 hours as the next gift time and returns it (seconds since the epoch, UTC).
int64_t ResetGiftCountdown();
/// A spin of the gift wheel: stores `prize` (the section the wheel will stop on: coins, or -1 a
/// skin, -2 a fact) as owed together with the next gift time 6 hours ahead, in one save, so the
/// two land together or not at all. Returns the next gift time.
int64_t StartGiftSpin(int prize);
/// The prize owed by a spin not yet paid; 0 when nothing is owed.
int GetPendingGiftPrize();
/// Takes the owed prize off the books in the write the caller saves next: the payment's own
/// save, so a prize is never both paid and still owed, nor lost between the two.
void ClearPendingGiftPrizeWithNextSave();
/// Drops the owed prize at once (one that cannot be given).
void ClearPendingGiftPrize();
/// "HH:MM:SS" until the next gift, "00:00:00" when it is due.
std::string GetGiftCountdownString();
void DeleteAllKeys();
/// Seconds since the Unix epoch, UTC, by the clock the gift countdown reads.
int64_t UtcNow();
/// Fixes that clock at `seconds` (tests); none goes back to the system clock.
void SetUtcNowForTests(std::optional<int64_t> seconds);
/// 0001-01-01 00:00:00 UTC, the earliest time the gift countdown knows: always due.
inline constexpr int64_t kEarliestGiftTime = -62135596800;

}  // namespace rovanta::progress
