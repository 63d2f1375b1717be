// Values over time: types, delay, relative and from, loops.
#include <cmath>

#include "TweenTestSupport.h"

namespace ww::test {
namespace {

using TweenValues = TweenFixture;

TEST_F(TweenValues, EachValueTypeInterpolates) {
    Vec2 v2{0, 0};
    Vec3 v3{1, 1, 1};
    Color c = Color::Black();
    // Starts as no rotation, so half way to 90 degrees reads 45.
    Quat q;
    tweens.To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, -2}, 1).Easing(Ease::Linear);
    tweens.To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, 5, -1}, 1).Easing(Ease::Linear);
    tweens.To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 1).Easing(Ease::Linear);
    tweens.To([&] { return q; }, [&](Quat v) { q = v; }, Quat::Euler(0, 0, 90), 1).Easing(Ease::Linear);
    // Two quarter steps reach the middle of every tween. For v3 that is (1 + 3) / 2, (1 + 5) / 2
    // and (1 - 1) / 2, and the colour's alpha falls from 1 to 0.5.
    Step(0.25f, 2);
    EXPECT_EQ(v2, (Vec2{2, -1}));
    EXPECT_EQ(v3, (Vec3{2, 3, 0}));
    EXPECT_NEAR(c.g, 0.25f, 1e-6f);
    EXPECT_NEAR(c.a, 0.5f, 1e-6f);
    EXPECT_NEAR(q.ZAngle(), 45.0f, 1e-3f);
    Step(0.5f);
    EXPECT_EQ(v2, (Vec2{4, -2}));
    EXPECT_NEAR(q.ZAngle(), 90.0f, 1e-3f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenValues, DefaultEaseIsOutQuad) {
    float x = 0;
    // Calls To directly because the FloatTo helper sets Linear. OutQuad at half time gives 1 - 0.5
    // * 0.5 = 0.75.
    tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenValues, StartValueIsReadWhenTheDelayHasPassed) {
    float x = 0;
    int reads = 0;
    tweens
        .To(
            [&] {
                // Counts the reads, to show that the start is taken once and then kept.
                ++reads;
                return x;
            },
            [&](float v) { x = v; }, 10.0f, 1)
        .Easing(Ease::Linear)
        .Delay(0.5f);
    Step(0.25f);
    EXPECT_EQ(reads, 0);
    x = 6;  // moved by someone else during the delay
    // The delay ends exactly here, so the start is read as 6 and no play time has passed. Half a
    // second later x is half way from 6 to 10.
    Step(0.25f);
    EXPECT_EQ(reads, 1);
    EXPECT_FLOAT_EQ(x, 6);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 8);
    EXPECT_EQ(reads, 1);
}

TEST_F(TweenValues, RelativeEndIsAnOffsetFromTheStart) {
    float x = 5;
    // The end becomes 5 + 3 = 8, so half way is 6.5.
    FloatTo(x, 3, 1).Relative();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 6.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 8);
}

TEST_F(TweenValues, FromShowsTheEndValueAtOnceAndPlaysBack) {
    float x = 5;
    // From swaps the ends: x plays from the given 0 back to the 5 it held. The first step only
    // uses up the delay, so x leaves 0 with the second.
    FloatTo(x, 0, 1).Delay(0.5f).From();
    EXPECT_FLOAT_EQ(x, 0);  // before any advance: a fade-in is invisible during its delay
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5);

    float y = 5;
    // The offset applies to the value shown first: 5 + 2 = 7, and the tween then returns to 5.
    FloatTo(y, 2, 1).Relative().From();
    EXPECT_FLOAT_EQ(y, 7);
    Step(1);
    EXPECT_FLOAT_EQ(y, 5);
}

// Where a three-loop tween should stand after the given time. Times must be multiples of 0.25,
// since the test turns them into a whole number of quarter steps.
struct LoopCase {
    RepeatMode type;
    float time;
    float expected;
};

TEST_F(TweenValues, LoopsOfEachType) {
    // 0 -> 10 in 1 s, linear, three loops.
    const LoopCase cases[] = {
        {RepeatMode::Restart, 0.5f, 5},          {RepeatMode::Restart, 1.25f, 2.5f},
        {RepeatMode::Restart, 2.75f, 7.5f},      {RepeatMode::Restart, 3.5f, 10},
        {RepeatMode::PingPong, 0.75f, 7.5f},         {RepeatMode::PingPong, 1.25f, 7.5f},
        {RepeatMode::PingPong, 2.25f, 2.5f},         {RepeatMode::PingPong, 3.5f, 10},
        {RepeatMode::Accumulate, 1.25f, 12.5f}, {RepeatMode::Accumulate, 2.5f, 25},
        {RepeatMode::Accumulate, 3.5f, 30},
    };
    // At 1.25 s Restart is 0.25 into a fresh loop at 2.5, PingPong is on its way back at 7.5, and
    // Accumulate adds 10 for the finished loop to give 12.5. At 3.5 s all are over, and with an
    // odd loop count PingPong also rests at 10.
    for (const LoopCase& c : cases) {
        float x = 0;
        TweenRef t = FloatTo(x, 10, 1).Repeat(3, c.type);
        Step(0.25f, static_cast<int>(c.time / 0.25f));
        EXPECT_FLOAT_EQ(x, c.expected) << "loop type " << static_cast<int>(c.type) << " at " << c.time;
        EXPECT_EQ(t.IsActive(), c.time < 3) << "loop type " << static_cast<int>(c.type) << " at " << c.time;
        // The setter holds a reference to this pass's x, so an unfinished tween must be gone
        // before x leaves scope.
        tweens.KillAll();
    }
}

TEST_F(TweenValues, AccumulateRotationKeepsTurning) {
    Quat q = Quat::Euler(0, 0, 10);
    tweens.To([&] { return q; }, [&](Quat v) { q = v; }, Quat::Euler(0, 0, 90), 1)
        .Relative()
        .Easing(Ease::Linear)
        .Repeat(3, RepeatMode::Accumulate);
    // Two and a half loops turn 225 degrees from the start at 10. The sum of 235 reads as -125,
    // because ZAngle stays within (-180, 180].
    Step(0.5f, 5);
    EXPECT_NEAR(q.ZAngle(), -125, 1e-3f);  // 10 + 225
    Step(0.5f);
    EXPECT_NEAR(q.ZAngle(), -80, 1e-3f);  // 10 + 270
}

TEST_F(TweenValues, PingPongPlaysTheEaseBackwards) {
    float x = 0;
    FloatTo(x, 1, 1).Easing(Ease::InQuad).Repeat(2, RepeatMode::PingPong);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.0625f);
    // The way back uses the ease at 0.75, so x is 0.75 squared, 0.5625. Easing the return afresh
    // would give 1 - 0.0625 instead.
    Step(1.0f);  // 0.25 s into the way back: the mirror of 0.75 s forward
    EXPECT_FLOAT_EQ(x, 0.5625f);
}

TEST_F(TweenValues, EndlessLoopsRunOnAndNeverComplete) {
    float x = 0;
    int completes = 0, steps = 0;
    TweenRef t =
        FloatTo(x, 1, 0.5f).Repeat(-1).OnComplete([&] { ++completes; }).OnLoop([&] { ++steps; });
    // 401 quarter steps are 100.25 s, or 200.5 loops: 200 loop ends and x half way through the
    // next.
    Step(0.25f, 401);
    EXPECT_EQ(steps, 200);
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(std::isinf(t.Duration()));
    // Complete has no effect on an endless tween, which stays active.
    t.Complete();  // no end to jump to
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenValues, ZeroDurationJumpsToTheEnd) {
    float x = 0;
    int completes = 0;
    // Even without a duration the value is set by the next advance, and OnComplete still fires
    // once.
    FloatTo(x, 4, 0).OnComplete([&] { ++completes; });
    FloatTo(x, 4, 0).Repeat(-1);  // endless and empty: plays once instead of spinning forever
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenValues, BadInputIsRefusedOrRepairedWithAMessage) {
    float x = 0;
    // An empty getter gives back a dead handle and one message naming To.
    TweenRef none = tweens.To(
        std::function<float()>{}, [&](float v) { x = v; }, 1.0f, 1);
    EXPECT_FALSE(none.IsActive());
    none.Repeat(3).OnComplete([] {}).Kill();  // a dead handle shrugs everything off
    // A NaN duration is reported, but the tween is still made and reaches 2 within the first step
    // below.
    TweenRef nan = FloatTo(x, 2, std::numeric_limits<float>::quiet_NaN());
    TweenRef path = tweens.Path([] { return Vec3{}; }, [](Vec3) {}, {}, 1);
    EXPECT_FALSE(path.IsActive());
    // Exactly three messages, in the order of the bad calls, so the chain on the dead handle
    // logged nothing. ASSERT guards the indexing that follows.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("To"), std::string::npos);
    EXPECT_NE(problems[1].find("duration"), std::string::npos);
    EXPECT_NE(problems[2].find("Path"), std::string::npos);
    // A negative or NaN time step must not spoil the tween's clock: the ordinary step after them
    // still finishes it.
    tweens.Advance(TweenClock::Scaled, -1.0f);
    tweens.Advance(TweenClock::Scaled, std::numeric_limits<float>::quiet_NaN());
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FALSE(nan.IsActive());
}

}  // namespace
}  // namespace ww::test
