/*
 * Checks how AssetCache turns image, sidecar and material files into textures, sprites and
 * materials, and what it hands out when a file is missing or wrong. Each test writes its files
 * into a temporary asset folder, starts an engine on it, asks the cache and reads the log. Tests
 * that care only for sizes and data run without a renderer; those about uploading, half-size
 * images and prefetching use a software renderer that draws into a memory surface. The later tests
 * also follow lifetimes: decodings still under way, pictures decoded before an engine exists, and
 * assets freed after a scene is unloaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "RenderTestKit.h"
#include "engine/AssetCache.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace ww {
namespace {

// Headless: no renderer, so textures carry sizes only.
struct AssetFixture {
    // The order of these members matters: the engine's configuration needs the folder's root, and
    // both the log catcher and the cache reference need the engine. They are torn down in reverse,
    // so the folder outlasts the engine.
    test::TempAssets files;
    Engine engine{EngineConfig{files.Root()}};
    test::LogCatcher log{engine};
    AssetCache& assets = engine.GetAssets();
};

TEST(AssetCacheTest, ReadsSizesWithoutARendererAndCachesByPath) {
    AssetFixture f;
    f.files.Png("GameRes/Textures/World/crate.png", 120, 80);
    auto t = f.assets.GetTexture("GameRes/Textures/World/crate.png");
    EXPECT_EQ(t->Width(), 120);
    EXPECT_EQ(t->Height(), 80);
    EXPECT_FALSE(t->IsFallback());
    // Without a renderer there is nothing to upload to, so a null handle is normal here and does
    // not mark a fallback.
    EXPECT_EQ(t->Handle(), nullptr);
    // Compares the pointers: a second request must give the same texture, not an equal one.
    EXPECT_EQ(f.assets.GetTexture("GameRes/Textures/World/crate.png"), t);
    auto s = f.assets.GetSprite("GameRes/Textures/World/crate.png");
    // With no sidecar, 100 pixels make one unit, so 120 by 80 pixels become 1.2 by 0.8, with the
    // pivot in the middle.
    EXPECT_EQ(s->Size(), (Vec2{1.2f, 0.8f}));
    EXPECT_EQ(s->Pivot(), (Vec2{0.5f, 0.5f}));
    // A missing sidecar is the ordinary case and must not be logged.
    EXPECT_TRUE(f.log.lines.empty());
}

TEST(AssetCacheTest, SidecarGivesPivotBorderAndPixelsPerUnit) {
    AssetFixture f;
    f.files.Png("GameRes/Textures/UI/panel.png", 64, 32);
    f.files.Text("GameRes/Textures/UI/panel.sprite.json",
                 R"({"pivot": [0.5, 0], "border": [4, 3, 2, 1], "pixelsPerUnit": 32})");
    auto s = f.assets.GetSprite("GameRes/Textures/UI/panel.png");
    EXPECT_EQ(s->Pivot(), (Vec2{0.5f, 0}));
    EXPECT_EQ(s->Border(), (SpriteBorder{4, 3, 2, 1}));
    // At 32 pixels per unit the 64 by 32 image measures 2 by 1 units.
    EXPECT_EQ(s->Size(), (Vec2{2, 1}));
    // The bounds are laid out around the pivot: x starts at -0.5 * 2 = -1, and y at 0 because the
    // pivot lies on that edge.
    EXPECT_EQ(s->Bounds(), (Rect{-1, 0, 2, 1}));
}

// One image can hold several sprites; the part after "#" picks a region by its name in the
// sidecar.
TEST(AssetCacheTest, SheetRegionsByName) {
    AssetFixture f;
    f.files.Png("GameRes/Textures/World/sheet.png", 200, 100);
    f.files.Text("GameRes/Textures/World/sheet.sprite.json", R"({"regions": {
        "gear": {"rect": [0, 0, 100, 100]},
        "bolt": {"rect": [100, 50, 50, 50], "pivot": [0, 0]}}})");
    auto bolt = f.assets.GetSprite("GameRes/Textures/World/sheet.png#bolt");
    EXPECT_EQ(bolt->PixelRect(), (Rect{100, 50, 50, 50}));
    EXPECT_EQ(bolt->Pivot(), (Vec2{0, 0}));
    EXPECT_EQ(bolt->Name(), "bolt");
    // A region is only a view into the sheet, so it must share the cached texture and not load the
    // image again.
    EXPECT_EQ(bolt->GetTexture(), f.assets.GetTexture("GameRes/Textures/World/sheet.png"));
    // The names keep the order of the file; sorted, "bolt" would come first.
    EXPECT_EQ(f.assets.SpriteNames("GameRes/Textures/World/sheet.png"),
              (std::vector<std::string>{"gear", "bolt"}));
    // The image itself is fine here, yet an unknown region gives a sprite on the fallback texture
    // and names the region in the log.
    auto missing = f.assets.GetSprite("GameRes/Textures/World/sheet.png#nut");
    EXPECT_TRUE(missing->GetTexture()->IsFallback());
    EXPECT_TRUE(f.log.Mentions("nut"));
}

// One way to spoil an asset, with a text that the log must then contain.
struct BrokenCase {
    const char* name;
    const char* sidecar;  // null: no image at all
    const char* mentions;
};

// Only the first row lacks the image. The others have a sound image and a faulty sidecar, either
// broken JSON or a value of the wrong kind, length or size.
const BrokenCase kBrokenCases[] = {
    {"MissingImage", nullptr, "GameRes/Textures/World/gone.png"},
    {"GarbledSidecar", "{\"pivot\": [0.5,", "gone.sprite.json"},
    {"WrongPivot", R"({"pivot": "middle"})", "pivot"},
    {"ShortBorder", R"({"border": [1, 2]})", "border"},
    {"ZeroPixelsPerUnit", R"({"pixelsPerUnit": 0})", "pixelsPerUnit"},
};

class BrokenAssetTest : public ::testing::TestWithParam<BrokenCase> {};

// A caller must get a usable sprite whatever is wrong with the files, so it can draw without
// checking first.
TEST_P(BrokenAssetTest, LogsThePathAndStillGivesASprite) {
    const BrokenCase& c = GetParam();
    AssetFixture f;
    if (c.sidecar) {
        f.files.Png("GameRes/Textures/World/gone.png", 10, 10);
        f.files.Text("GameRes/Textures/World/gone.sprite.json", c.sidecar);
    }
    auto s = f.assets.GetSprite("GameRes/Textures/World/gone.png");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->GetTexture(), nullptr);
    // Matters most for ZeroPixelsPerUnit, where the size cannot be worked out from the value in
    // the file.
    EXPECT_GT(s->Size().x, 0);
    // A faulty sidecar must not cost the picture: the fallback is for the missing image alone.
    EXPECT_EQ(s->GetTexture()->IsFallback(), c.sidecar == nullptr);
    EXPECT_TRUE(f.log.Mentions(c.mentions)) << (f.log.lines.empty() ? "nothing logged" : f.log.lines[0]);
    if (c.sidecar) {
        // Rows that look for a key such as "pivot" need this second check, because the key alone
        // does not tell which file to mend.
        EXPECT_TRUE(f.log.Mentions("gone.sprite.json"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenAssetTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads one material with each kind of entry and checks that the values arrive unchanged and
// nothing is logged.
TEST(AssetCacheTest, MaterialFromJson) {
    AssetFixture f;
    f.files.Png("GameRes/Textures/Fx/rain.png", 16, 64);
    f.files.Text("GameRes/Materials/rain.mat.json", R"({
        "color": "#FF000080", "blend": "additive",
        "textures": {"_EffectTex": {"path": "GameRes/Textures/Fx/rain.png", "scale": [2, 3], "offset": [0.5, 0]}},
        "floats": {"_Speed": 1.5}, "colors": {"_EffectColor": [0, 1, 0, 1]}})");
    auto m = f.assets.GetMaterial("GameRes/Materials/rain.mat.json");
    EXPECT_EQ(m->Blend(), BlendMode::Additive);
    // The colour is written as red, green, blue, alpha: FF is 255 for red, and the last pair, 80,
    // is 128 for alpha.
    EXPECT_EQ(m->MainColor().R8(), 255);
    EXPECT_EQ(m->MainColor().A8(), 128);
    // The height of 64 shows that the image named by "path" was really looked up through the
    // cache.
    EXPECT_EQ(m->GetTexture("_EffectTex")->Height(), 64);
    EXPECT_EQ(m->GetTextureScale("_EffectTex"), (Vec2{2, 3}));
    EXPECT_EQ(m->GetTextureOffset("_EffectTex"), (Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(m->GetFloat("_Speed"), 1.5f);
    EXPECT_EQ(m->GetColor("_EffectColor"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(f.assets.GetMaterial("GameRes/Materials/rain.mat.json"), m);
    EXPECT_TRUE(f.log.lines.empty()) << f.log.lines[0];
}

TEST(AssetCacheTest, BrokenMaterialsLogAndFallBackToPlain) {
    AssetFixture f;
    // Each of the three entries has a value of the wrong kind. They must be judged one by one:
    // each gets its own message, while blend and colour keep their defaults.
    f.files.Text("bad.mat.json", R"({"blend": "glow", "color": 7, "floats": {"_A": "x"}})");
    auto bad = f.assets.GetMaterial("bad.mat.json");
    EXPECT_EQ(bad->Blend(), BlendMode::Alpha);
    EXPECT_EQ(bad->MainColor(), Color::White());
    EXPECT_TRUE(f.log.Mentions("bad.mat.json: blend"));
    EXPECT_TRUE(f.log.Mentions("bad.mat.json: color"));
    EXPECT_TRUE(f.log.Mentions("floats._A"));
    // A missing file also gives a material and not null, so callers need no check of their own.
    auto none = f.assets.GetMaterial("none.mat.json");
    EXPECT_NE(none, nullptr);
    EXPECT_TRUE(f.log.Mentions("none.mat.json"));
}

// A renderer's own material is a copy: the shared one, and other renderers using it, stay as designed.
TEST(AssetCacheTest, MaterialInstancesAreIndependent) {
    AssetFixture f;
    // The slot has a scale but no "path", so the test needs no image.
    f.files.Text("shower.mat.json", R"({"textures": {"_EffectTex": {"scale": [1, 1]}}})");
    Scene& s = f.engine.CreateScene("S");
    auto* a = s.CreateObject("A")->Add<SpriteRenderer>();
    auto* b = s.CreateObject("B")->Add<SpriteRenderer>();
    a->SetMaterialPath("shower.mat.json");
    b->SetMaterialPath("shower.mat.json");
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    // The first call gives the renderer its own copy; later calls must return that same copy, or
    // changes made through it would be lost.
    auto mine = a->GetMaterial();
    EXPECT_EQ(a->GetMaterial(), mine);
    mine->SetTextureScale("_EffectTex", {-0.28f, 0.24f});
    EXPECT_EQ(b->SharedMaterial()->GetTextureScale("_EffectTex"), (Vec2{1, 1}));
    EXPECT_EQ(f.assets.GetMaterial("shower.mat.json")->GetTextureScale("_EffectTex"), (Vec2{1, 1}));
    // Once a renderer has its own material, SharedMaterial gives that one, so the change shows for
    // a, while b and the cache still read 1 by 1.
    EXPECT_EQ(a->SharedMaterial()->GetTextureScale("_EffectTex"), (Vec2{-0.28f, 0.24f}));
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

TEST(ColorTest, ChannelsToBytesClampAndReadNaNAsZero) {
    // 0.5 * 255 is 127.5 and rounds up to 128. Values outside 0 to 1 have to be clamped before the
    // conversion, since turning a float such as 1e30 or NaN into an integer it does not fit is
    // undefined in C++.
    const std::pair<float, int> cases[] = {{0.0f, 0},   {1.0f, 255},  {0.5f, 128}, {-3.0f, 0},
                                           {7.0f, 255}, {1e30f, 255}, {std::nanf(""), 0}};
    for (auto [in, out] : cases) EXPECT_EQ(Color::To8(in), out) << in;
}

// With a software renderer, so textures are really decoded and uploaded, on a screen of the given height.
struct DrawingAssets {
    // Folder, surface and renderer are made by their member initializers before this body runs, so
    // the configuration can use them. The width follows from a 9:16 upright screen: a height of
    // 960 gives 540.
    explicit DrawingAssets(int screenHeight) {
        EngineConfig config{files.Root()};
        config.renderer = renderer;
        config.screenWidth = screenHeight * 9 / 16;
        config.screenHeight = screenHeight;
        engine = std::make_unique<Engine>(config);
        log = std::make_unique<test::LogCatcher>(*engine);
    }
    ~DrawingAssets() {
        // The engine goes first, because its textures belong to the renderer; the renderer goes
        // before the surface it draws into.
        engine.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    AssetCache& Assets() { return engine->GetAssets(); }
    // The size of the texture as uploaded, not as reported.
    static SDL_Point Uploaded(const Texture& t) {
        // Stays 0 by 0 if the query fails, so a texture that was never uploaded cannot match an
        // expected width.
        SDL_Point p{0, 0};
        SDL_QueryTexture(t.Handle(), nullptr, nullptr, &p.x, &p.y);
        return p;
    }
    test::TempAssets files;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCatcher> log;
};

// One screen height with an optional half-size image, and the width that should reach the
// renderer.
struct HalfCase {
    const char* name;
    int screenHeight;
    int halfW, halfH;  // 0: no half rendering beside the image
    int uploadedW;
};

class HalfSizeTest : public ::testing::TestWithParam<HalfCase> {};

// The half image may replace only the uploaded pixels. Texture and sprite must go on reporting the
// full 81 by 40, or layouts would change with the screen.
TEST_P(HalfSizeTest, SmallScreensUploadTheHalfRenderingAtTheFullReportedSize) {
    const HalfCase& c = GetParam();
    DrawingAssets d(c.screenHeight);
    d.files.Png("GameRes/Textures/World/sky.png", 81, 40, {0, 0, 255, 255});
    // The cache finds this image by its name alone: the same path with "@half" before the
    // extension.
    if (c.halfW) d.files.Png("GameRes/Textures/World/sky@half.png", c.halfW, c.halfH, {0, 255, 0, 255});
    auto t = d.Assets().GetTexture("GameRes/Textures/World/sky.png");
    EXPECT_EQ(t->Width(), 81);
    EXPECT_EQ(t->Height(), 40);
    EXPECT_EQ(DrawingAssets::Uploaded(*t).x, c.uploadedW);
    auto s = d.Assets().GetSprite("GameRes/Textures/World/sky.png");
    EXPECT_EQ(s->Size(), (Vec2{0.81f, 0.4f})) << "sprites keep the size of the full image";
    EXPECT_TRUE(d.log->lines.empty());
}

// The half of 81 by 40 is 41 by 20, with the odd width rounded up. Screens of 960 and 640 take it,
// 1920 takes the full 81. An image of 30 by 20 does not fit that size and is passed over, so 81 is
// uploaded even on a small screen.
INSTANTIATE_TEST_SUITE_P(Screens, HalfSizeTest,
                         ::testing::Values(HalfCase{"HalfScreen", 960, 41, 20, 41},
                                           HalfCase{"SmallerScreen", 640, 41, 20, 41},
                                           HalfCase{"FullScreen", 1920, 41, 20, 81},
                                           HalfCase{"NoHalfRendering", 960, 0, 0, 81},
                                           // left over from an older image of another size: not used
                                           HalfCase{"StaleHalfRendering", 960, 30, 20, 81}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows two prefetches to their end: one is asked for before any frame has run, the other is
// left to the frame loop.
TEST(AssetPrefetchTest, DecodesAheadAndUploadsInTheFrame) {
    DrawingAssets d(960);
    d.files.Png("GameRes/Textures/World/a.png", 30, 20);
    d.files.Png("GameRes/Textures/World/b.png", 10, 10);
    d.Assets().Prefetch("GameRes/Textures/World/a.png");
    // The region is no file of its own, so this asks for b.png as a whole.
    d.Assets().PrefetchSprite("GameRes/Textures/World/b.png#region");
    d.Assets().Prefetch("GameRes/Textures/World/a.png");  // asked twice, read once
    EXPECT_EQ(d.Assets().PrefetchesPending(), 2u);
    // Needed before the frame came round: waits for its decoding, then it is the cached texture.
    auto a = d.Assets().GetTexture("GameRes/Textures/World/a.png");
    EXPECT_EQ(a->Width(), 30);
    EXPECT_NE(a->Handle(), nullptr);
    // Fetching a took it off the list. b still counts even if its decoding is done, because a
    // request stays pending until it is uploaded or asked for.
    EXPECT_EQ(d.Assets().PrefetchesPending(), 1u);
    // Decoding goes on beside this thread, so frames are run until it is through. The limit of 200
    // rounds makes a stuck request fail the check below and not hang the test.
    for (int i = 0; i < 200 && d.Assets().PrefetchesPending() > 0; ++i) {
        SDL_Delay(1);
        d.engine->Frame(1.0f / 60);
    }
    EXPECT_EQ(d.Assets().PrefetchesPending(), 0u) << "uploaded by a frame";
    // The frames must not have replaced the texture that was handed out before them.
    EXPECT_EQ(d.Assets().GetTexture("GameRes/Textures/World/a.png"), a);
    EXPECT_EQ(d.Assets().GetTexture("GameRes/Textures/World/b.png")->Width(), 10);
    EXPECT_TRUE(d.log->lines.empty());
}

// A prefetch returns nothing that could show a failure, so the fallback and the message are
// checked on the texture fetched afterwards.
TEST(AssetPrefetchTest, AMissingImageLogsItsPathAndFallsBack) {
    DrawingAssets d(960);
    d.Assets().Prefetch("GameRes/Textures/World/gone.png");
    auto t = d.Assets().GetTexture("GameRes/Textures/World/gone.png");
    EXPECT_TRUE(t->IsFallback());
    EXPECT_TRUE(d.log->Mentions("GameRes/Textures/World/gone.png"));
}

TEST(AssetPrefetchTest, RequestsStillDecodingWhenTheCacheGoesAreLetGo) {
    // Covers both ways a cache can let go of its requests: an explicit Clear, and its destruction
    // together with the engine.
    for (bool clear : {true, false}) {
        DrawingAssets d(960);
        // Eight larger images make it likely that some are still being decoded when the cache
        // goes.
        for (int i = 0; i < 8; ++i) {
            std::string path = "GameRes/Textures/World/t" + std::to_string(i) + ".png";
            d.files.Png(path, 200, 200);
            d.Assets().Prefetch(path);
        }
        if (clear) {
            d.Assets().Clear();
            EXPECT_EQ(d.Assets().PrefetchesPending(), 0u);
        }
    }  // destroyed with requests in flight: no leak, no hang (the sanitizer and time-out catch either)
}

// Pictures decoded before any engine exists serve the first cache that asks for the same file at the same
// size choice; the rest are dropped with it (or by CancelDecodeAhead), without a leak.
TEST(AssetPrefetchTest, PicturesDecodedBeforeTheEngineServeItsFirstCache) {
    // The folder stands alone here, because DrawingAssets would bring an engine with it. With no
    // engine to supply a root, DecodeAhead is given full paths.
    test::TempAssets files;
    files.Png("GameRes/Textures/UI/sky.png", 40, 40, {0, 0, 255, 255});
    files.Png("GameRes/Textures/UI/sky@half.png", 20, 20, {0, 255, 0, 255});
    files.Png("GameRes/Textures/UI/unused.png", 8, 8);
    files.Png("GameRes/Textures/UI/full.png", 16, 16);
    AssetCache::DecodeAhead({files.Full("GameRes/Textures/UI/sky.png"), files.Full("GameRes/Textures/UI/unused.png")},
                            AssetCache::HalfSizeFor(960));
    AssetCache::DecodeAhead({files.Full("GameRes/Textures/UI/full.png")}, AssetCache::HalfSizeFor(1920));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block ends the engine's life before the renderer is destroyed further down.
        EngineConfig config{files.Root()};
        config.renderer = renderer;
        config.screenWidth = 540;
        config.screenHeight = 960;
        Engine engine(config);
        test::LogCatcher log(engine);
        // Three pictures wait: sky and unused, decoded for a height of 960, and full, decoded for
        // 1920.
        EXPECT_EQ(engine.GetAssets().DecodedAheadUnused(), 3u);
        engine.GetAssets().Prefetch("GameRes/Textures/UI/sky.png");
        EXPECT_EQ(engine.GetAssets().DecodedAheadUnused(), 2u) << "the prefetch took the decoding under way";
        auto sky = engine.GetAssets().GetTexture("GameRes/Textures/UI/sky.png");
        EXPECT_FALSE(sky->IsFallback());
        EXPECT_EQ(sky->Width(), 40) << "the full size, as always";
        EXPECT_EQ(DrawingAssets::Uploaded(*sky).x, 20) << "the half rendering, as this screen wants";
        // Decoded ahead for another screen height: read again, here at half size (there is none: full).
        auto full = engine.GetAssets().GetTexture("GameRes/Textures/UI/full.png");
        EXPECT_EQ(DrawingAssets::Uploaded(*full).x, 16);
        // The entry for full.png was made for the other size choice, so the cache read the file
        // again and left the entry alone; unused.png is the second one.
        EXPECT_EQ(engine.GetAssets().DecodedAheadUnused(), 2u);
        EXPECT_TRUE(log.lines.empty());
    }
    // Taken over by that engine's cache: nothing is left for the next.
    AssetCache::CancelDecodeAhead();
    // Passes the half-size choice directly, where the calls above worked it out from a screen
    // height.
    AssetCache::DecodeAhead({files.Full("GameRes/Textures/UI/unused.png")}, true);
    AssetCache::CancelDecodeAhead();  // never taken: waited for and freed
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(AssetPrefetchTest, ASpriteRendererAsksForItsArtWhenEnabled) {
    DrawingAssets d(960);
    d.files.Png("GameRes/Textures/World/crate.png", 100, 100);
    Node* crate = d.engine->CreateScene("S").CreateObject("Crate");
    auto* r = crate->Add<SpriteRenderer>();
    // Switched off before the path is set, so that setting the path alone must not start a
    // request; only enabling the object does.
    crate->SetActive(false);
    r->SetSpritePath("GameRes/Textures/World/crate.png");
    EXPECT_EQ(d.Assets().PrefetchesPending(), 0u);
    crate->SetActive(true);
    EXPECT_EQ(d.Assets().PrefetchesPending(), 1u);
}

// Pictures a scene drew are freed once the scene is unloaded and nothing else holds them; what a live scene,
// a caller or code-made pixels still hold stays, and a freed one loads again on request.
TEST(AssetCacheTest, AnUnloadedScenesPicturesAreFreedAndLiveOnesStay) {
    // Four pictures stand for four kinds of holder: the unloaded scene, both scenes, the live
    // scene and a caller.
    AssetFixture f;
    for (const char* name : {"menu", "shared", "level", "spare"})
        f.files.Png(std::string("GameRes/Textures/World/") + name + ".png", 8, 8);
    f.files.Text("GameRes/Materials/menu.json", R"({"texture": "GameRes/Textures/World/menu.png"})");
    auto art = [](const char* name) { return std::string("GameRes/Textures/World/") + name + ".png"; };
    Scene& menu = f.engine.CreateScene("Menu");
    Scene& level = f.engine.CreateScene("Level");
    // The scene's object holds the renderer, which holds the sprite and through it the texture, so
    // these pictures live at least as long as their scene.
    auto show = [&](Scene& scene, const std::string& path) {
        scene.CreateObject(path)->Add<SpriteRenderer>()->SetSprite(f.assets.GetSprite(path));
    };
    show(menu, art("menu"));
    show(menu, art("shared"));
    show(level, art("level"));
    show(level, art("shared"));
    // Weak pointers let the test watch the assets without keeping them alive; a shared pointer
    // here would spoil the result.
    std::weak_ptr<Texture> menuArt = f.assets.GetTexture(art("menu"));
    std::weak_ptr<Material> menuMaterial = f.assets.GetMaterial("GameRes/Materials/menu.json");
    std::weak_ptr<Texture> shared = f.assets.GetTexture(art("shared"));
    std::weak_ptr<Texture> levelArt = f.assets.GetTexture(art("level"));
    auto held = f.assets.GetTexture(art("spare"));  // a caller keeps it past the scene
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    std::weak_ptr<Texture> made = f.assets.AddTexture("generated/icon", pixels);
    // The caller still owns the surface after AddTexture and has to free it.
    SDL_FreeSurface(pixels);

    // A frame with no unloading in between is the control: it must not free anything the test
    // watches.
    f.engine.Frame(1 / 60.0f);
    EXPECT_FALSE(menuArt.expired()) << "nothing is freed while no scene unloads";
    f.engine.UnloadScene(&menu);
    // The check comes after a frame, which gives the cache its chance to sweep once the scene is
    // gone. The reference menu must not be used from here on.
    f.engine.Frame(1 / 60.0f);
    EXPECT_TRUE(menuArt.expired());
    // This material also holds the menu picture, so the picture can go only if unused materials
    // are released as well.
    EXPECT_TRUE(menuMaterial.expired()) << "the material no one holds lets its texture go with it";
    EXPECT_FALSE(shared.expired()) << "still drawn by the level";
    EXPECT_FALSE(levelArt.expired());
    EXPECT_FALSE(made.expired()) << "pixels made in code cannot be read back";
    EXPECT_EQ(f.assets.GetTexture("generated/icon"), made.lock());
    EXPECT_EQ(f.assets.GetTexture(art("spare")), held);
    EXPECT_EQ(f.assets.GetTexture(art("menu"))->Width(), 8) << "loads again when asked for";
    EXPECT_TRUE(f.log.lines.empty());
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

// On a software renderer pictures are decoded straight into their textures' pixels: prefetched or loaded
// at once, they draw with the file's colours, and one whose data breaks off after a sound header still
// falls back to the checkerboard, naming its file.
TEST(AssetPrefetchTest, PicturesDecodedIntoTheirTexturesDrawTheirOwnPixels) {
    // A screen of 1920 takes the full images, so no half-size image comes into play.
    DrawingAssets d(1920);
    d.files.Png("GameRes/Textures/World/ahead.png", 30, 20, {10, 200, 30, 255});
    d.files.Png("GameRes/Textures/World/now.png", 12, 12, {220, 40, 90, 255});
    std::string whole;
    {
        // Opened as binary, since a translated line ending would damage the PNG data.
        std::ifstream in(d.files.Full("GameRes/Textures/World/ahead.png"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A PNG's signature and header chunk take 33 bytes, so a cut at 60 leaves the size readable
    // and the rest incomplete.
    d.files.Text("GameRes/Textures/World/cut.png", whole.substr(0, 60));
    d.Assets().Prefetch("GameRes/Textures/World/ahead.png");
    d.Assets().Prefetch("GameRes/Textures/World/cut.png");
    for (int i = 0; i < 200 && d.Assets().PrefetchesPending() > 0; ++i) {
        SDL_Delay(1);
        d.engine->Frame(1.0f / 60);
    }
    // One picture was prefetched and the other is loaded on the spot, which covers both ways into
    // a texture.
    struct Case {
        const char* path;
        SDL_Color expected;
    } cases[] = {{"GameRes/Textures/World/ahead.png", {10, 200, 30, 255}},
                 {"GameRes/Textures/World/now.png", {220, 40, 90, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto t = d.Assets().GetTexture(c.path);
        ASSERT_FALSE(t->IsFallback());
        // Clearing to black first wipes the previous picture, so a copy that draws nothing cannot
        // pass with old pixels.
        SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
        SDL_RenderClear(d.renderer);
        // Without rectangles the picture is stretched over the whole target, so any pixel can be
        // sampled, as each picture has a single colour.
        SDL_RenderCopy(d.renderer, t->Handle(), nullptr, nullptr);
        // SDL may hold drawing commands back, so they have to be flushed before the surface's
        // memory is read.
        SDL_RenderFlush(d.renderer);
        // Reads the pixel at column 5, row 5. The pitch counts bytes and a pixel has 4, so with a
        // pitch of 256 the index is 5 * 256 / 4 + 5 = 325.
        uint32_t px = static_cast<uint32_t*>(d.surface->pixels)[5 * d.surface->pitch / 4 + 5];
        SDL_Color got;
        SDL_GetRGBA(px, d.surface->format, &got.r, &got.g, &got.b, &got.a);
        EXPECT_EQ(got.r, c.expected.r);
        EXPECT_EQ(got.g, c.expected.g);
        EXPECT_EQ(got.b, c.expected.b);
    }
    // The cut file was prefetched too, so its failure must still come through as a fallback and a
    // message once it is asked for.
    EXPECT_TRUE(d.Assets().GetTexture("GameRes/Textures/World/cut.png")->IsFallback());
    EXPECT_TRUE(d.log->Mentions("GameRes/Textures/World/cut.png"));
}

}  // namespace
}  // namespace ww
