// Level progress on the shipped tables (four main levels of twelve sub levels, opening at 0, 18, 45 and
// 78 stars): the unlock map, what is derived from it, the hint recordings and the time away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Const.h"
#include "app/DateTimeText.h"
#include "framework/SettingsStore.h"
#include "game/player/PlayerTestKit.h"

namespace ww {
namespace {

// Feeds level results and stored maps to the user data component and compares the exact JSON or
// numbers that come out. The map is stored as main level, then sub level, then stars, and sub
// level ids run on across the main levels, so the second one starts at 13. Tests write the map
// straight into the settings after Launch and then call the component, which shows that it works
// from the stored text. Tests that change or write game files switch to a copy of the assets
// before Launch.
class LevelProgressTest : public test::PlayerTest {
protected:
    std::string StoredMap() { return Settings().GetString(Const::UserData::UnlockLevelJson); }
    void Store(const std::string& json) { Settings().SetString(Const::UserData::UnlockLevelJson, json); }
    // Main level 1 with sub levels from..to at the given stars.
    static std::string Main1(int stars, int to, int lastStars) {
        // Gives only the entry, without the outer braces, so that callers can join further main
        // levels to it. Main1(1, 3, 0) yields "1":{"1":1,"2":1,"3":0}: the last sub level has its
        // own star count because it is usually the one about to be played.
        std::string s = "\"1\":{";
        for (int i = 1; i <= to; ++i)
            s += (i > 1 ? "," : "") + ("\"" + std::to_string(i) + "\":") +
                 std::to_string(i == to ? lastStars : stars);
        return s + "}";
    }
};

TEST_F(LevelProgressTest, ResultsUpdateTheUnlockMap) {
    Launch();
    // A result of 0 stars normally counts as lost and is dropped. With force set it is stored,
    // which is how a level is unlocked before it was ever passed.
    struct Result {
        int mainLv, subLv, stars;
        bool force;
    };
    // Results are applied in order to the same map and only the final text is compared. Main
    // levels open in two ways: Main1(1, 12, 0) holds 11 stars, and passing sub level 12 makes 12,
    // which is below the 18 needed, yet the second one opens because the first is finished. In the
    // 45-star case the third opens although the second isn't finished.
    struct Case {
        const char* name;
        std::string before;
        std::vector<Result> results;
        std::string after;
    };
    const std::string allOf1 = Main1(3, 12, 3);  // 36 stars
    const Case cases[] = {
        {"first unlock on an empty store", "", {{1, 1, 0, true}}, R"({"1":{"1":0}})"},
        {"a pass unlocks the next sub level",
         R"({"1":{"1":0}})",
         {{1, 1, 2, false}},
         R"({"1":{"1":2,"2":0}})"},
        {"a replay with fewer stars keeps the better result",
         R"({"1":{"1":2,"2":0}})",
         {{1, 1, 1, false}},
         R"({"1":{"1":2,"2":0}})"},
        {"a replay with more stars stores them",
         R"({"1":{"1":2,"2":0}})",
         {{1, 1, 3, false}},
         R"({"1":{"1":3,"2":0}})"},
        {"a lost level changes nothing", R"({"1":{"1":0}})", {{1, 1, 0, false}}, R"({"1":{"1":0}})"},
        {"stars above 3 are stored as 3",
         R"({"1":{"1":0}})",
         {{1, 1, 5, false}},
         R"({"1":{"1":3,"2":0}})"},
        {"the last sub level opens the next main level without its stars",
         "{" + Main1(1, 12, 0) + "}",
         {{1, 12, 1, false}},
         "{" + Main1(1, 12, 1) + R"(,"2":{"13":0}})"},
        {"stars alone open a main level at its first sub level",
         "{" + Main1(1, 12, 0) + "}",
         {{1, 12, 1, false}, {2, 13, 3, false}, {2, 14, 3, false}},  // 12 + 6 = 18 stars
         "{" + Main1(1, 12, 1) + R"(,"2":{"13":3,"14":3,"15":0}})"},
        {"a star total opens a later main level alone",
         "{" + allOf1 + R"(,"2":{"13":0}})",
         {{2, 13, 3, false}, {2, 14, 3, false}, {2, 15, 3, false}},  // 36 + 9 = 45
         "{" + allOf1 + R"(,"2":{"13":3,"14":3,"15":3,"16":0},"3":{"25":0}})"},
        // No next sub level; main level 1 comes back through its requirement of 0 stars.
        {"the last sub level of the game opens no next one",
         R"({"4":{"48":0}})",
         {{4, 48, 2, false}},
         R"({"1":{"1":0},"4":{"48":2}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.before);
        for (const Result& r : c.results)
            ud->AddLevelUnlockData(r.mainLv, r.subLv, r.stars, r.force);
        EXPECT_EQ(StoredMap(), c.after);
    }
    // Written by the lost level case, the only one whose result is thrown away.
    EXPECT_TRUE(Logged("游戏失败不更新解锁关卡信息"));
}

TEST_F(LevelProgressTest, EveryMainLevelNeedingNoStarsOpensWithTheFirst) {
    UseAssetCopy();
    std::string levels = ReadAsset("DataTable/GameLevelTable.txt");
    size_t at = levels.find("\tmain_garden.png\t18");
    // A changed table must stop the test here, since replacing text at npos would throw.
    ASSERT_NE(at, std::string::npos);
    // Lowers the second main level's requirement from 18 stars to 0. The file is written before
    // Launch, so the game starts with the changed table.
    levels.replace(at, std::string("\tmain_garden.png\t18").size(), "\tmain_garden.png\t0");
    WriteAsset("DataTable/GameLevelTable.txt", levels);
    Launch();
    // Both main levels open at their first sub level with 0 stars, before anything was played.
    EXPECT_EQ(StoredMap(), R"({"1":{"1":0},"2":{"13":0}})");
}

TEST_F(LevelProgressTest, TheLevelToContinueWith) {
    Launch();
    // The expected pair is main level and sub level. The first sub level without stars is chosen,
    // so in the third case 3 of main level 1 wins over 25 of main level 3. An empty map gives the
    // very first level.
    struct Case {
        std::string map;
        IntPair expected;
    };
    const Case cases[] = {
        {"", {1, 1}},
        {R"({"1":{"1":2,"2":0}})", {1, 2}},
        {R"({"1":{"1":2,"2":1,"3":0},"3":{"25":0}})", {1, 3}},
        {R"({"1":{"1":2,"2":1},"2":{"13":3,"14":0}})", {2, 14}},
        {R"({"1":{"1":3,"2":3},"2":{"13":1,"20":2}})", {2, 20}},  // all passed: the highest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        Store(c.map);
        EXPECT_EQ(ud->GetMaxUnlockLevelIds(), c.expected);
    }
    EXPECT_TRUE(Logged("GetMaxUnlockLevelIds:(2, 20)"));
}

TEST_F(LevelProgressTest, TotalsAndCountsOverTheStoredMap) {
    Launch();
    Store(R"({"1":{"1":3,"2":3,"3":2,"4":0},"2":{"13":1,"14":1},"3":{"25":0}})");
    // Earned stars are 3 + 3 + 2 + 1 + 1 = 10. The possible total covers the whole game and not
    // just the opened levels: 48 sub levels of 3 stars make 144.
    EXPECT_EQ(ud->GetTotalStarInfo(), (IntPair{10, 144}));
    LevelUnlockMap given = {{1, {{1, 1}}}};
    // A map passed in is counted instead of the stored one, while the possible total stays the
    // same.
    EXPECT_EQ(ud->GetTotalStarInfo(&given), (IntPair{1, 144}));
    // Only entries with at least one star count as passed; sub levels 4 and 25 are open but have
    // none.
    EXPECT_EQ(ud->GetPassLvCount(), 5);

    IntPair stars, range;
    bool unlocked = true;
    std::map<int, int> subs;
    ud->GetMainLvInfo(1, stars, unlocked, range, subs);
    EXPECT_EQ(stars, (IntPair{8, 36}));
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(range, (IntPair{1, 12}));
    EXPECT_EQ(subs, (std::map<int, int>{{1, 3}, {2, 3}, {3, 2}, {4, 0}}));

    // The outputs still hold the values of main level 1, so this call also shows that a locked
    // level overwrites them and empties the map of sub levels.
    ud->GetMainLvInfo(4, stars, unlocked, range, subs);
    EXPECT_EQ(stars, (IntPair{0, 36}));
    EXPECT_FALSE(unlocked);
    EXPECT_EQ(range, (IntPair{37, 48}));
    EXPECT_TRUE(subs.empty());

    // An unknown main level gives zeros and locked instead of keeping the earlier results.
    ud->GetMainLvInfo(9, stars, unlocked, range, subs);  // not in the table
    EXPECT_EQ(stars, (IntPair{0, 0}));
    EXPECT_FALSE(unlocked);
    EXPECT_EQ(range, (IntPair{0, 0}));
}

TEST_F(LevelProgressTest, MainLevelsBySubLevelAndByStars) {
    Launch();
    // Each main level owns twelve ids in a row, so 12 and 13 lie on either side of a border. Ids
    // outside 1 to 48 belong to none and give 0.
    const std::pair<int, int> owners[] = {{1, 1},  {12, 1}, {13, 2}, {36, 3},
                                          {48, 4}, {49, 0}, {0, 0},  {-3, 0}};
    for (auto [sub, main] : owners)
        EXPECT_EQ(ud->GetMainLvId(sub), main) << "sub level " << sub;
    // Reaching the requirement is enough: 17 stars open one main level and 18 open two. 77 is one
    // short of the fourth, and a total above the possible 144 does no harm.
    const std::pair<int, std::vector<int>> open[] = {
        {0, {1}}, {17, {1}}, {18, {1, 2}}, {77, {1, 2, 3}}, {200, {1, 2, 3, 4}}};
    for (const auto& [stars, mains] : open)
        EXPECT_EQ(ud->GetCanUnlockMainLvList(stars), mains) << stars << " stars";
}

TEST_F(LevelProgressTest, HintStepsAreWrittenBesideTheHintFiles) {
    UseAssetCopy();
    Launch();
    // An object inside another is named by its path with a slash, which is written to the file
    // unchanged.
    std::vector<HintStep> steps = {{"Box", 1.02}, {"Planks/Plank2", 3.5}};
    std::string path = ud->SaveHintStep(7, steps);
    // The returned path is normalized and uses forward slashes on every platform, so the expected
    // one is brought into the same form.
    EXPECT_EQ(path, (assetRoot / "Config/LevelHintStep/lv_7.txt").lexically_normal().generic_string());
    EXPECT_EQ(ReadAsset("Config/LevelHintStep/lv_7.txt"),
              R"([{"name":"Box","time":1.02},{"name":"Planks/Plank2","time":3.5}])");
    EXPECT_TRUE(Logged("保存第7关步骤:" + path));
    ud->SaveHintStep(7, {});
    EXPECT_EQ(ReadAsset("Config/LevelHintStep/lv_7.txt"), "[]") << "an earlier recording is replaced";
}

TEST_F(LevelProgressTest, MinutesSinceTheLastExit) {
    Launch();
    SettingsStore& s = Settings();
    s.Remove(Const::UserData::ExitTime);
    // A missing or blank exit time means no time away instead of an error.
    EXPECT_EQ(ud->GetLastPlayInterval(), 0.0);
    s.SetString(Const::UserData::ExitTime, "  ");
    EXPECT_EQ(ud->GetLastPlayInterval(), 0.0);
    // The exit time is stored as UTC text, and 90 seconds before the test clock gives 1.5 minutes,
    // so fractions are kept.
    s.SetString(Const::UserData::ExitTime, DateTimeText::FormatUtc(clock->Now() - 90));
    EXPECT_DOUBLE_EQ(ud->GetLastPlayInterval(), 1.5);
    clock->Advance(86400);
    // A day adds 1440 minutes to the 1.5, so the interval isn't cut off at midnight or after 24
    // hours.
    EXPECT_DOUBLE_EQ(ud->GetLastPlayInterval(), 1441.5);
    s.SetString(Const::UserData::ExitTime, "yesterday");
    // Text that isn't a time also counts as no time away, but unlike a blank one it is expected to
    // leave a message in the log.
    EXPECT_EQ(ud->GetLastPlayInterval(), 0.0);
    EXPECT_TRUE(Logged("player data 'ExitGameTime' is not a time"));
}

}  // namespace
}  // namespace ww
