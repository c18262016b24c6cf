#pragma once
// Every text key the game's screens look up in the localization tables, in one place. A screen
// names its texts through these constants; every table must hold all of kAll (a test checks the
// packaged tables), besides the key of every skin and fact of the shop's catalogues.
#include <array>

namespace rovanta {

struct TextKeys {
    TextKeys() = delete;

    // --- In-game screen: score, pause and game over ----------------------------------------------
    /// Before the best score on the game-over panel ("Best" + " 42").
    static constexpr const char* kBestScore = "best_score_text_key";
    /// Badge of a run that beat the best score.
    static constexpr const char* kNewBest = "new_best_text_key";
    /// The word on the marker laid in the course where the best run ended.
    static constexpr const char* kCourseBestMarker = "course_best_marker_text_key";
    /// Caption of the pause panel.
    static constexpr const char* kPause = "pause_text_key";
    static constexpr const char* kReplayButton = "replay_button_text_key";

    // --- Tutorial ----------------------------------------------------------------------------------
    static constexpr const char* kDriveTutorialIntro = "drive_tutorial_intro_text_key";
    static constexpr const char* kDriveTutorialSwipeUp = "drive_tutorial_swipe_up_text_key";
    static constexpr const char* kDriveTutorialSwipeDown = "drive_tutorial_swipe_down_text_key";
    static constexpr const char* kDriveTutorialFinal = "drive_tutorial_final_text_key";
    static constexpr const char* kFerryTutorialIntro = "ferry_tutorial_intro_text_key";
    static constexpr const char* kFerryTutorialSwipe = "ferry_tutorial_swipe_left_right_text_key";
    static constexpr const char* kFerryTutorialFinal = "ferry_tutorial_swipe_final_text_key";
    /// The same steps on the desktop, where the keys and the mouse play.
    static constexpr const char* kDriveTutorialKeysUp = "drive_tutorial_keys_up_text_key";
    static constexpr const char* kDriveTutorialKeysDown = "drive_tutorial_keys_down_text_key";
    static constexpr const char* kFerryTutorialMouse = "ferry_tutorial_mouse_left_right_text_key";
    /// The tutorial's button on every step but the last, and on the last.
    static constexpr const char* kTutorialButtonNext = "tutorial_button_next_key";
    static constexpr const char* kTutorialButtonFinal = "tutorial_button_final_key";

    // --- Main menu ---------------------------------------------------------------------------------
    static constexpr const char* kDriveTitle = "drive_title_key";
    static constexpr const char* kFerryTitle = "ferry_title_key";
    /// The shop button of the menu and the title of the shop.
    static constexpr const char* kShopTitle = "shop_title_key";
    /// The leaderboard button of the menu.
    static constexpr const char* kLeaderboardTitle = "leaderboard_title_key";
    /// The gift button once the gift is due (before that it shows the countdown).
    static constexpr const char* kGiftButtonTitle = "gift_button_title_key";
    static constexpr const char* kUseHeadphones = "use_headphones_text_key";
    /// The welcome panel: its message (it promises the 250-coin bonus) and its button.
    static constexpr const char* kWelcomeDescription = "welcome_message_description_key";
    static constexpr const char* kWelcomeButton = "welcome_message_button_text_key";
    /// The leaderboard service could not sign the player in or open (menu and game over).
    static constexpr const char* kLeaderboardFailed = "purchase_failed_text_key";

    // --- Message panels ----------------------------------------------------------------------------
    static constexpr const char* kOkButton = "ok_button_text_key";

    // --- Shop --------------------------------------------------------------------------------------
    static constexpr const char* kShopFactHelp = "shop_fact_help_text_key";
    static constexpr const char* kShopSkinsHelp = "shop_skins_help_text_key";
    /// Title of the skins panel, before " (3/12)".
    static constexpr const char* kShopSkinsTitle = "shop_skins_title_key";
    static constexpr const char* kRandomizeSkinsToggle = "randomize_skins_toggle_text_key";
    /// Title of the facts panel, before " (3/24)".
    static constexpr const char* kShopFactsTitle = "shop_facts_title_key";
    /// Caption of a fact tile, before " #3".
    static constexpr const char* kShopFact = "shop_fact_text_key";
    /// Button of an opened fact.
    static constexpr const char* kFactButton = "fact_button_text_key";

    // --- Gift wheel --------------------------------------------------------------------------------
    static constexpr const char* kGiftTitle = "gift_title_key";
    static constexpr const char* kGiftDescription = "gift_description_text_key";
    /// The menu's message when a spin cut short (the game closed mid-spin) is paid at the next
    /// start; the prize follows on the next line.
    static constexpr const char* kGiftPrizePaidLater = "gift_prize_paid_later_text_key";

    // --- Desktop services: the game's own leaderboard screen (its rows name the modes with
    // kDriveTitle and kFerryTitle) and the notice after sharing --------------------------------
    static constexpr const char* kLeaderboardScreenTitle = "leaderboard_title_text_key";
    /// Its close button.
    static constexpr const char* kCloseButton = "close_button_text_key";
    /// A mode's list on it before any run was reported.
    static constexpr const char* kLeaderboardNoRuns = "leaderboard_no_runs_text_key";
    /// How it writes the day of a run: "YYYY", "MM" and "DD" stand for the year and the two-digit
    /// month and day ("DD/MM/YYYY").
    static constexpr const char* kLeaderboardDateFormat = "leaderboard_date_format_key";
    /// The share text was put on the clipboard.
    static constexpr const char* kShareCopied = "share_copied_text_key";
    /// This run cannot save the player's progress (the store is read-only, full or held).
    static constexpr const char* kProgressNotSaved = "progress_not_saved_text_key";

    /// Every key above, once each.
    static constexpr std::array kAll = {
        kBestScore,
        kNewBest,
        kCourseBestMarker,
        kPause,
        kReplayButton,
        kDriveTutorialIntro,
        kDriveTutorialSwipeUp,
        kDriveTutorialSwipeDown,
        kDriveTutorialFinal,
        kFerryTutorialIntro,
        kFerryTutorialSwipe,
        kFerryTutorialFinal,
        kTutorialButtonNext,
        kTutorialButtonFinal,
        kDriveTutorialKeysUp,
        kDriveTutorialKeysDown,
        kFerryTutorialMouse,
        kDriveTitle,
        kFerryTitle,
        kShopTitle,
        kLeaderboardTitle,
        kGiftButtonTitle,
        kUseHeadphones,
        kWelcomeDescription,
        kWelcomeButton,
        kLeaderboardFailed,
        kOkButton,
        kShopFactHelp,
        kShopSkinsHelp,
        kShopSkinsTitle,
        kRandomizeSkinsToggle,
        kShopFactsTitle,
        kShopFact,
        kFactButton,
        kGiftTitle,
        kGiftDescription,
        kGiftPrizePaidLater,
        kLeaderboardScreenTitle,
        kCloseButton,
        kLeaderboardNoRuns,
        kLeaderboardDateFormat,
        kShareCopied,
        kProgressNotSaved,
    };
};

}  // namespace rovanta
