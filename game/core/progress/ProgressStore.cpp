// The progress store as the game sees it: every key, its default and the test applied on reading.
// Every write is saved at once, so a change is on disk before the call returns.
#include "game/core/progress/ProgressStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/core/World.h"
#include "engine/store/PrefsStore.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"

namespace rovanta::progress {

namespace {

using rv::Prefs;

std::optional<int64_t> gFixedNow;

const char* BestScoreKey() {
    // Anything but Drive (also no mode yet) reads the ferry's key.
    return Utilities::currentGameMode == GameModeDrive ? Constants::DriveBestScoreKey : Constants::FerryBestScoreKey;
}

void StoreInt(const char* key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Save();
}

void StoreString(const char* key, const std::string& value) {
    Prefs::SetString(key, value);
    Prefs::Save();
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

std::string FormatGiftTime(int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace

// "MM/dd/yyyy HH:mm:ss", exactly: two digits each (four for the year), these separators, nothing
// before or after, and a date and time that exist.
std::optional<int64_t> ParseGiftTime(const std::string& text) {
    static constexpr char kPattern[] = "00/00/0000 00:00:00";
    if (text.size() != sizeof kPattern - 1) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == '0' ? !digit : text[i] != kPattern[i]) return std::nullopt;
    }
    auto num = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int month = num(0, 2), day = num(3, 2), year = num(6, 4);
    const int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

int GetCoinsCount() { return Prefs::GetInt(Constants::CoinsCountKey); }

void UpdateCoinsCount(int newValue) { StoreInt(Constants::CoinsCountKey, newValue); }

int CoinsCountPlus(int amount) {
    const int64_t sum = int64_t(GetCoinsCount()) + amount;
    return int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::string GetCoinsCountString() { return FormatCoins(GetCoinsCount()); }

std::string FormatCoins(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

int GetBestLocalScore() { return Prefs::GetInt(BestScoreKey()); }

void UpdateBestLocalScore(int newScore) { StoreInt(BestScoreKey(), newScore); }

void UpdatePreviousSceneName(const std::string& previousSceneName) {
    StoreString(Constants::PreviousSceneKey, previousSceneName);
}

std::string GetPreviousSceneName() { return Prefs::GetString(Constants::PreviousSceneKey); }

void LoadPreviousScene() {
    // An empty or unknown name is logged by the world and the current scene stays.
    if (rv::World* world = rv::World::CurrentOrNull()) world->LoadScene(GetPreviousSceneName());
}

bool IsPurchasedItemWithKey(const std::string& key) {
    if (key == Constants::DefaultSkinKey || key == Constants::DefaultMusicKey) return true;
    return Prefs::GetInt(key) != 0;
}

void PurchaseInShop(const std::string& key) {
    Prefs::SetInt(key, 1);
    Prefs::Save();
}

namespace {
// Writes gather in the store's open transaction until the one save at the end.
bool Buy(const std::string& key, int price, bool selectSkin) {
    if (!IsPurchasedItemWithKey(key)) {
        const int balance = GetCoinsCount();
        if (balance < price) return false;
        Prefs::SetInt(Constants::CoinsCountKey,
                      int(std::clamp<int64_t>(int64_t(balance) - price, INT32_MIN, INT32_MAX)));
        Prefs::SetInt(key, 1);
    }
    if (selectSkin) Prefs::SetString(Constants::LastSelectedSkinKey, key);
    Prefs::Save();
    return true;
}
}  // namespace

bool BuyItemWithKey(const std::string& key, int price) { return Buy(key, price, false); }

bool BuySkinWithKey(const std::string& key, int price) { return Buy(key, price, true); }

std::string GetLastSelectedSkin() {
    std::string skin = Prefs::GetString(Constants::LastSelectedSkinKey);
    return skin.empty() ? Constants::DefaultSkinKey : skin;
}

void UpdateLastSelectedSkin(const std::string& skinKey) { StoreString(Constants::LastSelectedSkinKey, skinKey); }

bool GetRandomSkinToggleState() { return Prefs::GetInt(Constants::RandomSkinToggleStateKey) == 1; }

void UpdateRandomSkinState(bool isRandom) { StoreInt(Constants::RandomSkinToggleStateKey, isRandom ? 1 : 0); }

std::string GetLastSelectedMusic() {
    std::string music = Prefs::GetString(Constants::LastSelectedMusicKey);
    return music.empty() ? Constants::DefaultMusicKey : music;
}

void UpdateLastSelectedMusic(const std::string& musicKey) { StoreString(Constants::LastSelectedMusicKey, musicKey); }

bool IsShowedMessage(const std::string& key) { return Prefs::GetInt(key) > 0; }

void UpdateIsShowedMessage(const std::string& key) {
    Prefs::SetInt(key, 1);
    Prefs::Save();
}

bool IsFirstLaunch() {
    if (Prefs::GetInt(Constants::IsNotFirstLaunchKey) > 0) return false;
    StoreInt(Constants::IsNotFirstLaunchKey, 1);
    return true;
}

int64_t UtcNow() { return gFixedNow ? *gFixedNow : int64_t(std::time(nullptr)); }

void SetUtcNowForTests(std::optional<int64_t> seconds) { gFixedNow = seconds; }

int64_t GetNextGiftTime() {
    const std::string text = Prefs::GetString(Constants::NextGiftTimeIntervalKey);
    if (text.empty()) return UtcNow();
    // A damaged value, or one written with other separators, makes the gift due at once; the next
    // spin writes a fresh one.
    return ParseGiftTime(text).value_or(kEarliestGiftTime);
}

int64_t ResetGiftCountdown() {
    const int64_t next = UtcNow() + int64_t(Constants::kGiftIntervalHours) * 3600;
    StoreString(Constants::NextGiftTimeIntervalKey, FormatGiftTime(next));
    return next;
}

int64_t StartGiftSpin(int prize) {
    Prefs::SetInt(Constants::PendingGiftPrizeKey, prize);
    return ResetGiftCountdown();  // its save commits the prize too
}

int GetPendingGiftPrize() { return Prefs::GetInt(Constants::PendingGiftPrizeKey); }

void ClearPendingGiftPrizeWithNextSave() {
    if (Prefs::HasKey(Constants::PendingGiftPrizeKey)) Prefs::DeleteKey(Constants::PendingGiftPrizeKey);
}

void ClearPendingGiftPrize() {
    ClearPendingGiftPrizeWithNextSave();
    Prefs::Save();
}

std::string GetGiftCountdownString() {
    const int64_t now = UtcNow();
    const int64_t next = GetNextGiftTime();
    if (next <= now) return "00:00:00";
    const int64_t span = next - now;
    // Whole days are not shown: the wheel never waits more than six hours after a spin.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(span / 3600 % 24), int(span / 60 % 60), int(span % 60));
    return buf;
}

void DeleteAllKeys() {
    Prefs::DeleteAll();
    Prefs::Save();
}

}  // namespace rovanta::progress
