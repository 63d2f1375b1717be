/*
 * Feeds hand-written tab-separated lines to the data row classes one at a time and checks what
 * each class makes of them. Good lines go through the fixture's Parse helper, and the values are
 * then read back through the getters. Bad lines come from a table of closures, each of which must
 * throw DataRowError with an exact message. The fixture also points the data-table log at a
 * capture, so tests on good lines can require that parsing logged nothing.
 */
#include <gtest/gtest.h>

#include "data/DailyRewardTable.h"
#include "data/DataTableExtension.h"
#include "data/GameLevelTable.h"
#include "data/PrizeTable.h"
#include "data/RewardCardDataTable.h"
#include "data/SkinMissionTable.h"
#include "data/SkinTable.h"
#include "data/SubLevelTable.h"
#include "data/TreasureDataTable.h"
#include "data/UserDataTable.h"
#include "game/LogCapture.h"

namespace ww {
namespace {

class RowTypesTest : public ::testing::Test {
protected:
    // The log is set through a static call, so it is shared beyond this fixture. TearDown takes it
    // away again before the capture member is destroyed, or later tests would log through a
    // dangling pointer.
    void SetUp() override { DataTableExtension::SetLog(&capture.log); }
    void TearDown() override { DataTableExtension::SetLog(nullptr); }
    template <class T>
    T Parse(const std::string& line) {
        T row;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        // A column that is refused throws instead, and that ends the test here.
        EXPECT_TRUE(row.ParseDataRow(line, {}));
        return row;
    }
    test::LogCapture capture;
};

// Puts double quotes around each field by closing and reopening them at every tab, so a<tab>b
// becomes "a"<tab>"b". The outer pair is added before and after the loop. Quotes inside a field
// are not escaped, so the input must hold none.
std::string Quoted(const std::string& line) {
    std::string out = "\"";
    for (char c : line)
        out += c == '\t' ? std::string("\"\t\"") : std::string(1, c);
    return out + "\"";
}

TEST_F(RowTypesTest, GameLevelLinePlainOrQuotedGivesTheSameRow) {
    // The leading tab leaves column 0 empty. The id is then in column 1, a remark in column 2, and
    // the row's own data runs from column 3 (name) to column 6 (stars to unlock).
    const std::string line = "\t7\ta remark\tLevel 7\t1,2,3\ticon7\t12";
    for (const std::string& text : {line, Quoted(line)}) {
        SCOPED_TRACE(text);
        auto row = Parse<GameLevelTable>(text);
        EXPECT_EQ(row.Id(), 7);
        EXPECT_EQ(row.Name(), "Level 7");
        EXPECT_EQ(row.SublevelArr(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(row.Icon(), "icon7");
        EXPECT_EQ(row.UnlockNeedStar(), 12);
    }
    // Checked once after the loop, so it covers both the plain and the quoted form.
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(RowTypesTest, EveryRowTypeReadsItsColumnsFromThree) {
    auto user = Parse<UserDataTable>("\t5\t\tHeads/head_05.png\tLuna Moon");
    EXPECT_EQ(user.Id(), 5);
    EXPECT_EQ(user.UserIcon(), "Heads/head_05.png");
    EXPECT_EQ(user.UserName(), "Luna Moon");

    // The info text holds a comma and a space and must come back whole: only tabs part the
    // columns.
    auto card = Parse<RewardCardDataTable>("\t2\t\tGiftCard_25.png\t25.5\tA card, for you");
    EXPECT_EQ(card.CardTex(), "GiftCard_25.png");
    EXPECT_FLOAT_EQ(card.OpenNum(), 25.5f);
    EXPECT_EQ(card.CardInfo(), "A card, for you");

    // Each of the six pictures has its own letter, so two swapped columns would show. The remark
    // "Ninja" sits in column 2 and must not shift the pictures after it.
    auto skin = Parse<SkinTable>("\t9\tNinja\th.png\tb.png\ta.png\tf.png\tl.png\ts.png\t4\t24");
    EXPECT_EQ(skin.HeadTex(), "h.png");
    EXPECT_EQ(skin.BodyTex(), "b.png");
    EXPECT_EQ(skin.ArmTex(), "a.png");
    EXPECT_EQ(skin.ForearmTex(), "f.png");
    EXPECT_EQ(skin.LegTex(), "l.png");
    EXPECT_EQ(skin.ShankTex(), "s.png");
    EXPECT_EQ(skin.WayForGet(), 4);
    EXPECT_EQ(skin.ExtParm(), 24);

    auto sub = Parse<SubLevelTable>("\t13\t\tLevel_13\t30.5\tLevelIcons/lv_13.png\t14");
    EXPECT_EQ(sub.SceneName(), "Level_13");
    EXPECT_FLOAT_EQ(sub.LimitTime(), 30.5f);
    EXPECT_EQ(sub.Icon(), "LevelIcons/lv_13.png");
    EXPECT_FLOAT_EQ(sub.FullStarRange(), 14);

    auto day = Parse<DailyRewardTable>("\t4\t\tPrize\tIcons/icon_spin.png\t1");
    EXPECT_EQ(day.RewardType(), "Prize");
    EXPECT_EQ(day.ItemIcon(), "Icons/icon_spin.png");
    EXPECT_EQ(day.ExtValue(), 1);

    auto prize = Parse<PrizeTable>("\t3\t\tHint\tIcons/icon_hint.png\t1\t0");  // weight 0: shown, never drawn
    EXPECT_EQ(prize.Type(), "Hint");
    EXPECT_EQ(prize.Icon(), "Icons/icon_hint.png");
    EXPECT_EQ(prize.ExtValue(), 1);
    EXPECT_EQ(prize.Ratio(), 0);

    // A chest row has no icon column, so its value is in column 4 and its weight in column 5, one
    // earlier than in a prize row.
    auto chest = Parse<TreasureDataTable>("\t6\t\tSkin\t15\t3");
    EXPECT_EQ(chest.RewardType(), "Skin");
    EXPECT_EQ(chest.ExtValue(), 15);
    EXPECT_EQ(chest.Ratio(), 3);

    // MissionId comes from column 3 and is separate from the row id in column 1, hence the
    // different numbers 1 and 2. The pair in column 4 stays one column because its separator is a
    // comma.
    auto mission = Parse<SkinMissionTable>("\t2\t\t1\t10,10\t3");
    EXPECT_EQ(mission.MissionId(), 1);
    EXPECT_EQ(mission.RewardRange(), (Vec2{10, 10}));
    EXPECT_EQ(mission.UnlockNum(), 3);
    EXPECT_TRUE(capture.lines.empty());
}

// One refused line. The parse step is a closure because each case builds a different row class,
// and the message is the whole text expected from the exception.
struct BadRow {
    const char* name;
    std::function<void()> parse;
    const char* message;
};

TEST_F(RowTypesTest, ABadColumnFailsTheRowNamingIt) {
    // Columns count from 0 and list elements from 1. "\t11\t\tname" splits into columns 0 to 3, so
    // column 4 is the first one missing although the row has 4 columns; "1,0,3" fails at element
    // 2. Amounts read as float are printed as the float nearest to the text, so 1e30 shows as
    // 1.00000002e+30, and the upper limit 999999936 is the largest float below one thousand
    // million.
    const BadRow cases[] = {
        {"comma decimal", [] { SubLevelTable().ParseDataRow("\t1\t\tLevel_1\t25,5\ticon\t11", {}); },
         "column 4: \"25,5\" is not a number (the decimal point is '.')"},
        {"short row", [] { GameLevelTable().ParseDataRow("\t11\t\tname", {}); },
         "column 4 is missing (the row has 4 columns)"},
        {"id not a number", [] { UserDataTable().ParseDataRow("\tx\t\thead.png\tName", {}); },
         "column 1: \"x\" is not a whole number"},
        {"empty line of tabs", [] { PrizeTable().ParseDataRow("\t\t\t\t\t\t", {}); },
         "column 1: \"\" is not a whole number"},
        {"one number for a pair", [] { SkinMissionTable().ParseDataRow("\t1\t\t0\t10\t2", {}); },
         "column 4: \"10\" needs 2 comma-separated numbers (x,y)"},
        // Lists: every element counts; a level list must not quietly lose a level or gain level 0.
        {"a sub-level list that is no number", [] { GameLevelTable().ParseDataRow("\t1\t\tname\tabc\ticon\t0", {}); },
         "column 4: SublevelArr element 1: \"abc\" is not a whole number"},
        {"an infinite sub level", [] { GameLevelTable().ParseDataRow("\t1\t\tname\t1,inf\ticon\t0", {}); },
         "column 4: SublevelArr element 2: \"inf\" is not a whole number"},
        {"a sub level beyond int", [] { GameLevelTable().ParseDataRow("\t1\t\tname\t1e309\ticon\t0", {}); },
         "column 4: SublevelArr element 1: \"1e309\" is not a whole number"},
        {"an empty sub-level list", [] { GameLevelTable().ParseDataRow("\t8\t\tname\t\tgarden.png\t20", {}); },
         "column 4: SublevelArr element 1: \"\" is not a whole number"},
        {"sub level 0", [] { GameLevelTable().ParseDataRow("\t1\t\tname\t1,0,3\ticon\t0", {}); },
         "column 4: SublevelArr element 2: 0 is outside 1 to 999999999"},
        // Ids, counts and amounts outside what they can mean.
        {"a negative id", [] { SubLevelTable().ParseDataRow("\t-1\t\tLevel_1\t25\ticon\t11", {}); },
         "column 1: Id -1 is outside 1 to 999999999"},
        {"id 0", [] { SkinTable().ParseDataRow("\t0\t\th\tb\ta\tf\tl\ts\t0\t0", {}); },
         "column 1: Id 0 is outside 1 to 999999999"},
        {"a countdown of 1e30 s", [] { SubLevelTable().ParseDataRow("\t1\t\tLevel_1\t1e30\ticon\t11", {}); },
         "column 4: LimitTime 1.00000002e+30 is outside 0 to 3600"},
        {"stars to unlock below 0", [] { GameLevelTable().ParseDataRow("\t1\t\tname\t1\ticon\t-3", {}); },
         "column 6: UnlockNeedStar -3 is outside 0 to 999999999"},
        {"a way to get a skin that is none", [] { SkinTable().ParseDataRow("\t2\t\th\tb\ta\tf\tl\ts\t9\t0", {}); },
         "column 9: WayForGet 9 is outside 0 to 5"},
        {"a negative draw weight", [] { PrizeTable().ParseDataRow("\t1\t\tCoin\ticon\t10\t-1", {}); },
         "column 6: Ratio -1 is outside 0 to 999999999"},
        {"a chest reward below 0", [] { TreasureDataTable().ParseDataRow("\t1\t\tCion\t-50\t3", {}); },
         "column 4: ExtValue -50 is outside 0 to 999999999"},
        {"a daily reward below 0", [] { DailyRewardTable().ParseDataRow("\t1\t\tCoin\ticon\t-5", {}); },
         "column 5: ExtValue -5 is outside 0 to 999999999"},
        {"a gift card beyond the dollar cap", [] { RewardCardDataTable().ParseDataRow("\t1\t\tcard.png\t1e12\tinfo", {}); },
         "column 4: OpenNum 9.99999996e+11 is outside 0 to 999999936"},
        {"a shop page that is none", [] { SkinMissionTable().ParseDataRow("\t1\t\t7\t10,10\t2", {}); },
         "column 3: MissionId 7 is outside 0 to 2"},
        {"a negative reward range", [] { SkinMissionTable().ParseDataRow("\t1\t\t0\t-5,10\t2", {}); },
         "column 4: RewardRange -5 is outside 0 to 999999936"},
        {"a mission count below 0", [] { SkinMissionTable().ParseDataRow("\t1\t\t0\t5,10\t-2", {}); },
         "column 5: UnlockNum -2 is outside 0 to 999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.parse();
            // Reached whenever the parser returns at all, whatever it returned. The failure is not
            // fatal, so the remaining cases still run.
            ADD_FAILURE() << "parsed";
        } catch (const DataRowError& e) {
            // Compares the characters of the full message, so a change to the wording, a column
            // number or a limit in the parser has to be repeated in the table above.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(RowTypesTest, ALineStartingWithASpaceIsStillARow) {
    // Here column 0 holds a space instead of nothing. The id must still be found in column 1, so
    // the line may not be trimmed before it is split.
    auto row = Parse<TreasureDataTable>(" \t4\t\tHint\t1\t16");
    EXPECT_EQ(row.Id(), 4);
    EXPECT_EQ(row.RewardType(), "Hint");
}

}  // namespace
}  // namespace ww
