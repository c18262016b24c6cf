#pragma once
// A spin of the gift wheel books its prize in the progress store before the wheel stops; the wheel
// pays it when it stops. A spin cut short (the game closed or killed in the few seconds the wheel
// turns) is paid here at the next start of the game, once, and the menu tells the player.
#include <optional>
#include <string>

namespace rovanta {

class PendingGift {
public:
    PendingGift() = delete;

    /// What a booked prize turned out to be when it was paid.
    struct Paid {
        /// The section's prize: coins when positive, else a skin or a fact.
        int prize = 0;
        /// The skin or fact given (empty for coins).
        std::string itemKey;
    };

    /// Pays the prize a spin booked and never paid, if there is one: coins onto the balance, a skin
    /// unlocked and put on, a fact unlocked, each by the wheel's own rules, the booking cleared in
    /// the same save. Logs the wheel's event for it. Sets Utilities::giftPrizeNotice for the menu.
    static std::optional<Paid> PayAtStart();
    /// The menu's message for a prize paid at start, in the selected language: the explanation and
    /// then the prize ("+250", the skin's name, or the fact itself).
    static std::string NoticeText(const Paid& paid);
};

}  // namespace rovanta
