#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestKit.h"
#include "engine/AssetCache.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace ww {
namespace {

// Headless: no renderer, so textures carry sizes only.
struct AssetFixture {
    // The order matters: engine needs the folder, and log and assets need the engine. They are
    // destroyed in reverse, so the folder object outlives the engine that reads from it.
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
    EXPECT_EQ(t->Handle(), nullptr);
    // Compares the objects, not their contents: a second request for the same path must return the
    // first texture.
    EXPECT_EQ(f.assets.GetTexture("GameRes/Textures/World/crate.png"), t);
    auto s = f.assets.GetSprite("GameRes/Textures/World/crate.png");
    // Without a sidecar 100 pixels make one unit, so 120 x 80 pixels become 1.2 x 0.8, with the
    // pivot in the middle.
    EXPECT_EQ(s->Size(), (Vec2{1.2f, 0.8f}));
    EXPECT_EQ(s->Pivot(), (Vec2{0.5f, 0.5f}));
    // A missing sidecar is normal and must not be logged.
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
    // The sidecar's 32 pixels per unit turn 64 x 32 pixels into 2 x 1 units.
    EXPECT_EQ(s->Size(), (Vec2{2, 1}));
    // Bounds are relative to the pivot: half of the width 2 lies to its left, so x starts at -1,
    // and a pivot at height 0 puts the bottom edge at y 0.
    EXPECT_EQ(s->Bounds(), (Rect{-1, 0, 2, 1}));
}

TEST(AssetCacheTest, SheetRegionsByName) {
    AssetFixture f;
    f.files.Png("GameRes/Textures/World/sheet.png", 200, 100);
    f.files.Text("GameRes/Textures/World/sheet.sprite.json", R"({"regions": {
        "gear": {"rect": [0, 0, 100, 100]},
        "bolt": {"rect": [100, 50, 50, 50], "pivot": [0, 0]}}})");
    // The part after # names a region of the sheet. The region has its own pivot but shares the
    // sheet's texture, as the comparison with GetTexture below shows.
    auto bolt = f.assets.GetSprite("GameRes/Textures/World/sheet.png#bolt");
    EXPECT_EQ(bolt->PixelRect(), (Rect{100, 50, 50, 50}));
    EXPECT_EQ(bolt->Pivot(), (Vec2{0, 0}));
    EXPECT_EQ(bolt->Name(), "bolt");
    EXPECT_EQ(bolt->GetTexture(), f.assets.GetTexture("GameRes/Textures/World/sheet.png"));
    // Names come in the order of the file, not sorted: "gear" stands before "bolt".
    EXPECT_EQ(f.assets.SpriteNames("GameRes/Textures/World/sheet.png"),
              (std::vector<std::string>{"gear", "bolt"}));
    // An unknown region gives a sprite on the fallback texture, even though the sheet itself
    // loaded well.
    auto missing = f.assets.GetSprite("GameRes/Textures/World/sheet.png#nut");
    EXPECT_TRUE(missing->GetTexture()->IsFallback());
    EXPECT_TRUE(f.log.Mentions("nut"));
}

struct BrokenCase {
    const char* name;
    const char* sidecar;  // null: no image at all
    const char* mentions;
};

// All but the first case have a good 10 x 10 image, so what they test is the sidecar alone. The
// last column is text that must appear in the log: the path, or the field at fault.
const BrokenCase kBrokenCases[] = {
    {"MissingImage", nullptr, "GameRes/Textures/World/gone.png"},
    {"GarbledSidecar", "{\"pivot\": [0.5,", "gone.sprite.json"},
    {"WrongPivot", R"({"pivot": "middle"})", "pivot"},
    {"ShortBorder", R"({"border": [1, 2]})", "border"},
    {"ZeroPixelsPerUnit", R"({"pixelsPerUnit": 0})", "pixelsPerUnit"},
};

class BrokenAssetTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenAssetTest, LogsThePathAndStillGivesASprite) {
    const BrokenCase& c = GetParam();
    AssetFixture f;
    // With a null sidecar neither file is written, which makes this the missing image case.
    if (c.sidecar) {
        f.files.Png("GameRes/Textures/World/gone.png", 10, 10);
        f.files.Text("GameRes/Textures/World/gone.sprite.json", c.sidecar);
    }
    auto s = f.assets.GetSprite("GameRes/Textures/World/gone.png");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->GetTexture(), nullptr);
    EXPECT_GT(s->Size().x, 0);
    // A bad sidecar must not cost the picture: the real texture stays, and the fallback appears
    // just when the image is missing.
    EXPECT_EQ(s->GetTexture()->IsFallback(), c.sidecar == nullptr);
    EXPECT_TRUE(f.log.Mentions(c.mentions)) << (f.log.lines.empty() ? "nothing logged" : f.log.lines[0]);
    if (c.sidecar) {
        // A field name such as "pivot" does not tell which file to mend, so the sidecar's name
        // must be logged as well.
        EXPECT_TRUE(f.log.Mentions("gone.sprite.json"));
    }
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Files, BrokenAssetTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssetCacheTest, MaterialFromJson) {
    AssetFixture f;
    f.files.Png("GameRes/Textures/Fx/rain.png", 16, 64);
    f.files.Text("GameRes/Materials/rain.mat.json", R"({
        "color": "#FF000080", "blend": "additive",
        "textures": {"_EffectTex": {"path": "GameRes/Textures/Fx/rain.png", "scale": [2, 3], "offset": [0.5, 0]}},
        "floats": {"_Speed": 1.5}, "colors": {"_EffectColor": [0, 1, 0, 1]}})");
    auto m = f.assets.GetMaterial("GameRes/Materials/rain.mat.json");
    EXPECT_EQ(m->Blend(), BlendMode::Additive);
    // Alpha is the last pair of digits in the colour: FF gives red 255 and 80 gives alpha 128.
    EXPECT_EQ(m->MainColor().R8(), 255);
    EXPECT_EQ(m->MainColor().A8(), 128);
    // The height 64 is that of rain.png, which shows that the path inside the material led to the
    // real image.
    EXPECT_EQ(m->GetTexture("_EffectTex")->Height(), 64);
    EXPECT_EQ(m->GetTextureScale("_EffectTex"), (Vec2{2, 3}));
    EXPECT_EQ(m->GetTextureOffset("_EffectTex"), (Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(m->GetFloat("_Speed"), 1.5f);
    EXPECT_EQ(m->GetColor("_EffectColor"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(f.assets.GetMaterial("GameRes/Materials/rain.mat.json"), m);
    // The message is evaluated just when the check fails, and then there is a first line to read.
    EXPECT_TRUE(f.log.lines.empty()) << f.log.lines[0];
}

TEST(AssetCacheTest, BrokenMaterialsLogAndFallBackToPlain) {
    AssetFixture f;
    // Three separate mistakes in one file: each must be logged, and the first must not hide the
    // others. The fields fall back to alpha blending and white.
    f.files.Text("bad.mat.json", R"({"blend": "glow", "color": 7, "floats": {"_A": "x"}})");
    auto bad = f.assets.GetMaterial("bad.mat.json");
    EXPECT_EQ(bad->Blend(), BlendMode::Alpha);
    EXPECT_EQ(bad->MainColor(), Color::White());
    EXPECT_TRUE(f.log.Mentions("bad.mat.json: blend"));
    EXPECT_TRUE(f.log.Mentions("bad.mat.json: color"));
    EXPECT_TRUE(f.log.Mentions("floats._A"));
    auto none = f.assets.GetMaterial("none.mat.json");
    EXPECT_NE(none, nullptr);
    EXPECT_TRUE(f.log.Mentions("none.mat.json"));
}

// A renderer's own material is a copy: the shared one, and other renderers using it, stay as designed.
TEST(AssetCacheTest, MaterialInstancesAreIndependent) {
    AssetFixture f;
    f.files.Text("shower.mat.json", R"({"textures": {"_EffectTex": {"scale": [1, 1]}}})");
    Scene& s = f.engine.CreateScene("S");
    auto* a = s.CreateObject("A")->Add<SpriteRenderer>();
    auto* b = s.CreateObject("B")->Add<SpriteRenderer>();
    a->SetMaterialPath("shower.mat.json");
    b->SetMaterialPath("shower.mat.json");
    // Until one of them asks for its own material, both renderers point to the same cached object.
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    // The first GetMaterial call gives this renderer its own copy; the next one must return that
    // copy again, or earlier changes would be lost.
    auto mine = a->GetMaterial();
    EXPECT_EQ(a->GetMaterial(), mine);
    mine->SetTextureScale("_EffectTex", {-0.28f, 0.24f});
    EXPECT_EQ(b->SharedMaterial()->GetTextureScale("_EffectTex"), (Vec2{1, 1}));
    EXPECT_EQ(f.assets.GetMaterial("shower.mat.json")->GetTextureScale("_EffectTex"), (Vec2{1, 1}));
    // Once a has its own copy, its SharedMaterial returns that copy too, while b and the cache
    // keep the scale 1, 1.
    EXPECT_EQ(a->SharedMaterial()->GetTextureScale("_EffectTex"), (Vec2{-0.28f, 0.24f}));
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

TEST(ColorTest, ChannelsToBytesClampAndReadNaNAsZero) {
    // 0.5 is 127.5 of 255 and rounds up to 128. Huge values and NaN need handling before the
    // conversion, as turning a float that does not fit into an int is undefined in C++.
    const std::pair<float, int> cases[] = {{0.0f, 0},   {1.0f, 255},  {0.5f, 128}, {-3.0f, 0},
                                           {7.0f, 255}, {1e30f, 255}, {std::nanf(""), 0}};
    for (auto [in, out] : cases) EXPECT_EQ(Color::To8(in), out) << in;
}

}  // namespace
}  // namespace ww
