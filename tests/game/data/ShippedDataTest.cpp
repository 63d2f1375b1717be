// The game data as shipped: every file loads (the fresh start-up test checks there is no warning), and the
// content holds together the way the screens and rewards rely on.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/PathUtil.h"
#include "data/CustomLocalizationHelper.h"
#include "data/DailyRewardTable.h"
#include "data/GameConfig.h"
#include "data/GameLevelTable.h"
#include "data/PrizeTable.h"
#include "data/RewardCardDataTable.h"
#include "data/SkinMissionTable.h"
#include "data/SkinTable.h"
#include "data/SubLevelTable.h"
#include "data/TreasureDataTable.h"
#include "data/UserDataTable.h"
#include "framework/ConfigService.h"
#include "framework/DataTableService.h"
#include "game/GameTestKit.h"
#include "game/LogCapture.h"
#include "engine/AssetCache.h"
#include "engine/Engine.h"
#include "level/mechanisms/RagdollSkin.h"

namespace ww {
namespace {

// Starts the game for each test and reads the tables and configuration it has loaded, so the
// checks see the data through the same services as the game does.
class ShippedDataTest : public test::GameTest {
protected:
    void SetUp() override {
        StartGame();
        // The tests read their tables only once the main menu is reached. If it never is, this
        // fatal failure keeps gtest from running the test body.
        ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
    }
    template <class T>
    const DataTable<T>& Table() {
        const DataTable<T>* t = fw->GetDataTable().GetDataTable<T>();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    // The skin-shop page of a skin: coins, then videos and levels, then everything else.
    static int Page(const SkinTable& s) {
        // Ways 2, 3 and 5 fall through to page 2, as would any new way. The missions test compares
        // these pages with SkinMissionTable's MissionId, so the two numberings have to agree.
        return s.WayForGet() == 0 ? 0 : (s.WayForGet() == 1 || s.WayForGet() == 4) ? 1 : 2;
    }
};

TEST_F(ShippedDataTest, FourChaptersOfTwelveLevelsOpenWithRisingStars) {
    const auto& mains = Table<GameLevelTable>();
    const auto& subs = Table<SubLevelTable>();
    ASSERT_EQ(mains.Count(), 4u);
    ASSERT_EQ(subs.Count(), 48u);
    // One counter runs on through all chapters, so their lists must hold 1 to 12, 13 to 24, 25 to
    // 36 and 37 to 48 in order, with no gap or repeat. Starting the stars at -1 lets the first
    // chapter ask for 0.
    int expectedId = 1, lastStars = -1;
    for (const GameLevelTable* m : mains.GetAllDataRows()) {
        SCOPED_TRACE(m->Id());
        EXPECT_EQ(m->SublevelArr().size(), 12u);
        EXPECT_GT(m->UnlockNeedStar(), lastStars);
        // At this point expectedId is still the chapter's first level, so expectedId - 1 levels
        // come before it, at three stars each. The second chapter starts at level 13 and may ask
        // for at most 3 * 12 = 36 stars; the first may ask for none.
        EXPECT_LE(m->UnlockNeedStar(), 3 * (expectedId - 1));  // reachable with the levels before it
        lastStars = m->UnlockNeedStar();
        for (int id : m->SublevelArr())
            EXPECT_EQ(id, expectedId++);
    }
    EXPECT_EQ(mains.MinIdDataRow()->UnlockNeedStar(), 0);
    for (const SubLevelTable* s : subs.GetAllDataRows()) {
        SCOPED_TRACE(s->Id());
        // The scene name is tied to the row id: row 13 must name Level_13.
        EXPECT_EQ(s->SceneName(), "Level_" + std::to_string(s->Id()));
        EXPECT_GT(s->FullStarRange(), 0);
        // Both bounds are strict, so the full-star range lies above 0 and below the level's time
        // limit; 14 against a limit of 30.5 would pass.
        EXPECT_LT(s->FullStarRange(), s->LimitTime());
        EXPECT_FALSE(s->Icon().empty());
    }
    // With 48 rows and ids starting at 1, a highest id of 48 leaves no gap as long as the ids are
    // unique, so each id in the chapters' lists has a row.
    EXPECT_EQ(subs.MaxIdDataRow()->Id(), 48);
}

TEST_F(ShippedDataTest, SkinsCoverEveryWayToGetOneAndTheRewardsPointAtRealSkins) {
    const auto& skins = Table<SkinTable>();
    EXPECT_GE(skins.Count(), 16u);
    std::set<int> ways;
    for (const SkinTable* s : skins.GetAllDataRows()) {
        ways.insert(s->WayForGet());
        // Walks pointers to the six names, so one check covers every body part without copying the
        // strings.
        for (const std::string* tex :
             {&s->HeadTex(), &s->BodyTex(), &s->ArmTex(), &s->ForearmTex(), &s->LegTex(), &s->ShankTex()})
            EXPECT_FALSE(tex->empty()) << s->Id();
        EXPECT_GE(s->ExtParm(), 0) << s->Id();
    }
    // Equality works both ways: each way from 0 to 5 needs at least one skin, and no skin may use
    // another.
    EXPECT_EQ(ways, (std::set<int>{0, 1, 2, 3, 4, 5}));
    const SkinTable* first = skins.GetDataRow(GameConfig::DefaultSkin(&fw->GetConfig()));
    // Fatal, because the next lines read through the pointer. The default skin's id comes from the
    // configuration and must exist in the table.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->WayForGet(), 0);
    EXPECT_EQ(first->ExtParm(), 0);  // the starting skin costs nothing

    const auto& prizes = Table<PrizeTable>();
    // A vector keeps the order of the rows, so the comparison below checks that the prizes come as
    // 1 to 8 in that order and not just that these ids exist.
    std::vector<int> ids;
    for (const PrizeTable* p : prizes.GetAllDataRows()) {
        ids.push_back(p->Id());
        EXPECT_TRUE(p->Type() == "Coin" || p->Type() == "Hint" || p->Type() == "Skin") << p->Id();
        // A prize may have weight 0, while a chest reward further down must weigh more than 0.
        EXPECT_GE(p->Ratio(), 0);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(prizes.GetDataRow(1)->Type(), "Skin");

    for (const TreasureDataTable* t : Table<TreasureDataTable>().GetAllDataRows()) {
        SCOPED_TRACE(t->Id());
        // Chest rows write "Cion" where the prize and daily tables write "Coin". The match is
        // exact, so one text does not stand in for the other.
        EXPECT_TRUE(t->RewardType() == "Cion" || t->RewardType() == "Hint" || t->RewardType() == "Skin" ||
                    t->RewardType() == "Dollar");
        if (t->RewardType() == "Skin") {
            // For a skin reward the value is a skin id. The check is fatal because the next line
            // reads that row, which must be a skin of way 5.
            ASSERT_TRUE(skins.HasDataRow(t->ExtValue()));
            EXPECT_EQ(skins.GetDataRow(t->ExtValue())->WayForGet(), 5);
        }
        if (t->RewardType() == "Dollar") {
            EXPECT_TRUE(t->ExtValue() >= 0 && t->ExtValue() < 9);
        }
        EXPECT_GT(t->Ratio(), 0);
    }
}

TEST_F(ShippedDataTest, SkinPartsAreDrawnLargeAtTheDensityTheFigureExpects) {
    // Design sizes in pixels at 100 a unit; the pictures hold five times as many pixels, so a figure drawn
    // five times its design size (the new-skin screen) is still sharp, and the world sizes stay.
    struct Part {
        const char* plain;
        int w, h;
    } parts[] = {{"ragdoll_head", 46, 46}, {"ragdoll_torso", 40, 54},  {"ragdoll_upperarm", 14, 30},
                 {"ragdoll_forearm", 14, 30}, {"ragdoll_thigh", 16, 32}, {"ragdoll_shank", 18, 36}};
    AssetCache& assets = engine->GetAssets();
    // The factor from design size to picture size. With five times the pixels, a 46 by 46 head
    // must be a 230 by 230 picture and a 40 by 54 torso 200 by 270.
    const float k = RagdollSkin::PartPixelsPerUnit / 100;
    for (const SkinTable* s : Table<SkinTable>().GetAllDataRows()) {
        // The order must follow parts above, since one index reads both: head, torso, upper arm,
        // forearm, thigh, shank.
        const std::string* tex[] = {&s->HeadTex(), &s->BodyTex(), &s->ArmTex(), &s->ForearmTex(), &s->LegTex(),
                                    &s->ShankTex()};
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(*tex[i]);
            auto t = assets.GetTexture("GameRes/Textures/" + *tex[i]);
            // Fatal, since the size of a fallback picture would say nothing about the skin's own
            // file.
            ASSERT_FALSE(t->IsFallback());
            EXPECT_EQ(t->Width(), static_cast<int>(parts[i].w * k));
            EXPECT_EQ(t->Height(), static_cast<int>(parts[i].h * k));
        }
    }
    for (const Part& p : parts) {
        SCOPED_TRACE(p.plain);
        auto sprite = assets.GetSprite(std::string("GameRes/Textures/World/") + p.plain + ".png");
        // World size is the design size at 100 pixels a unit, so the 46 pixel head measures 0.46
        // units. The tolerance only allows for float rounding.
        EXPECT_NEAR(sprite->Size().x, p.w / 100.0f, 1e-4f) << "the plain part keeps its world size";
        EXPECT_NEAR(sprite->Size().y, p.h / 100.0f, 1e-4f);
    }
}

TEST_F(ShippedDataTest, AWeekOfDailyRewardsAndMissionsOnEveryShopPage) {
    const auto& days = Table<DailyRewardTable>();
    EXPECT_GE(days.Count(), 7u);
    int day = 1;
    for (const DailyRewardTable* d : days.GetAllDataRows()) {
        // The days must be numbered 1, 2, 3 and so on in row order, without a gap.
        EXPECT_EQ(d->Id(), day++);
        EXPECT_TRUE(d->RewardType() == "Coin" || d->RewardType() == "Hint" || d->RewardType() == "Skin" ||
                    d->RewardType() == "Prize")
            << d->Id();
        // A skin reward is left out here, so its value is not checked in this loop; the other
        // kinds must give more than 0.
        if (d->RewardType() != "Skin") {
            EXPECT_GT(d->ExtValue(), 0) << d->Id();
        }
    }

    // Counts the skins on each shop page, which caps the missions below.
    std::map<int, int> skinsOnPage;
    for (const SkinTable* s : Table<SkinTable>().GetAllDataRows())
        ++skinsOnPage[Page(*s)];
    std::map<int, int> lastNeed;
    for (const SkinMissionTable* m : Table<SkinMissionTable>().GetAllDataRows()) {
        SCOPED_TRACE(m->Id());
        ASSERT_TRUE(m->MissionId() >= 0 && m->MissionId() <= 2);
        // A page not seen yet reads as 0 from the map, so its first milestone must be at least 1
        // and each later one on the same page higher than the last. Pages are tracked apart, so
        // their rows may be mixed in the table.
        EXPECT_GT(m->UnlockNum(), lastNeed[m->MissionId()]);  // milestones along the bar
        lastNeed[m->MissionId()] = m->UnlockNum();
        // A milestone above the number of skins on its page could never be reached.
        EXPECT_LE(m->UnlockNum(), skinsOnPage[m->MissionId()]);
        EXPECT_GT(m->RewardRange().x, 0);
        // The ends of the range may be equal, which gives a fixed amount, but not reversed.
        EXPECT_LE(m->RewardRange().x, m->RewardRange().y);
    }
    // The loop adds an entry for each page it meets and lets only pages 0 to 2 through, so three
    // entries mean that every page has a mission.
    EXPECT_EQ(lastNeed.size(), 3u);

    float lastPrice = 0;
    for (const RewardCardDataTable* c : Table<RewardCardDataTable>().GetAllDataRows()) {
        // Starting from 0 makes the first amount positive, and each later card must need more than
        // the one before it.
        EXPECT_GT(c->OpenNum(), lastPrice);
        lastPrice = c->OpenNum();
        EXPECT_FALSE(c->CardTex().empty());
    }
    // The loop above passes on an empty table, so the presence of a card is checked separately.
    EXPECT_GE(Table<RewardCardDataTable>().Count(), 1u);
}

TEST_F(ShippedDataTest, FiftyRivalsWithNamesAndHeads) {
    const auto& users = Table<UserDataTable>();
    EXPECT_GE(users.Count(), 50u);
    std::set<std::string> names;
    for (const UserDataTable* u : users.GetAllDataRows()) {
        EXPECT_FALSE(u->UserName().empty());
        EXPECT_FALSE(u->UserIcon().empty());
        names.insert(u->UserName());
    }
    // The set drops repeats, so equal sizes mean that no two rivals share a name.
    EXPECT_EQ(names.size(), users.Count());
    EXPECT_EQ(users.MinIdDataRow()->Id(), 1);
    // Together with the lowest id of 1 this leaves no gap for unique ids, so any number from 1 to
    // the row count finds a rival.
    EXPECT_EQ(static_cast<size_t>(users.MaxIdDataRow()->Id()), users.Count());  // ids drawn from a range
}

TEST_F(ShippedDataTest, TheConfigurationHasEveryKeyTheGameReads) {
    ConfigService& config = fw->GetConfig();
    // These keys are listed by hand and only have to be present; their values are not looked at.
    for (std::string_view key :
         {GameConfig::DefaultOwnCoinKey, GameConfig::DefaultOwnDollerKey, GameConfig::DefaultHintCountKey,
          GameConfig::DefaultPrizeCountKey, GameConfig::DefaultSkinKey, GameConfig::MaxOnlineRewardTimeKey,
          GameConfig::MaxOfflineRewardCoinKey, GameConfig::WatchAdRewardCionsKey})
        EXPECT_TRUE(config.HasConfig(key)) << key;
    // This list belongs to GameConfig, so a key added there is checked without a change here.
    for (std::string_view key : GameConfig::RequiredKeys)
        EXPECT_TRUE(config.HasConfig(key)) << key;
    // Being present is not enough for these: each must also read as a whole number above 0.
    for (std::string_view key :
         {GameConfig::SpinTimesGotSkinKey, GameConfig::PassLvCountKey, GameConfig::RetryCountKey,
          GameConfig::HintCountKey, GameConfig::ClosePrizeCountKey, GameConfig::EnterSkinCountKey})
        EXPECT_GT(GameConfig::RequiredInt(&config, key), 0) << key;
}

TEST(ShippedDictionary, BothLanguagesHaveEveryKeyAndEveryChapterName) {
    // Reads the dictionary straight from the source tree, without starting the game. The text is
    // kept in memory because it is parsed once for each language.
    std::ifstream f(std::string(WW_SOURCE_DIR) + "/assets/Config/Localization.xml", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::ifstream levels(std::string(WW_SOURCE_DIR) + "/assets/DataTable/GameLevelTable.txt",
                         std::ios::binary);
    // Keys listed by hand; a new text the game looks up has to be added here to be covered. The
    // chapter names are appended from the level table below.
    std::vector<std::string> keys = {"DailyReward.ItemTitle",
                                     "Game.Hint",
                                     "Game.Skip",
                                     "Game.Time",
                                     "LEVEL",
                                     "MainLevel.UnlockTips",
                                     "MainMenu.Claim",
                                     "OnlineReward.BtTitle",
                                     "Prize.Spin",
                                     "SkinShop.ActivityGroupName",
                                     "SkinShop.CionGroupName",
                                     "SkinShop.ClaimInsufficientTips",
                                     "SkinShop.GetCions",
                                     "SkinShop.GoToPrize",
                                     "SkinShop.GotCionsByAdTips",
                                     "SkinShop.GotCionsTips",
                                     "SkinShop.GotDollarTips",
                                     "SkinShop.InDailyReward",
                                     "SkinShop.InFreePrize",
                                     "SkinShop.InUse",
                                     "SkinShop.InsufficientTip",
                                     "SkinShop.LevelReward",
                                     "SkinShop.MissionGroupName",
                                     "SkinShop.OpenTBox",
                                     "SkinShop.Unlocked",
                                     "SkinShop.VideosWatched",
                                     "SkinShop.WatchAd",
                                     "SubLevel.UnlockTip",
                                     "Treasure.GetKeyBtText"};
    for (std::string line; std::getline(levels, line);) {
        // Blank lines and lines starting with '#' hold no row, so they are skipped before the
        // parser sees them.
        if (line.empty() || line[0] == '#') continue;
        GameLevelTable row;
        row.ParseDataRow(line, {});
        // A chapter's name in the table is itself a dictionary key, so a renamed chapter needs an
        // entry in both languages.
        keys.push_back(row.Name());
    }
    // Texts that fill in a number must keep its place in both languages.
    const std::set<std::string> withPlaceholder = {"DailyReward.ItemTitle",     "MainLevel.UnlockTips",
                                                   "SkinShop.InsufficientTip",  "SkinShop.GotCionsTips",
                                                   "SkinShop.GotCionsByAdTips", "SkinShop.GotDollarTips"};
    for (const char* language : {"English", "ChineseSimplified"}) {
        SCOPED_TRACE(language);
        test::LogCapture capture;
        // A new map for each language, so an English text cannot hide a missing Chinese one.
        std::map<std::string, std::string> strings;
        // The callback returns false for a key that is already stored, which tells the parser
        // about a repeat, and the first text stays in the map.
        ASSERT_TRUE(CustomLocalizationHelper::ParseDictionary(
            ss.str(), language,
            [&](std::string_view k, std::string_view v) { return strings.emplace(k, v).second; },
            capture.log));
        EXPECT_TRUE(capture.lines.empty());
        for (const std::string& key : keys) {
            auto it = strings.find(key);
            // Fatal, because the next checks read through the iterator.
            ASSERT_NE(it, strings.end()) << key;
            EXPECT_FALSE(it->second.empty()) << key;
            // Compares two yes-or-no answers, so it fails both when a text that needs {0} has lost
            // it and when any other listed text contains it.
            EXPECT_EQ(it->second.find("{0}") != std::string::npos, withPlaceholder.count(key) > 0) << key;
        }
    }
}

}  // namespace
}  // namespace ww
