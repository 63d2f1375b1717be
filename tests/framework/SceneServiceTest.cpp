/*
 * Checks scene loading and unloading through the framework's scene service by queuing requests,
 * stepping frames and reading what came out. The fixture turns the scene events into plain strings
 * in one shared list, so a single comparison covers which events fired, their order, their user
 * data and their error text. Requests come first and `Frame()` second, because the results are
 * delivered while a frame runs. The tests then compare the service's own list with the engine's
 * scenes.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/Scene.h"
#include "framework/FrameworkEvents.h"
#include "framework/SceneService.h"

namespace ww {
namespace {

class SceneServiceTest : public test::FrameworkTest {
protected:
    // The success and failure handlers any_cast the user data to std::string, which throws for
    // another type, so each load in these tests passes a std::string, even an empty one.
    SceneServiceTest() {
        auto& ev = fw->GetEvent();
        ev.Subscribe<LoadSceneUpdateEventArgs>([this](const void*, const LoadSceneUpdateEventArgs& e) {
            got.push_back("update " + e.assetName);
        });
        ev.Subscribe<LoadSceneSuccessEventArgs>([this](const void*, const LoadSceneSuccessEventArgs& e) {
            got.push_back("ok " + e.assetName + " " + std::any_cast<std::string>(e.userData));
        });
        ev.Subscribe<LoadSceneFailureEventArgs>([this](const void*, const LoadSceneFailureEventArgs& e) {
            got.push_back("fail " + e.assetName + " " + std::any_cast<std::string>(e.userData) + " | " +
                          e.errorMessage);
        });
        ev.Subscribe<UnloadSceneSuccessEventArgs>([this](const void*, const UnloadSceneSuccessEventArgs& e) {
            got.push_back("unloaded " + e.assetName);
        });
        // The first line names the root node and each "child X" line adds a node below it, hence
        // the later lookup of MenuRoot/Camera.
        WriteAsset("Scene/Menu.json", "MenuRoot\nchild Camera");
        WriteAsset("Scene/Game.json", "GameRoot");
    }
    SceneService& scenes() { return fw->GetScene(); }
    std::vector<std::string> got;
};

TEST_F(SceneServiceTest, ScenesLoadIntoNamedEngineScenesInLoadOrder) {
    scenes().LoadScene("Assets/MainGame/Scene/Menu.json", std::string("a"));
    scenes().LoadScene("Assets/MainGame/Scene/Game.json", std::string("b"));
    EXPECT_TRUE(scenes().SceneIsLoading("Assets/MainGame/Scene/Menu.json"));
    EXPECT_TRUE(got.empty());
    Frame();
    // The first scene finishes before the second reports its update; the two are not interleaved.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "update Assets/MainGame/Scene/Menu.json", "ok Assets/MainGame/Scene/Menu.json a",
                       "update Assets/MainGame/Scene/Game.json", "ok Assets/MainGame/Scene/Game.json b"}));
    EXPECT_EQ(
        scenes().GetLoadedSceneAssetNames(),
        (std::vector<std::string>{"Assets/MainGame/Scene/Menu.json", "Assets/MainGame/Scene/Game.json"}));
    // The engine scene is named after the file without folder or extension: .../Menu.json becomes
    // "Menu".
    Scene* menu = engine->FindScene("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->Find("MenuRoot/Camera"), nullptr);
    EXPECT_FALSE(scenes().SceneIsLoading("Assets/MainGame/Scene/Menu.json"));
}

TEST_F(SceneServiceTest, MissingOrRepeatedScenesFailNamingThePath) {
    scenes().LoadScene("Scene/Menu.json", std::string("first"));
    scenes().LoadScene("Scene/Menu.json", std::string("again"));
    scenes().LoadScene("Scene/Nowhere.json", std::string("missing"));
    Frame();
    // Four messages come from three requests: got[0] is the first load's update, and neither
    // failing request produces one.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1], "ok Scene/Menu.json first");
    EXPECT_EQ(got[2], "fail Scene/Menu.json again | the scene is already loading") << "in request order";
    EXPECT_NE(got[3].find("fail Scene/Nowhere.json missing"), std::string::npos);
    EXPECT_NE(got[3].find("Nowhere.json"), std::string::npos);
    EXPECT_EQ(scenes().GetLoadedSceneAssetNames(), (std::vector<std::string>{"Scene/Menu.json"}));
}

TEST_F(SceneServiceTest, UnloadRemovesTheSceneAtTheEndOfTheFrame) {
    scenes().LoadScene("Scene/Menu.json", std::string());
    Frame();
    // Drops the load's own messages so that the final comparison sees the unload alone.
    got.clear();
    scenes().UnloadScene("Scene/Menu.json");
    EXPECT_FALSE(scenes().SceneIsLoaded("Scene/Menu.json"));
    Frame();
    EXPECT_EQ(engine->FindScene("Menu"), nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"unloaded Scene/Menu.json"}));
}

}  // namespace
}  // namespace ww
