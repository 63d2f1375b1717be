// What the physics layer shows: debug outlines, the water's drawn surface, the body state for dumps.
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/DebugDraw.h"
#include "engine/LineRenderer.h"
#include "engine/RenderSystem.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/physics/WaterArea.h"

namespace ww::test {
namespace {

using DebugViewTest = PhysicsTest;

// Each collider counts as one shape, so four are expected. The lamp's hinge is drawn as well, but
// it does not raise the returned count.
TEST_F(DebugViewTest, OutlinesShapesJointsAndContacts) {
    Ground(0);
    RigidBody* crate = Box("Crate", {0, 0.5f});
    RigidBody* lamp = Ball("Lamp", {3, 3});
    lamp->GetNode()->Add<RevoluteJoint>()->SetAnchor({0, 0.5f});
    TriggerBox("Zone", {5, 5}, {1, 1});
    // Contacts exist only after the world has stepped. Without these steps the crate would have no
    // contact points to mark.
    Steps(5);
    DebugDraw draw;
    EXPECT_EQ(world.QueueDebugShapes(draw), 4) << "ground, crate, lamp, zone";
    EXPECT_FALSE(draw.Lines().empty());
    EXPECT_FALSE(draw.Triangles().empty()) << "boxes are filled faintly";
    EXPECT_GE(draw.Points().size(), 3u) << "the hinge's pin and the crate's two contact points";
    (void)crate;
}

// Render empties the overlay, so lines found after the following Frame must have been queued anew,
// and an empty overlay at the end means nothing was queued.
TEST_F(DebugViewTest, SwitchedByTheKeyAndQueuedEachFrame) {
    Ground(0);
    DebugDraw& overlay = engine.GetRender().Debug();
    EXPECT_FALSE(world.DebugDrawOn());
    engine.GetInput().InjectKey(Key::DebugDraw);
    engine.Frame(0.02f);
    EXPECT_TRUE(world.DebugDrawOn());
    EXPECT_FALSE(overlay.Lines().empty()) << "queued for this frame's render";
    // Starts fresh input before the second Frame. If the first press were read again there, it
    // would switch the drawing back off and the next check would fail.
    engine.GetInput().BeginFrame();
    engine.Render();  // draws and forgets it
    engine.Frame(0.02f);
    EXPECT_FALSE(overlay.Lines().empty()) << "and again the next frame";
    engine.GetInput().InjectKey(Key::DebugDraw);
    engine.Render();
    engine.Frame(0.02f);
    EXPECT_FALSE(world.DebugDrawOn());
    EXPECT_TRUE(overlay.Lines().empty());
}

// The box is 10 by 4 around (0, -2), so its surface runs from x = -5 to 5 at y = -2 + 4 / 2 = 0.
// The line's points are compared in world coordinates. Nothing links the two components
// explicitly: sharing a node is enough.
TEST_F(DebugViewTest, WaterKeepsItsLineOnTheSurface) {
    BoxCollider* box = TriggerBox("Water", {0, -2}, {10, 4});
    box->GetNode()->Add<WaterArea>();
    auto* line = box->GetNode()->Add<LineRenderer>();
    Steps(2);
    ASSERT_GE(line->PositionCount(), 2);
    EXPECT_NEAR(line->GetPosition(0).x, -5, 1e-4f);
    EXPECT_NEAR(line->GetPosition(line->PositionCount() - 1).x, 5, 1e-4f);
    for (const Vec3& p : line->positions)
        EXPECT_NEAR(p.y, 0, 0.03f) << "the surface, with a gentle swell";
}

// No step is run, so the dump must show values straight after they are set. Vectors are written as
// arrays with x first.
TEST_F(DebugViewTest, BodyStateAsJson) {
    RigidBody* rb = Box("Crate", {1, 2}, {1, 1}, BodyType::Kinematic);
    rb->SetVelocity({3, -1});
    auto j = nlohmann::json::parse(rb->StateJson());
    EXPECT_EQ(j["bodyType"], "Kinematic");
    EXPECT_FLOAT_EQ(j["position"][0].get<float>(), 1);
    EXPECT_FLOAT_EQ(j["position"][1].get<float>(), 2);
    EXPECT_FLOAT_EQ(j["velocity"][1].get<float>(), -1);
    EXPECT_EQ(j["rotation"], 0);
}

}  // namespace
}  // namespace ww::test
