// A purchase survives the game being killed at any moment: a child process buys item after item and
// is killed at a random instant, again and again; each time the store must still hold every coin,
// either on the balance or in an item bought with it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/store/PrefsStore.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

constexpr int kStartCoins = 1000000;
constexpr int kPrice = 7;
constexpr int kRounds = 120;

std::string ItemKey(int i) { return "durability_test_item_" + std::to_string(i); }

class PurchaseDurability : public test::GameTest {};

TEST_F(PurchaseDurability, AKillAtAnyMomentKeepsEveryCoinOnTheBalanceOrInAnItem) {
    const std::string path = dataDir->path() + "/purchases.sqlite";
    rv::Prefs::Open(path);
    Utilities::UpdateCoinsCount(kStartCoins);
    rv::Prefs::Close();

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> wait(100, 4000);  // microseconds of buying before the kill
    int bought = 0;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            rv::Prefs::Open(path);
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(2);
            // Buys the next items for ever, until the kill.
            for (int i = bought;; ++i)
                if (!Utilities::BuyItemWithKey(ItemKey(i), kPrice)) ::_exit(3);
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        ::usleep(useconds_t(wait(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped buying by itself, status " << status;

        rv::Prefs::Open(path);
        while (Utilities::IsPurchasedItemWithKey(ItemKey(bought))) ++bought;
        EXPECT_FALSE(Utilities::IsPurchasedItemWithKey(ItemKey(bought + 1))) << "round " << round;
        ASSERT_EQ(Utilities::GetCoinsCount() + bought * kPrice, kStartCoins)
            << "round " << round << ": " << bought << " items bought";
        rv::Prefs::Close();
    }
    // The kills landed while buying, not only before the first purchase.
    EXPECT_GT(bought, kRounds);
}

TEST_F(PurchaseDurability, TooFewCoinsStoreNothingAndAnOwnedItemCostsNothingAgain) {
    Utilities::UpdateCoinsCount(kPrice - 1);
    EXPECT_FALSE(Utilities::BuyItemWithKey(ItemKey(0), kPrice));
    EXPECT_EQ(Utilities::GetCoinsCount(), kPrice - 1);
    EXPECT_FALSE(Utilities::IsPurchasedItemWithKey(ItemKey(0)));

    Utilities::UpdateCoinsCount(kPrice * 2);
    EXPECT_TRUE(Utilities::BuySkinWithKey(ItemKey(1), kPrice));
    EXPECT_TRUE(Utilities::BuySkinWithKey(ItemKey(1), kPrice));
    EXPECT_EQ(Utilities::GetCoinsCount(), kPrice);
    EXPECT_EQ(Utilities::GetLastSelectedSkin(), ItemKey(1));
    // What was bought is on disk: a store opened afresh reads it.
    rv::Prefs::Close();
    EXPECT_EQ(Utilities::GetCoinsCount(), kPrice);
    EXPECT_TRUE(Utilities::IsPurchasedItemWithKey(ItemKey(1)));
}

}  // namespace
}  // namespace rovanta
