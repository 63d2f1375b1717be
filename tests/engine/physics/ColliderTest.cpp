// Collider shapes, scale, materials and how colliders find their body.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"

namespace ww::test {
namespace {

using ColliderTest = PhysicsTest;

// One shape and the points it must or must not cover. Points are relative to the node and measured
// in world units after scaling, so the scale is already worked into them.
struct ShapeCase {
    const char* name;
    std::function<Collider*(Node*)> make;
    Vec3 scale;
    std::vector<Vec2> inside, outside;
};

// PhysicsTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ShapeContains : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeContains, PointsInsideAndOut) {
    const ShapeCase& c = GetParam();
    // Away from the origin, so a shape that ignored its node's position would fail.
    Node* go = Object("Shape", {10, 5});
    go->GetTransform().SetLocalScale(c.scale);
    Collider* col = c.make(go);
    for (Vec2 p : c.inside)
        EXPECT_TRUE(col->OverlapPoint(p + Vec2{10, 5})) << c.name << " at " << p.x << "," << p.y;
    for (Vec2 p : c.outside)
        EXPECT_FALSE(col->OverlapPoint(p + Vec2{10, 5})) << c.name << " at " << p.x << "," << p.y;
}

Collider* MakeBox(Node* go, Vec2 size, Vec2 offset = {}) {
    auto* b = go->Add<BoxCollider>();
    b->SetSize(size);
    b->SetOffset(offset);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeContains,
    ::testing::Values(ShapeCase{"box",
                                [](Node* g) {
                                    // Half extents are 1 and 0.5; the points lie 0.05 to either
                                    // side of the faces.
                                    return MakeBox(g, {2, 1});
                                },
                                {1, 1, 1},
                                {{0.95f, 0.45f}, {-0.95f, -0.45f}},
                                {{1.05f, 0}, {0, 0.55f}}},
                      ShapeCase{"scaled box",
                                [](Node* g) {
                                    // Each axis scales by itself: 2 x 1 becomes 4 x 0.5, with half
                                    // extents 2 and 0.25.
                                    return MakeBox(g, {2, 1});
                                },
                                {2, 0.5f, 1},
                                {{1.9f, 0.2f}},
                                {{2.1f, 0}, {0, 0.3f}}},
                      ShapeCase{"offset box",
                                [](Node* g) {
                                    // The offset scales along with the size: the centre lands at x
                                    // = 4 and the box spans 3 to 5, so the node's own position is
                                    // outside.
                                    return MakeBox(g, {1, 1}, {2, 0});
                                },
                                {2, 2, 1},
                                {{4, 0}, {4.9f, 0.9f}},
                                {{0, 0}, {5.1f, 0}}},
                      ShapeCase{"mirrored box",
                                [](Node* g) {
                                    // A negative scale flips the offset but must still leave a
                                    // valid box: it spans x from -1.5 to -0.5.
                                    return MakeBox(g, {1, 1}, {1, 0});
                                },
                                {-1, 1, 1},
                                {{-1, 0}},
                                {{1, 0}}},
                      ShapeCase{"circle",
                                [](Node* g) {
                                    // A circle stays round under uneven scale and takes the larger
                                    // factor, giving radius 3. The point (2.1, 2.1) is 2.97 from
                                    // the centre and inside; (2.2, 2.2) is 3.11 away and outside.
                                    auto* c = g->Add<CircleCollider>();
                                    c->SetRadius(1);
                                    return c;
                                },
                                {1, 3, 1},
                                {{0, 2.9f}, {2.1f, 2.1f}},
                                {{0, 3.1f}, {2.2f, 2.2f}}},
                      ShapeCase{"vertical capsule",
                                [](Node* g) {
                                    // The caps have radius 0.5 around y = 1 and y = -1. The point
                                    // (0.45, 1.4) fits the bounding box but is 0.6 from the cap's
                                    // centre, so it tells a capsule from a box.
                                    auto* c = g->Add<CapsuleCollider>();
                                    c->SetSize({1, 3});
                                    return c;
                                },
                                {1, 1, 1},
                                {{0, 1.45f}, {0.45f, 0.9f}, {-0.45f, -0.9f}},
                                {{0.45f, 1.4f}, {0, 1.55f}, {0.55f, 0}}},
                      ShapeCase{"horizontal capsule",
                                [](Node* g) {
                                    // The cap radius is 0.25 around x = 3.25 and its mirror image.
                                    // The point (3.45, 0.2) is 0.28 from that centre and so just
                                    // outside the rounded end.
                                    auto* c = g->Add<CapsuleCollider>();
                                    c->SetSize({7, 0.5f});
                                    // Has to be set: the case above leaves the direction alone and
                                    // gets an upright capsule.
                                    c->SetDirection(CapsuleDirection::Horizontal);
                                    return c;
                                },
                                {1, 1, 1},
                                {{3.45f, 0}, {-3, 0.2f}},
                                {{3.45f, 0.2f}, {3.55f, 0}, {0, 0.3f}}},
                      ShapeCase{"concave polygon",
                                [](Node* g) {
                                    // An L: the notch at the top right is outside.
                                    auto* p = g->Add<PolygonCollider>();
                                    p->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
                                    return p;
                                },
                                {1, 1, 1},
                                {{0.5f, 1.5f}, {1.5f, 0.5f}, {0.5f, 0.5f}},
                                {{1.5f, 1.5f}, {2.5f, 0.5f}}},
                      ShapeCase{"many-cornered polygon",
                                [](Node* g) {
                                    // Twenty corners on the unit circle, more than the eight Box2D
                                    // takes in one polygon by default. The point (0.75, 0.75) is
                                    // 1.06 from the centre, outside the ring yet inside its
                                    // bounding square.
                                    std::vector<Vec2> ring;
                                    for (int i = 0; i < 20; ++i) {
                                        float a = 2 * kPi * static_cast<float>(i) / 20;
                                        ring.push_back({std::cos(a), std::sin(a)});
                                    }
                                    auto* p = g->Add<PolygonCollider>();
                                    p->SetPoints(ring);
                                    return p;
                                },
                                {1, 1, 1},
                                {{0, 0}, {0.9f, 0}, {0, -0.9f}},
                                {{1.05f, 0}, {0.75f, 0.75f}}},
                      ShapeCase{"edge",
                                [](Node* g) {
                                    // A line has no area, so not even a point lying on it counts
                                    // as overlapped; that is why the inside list is empty.
                                    auto* e = g->Add<EdgeCollider>();
                                    e->SetPoints({{-1, 0}, {1, 0}});
                                    return e;
                                },
                                {1, 1, 1},
                                {},
                                {{0, 0}, {0, 0.01f}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) {
        // Google Test accepts only letters, digits and underscores in a parameter name, so
        // "many-cornered polygon" turns into "many_cornered_polygon".
        std::string n = i.param.name;
        for (char& ch : n)
            if (ch == ' ' || ch == '-') ch = '_';
        return n;
    });

TEST_F(ColliderTest, SizeFollowsScaleChangesAtRunTime) {
    Ground(0);
    RigidBody* rb = Box("Crate", {0, 0.5f});
    // Lets the crate settle first, so the later height comes from the new scale and not from the
    // drop.
    Steps(30);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.02f);
    rb->GetTransform().SetLocalScale({1, 3, 1});
    Steps(60);
    // Scaled by 3 the box is 3 high. Its lower half now reaches into the ground and the solver has
    // to push the centre up from 0.5 to 1.5.
    EXPECT_NEAR(rb->Position().y, 1.5f, 0.02f) << "the taller box stands on the ground";
    // The point is just below the new top at 3, which shows that queries see the scaled shape too.
    EXPECT_TRUE(world.OverlapPoint({0, 2.9f}).size() == 1);
}

struct MixCase {
    float frictionA, frictionB;
    float bounceA, bounceB;
};

// Each case measures both mixing rules from motion alone, on one shared ground with two separate
// bodies.
class Mixing : public PhysicsTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(Mixing, FrictionByGeometricMeanAndBounceByMaximum) {
    MixCase c = GetParam();
    BoxCollider* ground = Ground(0, 200);
    ground->SetSharedMaterial(std::make_shared<PhysicsMaterial>(c.frictionA, c.bounceA));
    auto material = std::make_shared<PhysicsMaterial>(c.frictionB, c.bounceB);

    // Sliding: a box on the ground thrown at 4 units/s stops after v^2 / (2 mu g).
    RigidBody* slider = Box("Slider", {0, 0.5f});
    slider->GetNode()->Get<Collider>()->SetSharedMaterial(material);
    // Settles the box into contact, so friction acts from the first moment of the slide.
    Steps(5);
    slider->SetVelocity({4, 0});
    // 200 steps are 4 s. With mu = 0.4 the box stops after about 1 s, so it has long been at rest
    // when its position is read.
    Steps(200);
    float mu = std::sqrt(c.frictionA * c.frictionB);
    // For 0.25 and 0.64 mu is 0.4 and the distance 16 / 7.848, about 2.04. Without friction the
    // box never stops, so the expected value is 4 units/s over 4 s, which also avoids dividing by
    // zero.
    float expected = mu > 0 ? 16 / (2 * mu * 9.81f) : 4 * 4.0f;
    EXPECT_NEAR(slider->Position().x, expected, 0.1f * expected + 0.05f) << "friction " << mu;

    // Bouncing: a ball dropped onto the ground comes back with the larger bounciness.
    RigidBody* ball = Ball("Ball", {-50, 5.5f});
    // The ball is dropped 50 units away from the slider, so the two cannot meet.
    ball->GetNode()->Get<Collider>()->SetSharedMaterial(material);
    float fastestDown = 0, fastestUp = 0;
    // The ball falls about 5 units, which takes about 1 s or 50 steps; the remaining steps cover
    // the rebound.
    for (int i = 0; i < 75; ++i) {
        Steps(1);
        fastestDown = std::min(fastestDown, ball->Velocity().y);
        // Upward speed counts only once the ball has fallen faster than 9 units/s, that is, close
        // to the impact at about 9.9.
        if (fastestDown < -9) fastestUp = std::max(fastestUp, ball->Velocity().y);
    }
    float bounce = std::max(c.bounceA, c.bounceB);
    // The ratio of rebound speed to impact speed is the bounciness itself, so 0.8 should return
    // about 7.9 of 9.9 units/s.
    EXPECT_NEAR(fastestUp / -fastestDown, bounce, 0.05f) << "bounciness " << bounce;
}

// The larger bounciness sits once on the ground and twice on the moving body, so a rule that read
// only one side would fail. The last case covers zero friction against full friction.
INSTANTIATE_TEST_SUITE_P(Materials, Mixing,
                         ::testing::Values(MixCase{0.25f, 0.64f, 0, 0.8f}, MixCase{0.5f, 0.5f, 0.5f, 0},
                                           MixCase{1, 0.16f, 0.3f, 0.6f}, MixCase{0, 1, 0, 0}));

TEST_F(ColliderTest, ChangingTheMaterialReachesContactsAlreadyTouching) {
    BoxCollider* ground = Ground(0, 200);
    RigidBody* slider = Box("Slider", {0, 0.5f});
    // Brings the pair into contact under the default materials, so the change below meets a
    // contact that already exists.
    Steps(10);
    slider->SetVelocity({4, 0});
    ground->SetSharedMaterial(std::make_shared<PhysicsMaterial>(0, 0));
    slider->GetNode()->Get<Collider>()->SetSharedMaterial(
        std::make_shared<PhysicsMaterial>(0, 0));
    // One second of sliding: friction left over in the old contact would slow the box far beyond
    // the tolerance.
    Steps(50);
    EXPECT_NEAR(slider->Velocity().x, 4, 1e-3f) << "ice: nothing slows it";
}

TEST_F(ColliderTest, JoinsTheNearestBodyAboveOrStandsAlone) {
    Node* root = Object("Cart", {0, 5});
    auto* rb = root->Add<RigidBody>();
    // Makes the mass depend on the attached shapes, so the mass check below also shows which
    // colliders the body owns.
    rb->SetMassFromColliders(true);
    Node* wheel = Object("Wheel", {2, 5}, root);
    auto* wc = wheel->Add<CircleCollider>();
    Node* deeper = Object("Hub", {2, 5}, wheel);
    auto* hub = deeper->Add<BoxCollider>();
    BoxCollider* loose = Ground(-10);
    Steps(1);
    EXPECT_EQ(wc->AttachedBody(), rb);
    // The hub has no body on its own node or on the wheel, so the search goes two levels up to the
    // cart.
    EXPECT_EQ(hub->AttachedBody(), rb);
    EXPECT_EQ(loose->AttachedBody(), nullptr);
    EXPECT_EQ(rb->AttachedColliders().size(), 2u);
    // The circle of radius 0.5 has area pi * 0.25 and the unit box has area 1, about 1.785
    // together at density 1.
    EXPECT_NEAR(rb->Mass(), kPi * 0.25f + 1, 1e-3f) << "both shapes weigh";
    // Both shapes are centred at x = 2 while the cart's node is at 0, so the centre of mass
    // follows the shapes and not the node.
    EXPECT_NEAR(rb->WorldCenterOfMass().x, 2, 1e-4f);

    // A body added later takes over the colliders below it.
    auto* wheelBody = wheel->Add<RigidBody>();
    Steps(1);
    EXPECT_EQ(wc->AttachedBody(), wheelBody);
    EXPECT_EQ(hub->AttachedBody(), wheelBody);
    // The cart keeps no stale entries: both colliders have moved to the nearer body.
    EXPECT_TRUE(rb->AttachedColliders().empty());
    // And gives them back when it goes.
    engine.Destroy(wheelBody);
    Steps(1);
    EXPECT_EQ(wc->AttachedBody(), rb);

    // Re-parenting a standalone collider under a body makes it part of that body.
    loose->GetNode()->SetParent(root);
    Steps(1);
    EXPECT_EQ(loose->AttachedBody(), rb);
}

TEST_F(ColliderTest, MovingAStaticColliderMovesItsShape) {
    BoxCollider* wall = Ground(0, 2);
    wall->GetTransform().SetPosition({10, 0, 0});
    // No step runs between the move and the query, so the shape has to follow the transform by the
    // time it is asked.
    EXPECT_FALSE(wall->OverlapPoint({0, -0.5f}));
    EXPECT_TRUE(wall->OverlapPoint({10, 0}));
    wall->GetTransform().SetEulerAngles({0, 0, 90});
    // Turned by 90 degrees, the width of 2 reaches 1 above the centre, so 0.9 is inside.
    EXPECT_TRUE(wall->OverlapPoint({10, 0.9f})) << "turned upright";
}

TEST_F(ColliderTest, EnablingDisablingAndDestroyingAtAnyTime) {
    BoxCollider* ground = Ground(0);
    RigidBody* rb = Box("Crate", {0, 0.5f});
    Steps(20);
    ground->SetEnabled(false);
    // 40 steps are 0.8 s, a fall of about 3 units, well past the limit checked next.
    Steps(40);
    EXPECT_LT(rb->Position().y, -0.5f) << "falls through once the ground is off";
    rb->SetPosition({0, 0.5f});
    // The fall built up nearly 8 units/s. Without this reset the crate would hit the restored
    // ground at that speed.
    rb->SetVelocity({});
    ground->SetEnabled(true);
    Steps(20);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.02f);
    // The crate's own collider goes: it falls as a body without shape.
    engine.Destroy(rb->GetNode()->Get<Collider>());
    // Gravity still acts on a body that has lost its shape, and with nothing left to collide it
    // sinks through the enabled ground.
    Steps(40);
    EXPECT_LT(rb->Position().y, -0.5f);
    engine.Destroy(ground);
    engine.Destroy(rb->GetNode());
    // Gives the deferred destructions time to finish before the bodies are counted.
    Steps(2);
    EXPECT_EQ(world.BodyCount(), 1u) << "only the world's joint anchor is left";
}

TEST_F(ColliderTest, TriggersDoNotPush) {
    TriggerBox("Zone", {0, -0.5f}, {40, 1});
    RigidBody* rb = Ball("Ball", {0, 1});
    // One second of free fall takes the ball from 1 to about -3.9. A solid box with its top at 0
    // would have held it near 0.5.
    Steps(50);
    EXPECT_LT(rb->Position().y, -2);
}

TEST_F(ColliderTest, BadShapesAreReportedAndLeftOut) {
    std::vector<std::string> errors;
    // Collects errors alone, so messages of other levels cannot disturb the count.
    engine.GetLog().AddSink([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Error) errors.emplace_back(t);
    });
    Node* go = Object("Broken", {0, 0});
    // Two points enclose no area, and a polygon needs at least three.
    go->Add<PolygonCollider>()->SetPoints({{0, 0}, {1, 0}});
    go->Add<BoxCollider>()->SetSize({-1, 1});
    // The two points are only 0.001 apart, too close together to form a usable segment.
    go->Add<EdgeCollider>()->SetPoints({{0, 0}, {0, 0.001f}});
    auto* bowtie = go->Add<PolygonCollider>();
    // In this order the outline crosses itself at (0.5, 0.5). The hull of the four corners is the
    // unit square, which holds that point well inside.
    bowtie->SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    Steps(2);
    // Must stop the test on a mismatch, because the next lines index into the list.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("PolygonCollider on Broken: points"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("BoxCollider on Broken: size"), std::string::npos) << errors[1];
    EXPECT_TRUE(bowtie->OverlapPoint({0.5f, 0.5f})) << "a crossed outline falls back to its hull";
    // Once is enough, however often the shape is rebuilt.
    go->GetTransform().SetLocalScale({2, 2, 1});
    Steps(2);
    // The new scale forces every shape on the node to be rebuilt, yet the count stays at four.
    EXPECT_EQ(errors.size(), 4u);
}

}  // namespace
}  // namespace ww::test

namespace ww::test {
namespace {

// Two balls dropped onto each other: whether the upper one comes to rest on the lower or falls through it.
struct GroupCase {
    const char* name;
    // Collision group numbers of the two balls, where 0 means no group.
    int upper, lower;
    bool touch;
};

// The test tells the two outcomes apart by height. An upper ball resting on the lower one has its
// centre near 1.5, one that passed through ends near 0.5, and the limits 1.2 and 0.8 leave room
// for solver error.
class CollisionGroupTest : public PhysicsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CollisionGroupTest, NegativeSharedGroupsNeverTouch) {
    const GroupCase& c = GetParam();
    Ground(0);
    RigidBody* lower = Ball("Lower", {0, 0.5f});
    RigidBody* upper = Ball("Upper", {0, 3});
    lower->GetNode()->Get<CircleCollider>()->SetCollisionGroup(c.lower);
    upper->GetNode()->Get<CircleCollider>()->SetCollisionGroup(c.upper);
    // Two seconds, enough for the upper ball to drop and settle in either outcome.
    Steps(100);
    if (c.touch)
        EXPECT_GT(upper->Position().y, 1.2f) << "rests on the lower ball";
    else
        EXPECT_LT(upper->Position().y, 0.8f) << "fell through to the ground";
}

// In Box2D two shapes never collide when they share the same negative group. Differing groups, or
// a zero on either side, fall back to ordinary filtering, which lets these balls touch. Both
// clamped values end at -32768 and therefore match.
INSTANTIATE_TEST_SUITE_P(Groups, CollisionGroupTest,
                         ::testing::Values(GroupCase{"NoGroup", 0, 0, true},
                                           GroupCase{"SameNegative", -1, -1, false},
                                           GroupCase{"DifferentNegative", -1, -2, true},
                                           GroupCase{"SamePositive", 2, 2, true},
                                           GroupCase{"OneInAGroup", -1, 0, true},
                                           // out of Box2D's 16 bits: clamped, still one shared group
                                           GroupCase{"ClampedNegative", -70000, -90000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ChangingTheGroupOfTouchingCollidersSeparatesThem) {
    Ground(0);
    RigidBody* lower = Ball("Lower", {0, 0.5f});
    RigidBody* upper = Ball("Upper", {0, 1.5f});
    // The upper ball starts right on top of the lower one, so a resting contact exists before the
    // groups change.
    Steps(50);
    ASSERT_GT(upper->Position().y, 1.2f);
    // After this first call the groups are -3 and 0, which still collide; the pair separates only
    // once both share -3.
    lower->GetNode()->Get<CircleCollider>()->SetCollisionGroup(-3);
    upper->GetNode()->Get<CircleCollider>()->SetCollisionGroup(-3);
    EXPECT_EQ(upper->GetNode()->Get<CircleCollider>()->CollisionGroup(), -3);
    // A filter change that reached only new contacts would leave the upper ball resting here, as
    // the old contact never ends by itself.
    Steps(50);
    EXPECT_LT(upper->Position().y, 0.8f) << "the resting pair was let go at once";
}

TEST_F(PhysicsTest, WithSleepOffRestingBodiesStayAwake) {
    Ground(0);
    RigidBody* crate = Box("Crate", {0, 0.5f});
    // Three seconds, well beyond the half second of stillness after which Box2D puts a body to
    // sleep by default.
    Steps(150);
    ASSERT_FALSE(crate->IsAwake()) << "asleep by default once it rests";
    world.SetSleepEnabled(false);
    EXPECT_FALSE(world.SleepEnabled());
    // Read before any step, so the waking happens inside the setter.
    EXPECT_TRUE(crate->IsAwake()) << "turning sleep off wakes the sleepers";
    // The same wait that put the crate to sleep before; this time it has to stay awake throughout.
    Steps(150);
    EXPECT_TRUE(crate->IsAwake());
    // Switching sleep back on must let the resting crate fall asleep again, which shows that the
    // setting can be reversed.
    world.SetSleepEnabled(true);
    Steps(150);
    EXPECT_FALSE(crate->IsAwake());
}

}  // namespace
}  // namespace ww::test
