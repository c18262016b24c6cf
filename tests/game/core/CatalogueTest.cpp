/*
 * Checks how the shop's text catalogues become skin, fact and music records, and how ownership,
 * the coin balance and the random skin follow from them. Most tests write small catalogues of
 * lines split by "|" into a temporary asset folder, change the store through purchases or a coin
 * balance, and then ask Utilities for the result. Some results come back as records. Others sit in
 * static fields of Utilities, so a test runs the matching Update method before it reads them. The
 * last two tests point the asset root at the packaged catalogues and check their prices, line ends
 * and keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/store/PrefsStore.h"
#include "game/core/Constants.h"
#include "game/core/FactModel.h"
#include "game/core/MusicModel.h"
#include "game/core/SkinModel.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "tests/game/core/FreshInstallTest.h"

namespace rovanta {
namespace {

// A fresh installation with the catalogues given by each test in a temporary asset folder.
class Catalogue : public test::FreshInstallTest {
protected:
    // An empty music argument stands for a one-line catalogue with the default tune, so a truly
    // empty music file cannot be written through this helper.
    void WriteCatalogues(const std::string& skins, const std::string& facts, const std::string& music = "") {
        WriteAsset("Shop Scene/skins", skins);
        WriteAsset("Shop Scene/didyouknow", facts);
        WriteAsset("Shop Scene/music", music.empty() ? "default_music_key|0|Song|Author" : music);
    }
    // Takes any list whose records have a key. File order and duplicates are kept, so comparing
    // the result checks the order as well as the content.
    static std::vector<std::string> Keys(const auto& records) {
        std::vector<std::string> keys;
        for (const auto& r : records) keys.push_back(r.key);
        return keys;
    }
};

TEST_F(Catalogue, SkinsComeInFileOrderWithTheDefaultOwned) {
    WriteCatalogues("default_skin_key|0|Classic\nred_skin_key|100|Red", "a_fact_key|50|A");
    const std::vector<SkinModel> skins = Utilities::GetAllSkinModels();
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_EQ(skins[0].key, "default_skin_key");
    EXPECT_EQ(skins[0].price, 0);
    EXPECT_EQ(skins[0].title, "Classic");
    // The preview path is no field of the line: it is the preview folder followed by the key.
    EXPECT_EQ(skins[0].imagePreviewPath, "Shop Scene/Skin Previews/default_skin_key");
    EXPECT_TRUE(skins[0].purchased);
    EXPECT_EQ(skins[1].key, "red_skin_key");
    EXPECT_EQ(skins[1].price, 100);
    EXPECT_FALSE(skins[1].purchased);
    // Only facts are numbered; skins, like music below, keep 0.
    EXPECT_EQ(skins[0].number, 0);
    EXPECT_EQ(skins[1].number, 0);

    // The list fetched before the purchase is kept on purpose. A new call sees the red skin as
    // bought while the old record still says it is not, so code that holds records must fetch them
    // again after a purchase.
    Utilities::PurchaseInShop("red_skin_key");
    EXPECT_TRUE(Utilities::GetAllSkinModels()[1].purchased);
    EXPECT_FALSE(skins[1].purchased) << "each call makes new records";
}

TEST_F(Catalogue, FactsAreNumberedByTheirLineAndMusicHasFourFields) {
    WriteCatalogues("default_skin_key|0|Classic", "one_key|50|One\ntwo_key|60|Two\nthree_key|70|Three",
                    "default_music_key|0|Harbour|Studio\njazz_key|500|Jazz|Band|extra field");
    const std::vector<FactModel> facts = Utilities::GetAllFactModels();
    ASSERT_EQ(facts.size(), 3u);
    // Numbers start at 1, so the third line gives number 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(facts[i].number, i + 1);
    EXPECT_EQ(Keys(facts), (std::vector<std::string>{"one_key", "two_key", "three_key"}));
    EXPECT_EQ(facts[1].price, 60);
    EXPECT_EQ(facts[2].text, "Three");

    // The jazz line has a fifth field. Surplus fields are ignored and do not make a line bad, so
    // the author is still "Band".
    const std::vector<MusicModel> music = Utilities::GetAllMusicModels();
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1].song, "Jazz");
    EXPECT_EQ(music[1].author, "Band");
    EXPECT_EQ(music[1].number, 0);
    EXPECT_TRUE(music[0].purchased);
    EXPECT_FALSE(music[1].purchased);
    // The default tune counts as unlocked without any purchase, and jazz is still locked, which
    // makes 1.
    EXPECT_EQ(Utilities::GetUnlockedMusicCount(), 1);
}

TEST_F(Catalogue, FieldsAreTakenAsTheyStandAndPricesMayCarrySignAndSpaces) {
    // CR LF line ends leave the CR on the last field, which no screen shows.
    WriteCatalogues("default_skin_key|0|Classic\r\n sky_skin_key | 250 | Sky blue \r\nsea_skin_key|+7|Sea",
                    "a_key|-3|A\r\nb_key|\t40\t|B");
    const auto skins = Utilities::GetAllSkinModels();
    ASSERT_EQ(skins.size(), 3u);
    EXPECT_EQ(skins[0].title, "Classic\r");
    // Text fields are not trimmed, so the spaces around a key in the file become part of the key.
    // Only the price tolerates them: " 250 " reads as 250.
    EXPECT_EQ(skins[1].key, " sky_skin_key ");
    EXPECT_EQ(skins[1].price, 250);
    EXPECT_EQ(skins[1].title, " Sky blue \r");
    EXPECT_EQ(skins[2].price, 7);
    const auto facts = Utilities::GetAllFactModels();
    ASSERT_EQ(facts.size(), 2u);
    // Reading checks the form of a price and not its range, so a negative one is accepted.
    EXPECT_EQ(facts[0].price, -3);
    EXPECT_EQ(facts[1].price, 40);
}

TEST_F(Catalogue, ABadLineIsSkippedWithOneLogLine) {
    const std::vector<std::string> badLines = {
        "short_key|50",            // too few fields
        "word_key|cheap|Word",     // not a number
        "mixed_key|12x|Mixed",     // trailing letters
        "empty_key||Empty",        // no price at all
        "huge_key|99999999999|H",  // beyond 32 bits
        "signs_key|+-5|Signs",    "spaced_key|1 2|Spaced",
    };
    std::string facts = "first_key|50|First";
    for (const std::string& line : badLines) facts += "\n" + line;
    facts += "\nlast_key|60|Last\n";  // a line feed after the last item is harmless
    WriteCatalogues("default_skin_key|0|Classic", facts);

    // The count is cleared before the first read because that read is what reports the bad lines.
    rv::log::ResetProblemCount();
    const auto read = Utilities::GetAllFactModels();
    EXPECT_EQ(Keys(read), (std::vector<std::string>{"first_key", "last_key"}));
    EXPECT_EQ(read[1].number, int(badLines.size()) + 2) << "a fact keeps the number of its line";
    // Seven and not eight: the empty piece after the final line feed is dropped without a report.
    EXPECT_EQ(rv::log::ProblemCount(), int(badLines.size()));

    Utilities::UpdateUnlockedFactsCount();
    Utilities::UpdateIsAbilityToBuySomething();
    EXPECT_EQ(rv::log::ProblemCount(), int(badLines.size())) << "each bad line is reported once";
}

TEST_F(Catalogue, AMissingCatalogueIsAnEmptyList) {
    // Written directly, since WriteCatalogues would also create the fact file that has to be
    // missing here.
    WriteAsset("Shop Scene/skins", "default_skin_key|0|Classic");
    EXPECT_TRUE(Utilities::GetAllFactModels().empty());
    // A missing file gives no value at all, unlike an empty file, which gives one empty line.
    EXPECT_FALSE(Utilities::LoadTextLinesFromFile("Shop Scene/didyouknow").has_value());
    Utilities::UpdateIsAbilityToBuySomething();
    EXPECT_FALSE(Utilities::lastIsAbilityToBuy);
}

TEST_F(Catalogue, TextLinesKeepEveryPiece) {
    WriteAsset("lines", "a\n\nb\n");
    // A text with n line feeds gives n + 1 pieces: the three here make four, the last one empty.
    EXPECT_EQ(*Utilities::LoadTextLinesFromFile("lines"), (std::vector<std::string>{"a", "", "b", ""}));
    WriteAsset("empty", "");
    EXPECT_EQ(*Utilities::LoadTextLinesFromFile("empty"), (std::vector<std::string>{""}));
}

TEST_F(Catalogue, UnlockedCountsFollowTheStore) {
    WriteCatalogues("default_skin_key|0|C\nred_skin_key|100|R\nblue_skin_key|100|B", "a_key|50|A\nb_key|50|B");
    Utilities::UpdateUnlockedSkinsCount();
    Utilities::UpdateUnlockedFactsCount();
    // The default skin is owned from the start, so skins begin at 1 while facts begin at 0.
    EXPECT_EQ(Utilities::lastUnlockedSkinsCount, 1);
    EXPECT_EQ(Utilities::lastUnlockedFactsCount, 0);
    // A purchase names only the key and not the kind of item, so skins and facts go through the
    // same call.
    Utilities::PurchaseInShop("blue_skin_key");
    Utilities::PurchaseInShop("b_key");
    Utilities::UpdateUnlockedSkinsCount();
    Utilities::UpdateUnlockedFactsCount();
    EXPECT_EQ(Utilities::lastUnlockedSkinsCount, 2);
    EXPECT_EQ(Utilities::lastUnlockedFactsCount, 1);
}

TEST_F(Catalogue, WithOnlyTheDefaultSkinTheRandomSkinIsTheDefault) {
    WriteCatalogues("default_skin_key|0|C\nred_skin_key|100|R", "a_key|50|A");
    // With a single owned skin the rule against repeats has to give way, and the same key comes
    // back each time.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Utilities::GetRandomSkin(), "default_skin_key");
    EXPECT_EQ(Utilities::lastRandomSkinKey, "default_skin_key");
}

TEST_F(Catalogue, TheRandomSkinNeverComesTwiceInARow) {
    WriteCatalogues("default_skin_key|0|C\nred_skin_key|100|R\nblue_skin_key|100|B\ngreen_skin_key|100|G",
                    "a_key|50|A");
    Utilities::PurchaseInShop("red_skin_key");
    // Two owned skins alternate.
    std::string last = Utilities::GetRandomSkin();
    for (int i = 0; i < 10; ++i) {
        const std::string next = Utilities::GetRandomSkin();
        EXPECT_NE(next, last);
        EXPECT_TRUE(next == "default_skin_key" || next == "red_skin_key") << next;
        last = next;
    }
    // Three owned skins: never a repeat, and every one comes up.
    Utilities::PurchaseInShop("green_skin_key");
    // The last skin worn carries over from the loop above, so the first pick after the new
    // purchase may not repeat it either.
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        const std::string next = Utilities::GetRandomSkin();
        EXPECT_NE(next, last);
        EXPECT_NE(next, "blue_skin_key") << "a locked skin is never worn";
        seen.insert(next);
        last = next;
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Catalogue, ARandomPickOfTheLastSkinWrapsToTheFirst) {
    WriteCatalogues("default_skin_key|0|C\nred_skin_key|100|R\nblue_skin_key|100|B", "a_key|50|A");
    Utilities::PurchaseInShop("red_skin_key");
    Utilities::PurchaseInShop("blue_skin_key");
    // A seed whose first pick among three skins is the third.
    uint64_t seed = 1;
    // Tries seeds in turn until the first number drawn from 0 to 2 is 2, the index of the blue
    // skin. This relies on the pick being the first draw that GetRandomSkin makes.
    for (;; ++seed) {
        rv::random::Seed(seed);
        if (rv::random::Range(0, 3) == 2) break;
    }
    // The search has already used up the first number of this seed, so the generator is seeded
    // again to make GetRandomSkin draw the same 2.
    rv::random::Seed(seed);
    // The pick, index 2, equals the last skin, so the choice moves on one place. Index 3 is past
    // the end of the three owned skins and wraps to 0, the default skin.
    Utilities::lastRandomSkinKey = "blue_skin_key";
    EXPECT_EQ(Utilities::GetRandomSkin(), "default_skin_key");
    EXPECT_EQ(Utilities::lastRandomSkinKey, "default_skin_key");

    rv::random::Seed(seed);
    Utilities::lastRandomSkinKey = "red_skin_key";
    EXPECT_EQ(Utilities::GetRandomSkin(), "blue_skin_key") << "no repeat, so the pick stands";
}

TEST_F(Catalogue, TheBadgeShowsWhenALockedItemIsAffordable) {
    struct Case {
        const char* name;
        const char* skins;
        const char* facts;
        const char* music;
        int coins;
        bool affordable;
    };
    // An item counts when it is locked and its price is at most the balance: 50 coins buy a fact
    // at 50 but not one at 51. The default skin costs 0 and would otherwise always qualify, and
    // the tune at 1 coin shows that music is left out.
    const Case cases[] = {
        {"fact at exactly the balance", "default_skin_key|0|C", "f_key|50|F", "", 50, true},
        {"fact one coin too dear", "default_skin_key|0|C", "f_key|51|F", "", 50, false},
        {"skin when no fact qualifies", "default_skin_key|0|C\ns_key|40|S", "f_key|51|F", "", 50, true},
        {"a later fact", "default_skin_key|0|C", "f_key|900|F\ng_key|10|G", "", 50, true},
        {"the owned default skin never counts", "default_skin_key|0|C", "f_key|51|F", "", 50, false},
        {"music never counts", "default_skin_key|0|C", "f_key|51|F", "default_music_key|0|M|A\nm_key|1|M|A", 50, false},
        {"no coins", "default_skin_key|0|C\ns_key|1|S", "f_key|1|F", "", 0, false},
    };
    for (const Case& c : cases) {
        WriteCatalogues(c.skins, c.facts, c.music);
        // This sets the balance and does not add to it. Otherwise the second case would hold 100
        // coins and its fact at 51 would be affordable.
        Utilities::UpdateCoinsCount(c.coins);
        // Starts from the opposite answer, so a case passes only if the update really writes the
        // flag.
        Utilities::lastIsAbilityToBuy = !c.affordable;
        Utilities::UpdateIsAbilityToBuySomething();
        EXPECT_EQ(Utilities::lastIsAbilityToBuy, c.affordable) << c.name;
    }
}

TEST_F(Catalogue, WithEverythingOwnedNothingIsAffordable) {
    WriteCatalogues("default_skin_key|0|C\ns_key|10|S", "f_key|10|F\ng_key|20|G");
    for (const char* key : {"s_key", "f_key", "g_key"}) Utilities::PurchaseInShop(key);
    Utilities::UpdateCoinsCount(1000000);
    // Set to true first, so that the update has to clear it.
    Utilities::lastIsAbilityToBuy = true;
    Utilities::UpdateIsAbilityToBuySomething();
    EXPECT_FALSE(Utilities::lastIsAbilityToBuy);
}

// The catalogues the game ships with.
class PackagedCatalogue : public Catalogue {
protected:
    // The base set-up runs first, so the packaged folder set after it is the asset root that stays
    // in force.
    void SetUp() override {
        Catalogue::SetUp();
        rv::paths::SetAssetRoot(ROVANTA_TEST_ASSET_DIR);
    }
};

TEST_F(PackagedCatalogue, ListsSkinsFactsAndMusicWithSensiblePrices) {
    rv::log::ResetProblemCount();
    const auto skins = Utilities::GetAllSkinModels();
    const auto facts = Utilities::GetAllFactModels();
    const auto music = Utilities::GetAllMusicModels();
    EXPECT_EQ(rv::log::ProblemCount(), 0) << "every line is well formed";

    ASSERT_GE(skins.size(), 8u);
    EXPECT_EQ(skins[0].key, Constants::DefaultSkinKey);
    EXPECT_EQ(skins[0].price, 0);
    // Starts at 1 because the default skin is free and lies below the price range of the others.
    for (size_t i = 1; i < skins.size(); ++i) {
        EXPECT_GE(skins[i].price, 300) << skins[i].key;
        EXPECT_LE(skins[i].price, 3000) << skins[i].key;
    }
    ASSERT_GE(facts.size(), 24u);
    for (const FactModel& fact : facts) {
        EXPECT_GE(fact.price, 50) << fact.key;
        EXPECT_LE(fact.price, 400) << fact.key;
    }
    ASSERT_GE(music.size(), 3u);
    EXPECT_EQ(Keys(music)[0], Constants::DefaultMusicKey);

    for (const char* path : {"Shop Scene/skins", "Shop Scene/didyouknow", "Shop Scene/music"}) {
        const auto lines = Utilities::LoadTextLinesFromFile(path);
        ASSERT_TRUE(lines) << path;
        // A final line feed would leave an empty last piece, so a last piece with text in it shows
        // that the file ends right after its last item.
        EXPECT_FALSE(lines->back().empty()) << path << " ends with a line feed";
    }
}

TEST_F(PackagedCatalogue, ItemKeysAreTextKeysThatClashWithNothing) {
    // Item keys share the store's key space with the fixed keys, and the tables' with the screens' keys.
    std::set<std::string> taken = {
        Constants::CoinsCountKey,
        Constants::DriveBestScoreKey,
        Constants::FerryBestScoreKey,
        Constants::PreviousSceneKey,
        Constants::LastSelectedSkinKey,
        Constants::LastSelectedMusicKey,
        Constants::LastSelectedLanguageKey,
        Constants::RandomSkinToggleStateKey,
        Constants::NextGiftTimeIntervalKey,
        Constants::IsMutedSoundKey,
        Constants::IsShowWelcomeMessageKey,
        Constants::IsShowedDriveTutorialKey,
        Constants::IsShowedFerryTutorialKey,
        Constants::IsShowedHelpFactMessageKey,
        Constants::IsShowedHelpSkinsMessageKey,
        Constants::IsNotFirstLaunchKey,
    };
    taken.insert(TextKeys::kAll.begin(), TextKeys::kAll.end());
    // The keys of all three catalogues go into one list, so a key shared by a skin and a fact is
    // found as well as one used twice in the same file.
    std::vector<std::string> keys = Keys(Utilities::GetAllSkinModels());
    for (const std::string& k : Keys(Utilities::GetAllFactModels())) keys.push_back(k);
    for (const std::string& k : Keys(Utilities::GetAllMusicModels())) keys.push_back(k);
    for (const std::string& key : keys) {
        EXPECT_TRUE(key.ends_with("_key")) << key;
        // Keys are not trimmed when read, so a stray space or tab in the file would show up here.
        EXPECT_EQ(key.find_first_of(" \t\r\"|"), std::string::npos) << key;
        // The insert fails if the key is already in the set, so each key is compared with the
        // fixed keys, the text keys and the item keys before it.
        EXPECT_TRUE(taken.insert(key).second) << key << " is used twice";
    }
}

}  // namespace
}  // namespace rovanta
