#pragma once
// The game's fixed names: keys of the progress store, scene names, default selections, music names.
// Stored keys never change: a player's progress is found under them after every update.

namespace rovanta {

struct Constants {
    Constants() = delete;

    // --- Progress store keys -----------------------------------------------------------------
    /// Coin balance (integer).
    static constexpr const char* CoinsCountKey = "CoinsCountKey";
    /// Best Drive score (integer); also the Drive leaderboard's name on iOS.
    static constexpr const char* DriveBestScoreKey = "com.tamberly.rovanta.drivemode";
    /// Best Ferry score (integer); the ferry's board was first called the dive mode, hence the text.
    static constexpr const char* FerryBestScoreKey = "com.tamberly.rovanta.divemode";
    /// Scene the back button and the gift's take-it button return to (text).
    static constexpr const char* PreviousSceneKey = "PreviousSceneKey";
    /// Chosen skin (text; empty means the default skin).
    static constexpr const char* LastSelectedSkinKey = "LastSelectedSkinKey";
    /// Chosen music (text; empty means the default music).
    static constexpr const char* LastSelectedMusicKey = "LastSelectedMusicKey";
    /// Chosen language code (text; empty means English).
    static constexpr const char* LastSelectedLanguageKey = "LastSelectedLanguageKey";
    /// Random skin each run (integer; on only when 1).
    static constexpr const char* RandomSkinToggleStateKey = "RandomSkinToggleStateKey";
    /// When the next gift may be spun: UTC text in kGiftTimeFormat.
    static constexpr const char* NextGiftTimeIntervalKey = "NextGiftTimeIntervalKey";
    /// The prize of a spin of the gift wheel not yet paid (integer: coins when positive, -1 a skin,
    /// -2 a fact; absent or 0: nothing owed). Written with the next gift time at the spin, cleared
    /// in the save that pays it, so a spin cut short by the game's end is paid at the next start.
    static constexpr const char* PendingGiftPrizeKey = "PendingGiftPrizeKey";
    /// Sound muted (integer; muted only when 1).
    static constexpr const char* IsMutedSoundKey = "IsMutedSoundKey";
    /// Welcome panel was shown and its bonus paid (integer; shown when > 0).
    static constexpr const char* IsShowWelcomeMessageKey = "IsShowWelcomeMessageKey";
    /// Tutorials and shop hints already shown (integers; shown when > 0).
    static constexpr const char* IsShowedDriveTutorialKey = "IsShowedDriveTutorialKey";
    static constexpr const char* IsShowedFerryTutorialKey = "IsShowedFerryTutorialKey";
    static constexpr const char* IsShowedHelpFactMessageKey = "IsShowedHelpFactMessageKey";
    static constexpr const char* IsShowedHelpSkinsMessageKey = "IsShowedHelpSkinsMessageKey";
    /// Set on the first launch (integer; not the first launch when > 0).
    static constexpr const char* IsNotFirstLaunchKey = "IsNotFirstLaunchKey";

    // --- Defaults ------------------------------------------------------------------------------
    static constexpr const char* DefaultLanguageCodeKey = "EN";
    /// The skin every player owns.
    static constexpr const char* DefaultSkinKey = "default_skin_key";
    /// The music every player owns.
    static constexpr const char* DefaultMusicKey = "default_music_key";

    // --- Scenes ---------------------------------------------------------------------------------
    static constexpr const char* MainScene = "MainScene";
    static constexpr const char* GiftScene = "GiftScene";
    static constexpr const char* DriveScene = "DriveScene";
    static constexpr const char* FerryScene = "FerryScene";

    // --- Music ----------------------------------------------------------------------------------
    static constexpr const char* MainMusicKey = "mainMusic";
    static constexpr const char* DriveMusicKey = "driveMusic";
    static constexpr const char* FerryMusicKey = "ferryMusic";

    // --- Daily gift -----------------------------------------------------------------------------
    /// Hours between two spins of the gift wheel.
    static constexpr int kGiftIntervalHours = 6;
    /// How the next gift time is written: two-digit month, day, 24-hour hour, minute, second and a
    /// four-digit year, English separators.
    static constexpr const char* kGiftTimeFormat = "MM/dd/yyyy HH:mm:ss";

    // --- Back key -------------------------------------------------------------------------------
    /// Who takes the back key (Esc) first: the leaderboard screen, then a message, then the shop,
    /// then the scene's own screen.
    static constexpr int kBackKeyLayerLeaderboard = 40;
    static constexpr int kBackKeyLayerMessage = 30;
    static constexpr int kBackKeyLayerShop = 20;
    static constexpr int kBackKeyLayerScene = 0;
};

}  // namespace rovanta
