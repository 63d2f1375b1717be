// Fans, belts, motors, sliders, catapult parts and pipes.
#include <cmath>

#include "game/mechanisms/MechanismFixture.h"
#include "engine/SpriteRenderer.h"
#include "engine/physics/AreaEffector.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/SurfaceEffector.h"
#include "level/mechanisms/Catapult.h"
#include "level/mechanisms/CatapultBlocker.h"
#include "level/mechanisms/Conveyer.h"
#include "level/mechanisms/DestroyCallbacker.h"
#include "level/mechanisms/Fan.h"
#include "level/mechanisms/FanAirflow.h"
#include "level/mechanisms/PinMotor.h"
#include "level/mechanisms/Pipe.h"
#include "level/mechanisms/SliderMotor.h"

namespace ww::test {
namespace {

using Powered = MechanismTest;

// A fan with its wind area in a child; optionally linked to a crate that must go first.
std::string FanJson(bool rotor, bool linked) {
    // The fan's force of 12 differs on purpose from the 3 in the wind's effector, so a test can
    // tell which of them is in effect. The crate is always built, but the fan waits for it only
    // when linked.
    std::string fan = R"({"name": "Fan", "components": [{"type": "Fan", "fields": {"force": 12)";
    if (rotor) fan += R"(, "fan": "Rotor")";
    if (linked) fan += R"(, "destroyCb": "Crate")";
    fan += R"(}}], "children": [
      {"name": "Wind", "components": [
        {"type": "BoxCollider", "fields": {"size": [2, 6], "isTrigger": true, "effectorShape": true}},
        {"type": "AreaEffector", "fields": {"forceAngle": 90, "forceMagnitude": 3}}]},
      {"name": "Rotor"},
      {"name": "Crate", "components": [{"type": "DestroyCallbacker"}]}]})";
    return fan;
}

// Whether the fan blows is read from the active state of the Wind child. The steps between the
// actions matter, since the fan needs one to start and each destruction needs one to take effect.
TEST_F(Powered, FanBlowsOnlyOnceItsLinkedObjectIsGone) {
    struct Case {
        const char* name;
        bool linked;
        bool destroyCrate;
        bool destroyFanFirst;
        bool blowing;
    } cases[] = {
        {"unlinked blows at once", false, false, false, true},
        {"linked waits", true, false, false, false},
        {"linked starts when the crate goes", true, true, false, true},
        {"fan gone first: the late notice does nothing", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* root = Make(FanJson(true, c.linked));
        auto* fan = root->Get<Fan>();
        Steps(1);
        if (c.destroyFanFirst) {
            // Only the fan component is destroyed; its node and children stay, so the crate can
            // still be found and removed afterwards.
            engine.Destroy(fan);
            Steps(1);
            // A callback left on the crate would reach for a fan that no longer exists when the
            // crate goes.
            EXPECT_FALSE(root->Find("Crate")->Get<DestroyCallbacker>()->onDestroyCb) << "the link is cleared";
        }
        if (c.destroyCrate) engine.Destroy(root->Find("Crate"));
        Steps(1);
        EXPECT_EQ(root->Find("Wind")->IsActive(), c.blowing);
        if (!c.destroyFanFirst) {
            // The air shows exactly while the fan blows.
            auto* air = root->Find("Wind")->Get<FanAirflow>();
            ASSERT_NE(air, nullptr);
            std::vector<FanAirflow::Streak> streaks;
            // The airflow component is there even while the fan waits, so an idle fan must give an
            // empty list.
            air->Streaks(1.0, streaks);
            EXPECT_EQ(!streaks.empty(), c.blowing);
        }
        // The whole fan goes at once, so the next case starts with an empty scene.
        engine.DestroyNow(root);
    }
}

TEST_F(Powered, FanAirRunsInsideItsTurnedAreaAlongTheForce) {
    Node* root = Make(FanJson(true, false));
    root->GetTransform().SetPosition({3, 1, 0});
    // The effector pushes at 90 degrees, straight up, so a turn of -90 makes the flow point along
    // +x.
    root->GetTransform().SetEulerAngles({0, 0, -90});  // blowing to the right, as a fan on a left wall
    Steps(1);
    auto* air = root->Find("Wind")->Get<FanAirflow>();
    ASSERT_NE(air, nullptr);
    EXPECT_NEAR(air->Flow().x, 1, 1e-4f);
    std::vector<FanAirflow::Streak> now, later;
    air->Streaks(2.0, now);
    // Streaks are worked out from the time passed in, so two calls without a step between them
    // give the same streaks 0.02 s apart, and index i means the same streak in both lists.
    air->Streaks(2.02, later);
    ASSERT_EQ(now.size(), later.size());
    ASSERT_GE(now.size(), static_cast<size_t>(FanAirflow::kMinStreaks));
    int forward = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        // The 2 x 6 area turned: 6 units across x from 0 to 6, 2 units across y around 1.
        EXPECT_GE(now[i].centre.x, -1e-3f);
        EXPECT_LE(now[i].centre.x, 6 + 1e-3f);
        EXPECT_LE(std::fabs(now[i].centre.y - 1), 1.0f);
        EXPECT_GE(now[i].alpha, 0.0f);
        EXPECT_NEAR(later[i].centre.y, now[i].centre.y, 1e-4f) << "a streak keeps its lane";
        // A streak that reaches the end of the area starts again at the near side and so appears
        // to jump back. One such jump is allowed in this short interval.
        if (later[i].centre.x > now[i].centre.x) ++forward;
    }
    EXPECT_GE(forward, static_cast<int>(now.size()) - 1) << "all but one wrapping streak move downwind";
}

// With a rotor named, the fan writes its own force over the effector's; without one the 3 from the
// prefab remains.
TEST_F(Powered, FanRotorTurnsClockwiseAndSetsTheForceOnlyWithARotor) {
    Node* with = Make(FanJson(true, false));
    Node* without = Make(FanJson(false, false));
    Steps(25);  // 0.5 s: the rotor turns from the first frame
    EXPECT_FLOAT_EQ(with->Find("Wind")->Get<AreaEffector>()->ForceMagnitude(), 12);
    EXPECT_FLOAT_EQ(without->Find("Wind")->Get<AreaEffector>()->ForceMagnitude(), 3) << "the asset's value stays";
    const float z = with->Find("Rotor")->GetTransform().LocalEulerAngles().z;
    // Half a turn may be reported as 180 or -180, hence the absolute value. It takes 7.2 degrees
    // in each of the 25 steps, so a tolerance of 4 does not hide a missed step.
    EXPECT_NEAR(std::fabs(z), 180, 4) << "half a turn in half the rotor's period";
}

TEST_F(Powered, FanWindLiftsABodyInsideItsArea) {
    // Without gravity the wind is the only push, so any upward speed comes from the fan.
    world.SetGravity({0, 0});
    Make(FanJson(true, false));
    RigidBody* leaf = Ball("Leaf", {0, 0}, "", 0.2f)->Get<RigidBody>();
    Steps(30);
    EXPECT_GT(leaf->Velocity().y, 1);
}

// The belt's sprite is 6 by 0.5 while its collider starts as 1 by 1, so a correct collider can
// only have been sized from the sprite.
std::string BeltJson(float speed) {
    return R"({"name": "Belt", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "GameRes/Textures/World/conveyor.png", "drawMode": "Tiled", "size": [6, 0.5]}},
      {"type": "CapsuleCollider", "fields": {"size": [1, 1], "direction": "Horizontal", "effectorShape": true}},
      {"type": "SurfaceEffector", "fields": {"forceScale": 1}},
      {"type": "Conveyer", "fields": {"speed": )" +
           std::to_string(speed) + R"(, "gears": ["GearL", "GearR"]}}],
      "children": [{"name": "GearL"}, {"name": "GearR"}]})";
}

// No step runs before the checks, so the layout must be finished while the belt is being built.
// The gears sit at half the sprite's width, 6 / 2 = 3, either side; the collider ends one unit
// longer than the sprite and just as high.
TEST_F(Powered, ConveyorPlacesItsGearsAndColliderFromTheBelt) {
    Node* belt = Make(BeltJson(5));
    EXPECT_FLOAT_EQ(belt->Find("GearL")->GetTransform().LocalPosition().x, -3);
    EXPECT_FLOAT_EQ(belt->Find("GearR")->GetTransform().LocalPosition().x, 3);
    const Vec2 size = belt->Get<CapsuleCollider>()->Size();
    EXPECT_FLOAT_EQ(size.x, 7);
    EXPECT_FLOAT_EQ(size.y, 0.5f);
}

TEST_F(Powered, ConveyorSpeedMovesBodiesAndTurnsGears) {
    struct Case {
        float speed;
        bool moves;
    } cases[] = {{5, true}, {-3, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Node* belt = Make(BeltJson(c.speed));
        // The belt is 0.5 high, so its top is at 0.25; a ball of radius 0.5 centred at 0.75 starts
        // resting on it.
        Node* box = Ball("Box", {0, 0.75f});
        // 60 steps, or 1.2 s, give the belt time to bring the ball up to its speed.
        Steps(60);
        const float vx = box->Get<RigidBody>()->Velocity().x;
        const float gear = belt->Find("GearL")->GetTransform().EulerAngles().z;
        if (c.moves) {
            // The speed is compared with its sign, so the -3 case also checks the direction.
            EXPECT_NEAR(vx, c.speed, 0.5f);
            // The remainder folds the angle into -180 to 180, so an angle just short of 360 counts
            // as barely turned.
            EXPECT_GT(std::fabs(std::remainder(gear, 360.0f)), 1) << "the gear turned";
        } else {
            EXPECT_NEAR(vx, 0, 1e-3f);
            EXPECT_NEAR(gear, 0, 1e-3f);
        }
        // Both go before the next case, or the new belt and ball would be built on top of the old
        // ones.
        engine.DestroyNow(belt);
        engine.DestroyNow(box);
    }
}

TEST_F(Powered, PinMotorTurnsItsKinematicBodyInPhysicsSteps) {
    Node* bar = Make(R"({"name": "Bar", "components": [
      {"type": "BoxCollider", "fields": {"size": [3, 0.3]}}, {"type": "RigidBody"},
      {"type": "PinMotor", "fields": {"rbody": "", "motorSpeed": -45}}]})");
    Node* idle = Make(R"({"name": "Idle", "components": [{"type": "PinMotor"}]})");
    RigidBody* rb = bar->Get<RigidBody>();
    // The prefab asks for a plain rigid body, so it is the motor that makes it kinematic.
    EXPECT_EQ(rb->GetBodyType(), BodyType::Kinematic);
    // 50 steps of 0.02 s make the second and one more is spare. A step turns the bar 0.9 degrees,
    // so the tolerance of 1.5 allows for being one step off.
    Steps(51);
    EXPECT_NEAR(rb->Rotation(), -45, 1.5f) << "one second at -45 degrees per second";
    engine.Destroy(bar);
    Steps(2);  // a motor whose body went, and one that never had one, do nothing
    EXPECT_NE(idle->Get<PinMotor>(), nullptr);
}

TEST_F(Powered, SliderGoesToItsPointAndBack) {
    Node* s = Make(R"({"name": "Slider", "transform": {"position": [0, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [2, 0.3]}},
      {"type": "SliderMotor", "fields": {"spendTime": 1, "targetPoint": [4, 0], "m_MoveEase": "Linear"}}]})");
    Steps(1);
    RigidBody* rb = s->Get<RigidBody>();
    ASSERT_NE(rb, nullptr) << "a body is added when missing";
    EXPECT_EQ(rb->GetBodyType(), BodyType::Kinematic);
    Steps(25);  // within two steps of motion (see SliderPathModes)
    // A leg of 4 units takes 1 s, or 50 steps, so 25 steps reach x = 2, 25 more reach 4 and
    // another 50 bring it back to 0. Two steps of motion are 0.16 units, inside the tolerance.
    EXPECT_NEAR(rb->Position().x, 2, 0.2f);
    Steps(25);
    EXPECT_NEAR(rb->Position().x, 4, 0.2f);
    Steps(50);
    EXPECT_NEAR(rb->Position().x, 0, 0.2f);
}

// The slider's start is the first point of the path, followed by the children. The closed loop is
// 8 units long, so each quarter is a full side and the last one ends at the start. The open path
// is 6 units long, so a quarter is 1.5: (1.5, 0), then round the corner to (2, 1), then (1.5, 2),
// then (0, 2).
TEST_F(Powered, SliderPathModes) {
    struct Case {
        const char* name;
        bool loop;
        int children;
        // Positions at 1/4, 2/4, 3/4 and the end of the first leg (linear ease, square of side 2).
        Vec2 at[4];
    } cases[] = {
        {"no children: stays", false, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"closed loop round four corners", true, 3, {{2, 0}, {2, 2}, {0, 2}, {0, 0}}},
        {"there and back", false, 3, {{1.5f, 0}, {2, 1}, {1.5f, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string kids;
        const char* corners[] = {R"({"name": "P1", "transform": {"position": [2, 0]}})",
                                 R"({"name": "P2", "transform": {"position": [2, 2]}})",
                                 R"({"name": "P3", "transform": {"position": [0, 2]}})"};
        for (int i = 0; i < c.children; ++i)
            kids += (i ? ", " : "") + std::string(corners[i]);
        // The path points hang under the slider and travel with it, so the expected positions hold
        // only if the path is fixed from where the points stood at the start.
        Node* s = Make(R"({"name": "Slider", "components": [
          {"type": "BoxCollider", "fields": {"size": [0.5, 0.5]}},
          {"type": "SliderMotor", "fields": {"spendTime": 2, "usePath": true, "m_MoveEase": "Linear", "pathLoop": )" +
                       std::string(c.loop ? "true" : "false") + R"(, "pathRoot": "Path"}}],
          "children": [{"name": "Path", "children": [)" + kids + "]}]}");
        Steps(1);
        RigidBody* rb = s->Get<RigidBody>();
        for (int q = 0; q < 4; ++q) {
            // A leg of 2 s is 100 steps, so 25 steps are one quarter.
            Steps(25);
            // Within two steps of motion: the path starts one step after the first frame and each move
            // lands at the end of the step after it was asked for.
            EXPECT_NEAR(rb->Position().x, c.at[q].x, 0.25f) << "quarter " << q + 1;
            EXPECT_NEAR(rb->Position().y, c.at[q].y, 0.25f) << "quarter " << q + 1;
        }
        engine.DestroyNow(s);
    }
}

TEST_F(Powered, CatapultPartsSetTheirAnglesOnStartAndWhenTheBlockerGoes) {
    // Gravity is off for both bodies and the block stands 5 units above the arm, so only the parts
    // themselves change the angles.
    Node* arm = Make(R"({"name": "Arm", "components": [
      {"type": "BoxCollider", "fields": {"size": [3, 0.3]}}, {"type": "RigidBody", "fields": {"gravityScale": 0}},
      {"type": "Catapult", "fields": {"fixedAngle": 30}}]})");
    Node* block = Make(R"({"name": "Block", "transform": {"position": [0, 5]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [0.5, 0.5]}}, {"type": "RigidBody", "fields": {"gravityScale": 0}},
      {"type": "FixedJoint"}, {"type": "CatapultBlocker", "fields": {"fixedAngle": -60, "fixJoint": ""}}]})");
    Steps(1);
    EXPECT_NEAR(arm->Get<RigidBody>()->Rotation(), 30, 1e-3f);
    RigidBody* held = block->Get<RigidBody>();
    EXPECT_NEAR(held->Rotation(), -60, 1e-3f);
    held->SetRotation(10);
    // The hook is called directly and the block is not destroyed, so its body is still there to be
    // read. The turn to 10 beforehand shows that the angle is set afresh and is not just left over
    // from the start.
    block->Get<CatapultBlocker>()->OnDestroy();
    EXPECT_NEAR(held->Rotation(), -60, 1e-3f);
    // A blocker without a fixed joint must report that by node name in the error log, which the
    // fixture collects.
    Make(R"({"name": "Loose", "components": [{"type": "CatapultBlocker"}]})");
    Steps(1);
    EXPECT_TRUE(LoggedError("CatapultBlocker on Loose: no fixed joint"));
}

// Two pipes: In sends to Out. Out's own exit is optional.
struct PipePair {
    // Both pointers refer to components owned by the scene and are good only until their nodes are
    // destroyed.
    Pipe* in;
    Pipe* out;
};

class Pipes : public MechanismTest {
protected:
    PipePair MakePipes(bool inHasExit, bool swap, Vec2 outDir, bool outHasExit = false) {
        // The velocity factors are given to the exit pipe and the swap flag to the entrance, so a
        // transfer has to combine settings from both. The pipes are 10 units apart, far enough for
        // a position to tell which one the ball is at.
        Node* out = StaticBox("Out", {10, 0}, {1, 1}, true,
                              R"({"type": "Pipe", "fields": {"piPeDir": [)" + Num(outDir.x) + ", " + Num(outDir.y) +
                                  "]" + (outHasExit ? R"(, "exitPipe": "")" : "") + "}}");
        Node* in = StaticBox("In", {0, 0}, {1, 1}, true, R"({"type": "Pipe", "fields": {"swapVxy": )" +
                                                               std::string(swap ? "true" : "false") + "}}");
        // The link is set on the component after both pipes are built, before any step can find an
        // overlap.
        if (inHasExit) in->Get<Pipe>()->exitPipe = out->Get<Pipe>();
        return {in->Get<Pipe>(), out->Get<Pipe>()};
    }
    Node* Traveller(const std::string& name, Vec2 at, Vec2 v) {
        Node* n = Ball(name, at, R"({"type": "PhysicsTarget"})", 0.2f);
        n->Get<RigidBody>()->SetVelocity(v);
        // Without gravity the velocity changes only through a pipe, so it can be compared exactly.
        n->Get<RigidBody>()->SetGravityScale(0);
        return n;
    }
};

// The ball enters with (2, 1). Factors (-1, 2) give (-2, 2). With the swap it first becomes (1,
// 2), and factors (1, -1) then give (1, -2); multiplying before swapping would give (-1, 2)
// instead.
TEST_F(Pipes, TransferMovesTheTargetAndTurnsItsVelocity) {
    struct Case {
        const char* name;
        bool exit;
        bool swap;
        Vec2 dir;
        bool moved;
        Vec2 v;
    } cases[] = {
        {"no exit: never transfers", false, false, {1, 1}, false, {2, 1}},
        {"factors of the exit", true, false, {-1, 2}, true, {-2, 2}},
        {"swapped, then the factors", true, true, {1, -1}, true, {1, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PipePair p = MakePipes(c.exit, c.swap, c.dir);
        // At x = -0.2 the ball already overlaps the entrance, which reaches from -0.5 to 0.5.
        Node* ball = Traveller("Ball", {-0.2f, 0}, {2, 1});
        Steps(2);  // the overlap is found in the first step
        Vec2 at = ball->Get<RigidBody>()->Position();
        EXPECT_EQ(at.x > 5, c.moved);
        Vec2 v = ball->Get<RigidBody>()->Velocity();
        EXPECT_NEAR(v.x, c.v.x, 1e-3f);
        EXPECT_NEAR(v.y, c.v.y, 1e-3f);
        if (c.moved) {
            // The exit lists the name of what arrives, which is what keeps it from sending the
            // ball on at once.
            EXPECT_TRUE(p.out->Holds("Ball"));
        }
        for (Node* n : {ball, p.in->GetNode(), p.out->GetNode()})
            engine.DestroyNow(n);
    }
}

TEST_F(Pipes, ANameListedAtTheExitIsNotSentOnUntilItLeaves) {
    PipePair p = MakePipes(true, false, {1, 1}, true);  // Out sends on to itself when it may
    // The exits now point at each other, so without the name list the ball would be sent back as
    // soon as it arrived. It has no speed, so it cannot drift out of the trigger either.
    p.out->exitPipe = p.in;
    Node* ball = Traveller("Ball", {-0.2f, 0}, {0, 0});
    Steps(3);
    EXPECT_GT(ball->Get<RigidBody>()->Position().x, 5) << "arrived at Out and stays there";
    EXPECT_TRUE(p.out->Holds("Ball"));
    // Two targets of one name share the entry; leaving removes it.
    p.out->AddTransferTarget("Ball");
    // Adding a name that is already listed leaves a single entry.
    EXPECT_EQ(p.out->nameList.size(), 1u);
    // Five units up is well outside the 1 by 1 trigger, and the following steps let the pipe
    // notice that the ball has left.
    ball->Get<RigidBody>()->SetPosition({10, 5});
    Steps(2);
    EXPECT_FALSE(p.out->Holds("Ball"));
}

}  // namespace
}  // namespace ww::test
