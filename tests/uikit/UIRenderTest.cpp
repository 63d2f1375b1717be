/*
 * Draws UI elements and world text through the real engine into a memory surface, then checks
 * single pixels or counts the changed ones. The canvas keeps its 1080 x 1920 units on a 540 x 960
 * screen, so each unit is half a pixel and the canvas centre lies at pixel (270, 480). Pixels read
 * back with red in the lowest byte, so masked values are written as blue, green, red: the
 * background (20, 30, 40) is 0x281E14 and pure red is 0x0000FF. The last test leaves the engine
 * out and feeds a draw list by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "UIFixture.h"
#include "UIRenderFixture.h"
#include "engine/Affine2.h"
#include "engine/Camera.h"
#include "engine/Texture.h"
#include "uikit/UIDrawList.h"
#include "uikit/Text.h"
#include "uikit/WorldText.h"

namespace ww::test {
namespace {

class UIRenderTest : public ::testing::Test {
protected:
    // Config reads target.renderer while engine is being initialised, which works because target
    // is declared first and is already built by then.
    UIRenderTest() : target(540, 960), engine(Config()) {
        engine.GetLog().SetStderr(false);
        root = scene.CreateObject("Canvas");
        root->Add<UITransform>();
        root->Add<UIScaler>();
        root->Add<Canvas>();
    }
    EngineConfig Config() {
        EngineConfig c = PortraitConfig(540, 960);
        c.renderer = target.renderer;
        return c;
    }
    Node* Element(const std::string& name, Vec2 size, Vec2 pos, Node* parent = nullptr) {
        Node* g = scene.CreateObject(name, parent ? parent : root);
        auto* rt = g->Add<UITransform>();
        rt->sizeOffset = size;
        rt->anchoredPosition = pos;
        return g;
    }
    // Wipes the previous picture first, so a test can change an element and draw again without
    // seeing remains of the last frame.
    void Draw() {
        target.Clear(20, 30, 40);
        engine.Render();
    }

    // Keep this order: members are built top to bottom and destroyed in reverse, so the renderer
    // exists before the engine takes it and outlives the engine.
    SoftwareTarget target;
    Engine engine;
    Scene& scene = engine.CreateScene("UI");
    Node* root = nullptr;
};

TEST_F(UIRenderTest, PlainImagesFillTheirRectangleInTheirColour) {
    auto* img = Element("Panel", {400, 200}, {0, 0})->Add<Image>();
    img->color = {1, 0, 0, 1};
    Draw();
    // 400 x 200 canvas units are 200 x 100 pixels on the half-size screen, centred.
    EXPECT_EQ(target.At(270, 480) & 0xFFFFFF, 0x0000FFu);
    // The panel covers x 170 to 370 and y 430 to 530, so x 175 lies just inside its left edge and
    // 165 just outside.
    EXPECT_EQ(target.At(175, 480) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target.At(165, 480) & 0xFFFFFF, 0x281E14u) << "outside stays background";
    img->type = ImageType::Filled;
    // Half of 200 pixels fills x 170 to 270 from the left, which takes in the sample at 200 but
    // not the one at 340.
    img->fillAmount = 0.5f;
    Draw();
    EXPECT_EQ(target.At(200, 480) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target.At(340, 480) & 0xFFFFFF, 0x281E14u) << "the right half is not filled";
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.25f;  // clockwise from the bottom: the lower left quarter
    Draw();
    target.MaybeSave("radial");
    // The filled quarter is x 170 to 270, y 480 to 530. The second sample lies in the opposite,
    // upper right quarter.
    EXPECT_EQ(target.At(200, 515) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target.At(340, 445) & 0xFFFFFF, 0x281E14u);
}

TEST_F(UIRenderTest, MaterialsTintAndBlend) {
    std::string dir = ::testing::TempDir();
    std::string path = dir + "/ui_glow.mat.json";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"color": "#00FF00", "blend": "additive"})", f);
        // Closing flushes the text to disk, which must happen before Draw makes the engine read
        // the material.
        std::fclose(f);
    }
    auto* img = Element("Glow", {400, 200}, {0, 0})->Add<Image>();
    img->color = {1, 1, 1, 1};
    img->material = path;
    // Per channel this gives 0 + 20, 255 + 30 capped at 255, and 0 + 40, which reads back as
    // 0x28FF14.
    Draw();
    // The material's green multiplies white; added onto the (20, 30, 40) background.
    EXPECT_EQ(target.At(270, 480) & 0xFFFFFF, 0x28FF14u);
    img->material.clear();
    Draw();
    EXPECT_EQ(target.At(270, 480) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(UIRenderTest, ChineseAndLatinGlyphsAreDrawnNotBoxes) {
    auto* zh = Element("Zh", {1000, 120}, {0, 200})->Add<Text>();
    zh->text = "关卡";
    zh->fontSize = 80;
    auto* en = Element("En", {1000, 120}, {0, -200})->Add<Text>();
    en->text = "Level";
    en->fontSize = 80;
    Draw();
    target.MaybeSave("glyphs");
    // In pixels the labels span y 350 to 410 and 550 to 610. Each box starts 20 pixels higher and
    // so covers the top 40 rows of its label.
    SDL_Rect zhBox{0, 330, 540, 60}, enBox{0, 530, 540, 60};
    EXPECT_GT(target.CountDiffering(zhBox, 0x281E14), 300);
    EXPECT_GT(target.CountDiffering(enBox, 0x281E14), 300);
    // Two different ideographs leave different pictures; missing glyphs would draw the same box twice.
    zh->text = "关关";
    Draw();
    int same = target.CountDiffering(zhBox, 0x281E14);
    zh->text = "卡卡";
    Draw();
    EXPECT_NE(same, target.CountDiffering(zhBox, 0x281E14));
}

TEST_F(UIRenderTest, WorldTextIsDrawnWhereTheCameraSeesIt) {
    Node* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->Add<Camera>();
    // These renders do not go through Draw, so the camera's black background is what wipes the
    // frame between them.
    camera->backgroundColor = {0, 0, 0, 1};
    Node* tip = scene.CreateObject("Tip");
    tip->GetTransform().SetPosition({0, 2, 0});  // 96 pixels a unit on this 960-pixel-high screen
    auto* text = tip->Add<WorldText>();
    text->text = "点这里 <sprite=0> Tap";
    text->fontSize = 0.5f;
    text->size = {5, 1};
    engine.Render();
    target.MaybeSave("world-text");
    EXPECT_EQ(text->LineCount(), 1);
    // The two spaces produce no quads, so the count is 3 + 1 + 3.
    EXPECT_EQ(text->QuadCount(), 7u) << "three ideographs, a star and three letters";
    // Two units up is 192 pixels above the centre line at 480. The 5 x 1 unit text area is 480 x
    // 96 pixels around that point, hence the 48 for half its height.
    SDL_Rect around{30, 480 - 192 - 48, 480, 96};
    EXPECT_GT(target.CountDiffering(around, 0x000000), 800);
    SDL_Rect below{0, 600, 540, 300};
    EXPECT_EQ(target.CountDiffering(below, 0x000000), 0) << "nothing lands elsewhere";
    // Three units down puts the text centre at y 768, well clear of the region it filled before.
    tip->GetTransform().SetPosition({0, -3, 0});
    engine.Render();
    EXPECT_EQ(target.CountDiffering(around, 0x000000), 0) << "it follows its object";
}

}  // namespace
}  // namespace ww::test

namespace ww::test {
namespace {

// A picture without alpha is copied rather than blended when drawn unfaded; faded or tinted see-through
// it must still blend, and the copy must give what blending gave.
TEST(OpaquePictureTest, IsCopiedUnfadedAndBlendedWhenFaded) {
    SoftwareTarget target(4, 4);
    ASSERT_TRUE(target.renderer);
    SDL_Texture* picture = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
    ASSERT_TRUE(picture);
    std::vector<uint32_t> grey(16, 0xFF646464u);  // opaque (100, 100, 100)
    // The last argument is the row length in bytes: 4 pixels of 4 bytes each.
    SDL_UpdateTexture(picture, nullptr, grey.data(), 16);
    // At half alpha, red is 0.5 x 100 + 0.5 x 255 = 177.5, while green over a screen without green
    // is 0.5 x 100 = 50. A marked picture that was still copied when faded would show 100 in both.
    struct Case {
        bool marked;
        float alpha;
        int red;  // the red channel drawn over a red screen
    } cases[] = {{false, 1, 100}, {false, 0.5f, 177}, {true, 1, 100}, {true, 0.5f, 177}};  // marked stays
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.marked ? "marked opaque" : "unmarked") << ", alpha " << c.alpha);
        if (c.marked) Texture::MarkOpaque(picture);
        EXPECT_EQ(Texture::IsOpaque(picture), c.marked);
        target.Clear(255, 0, 0);
        UIDrawList list;
        list.Begin(target.renderer);
        list.SetElement(Affine2::Translation({0, 0}), 1);
        list.Quad(picture, Rect{0, 0, 4, 4}, Rect{0, 0, 1, 1}, Color{1, 1, 1, c.alpha});
        list.Flush();
        EXPECT_NEAR(static_cast<int>(target.At(1, 1) & 255), c.red, 2);
        EXPECT_NEAR(static_cast<int>(target.At(1, 1) >> 8 & 255), c.alpha == 1 ? 100 : 50, 2);
    }
    // The texture belongs to the target's renderer, which is destroyed when target leaves scope,
    // so it has to go first.
    SDL_DestroyTexture(picture);
}

}  // namespace
}  // namespace ww::test
