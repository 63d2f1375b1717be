/*
 * Checks which renderers a camera is given and in what order, by collecting the visible list and
 * comparing node names rather than pixels. Every test builds a fresh fixture, so registrations
 * never carry over from one test to the next. Creation order is the last tie-break, so the order
 * of the Sprite calls is part of a test's input.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace ww {
namespace {

// A camera at the origin and sprites of one unit made from a texture that exists only in memory.
struct SortFixture {
    // Must stay the first member: scene and camera are initialised from it in declaration order,
    // and it is destroyed last.
    Engine engine;
    Scene& scene = engine.CreateScene("S");
    Camera* camera = scene.CreateObject("Camera")->Add<Camera>();
    std::shared_ptr<Texture> texture = std::make_shared<Texture>("mem", 100, 100, nullptr);

    SpriteRenderer* Sprite(const char* name, int layer, int order, float z, Vec2 at = {0, 0}) {
        Node* go = scene.CreateObject(name);
        go->GetTransform().SetPosition({at, z});
        auto* r = go->Add<SpriteRenderer>();
        // Inside this struct Sprite is also the method's name, but a name before :: is looked up
        // only among types and namespaces, so this still reaches the class.
        r->SetSprite(Sprite::Create(texture));
        r->sortingLayer = layer;
        r->drawOrder = order;
        return r;
    }
    // Names in drawing order, the rearmost first. The over-UI flag is left at its default, so that
    // layer does not appear here.
    std::vector<std::string> Order() {
        std::vector<Renderer*> visible;
        engine.GetRender().CollectVisible(*camera, visible);
        std::vector<std::string> names;
        for (Renderer* r : visible)
            names.push_back(r->GetNode()->Name());
        return names;
    }
};

using Names = std::vector<std::string>;

// Each key outranks the next: order 100 cannot lift "back" out of the background layer, nor does
// -5 sink "effect". Among the four of order 1, z runs 3, 0, 0, -1, and the two at 0 keep their
// creation order.
TEST(SortingTest, LayerThenOrderThenFartherZThenRegistration) {
    SortFixture f;
    f.Sprite("effect", kLayerEffect, -5, 0);
    f.Sprite("front", kLayerDefault, 2, 0);
    f.Sprite("nearTie", kLayerDefault, 1, -1);
    f.Sprite("farTie", kLayerDefault, 1, 3);
    f.Sprite("firstSame", kLayerDefault, 1, 0);
    f.Sprite("secondSame", kLayerDefault, 1, 0);
    f.Sprite("back", kLayerBackground, 100, 0);
    EXPECT_EQ(f.Order(), (Names{"back", "farTie", "firstSame", "secondSame", "nearTie", "front", "effect"}));
}

TEST(SortingTest, TheOverUILayerIsLeftToItsOwnPassAfterTheUI) {
    SortFixture f;
    f.Sprite("world", kLayerEffect, 0, 0);
    f.Sprite("over2", kLayerOverUI, 2, 0);
    f.Sprite("over1", kLayerOverUI, 1, 0);
    EXPECT_EQ(f.Order(), (Names{"world"}));
    std::vector<Renderer*> over;
    f.engine.GetRender().CollectVisible(*f.camera, over, true);
    ASSERT_EQ(over.size(), 2u);
    EXPECT_EQ(over[0]->GetNode()->Name(), "over1");
    EXPECT_EQ(over[1]->GetNode()->Name(), "over2");
    EXPECT_EQ(SortingLayerFromName("OverUI"), kLayerOverUI);
}

// Enabling registers the renderer anew at the end, so a tie once won by "a" now goes to "b".
TEST(SortingTest, ReEnablingMovesARendererBehindItsEquals) {
    SortFixture f;
    auto* a = f.Sprite("a", kLayerDefault, 0, 0);
    f.Sprite("b", kLayerDefault, 0, 0);
    a->SetEnabled(false);
    EXPECT_EQ(f.Order(), (Names{"b"}));
    a->SetEnabled(true);
    EXPECT_EQ(f.Order(), (Names{"b", "a"}));
}

TEST(SortingTest, SortingLayersByName) {
    SortFixture f;
    auto* r = f.Sprite("r", kLayerDefault, 0, 0);
    EXPECT_TRUE(r->SetSortingLayer("Effect"));
    EXPECT_EQ(r->sortingLayer, kLayerEffect);
    EXPECT_EQ(r->SortingLayerName(), "Effect");
    EXPECT_FALSE(r->SetSortingLayer("NoSuchLayer"));
    EXPECT_EQ(r->sortingLayer, kLayerEffect);
    EXPECT_EQ(SortingLayerFromName("Background"), 0);
    EXPECT_LT(SortingLayerFromName("Foreground"), SortingLayerFromName("Effect"));
}

TEST(SortingTest, CullsWhatTheCameraCannotSee) {
    SortFixture f;
    f.Sprite("inside", kLayerDefault, 0, 0, {2.5f, 0});
    f.Sprite("edge", kLayerDefault, 0, 0, {3.2f, 0});  // one unit wide: reaches back to x = 2.7
    // Its left edge is at x = 2.9, so this test needs the view to end between 2.7 and 2.9.
    f.Sprite("right", kLayerDefault, 0, 0, {3.4f, 0});
    f.Sprite("above", kLayerDefault, 0, 0, {0, 5.6f});
    EXPECT_EQ(f.Order(), (Names{"inside", "edge"}));
    // A camera turned a quarter sees farther sideways.
    f.camera->GetTransform().SetEulerAngles({0, 0, 90});
    // "above" starts at y = 5.1 and stays out, as the turned view is no taller than before.
    EXPECT_EQ(f.Order(), (Names{"inside", "edge", "right"}));
}

TEST(SortingTest, CullingMaskSkipsLayers) {
    SortFixture f;
    f.Sprite("shown", kLayerDefault, 0, 0);
    f.Sprite("hidden", kLayerDefault, 1, 0)->GetNode()->SetLayer(5);
    // One bit per node layer, which is separate from the sorting layer; clearing bit 5 hides only
    // nodes on layer 5.
    f.camera->cullingMask = ~(1 << 5);
    EXPECT_EQ(f.Order(), (Names{"shown"}));
}

TEST(SortingTest, RenderersLeaveWhenDisabledDeactivatedOrDestroyed) {
    SortFixture f;
    RenderSystem& rs = f.engine.GetRender();
    auto* a = f.Sprite("a", kLayerDefault, 0, 0);
    auto* b = f.Sprite("b", kLayerDefault, 0, 0);
    auto* c = f.Sprite("c", kLayerDefault, 0, 0);
    EXPECT_EQ(rs.RendererCount(), 3u);
    a->SetEnabled(false);
    b->GetNode()->SetActive(false);
    f.engine.Destroy(c);
    // The count is read after a whole frame, so the test does not depend on Destroy taking effect
    // at once.
    f.engine.Frame(0.016f);
    EXPECT_EQ(rs.RendererCount(), 0u);
    EXPECT_TRUE(f.Order().empty());
    // Only "b" returns: its renderer was never disabled itself, while "a" still is.
    b->GetNode()->SetActive(true);
    EXPECT_EQ(f.Order(), (Names{"b"}));
}

}  // namespace
}  // namespace ww
