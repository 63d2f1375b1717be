#include <gtest/gtest.h>

#include "app/PreloadProcedure.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "app/StartupErrorView.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "framework/SettingsStore.h"
#include "game/GameTestKit.h"
#include "uikit/Button.h"

namespace ww {
namespace {

// A file of the game broken on purpose: start-up stops on the error screen, which names the file and,
// where it can, the line and the reason; the prescribed log text is written too.
struct BrokenFile {
    const char* name;
    const char* file;
    std::function<std::string(std::string)> edit;  // from the shipped text to the broken one
    std::vector<std::string> shown;                // parts of the screen's message
    const char* logged;                            // a part of a log line
};

std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class StartupFailureTest : public test::GameTest {
protected:
    bool RunUntilErrorShown() {
        return RunUntil([] {
            StartupErrorView* v = StartupErrorView::Find();
            return v && v->IsShown();
        });
    }
};

TEST_F(StartupFailureTest, ABrokenFileStopsOnAScreenThatNamesIt) {
    const BrokenFile cases[] = {
        {"comma decimal in a float column",
         "DataTable/SubLevelTable.txt",
         [](std::string t) { return ReplaceOnce(t, "\tLevel_13\t30\t", "\tLevel_13\t30,5\t"); },
         {"DataTable/SubLevelTable.txt", "line 16", "column 4", "\"30,5\" is not a number"},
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
        {"missing table",
         "DataTable/TreasureDataTable.txt",
         nullptr,
         {"DataTable/TreasureDataTable.txt"},
         "数据表加载失败:Assets/MainGame/DataTable/TreasureDataTable.txt"},
        {"configuration line with three columns",
         "Config/GameConfig.txt",
         [](std::string t) {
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
        fw.reset();
        engine.reset();
        log.clear();
        UseAssetCopy();
        if (c.edit) {
            WriteAsset(c.file, c.edit(ReadAsset(c.file)));
        } else {
            std::filesystem::remove(assetRoot / c.file);
        }
        StartGame();
        ASSERT_TRUE(RunUntilErrorShown());
        StartupErrorView* screen = StartupErrorView::Find();
        for (const std::string& part : c.shown)
            EXPECT_NE(screen->Message().find(part), std::string::npos) << part << " not in:\n"
                                                                       << screen->Message();
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        EXPECT_FALSE(ServiceHub::ProgressView()->IsShown());
        Frames(120);  // and it stays there
        EXPECT_EQ(CurrentProcedure(), "PreloadProcedure");
        EXPECT_TRUE(screen->IsShown());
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

    WriteAsset("DataTable/GameLevelTable.txt", good);
    StartupErrorView::Find()->retryButton->Click();
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
    EXPECT_EQ(fw->RestartCount(), 1);
    EXPECT_FALSE(StartupErrorView::Find()->IsShown());
    Frames(1);
    EXPECT_FALSE(ServiceHub::IsPointerOverUIObject({270, 480}));  // nothing of the UI is in the way now
}

TEST_F(StartupFailureTest, TheScreenSpeaksTheChosenLanguage) {
    UseAssetCopy();
    std::filesystem::remove(assetRoot / "Config/Localization.xml");
    StartGame();
    fw->GetSetting().SetString("Setting.Language", "ChineseSimplified");
    ASSERT_TRUE(RunUntilErrorShown());
    StartupErrorView* screen = StartupErrorView::Find();
    EXPECT_EQ(screen->Message().rfind("有一个游戏文件无法读取：\nConfig/Localization.xml", 0), 0u)
        << screen->Message();
}

}  // namespace
}  // namespace ww
