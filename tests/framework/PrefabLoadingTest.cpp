/*
 * Builds prefabs from JSON text and textures from picture files, and checks both what arrives and
 * how bad input is reported. Requests name an asset and carry a success and a failure callback;
 * Frame and then Deliver bring the outcomes, which the callbacks store in locals of the test. Two
 * tests use a ResourceService of their own, left with its default builder, while the UI form test
 * goes through the framework's service after taking its builder away.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/ComponentRegistry.h"
#include "engine/Reflect.h"
#include "engine/Texture.h"
#include "framework/EntityService.h"
#include "framework/FrameworkEvents.h"
#include "framework/ResourceService.h"
#include "framework/UIService.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

class MenuForm : public UIFormLogic {
    WW_COMPONENT(MenuForm)
public:
    void Reflect(Reflector& r) override { r.Field("title", title); }
    void OnOpen(const std::any&) override { opened = true; }
    std::string title;
    bool opened = false;
};

class LevelLogic : public EntityLogic {
    WW_COMPONENT(LevelLogic)
};

// The real prefab reader, as the game runs it (no stand-in builder).
class PrefabLoadingTest : public test::FrameworkTest {
protected:
    PrefabLoadingTest() {
        // Prefab text names its components by type, so MenuForm has to be registered before a
        // prefab that uses it is loaded.
        engine->GetRegistry().Register<MenuForm>();
        resources = std::make_unique<ResourceService>(*engine, ResourceService::Config{});
    }
    // The service was built on the base fixture's engine, so it goes first.
    ~PrefabLoadingTest() override { resources.reset(); }
    std::unique_ptr<ResourceService> resources;
};

TEST_F(PrefabLoadingTest, JsonPrefabsBuildWithTheirFieldsAndBadOnesNameTheField) {
    WriteAsset("Prefabs/UI/MenuUIForm.json",
               R"({"name": "MenuUIForm", "components": [{"type": "MenuForm", "fields": {"title": "Play"}}],
                   "children": [{"name": "Button"}]})");
    // The wrong value, a number for the string field title, sits in a child node, so the message
    // has to name the node Label as well as the file and the field.
    WriteAsset("Prefabs/UI/Broken.json",
               R"({"name": "Broken", "children": [{"name": "Label", "components": [{"type": "MenuForm",
                   "fields": {"title": 12}}]}]})");
    std::unique_ptr<Node> built;
    std::string failure;
    auto keep = [&](const std::string&, std::unique_ptr<Node> t, float, const std::any&) {
        built = std::move(t);
    };
    auto fail = [&](const std::string&, LoadStatus, const std::string& e, const std::any&) { failure = e; };
    resources->LoadPrefab("Assets/MainGame/Prefabs/UI/MenuUIForm.json", keep, fail);
    resources->LoadPrefab("Prefabs/UI/Broken.json", keep, fail);
    // Nothing has reached the callbacks of this separate service until Deliver is called on it, so
    // the checks come after both calls.
    Frame();
    resources->Deliver();
    ASSERT_NE(built, nullptr) << failure;
    ASSERT_NE(built->Get<MenuForm>(), nullptr);
    EXPECT_EQ(built->Get<MenuForm>()->title, "Play");
    EXPECT_NE(built->Find("Button"), nullptr);
    EXPECT_NE(failure.find("Prefabs/UI/Broken.json"), std::string::npos) << failure;
    EXPECT_NE(failure.find("Label"), std::string::npos) << failure;
    EXPECT_NE(failure.find("title"), std::string::npos) << failure;
}

TEST_F(PrefabLoadingTest, UIFormsOpenFromJsonPrefabs) {
    WriteAsset(
        "Prefabs/UI/MenuUIForm.json",
        R"({"name": "MenuUIForm", "components": [{"type": "MenuForm", "fields": {"title": "Play"}}]})");
    fw->GetResource().SetPrefabBuilder(nullptr);  // back to the engine's reader
    int id = fw->GetUI().OpenUIForm("Prefabs/UI/MenuUIForm.json", "UIForm", true);
    Frame();
    UIForm* form = fw->GetUI().GetUIForm(id);
    ASSERT_NE(form, nullptr);
    auto* logic = dynamic_cast<MenuForm*>(form->Logic());
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(logic->opened);
    EXPECT_EQ(logic->title, "Play");
}

TEST_F(PrefabLoadingTest, TexturesLoadAsynchronouslyAndBadPicturesFail) {
    // Width and height differ, 6 by 4, so that swapped sizes would show.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xff00ff00u);
    fs::create_directories(assets.Path() / "GameRes/Textures/main_lv_icon");
    ASSERT_EQ(IMG_SavePNG(s, (assets.Path() / "GameRes/Textures/main_lv_icon/lv1.png").c_str()), 0);
    SDL_FreeSurface(s);
    WriteAsset("GameRes/Textures/bad.png", "not a picture");
    std::shared_ptr<Texture> tex;
    std::vector<std::string> failures;
    auto keep = [&](const std::string&, std::shared_ptr<Texture> t, float, const std::any& ud) {
        // The 7 passed with the request comes back inside the std::any; any_cast throws if it
        // holds another type than int.
        EXPECT_EQ(std::any_cast<int>(ud), 7);
        tex = std::move(t);
    };
    auto fail = [&](const std::string&, LoadStatus, const std::string& e, const std::any&) {
        failures.push_back(e);
    };
    resources->LoadTexture("Assets/MainGame/GameRes/Textures/main_lv_icon/lv1.png", keep, fail, 7);
    resources->LoadTexture("GameRes/Textures/bad.png", keep, fail, 7);
    resources->LoadTexture("GameRes/Textures/none.png", keep, fail, 7);
    EXPECT_EQ(tex, nullptr);
    Frame();
    resources->Deliver();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->Width(), 6);
    EXPECT_EQ(tex->Height(), 4);
    // A placeholder texture would also be non-null, so the test asks for the difference.
    EXPECT_FALSE(tex->IsFallback());
    // Failures arrive in the order of the requests: the undecodable picture first, then the absent
    // file.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("cannot decode picture GameRes/Textures/bad.png"), std::string::npos)
        << failures[0];
    EXPECT_NE(failures[1].find("GameRes/Textures/none.png"), std::string::npos) << failures[1];
}

}  // namespace
}  // namespace ww
