/*
 * Instantiates the gallery prefabs in a real engine that renders into an in-memory 1080 x 1920
 * target, then checks both the picture and the behaviour. One test decodes the text of the labels
 * to look up glyphs and samples the drawn frame; the other taps controls found by their text and
 * reads the results back through the node tree. A log sink gathers warnings and worse from the
 * whole run, so each test ends by requiring that list to be empty.
 */
#include <gtest/gtest.h>

#include <set>

#include "UIFixture.h"
#include "UIRenderFixture.h"
#include "engine/PrefabLibrary.h"
#include "text/FontLibrary.h"
#include "uikit/Button.h"
#include "uikit/RichText.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"
#include "uikit/UIComponents.h"
#include "uikit/UIGallery.h"

namespace ww::test {
namespace {

class GalleryTest : public ::testing::Test {
protected:
    // The order of the members matters: target is declared before engine, so its renderer exists
    // when Config() hands it over, and it outlives the engine on destruction. The sink is added in
    // the constructor body, when problems has been built too.
    GalleryTest() : target(1080, 1920), engine(Config()) {
        RegisterUIComponents(engine.GetRegistry());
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
    // Instantiation errors are added as non-fatal failures, so several can show in one run. The
    // returned object may be null, which is why callers assert on it before use.
    Node* Load(const char* path) {
        PrefabInstance inst = engine.GetPrefabs().Instantiate(path, scene);
        for (auto& e : inst.errors)
            ADD_FAILURE() << e;
        return inst.object;
    }
    // Layout and logic advance by one frame before the target is cleared and drawn, so the pixels
    // read afterwards belong to the current state of the tree.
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
        Node* root = Load(c.prefab);
        ASSERT_NE(root, nullptr) << c.prefab;
        Draw();
        target.MaybeSave(c.snapshot);
        // Not tofu: the font has a glyph for every character any label of the gallery shows.
        FontLibrary& fonts = UIStage::Of(engine).Fonts();
        int font = fonts.FontId("");
        std::vector<TextBase*> labels;
        root->FindAllInSubtree(labels, true);
        ASSERT_GT(labels.size(), 20u);
        for (TextBase* t : labels) {
            // Decodes UTF-8 by hand: the lead byte gives the length and the top bits, and each
            // following byte adds six more. For 界, bytes E7 95 8C: len is 3, cp starts at 7,
            // becomes 0x1D5, then 0x754C. The k loop also stops at the end of the string, so a cut
            // sequence is not read past.
            const std::string& str = t->text;
            for (size_t i = 0; i < str.size();) {
                unsigned char b = static_cast<unsigned char>(str[i]);
                int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                char32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
                for (int k = 1; k < len && i + k < str.size(); ++k)
                    cp = cp << 6 | (str[i + k] & 0x3F);
                i += len;
                // Spaces and control characters such as line breaks have no ink to look for.
                if (cp > ' ') {
                    EXPECT_TRUE(fonts.GetGlyph(font, 40, cp).provided)
                        << c.snapshot << ": U+" << std::hex << static_cast<unsigned>(cp);
                }
            }
        }
        auto* title = root->Find("Title")->Get<Text>();
        EXPECT_EQ(title->text, c.title);
        EXPECT_GT(title->QuadCount(), 0u);
        Rect r = title->GetUITransform()->ScreenRect();
        int inked = target.CountDiffering({int(r.x), int(r.y), int(r.width), int(r.height)}, 0xF7DDA8);
        EXPECT_GT(inked, 1500) << c.snapshot << ": the title's glyphs are drawn";
        // Not blank: the whole frame is a picture of many colours.
        std::set<uint32_t> colours;
        // Every seventh pixel both ways gives 155 x 275 samples, enough to tell a picture from a
        // flat fill without reading the whole frame. The mask drops the top byte, so only the
        // colour channels count.
        for (int y = 0; y < target.height; y += 7)
            for (int x = 0; x < target.width; x += 7)
                colours.insert(target.At(x, y) & 0xFFFFFF);
        EXPECT_GT(colours.size(), 200u) << c.snapshot;
        // The first gallery has to go before the second is loaded, or both would be in the scene
        // and the next frame would show them together.
        engine.DestroyNow(root);
    }
    // The streamed part runs only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(GalleryTest, ControlsWorkThroughThePrefabsReferences) {
    Node* root = Load("Prefabs/UI/UIGallery.json");
    ASSERT_NE(root, nullptr);
    Draw();
    UIStage& ui = UIStage::Of(engine);
    // Finds the point by label text, then presses and releases it in two separate frames, so the
    // UI sees both edges of the tap. The ASSERT leaves only this lambda: the test itself goes on,
    // and the expectations after the call then fail as well.
    auto tap = [&](const char* text) {
        Vec2 p;
        std::string why;
        ASSERT_TRUE(ui.FindTextTarget(text, p, why)) << why;
        engine.GetInput().BeginFrame();
        engine.GetInput().InjectPointer(p, true);
        engine.Frame(1.0f / 60);
        engine.GetInput().BeginFrame();
        engine.GetInput().InjectPointer(p, false);
        engine.Frame(1.0f / 60);
    };
    int played = 0;
    root->Find("Panel/Buttons/Play")->Get<Button>()->onClick.Add([&played] { ++played; });
    tap("Play");
    EXPECT_EQ(played, 1);
    // Switching one tab on has to switch the first one off, which shows that the toggles' group
    // reference survived loading.
    tap("Events");
    EXPECT_TRUE(root->Find("Panel/Tabs/Tab2")->Get<Toggle>()->IsOn());
    EXPECT_FALSE(root->Find("Panel/Tabs/Tab0")->Get<Toggle>()->IsOn());
    // The slider's label follows its value through the gallery's listener.
    root->Find("Panel/Volume/Slider")->Get<Slider>()->SetValue(0.8f);
    EXPECT_EQ(root->Find("Panel/Volume/Label")->Get<Text>()->text, "Volume 80%");
    std::string why;
    Vec2 p;
    // A refused lookup has to say why. The two cases differ: the first target is in view but
    // locked, the second lies outside the visible part of its list.
    EXPECT_FALSE(ui.FindTextTarget("Locked", p, why));
    EXPECT_NE(why.find("not interactable"), std::string::npos) << why;
    EXPECT_FALSE(ui.FindTextTarget("Level 1-9", p, why)) << "row 9 is below the list's viewport";
    EXPECT_NE(why.find("scrolled out of view"), std::string::npos) << why;
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace ww::test
