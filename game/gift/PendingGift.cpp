/*
 * Settles a wheel prize that was booked but not paid, and leaves a notice text behind for display.
 * The booked number picks the path: a positive one is coins, the wheel's two item constants draw a
 * key through the wheel's own draw methods, and anything else is dropped. On the paying paths the
 * booking is marked for clearing before the balance or purchase changes.
 */
#include "game/gift/PendingGift.h"

#include "engine/core/Log.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/gift/GiftSceneController.h"

namespace rovanta {

std::optional<PendingGift::Paid> PendingGift::PayAtStart() {
    const int prize = Utilities::GetPendingGiftPrize();
    if (prize == 0) return std::nullopt;
    Paid paid{prize, {}};
    if (prize > 0) {
        // Comes before the balance changes, so the save that stores the coins also drops the
        // booking and the next start finds nothing to pay.
        Utilities::ClearPendingGiftPrizeWithNextSave();
        Utilities::UpdateCoinsCount(Utilities::CoinsCountPlus(prize));
        Utilities::UpdateIsAbilityToBuySomething();
        Utilities::LogEvent("gift_won_coins", std::nullopt, prize);
    } else if (prize == GiftSceneController::kSkinPrize || prize == GiftSceneController::kFactPrize) {
        const bool skin = prize == GiftSceneController::kSkinPrize;
        paid.itemKey = skin ? GiftSceneController::WinRandomSkin().key : GiftSceneController::WinRandomFact().key;
        if (paid.itemKey.empty()) {
            RV_LOG_WARN("GIFT", "a spin cut short owed a %s, but there is none to give", skin ? "skin" : "fact");
            // No purchase follows on this path whose save could carry the clearing, so the booking
            // is removed directly.
            Utilities::ClearPendingGiftPrize();
            return std::nullopt;
        }
        Utilities::ClearPendingGiftPrizeWithNextSave();
        Utilities::PurchaseInShop(paid.itemKey);
        if (skin) Utilities::UpdateLastSelectedSkin(paid.itemKey);
        Utilities::LogEvent(skin ? "gift_won_skin" : "gift_won_fact", paid.itemKey, -1);
    } else {
        RV_LOG_WARN("GIFT", "the booked gift prize %d is no prize of the wheel; it is dropped", prize);
        Utilities::ClearPendingGiftPrize();
        return std::nullopt;
    }
    RV_LOG_INFO("GIFT", "a spin cut short is paid at this start: prize %d %s", prize, paid.itemKey.c_str());
    Utilities::giftPrizeNotice = NoticeText(paid);
    return paid;
}

std::string PendingGift::NoticeText(const Paid& paid) {
    // A prize of 250 becomes "+250"; an item prize is negative and shows the text behind its key.
    const std::string what = paid.prize > 0 ? "+" + std::to_string(paid.prize)
                                            : Utilities::LocalizedString(paid.itemKey);
    return Utilities::LocalizedString(TextKeys::kGiftPrizePaidLater) + "\n" + what;
}

}  // namespace rovanta
