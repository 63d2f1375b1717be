// Level play through the real game: stars from the seconds used, recording and replaying taps, the ends
// of a level, taps on the HUD, broken level assets and hint files.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/SubLevelTable.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RenderSystem.h"
#include "framework/ProcedureMachine.h"
#include "framework/SoundService.h"
#include "framework/UIService.h"
#include "game/GameTestKit.h"
#include "level/GameProcedure.h"
#include "level/GameUIForm.h"
#include "level/HintProcedure.h"
#include "level/CustomLevelPlay.h"
#include "level/LevelConfigs.h"
#include "level/LevelStart.h"
#include "level/mechanisms/PhysicsTarget.h"
#include "player/MyLevelStore.h"
#include "player/UserDataComponent.h"
#include "results/CustomLevelOverProcedure.h"
#include "ui/BaseUIForm.h"
#include "uikit/UITransform.h"

namespace ww::test {
namespace {

TEST(LevelStars, FollowTheSecondsUsed) {
    // The bar loses a third in each of three spans: 0 to 15 s, 15 to 37.5 s (15 plus half of the
    // 45 s left) and 37.5 to 60 s. A time right on a limit already gets the lower rating, and past
    // 60 s both stay at 0.
    struct Case { double elapsed; int stars; float bar; };
    // LimitTime 60, FullStarRange 15: limits at 15 s and 37.5 s.
    const Case cases[] = {{0, 3, 1}, {14.99, 3, 0.6669f}, {15, 2, 2 / 3.0f}, {37.49, 2, 0.3336f},
                          {37.5, 1, 1 / 3.0f}, {59.99, 1, 0.0001f}, {60, 0, 0}, {75, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameProcedure::StarsForElapsed(c.elapsed, 15, 60), c.stars) << c.elapsed;
        EXPECT_NEAR(GameProcedure::BarForElapsed(c.elapsed, 15, 60), c.bar, 1e-3) << c.elapsed;
    }
}

TEST(LevelTable, RejectsStarRangesTheBarCannotDivideBy) {
    struct Case { const char* fullStarRange; bool ok; };
    // The time limit is 13, so the range must lie above 0 and below 13; at 0 or 13 one of the
    // spans the bar divides by would have no length.
    const Case cases[] = {{"4.5", true}, {"0", false}, {"-2", false}, {"13", false}, {"20", false}};
    for (const Case& c : cases) {
        SubLevelTable row;
        std::string line = std::string("\t3\tremark\tLevel_3\t13\tLevelIcons/lv_3.png\t") + c.fullStarRange;
        if (c.ok) {
            EXPECT_NO_THROW(row.ParseDataRow(line, {})) << c.fullStarRange;
        } else {
            try {
                row.ParseDataRow(line, {});
                ADD_FAILURE() << c.fullStarRange << " was taken";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("column 6"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(HintSteps, KeepTheLevelClockAndRefuseBrokenFiles) {
    // A time with many digits shows whether the text form keeps the full double, since the steps
    // are compared exactly.
    std::vector<HintStep> steps = {{"Lid", 0.5399999879300594}, {"Planks/Plank2", 3.5}};
    auto back = HintStep::FromJson(HintStep::ToJson(steps));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, steps) << "times come back to the last bit";
    // In turn: no list, an entry that is no object, a missing time, a name that is no text, and
    // cut-off text.
    for (const char* broken : {"{}", "[1]", R"([{"name":"A"}])", R"([{"name":1,"time":1}])", "[{"})
        EXPECT_FALSE(HintStep::FromJson(broken)) << broken;
    // Blank text is a valid file with no steps, not a failure.
    EXPECT_EQ(HintStep::FromJson("  ")->size(), 0u);
}

class LevelPlay : public GameTest {
protected:
    void Start() {
        StartGame();
        ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 20));
    }
    GameProcedure* Game() const { return dynamic_cast<GameProcedure*>(fw->GetProcedure().Current()); }
    void Play(int sub) {
        std::string error;
        ASSERT_TRUE(LevelStart::Play(1, sub, error)) << error;
        ASSERT_TRUE(RunUntil([&] { return Game() && Game()->IsLoadedLevel() && Game()->HUD() && Game()->HintStepLoadOver(); }));
    }
    Vec2 ScreenOf(const std::string& path) const {
        Node* n = Game()->Level()->GetNode()->Find(path);
        EXPECT_NE(n, nullptr) << path;
        Vec3 s = engine->GetRender().MainCamera()->WorldToScreen(n ? n->GetTransform().Position() : Vec3{});
        return {s.x, s.y};
    }
    // After a level the result screen shows; its home button leads back to the menu.
    void HomeFromResult() {
        UIService& ui = fw->GetUI();
        std::string asset = PathUtil::GetUIFormPath("GameOverUIForm");
        ASSERT_TRUE(RunUntil([&] { return ui.HasUIForm(asset); }, 10)) << "the result screen opens";
        auto* screen = dynamic_cast<BaseUIForm*>(ui.GetUIForm(asset)->Logic());
        ASSERT_NE(screen, nullptr);
        screen->OnButtonsClick(0);
    }

    void Tap(Vec2 p) {
        engine->GetInput().BeginFrame();
        engine->GetInput().InjectPointer(p, true);
        engine->Frame(1.0f / 60);
        engine->GetInput().BeginFrame();
        engine->GetInput().InjectPointer(p, false);
        engine->Frame(1.0f / 60);
    }
    int LinesWith(const std::string& part) const {
        int n = 0;
        for (auto& [level, line] : log) n += line.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(LevelPlay, ARecordedAttemptReplaysOnTheSameObjectsInAFreshCopy) {
    UseAssetCopy();
    Start();
    Play(3);
    Tap(ScreenOf("Lid"));
    Frames(10);
    Tap(ScreenOf("Shelf"));
    std::vector<HintStep> recorded = Game()->RecordedSteps();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].name, "Lid");
    EXPECT_EQ(recorded[1].name, "Shelf");
    EXPECT_TRUE(Logged("Touch Node:Lid"));
    EXPECT_LT(recorded[0].time, recorded[1].time);
    ASSERT_TRUE(RunUntil([&] { return Game()->IsWon(); }, 10));

    // The recording becomes the hint; the replay waits at each recorded moment and takes only that target.
    WriteAsset("Config/LevelHintStep/lv_3.txt", HintStep::ToJson(recorded));
    HomeFromResult();
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 10));
    Play(3);
    Game()->EnterHintProcedure();
    auto* hint = dynamic_cast<HintProcedure*>(fw->GetProcedure().Current());
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(RunUntil([&] { return hint->IsLoadedLevel() && hint->HintStepLoadOver() && hint->HUD(); }));
    std::vector<std::string> tapped;
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(RunUntil([&] { return hint->Waiting(); }, 10)) << "step " << step;
        EXPECT_TRUE(hint->HUD()->HintHandShown());
        EXPECT_NEAR(hint->Level()->RealTime(), recorded[step].time, 1e-9) << "the replay stops at the recorded step";
        // A wrong removable target is not touched.
        if (step == 0) {
            EXPECT_FALSE(hint->ClickTarget(ScreenOf("Shelf")));
        }
        tapped.push_back(hint->CurrentStep()->name);
        ASSERT_TRUE(hint->ClickTarget(ScreenOf(tapped.back())));
    }
    EXPECT_EQ(tapped, (std::vector<std::string>{"Lid", "Shelf"}));
    EXPECT_TRUE(hint->StepOver());
    EXPECT_TRUE(RunUntil([&] { return hint->IsWon(); }, 10));
}

TEST_F(LevelPlay, ALevelPlaysTheLevelsMusicNotTheMenus) {
    Start();
    Play(1);
    // The tune is decoded on a worker and plays some frames later.
    // A loaded machine can take seconds for it: wait on the wall clock, not a count of frames.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp && fw->GetSound().AudioAvailable() &&
           fw->GetSound().GetPlayingSounds().empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frames(1);
    }
    if (!fw->GetSound().AudioAvailable()) GTEST_SKIP() << "no audio device";
    auto playing = fw->GetSound().GetPlayingSounds();
    std::vector<std::string> music;
    for (auto& p : playing)
        if (p.groupName == "Music") music.push_back(p.assetName);
    EXPECT_EQ(music, (std::vector<std::string>{"Assets/MainGame/GameRes/AudioClip/bg_gameplay.wav"}));
}

TEST_F(LevelPlay, TheFirstLevelGuidesANewPlayerUntilTheFirstRemovalTap) {
    Start();
    Play(1);
    GameUIForm* hud = Game()->HUD();
    Frames(2);
    ASSERT_NE(Game()->GuideTarget(), nullptr);
    EXPECT_EQ(Game()->GuideTarget()->GetNode()->Name(), "Board");
    EXPECT_TRUE(hud->GuideShown());
    EXPECT_TRUE(hud->HintHandShown());
    Tap({5, 900});  // a tap beside every piece is no removal: the guide stays
    Frames(2);
    EXPECT_TRUE(hud->GuideShown());
    Tap(ScreenOf("Board"));
    Frames(2);
    EXPECT_FALSE(hud->GuideShown());
    EXPECT_FALSE(hud->HintHandShown()) << "the hand goes with the tip";

    // Any other level plays without it.
    Game()->GameOver(0);
    HomeFromResult();
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 10));
    Play(2);
    Frames(2);
    EXPECT_EQ(Game()->GuideTarget(), nullptr);
    EXPECT_FALSE(Game()->HUD()->GuideShown());
}

TEST_F(LevelPlay, AWinAndATimeOutEndTheLevelOnce) {
    UseAssetCopy();
    std::string table = ReadAsset("DataTable/SubLevelTable.txt");
    // Level 1 with a countdown far shorter than the fall into the water.
    table.replace(table.find("Level_1\t12\tlv_1.png\t2"), 21, "Level_1\t0.3\tlv_1.png\t0.1");
    WriteAsset("DataTable/SubLevelTable.txt", table);
    Start();
    Play(1);
    Tap(ScreenOf("Board"));
    ASSERT_TRUE(RunUntil([&] { return Game()->IsGameOver(); }, 5));
    EXPECT_TRUE(Game()->IsTimedOut());
    EXPECT_EQ(Game()->StarCount(), 0) << "a time-out is worth nothing";
    Game()->OnWinGame();  // the fuse reaching the water now changes nothing
    EXPECT_FALSE(Game()->IsWon());
    ASSERT_TRUE(RunUntilProcedure("GameOverProcedure", 5));
    EXPECT_EQ(fw->GetProcedure().GetInt("StarLv", -1), 0);
    HomeFromResult();
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 10));
    EXPECT_EQ(LinesWith("level 1 over"), 1);
}

TEST_F(LevelPlay, ATapOnTheHudNeverReachesATargetBehindIt) {
    Start();
    Play(1);
    GameProcedure* game = Game();
    // Put the board right under the menu button.
    UITransform* menu = game->HUD()->GetNode()->Find("TopBar/Menu")->Get<UITransform>();
    Rect r = menu->ScreenRect();
    Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    Node* board = game->Level()->GetNode()->Find("Board");
    // Only x and y are taken from the conversion; the board is placed in the z = 0 plane.
    Vec3 world = engine->GetRender().MainCamera()->ScreenToWorld({at.x, at.y, 0});
    board->GetTransform().SetPosition({world.x, world.y, 0});
    Frames(1);
    // Without this check the test could pass because the tap missed the board.
    ASSERT_EQ(game->PickTarget(at), board->Get<PhysicsTarget>()) << "the board is under the finger";
    Tap(at);
    Frames(2);
    EXPECT_TRUE(game->RecordedSteps().empty());
    EXPECT_FALSE(game->CountdownStarted());
    EXPECT_NE(game->Level()->GetNode()->Find("Board"), nullptr);
}

TEST_F(LevelPlay, ABrokenLevelAssetIsNamedAndTheGameGoesBackToTheMenu) {
    UseAssetCopy();
    std::string level = ReadAsset("Prefabs/Entity/Levels/Level_2.prefab");
    level.replace(level.find("\"PhysicsTarget\""), 15, "\"NoSuchPiece\"");
    WriteAsset("Prefabs/Entity/Levels/Level_2.prefab", level);
    Start();
    std::string error;
    ASSERT_TRUE(LevelStart::Play(1, 2, error));
    ASSERT_TRUE(RunUntilProcedure("GameProcedure", 10));
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 10)) << "back to the menu, not stuck or crashed";
    // The HUD asked for on entry (open or still loading when the level failed) never shows over the menu.
    RunUntil([] { return false; }, 1);
    EXPECT_FALSE(fw->GetUI().HasUIForm(PathUtil::GetUIFormPath("GameUIForm")));
    bool named = false;
    for (const std::string& line : LinesAtOrAbove(LogLevel::Error))
        named |= line.find("Level_2") != std::string::npos && line.find("NoSuchPiece") != std::string::npos;
    EXPECT_TRUE(named);
}

// A hint file that cannot be replayed is refused, naming the file and the step: the hint costs nothing
// and play goes on. A step before 0, after the countdown or before the one ahead of it held the level
// still for ever (level-check spun at full CPU), and an empty file was taken as a replay of nothing.
TEST_F(LevelPlay, AHintFileThatCannotBeReplayedCostsNothingAndPlayGoesOn) {
    struct Case {
        const char* what;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {"not JSON", "[{\"name\":", "Config/LevelHintStep/lv_2.txt: the hint file of level 2 is not a list of steps"},
        {"empty", "", "Config/LevelHintStep/lv_2.txt: no steps (an empty hint file cannot be replayed)"},
        {"a negative time", R"([{"name":"Stopper","time":-1}])",
         "lv_2.txt: step 1 (\"Stopper\"): time -1 is below 0"},
        {"a time beyond the countdown", R"([{"name":"Stopper","time":1e6}])",
         "lv_2.txt: step 1 (\"Stopper\"): time 1000000 is beyond the level's countdown of"},
        {"steps out of order", R"([{"name":"Stopper","time":2},{"name":"Stopper","time":1.5}])",
         "lv_2.txt: step 2 (\"Stopper\"): time 1.5 comes before step 1's 2"},
        {"a step without a name", R"([{"name":"","time":1}])", "lv_2.txt: step 1: the name is empty"},
    };
    UseAssetCopy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw.reset();
        engine.reset();
        log.clear();
        WriteAsset("Config/LevelHintStep/lv_2.txt", c.text);
        Start();
        UserDataComponent* user = ServiceHub::UserData();
        user->AddHint(2 - user->GetHintCount());
        Play(2);
        Game()->OnGameButtonClick(nullptr, 2);
        auto* hint = dynamic_cast<HintProcedure*>(fw->GetProcedure().Current());
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(RunUntil([&] { return hint->IsLoadedLevel() && hint->HintStepLoadOver() && hint->HUD(); }));
        EXPECT_TRUE(hint->StepOver());
        EXPECT_EQ(user->GetHintCount(), 2) << "the hint is given back";
        EXPECT_TRUE(Logged(c.logged)) << ::testing::PrintToString(LinesAtOrAbove(LogLevel::Error));
        // Play goes on: the stopper can be tapped away and the level won.
        Tap(ScreenOf("Stopper"));
        EXPECT_TRUE(RunUntil([&] { return hint->IsWon(); }, 10));
    }
}

}  // namespace
}  // namespace ww::test

namespace ww::test {
namespace {

// A level of the player's own, started from the store as the level list starts it: its stars are kept
// with it, nothing of the main levels' progress, wallet or keys moves, and the way back leads to the list.
TEST_F(LevelPlay, AnOwnLevelKeepsItsOwnStarsAndLeavesTheMainProgressAlone) {
    Start();
    UserDataComponent* user = ServiceHub::UserData();
    ASSERT_NE(user, nullptr);
    const IntPair stars = user->GetTotalStarInfo();
    const int hints = user->GetHintCount(), coins = user->GetOwnCoin(), keys = user->GetKeyCount(false);
    MyLevelStore store = MyLevelStore::ForGame();
    std::string id, error;
    ASSERT_TRUE(store.CopyMainLevel(1, id, error)) << error;
    ASSERT_TRUE(MyLevelStore::Play(id, error)) << error;
    ASSERT_TRUE(RunUntil([&] { return Game() && Game()->Custom() && Game()->IsLoadedLevel() && Game()->HUD(); }));
    EXPECT_EQ(Game()->Custom()->id, id);
    Tap(ScreenOf("Board"));
    ASSERT_TRUE(RunUntilProcedure("CustomLevelOverProcedure", 15));
    EXPECT_EQ(CustomLevelPlay::Last().id, id);
    EXPECT_TRUE(CustomLevelPlay::Last().won);
    // The taps of the attempt, a solution to record: the board, on the level clock.
    ASSERT_EQ(CustomLevelPlay::Last().steps.size(), 1u);
    EXPECT_EQ(CustomLevelPlay::Last().steps[0].name, "Board");
    EXPECT_GT(CustomLevelPlay::Last().steps[0].time, 0);
    EXPECT_EQ(store.BestStars(id), 3);
    EXPECT_EQ(user->GetTotalStarInfo().x, stars.x);
    EXPECT_EQ(user->GetHintCount(), hints);
    EXPECT_EQ(user->GetOwnCoin(), coins);
    EXPECT_EQ(user->GetKeyCount(false), keys);

    // Retry from the result, then back from the level's menu: the list's screen.
    auto* over = dynamic_cast<CustomLevelOverProcedure*>(fw->GetProcedure().Current());
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(RunUntil([&] { return fw->GetUI().HasUIForm(over->FormId()); }));
    over->OnButtonClick(nullptr, 2);
    ASSERT_TRUE(RunUntil([&] { return Game() && Game()->Custom() && Game()->IsLoadedLevel() && Game()->HUD(); }));
    Game()->OnMenuDialogBtClick(nullptr, 2);
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 15));
    EXPECT_EQ(fw->GetProcedure().GetString("Intent"), "MyLevels");
    EXPECT_EQ(store.BestStars(id), 3) << "a level left is no result";
    EXPECT_EQ(user->GetTotalStarInfo().x, stars.x);
}

}  // namespace
}  // namespace ww::test
