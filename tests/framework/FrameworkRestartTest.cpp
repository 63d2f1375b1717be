/*
 * Tests the framework as a whole: restart, saving of settings, game speed, the log file and loss
 * of the framework's own scene. A launch callback registered before Start sets up the prefab
 * builder and the procedures, and it runs again on each restart. A restart request only takes
 * effect at the end of the frame, so tests ask, run a frame, and then check that services are
 * empty or back at their defaults. Settings are the exception, since they are saved and read back.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/Scene.h"
#include "framework/BaseService.h"
#include "framework/ConfigService.h"
#include "framework/DataNodeStore.h"
#include "framework/EntityService.h"
#include "framework/EventService.h"
#include "framework/FrameworkEvents.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "framework/SceneService.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"
#include "framework/UIService.h"

namespace ww {
namespace {

// Global because every launch creates new procedure objects, so a member counter would start again
// from zero. The fixture resets it before each test.
int g_launchEnters = 0;

class LunchProcedure : public Procedure {
    WW_PROCEDURE(LunchProcedure)
    void OnEnter(ProcedureOwner&) override { ++g_launchEnters; }
};
class PlayProcedure : public Procedure {
    WW_PROCEDURE(PlayProcedure)
};

class FrameworkRestartTest : public test::FrameworkTest {
protected:
    FrameworkRestartTest() {
        g_launchEnters = 0;
        auto previous = prefabs;
        // Has to be set before Start, which runs it for the first time. A restart replaces the
        // services, so whatever they need from outside, such as the prefab builder, must be
        // installed in here to survive.
        fw->SetLaunch([this, previous](Framework& f) {
            // Works on a copy of the fixture's prefab registry pointer, so each launch builds from
            // the same registrations.
            f.GetResource().SetPrefabBuilder([previous](std::string_view t, const std::string& a,
                                                        std::string& e) { return previous->Build(t, a, e); });
            std::vector<std::unique_ptr<Procedure>> list;
            list.push_back(std::make_unique<LunchProcedure>());
            list.push_back(std::make_unique<PlayProcedure>());
            f.GetProcedure().Initialize(std::move(list));
            f.GetProcedure().Start<LunchProcedure>();
            ++launches;
        });
        fw->Start();
        // Written after Start, which is early enough because the launch loads no scene or entity.
        WriteAsset("Scene/Game.json", "GameRoot");
        WriteAsset("Prefabs/Entity/Level1.prefab", "Level1");
    }
    int launches = 0;
};

class PlainLogic : public EntityLogic {
    WW_COMPONENT(PlainLogic)
};

TEST_F(FrameworkRestartTest, RestartShutsEverythingDownAndBringsEveryServiceBack) {
    // Put something into every service.
    fw->GetProcedure().ChangeProcedure<PlayProcedure>();
    fw->GetProcedure().SetInt("SelectSubLvId", 3);
    fw->GetDataNode().SetBool("RedeemSate", true);
    fw->GetSetting().SetString("Setting.Language", "English");
    fw->GetConfig().AddConfig("Default.Skin", "2");
    fw->GetLocalization().AddRawString("LEVEL", "Level");
    fw->GetScene().LoadScene("Scene/Game.json");
    fw->GetEntity().ShowEntity<PlainLogic>(1, "Prefabs/Entity/Level1.prefab", "Level");
    // Pausing sets the time scale to zero, yet the scene and entity requested above must still
    // finish in the coming frame, as the asserts below show.
    fw->GetBase().PauseGame();
    int subscribed = 0;
    // Subscribed after the load was requested and still in time, since the success event doesn't
    // go out within the LoadScene call.
    fw->GetEvent().Subscribe(LoadSceneSuccessEventArgs::EventId, [&](const void*, auto&) { ++subscribed; });
    Frame();
    ASSERT_EQ(subscribed, 1);
    ASSERT_TRUE(fw->GetEntity().HasEntity(1));
    // Kept across the restart to prove that the old node is destroyed, which the new entity
    // service couldn't tell.
    Handle<Node> level = fw->GetEntity().GetEntity(1)->GetNode();

    fw->GetBase().Restart();
    EXPECT_EQ(fw->GetProcedure().CurrentName(), "PlayProcedure") << "nothing happens before the frame ends";
    Frame();

    EXPECT_EQ(fw->RestartCount(), 1);
    // One run from Start in the fixture and one from the restart.
    EXPECT_EQ(launches, 2);
    EXPECT_EQ(g_launchEnters, 2);
    EXPECT_EQ(fw->GetProcedure().CurrentName(), "LunchProcedure") << "the launch entered again";
    EXPECT_FALSE(fw->GetProcedure().HasData("SelectSubLvId"));
    EXPECT_FALSE(fw->GetDataNode().Has("RedeemSate"));
    EXPECT_EQ(fw->GetSetting().GetString("Setting.Language"), "English")
        << "settings were saved and read back";
    EXPECT_FALSE(fw->GetConfig().HasConfig("Default.Skin"));
    EXPECT_EQ(fw->GetLocalization().Count(), 0u);
    EXPECT_TRUE(fw->GetScene().GetLoadedSceneAssetNames().empty());
    EXPECT_EQ(engine->FindScene("Game"), nullptr);
    EXPECT_FALSE(level) << "shown entities are gone";
    EXPECT_FALSE(fw->GetBase().IsGamePaused());
    // The time scale belongs to the engine, which outlives the restart, so the pause has to be
    // undone there and not just forgotten with the old service.
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(fw->GetEvent().Count(LoadSceneSuccessEventArgs::EventId), 0u) << "old handlers are dropped";
    // The launch callback creates no sound or UI groups, so the restart itself has to bring them
    // back.
    EXPECT_TRUE(fw->GetSound().HasSoundGroup("Music"));
    EXPECT_TRUE(fw->GetUI().HasUIGroup("Dialog"));
    ASSERT_NE(fw->FrameworkScene(), nullptr);

    // And the new services work.
    fw->GetScene().LoadScene("Scene/Game.json");
    // Uses id 1 again, which would be refused if the old entity were still registered.
    fw->GetEntity().ShowEntity<PlainLogic>(1, "Prefabs/Entity/Level1.prefab", "Level");
    Frame();
    EXPECT_EQ(fw->GetScene().GetLoadedSceneAssetNames().size(), 1u);
    EXPECT_TRUE(fw->GetEntity().HasEntity(1));
    // Counted over all engine scenes because a lookup by name would not reveal a second framework
    // scene left by the restart.
    size_t frameworkScenes = 0;
    for (size_t i = 0; i < engine->SceneCount(); ++i)
        if (engine->SceneAt(i)->Name() == "Framework") ++frameworkScenes;
    EXPECT_EQ(frameworkScenes, 1u);
}

TEST_F(FrameworkRestartTest, ARestartAskedFromAnEventHandlerWaitsForTheEndOfTheFrame) {
    fw->GetEvent().Subscribe(LoadSceneFailureEventArgs::EventId,
                             [&](const void*, auto&) { fw->GetBase().Restart(); });
    fw->GetScene().LoadScene("Scene/Missing.json");
    Frame();
    // The failure event, the request and the restart all fit into the single frame above.
    EXPECT_EQ(fw->RestartCount(), 1);
    EXPECT_EQ(fw->GetProcedure().CurrentName(), "LunchProcedure");
}

TEST_F(FrameworkRestartTest, SettingsAreSavedWhenTheAppGoesToTheBackgroundAndAtQuit) {
    fw->GetSetting().SetInt("UserData.OwnCoin", 5);
    engine->GetInput().InjectPause(true);
    Frame();
    {
        // A separate store that reads the file itself, so the value can only come from disk and
        // not from the framework's memory.
        SettingsStore disk(engine->GetLog(), (data.Path() / "settings.json").string());
        disk.Load();
        EXPECT_EQ(disk.GetInt("UserData.OwnCoin"), 5);
    }
    engine->GetInput().BeginFrame();
    engine->GetInput().InjectPause(false);
    Frame();
    fw->GetSetting().SetInt("UserData.OwnCoin", 6);
    // Destroying the framework stands for quitting; the 6 set just before must reach the file
    // without another pause.
    fw.reset();
    SettingsStore disk(engine->GetLog(), (data.Path() / "settings.json").string());
    disk.Load();
    EXPECT_EQ(disk.GetInt("UserData.OwnCoin"), 6);
}

TEST_F(FrameworkRestartTest, PauseAndSpeedDriveTheTimeScale) {
    BaseService& base = fw->GetBase();
    base.SetGameSpeed(0.5f);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.5f);
    // Pausing overrides the scale without losing the chosen 0.5, which is what ResumeGame needs.
    base.PauseGame();
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.0f);
    base.ResumeGame();
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.5f) << "the chosen speed comes back";
    EXPECT_FALSE(base.IsNormalGameSpeed());
    base.PauseGame();
    // Resets the speed and also ends the pause, so no ResumeGame is needed for the scale to reach
    // 1.
    base.ResetNormalGameSpeed();
    EXPECT_FALSE(base.IsGamePaused());
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

TEST_F(FrameworkRestartTest, TheLogWritesUtf8LinesToTheDataFolderAndKeepsRecentOnes) {
    fw->GetLog().Info("初始化游戏设置.");
    fw->GetLog().Warning("数据表加载失败:{0}", "SkinTable");
    fw->GetLog().Error("加载场景失败,自动重启框架！");
    // Read back while the log is still open, so lines must reach the file as they are written and
    // not only at shutdown.
    std::string text = data.Read("wickwater.log");
    EXPECT_NE(text.find("[info] 初始化游戏设置."), std::string::npos) << text;
    EXPECT_NE(text.find("[warning] 数据表加载失败:SkinTable"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] 加载场景失败,自动重启框架！"), std::string::npos) << text;
    // Marks a position in the log. The search from here finds the later line but not the first
    // message, although that one is in the log too.
    long before = fw->GetLog().LineCount();
    fw->GetLog().Info("later line");
    EXPECT_NE(fw->GetLog().FindSince(before, "later"), nullptr);
    EXPECT_EQ(fw->GetLog().FindSince(before, "初始化"), nullptr);
    // A new run keeps the previous file beside the new one.
    Remake();
    EXPECT_NE(data.Read("wickwater.prev.log").find("later line"), std::string::npos);
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

class FrameworkSceneTest : public test::FrameworkTest {};

TEST_F(FrameworkSceneTest, UnloadingTheFrameworkSceneFromOutsideLeavesShutdownAndRestartSafe) {
    // A tool that clears every scene (the bot opening a scene file) takes the framework's roots with it.
    engine->UnloadScene(fw->FrameworkScene());
    Frame();
    fw->Restart();
    Frame();
    EXPECT_NE(fw->FrameworkScene(), nullptr);
    fw.reset();  // must not touch the scene that is already gone
    Frame();
}

}  // namespace
}  // namespace ww
