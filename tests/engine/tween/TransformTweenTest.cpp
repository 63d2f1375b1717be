// Transform shortcuts, rotate modes and path tweens.
#include "TweenTestSupport.h"

namespace ww::test {
namespace {

// Node names need not be unique across tests, since each test gets its own engine and its own
// scene through the fixture.
class TransformTweens : public TweenFixture {
protected:
    Node* Make(const char* name, Node* parent = nullptr) {
        return scene.CreateObject(name, parent);
    }
    // The base fixture is constructed first, so engine already exists when this initialiser runs.
    Scene& scene = engine.CreateScene("Level");
};

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(TransformTweens, MovesInWorldAndLocalSpaceAndScales) {
    Node* parent = Make("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    Node* child = Make("Child", parent);
    Transform& t = child->GetTransform();

    // The parent sits at x = 10 with scale 2, so the child starts at world (10, 0, 0). Half way to
    // (14, 4, 0) is (12, 2, 0), and in local space that is ((12 - 10) / 2, 2 / 2) = (1, 1).
    TweenRef move = tweens.Move(t, {14, 4, 0}, 1).Easing(Ease::Linear);
    EXPECT_EQ(tweens.ActiveCount(child), 1u);  // targets the node
    Step(0.5f);
    ExpectNear(t.Position(), {12, 2, 0}, "world, half way");
    ExpectNear(t.LocalPosition(), {1, 1, 0}, "local of the same point");
    Step(0.5f);
    EXPECT_FALSE(move.IsActive());

    // Three tweens share one transform, so each axis tween must leave the other axis alone. They
    // start from local x = 2, world y = 4 and scale 1, and half way they should read 1, 2 and 2.
    tweens.MoveLocalX(t, 0, 1).Easing(Ease::Linear);
    tweens.MoveY(t, 0, 1).Easing(Ease::Linear);
    tweens.Scale(t, 3, 1).Easing(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(t.LocalPosition().x, 1, 1e-5f);
    EXPECT_NEAR(t.Position().y, 2, 1e-5f);
    ExpectNear(t.LocalScale(), {2, 2, 2}, "uniform scale");
    Step(0.5f);
    ExpectNear(t.Position(), {10, 0, 0}, "both axes home");

    // From local (0, 0, 0) the offset gives local (1, 1, 0), which is world (10 + 2, 2, 0).
    tweens.MoveLocal(t, {1, 1, 0}, 1).Relative().Easing(Ease::Linear);
    Step(1);
    ExpectNear(t.Position(), {12, 2, 0}, "a local offset, doubled by the parent's scale");
    // World x goes from 12 to 14, and (14 - 10) / 2 gives local x = 2. The child's own scale of 3
    // plays no part in its position.
    tweens.MoveX(t, 2, 1).Relative().Easing(Ease::Linear);
    Step(1);
    ExpectNear(t.LocalPosition(), {2, 1, 0}, "a world offset, halved in local space");
}

struct RotateCase {
    const char* name;
    TurnMode mode;
    float startZ;
    Vec3 end;
    bool relative;
    float time;       // of a 1 s linear tween
    float expectedZ;  // ZAngle, (-180, 180]
};

TEST_F(TransformTweens, RotateModes) {
    const RotateCase cases[] = {
        {"fast takes the short way", TurnMode::Shortest, 0, {0, 0, 270}, false, 0.5f, -45},
        {"fast: -360 is no turn at all", TurnMode::Shortest, 0, {0, 0, -360}, false, 0.5f, 0},
        {"beyond 360: a full clockwise turn", TurnMode::FullAngles, 0, {0, 0, -360}, false, 0.25f, -90},
        {"beyond 360: half way round", TurnMode::FullAngles, 0, {0, 0, -360}, false, 0.5f, 180},
        {"beyond 360: three quarters", TurnMode::FullAngles, 0, {0, 0, -360}, false, 0.75f, 90},
        {"beyond 360, relative", TurnMode::FullAngles, 90, {0, 0, 720}, true, 0.25f, -90},
        {"local axis add", TurnMode::AddLocal, 30, {0, 0, 720}, false, 0.25f, -150},
    };
    // Shortest treats 270 as -90, so half way is -45. FullAngles keeps the whole amount: 90 + 720
    // / 4 = 270, which reads as -90. AddLocal counts from the start angle without Relative: 30 +
    // 180 = 210, which reads as -150.
    for (const RotateCase& c : cases) {
        Node* go = Make(c.name);
        Transform& t = go->GetTransform();
        t.SetLocalEulerAngles({0, 0, c.startZ});
        tweens.RotateLocal(t, c.end, 1, c.mode).Relative(c.relative).Easing(Ease::Linear);
        Step(c.time);
        // The difference is wrapped rather than the angle, so that a reading of -180 matches an
        // expected 180.
        EXPECT_NEAR(WrapDegrees(t.LocalRotation().ZAngle() - c.expectedZ), 0, 1e-2f) << c.name;
        // Each case stops before its 1 s is over, so its tween is still running and would be moved
        // by the next case's Step.
        tweens.KillAll();
    }
}

TEST_F(TransformTweens, EndlessAccumulateSpinAddsUpTurnAfterTurn) {
    // Gears: a relative turn repeated incrementally, so speeds that are not whole turns keep going.
    Node* gear = Make("Gear");
    Transform& t = gear->GetTransform();
    tweens.Rotate(t, {0, 0, -90}, 0.5f, TurnMode::FullAngles)
        .Relative()
        .Easing(Ease::Linear)
        .Repeat(-1, RepeatMode::Accumulate);
    Step(0.25f, 3);  // 1.5 loops: -135
    EXPECT_NEAR(t.Rotation().ZAngle(), -135, 1e-2f);
    // Each step is half a loop, 45 degrees. The total is -135 - 180045 = -180180, or 500 full
    // turns and a half. The angle lies on the seam between 180 and -180, hence the wrapped
    // difference below.
    Step(0.25f, 4001);  // long enough for the angle sum to wrap many times over
    EXPECT_NEAR(WrapDegrees(t.Rotation().ZAngle() - (-135 - 4001 * 45.0f)), 0, 1e-2f);
}

TEST_F(TransformTweens, PathMovesByLength) {
    Vec3 p{0, 0, 0};
    // Every path here lasts 7 s and begins at the current p, which is not among the points passed
    // in.
    auto path = [&](std::vector<Vec3> points, PathOptions o = {}) {
        return tweens.Path([&] { return p; }, [&](Vec3 v) { p = v; }, std::move(points), 7, o)
            .Easing(Ease::Linear);
    };
    // The legs are 3 and 4 units long, so linear easing covers one unit per second. After 5 s the
    // point has used up the first leg and 2 units of the second.
    path({{3, 0, 0}, {3, 4, 0}});
    Step(0.5f, 3);
    ExpectNear(p, {1.5f, 0, 0}, "on the first leg");
    Step(0.5f, 7);
    ExpectNear(p, {3, 2, 0}, "two units up the 4-unit leg");
    Step(0.5f, 4);
    ExpectNear(p, {3, 4, 0}, "end");

    p = {0, 0, 0};
    PathOptions closed;
    closed.closed = true;
    // This second Easing call replaces the Linear set inside the helper. InQuad at half time gives
    // 0.25, and a quarter of 4 units ends on the first corner.
    path({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, closed).Easing(Ease::InQuad);
    Step(0.5f, 7);  // half the time, a quarter of the square's 4 units
    ExpectNear(p, {1, 0, 0}, "eased along the closed square");
    Step(0.5f, 7);
    ExpectNear(p, {0, 0, 0}, "back at the start");

    p = {1, 1, 0};
    // The waypoint is an offset from the start: (1, 1, 0) + (2, 0, 0).
    path({{2, 0, 0}}).Relative();
    Step(7);
    ExpectNear(p, {3, 1, 0}, "relative waypoints");
}

TEST_F(TransformTweens, CurvedPathPassesThroughItsWaypoints) {
    Vec3 p{0, 0, 0};
    PathOptions curve;
    curve.type = PathType::CatmullRom;
    curve.resolution = 20;
    tweens.Path([&] { return p; }, [&](Vec3 v) { p = v; }, {{1, 1, 0}, {2, 0, 0}}, 1, curve)
        .Easing(Ease::Linear);
    // Starts far above any distance on this curve, so the first sample replaces it.
    float closest = 1e9f;
    Vec3 last = p;
    float longestJump = 0;
    for (int i = 0; i < 64; ++i) {
        // 1/64 is a binary fraction, so 64 steps add up to exactly 1 s and the last sample is the
        // end point. The average step is about 3.2 / 64 = 0.05 units, which leaves some sample
        // well within 0.05 of the waypoint.
        Step(1.0f / 64);
        closest = std::min(closest, Vec3::Distance(p, {1, 1, 0}));
        longestJump = std::max(longestJump, Vec3::Distance(p, last));
        last = p;
    }
    ExpectNear(p, {2, 0, 0}, "end");
    EXPECT_LT(closest, 0.05f);
    EXPECT_LT(longestJump, 0.06f);  // even speed along the curve: about 3.2 units in 64 steps
}

}  // namespace
}  // namespace ww::test
