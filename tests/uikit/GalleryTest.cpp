#include <gtest/gtest.h>

#include "UiFixture.h"
#include "UiRenderFixture.h"
#include "engine/PrefabLibrary.h"
#include "text/FontLibrary.h"
#include "uikit/Button.h"
#include "uikit/RichText.h"
#include "uikit/Text.h"
#include "uikit/UiComponents.h"
#include "uikit/UiGallery.h"

namespace ww::test {
namespace {

class GalleryTest : public ::testing::Test {
protected:
    GalleryTest() : target(1080, 1920), engine(Config()) {
        RegisterUiComponents(engine.GetRegistry());
        engine.GetLog().AddSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) problems.emplace_back(text);
        });
        engine.GetLog().SetStderr(false);
    }
    EngineConfig Config() {
        EngineConfig c = PortraitConfig(1080, 1920);
        c.renderer = target.renderer;
        return c;
    }
    GameObject* Load(const char* path) {
        PrefabInstance inst = engine.GetPrefabs().Instantiate(path, scene);
        for (auto& e : inst.errors)
            ADD_FAILURE() << e;
        return inst.object;
    }
    void Draw() {
        engine.GetInput().BeginFrame();
        engine.Frame(1.0f / 60);
        target.Clear(0, 0, 0);
        engine.Render();
    }

    SoftwareTarget target;
    Engine engine;
    Scene& scene = engine.CreateScene("Gallery");
    std::vector<std::string> problems;
};

TEST_F(GalleryTest, EveryLanguageDrawsItsGlyphs) {
    struct Case {
        const char* prefab;
        const char* snapshot;
        const char* title;
    } cases[] = {{"Prefabs/UI/UIGallery.json", "gallery-en", "UI Gallery"},
                 {"Prefabs/UI/UIGallery_zh.json", "gallery-zh", "界面组件一览"}};
    for (const auto& c : cases) {
        GameObject* root = Load(c.prefab);
        ASSERT_NE(root, nullptr) << c.prefab;
        Draw();
        target.MaybeSave(c.snapshot);
        auto* title = root->Find("Title")->GetComponent<Text>();
        EXPECT_EQ(title->text, c.title);
        EXPECT_GT(title->QuadCount(), 0u);
        Rect r = title->GetRectTransform()->ScreenRect();
        int inked = target.CountDiffering({int(r.x), int(r.y), int(r.width), int(r.height)}, 0xF7DDA8);
        EXPECT_GT(inked, 1500) << c.snapshot << ": the title's glyphs are drawn";
        engine.DestroyImmediate(root);
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace ww::test
