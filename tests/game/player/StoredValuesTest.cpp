// Saves that keep every value: a settings file holding values of the wrong kind, numbers out of range,
// ids that cannot be and a worn skin not owned, read at launch. Each case checks what the game plays
// with, what is kept aside, and what the log says.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/Const.h"
#include "framework/SettingsStore.h"
#include "game/player/PlayerTestKit.h"
#include "player/StoredValues.h"

namespace ww {
namespace {

// Writes a settings file by hand, launches the game on it, and checks the value the game reads,
// the copy kept under a second key and the log. The main test takes a table of bad values through
// two launches each: the first has to repair and report, the second has to find the repaired save
// and stay quiet. The other test gives the game a file of a higher format and expects it back
// unchanged after a coin change, a save and a relaunch.
class StoredValuesTest : public test::PlayerTest {
protected:
    // Callers pass bare JSON members, and the outer object with format 1 is added here. Opening
    // the stream replaces any earlier file, and it closes at the end of the statement, before the
    // launch reads it.
    void WriteSave(const std::string& values) {
        std::ofstream(dataDir / "settings.json") << R"({"format":1,"values":{)" + values + "}}";
    }
    // A value set aside lives under its own key plus ".Unreadable". The result joins kind and
    // value, such as "string 450", so a row can check both with one comparison; "none" means that
    // key is absent.
    std::string Aside(std::string_view key) {
        const Variable* v = Settings().Values().Get(std::string(key) + ".Unreadable");
        return v ? std::string(Variable::TypeName(v->Type())) + " " + v->ToString() : "none";
    }
};

TEST_F(StoredValuesTest, WrongKindsAreKeptAsideAndRangesClamped) {
    using Ud = Const::UserData;
    struct Case {
        const char* name;
        std::string values;                    // inside "values" of the file
        // The service is passed in on each call instead of being captured, so the same reader
        // serves both the first launch and the relaunch.
        std::function<std::string(UserDataComponent&)> read;
        std::string expected;                  // what the game reads after the launch
        std::string_view asideKey;             // the key whose value is kept aside
        std::string aside;                     // its kind and value; "none": nothing kept
        // An empty text is the stricter case: the launch must then log nothing at warning level or
        // above.
        std::string logged;                    // a part of the warning or error
    };
    // Expected and read values go through the same conversion, so floats compare as equal text,
    // for example "0.000000" for no dollars.
    auto str = [](auto v) { return std::to_string(v); };
    auto ints = [](const std::vector<int>& v) { return UserDataComponent::ObjectToJson(v); };
    // A single number out of range is clamped and leaves no copy, but a list or map that loses or
    // changes entries keeps its whole old text aside: "[1,-4,3,0]" plays as [1,3] with the
    // original beside it. The dollar limit is 999999936 because floats of that size lie 64 apart,
    // which makes it the largest one below a billion; 999999999 would round up to 1000000000.
    const Case cases[] = {
        // Wrong kind: kept aside, the configured default used (and written) instead.
        {"coins as a text", R"("UserData.OwnCoin":"450")", [&](auto& u) { return str(u.GetOwnCoin()); }, "200",
         Ud::OwnCoin, "string 450", "holds string \"450\" where a whole number belongs"},
        {"hints as true", R"("UserData.OwnHint":true)", [&](auto& u) { return str(u.GetHintCount()); }, "3",
         Ud::OwnHint, "bool true", "holds bool"},
        {"a skin list as a number", R"("UserData.OwnSkinJson":5)", [&](auto& u) { return ints(u.GetOwnSkinList()); },
         "[1]", Ud::OwnSkinJson, "int 5", "where a text with a JSON list of whole numbers belongs"},
        {"an unlock map as a number", R"("UserData.UnlockLevelJson":12)",
         [&](auto& u) { return UserDataComponent::ObjectToJson(u.GetLevelUnlockData()); }, R"({"1":{"1":0}})",
         Ud::UnlockLevelJson, "int 12", "where a text with a JSON map of level stars belongs"},
        {"a first login as a number", R"("FirstLoginDateTime":3)",
         [&](auto&) { return Settings().GetString(Const::FirstLoginDateTime); }, "2026-03-14 00:00:00",
         Const::FirstLoginDateTime, "int 3", "where a text belongs"},
        {"a flag as a number", R"("IsNewer":1)",
         [&](auto&) { return str(Settings().Has("IsNewer")); }, "0", "IsNewer", "int 1", "where true or false"},
        // Out of range: clamped, with a warning naming the value.
        {"coins beyond int", R"("UserData.OwnCoin":99999999999)", [&](auto& u) { return str(u.GetOwnCoin()); },
         str(StoredValues::MaxCount), Ud::OwnCoin, "none", "outside 0..999999999; taken as 999999999"},
        {"coins of 1e20", R"("UserData.OwnCoin":1e20)", [&](auto& u) { return str(u.GetOwnCoin()); },
         str(StoredValues::MaxCount), Ud::OwnCoin, "none", "is 1e+20, outside 0..999999999"},
        {"negative coins", R"("UserData.OwnCoin":-40)", [&](auto& u) { return str(u.GetOwnCoin()); }, "0",
         Ud::OwnCoin, "none", "is -40, outside 0..999999999; taken as 0"},
        {"negative hints", R"("UserData.OwnHint":-2)", [&](auto& u) { return str(u.GetHintCount()); }, "0",
         Ud::OwnHint, "none", "is -2"},
        {"negative dollars", R"("UserData.OwnDoller":-3.5)", [&](auto& u) { return str(u.GetOwnDollar()); },
         str(0.0f), Ud::OwnDoller, "none", "is -3.5, outside"},
        {"dollars of 1e308 (infinite as a float)", R"("UserData.OwnDoller":1e308)",
         [&](auto& u) { return str(u.GetOwnDollar()); }, str(StoredValues::MaxDollars), Ud::OwnDoller, "none",
         "outside 0..999999936; taken as 999999936"},
        {"dollars of a billion", R"("UserData.OwnDoller":1000000000)", [&](auto& u) { return str(u.GetOwnDollar()); },
         str(StoredValues::MaxDollars), Ud::OwnDoller, "none", "is 1000000000, outside 0..999999936"},
        {"chest screens beyond the cap", R"("TBox.OpenCount":1000000000)",
         [&](auto&) { return str(Settings().GetInt("TBox.OpenCount")); }, str(StoredValues::MaxCount), "TBox.OpenCount",
         "none", "taken as 999999999"},
        {"seven keys", R"("UserData.OwnKey":7)", [&](auto& u) { return str(u.GetKeyCount(false)); }, "3", Ud::OwnKey,
         "none", "is 7, outside 0..3; taken as 3"},
        {"negative keys", R"("UserData.OwnKey":-1)", [&](auto& u) { return str(u.GetKeyCount(false)); }, "0", Ud::OwnKey,
         "none", "taken as 0"},
        {"a fractional spin count", R"("Prize.SpinTimes":2.5)", [&](auto& u) { return str(u.GetSpinTimes()); },
         "2", "Prize.SpinTimes", "none", "is 2.5, not a whole number; taken as 2"},
        {"negative skin ids", R"("UserData.OwnSkinJson":"[1,-4,3,0]")",
         [&](auto& u) { return ints(u.GetOwnSkinList()); }, "[1,3]", Ud::OwnSkinJson, "string [1,-4,3,0]",
         "holds -4, 0, below 1; left out"},
        {"a negative claimed day", R"("UserData.DailyRewardList":"[-2,1]")",
         [&](auto& u) { return ints(u.GetDailyRewardList()); }, "[1]", Ud::DailyRewardList, "string [-2,1]",
         "below 1"},
        {"unlock entries out of range", R"("UserData.UnlockLevelJson":"{\"1\":{\"1\":9,\"-2\":1,\"2\":-1}}")",
         [&](auto& u) { return UserDataComponent::ObjectToJson(u.GetLevelUnlockData()); },
         R"({"1":{"1":3,"2":0}})", Ud::UnlockLevelJson, R"(string {"1":{"1":9,"-2":1,"2":-1}})",
         "sub level -2 left out; sub level 1: 9 stars taken as 3"},
        // A worn skin must be owned.
        {"a worn skin not owned", R"("UserData.WearSkin":7,"UserData.OwnSkinJson":"[1,3]")",
         [&](auto& u) { return str(u.GetWearSkin()); }, "1", Ud::WearSkin, "none",
         "is skin 7, which the player does not own"},
        {"a worn skin of 0", R"("UserData.WearSkin":0)", [&](auto& u) { return str(u.GetWearSkin()); }, "1", Ud::WearSkin,
         "none", "is 0, outside 1..999999999"},
        {"an owned worn skin stays", R"("UserData.WearSkin":3,"UserData.OwnSkinJson":"[1,3]")",
         [&](auto& u) { return str(u.GetWearSkin()); }, "3", Ud::WearSkin, "none", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row's game is taken down before the new file is written, so it is no longer
        // running when the save under test is put in place.
        fw.reset();
        engine.reset();
        // Lines from the row before would otherwise satisfy or spoil this row's log checks.
        log.clear();
        WriteSave(c.values);
        Launch();
        ASSERT_NE(ud, nullptr);
        EXPECT_EQ(c.read(*ud), c.expected);
        EXPECT_EQ(Aside(c.asideKey), c.aside);
        if (c.logged.empty()) {
            // Comparing with an empty list, rather than asking whether it is empty, makes a
            // failure print the unexpected lines.
            EXPECT_EQ(LinesAtOrAbove(LogLevel::Warning), std::vector<std::string>{});
        } else {
            EXPECT_TRUE(Logged(c.logged)) << ::testing::PrintToString(LinesAtOrAbove(LogLevel::Warning));
        }
        // What was repaired is saved: the next launch reads it clean and says nothing more.
        Relaunch();
        // The same answer must come from the saved repair this time, so a value corrected only in
        // memory would show up in the log check below.
        EXPECT_EQ(c.read(*ud), c.expected) << "after a relaunch";
        EXPECT_EQ(LinesAtOrAbove(LogLevel::Warning), std::vector<std::string>{}) << "after a relaunch";
        // The copy set aside has to outlive the second launch as well, neither removed nor
        // replaced by the repaired value.
        EXPECT_EQ(Aside(c.asideKey), c.aside) << "after a relaunch";
    }
}

TEST_F(StoredValuesTest, ASaveOfANewerFormatIsLeftAsItIs) {
    // Besides the higher format number the file holds an ordinary coin value and a key named
    // "Future", so dropping or rewriting either would change the text.
    const std::string newer = R"({"format":7,"values":{"UserData.OwnCoin":5000,"Future":"x"}})";
    std::ofstream(dataDir / "settings.json") << newer;
    Launch();
    EXPECT_TRUE(Settings().ReadOnly());
    EXPECT_TRUE(Logged("has format 7, newer than this game reads (1)"));
    // The coin change, the explicit save and the relaunch each give the game an occasion to write
    // the file; none of them may do so while the store is read-only.
    ud->AddCoin(10, true);
    Settings().Save();
    Relaunch();
    std::ifstream in(dataDir / "settings.json");
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The raw text is compared, not parsed values, so even a rewrite with the same content but
    // other spacing or key order would fail.
    EXPECT_EQ(text, newer);
}

}  // namespace
}  // namespace ww
