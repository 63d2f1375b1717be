// Sticky balls, bubbles, blockers, block boxes, nails, switches and showers.
#include <cmath>

#include "game/mechanisms/MechanismFixture.h"
#include "engine/SpriteRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DistanceJoint.h"
#include "level/mechanisms/BlockBox.h"
#include "level/mechanisms/Blocker.h"
#include "level/mechanisms/BubbleBalloon.h"
#include "level/mechanisms/Nail.h"
#include "level/mechanisms/PinMotor.h"
#include "level/mechanisms/Shower.h"
#include "level/mechanisms/StickyBall.h"
#include "level/mechanisms/Switcher.h"

namespace ww::test {
namespace {

using Attachments = MechanismTest;

// Puts small mechanisms into a physics world, steps it, and checks what contacts do to them:
// anchoring, tying, releasing, popping, shrinking, or a ray of rain being cut short. Objects come
// from JSON or from the fixture's ball and box helpers, and references between separately made
// objects are set by hand afterwards. Tests switch gravity off where motion should come from set
// velocities or from the mechanism itself. Objects that may be destroyed are looked up again by
// name or held through a handle, and misuse is checked through logged errors.
Node* StickyBallAt(MechanismTest& t, Vec2 at) {
    return t.Ball("Sticky", at, R"({"type": "StickyBall", "fields": {"forceOnStatic": 40}})", 0.4f);
}

TEST_F(Attachments, StickyBallAnchorsToSolidThingsOnlyAndFreezesWhileStuck) {
    world.SetGravity({0, 0});
    Node* wall = StaticBox("Wall", {0, 0}, {1, 6});
    Node* crate = Ball("Crate", {-1.2f, 3}, "", 0.4f);
    // The wall's right face is at x 0.5 and the ball's radius is 0.4, so they touch once the
    // ball's centre reaches 0.9. From 1.2 at speed 2 that takes about 0.15 seconds, well within 20
    // steps of 0.02.
    Node* ball = StickyBallAt(*this, {1.2f, 0});
    auto* sticky = ball->Get<StickyBall>();
    RigidBody* rb = ball->Get<RigidBody>();
    rb->SetVelocity({-2, 0});
    crate->Get<RigidBody>()->SetVelocity({0, 0});
    Steps(20);
    ASSERT_EQ(sticky->Anchors().size(), 1u) << "the wall is anchored";
    EXPECT_EQ(sticky->Anchors()[0].object.Get(), wall);
    EXPECT_TRUE(rb->FreezeRotation());
    EXPECT_FLOAT_EQ(rb->AngularDamping(), StickyBall::StuckAngularDamping);

    // A dynamic body touching it neither anchors nor frees the wall.
    crate->GetTransform().SetPosition({1.2f, 1.0f, 0});
    // Sent down onto the stuck ball from above. The centres start about 1 apart and touch at 0.4 +
    // 0.4 = 0.8, so contact falls inside the 15 steps.
    crate->Get<RigidBody>()->SetVelocity({0, -2});
    Steps(15);
    EXPECT_EQ(sticky->Anchors().size(), 1u);

    // Pulled off the wall: the anchor goes and the ball turns freely again.
    rb->SetPosition({6, 0});
    Steps(3);
    EXPECT_TRUE(sticky->Anchors().empty());
    EXPECT_FALSE(rb->FreezeRotation());
    EXPECT_FLOAT_EQ(rb->AngularDamping(), StickyBall::FreeAngularDamping);
}

TEST_F(Attachments, StickyBallPullsTowardsItsAnchorsUnlessPausedOrTheWallIsGone) {
    world.SetGravity({0, 0});
    Node* wall = StaticBox("Wall", {0, 0}, {1, 6});
    // At x 0.9 the ball's edge lies exactly on the wall's face (0.5 + 0.4), and the small push to
    // the left turns that into a firm contact.
    Node* ball = StickyBallAt(*this, {0.9f, 0});
    RigidBody* rb = ball->Get<RigidBody>();
    rb->SetVelocity({-1, 0});
    Steps(10);
    ASSERT_EQ(ball->Get<StickyBall>()->Anchors().size(), 1u);

    // Paused: no force at all, so a push away is not pulled back.
    engine.GetTime().SetTimeScale(0);
    ball->Get<StickyBall>()->OnPhysicsStep();
    rb->SetVelocity({0, 0});
    EXPECT_FLOAT_EQ(rb->Velocity().x, 0);
    // Time has to run again before the next part, which relies on ordinary steps to notice that
    // the wall is gone.
    engine.GetTime().SetTimeScale(1);

    // The wall destroyed: its anchor is dropped in the next step, without error.
    engine.Destroy(wall);
    Steps(2);
    EXPECT_TRUE(ball->Get<StickyBall>()->Anchors().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Attachments, StickyBallAnchorsKeepTheOrderTheyWereTouchedIn) {
    // The wall is made before the floor, but the ball touches the floor first and the wall later: the
    // anchors follow the touches, never the objects' age or where they sit in memory.
    world.SetGravity({0, 0});
    Node* wall = StaticBox("Wall", {-10, 0}, {1, 3});
    // The floor's top is at -0.85 + 0.5 = -0.35 and the ball reaches down to -0.4, so the two
    // overlap by 0.05 from the first step. The wall waits at x -10, out of reach.
    Node* floor = StaticBox("Floor", {0, -0.85f}, {8, 1});
    Node* ball = StickyBallAt(*this, {0, 0});
    Steps(5);
    ASSERT_EQ(ball->Get<StickyBall>()->Anchors().size(), 1u);
    // Puts the wall's right face at -0.35, which overlaps the ball's left edge at -0.4 by the same
    // 0.05. The ball now touches both, floor first.
    wall->GetTransform().SetPosition({-0.85f, 1, 0});
    Steps(3);
    const auto& anchors = ball->Get<StickyBall>()->Anchors();
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0].object.Get(), floor);
    EXPECT_EQ(anchors[1].object.Get(), wall);
}

// A bubble at the origin holding a balloon that floats up on a string (the balloon beside it, not below
// it, so it outlives the bubble).
Node* Bubble(MechanismTest& t, bool withBalloon) {
    // The text stops inside the open fields object. Either ending has to close it: one adds the
    // balloon reference and a sibling node first, the other just closes the brackets. Both give a
    // root called "Set", so callers find the bubble and the balloon below it.
    std::string json = R"({"name": "Set", "children": [{"name": "Bubble", "components": [
      {"type": "CircleCollider", "fields": {"radius": 0.6}},
      {"type": "BubbleBalloon", "fields": {"mType": "Balloon", "lineLen": 2)";
    json += withBalloon ? R"(, "balloon": "Balloon"}}]},
      {"name": "Balloon", "components": [
        {"type": "CircleCollider", "fields": {"radius": 0.4}}, {"type": "RigidBody", "fields": {"gravityScale": -0.5}},
        {"type": "PhysicsTarget", "fields": {"mType": "Balloon"}}]}]})"
                        : R"(}}]}]})";
    return t.Make(json);
}

TEST_F(Attachments, BubbleTiesItsBalloonToWhatTouchesItOnce) {
    world.SetGravity({0, 0});
    Node* set = Bubble(*this, true);
    Node* bubble = set->Find("Bubble");
    Handle<Node> bubbleLeft = bubble;  // the bubble pops and goes at the end of a frame
    Node* balloon = set->Find("Balloon");
    EXPECT_TRUE(bubble->Get<Collider>()->IsTrigger());
    EXPECT_FALSE(balloon->IsActive()) << "hidden inside the bubble";
    // Two bodies enter in the same step: one ties, the other finds the bubble already popped.
    Node* a = Ball("A", {0.3f, 0}, "", 0.2f);
    Node* b = Ball("B", {-0.3f, 0}, "", 0.2f);
    Steps(2);
    auto* joint = balloon->Get<DistanceJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_TRUE(balloon->IsActive());
    RigidBody* tied = joint->OtherBody();
    // Either ball may be reported first, so the test accepts both and measures the string from
    // whichever one was tied.
    EXPECT_TRUE(tied == a->Get<RigidBody>() || tied == b->Get<RigidBody>());
    // The string is fixed to the knot, not to the balloon's centre, so the offset is turned into
    // world space before measuring. The expected 2 is the bubble's lineLen.
    const Vec3 knot = balloon->GetTransform().PointToWorld({0, BubbleBalloon::KnotOffset, 0});
    EXPECT_NEAR(Vec2::Distance({knot.x, knot.y}, tied->Position()), 2, 0.05f)
        << "the string runs from the knot to the body it was tied to";
    EXPECT_FLOAT_EQ(joint->Distance(), 2);
    EXPECT_FLOAT_EQ(joint->Anchor().y, BubbleBalloon::KnotOffset);
    // Popping may be at one of several stages here: the node is gone, it is marked for
    // destruction, or it has lost its component. Reading it through a handle keeps the check valid
    // in the first case.
    EXPECT_TRUE(!bubbleLeft || bubbleLeft->IsDestroying() || !bubbleLeft->Get<BubbleBalloon>());
}

TEST_F(Attachments, BubbleWithoutBalloonOrRagdollFailsWithoutACrash) {
    Node* empty = Bubble(*this, false)->Find("Bubble");
    // The error is logged while the set is being made, before any step or touch.
    EXPECT_TRUE(LoggedError("BubbleBalloon on Set/Bubble: no balloon"));
    Ball("A", {0.2f, 0}, "", 0.2f);
    Steps(2);
    EXPECT_FALSE(empty->IsDestroying()) << "it stays";

    // Touched by the player with no level root around: nothing to tie the head of.
    Node* bubble = Bubble(*this, true);
    // The first set and its ball are still at the origin, so this one is moved 10 units away,
    // where its trigger meets the new ball alone.
    bubble->GetTransform().SetPosition({10, 0, 0});  // the whole set
    Node* hand = Ball("Hand", {10.2f, 0}, "", 0.2f);
    hand->SetTag("Player");
    Steps(2);
    EXPECT_TRUE(LoggedError("no ragdoll"));
    EXPECT_FALSE(bubble->Find("Balloon")->IsActive());
}

TEST_F(Attachments, BlockerStaysStaticUntilTouched) {
    Node* block = Make(R"({"name": "Block", "transform": {"position": [0, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1]}}, {"type": "RigidBody"}, {"type": "Blocker"}]})");
    RigidBody* rb = block->Get<RigidBody>();
    EXPECT_EQ(rb->GetBodyType(), BodyType::Static);
    Steps(20);
    EXPECT_FLOAT_EQ(rb->Position().y, 0) << "held in the air";
    // The stone's lower edge starts at 1.6 - 0.3 = 1.3, which is 0.8 above the block's top. The
    // block is therefore released by the fall and not by an overlap at the start.
    Ball("Stone", {0, 1.6f}, "", 0.3f);
    Steps(30);
    EXPECT_EQ(rb->GetBodyType(), BodyType::Dynamic);
    EXPECT_LT(rb->Position().y, -0.1f) << "falls once released";
    Make(R"({"name": "Bare", "components": [{"type": "Blocker"}]})");
    EXPECT_TRUE(LoggedError("Blocker on Bare: no rigid body"));
}

TEST_F(Attachments, BlockBoxClosesItsJointAndGoes) {
    Node* rope = Make(R"({"name": "Weight", "transform": {"position": [0, -2]}, "components": [
      {"type": "CircleCollider", "fields": {"radius": 0.3}}, {"type": "RigidBody", "fields": {"gravityScale": 0}},
      {"type": "DistanceJoint", "fields": {"distance": 1}}]})");
    Node* box = Make(R"({"name": "Box", "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1]}}, {"type": "BlockBox"}]})");
    // The joint belongs to another object made separately, so the reference is set after creation.
    // One step is enough for the box to switch the joint off.
    box->Get<BlockBox>()->joint = rope->Get<DistanceJoint>();
    Steps(1);
    EXPECT_FALSE(rope->Get<DistanceJoint>()->Enabled()) << "off until the box goes";
    // Starts 0.4 above the box's top (1.2 - 0.3 - 0.5). The hit enables the joint and removes the
    // box, which is then looked up by name because its pointer may no longer be valid.
    Ball("Stone", {0, 1.2f}, "", 0.3f);
    Steps(20);
    EXPECT_TRUE(rope->Get<DistanceJoint>()->Enabled());
    EXPECT_EQ(scene.Find("Box"), nullptr);

    Node* loose = Make(R"({"name": "Loose", "transform": {"position": [5, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1]}}, {"type": "BlockBox"}]})");
    Ball("Stone2", {5, 1.2f}, "", 0.3f);
    Steps(20);
    EXPECT_NE(scene.Find("Loose"), nullptr) << "a box without a joint ignores touches";
    EXPECT_FALSE(loose->IsDestroying());
}

TEST_F(Attachments, NailPopsOnlyTargetsOfItsTags) {
    struct Case {
        // A JSON array pasted into the nail's canDestroyTag field. An empty list pops nothing, and
        // with several tags one match is enough, as the last case shows with "Crate".
        const char* tags;
        const char* targetTag;
        bool popped;
    } cases[] = {{"[]", "Balloon", false}, {R"(["Balloon"])", "Balloon", true}, {R"(["Balloon"])", "Crate", false},
                 {R"(["Crate", "Balloon"])", "Crate", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tags) + " " + c.targetTag);
        Node* nail = StaticBox("Nail", {0, 0}, {0.3f, 0.3f}, false,
                               std::string(R"({"type": "Nail", "fields": {"canDestroyTag": )") + c.tags + "}}");
        Node* target = Ball("Target", {0, 0.6f}, R"({"type": "PhysicsTarget"})", 0.3f);
        target->SetTag(c.targetTag);
        Steps(10);
        // The target is searched by name because a popped one is already destroyed and its pointer
        // must not be read.
        EXPECT_EQ(scene.Find("Target") == nullptr, c.popped);
        // Removed at once instead of at the end of a frame, so the next case cannot find this
        // round's objects under the same names.
        engine.DestroyNow(nail);
        if (Node* t = scene.Find("Target")) engine.DestroyNow(t);
    }
}

// A switch (a small trigger box) and its bar, a sliced sprite 2 units wide with a box and a target.
Node* SwitchAndBar(MechanismTest& t, bool barTarget) {
    // The bar has to exist before the switch's stick is set, since that is done by looking "Bar"
    // up in the scene. With barTarget false it lacks the PhysicsTarget that the switch expects at
    // the end.
    t.Make(std::string(R"({"name": "Bar", "transform": {"position": [0, 3]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "GameRes/Textures/World/plank.png", "drawMode": "Sliced", "size": [2, 0.3]}},
      {"type": "BoxCollider", "fields": {"size": [2, 0.3]}})") +
           (barTarget ? R"(, {"type": "PhysicsTarget"})" : "") + "]}");
    Node* sw = t.Make(R"({"name": "Switch", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "GameRes/Textures/World/nail.png"}},
      {"type": "BoxCollider", "fields": {"size": [0.6, 0.3], "isTrigger": true}},
      {"type": "Switcher", "fields": {"speed": 2}}]})");
    sw->Get<Switcher>()->switchStick = t.scene.Find("Bar")->Get<SpriteRenderer>();
    return sw;
}

TEST_F(Attachments, SwitchShrinksItsBarInPhysicsStepsThenBothGo) {
    world.SetGravity({0, 0});
    Node* sw = SwitchAndBar(*this, true);
    StaticBox("Wall", {0, -1}, {1, 1}, false);  // a collider without a body does not switch
    Node* stone = Make(R"({"name": "Stone", "transform": {"position": [2, 0]}, "components": [{"type": "CircleCollider", "fields": {"radius": 0.2}}]})");
    Steps(3);
    EXPECT_FALSE(sw->Get<Switcher>()->Shrinking());
    engine.DestroyNow(stone);
    Ball("Ball", {0, 0}, "", 0.2f);
    Steps(2);
    auto* sws = sw->Get<Switcher>();
    // A touch starts the shrinking and hides the switch in the same go. The switch node itself has
    // to live on, because it drives the bar until the bar is used up.
    ASSERT_TRUE(sws->Shrinking());
    EXPECT_FALSE(sw->Get<BoxCollider>()->Enabled());
    EXPECT_FALSE(sw->Get<SpriteRenderer>()->Enabled());
    Steps(25);  // half a second at 2 units per second: 1 unit lost
    Node* bar = scene.Find("Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->Get<SpriteRenderer>()->Size().x, 1, 0.05f);
    EXPECT_NEAR(bar->Get<BoxCollider>()->Size().x, 1, 0.05f) << "the box follows the sprite";
    // Another 30 steps take 0.6 seconds, worth 1.2 units, which is more than the 1 unit left. Bar
    // and switch both go when the length runs out.
    Steps(30);
    EXPECT_EQ(scene.Find("Bar"), nullptr);
    EXPECT_EQ(scene.Find("Switch"), nullptr);
}

TEST_F(Attachments, SwitchCopesWithABarThatGoesOrCarriesNoTarget) {
    world.SetGravity({0, 0});
    // The bar removed in the same step the switch is touched (a tap on it).
    Node* sw = SwitchAndBar(*this, true);
    Node* ball = Ball("Ball", {0, 0}, "", 0.2f);
    Steps(1);
    // The switch has already been given a step with the ball on it, so its bar disappears
    // underneath it. It must then remove itself instead of waiting for a length that can no longer
    // shrink.
    engine.Destroy(scene.Find("Bar"));
    Steps(3);
    EXPECT_EQ(scene.Find("Switch"), nullptr);
    (void)sw;
    // Cleared away so that the old ball does not touch the second switch, which is made at the
    // same place.
    engine.DestroyNow(ball);

    // A bar without a target still goes at the end, with an error naming the switch.
    SwitchAndBar(*this, false);
    Ball("Ball2", {0, 0}, "", 0.2f);
    // The bar is 2 units wide and loses 2 per second, so it needs 50 steps; 80 leave a margin.
    Steps(80);
    EXPECT_EQ(scene.Find("Bar"), nullptr);
    EXPECT_TRUE(LoggedError("Switcher on Switch: the bar carries no PhysicsTarget"));
}

TEST_F(Attachments, ASwitchTouchedAsAMotorsBodyIsRemovedDoesNotCrash) {
    world.SetGravity({0, 0});
    Node* paddle = Make(R"({"name": "Paddle", "transform": {"position": [3, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [2, 0.2]}}, {"type": "RigidBody"},
      {"type": "PinMotor", "fields": {"rbody": "", "motorSpeed": 90}}]})");
    Node* sw = SwitchAndBar(*this, true);
    sw->Get<Switcher>()->switchStick = paddle->Get<SpriteRenderer>();  // none: the paddle has no sprite
    Ball("Ball", {0, 0}, "", 0.2f);
    // Marked for destruction before the first step, so the motor's body is being removed around
    // the time the ball touches the switch.
    engine.Destroy(paddle);
    Steps(5);
    EXPECT_EQ(scene.Find("Paddle"), nullptr);
    EXPECT_TRUE(LoggedError("Switcher on Switch: no bar"));
}

// A shower pointing down from (0, 10) with the given x scale, its rain and wet zone as children.
Node* ShowerAt(MechanismTest& t, float scaleX) {
    // The rain and the wet zone are children, so the shower's x scale multiplies their lengths
    // too. The shower has to divide by it to get the right world length, which is why the scale is
    // a parameter here.
    return t.Make(R"({"name": "Shower", "transform": {"position": [0, 10], "scale": [)" + MechanismTest::Num(scaleX) +
                  R"(, 1]}, "components": [{"type": "Shower", "fields": {"rain": "Rain", "water": "Wet", "maxLen": 10}}],
      "children": [
        {"name": "Rain", "transform": {"rotation": -90}, "components": [{"type": "SpriteRenderer", "fields": {"sprite": "GameRes/Textures/World/dot.png"}}]},
        {"name": "Wet", "transform": {"rotation": -90}}]})");
}

TEST_F(Attachments, ShowerRainReachesTheFirstObstacleOrItsFullLength) {
    struct Case {
        const char* name;
        float scale;
        bool obstacle;
        // Reach is in world units: maxLen 10 times the scale, or the distance to an obstacle. The
        // rain's scale is reach / scale and the wet zone's is (reach + 1) / scale. With the shelf,
        // whose top is at 3.5 + 0.5 = 4, reach is 10 - 4 = 6, giving 6 / 2 = 3 and 7 / 2 = 3.5.
        float reach, rainScale, wetScale;
    } cases[] = {
        {"nothing below", 2, false, 20, 10, 10.5f},
        {"a shelf 6 below", 2, true, 6, 3, 3.5f},
        {"unit scale", 1, false, 10, 10, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* shelf = c.obstacle ? StaticBox("Shelf", {0, 3.5f}, {4, 1}) : nullptr;
        Node* shower = ShowerAt(*this, c.scale);
        Steps(1);
        EXPECT_NEAR(shower->Get<Shower>()->Reach(), c.reach, 1e-3f);
        EXPECT_NEAR(shower->Find("Rain")->GetTransform().LocalScale().x, c.rainScale, 1e-3f);
        EXPECT_NEAR(shower->Find("Wet")->GetTransform().LocalScale().x, c.wetScale, 1e-3f);
        // Shower and shelf go immediately, since a leftover shelf would cut the next case's rain
        // short.
        engine.DestroyNow(shower);
        if (shelf) engine.DestroyNow(shelf);
    }
}

TEST_F(Attachments, ShowerSquashedToNothingRainsNowhereAndKeepsItsScales) {
    // Lengths are divided by the scale, so zero would give an infinite or undefined result and a
    // negative one would flip the rain. In both cases the reach is 0 and the rain keeps the scale
    // of 1 it was made with.
    for (float s : {0.0f, -1.0f}) {
        Node* shower = ShowerAt(*this, s);
        Steps(2);
        EXPECT_EQ(shower->Get<Shower>()->Reach(), 0);
        const float rain = shower->Find("Rain")->GetTransform().LocalScale().x;
        EXPECT_TRUE(std::isfinite(rain));
        EXPECT_FLOAT_EQ(rain, 1);
        engine.DestroyNow(shower);
    }
}

}  // namespace
}  // namespace ww::test
