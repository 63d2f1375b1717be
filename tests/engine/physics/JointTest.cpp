// Joints: what each keeps, and how they come and go at run time.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/DistanceJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/physics/SpringJoint.h"

namespace ww::test {
namespace {

using JointTest = PhysicsTest;

// The length is checked after every step, because a stretch in mid-swing could be gone again by
// the end. The distance is never set by hand: it comes from the anchors, (3, 0) and (0, 0).
TEST_F(JointTest, DistanceJointKeepsItsLengthWhileSwinging) {
    RigidBody* bob = Ball("Bob", {3, 0}, 0.2f);
    auto* j = bob->GetNode()->Add<DistanceJoint>();  // to the world point under the anchor
    j->SetOtherAnchor({0, 0});
    j->SetMeasureDistance(true);
    float maxError = 0, lowest = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        maxError = std::max(maxError, std::fabs(bob->Position().Length() - 3));
        lowest = std::min(lowest, bob->Position().y);
    }
    EXPECT_FLOAT_EQ(j->Distance(), 3) << "taken from the anchors when made";
    EXPECT_LT(maxError, 0.03f);
    EXPECT_LT(lowest, -2.9f) << "it swings through the bottom";
}

// Starts 1 unit from the anchor with a limit of 3, so the joint must do nothing until the slack is
// used up. A rigid joint of length 3 would push the bob away at once.
TEST_F(JointTest, MaxDistanceOnlyIsARope) {
    RigidBody* bob = Ball("Bob", {0, -1}, 0.2f);
    auto* j = bob->GetNode()->Add<DistanceJoint>();
    j->SetOtherAnchor({0, 0});
    j->SetMaxDistanceOnly(true);
    j->SetDistance(3);
    Steps(10);
    EXPECT_LT(bob->Position().y, -1.2f) << "slack: it falls freely at first";
    Steps(100);
    EXPECT_NEAR(bob->Position().y, -3, 0.05f) << "then hangs at the rope's length";
    // Changes the length of a live joint, with no need to switch it off and on. The bob is now 1
    // unit beyond the limit and is pulled up.
    j->SetDistance(2);
    Steps(50);
    EXPECT_NEAR(bob->Position().y, -2, 0.05f) << "reeled in";
}

// An overshoot of 1 would be a full mirrored swing. For a damping ratio of 0.2, theory gives
// exp(-pi * 0.2 / sqrt(1 - 0.04)), about 0.527, hence the upper bound of 0.53. Critical damping
// allows none at all.
struct SpringCase {
    float frequency;
    float dampingRatio;
    float minOvershoot, maxOvershoot;  // past the rest length, of the 1 unit it started stretched
};

class Spring : public PhysicsTest, public ::testing::WithParamInterface<SpringCase> {};

// The mass is set to 2 but does not appear in the expected time: the frequency has to hold
// whatever the body weighs.
TEST_P(Spring, OscillatesAtItsFrequencyAndSettles) {
    SpringCase c = GetParam();
    world.SetGravity({0, 0});
    RigidBody* bob = Ball("Bob", {0, -3}, 0.2f);
    bob->SetMass(2);
    auto* s = bob->GetNode()->Add<SpringJoint>();
    s->SetOtherAnchor({0, 0});
    s->SetFrequency(c.frequency);
    s->SetDampingRatio(c.dampingRatio);
    s->SetDistance(2);  // rest length: starts stretched by 1
    // The time of the first return through the rest length tells the frequency, the largest swing past
    // it the damping.
    float firstCrossing = -1, overshoot = 0;
    for (int i = 1; i <= 400; ++i) {
        Steps(1);
        // The rest position is y = -2, so d starts at -1 and turns positive once the spring is
        // shorter than its rest length.
        float d = bob->Position().y + 2;
        if (d > 0 && firstCrossing < 0) firstCrossing = static_cast<float>(i) * 0.02f;
        overshoot = std::max(overshoot, d);
    }
    if (c.dampingRatio < 1) {
        // Released from rest, a damped spring first passes its rest length at (pi - atan(wd / (z w))) / wd.
        float root = std::sqrt(1 - c.dampingRatio * c.dampingRatio);
        float wd = 2 * kPi * c.frequency * root;
        // Undamped at 1 Hz this is (pi - pi / 2) / (2 pi) = 0.25 s, a quarter of a period. A
        // crossing is noticed only at the end of a step, so the tolerance is slightly more than
        // one step of 0.02 s.
        EXPECT_NEAR(firstCrossing, (kPi - std::atan2(root, c.dampingRatio)) / wd, 0.025f);
    } else {
        EXPECT_LT(firstCrossing, 0) << "critically damped: never crosses";
    }
    EXPECT_GE(overshoot, c.minOvershoot);
    EXPECT_LE(overshoot, c.maxOvershoot);
    // An undamped spring is still swinging after the 8 seconds, so its final position says
    // nothing.
    if (c.dampingRatio > 0) {
        EXPECT_NEAR(bob->Position().y, -2, 0.02f) << "settles at the rest length";
    }
}

// The solver's soft constraints lose a little energy each swing, so even an undamped spring does not
// swing the whole way back.
INSTANTIATE_TEST_SUITE_P(Springs, Spring,
                         ::testing::Values(SpringCase{1, 0, 0.7f, 1.0f}, SpringCase{2, 0, 0.5f, 1.0f},
                                           SpringCase{2, 0.2f, 0.2f, 0.53f}, SpringCase{1.5f, 1, 0, 0}));

// No offset or angle is given to the joint: it keeps the pose the bodies had when it was made, B
// 1.5 to the right of A and turned by 30.
TEST_F(JointTest, FixedJointHoldsTheRelativePose) {
    RigidBody* a = Box("A", {0, 5});
    RigidBody* b = Box("B", {1.5f, 5}, {0.5f, 0.5f});
    b->SetRotation(30);
    auto* weld = b->GetNode()->Add<FixedJoint>();
    weld->SetOtherBody(a);
    // Applied 0.5 above A's centre, so the impulse turns the pair as well as moving it. A push
    // through the centre of A alone would test the rotation less directly.
    a->AddForceAtPosition({3, 0}, {0, 5.5f}, ForceMode::Impulse);
    Steps(60);
    Vec2 rel = b->Position() - a->Position();
    float turned = a->Rotation() * kDeg2Rad;
    // The offset is fixed in A's frame, so it turns with A. A started at angle 0, which makes its
    // rotation the whole turn.
    Vec2 expected{1.5f * std::cos(turned), 1.5f * std::sin(turned)};
    EXPECT_NEAR(rel.x, expected.x, 0.02f);
    EXPECT_NEAR(rel.y, expected.y, 0.02f);
    EXPECT_NEAR(b->Rotation() - a->Rotation(), 30, 0.5f);
    EXPECT_GT(std::fabs(a->Rotation()), 5) << "the pair did turn";
}

TEST_F(JointTest, HingeLimitsAndMotor) {
    // A bar pinned at its left end to the world, free to swing down but limited to 30 degrees.
    RigidBody* bar = Box("Bar", {1, 0}, {2, 0.2f});
    auto* hinge = bar->GetNode()->Add<RevoluteJoint>();
    // The anchor is in the bar's own space: 1 - 1 = 0 puts the pin at the world origin, where it
    // must still be after the swing.
    hinge->SetAnchor({-1, 0});
    hinge->SetEnableLimit(true);
    hinge->SetLimits(-30, 30);
    Steps(100);
    EXPECT_NEAR(hinge->JointAngle(), -30, 1);
    EXPECT_NEAR(bar->Rotation(), -30, 1);
    Vec2 pin = hinge->WorldAnchor();
    EXPECT_NEAR(pin.x, 0, 0.01f);
    EXPECT_NEAR(pin.y, 0, 0.01f);

    // The limit has to go before the motor runs. At 90 degrees per second for one second the bar
    // goes from -30 to about 60, and the upper limit of 30 would stop it on the way.
    hinge->SetEnableLimit(false);
    hinge->SetUseMotor(true);
    hinge->SetMotorSpeed(90);
    hinge->SetMaxMotorTorque(1000);
    Steps(50);
    EXPECT_NEAR(hinge->JointSpeed(), 90, 1);
    EXPECT_NEAR(bar->AngularVelocity(), 90, 1);
}

// The first angle must be 0, not 0 - 40 = -40, since the starting pose is the reference. Turning
// only the lower body forwards must then give a positive angle and speed, which fixes the sign as
// own body minus connected body.
TEST_F(JointTest, HingeAnglesAreOfTheOwnBodyAgainstTheConnectedOne) {
    world.SetGravity({0, 0});
    RigidBody* upper = Box("Upper", {0, 0}, {1, 0.2f});
    upper->SetRotation(40);  // angles count from the pose when the joint was made
    RigidBody* lower = Box("Lower", {1, 0}, {1, 0.2f});
    auto* knee = lower->GetNode()->Add<RevoluteJoint>();
    knee->SetOtherBody(upper);
    knee->SetAnchor({-0.5f, 0});
    Steps(1);
    EXPECT_NEAR(knee->JointAngle(), 0, 1e-3f);
    lower->SetAngularVelocity(45);
    Steps(1);
    EXPECT_GT(knee->JointAngle(), 0);
    EXPECT_GT(knee->JointSpeed(), 0);
}

// Disabling disconnects at once, while the connection after enabling is checked only once steps
// have run. The length was never set by hand, so it is measured again: 2 at first, then more than
// 2.5 after the fall.
TEST_F(JointTest, EnableAndDisableAtRunTime) {
    RigidBody* bob = Ball("Bob", {0, -2}, 0.2f);
    auto* j = bob->GetNode()->Add<DistanceJoint>();
    j->SetOtherAnchor({0, 0});
    Steps(20);
    EXPECT_TRUE(j->IsConnected());
    EXPECT_NEAR(bob->Position().y, -2, 0.01f);
    j->SetEnabled(false);
    EXPECT_FALSE(j->IsConnected());
    Steps(20);
    float fell = bob->Position().y;
    EXPECT_LT(fell, -2.5f);
    // Drops the speed gained in the fall, so the bob hangs from rest.
    bob->SetVelocity({});
    j->SetEnabled(true);
    Steps(20);
    EXPECT_TRUE(j->IsConnected());
    EXPECT_NEAR(bob->Position().y, fell, 0.02f) << "the distance is taken anew where it hangs now";
}

// One joint component goes through several partners here. Each change is made on the same
// component, which must reconnect without being added again.
TEST_F(JointTest, OtherBodyCanChangeAndCleanlyGoes) {
    world.SetGravity({0, 0});
    RigidBody* left = Box("Left", {-5, 0});
    RigidBody* right = Box("Right", {5, 0});
    RigidBody* bob = Ball("Bob", {0, 0}, 0.2f);
    auto* j = bob->GetNode()->Add<DistanceJoint>();
    j->SetOtherBody(left);
    Steps(2);
    EXPECT_FLOAT_EQ(j->Distance(), 5);
    left->SetVelocity({-1, 0});
    Steps(10);
    EXPECT_LT(bob->Position().x, -0.1f) << "pulled along by the left box";

    j->SetOtherBody(right);
    // Sets the length by hand after changing the body. The measured length would be the current
    // gap of about 5, and the bob would not be drawn in to 2.
    j->SetDistance(2);
    Steps(100);
    EXPECT_NEAR(Vec2::Distance(bob->Position(), right->Position()), 2, 0.05f);

    // The connected body goes: the joint stops and waits, and nothing dangles.
    engine.Destroy(right->GetNode());
    Steps(2);
    EXPECT_FALSE(j->IsConnected());
    EXPECT_EQ(j->OtherBody(), nullptr);
    // With no gravity, a joint still holding on to something would change this speed, so an
    // unchanged 3 shows that the constraint is gone.
    bob->SetVelocity({0, 3});
    Steps(10);
    EXPECT_NEAR(bob->Velocity().y, 3, 1e-4f) << "moves freely";
    j->SetOtherBody(left);
    Steps(1);
    EXPECT_TRUE(j->IsConnected());
    // The own body goes with its object; the other keeps going.
    engine.Destroy(bob->GetNode());
    Steps(5);
    // Both the right box and the bob are gone by now. The world's own anchor body is included in
    // the count.
    EXPECT_EQ(world.BodyCount(), 2u) << "the left box and the world anchor";
}

// The joint itself is never touched. It lets go as soon as the connected object is deactivated,
// before any step, and reconnects by itself within one step of its return.
TEST_F(JointTest, JointsWaitForInactiveBodies) {
    RigidBody* anchor = Box("Anchor", {0, 0}, {1, 1}, BodyType::Static);
    RigidBody* bob = Ball("Bob", {0, -2}, 0.2f);
    auto* j = bob->GetNode()->Add<DistanceJoint>();
    j->SetOtherBody(anchor);
    Steps(5);
    anchor->GetNode()->SetActive(false);
    EXPECT_FALSE(j->IsConnected());
    Steps(5);
    anchor->GetNode()->SetActive(true);
    Steps(1);
    EXPECT_TRUE(j->IsConnected());
}

// Three steps run but only two messages are expected, so a misplaced joint is reported once and
// not on each step. Limits given in the wrong order are no problem to report: they are swapped,
// and the joint connects.
TEST_F(JointTest, MisplacedJointsAreReportedAndDoNothing) {
    std::vector<std::string> problems;
    engine.GetLog().AddSink([&](LogLevel l, std::string_view t) {
        if (l >= LogLevel::Warning) problems.emplace_back(t);
    });
    Node* bare = Object("Bare", {0, 0});
    auto* lonely = bare->Add<RevoluteJoint>();
    RigidBody* self = Box("Self", {5, 0});
    auto* toSelf = self->GetNode()->Add<DistanceJoint>();
    toSelf->SetOtherBody(self);
    RigidBody* knee = Box("Knee", {10, 0});
    auto* swapped = knee->GetNode()->Add<RevoluteJoint>();
    swapped->SetEnableLimit(true);
    swapped->SetLimits(30, -30);  // given the wrong way round
    Steps(3);
    EXPECT_FALSE(lonely->IsConnected());
    EXPECT_FALSE(toSelf->IsConnected());
    EXPECT_TRUE(swapped->IsConnected());
    EXPECT_EQ(swapped->LowerAngle(), -30);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("RevoluteJoint on Bare: needs a RigidBody"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("DistanceJoint on Self: is connected to its own body"), std::string::npos)
        << problems[1];
}

// Both pairs live in the same world, 20 units apart so that they cannot touch each other. The rope
// allows 3 units and stays slack at 0.5, so only collision can move the boxes.
TEST_F(JointTest, CollisionBetweenConnectedBodiesIsAChoice) {
    world.SetGravity({0, 0});
    for (bool collide : {false, true}) {
        float x = collide ? 20.0f : 0.0f;
        RigidBody* a = Box(collide ? "A2" : "A1", {x, 0});
        RigidBody* b = Box(collide ? "B2" : "B1", {x + 0.5f, 0});  // half overlapping
        auto* rope = b->GetNode()->Add<DistanceJoint>();
        rope->SetOtherBody(a);
        rope->SetMaxDistanceOnly(true);
        rope->SetDistance(3);
        rope->SetEnableCollision(collide);
        Steps(30);
        float apart = b->Position().x - a->Position().x;
        if (collide) {
            // Boxes 1 unit wide just touch at a distance of 1. The bound is a little lower because
            // the solver may leave a slight overlap.
            EXPECT_GT(apart, 0.98f) << "pushed apart";
        } else {
            EXPECT_NEAR(apart, 0.5f, 0.01f) << "left overlapping";
        }
    }
}

}  // namespace
}  // namespace ww::test
