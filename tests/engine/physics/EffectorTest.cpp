// Area and surface effectors acting on bodies.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/AreaEffector.h"
#include "engine/physics/SurfaceEffector.h"

namespace ww::test {
namespace {

using EffectorTest = PhysicsTest;

// Angles are in degrees. With global set, the object's own rotation is ignored; otherwise it is
// added to forceAngle. The direction is the unit vector of the expected push.
struct AreaCase {
    float forceAngle;
    float objectAngle;
    bool global;
    Vec2 direction;
};

class AreaForce : public PhysicsTest, public ::testing::WithParamInterface<AreaCase> {};

// Without gravity the fan is the only force. The leaf drifts about 1.5 units in the second it is
// pushed, so it stays well inside the 40-unit area and gets the force on each of the 50 steps. No
// spin may appear, as the force acts without torque.
TEST_P(AreaForce, PushesAlongItsAngleWithItsMagnitude) {
    AreaCase c = GetParam();
    world.SetGravity({0, 0});
    BoxCollider* area = TriggerBox("Fan", {0, 0}, {40, 40});
    area->SetEffectorShape(true);
    area->GetTransform().SetEulerAngles({0, 0, c.objectAngle});
    auto* fan = area->GetNode()->Add<AreaEffector>();
    fan->SetForceAngle(c.forceAngle);
    fan->SetUseGlobalAngle(c.global);
    fan->SetForceMagnitude(6);
    RigidBody* rb = Ball("Leaf", {0, 0});
    rb->SetMass(2);
    Steps(51);  // the first step finds the overlap, the next 50 push
    Vec2 v = rb->Velocity();
    EXPECT_NEAR(v.x, c.direction.x * 3, 1e-3f) << "F / m * t = 6 / 2 * 1";
    EXPECT_NEAR(v.y, c.direction.y * 3, 1e-3f);
    EXPECT_NEAR(rb->AngularVelocity(), 0, 1e-4f);
}

// The second and third cases differ only in the global flag: an object turned by 90 pushes up when
// the angle is local and right when it is global. In the last, 45 + 180 = 225 degrees points down
// and left.
INSTANTIATE_TEST_SUITE_P(Angles, AreaForce,
                         ::testing::Values(AreaCase{90, 0, false, {0, 1}}, AreaCase{0, 90, false, {0, 1}},
                                           AreaCase{0, 90, true, {1, 0}}, AreaCase{180, 0, true, {-1, 0}},
                                           AreaCase{45, 180, false, {-0.70710678f, -0.70710678f}}));

// The first step only finds the overlap, so 10 of the 11 steps apply drag. Each divides the speed
// by 1 + 0.02 * 5 = 1.1, which takes 0.5 down to about 0.19. The kinematic box is inside the area
// too, so its unchanged speed comes from its body type, not its place.
TEST_F(EffectorTest, AreaDragSlowsOnlyWhatIsInside) {
    world.SetGravity({0, 0});
    BoxCollider* area = TriggerBox("Water", {0, 0}, {4, 4});
    area->SetEffectorShape(true);
    auto* fx = area->GetNode()->Add<AreaEffector>();
    fx->SetDrag(5);
    fx->SetAngularDamping(5);
    RigidBody* inside = Ball("Inside", {0, 0}, 0.2f);
    RigidBody* outside = Ball("Outside", {10, 0}, 0.2f);
    RigidBody* kinematic = Box("Kinematic", {1, 0}, {0.5f, 0.5f}, BodyType::Kinematic);
    for (RigidBody* rb : {inside, outside, kinematic}) {
        rb->SetVelocity({0, 0.5f});
        rb->SetAngularVelocity(90);
        // With the bodies' own damping at zero, any loss of spin must come from the area.
        rb->SetAngularDamping(0);
    }
    Steps(11);
    EXPECT_NEAR(inside->Velocity().y, 0.5f * std::pow(1 / (1 + 0.02f * 5), 10.0f), 1e-3f);
    EXPECT_LT(inside->AngularVelocity(), 50);
    EXPECT_FLOAT_EQ(outside->Velocity().y, 0.5f);
    EXPECT_FLOAT_EQ(kinematic->Velocity().y, 0.5f) << "kinematic bodies are not pushed around";
}

// The force angle is left at its default, which pushes along +x. The velocity is read after the
// switch-off and must then stay exactly equal, so not even one more step of force may get through.
TEST_F(EffectorTest, AreaEffectorStopsWithItsObject) {
    world.SetGravity({0, 0});
    BoxCollider* area = TriggerBox("Fan", {0, 0}, {4, 4});
    area->SetEffectorShape(true);
    auto* fan = area->GetNode()->Add<AreaEffector>();
    fan->SetForceMagnitude(10);
    RigidBody* rb = Ball("Leaf", {0, 0}, 0.2f);
    Steps(5);
    area->GetNode()->SetActive(false);
    Vec2 v = rb->Velocity();
    Steps(5);
    EXPECT_EQ(rb->Velocity(), v);
    EXPECT_GT(v.x, 0);
}

struct BeltCase {
    float speed;
    float forceScale;
};

class Belt : public PhysicsTest, public ::testing::WithParamInterface<BeltCase> {};

// The tolerance is 2% of the speed plus 0.001. For the case with speed 0 only the 0.001 remains,
// so a stopped belt must leave the crate at rest. Both force scales must reach the full belt
// speed.
TEST_P(Belt, CarriesBodiesAtItsSpeed) {
    BeltCase c = GetParam();
    BoxCollider* belt = Ground(0, 100);
    belt->SetEffectorShape(true);
    auto* conveyor = belt->GetNode()->Add<SurfaceEffector>();
    conveyor->SetSpeed(c.speed);
    conveyor->SetForceScale(c.forceScale);
    RigidBody* crate = Box("Crate", {0, 0.5f});
    crate->SetMass(3);
    Steps(150);
    EXPECT_NEAR(crate->Velocity().x, c.speed, 0.02f * std::fabs(c.speed) + 1e-3f);
    EXPECT_NEAR(crate->Velocity().y, 0, 0.01f);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f) << "carried, not lifted";
}

INSTANTIATE_TEST_SUITE_P(Speeds, Belt,
                         ::testing::Values(BeltCase{5, 0.1f}, BeltCase{-2, 0.1f}, BeltCase{3, 1},
                                           BeltCase{0, 0.1f}));

// The belt's speed runs along the contact surface, and the contact on the underside faces the
// other way. A speed of 4 therefore carries the crate at -4, like the returning half of a conveyor
// loop.
TEST_F(EffectorTest, BeltUndersideRunsBackwards) {
    world.SetGravity({0, 2});  // "falls" upwards onto the belt's underside
    BoxCollider* belt = Ground(0, 100);
    belt->SetEffectorShape(true);
    belt->GetNode()->Add<SurfaceEffector>()->SetSpeed(4);
    RigidBody* crate = Box("Crate", {0, -1.5f});
    Steps(200);
    EXPECT_NEAR(crate->Velocity().x, -4, 0.1f);
}

}  // namespace
}  // namespace ww::test
