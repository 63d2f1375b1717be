// Bodies on their own: gravity, moves, type switches, forces, mass and the sync with transforms.
#include <cmath>
#include <map>

#include "PhysicsFixture.h"
#include "engine/Reflect.h"

namespace ww::test {
namespace {

using RigidBodyTest = PhysicsTest;

// One fall to simulate. The length is turned into whole steps of 0.02 s, so it should be a
// multiple of that: 0.5 gives 25 steps.
struct FallCase {
    float gravityScale;
    float seconds;
};

// GoogleTest builds a new fixture for each parameter, so every case falls in its own engine and
// world.
class FreeFall : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FreeFall, MatchesTheAnalyticValue) {
    FallCase c = GetParam();
    RigidBody* rb = Ball("Ball", {0, 100});
    rb->SetGravityScale(c.gravityScale);
    rb->SetAngularDamping(0);
    // Rounded rather than cut: the float division can land just under a whole number, and a plain
    // cast would then lose a step.
    int steps = static_cast<int>(std::lround(c.seconds / 0.02f));
    Steps(steps);
    float g = -9.81f * c.gravityScale, t = c.seconds;
    // The solver integrates velocity first, so it runs ahead of 1/2 g t^2 by at most 1/2 g t dt.
    EXPECT_NEAR(rb->Velocity().y, g * t, 1e-3f * std::fabs(g * t) + 1e-4f);
    // The solver's lead fills nearly the whole tolerance. At scale 1 for 1 s the formula gives
    // 95.095 and 50 steps give about 94.997, a gap of 0.098 that equals 1/2 g t dt; the extra 1e-3
    // leaves room for float rounding.
    EXPECT_NEAR(rb->Position().y, 100 + 0.5f * g * t * t, 0.5f * std::fabs(g) * t * 0.02f + 1e-3f);
    EXPECT_FLOAT_EQ(rb->Position().x, 0);
    // The transform shows the body where the solver left it.
    EXPECT_FLOAT_EQ(rb->GetTransform().Position().y, rb->Position().y);
}

// Scale 0 must hover and -1 must rise. At 0 both tolerances shrink to their constant parts, so
// even a slight drift fails.
INSTANTIATE_TEST_SUITE_P(GravityScales, FreeFall,
                         ::testing::Values(FallCase{1, 1}, FallCase{1, 2}, FallCase{0.5f, 1}, FallCase{0, 1},
                                           FallCase{-1, 1}, FallCase{3, 0.5f}));

TEST_F(RigidBodyTest, KinematicMovesArriveAtTheNextStep) {
    RigidBody* rb = Box("Platform", {0, 0}, {2, 0.5f}, BodyType::Kinematic);
    Steps(1);
    // Both calls only set a target for the next step to reach, which is why the pose still reads
    // as the old one right after them.
    rb->MovePosition({3, 1});
    rb->MoveRotation(90);
    EXPECT_EQ(rb->Position(), Vec2(0, 0)) << "nothing moves before the step";
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 3, 1e-5f);
    EXPECT_NEAR(rb->Position().y, 1, 1e-5f);
    EXPECT_NEAR(rb->Rotation(), 90, 1e-3f);
    EXPECT_NEAR(rb->GetTransform().Rotation().ZAngle(), 90, 1e-3f);
    // The move does not leave the body drifting.
    EXPECT_EQ(rb->Velocity(), Vec2(0, 0));
    // Speed left over from the move would show as drift over these extra steps.
    Steps(5);
    EXPECT_NEAR(rb->Position().x, 3, 1e-5f);
    EXPECT_NEAR(rb->Rotation(), 90, 1e-3f);
}

TEST_F(RigidBodyTest, KinematicMovesPushDynamicBodies) {
    Ground(0);
    RigidBody* pusher = Box("Pusher", {-2, 0.5f}, {1, 1}, BodyType::Kinematic);
    RigidBody* crate = Box("Crate", {0, 0.5f});
    Steps(10);
    // The pusher goes from x = -2 to 0. Both boxes are 1 wide, so they touch when it reaches -1,
    // halfway through, and the crate is then carried to about x = 1.
    for (int i = 1; i <= 50; ++i) {
        pusher->MovePosition({-2 + 0.04f * static_cast<float>(i), 0.5f});  // 2 units per second
        Steps(1);
    }
    EXPECT_GT(crate->Position().x, 0.9f) << "the crate was shoved along";
    EXPECT_GE(crate->Position().x - pusher->Position().x, 0.95f) << "and not passed through";
}

TEST_F(RigidBodyTest, RepeatedRotationMovesTurnAtTheMotorRate) {
    RigidBody* rb = Box("Pin", {0, 0}, {2, 0.2f}, BodyType::Kinematic);
    for (int i = 0; i < 100; ++i) {
        // Each target builds on the angle actually reached, so a step that fell short would add to
        // the final error. 100 steps of -0.2 degrees make -20.
        rb->MoveRotation(rb->Rotation() + -10 * 0.02f);
        Steps(1);
    }
    EXPECT_NEAR(rb->Rotation(), -20, 1e-2f);
}

TEST_F(RigidBodyTest, StaticSwitchHoldsAndRestoreResumesFromRest) {
    RigidBody* rb = Ball("Ball", {0, 10});
    Steps(25);
    float heldAt = rb->Position().y;
    rb->SetBodyType(BodyType::Static);
    EXPECT_EQ(rb->Velocity(), Vec2(0, 0));
    Steps(50);
    EXPECT_FLOAT_EQ(rb->Position().y, heldAt);
    rb->SetBodyType(BodyType::Dynamic);
    Steps(25);
    // 25 steps are half a second, so a start from rest gives -4.905. Had the speed from before the
    // switch come back, it would be near -9.81.
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.5f, 1e-3f) << "falls again as if dropped from rest";
    EXPECT_LT(rb->Position().y, heldAt - 1);
}

TEST_F(RigidBodyTest, ForcesAndImpulsesChangeVelocityByMass) {
    world.SetGravity({0, 0});
    RigidBody* rb = Box("Crate", {0, 0});
    rb->SetMass(2);
    // Impulse over mass: 4 / 2 = 2, readable without a step.
    rb->AddForce({4, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 2, 1e-5f) << "an impulse acts at once";
    for (int i = 0; i < 50; ++i) {
        // Each call adds 6 / 2 * 0.02 = 0.06 to the speed, so 50 steps reach 3. A force that
        // stayed on after its step would pile up far beyond that.
        rb->AddForce({0, 6});  // continuous: applies to the next step only
        Steps(1);
    }
    EXPECT_NEAR(rb->Velocity().y, 3, 1e-4f);
    EXPECT_NEAR(rb->AngularVelocity(), 0, 1e-4f);

    // Off the centre of mass the same impulse also turns the body.
    RigidBody* spun = Box("Spun", {10, 0});
    // The point lies 0.5 to the right of the centre and the push is upward, so the turning impulse
    // is 0.5 * 1, positive and thus counter-clockwise.
    spun->AddForceAtPosition({0, 1}, {10.5f, 0}, ForceMode::Impulse);
    EXPECT_GT(spun->AngularVelocity(), 0) << "counter-clockwise";
    RigidBody* frozen = Box("Frozen", {20, 0});
    frozen->SetFreezeRotation(true);
    frozen->AddForceAtPosition({0, 1}, {20.5f, 0}, ForceMode::Impulse);
    EXPECT_EQ(frozen->AngularVelocity(), 0);
    EXPECT_NEAR(frozen->Velocity().y, 1, 1e-5f) << "frozen rotation keeps the set mass";
}

TEST_F(RigidBodyTest, MassIsSetOrComesFromDensity) {
    RigidBody* set = Box("Set", {0, 0}, {2, 1});
    set->SetMass(5);
    EXPECT_FLOAT_EQ(set->Mass(), 5);
    // A 2 x 1 box: inertia m (w^2 + h^2) / 12 about its centre, for whatever mass it was given.
    EXPECT_NEAR(set->Inertia(), 5 * (4 + 1) / 12.0f, 1e-3f);

    RigidBody* dense = Box("Dense", {5, 0}, {2, 1});
    // Density times area: 3 * (2 * 1) = 6. Doubling the x scale below doubles the area and gives
    // 12, and the mass must show it without a step in between.
    dense->GetNode()->Get<Collider>()->SetDensity(3);
    dense->SetMassFromColliders(true);
    EXPECT_NEAR(dense->Mass(), 6, 1e-4f);
    dense->GetNode()->GetTransform().SetLocalScale({2, 1, 1});
    EXPECT_NEAR(dense->Mass(), 12, 1e-3f) << "the scaled shape weighs more";

    RigidBody* rock = Box("Rock", {10, 0});
    rock->SetBodyType(BodyType::Kinematic);
    EXPECT_EQ(rock->Mass(), 0) << "only dynamic bodies have mass";
    rock->SetBodyType(BodyType::Dynamic);
    EXPECT_FLOAT_EQ(rock->Mass(), 1) << "the set mass is back after a switch";
}

TEST_F(RigidBodyTest, LinearDampingSlowsAsTheSolverDoes) {
    world.SetGravity({0, 0});
    RigidBody* rb = Ball("Ball", {0, 0});
    rb->SetLinearDamping(2);
    rb->SetVelocity({10, 0});
    Steps(50);
    // Each step divides the speed by 1 + 0.02 * 2 = 1.04, leaving about 1.407 after 50 steps. The
    // exact exponential decay would give 1.353, well outside the tolerance.
    EXPECT_NEAR(rb->Velocity().x, 10 * std::pow(1 / (1 + 0.02f * 2), 50.0f), 1e-3f);
}

TEST_F(RigidBodyTest, NotSimulatedBodiesStayAndAreNotFound) {
    RigidBody* rb = Ball("Ball", {0, 0});
    rb->SetSimulated(false);
    Steps(20);
    EXPECT_EQ(rb->Position(), Vec2(0, 0));
    EXPECT_TRUE(world.OverlapPoint({0, 0}).empty());
    rb->SetSimulated(true);
    // The query must find the body as soon as it is simulated again, before any step runs.
    EXPECT_EQ(world.OverlapPoint({0, 0}).size(), 1u);
    Steps(20);
    EXPECT_LT(rb->Position().y, -0.5f);
}

TEST_F(RigidBodyTest, MovingTheTransformMovesTheBody) {
    RigidBody* rb = Ball("Ball", {0, 10});
    Steps(10);
    float vy = rb->Velocity().y;
    rb->GetTransform().SetPosition({5, 20, 0});
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 5, 1e-5f);
    // The step takes the new pose first and then integrates from it: the speed goes from about
    // -1.962 to -2.158, so the ball ends near 19.957, not at exactly 20.
    EXPECT_NEAR(rb->Position().y, 20 + (vy - 9.81f * 0.02f) * 0.02f, 1e-4f) << "jumps, keeping its speed";

    // Moving a parent moves the bodies below it.
    Node* root = Object("Root", {0, 0});
    Node* child = Object("Child", {1, 0}, root);
    child->Add<CircleCollider>();
    auto* crb = child->Add<RigidBody>();
    crb->SetGravityScale(0);
    Steps(1);
    root->GetTransform().SetPosition({-10, 0, 0});
    Steps(1);
    EXPECT_NEAR(crb->Position().x, -9, 1e-5f);
}

TEST_F(RigidBodyTest, SleepingBodiesStillFollowTheirTransforms) {
    Ground(0, 100);
    Node* shelf = Object("Shelf", {0, 0});
    Node* crateObject = Object("Crate", {0, 0.5f}, shelf);
    crateObject->Add<BoxCollider>();
    auto* crate = crateObject->Add<RigidBody>();
    Steps(150);
    ASSERT_FALSE(crate->IsAwake()) << "settled and asleep";
    // Two moves of the parent with no read in between, then one of the crate itself.
    shelf->GetTransform().SetPosition({5, 0, 0});
    shelf->GetTransform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(crate->Position().x, 10, 1e-4f);
    Steps(150);
    // The position is local to the shelf, which now stands at x = 10, so the crate belongs at 10 -
    // 2 = 8.
    crateObject->GetTransform().SetLocalPosition({-2, 0.5f, 0});
    crateObject->GetTransform().SetLocalEulerAngles({0, 0, 90});
    Steps(1);
    EXPECT_NEAR(crate->Position().x, 8, 1e-4f);
    EXPECT_NEAR(WrapDegrees(crate->Rotation()), 90, 0.1f);
}

TEST_F(RigidBodyTest, ChildrenFollowTheirBodyAndNestedBodiesKeepTheirOwnPose) {
    RigidBody* torso = Box("Torso", {0, 10});
    torso->SetGravityScale(0);
    torso->SetAngularDamping(0);
    // 90 degrees per second for 50 steps is a quarter turn, which takes the sprite from one unit
    // above the torso to one unit left of it, at (-1, 10).
    torso->SetAngularVelocity(90);
    Node* sprite = Object("Sprite", {0, 11}, torso->GetNode());
    Node* armObject = Object("Arm", {2, 10}, torso->GetNode());
    armObject->Add<BoxCollider>();
    auto* arm = armObject->Add<RigidBody>();  // falls on its own, joined to nothing
    Steps(50);
    // A plain child rides along with the turning body.
    EXPECT_NEAR(torso->Rotation(), 90, 0.5f);
    Vec3 sp = sprite->GetTransform().Position();
    EXPECT_NEAR(sp.x, -1, 0.02f);
    EXPECT_NEAR(sp.y, 10, 0.02f);
    // A body below another body ends where its own simulation put it, however its parent turned.
    EXPECT_NEAR(armObject->GetTransform().Position().x, arm->Position().x, 1e-4f);
    EXPECT_NEAR(armObject->GetTransform().Position().y, arm->Position().y, 1e-4f);
    EXPECT_NEAR(arm->Position().x, 2, 1e-4f);
    // A free fall of one second ends near y = 5. Carried along by the torso's turn, the arm would
    // be at (0, 12) instead.
    EXPECT_LT(arm->Position().y, 6);
}

TEST_F(RigidBodyTest, DeactivatedObjectsLeaveTheWorldAndComeBackWhereTheyStand) {
    RigidBody* rb = Ball("Ball", {0, 0});
    size_t withBall = world.BodyCount();
    rb->GetNode()->SetActive(false);
    EXPECT_EQ(world.BodyCount(), withBall - 1);
    Steps(10);
    // Moved while out of the world. The body must read this position on activation, with no step
    // to sync it.
    rb->GetTransform().SetPosition({4, 4, 0});
    rb->GetNode()->SetActive(true);
    EXPECT_EQ(world.BodyCount(), withBall);
    EXPECT_EQ(rb->Position(), Vec2(4, 4));
    engine.Destroy(rb->GetNode());
    // The count is read only after a frame has run, so the test does not ask for the body to be
    // gone as soon as Destroy returns.
    Steps(1);
    EXPECT_EQ(world.BodyCount(), withBall - 1);
}

// Captures what a dump writes.
class Capture : public FieldVisitor {
public:
    // Keyed by field name, so a name written twice keeps its last value.
    std::map<std::string, std::string> fields;
    void Field(std::string_view n, bool& v) override { Put(n, v ? "true" : "false"); }
    void Field(std::string_view n, int& v) override { Put(n, std::to_string(v)); }
    void Field(std::string_view n, float& v) override { Put(n, Num(v)); }
    void Field(std::string_view n, std::string& v) override { Put(n, v); }
    void Field(std::string_view n, Vec2& v) override { Put(n, Num(v.x) + "," + Num(v.y)); }
    // Only x and y are kept, so a position reads the same here whether it is dumped as a Vec2 or a
    // Vec3.
    void Field(std::string_view n, Vec3& v) override { Put(n, Num(v.x) + "," + Num(v.y)); }
    void Field(std::string_view n, Color&) override { Put(n, "color"); }
    void Field(std::string_view n, Rect&) override { Put(n, "rect"); }
    void EnumField(std::string_view n, int& v, std::initializer_list<std::string_view> names) override {
        // The value is used as an index into the names, so it must lie within the list.
        Put(n, std::string(names.begin()[v]));
    }
    void RefField(std::string_view n, HandleBase&, ComponentResolver) override { Put(n, "ref"); }

private:
    void Put(std::string_view n, std::string v) { fields[std::string(n)] = std::move(v); }
    static std::string Num(float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", v);
        return b;
    }
};

TEST_F(RigidBodyTest, StateDumpHasTypePoseAndVelocity) {
    RigidBody* rb = Box("Crate", {1, 2}, {1, 1}, BodyType::Kinematic);
    rb->SetVelocity({3, 0});
    rb->SetRotation(45);
    Capture out;
    rb->WriteState(out);
    EXPECT_EQ(out.fields["bodyType"], "Kinematic");
    EXPECT_EQ(out.fields["position"], "1.00,2.00");
    EXPECT_EQ(out.fields["rotation"], "45.00");
    EXPECT_EQ(out.fields["velocity"], "3.00,0.00");
    // count looks without inserting, whereas the [] used above would create a missing entry as an
    // empty string.
    EXPECT_EQ(out.fields.count("angularVelocity"), 1u);
}

TEST_F(RigidBodyTest, BadValuesAreReportedAndIgnored) {
    std::vector<std::string> errors;
    engine.GetLog().AddSink([&](LogLevel l, std::string_view t) {
        // Keeping errors alone stops other log lines from shifting the indices checked below.
        if (l == LogLevel::Error) errors.emplace_back(t);
    });
    RigidBody* rb = Ball("Ball", {0, 0});
    rb->SetPosition({NAN, 1});
    rb->SetVelocity({INFINITY, 0});
    rb->SetMass(-1);
    // Stepping gives a bad value that had slipped in the chance to spread into the pose.
    Steps(5);
    EXPECT_TRUE(std::isfinite(rb->Position().x));
    EXPECT_FLOAT_EQ(rb->Mass(), 1);
    // One error per rejected call, in call order: position, velocity, mass. The assert also ends
    // the test before a missing entry is indexed.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("RigidBody on Ball"), std::string::npos) << errors[0];
    EXPECT_NE(errors[2].find("mass"), std::string::npos) << errors[2];
}

}  // namespace
}  // namespace ww::test
