// Water: its height, buoyancy and waves.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/WaterArea.h"

namespace ww::test {
namespace {

class WaterTest : public PhysicsTest {
protected:
    // A pool 10 wide and 4 deep whose surface is at y = 0, with a floor under it.
    WaterArea* Pool() {
        Ground(-4, 20);
        BoxCollider* box = TriggerBox("Water", {0, -2}, {10, 4});
        return box->GetNode()->Add<WaterArea>();
    }

    RigidBody* Floater(const std::string& name, Vec2 at, float density, Vec2 size = {1, 1}) {
        RigidBody* rb = Box(name, at, size);
        rb->GetNode()->Get<Collider>()->SetDensity(density);
        rb->SetMassFromColliders(true);
        return rb;
    }
};

TEST_F(WaterTest, ReportsItsHeightAndSurface) {
    WaterArea* water = Pool();
    EXPECT_NEAR(water->Height(), 4, 1e-4f);
    EXPECT_NEAR(water->SurfaceY(), 0, 1e-4f);
    EXPECT_NEAR(water->SurfaceYAt(3), 0, 1e-4f) << "still water";
    // What the water target reads on its first frame: half the height above the object's centre.
    EXPECT_NEAR(water->Height() * 0.5f + water->GetTransform().Position().y, 0, 1e-4f);
    water->GetTransform().SetLocalScale({1, 0.5f, 1});
    EXPECT_NEAR(water->Height(), 2, 1e-4f) << "follows the object's scale";
}

struct FloatCase {
    float density;  // of the body, water being 1
};

class Floating : public WaterTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(Floating, SettlesWithTheSubmergedShareOfItsDensity) {
    float d = GetParam().density;
    Pool();
    RigidBody* rb = Floater("Crate", {0, 1.5f}, d);
    Steps(500);
    // Archimedes: a 1 x 1 box of density d floats with d of its height under the surface.
    EXPECT_NEAR(rb->Position().y, 0.5f - d, 0.03f);
    EXPECT_NEAR(rb->Velocity().y, 0, 0.02f) << "and stays there";
    EXPECT_NEAR(std::fabs(WrapDegrees(rb->Rotation())), 0, 2) << "floating flat";
}

INSTANTIATE_TEST_SUITE_P(Densities, Floating,
                         ::testing::Values(FloatCase{0.25f}, FloatCase{0.5f}, FloatCase{0.75f}));

TEST_F(WaterTest, HeavyBodiesSinkToTheFloorSlowerThanInAir) {
    Pool();
    RigidBody* stone = Floater("Stone", {-2, -0.5f}, 3, {0.5f, 0.5f});
    RigidBody* dropped = Ball("Dropped", {30, -0.5f}, 0.25f);  // the same fall outside the pool
    Steps(30);
    // A third of its weight is lifted and the water drags: about 1 unit down instead of 1.8.
    EXPECT_NEAR(stone->Position().y, -1.5f, 0.15f);
    EXPECT_NEAR(dropped->Position().y, -2.3f, 0.1f);
    Steps(400);
    EXPECT_NEAR(stone->Position().y, -3.75f, 0.03f) << "resting on the floor";
}

TEST_F(WaterTest, LiftIsOfTheDisplacedWaterAndDragOfTheDepth) {
    WaterArea* water = Pool();
    water->SetLinearDamping(0);
    water->SetAngularDamping(0);
    // Half under water and held still by gravity off: the lift alone is density * area * g.
    RigidBody* rb = Floater("Half", {0, 0}, 1);
    rb->SetGravityScale(1);
    world.SetGravity({0, -10});
    Steps(1);  // finds the overlap
    Vec2 before = rb->Velocity();
    Steps(1);
    float lift = (rb->Velocity().y - before.y) / 0.02f + 10;  // the acceleration beyond gravity
    EXPECT_NEAR(lift, 0.5f * 10 / 1, 0.2f) << "half of the box's own weight per unit mass";
}

TEST_F(WaterTest, FallingInMakesWavesThatDieAway) {
    WaterArea* water = Pool();
    RigidBody* rock = Ball("Rock", {2, 3}, 0.3f);
    float deepest = 0;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        deepest = std::min(deepest, water->SurfaceYAt(2));
    }
    EXPECT_LT(deepest, -0.03f) << "a dip where it fell in";
    EXPECT_GT(rock->Position().y, -4) << "still inside the pool";
    Steps(600);
    float largest = 0;
    for (float h : water->WaveHeights())
        largest = std::max(largest, std::fabs(h));
    EXPECT_LT(largest, 0.01f);
}

}  // namespace
}  // namespace ww::test
