/*
 * Runs the started game up to the main menu, then loads tables, configuration values and
 * dictionary text through its live services. Table loads go two ways: LoadDataTable checks a name,
 * reads the asset and reports through an event, while ParseDataTable takes text directly and
 * returns its error. The game's own tables and settings are already in place by then, so the tests
 * use separate table variants or remove what would hide the case they check.
 */
#include <gtest/gtest.h>

#include "data/CustomLocalizationHelper.h"
#include "data/DataTableExtension.h"
#include "data/GameConfig.h"
#include "data/GameLevelTable.h"
#include "engine/Log.h"
#include "framework/ConfigService.h"
#include "framework/DataTableService.h"
#include "framework/EventService.h"
#include "framework/FrameworkEvents.h"
#include "framework/LocalizationService.h"
#include "game/GameTestKit.h"

namespace ww {
namespace {

class DataTableLoadTest : public test::GameTest {
protected:
    void SetUp() override {
        // Assets are copied before the game starts, so that files written by a test go to the
        // copy.
        UseAssetCopy();
        StartGame();
        ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
        log.clear();
    }
    DataTableService& Tables() { return fw->GetDataTable(); }
};

TEST_F(DataTableLoadTest, NamesAreValidatedBeforeAnythingLoads) {
    struct Case {
        const char* name;
        const char* warning;
    };
    // At most one underscore may split type from variant, so A_B is refused; for
    // NoSuchTable_Variant the warning names just the type part.
    const Case cases[] = {
        {"", "Data table name is invalid."},
        {"GameLevelTable_A_B", "Data table name is invalid."},
        {"NoSuchTable", "Can not get data row type with class name 'NoSuchTable'."},
        {"NoSuchTable_Variant", "Can not get data row type with class name 'NoSuchTable'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_FALSE(
            DataTableExtension::LoadDataTable(Tables(), c.name, LoadType::Text, {}, engine->GetLog()));
        // Comparing the full list also proves that no second warning or error follows.
        ASSERT_EQ(LinesAtOrAbove(LogLevel::Warning), std::vector<std::string>{c.warning});
    }
}

TEST_F(DataTableLoadTest, AVariantNameLoadsItsOwnFileAsASecondTableOfTheType) {
    WriteAsset("DataTable/GameLevelTable_Bonus.txt",
               "#\tbonus chapter\n\t9\t\tMainLevel.Bonus\t49,50\tbonus.png\t150\n");
    int loaded = 0;
    int token = fw->GetEvent().Subscribe<LoadDataTableSuccessEventArgs>(
        [&](const void*, const LoadDataTableSuccessEventArgs& e) {
            // Other tables may report through the same event, so both type and variant are
            // compared.
            if (e.rowType == "GameLevelTable" && e.tableName == "Bonus") ++loaded;
        });
    ASSERT_TRUE(DataTableExtension::LoadDataTable(Tables(), "GameLevelTable_Bonus", LoadType::Bytes, {},
                                                  engine->GetLog()));
    // Success arrives through the event, so the table is looked up only after the counter has
    // moved.
    ASSERT_TRUE(RunUntil([&] { return loaded == 1; }, 1));
    // The handler holds a reference to the local counter and must be gone before that goes out of
    // scope.
    fw->GetEvent().Unsubscribe(LoadDataTableSuccessEventArgs::EventId, token);
    const auto* bonus = Tables().GetDataTable<GameLevelTable>("Bonus");
    ASSERT_NE(bonus, nullptr);
    ASSERT_EQ(bonus->Count(), 1u);
    EXPECT_EQ(bonus->GetDataRow(9)->SublevelArr(), (std::vector<int>{49, 50}));
    EXPECT_EQ(Tables().GetDataTable<GameLevelTable>()->Count(), 4u);  // the main table is untouched
}

TEST_F(DataTableLoadTest, TheTableTextFollowsTheFormatsLineRules) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::vector<int> ids;  // in file order
        const char* error;     // a part of the failure
    };
    // The line ending case mixes CRLF, a lone CR, LF, blank lines and a last line with no ending,
    // and still gives ids 1 to 4. In the short row, columns 0 to 4 are present, so column 5 is the
    // first one missed.
    const Case cases[] = {
        {"comments that look like data are skipped",
         "#\t1\t\tMainLevel.Playroom\t1\ta.png\t0\n\t2\t\tMainLevel.Garden\t2\tb.png\t5\n",
         true,
         {2},
         ""},
        {"every line ending",
         "\t1\t\tA\t1\ta\t0\r\n\t2\t\tB\t2\tb\t1\r\t3\t\tC\t3\tc\t2\n\n\r\n\t4\t\tD\t4\td\t3",
         true,
         {1, 2, 3, 4},
         ""},
        {"a line starting with a space is a row", " \t5\t\tE\t5\te\t0\n", true, {5}, ""},
        {"duplicate id",
         "\t7\t\tA\t1\ta\t0\n\t7\t\tB\t2\tb\t0\n",
         false,
         {},
         "line 2: Already exist '7' in data table 'GameLevelTable_T'."},
        {"short row", "\t7\t\tA\t1\n", false, {}, "line 1: row parser failed: column 5 is missing"},
        {"columns after the last field are ignored", "\t8\t\tA\t1\ta\t0\textra\tmore\n", true, {8}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes T from the previous case, since a leftover table would spoil both the parse and
        // the check that a failure leaves none.
        Tables().DestroyDataTable("GameLevelTable", "T");
        std::string error;
        EXPECT_EQ(Tables().ParseDataTable("GameLevelTable", "T", c.text, {}, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_FALSE(Tables().HasDataTable("GameLevelTable", "T"));  // nothing half-loaded
            continue;
        }
        std::vector<int> ids;
        for (const GameLevelTable* r : Tables().GetDataTable<GameLevelTable>("T")->GetAllDataRows())
            ids.push_back(r->Id());
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(DataTableLoadTest, MissingConfigurationKeysFallBackOrReportTheKey) {
    ConfigService& config = fw->GetConfig();
    // Removal must succeed, or the reads below would return the file's values instead of the
    // fallbacks.
    ASSERT_TRUE(config.RemoveConfig("Default.Skin"));
    ASSERT_TRUE(config.RemoveConfig("MaxOnlineRewardTime"));
    ASSERT_TRUE(config.RemoveConfig("ADInt.RetryCount"));
    EXPECT_EQ(GameConfig::DefaultSkin(&config), 1);
    EXPECT_EQ(GameConfig::MaxOnlineRewardTime(&config), 7200.0f);
    EXPECT_EQ(GameConfig::DefaultOwnCoin(&config), 200);  // present: the file's value
    // Optional keys fall back without a warning; this is checked before the required key is read,
    // because that read logs.
    EXPECT_TRUE(LinesAtOrAbove(LogLevel::Warning).empty());

    EXPECT_EQ(GameConfig::RequiredInt(&config, GameConfig::RetryCountKey), 0);
    EXPECT_TRUE(Logged("Config name 'ADInt.RetryCount' is not exist."));
    EXPECT_EQ(GameConfig::MissingRequiredKey(config), "ADInt.RetryCount");
    EXPECT_EQ(GameConfig::AppRatingUrl(&config), "market://details?id=org.wickwater.game");
    EXPECT_EQ(GameConfig::SpinTimesGotSkin(&config), 10);
}

TEST_F(DataTableLoadTest, AKeyTheDictionaryLacksShowsAsNoKeyWithTheKey) {
    LocalizationService& l = fw->GetLocalization();
    // Strings loaded earlier would otherwise answer for Game.Time and hide the missing key.
    l.RemoveAllRawStrings();
    l.SetLanguage(Language::English);
    // Game.Time stands only in the Chinese block, so parsing for English skips it and the lookup
    // has to fail.
    const char* text =
        "<Dictionaries><Dictionary Language=\"English\"><String Key=\"Game.Hint\" "
        "Value=\"Hint\"/></Dictionary>"
        "<Dictionary Language=\"ChineseSimplified\"><String Key=\"Game.Time\" Value=\"时间 \"/></Dictionary>"
        "</Dictionaries>";
    ASSERT_TRUE(CustomLocalizationHelper::ParseDictionary(
        text, LanguageName(l.CurrentLanguage()),
        [&l](std::string_view k, std::string_view v) { return l.AddRawString(k, v); }, engine->GetLog()));
    EXPECT_EQ(l.GetString("Game.Hint"), "Hint");
    EXPECT_EQ(l.GetString("Game.Time"), "<NoKey>Game.Time");
    // The countdown label as the HUD builds it.
    EXPECT_EQ(Format("{0}{1}s", l.GetString("Game.Time"), 12), "<NoKey>Game.Time12s");
}

}  // namespace
}  // namespace ww
