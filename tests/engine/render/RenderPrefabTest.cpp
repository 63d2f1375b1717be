// The designer fields of the rendering components, as a prefab file sets them.
#include <gtest/gtest.h>

#include "RenderTestKit.h"
#include "engine/Camera.h"
#include "engine/FieldDump.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleRenderer.h"
#include "engine/PrefabLibrary.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace ww {
namespace {

// Both tests build from this text, so a value changed here must also change in the checks below.
// Enums are written by name, colours as hex digits with an optional alpha pair, and ranges as a
// two-number array or a min/max object.
constexpr const char* kPrefab = R"({
  "name": "Shower",
  "components": [
    {"type": "Camera", "fields": {"viewHalfHeight": 8, "viewport": [0, 0.1, 1, 0.8], "clearFlags": "DontClear"}},
    {"type": "SpriteRenderer", "fields": {
      "sprite": "GameRes/Textures/World/belt.png", "drawMode": "Tiled", "size": [6, 0.5],
      "sortingLayer": "Foreground", "drawOrder": 3, "flipX": true, "color": "#FF000080",
      "material": "GameRes/Materials/belt.mat.json"}}
  ],
  "children": [
    {"name": "Rope", "components": [{"type": "LineRenderer", "fields": {
      "positions": [[0, 0, 0], [1, 2, 0]], "useWorldSpace": false, "startWidth": 0.3, "textureMode": "Tile"}}]},
    {"name": "Fire", "components": [
      {"type": "ParticleSystem", "fields": {
        "looping": false, "lifetimeRange": [2, 3], "space": "World", "scalingMode": "Tree",
        "shape": "Circle", "ratePerSecond": 0, "colorRange": {"min": "#FF0000", "max": "#FFFF00"},
        "bursts": [{"time": 0, "count": 7}, {"time": 0.5, "count": 3, "cycles": 2, "interval": 0.1}],
        "colorByAge": {"keys": [{"time": 0, "color": "#FFFFFF"}, {"time": 1, "color": "#FFFFFF00"}]},
        "sizeByAge": {"keys": [{"time": 1, "value": 0}]}}},
      {"type": "ParticleRenderer", "fields": {"sortingLayer": "Effect"}}
    ]}
  ]
})";

TEST(RenderPrefabTest, EveryFieldReadsFromAPrefab) {
    // Declared before the engine, so it is destroyed after it and the folder exists for the
    // engine's whole life.
    test::TempAssets files;
    files.Png("GameRes/Textures/World/belt.png", 100, 50);
    files.Text("GameRes/Materials/belt.mat.json", R"({"blend": "additive"})");
    Engine engine(EngineConfig{files.Root()});
    // Attached before the build, so warnings from loading and from the frames run later end up in
    // the same list.
    test::LogCatcher log(engine);
    PrefabLibrary prefabs(engine);
    PrefabTree tree = prefabs.BuildFromText(kPrefab, "Shower.json");
    ASSERT_TRUE(tree) << (tree.errors.empty() ? "" : tree.errors[0]);
    // The scene takes ownership and tree.root is empty from here on; the checks go through the
    // returned pointer.
    Node* root = engine.CreateScene("S").AddRoot(std::move(tree.root));

    auto* cam = root->Get<Camera>();
    EXPECT_FLOAT_EQ(cam->viewHalfHeight, 8);
    EXPECT_EQ(cam->viewport, (Rect{0, 0.1f, 1, 0.8f}));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::DontClear);
    EXPECT_EQ(engine.GetRender().MainCamera(), cam);

    auto* sr = root->Get<SpriteRenderer>();
    EXPECT_EQ(sr->drawMode, SpriteDrawMode::Tiled);
    // The size comes from the prefab, not the image: the sprite itself measures 1 x 0.5 units,
    // checked below, from 100 x 50 pixels at 100 per unit.
    EXPECT_EQ(sr->Size(), (Vec2{6, 0.5f}));
    EXPECT_EQ(sr->sortingLayer, kLayerForeground);
    EXPECT_EQ(sr->drawOrder, 3);
    EXPECT_TRUE(sr->flipX);
    // The last pair of #FF000080 is alpha, and 0x80 is 128.
    EXPECT_EQ(sr->color.A8(), 128);
    EXPECT_EQ(sr->GetSprite()->Size(), (Vec2{1, 0.5f}));
    EXPECT_EQ(sr->SharedMaterial()->Blend(), BlendMode::Additive);
    EXPECT_TRUE(sr->IsRegistered());

    auto* line = root->Find("Rope")->Get<LineRenderer>();
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), (Vec3{1, 2, 0}));
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_FLOAT_EQ(line->startWidth, 0.3f);
    EXPECT_EQ(line->textureMode, LineTextureMode::Tile);

    auto* ps = root->Find("Fire")->Get<ParticleSystem>();
    EXPECT_FALSE(ps->looping);
    EXPECT_EQ(ps->lifetimeRange, (Vec2{2, 3}));
    EXPECT_EQ(ps->space, ParticleSpace::World);
    EXPECT_EQ(ps->scalingMode, ParticleScalingMode::Tree);
    EXPECT_EQ(ps->shape, ParticleShape::Circle);
    // #FFFF00 has no alpha pair, which reads as fully opaque.
    EXPECT_EQ(ps->colorRange.max, (Color{1, 1, 0, 1}));
    ASSERT_EQ(ps->bursts.size(), 2u);
    EXPECT_EQ(ps->bursts[1].cycles, 2);
    EXPECT_EQ(ps->colorByAge.keys.size(), 2u);
    // The only key is at time 1 with value 0. Halfway the curve must already give 0, so a single
    // key holds for earlier times too and is not blended with some default start value.
    EXPECT_FLOAT_EQ(ps->sizeByAge.Evaluate(0.5f), 0);
    ASSERT_NE(ps->GetRenderer(), nullptr);
    EXPECT_EQ(ps->GetRenderer()->sortingLayer, kLayerEffect);

    // Played on awake: the first burst at once, then both cycles of the second.
    engine.Frame(1.0f / 64);
    // With ratePerSecond at 0 the bursts are the only source of particles, so one frame of 1/64 s
    // gives exactly the 7 of the burst at time 0.
    EXPECT_EQ(ps->ParticleCount(), 7);
    // 41 frames of 1/64 s make about 0.64 s, past both cycles of the second burst at 0.5 and 0.6
    // s. That is still below the shortest lifetime of 2 s, so no particle has died and the count
    // is a plain sum.
    for (int i = 0; i < 40; ++i)
        engine.Frame(1.0f / 64);
    EXPECT_EQ(ps->ParticleCount(), 7 + 3 + 3);
    // The message is evaluated only when the check fails, and then the list has a first line to
    // index.
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
}

// A dumped tree loads back with the same rendering fields (what the bot's dump and saved trees rely on).
TEST(RenderPrefabTest, DumpedTreeLoadsBackTheSame) {
    test::TempAssets files;
    files.Png("GameRes/Textures/World/belt.png", 100, 50);
    files.Text("GameRes/Materials/belt.mat.json", "{}");
    Engine engine(EngineConfig{files.Root()});
    PrefabLibrary prefabs(engine);
    PrefabTree first = prefabs.BuildFromText(kPrefab, "Shower.json");
    ASSERT_TRUE(first);
    std::string dump = DumpPrefab(*first.root);
    PrefabTree second = prefabs.BuildFromText(dump, "Dump.json");
    ASSERT_TRUE(second) << (second.errors.empty() ? dump : second.errors[0]);
    // Comparing text covers every field the dump writes, but a field it left out would be absent
    // from both sides and go unnoticed. The checks that follow therefore look for some values by
    // themselves.
    EXPECT_EQ(DumpPrefab(*second.root), dump);
    // The sorting layer has to be dumped by name, as the prefab gives it, and not as a number.
    EXPECT_NE(dump.find("\"Foreground\""), std::string::npos);
    EXPECT_NE(dump.find("GameRes/Materials/belt.mat.json"), std::string::npos);
    auto* sr = second.root->Get<SpriteRenderer>();
    EXPECT_EQ(sr->SpritePath(), "GameRes/Textures/World/belt.png");
    EXPECT_EQ(second.root->Find("Fire")->Get<ParticleSystem>()->bursts.size(), 2u);
}

}  // namespace
}  // namespace ww
