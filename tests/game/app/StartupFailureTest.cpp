/*
 * Runs the real start-up on a copy of the game's assets with one thing broken, and checks where it
 * halts and what the player is told. Tables of cases pair an edit with the text expected on the
 * screen, and the fixture discards the framework, engine, log and asset copy between cases. The
 * edit has to be on disk before StartGame, because start-up reads the files from then on. Further
 * checks press the retry button, with the fault still there and with the file repaired, and look
 * at the message's language when the dictionary itself is gone.
 */
#include <gtest/gtest.h>

#include "app/PreloadProcedure.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "app/StartupErrorView.h"
#include "framework/UIService.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "framework/SettingsStore.h"
#include "game/GameTestKit.h"
#include "uikit/Button.h"
#include "uikit/Text.h"

namespace ww {
namespace {

// A file of the game broken on purpose: start-up stops on the error screen, which names the file and,
// where it can, the line and the reason; the prescribed log text is written too.
struct BrokenFile {
    const char* name;
    const char* file;
    // Null means the file is deleted instead of edited. A loop that calls edit without testing it
    // first needs a table with no null in it, because calling an empty std::function throws.
    std::function<std::string(std::string)> edit;  // from the shipped text to the broken one
    std::vector<std::string> shown;                // parts of the screen's message
    const char* logged;                            // a part of a log line
};

// Changes the first match and leaves later ones alone. If from does not occur, the text comes back
// unchanged and nothing fails here; the case then fails later, waiting for a screen that has no
// reason to appear. Patterns carry tabs or a newline to pin a short id to its column.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class StartupFailureTest : public test::GameTest {
protected:
    // Advances the game until the screen is up; false means the wait ran out. Find is asked again
    // at each poll and its pointer is tested first, since it can be null before the screen exists.
    bool RunUntilErrorShown() {
        return RunUntil([] {
            StartupErrorView* v = StartupErrorView::Find();
            return v && v->IsShown();
        });
    }
    // The next case of a table: a fresh run on a fresh copy of the package.
    void NextCase() {
        // The framework goes before the engine, and the log is emptied after both, so neither
        // lines of the last case nor lines written during shutdown can satisfy a later Logged
        // check.
        fw.reset();
        engine.reset();
        log.clear();
        UseAssetCopy();
    }
    // Starts, waits for the screen and checks that its message holds every part.
    StartupErrorView* StartAndExpectScreen(const std::vector<std::string>& parts) {
        // Null tells the caller that the screen did not appear. The ASSERT macros return void and
        // cannot be used in this function, so the caller asserts on the result. A part missing
        // from the message is a non-fatal failure: the other parts are still checked and the
        // screen is still returned.
        StartGame();
        if (!RunUntilErrorShown()) return nullptr;
        StartupErrorView* screen = StartupErrorView::Find();
        for (const std::string& part : parts)
            EXPECT_NE(screen->Message().find(part), std::string::npos) << part << " not in:\n" << screen->Message();
        return screen;
    }
};

TEST_F(StartupFailureTest, ABrokenFileStopsOnAScreenThatNamesIt) {
    // Columns in the expected messages count from 0, and a row's leading tab makes column 0 empty,
    // so the id is column 1. The short row shows it: it splits into an empty column, 9, cut short
    // and Coin, which are columns 0 to 3, so column 4 is the first one missing although the row
    // has 4 columns.
    const BrokenFile cases[] = {
        {"comma decimal in a float column",
         "DataTable/SubLevelTable.txt",
         [](std::string t) {
             // The first level's countdown, whatever it is, written with a comma.
             size_t at = t.find("\tLevel_1\t") + 9;
             // The pattern is 9 characters long (tab, Level_1, tab), so at is the first character
             // of the next field. The replaced length ends before the following tab, which keeps
             // the row's other columns in place.
             return t.replace(at, t.find('\t', at) - at, "7,5");
         },
         {"DataTable/SubLevelTable.txt", "line 4", "column 4", "\"7,5\" is not a number"},
         "数据表加载失败:Assets/MainGame/DataTable/SubLevelTable.txt"},
        {"duplicate id",
         "DataTable/SkinTable.txt",
         [](std::string t) { return ReplaceOnce(t, "\n\t3\tFirefighter", "\n\t2\tFirefighter"); },
         {"DataTable/SkinTable.txt", "line 6", "Already exist '2' in data table 'SkinTable'."},
         "数据表加载失败:"},
        {"short row",
         "DataTable/PrizeTable.txt",
         [](std::string t) { return t + "\t9\tcut short\tCoin\n"; },
         {"DataTable/PrizeTable.txt", "line 12", "column 4 is missing (the row has 4 columns)"},
         "数据表加载失败:"},
        {"a sub-level list that is no list of numbers",
         "DataTable/GameLevelTable.txt",
         [](std::string t) { return ReplaceOnce(t, "\t1,2,3,4,5,6,7,8,9,10,11,12\t", "\tabc\t"); },
         {"DataTable/GameLevelTable.txt", "line 4", "column 4", "SublevelArr element 1: \"abc\" is not a whole number"},
         "数据表加载失败:Assets/MainGame/DataTable/GameLevelTable.txt"},
        {"a sub level with id -1",
         "DataTable/SubLevelTable.txt",
         [](std::string t) { return ReplaceOnce(t, "\n\t8\t", "\n\t-1\t"); },
         {"DataTable/SubLevelTable.txt", "line 11", "column 1: Id -1 is outside 1 to 999999999"},
         "数据表加载失败:"},
        {"missing table",
         "DataTable/TreasureDataTable.txt",
         nullptr,
         {"DataTable/TreasureDataTable.txt"},
         "数据表加载失败:Assets/MainGame/DataTable/TreasureDataTable.txt"},
        {"configuration line with three columns",
         "Config/GameConfig.txt",
         [](std::string t) {
             // Without the description the line splits into an empty first column, the key and the
             // value: 3 columns instead of 4.
             return ReplaceOnce(t, "\tDefault.HintCount\thint tokens of a new player\t3",
                                "\tDefault.HintCount\t3");
         },
         {"Config/GameConfig.txt", "line 7: 3 tab-separated columns, a value line needs 4"},
         "Can not parse config '"},
        {"required configuration key missing",
         "Config/GameConfig.txt",
         [](std::string t) { return ReplaceOnce(t, "\tSpinTimesGotSkin\t", "#\tSpinTimesGotSkin\t"); },
         {"Config/GameConfig.txt", "the required key 'SpinTimesGotSkin' is missing"},
         "Config name 'SpinTimesGotSkin' is not exist."},
        {"malformed dictionary",
         "Config/Localization.xml",
         [](std::string t) {
             // Dropping the slash leaves the String element open, so the next closing tag of an
             // enclosing element no longer matches.
             return ReplaceOnce(t, "<String Key=\"Game.Skip\" Value=\"Skip\" />",
                                "<String Key=\"Game.Skip\" Value=\"Skip\">");
         },
         {"Config/Localization.xml", "malformed XML"},
         "Can not parse dictionary '"},
        {"duplicate dictionary key",
         "Config/Localization.xml",
         [](std::string t) {
             return ReplaceOnce(t, "Key=\"Game.Skip\" Value=\"Skip\"", "Key=\"Game.Hint\" Value=\"Skip\"");
         },
         {"Config/Localization.xml", "the key 'Game.Hint' appears twice"},
         "Can not add raw string with key 'Game.Hint' which may be invalid or duplicate."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        if (c.edit) {
            WriteAsset(c.file, c.edit(ReadAsset(c.file)));
        } else {
            std::filesystem::remove(assetRoot / c.file);
        }
        StartupErrorView* screen = StartAndExpectScreen(c.shown);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        EXPECT_FALSE(ServiceHub::ProgressView()->IsShown());
        Frames(120);  // and it stays there
        EXPECT_EQ(CurrentProcedure(), "PreloadProcedure");
        EXPECT_TRUE(screen->IsShown());
        std::filesystem::remove_all(assetRoot);
    }
}

// Each case stops twice. The first stop has to hold without a restart; then the retry button
// causes exactly one, which ends on the screen again because the files are still broken.
TEST_F(StartupFailureTest, ABrokenSceneStopsOnTheScreenAndNeverRestartsByItself) {
    struct BrokenScene {
        const char* name;
        const char* file;                                // null: no asset folder at all
        std::function<std::string(std::string)> edit;    // null: the file is missing
        std::vector<std::string> shown;
        const char* procedure;                           // where the run stands meanwhile
    };
    // The two scenes are read at different stages: a broken launch scene holds the run in
    // PreloadProcedure, while a broken menu scene is met after preloading, in
    // ChangeSceneProcedure.
    const BrokenScene cases[] = {
        {"a truncated launch scene", "Scene/Launch.json", [](std::string t) { return t.substr(0, 300); },
         {"Scene/Launch.json", "bad JSON at line 13"}, "PreloadProcedure"},
        {"a launch scene naming an unknown component", "Scene/Launch.json",
         [](std::string t) { return ReplaceOnce(t, "\"ProgressViewComponent\"", "\"ProgresViewComponent\""); },
         {"Scene/Launch.json", "unknown component type \"ProgresViewComponent\""}, "PreloadProcedure"},
        {"no launch scene", "Scene/Launch.json", nullptr, {"Scene/Launch.json"}, "PreloadProcedure"},
        {"no asset folder", nullptr, nullptr, {"Scene/Launch.json"}, "PreloadProcedure"},
        {"a truncated menu scene", "Scene/Menu.json", [](std::string t) { return t.substr(0, t.size() / 2); },
         {"Scene/Menu.json", "bad JSON"}, "ChangeSceneProcedure"},
        {"a menu scene with a misspelt key", "Scene/Menu.json",
         [](std::string t) { return ReplaceOnce(t, "\"components\"", "\"compnents\""); },
         {"Scene/Menu.json", "unknown key \"compnents\""}, "ChangeSceneProcedure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        if (!c.file) {
            // Nothing is created at this path, so no asset can be found. The copy is now the
            // parent of assetRoot, which matters for the clean-up below.
            assetRoot = assetRoot / "nowhere";
        } else if (c.edit) {
            WriteAsset(c.file, c.edit(ReadAsset(c.file)));
        } else {
            WriteAsset(c.file, "");  // the folder made real first, so the package's file stays
            std::filesystem::remove(assetRoot / c.file);
        }
        StartupErrorView* screen = StartAndExpectScreen(c.shown);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(Logged("start-up stopped: " + c.shown[0]));
        Frames(180);  // it stays there: no restart on its own, no black screen
        EXPECT_EQ(fw->RestartCount(), 0);
        EXPECT_EQ(CurrentProcedure(), c.procedure);
        ASSERT_TRUE(screen->IsShown());
        ASSERT_TRUE(screen->retryButton);
        EXPECT_EQ(screen->retryLabel->text, "Try again");
        EXPECT_TRUE(ServiceHub::IsPointerOverUIObject({270, 480})) << "the screen takes the pointer";
        // "Try again" starts the framework again, which stops on the same screen.
        screen->retryButton->Click();
        // The restart is awaited before the screen: the old screen may still be up right after the
        // click, and RunUntilErrorShown would accept it at once.
        ASSERT_TRUE(RunUntil([&] { return fw->RestartCount() == 1; }));
        ASSERT_TRUE(RunUntilErrorShown());
        EXPECT_NE(StartupErrorView::Find()->Message().find(c.shown[0]), std::string::npos);
        fw.reset();
        engine.reset();
        // Without c.file, assetRoot ends in "nowhere", so its parent is the copy to delete;
        // removing assetRoot itself would leave the copy on disk.
        std::filesystem::remove_all(c.file ? assetRoot : assetRoot.parent_path());
    }
}

TEST_F(StartupFailureTest, DataThatUsedToPassSilentlyIsReportedLikeAnyOtherFault) {
    // Only the comment lines of a table: the header the designers keep, no row.
    auto headerOnly = [](std::string t) {
        std::string kept;
        // Takes one line at a time, newline included, and keeps those starting with #. From "#a",
        // "1" and an unterminated "#b" it keeps the first and third; for the last one end is npos,
        // so the slice runs to the end of the text and pos becomes the size, which ends the loop.
        for (size_t pos = 0; pos < t.size();) {
            size_t end = t.find('\n', pos);
            std::string line = t.substr(pos, end == std::string::npos ? std::string::npos : end + 1 - pos);
            if (!line.empty() && line[0] == '#') kept += line;
            pos = end == std::string::npos ? t.size() : end + 1;
        }
        return kept;
    };
    // The limit 999999936 is the largest float not above 999999999, as floats of that size lie 64
    // apart. The NUL case passes a length of 9 to std::string, because a plain literal would end
    // at the NUL and lose the rest of the name. Characters in that message count from 1: after
    // tab, a one-digit id, tab, S, a and i, the NUL is the seventh.
    const BrokenFile cases[] = {
        {"a table with only its header", "DataTable/SkinTable.txt", headerOnly,
         {"DataTable/SkinTable.txt", "the table has no rows"}, "start-up stopped: DataTable/SkinTable.txt"},
        {"an empty table file", "DataTable/PrizeTable.txt", [](std::string) { return std::string(); },
         {"DataTable/PrizeTable.txt", "the table has no rows"}, "start-up stopped: DataTable/PrizeTable.txt"},
        {"a word for a required whole number", "Config/GameConfig.txt",
         [](std::string t) { return ReplaceOnce(t, "wheel skin\t10", "wheel skin\tlots"); },
         {"Config/GameConfig.txt", "line 14: 'SpinTimesGotSkin' is \"lots\", not a whole number"},
         "Can not parse config 'SpinTimesGotSkin'"},
        {"a fraction for a whole number", "Config/GameConfig.txt",
         [](std::string t) { return ReplaceOnce(t, "\tcoins of a new player\t200", "\tcoins of a new player\t2.5"); },
         {"Config/GameConfig.txt", "line 5: 'Default.OwnCoin' is \"2.5\", not a whole number"},
         "Can not parse config 'Default.OwnCoin'"},
        {"a comma decimal for a number", "Config/GameConfig.txt",
         [](std::string t) { return ReplaceOnce(t, "is full\t7200", "is full\t7200,5"); },
         {"Config/GameConfig.txt", "'MaxOnlineRewardTime' is \"7200,5\", not a number (the decimal point is '.')"},
         "Can not parse config 'MaxOnlineRewardTime'"},
        {"negative coins for a new player", "Config/GameConfig.txt",
         [](std::string t) { return ReplaceOnce(t, "\tcoins of a new player\t200", "\tcoins of a new player\t-200"); },
         {"Config/GameConfig.txt", "line 5: 'Default.OwnCoin': -200 is outside 0 to 999999999"},
         "Can not parse config 'Default.OwnCoin'"},
        {"an online reward time of 1e30 s", "Config/GameConfig.txt",
         [](std::string t) { return ReplaceOnce(t, "is full\t7200", "is full\t1e30"); },
         {"Config/GameConfig.txt", "'MaxOnlineRewardTime': 1e+30 is outside 0 to 999999936"},
         "Can not parse config 'MaxOnlineRewardTime'"},
        {"a dictionary without English", "Config/Localization.xml",
         [](std::string t) { return ReplaceOnce(t, "Language=\"English\"", "Language=\"Englisch\""); },
         {"Config/Localization.xml", "no Dictionary with Language=\"English\""}, "Can not parse dictionary '"},
        {"a NUL byte in a table line", "DataTable/SkinTable.txt",
         [](std::string t) { return ReplaceOnce(t, "\tSailor\t", std::string("\tSai\0lor\t", 9)); },
         {"DataTable/SkinTable.txt", "line 5: a NUL byte at character 7"}, "数据表加载失败:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        std::string shipped = ReadAsset(c.file);
        // The edit runs here and again for the write, so it has to give the same result for the
        // same text.
        ASSERT_NE(c.edit(shipped), shipped) << "the shipped file no longer has what this case breaks";
        WriteAsset(c.file, c.edit(shipped));
        StartupErrorView* screen = StartAndExpectScreen(c.shown);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        Frames(60);
        EXPECT_EQ(CurrentProcedure(), "PreloadProcedure") << "never reaches the menu";
        std::filesystem::remove_all(assetRoot);
    }
}

TEST_F(StartupFailureTest, TheRetryButtonStartsAgainAndAFixedFileThenLoads) {
    UseAssetCopy();
    std::string good = ReadAsset("DataTable/GameLevelTable.txt");
    WriteAsset("DataTable/GameLevelTable.txt",
               good + "\t1\tthe same id again\tMainLevel.Playroom\t1\tx.png\t0\n");
    StartGame();
    ASSERT_TRUE(RunUntilErrorShown());
    EXPECT_NE(StartupErrorView::Find()->Message().find("Already exist '1'"), std::string::npos);
    Frames(1);
    // The screen takes the pointer, so a tap there is never a tap on the world.
    EXPECT_TRUE(ServiceHub::IsPointerOverUIObject({270, 480}));

    // Repaired before the click, because the restarted framework reads the tables again.
    WriteAsset("DataTable/GameLevelTable.txt", good);
    StartupErrorView::Find()->retryButton->Click();
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
    EXPECT_EQ(fw->RestartCount(), 1);
    EXPECT_FALSE(StartupErrorView::Find()->IsShown());
    // The menu's own forms cover the screen (closing the daily reward opens the menu); without them
    // nothing of the UI is in the way any more.
    for (int i = 0; i < 3; ++i) {
        // One round is not enough, as closing one form can open another. Forms still loading are
        // closed too, or they could appear afterwards, and the two frames give follow-up forms
        // time to come up before the next round.
        fw->GetUI().CloseAllLoadingUIForms();
        fw->GetUI().CloseAllLoadedUIForms();
        Frames(2);
    }
    EXPECT_FALSE(ServiceHub::IsPointerOverUIObject({270, 480}));
}

TEST_F(StartupFailureTest, TheScreenSpeaksTheChosenLanguage) {
    UseAssetCopy();
    std::filesystem::remove(assetRoot / "Config/Localization.xml");
    StartGame();
    // Set after StartGame, which provides fw, and before the frames that bring up the screen. The
    // dictionary file is deleted, so the Chinese wording below has to come from somewhere else.
    fw->GetSetting().SetString("Setting.Language", "ChineseSimplified");
    ASSERT_TRUE(RunUntilErrorShown());
    StartupErrorView* screen = StartupErrorView::Find();
    // A search with rfind from position 0 can match nowhere but at the start, so a result of 0
    // means the message begins with this text.
    EXPECT_EQ(screen->Message().rfind("有一个游戏文件无法读取：\nConfig/Localization.xml", 0), 0u)
        << screen->Message();
}

}  // namespace
}  // namespace ww
