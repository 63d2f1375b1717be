/*
 * Follows an undamaged start-up from the first frame to the main menu and checks what it leaves in
 * the settings, the data nodes, the sound groups and the loading bar. Most cases call StartGame,
 * then change a setting or the host's answer before running the frames that read it. The progress
 * tests reuse the loading view once start-up is over and feed it by hand, while the language
 * choice and the percent label are tested as plain functions without a running game.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "ads/ADComponent.h"
#include "app/Const.h"
#include "app/DateTimeText.h"
#include "app/LunchProcedure.h"
#include "app/PreloadProcedure.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "engine/Log.h"
#include "framework/DataNodeStore.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "framework/SceneService.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"
#include "uikit/Text.h"
#include "game/GameTestKit.h"
#include "game/ScriptedHost.h"

namespace ww {
namespace {

class StartupTest : public test::GameTest {
protected:
    // Looked up afresh on each call, so it follows fw when a test rebuilds it. The result can be
    // null early in a run.
    PreloadProcedure* Preload() { return fw->GetProcedure().Get<PreloadProcedure>(); }
};

TEST_F(StartupTest, AFreshDataFolderReachesTheMainMenuWithoutAWarning) {
    StartGame();
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 10)) << "stuck in " << CurrentProcedure();
    EXPECT_EQ(LinesAtOrAbove(LogLevel::Warning), std::vector<std::string>{});
    EXPECT_TRUE(Logged("初始化游戏设置."));
    EXPECT_TRUE(Logged("Initial Resource Completed!"));

    // The user source counts for two steps and the remaining work for eleven, which makes 13.
    EXPECT_EQ(Preload()->LoadedProgress(), 13);
    EXPECT_EQ(Preload()->TotalProgress(), 13);
    EXPECT_EQ(Preload()->UserForm(), 1);  // no host: the desktop counts as user source 1
    EXPECT_FALSE(ServiceHub::ProgressView()->IsShown());
    EXPECT_EQ(ServiceHub::ProgressView()->Progress(), 1.0f);

    DataNodeStore& nodes = fw->GetDataNode();
    // The default is the opposite of the expected value, so a node that was not written fails the
    // check.
    EXPECT_FALSE(nodes.GetBool("ADInt.Offline", true));
    EXPECT_TRUE(nodes.GetBool("RedeemSate"));
    EXPECT_EQ(fw->GetProcedure().GetString("NextScene"), "Menu");
    EXPECT_EQ(fw->GetScene().GetLoadedSceneAssetNames(),
              std::vector<std::string>{"Assets/MainGame/Scene/Menu.json"});

    // The first run writes the configured wallet.
    SettingsStore& settings = fw->GetSetting();
    // The wallet is expected both in the saved settings and in the data nodes; 200 is the value of
    // Default.OwnCoin in GameConfig.txt.
    EXPECT_EQ(settings.GetInt(Const::UserData::OwnCoin), 200);
    EXPECT_EQ(nodes.GetInt(Const::UserData::OwnCoin), 200);
    EXPECT_EQ(settings.GetInt(Const::UserData::OwnHint), 3);
    EXPECT_EQ(settings.GetInt(Const::UserData::OwnPrize), 1);
    EXPECT_EQ(settings.GetFloat(Const::UserData::OwnDoller), 0.0f);
    EXPECT_EQ(settings.GetString(Const::FirstLoginDateTime), "2026-03-14 00:00:00");

    // The tune is decoded on a worker and plays some frames later.
    for (int i = 0; i < 400 && fw->GetSound().AudioAvailable() && fw->GetSound().GetPlayingSounds().empty(); ++i) {
        // Frames alone do not give the worker real time to decode, hence the sleep. 400 rounds of
        // 5 ms allow at least two seconds; without an audio device the loop ends at once and the
        // checks below are skipped.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frames(1);
    }
    if (fw->GetSound().AudioAvailable()) {
        auto playing = fw->GetSound().GetPlayingSounds();
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_EQ(playing[0].assetName, "Assets/MainGame/GameRes/AudioClip/bg_menu.wav") << "the menu has its own music";
        EXPECT_EQ(playing[0].groupName, "Music");
        EXPECT_TRUE(playing[0].loop);
    }
}

TEST_F(StartupTest, OfflineMeansMoreThanFiveMinutesAway) {
    struct Case {
        const char* name;
        double minutesAway;  // < 0: no exit time saved
        bool offline;
    };
    // The limit is exclusive: 5 minutes, or 300 s, before kNow still counts as online, and 6
    // minutes is offline.
    const Case cases[] = {{"first run", -1, false},
                          {"just now", 0, false},
                          {"five minutes exactly", 5, false},
                          {"six minutes", 6, true},
                          {"a day", 24 * 60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw.reset();
        engine.reset();
        log.clear();
        StartGame();
        // The exit time goes in after StartGame, which provides the new fw, and before the frames
        // that work out the offline flag.
        if (c.minutesAway >= 0)
            fw->GetSetting().SetString(Const::UserData::ExitTime,
                                       DateTimeText::FormatUtc(kNow - c.minutesAway * 60));
        else
            fw->GetSetting().Remove(Const::UserData::ExitTime);
        // Waits for the node to exist, not for a value, because a missing node could be mistaken
        // for a false one.
        ASSERT_TRUE(RunUntil([&] { return fw->GetDataNode().Has("ADInt.Offline"); }));
        EXPECT_EQ(fw->GetDataNode().GetBool("ADInt.Offline"), c.offline);
    }
}

TEST_F(StartupTest, WhenTheUserSourceComesLastTheBarWaitsAtElevenThirteenthsThenRunsToTheEnd) {
    StartGame();
    Frames(1);
    bool hostKnows = false;
    // The host answers -1 while it does not know the user source; once hostKnows is set, it
    // answers 0. The lambda holds a reference, so the test can switch the answer in the middle of
    // the run.
    test::SetHostUserForm(*engine, [&hostKnows] { return hostKnows ? 0 : -1; });
    ProgressViewComponent* view = ServiceHub::ProgressView();

    ASSERT_TRUE(RunUntil([&] { return Preload() && Preload()->LoadedProgress() == 11; }));
    Frames(120);  // long enough for the bar to arrive wherever it is going
    EXPECT_EQ(Preload()->LoadedProgress(), 11);
    EXPECT_NEAR(view->Progress(), 11.0f / 13.0f, 1e-4f);
    EXPECT_FALSE(Preload()->LoadProgressOver());
    EXPECT_EQ(CurrentProcedure(), "PreloadProcedure");
    EXPECT_TRUE(view->IsShown());

    hostKnows = true;
    ASSERT_TRUE(RunUntil([&] { return Preload()->LoadedProgress() == 13; }));
    Frames(2);
    // Animated, not jumped: 2/13 of the bar at one bar per second takes about 0.15 s.
    EXPECT_GT(view->Progress(), 11.0f / 13.0f);
    EXPECT_LT(view->Progress(), 1.0f);
    // The count is already 13, but loading is over only when the animated bar has arrived too.
    EXPECT_FALSE(Preload()->LoadProgressOver());
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 2));
    EXPECT_EQ(Preload()->UserForm(), 0);
    EXPECT_FALSE(fw->GetDataNode().GetBool("RedeemSate", true));
}

TEST_F(StartupTest, AHostThatNeverAnswersIsTakenAsZeroAfterThirtySeconds) {
    StartGame();
    Frames(1);
    test::SetHostUserForm(*engine, [] { return -1; });
    // The two waits bracket the limit: still not in the menu after 29.5 s, there within the next 2
    // s.
    EXPECT_FALSE(RunUntilProcedure("MainMenuProcedure", 29.5f));
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 2));
    EXPECT_FALSE(fw->GetDataNode().GetBool("RedeemSate", true));
}

TEST(LunchProcedureLanguage, OnlyAnExactChineseSimplifiedGivesChinese) {
    Log log;
    log.SetStderr(false);
    struct Case {
        const char* name;
        const char* saved;  // null: nothing saved
        Language system;
        Language chosen;
    };
    // The system language matters only when nothing is saved. A saved value that is not exactly
    // ChineseSimplified, even an empty one, gives English on a Chinese system too.
    const Case cases[] = {
        {"saved English", "English", Language::ChineseSimplified, Language::English},
        {"saved Chinese", "ChineseSimplified", Language::English, Language::ChineseSimplified},
        {"saved Japanese", "Japanese", Language::ChineseSimplified, Language::English},
        {"saved empty", "", Language::ChineseSimplified, Language::English},
        {"saved garbage", "Klingon!", Language::ChineseSimplified, Language::English},
        {"saved in the wrong case", "chinesesimplified", Language::ChineseSimplified, Language::English},
        {"nothing saved, Chinese system", nullptr, Language::ChineseSimplified, Language::ChineseSimplified},
        {"nothing saved, Traditional Chinese system", nullptr, Language::ChineseTraditional,
         Language::English},
        {"nothing saved, German system", nullptr, Language::German, Language::English},
        {"nothing saved, English system", nullptr, Language::English, Language::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so that no saved language carries over to the next.
        SettingsStore settings(log, "");
        if (c.saved) settings.SetString(Const::Setting::Language, c.saved);
        EXPECT_EQ(LunchProcedure::ChooseLanguage(settings, c.system), c.chosen);
        EXPECT_EQ(settings.Has(Const::Setting::Language), c.saved != nullptr);  // never written here
    }
}

TEST_F(StartupTest, TheSavedLanguageAndMutesAreAppliedBeforeTheDictionaryLoads) {
    StartGame();
    fw->GetSetting().SetString(Const::Setting::Language, "ChineseSimplified");
    fw->GetSetting().SetBool(Const::Setting::MusicMute, true);
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
    LocalizationService& l = fw->GetLocalization();
    EXPECT_EQ(l.CurrentLanguage(), Language::ChineseSimplified);
    EXPECT_EQ(l.GetString("LEVEL"), "关卡");
    EXPECT_EQ(l.GetString("DailyReward.ItemTitle", 3), "第3天");
    // The loading view named the game in English to a Chinese player; it wears the dictionary's name.
    ProgressViewComponent* view = ServiceHub::ProgressView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->titleText.Get(), nullptr);
    EXPECT_EQ(view->titleText.Get()->text, "引线落水");
    // The title built into LunchProcedure and the dictionary's entry have to stay the same text;
    // changing one means changing the other.
    EXPECT_EQ(l.GetString("MainMenu.GameTitle"), LunchProcedure::GameTitle(Language::ChineseSimplified));
    EXPECT_TRUE(fw->GetSound().GroupMute("Music"));
    // Only the music mute was saved, so this shows that the groups are set separately.
    EXPECT_FALSE(fw->GetSound().GroupMute("Sound"));
}

// The loading view alone, fed the steps of start-up in different orders with frames between them.
class ProgressOrderTest : public test::GameTest {};

TEST_F(ProgressOrderTest, ThirteenStepsInAnyOrderCompleteOnceWhenTheBarArrives) {
    StartGame();
    // Start-up is finished first, so that PreloadProcedure does not feed the same view during the
    // test.
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
    ProgressViewComponent* view = ServiceHub::ProgressView();
    struct Case {
        const char* name;
        std::vector<int> steps;  // the user source is the 2
        std::vector<int> gaps;   // frames after each step
    };
    // Each row has eleven steps of 1 and one of 2, 13 in total, and one gap per step. The gap of
    // 90 frames follows the eleventh step, at 11/13: the bar has time to arrive there and must not
    // report completion.
    const Case cases[] = {
        {"user source first", {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}},
        {"user source in the middle",
         {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"user source last", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, 0}},
        {"all in one frame", {1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int completions = 0, loaded = 0;
        view->Show(false, [&completions] { ++completions; });
        EXPECT_EQ(view->Progress(), 0.0f);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            loaded += c.steps[i];
            // Divided anew from the whole count instead of adding up 1/13 each time, so the last
            // step gives 13/13, exactly 1, with no rounding error left over.
            view->SetProgress(static_cast<float>(static_cast<double>(loaded) / 13));
            Frames(c.gaps[i]);
            // From 13 on the callback may come at any frame, so it is held to zero only before
            // that.
            if (loaded < 13) {
                EXPECT_EQ(completions, 0) << "after step " << i;
            }
        }
        for (int f = 0; f < 90 && completions == 0; ++f)
            Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(view->Progress(), 1.0f);
        EXPECT_TRUE(view->IsShown());  // no auto-hide was asked for
        // Extra frames after the end would reveal a second call of the callback.
        Frames(30);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(ProgressOrderTest, AHiddenViewRefusesProgressAndAutoHideHidesAtTheEnd) {
    StartGame();
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
    ProgressViewComponent* view = ServiceHub::ProgressView();
    // Emptied so that the message found below can only come from the refused call.
    log.clear();
    view->SetProgress(0.5f);
    Frames(60);
    EXPECT_TRUE(Logged("请先调用Show()"));
    EXPECT_EQ(view->Progress(), 1.0f);  // unchanged since start-up

    bool done = false;
    view->Show(true, [&done] { done = true; });
    view->SetProgress(1.0f);
    Frames(70);
    EXPECT_TRUE(done);
    EXPECT_FALSE(view->IsShown());
}

// The value is a fraction, rounded to whole percent: 11/13 is 84.6 and shows as 85%. It is not
// capped at 1, so 12.5 becomes 1250 and gets a comma.
TEST(ProgressViewLabel, PercentWithoutDecimalsAndWithGroupSeparators) {
    EXPECT_EQ(ProgressViewComponent::FormatPercent(0), "0%");
    EXPECT_EQ(ProgressViewComponent::FormatPercent(0.54f), "54%");
    EXPECT_EQ(ProgressViewComponent::FormatPercent(11.0f / 13.0f), "85%");
    EXPECT_EQ(ProgressViewComponent::FormatPercent(1), "100%");
    EXPECT_EQ(ProgressViewComponent::FormatPercent(12.5f), "1,250%");
}

}  // namespace
}  // namespace ww
