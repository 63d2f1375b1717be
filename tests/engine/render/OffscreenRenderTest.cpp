// Draws into a software renderer on a plain surface and reads the pixels back.
#include <gtest/gtest.h>

#include "RenderTestKit.h"
#include "engine/AssetCache.h"
#include "engine/Camera.h"
#include "engine/DrawLog.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleRenderer.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace ww {
namespace {

// 90 x 160 pixels, orthographic size 5: 16 pixels per unit, the world origin at pixel (45, 80).
class OffscreenRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(m_surface, nullptr);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_renderer, nullptr) << SDL_GetError();
        files.Png("red.png", 100, 100, {255, 0, 0, 255});
        files.Png("green.png", 100, 100, {0, 255, 0, 255});
        EngineConfig config;
        config.assetRoot = files.Root();
        config.renderer = m_renderer;
        config.screenWidth = 90;
        config.screenHeight = 160;
        engine = std::make_unique<Engine>(config);
        engine->GetLog().SetStderr(false);
        scene = &engine->CreateScene("S");
        camera = scene->CreateObject("Camera")->Add<Camera>();
        camera->GetNode()->SetTag("MainCamera");
        camera->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override {
        engine.reset();
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_surface) SDL_FreeSurface(m_surface);
    }

    SpriteRenderer* Sprite(const char* file, Vec2 at, int order = 0) {
        auto* r = scene->CreateObject(file)->Add<SpriteRenderer>();
        r->GetTransform().SetPosition({at, 0});
        r->SetSpritePath(file);
        r->drawOrder = order;
        return r;
    }
    void Draw() {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        engine->Render();
        ASSERT_TRUE(engine->GetRender().ReadPixels(m_pixels, m_w, m_h));
    }
    SDL_Color At(int x, int y) const {
        const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static bool Is(SDL_Color c, uint8_t r, uint8_t g, uint8_t b) {
        auto near = [](int a, int e) { return std::abs(a - e) <= 2; };
        return near(c.r, r) && near(c.g, g) && near(c.b, b);
    }

    test::TempAssets files;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    Camera* camera = nullptr;

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::vector<uint8_t> m_pixels;
    int m_w = 0, m_h = 0;
};

TEST_F(OffscreenRenderTest, RedSpriteIsDrawnWhereTheCameraMapsIt) {
    Sprite("red.png", {2, -3});  // centre at pixel (77, 128), 16 pixels square
    Draw();
    EXPECT_TRUE(Is(At(77, 128), 255, 0, 0));
    EXPECT_TRUE(Is(At(70, 121), 255, 0, 0));
    EXPECT_TRUE(Is(At(84, 135), 255, 0, 0));
    EXPECT_TRUE(Is(At(66, 128), 0, 0, 255));
    EXPECT_TRUE(Is(At(77, 117), 0, 0, 255));
    EXPECT_TRUE(Is(At(45, 80), 0, 0, 255));
    // Moving the camera moves the picture the other way.
    camera->GetTransform().SetPosition({2, -3, -10});
    Draw();
    EXPECT_TRUE(Is(At(45, 80), 255, 0, 0));
    EXPECT_TRUE(Is(At(77, 128), 0, 0, 255));
}

TEST_F(OffscreenRenderTest, RotationAndScaleComeFromTheTransform) {
    auto* r = Sprite("red.png", {0, 0});
    r->GetTransform().SetLocalScale({3, 1, 1});  // 48 x 16 pixels
    Draw();
    EXPECT_TRUE(Is(At(45 + 20, 80), 255, 0, 0));
    EXPECT_TRUE(Is(At(45, 80 + 12), 0, 0, 255));
    r->GetTransform().SetEulerAngles({0, 0, 90});  // now 16 x 48
    Draw();
    EXPECT_TRUE(Is(At(45 + 20, 80), 0, 0, 255));
    EXPECT_TRUE(Is(At(45, 80 + 20), 255, 0, 0));
}

// Tiles whose size does not divide the strip: summing tile after tile used to carry a texture coordinate a
// hair past 1, and the renderer then refused the whole batch, so the strip (water, a belt) vanished.
TEST_F(OffscreenRenderTest, TiledStripOfOddSizedTilesIsDrawnAllAlong) {
    files.Png("tile.png", 70, 40, {255, 0, 0, 255});  // 0.7 x 0.4 units
    auto* r = Sprite("tile.png", {0, 0});
    r->drawMode = SpriteDrawMode::Tiled;
    r->SetSize({10.8f, 1});  // wider than the screen: 15.4 tiles by 2.5
    Draw();
    for (int x = 2; x < 90; x += 8)
        for (int y : {73, 80, 87}) EXPECT_TRUE(Is(At(x, y), 255, 0, 0)) << x << ", " << y;
    EXPECT_TRUE(Is(At(45, 60), 0, 0, 255));
}

// SDL's software renderer crashes on a triangle with a corner some hundred thousand pixels away and scales a
// picture that crosses the screen's edge into a scratch surface as large as the picture: pictures of absurd
// size (a broken prefab, a body flung far away) are cut to the screen first and still show what they cover.
TEST_F(OffscreenRenderTest, HugePicturesAreCutToTheScreenAndStillCoverIt) {
    for (float turn : {0.0f, 30.0f}) {
        SCOPED_TRACE(turn);
        auto* r = Sprite("red.png", {0, 0});
        r->GetTransform().SetLocalScale({1e6f, 1e6f, 1});  // 16 million pixels square
        r->GetTransform().SetEulerAngles({0, 0, turn});
        Draw();
        for (auto [x, y] : {std::pair{0, 0}, {89, 0}, {45, 80}, {0, 159}, {89, 159}})
            EXPECT_TRUE(Is(At(x, y), 255, 0, 0)) << x << ", " << y;
        engine->DestroyNow(r->GetNode());
    }
}

TEST_F(OffscreenRenderTest, HigherOrderDrawsOnTopAndColourTints) {
    Sprite("green.png", {0, 0}, 1);
    auto* red = Sprite("red.png", {0.5f, 0}, 0);
    Draw();
    EXPECT_TRUE(Is(At(45, 80), 0, 255, 0));
    EXPECT_TRUE(Is(At(45 + 12, 80), 255, 0, 0));  // the part of red not covered
    red->color = {1, 1, 1, 0.5f};
    Draw();
    EXPECT_TRUE(Is(At(45 + 12, 80), 128, 0, 127));  // half red over the blue background
}

TEST_F(OffscreenRenderTest, AdditiveMaterialAddsLight) {
    Sprite("green.png", {0, 0}, 1)->GetMaterial()->SetBlend(BlendMode::Additive);
    Draw();
    EXPECT_TRUE(Is(At(45, 80), 0, 255, 255));
}

TEST_F(OffscreenRenderTest, ViewportLeavesBarsAndClipsTheWorld) {
    camera->viewport = {0, 0.1f, 1, 0.8f};  // 16-pixel bars above and below
    auto* r = Sprite("red.png", {0, 0});
    r->GetTransform().SetLocalScale({1, 20, 1});  // taller than the screen
    Draw();
    EXPECT_TRUE(Is(At(45, 8), 0, 0, 0));
    EXPECT_TRUE(Is(At(45, 152), 0, 0, 0));
    EXPECT_TRUE(Is(At(45, 20), 255, 0, 0));
    EXPECT_TRUE(Is(At(5, 20), 0, 0, 255));
}

TEST_F(OffscreenRenderTest, MissingSpriteShowsTheCheckerboard) {
    test::LogCatcher log(*engine);
    Sprite("nope.png", {0, 0});
    Draw();
    EXPECT_TRUE(log.Mentions("nope.png"));
    bool magenta = false;
    for (int x = 38; x < 52; ++x)
        magenta = magenta || Is(At(x, 80), 255, 0, 255);
    EXPECT_TRUE(magenta);
}

TEST_F(OffscreenRenderTest, LinesParticlesAndDebugShapesDraw) {
    auto* line = scene->CreateObject("Line")->Add<LineRenderer>();
    line->SetPositions({{-2, 3, 0}, {2, 3, 0}});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = {1, 1, 0, 1};

    Node* fx = scene->CreateObject("Fx");
    fx->GetTransform().SetPosition({0, -3, 0});
    auto* ps = fx->Add<ParticleSystem>();
    ps->ratePerSecond = 0;
    ps->speedRange = {0, 0};
    ps->sizeRange = {0.5f, 0.5f};
    ps->colorRange = {Color{0, 1, 0, 1}, Color{0, 1, 0, 1}};
    ps->shape = ParticleShape::Point;
    fx->Add<ParticleRenderer>();
    ps->Emit(5);

    engine->GetRender().Debug().Line({-2, 0}, {2, 0}, {1, 1, 1, 1});
    Draw();
    EXPECT_TRUE(Is(At(45, 80 - 48), 255, 255, 0));
    EXPECT_TRUE(Is(At(45, 80 + 48), 0, 255, 0));
    EXPECT_TRUE(Is(At(45, 80), 255, 255, 255));
    // The debug overlay lasts one frame.
    Draw();
    EXPECT_TRUE(Is(At(45, 80), 0, 0, 255));
    // A disabled particle renderer hides particles that still live.
    fx->Get<ParticleRenderer>()->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Is(At(45, 80 + 48), 0, 0, 255));
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(OffscreenRenderTest, DegenerateSettingsNeitherCrashNorHang) {
    auto* tiled = Sprite("red.png", {0, 0});
    tiled->drawMode = SpriteDrawMode::Tiled;
    tiled->size = {1e9f, 1e9f};
    Sprite("red.png", {0, 0})->GetTransform().SetLocalScale({NAN, 1, 1});
    auto* line = scene->CreateObject("Line")->Add<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {INFINITY, 0, 0}, {0, 0, 0}});
    line->textureMode = LineTextureMode::Tile;
    for (float size : {0.0f, -3.0f, 1e-30f, 5.0f}) {
        camera->viewHalfHeight = size;
        Draw();
    }
    camera->viewport = {0.5f, 0.5f, 0, 0};
    Draw();
    EXPECT_TRUE(Is(At(45, 80), 0, 0, 0));  // nothing to draw into: the cleared frame stays
}

TEST_F(OffscreenRenderTest, SavePngWritesTheFrame) {
    Sprite("red.png", {0, 0});
    Draw();
    std::string path = files.Full("shots/frame.png");
    ASSERT_TRUE(engine->GetRender().SavePng(path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 90);
    EXPECT_EQ(back->h, 160);
    SDL_FreeSurface(back);
    test::LogCatcher log(*engine);
    EXPECT_FALSE(engine->GetRender().SavePng(files.Full("red.png/cannot.png")));
    EXPECT_TRUE(log.Mentions("cannot.png"));
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

// A picture without alpha drawn unfaded is copied, not blended (much faster on the software renderer,
// above all when it is scaled); tinted it still copies, faded it blends; each gives what blending gave.
TEST_F(OffscreenRenderTest, OpaquePicturesAreCopiedUnlessFaded) {
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 200, 100, 0));
    ASSERT_EQ(IMG_SavePNG(rgb, files.Full("wall.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(rgb);
    auto* wall = Sprite("wall.png", {0, 0});
    wall->GetTransform().SetLocalScale({1.37f, 1.37f, 1});  // scaled, as a backdrop on a large screen
    struct Case {
        Color color;
        SDL_BlendMode drawn;
        uint8_t r, g, b;  // over the blue background
    } cases[] = {{{1, 1, 1, 1}, SDL_BLENDMODE_NONE, 200, 100, 0},
                 {{0.5f, 1, 1, 1}, SDL_BLENDMODE_NONE, 100, 100, 0},
                 {{1, 1, 1, 0.5f}, SDL_BLENDMODE_BLEND, 100, 50, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.color.a << ", red " << c.color.r);
        wall->color = c.color;
        DrawLog log;
        DrawLog::SetActive(&log);
        Draw();
        DrawLog::SetActive(nullptr);
        int found = 0;
        for (const DrawCommand& d : log.commands)
            if (d.kind == DrawCommand::Kind::Geometry && d.texture) {
                ++found;
                EXPECT_EQ(d.blend, c.drawn);
            }
        EXPECT_EQ(found, 1);
        EXPECT_TRUE(Is(At(45, 80), c.r, c.g, c.b)) << int(At(45, 80).r) << "," << int(At(45, 80).g) << ","
                                                   << int(At(45, 80).b);
    }
}

}  // namespace
}  // namespace ww
