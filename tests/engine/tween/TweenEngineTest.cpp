// Tweens inside the engine's frame: clocks, and targets that go away.
#include "TweenTestSupport.h"

namespace ww::test {
namespace {

// One frame at 60 per second. It is not a binary fraction, so most results below are compared with
// a tolerance.
constexpr float kFrame = 1.0f / 60.0f;

class EngineTweens : public TweenFixture {
protected:
    // Runs whole engine frames, so the engine itself decides how much time each tween clock gets.
    // Step in the base class bypasses that.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    Scene& scene = engine.CreateScene("Level");
};

TEST_F(EngineTweens, PhysicsStepTweensMoveOnlyInWholeSteps) {
    float physics = 0, frame = 0;
    FloatTo(physics, 1, 0.2f).SetClock(TweenClock::PhysicsStep);
    FloatTo(frame, 1, 0.2f);
    // The physics tween has had 0.06 of its 0.2 s, which is 0.3, while the frame tween has had all
    // of 0.0667 s, which is a third.
    Frames(4);  // 1/15 s: three 0.02 s steps have run
    EXPECT_NEAR(physics, 0.3f, 1e-5f);
    EXPECT_NEAR(frame, 1.0f / 3.0f, 1e-5f);
    Frames(8);  // 0.2 s: ten steps
    EXPECT_NEAR(physics, 1, 1e-6f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    float paused = 0;
    FloatTo(paused, 1, 0.2f).SetClock(TweenClock::PhysicsStep);
    engine.GetTime().SetTimeScale(0);  // no physics steps while paused
    Frames(30);
    EXPECT_FLOAT_EQ(paused, 0);
    engine.GetTime().SetTimeScale(1);
    // Three frames are 0.05 s, enough for two physics steps: 0.04 / 0.2 = 0.2. The 30 paused
    // frames must not have piled up steps to catch up on.
    Frames(3);
    EXPECT_NEAR(paused, 0.2f, 1e-5f);
}

TEST_F(EngineTweens, UnscaledTweensRunWhileTheGameIsPaused) {
    float ui = 0, game = 0;
    FloatTo(ui, 1, 0.5f).SetClock(TweenClock::Unscaled);
    FloatTo(game, 1, 0.5f);
    engine.GetTime().SetTimeScale(0);
    Frames(15);
    EXPECT_NEAR(ui, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(game, 0);
    engine.GetTime().SetTimeScale(2);
    // Another 0.25 s of real time finishes the unscaled tween. At double speed the same frames
    // give the scaled one its full 0.5 s.
    Frames(15);
    EXPECT_NEAR(ui, 1, 1e-6f);
    EXPECT_NEAR(game, 1, 1e-6f);
}

TEST_F(EngineTweens, KillTargetKillsThatTargetsTweensOnly) {
    Node* hand = scene.CreateObject("Hand");
    Node* other = scene.CreateObject("Other");
    Component* part = nullptr;
    float x = 0, y = 0, z = 0;
    int completes = 0;
    FloatTo(x, 1, 1).BelongsTo(hand).Repeat(-1);
    // The target is set on the sequence, which counts as one tween whatever it holds. Together
    // with the endless one that makes two for this node.
    tweens.Sequence().Then(FloatTo(y, 1, 1)).BelongsTo(hand).OnComplete([&] { ++completes; });
    FloatTo(z, 1, 1).BelongsTo(other);
    EXPECT_EQ(tweens.ActiveCount(hand), 2u);
    // A null target matches nothing, so the call returns 0 and the counts below are unaffected.
    EXPECT_EQ(tweens.KillTarget(part), 0u);
    // Completing first takes the sequence to its end, with y at 1 and OnComplete called. The
    // endless tween is just killed where it stands, so x stays 0.
    EXPECT_EQ(tweens.KillTarget(hand, true), 2u);
    EXPECT_EQ(completes, 1);  // the endless one has no end to complete to
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_EQ(tweens.ActiveCount(hand), 0u);
    EXPECT_EQ(tweens.ActiveCount(other), 1u);
    Frames(30);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_NEAR(z, 0.5f, 1e-5f);
}

TEST_F(EngineTweens, DestroyedTargetsKillTheirTweensQuietly) {
    struct Case {
        const char* name;
        bool immediate;
    };
    // Both ways of destroying an object must silence its tweens at once, although the deferred one
    // removes the object later.
    for (const Case c : {Case{"deferred", false}, Case{"immediate", true}}) {
        Node* go = scene.CreateObject("Mover");
        // The setter below writes through this raw pointer, so it must not be called once the
        // object is gone. The sets counter would show such a call.
        Transform* t = &go->GetTransform();
        int sets = 0, callbacks = 0;
        tweens
            .To([t] { return t->LocalPosition().x; },
                [t, &sets](float v) {
                    ++sets;
                    t->SetLocalPosition({v, 0, 0});
                },
                5.0f, 1)
            .BelongsTo(go)
            .OnUpdate([&] { ++callbacks; })
            .OnKill([&] { ++callbacks; });
        // Made without BelongsTo, yet counted for the node, because a transform shortcut targets
        // the node that owns the transform.
        TweenRef ref = tweens.MoveLocalY(*t, 3, 1);
        Frames(3);
        ASSERT_EQ(sets, 3) << c.name;
        EXPECT_EQ(tweens.ActiveCount(go), 2u);
        if (c.immediate)
            engine.DestroyNow(go);
        else
            engine.Destroy(go);
        // Checked before any further frame runs, so the kill has to happen inside the destroy
        // call.
        EXPECT_FALSE(ref.IsActive()) << c.name;
        EXPECT_EQ(tweens.ActiveCount(), 0u) << c.name;
        Frames(3);
        EXPECT_EQ(sets, 3) << c.name;
        // Three updates and nothing more: OnKill is not called when the target's destruction ends
        // the tween.
        EXPECT_EQ(callbacks, 3) << c.name;
    }
}

TEST_F(EngineTweens, TargetDestroyedByItsOwnCallback) {
    Node* go = scene.CreateObject("Bomb");
    Transform* t = &go->GetTransform();
    int after = 0;
    tweens.MoveLocalX(*t, 10, 1)
        .Easing(Ease::Linear)
        .Repeat(3)
        .OnLoop([&] { engine.DestroyNow(go); })
        .OnUpdate([&] { ++after; });
    // One frame short of the 1 s loop, so the destroying callback has not run yet.
    Frames(59);
    int updatesBefore = after;
    Frames(5);  // the first loop ends and the object goes at once
    // The loop end comes before the update of the same frame. With the object destroyed there,
    // that update must no longer be called.
    EXPECT_EQ(after, updatesBefore);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(EngineTweens, ANestedTweenOnADeadObjectFallsSilentButTheSequenceGoesOn) {
    Node* door = scene.CreateObject("Door");
    Node* level = scene.CreateObject("Level");
    int ends = 0;
    // The move targets the door while the sequence belongs to another node, so destroying the door
    // ends only the inner part.
    tweens.Sequence()
        .Then(tweens.MoveLocalX(door->GetTransform(), 4, 0.5f))
        .ThenWait(0.5f)
        .BelongsTo(level)
        .OnComplete([&] { ++ends; });
    Frames(6);
    engine.DestroyNow(door);
    // With the 6 frames before, this makes 1.1 s, past the sequence's full second. The wait still
    // has to run its course before OnComplete fires.
    Frames(60);
    EXPECT_EQ(ends, 1);
}

TEST_F(EngineTweens, ASliderShuttlesInPhysicsStepsUntilItsObjectGoes) {
    // A kinematic shuttle: out along a path and back, forever, stepped with the physics.
    Node* slider = scene.CreateObject("Slider");
    Vec3 body{0, 0, 0};
    // Each leg begins at the body's position when its turn comes, so the second starts from (1, 1,
    // 0) and its points lead back through the corner.
    auto leg = [&](std::vector<Vec3> points) {
        return tweens.Path([&] { return body; }, [&](Vec3 v) { body = v; }, std::move(points), 0.2f)
            .Easing(Ease::InOutSine);
    };
    tweens.Sequence()
        .Then(leg({{1, 0, 0}, {1, 1, 0}}))
        .Then(leg({{1, 0, 0}, {0, 0, 0}}))
        .Repeat(-1)
        .SetClock(TweenClock::PhysicsStep)
        .BelongsTo(slider);
    // InOutSine at half time is 0.5, and half of the 2-unit path is the corner at (1, 0, 0).
    Frames(6);  // five steps: half the first leg, the corner reached by length
    EXPECT_NEAR(body.x, 1, 1e-4f);
    EXPECT_NEAR(body.y, 0, 1e-4f);
    Frames(6);  // ten steps: the far end
    EXPECT_NEAR(body.y, 1, 1e-4f);
    Frames(12);  // twenty steps: back home, and round again
    EXPECT_NEAR(body.x, 0, 1e-4f);
    EXPECT_NEAR(body.y, 0, 1e-4f);
    // Twenty-five steps: the second round is at the same corner as the first was after five.
    Frames(6);
    EXPECT_NEAR(body.x, 1, 1e-4f);
    engine.Destroy(slider);
    // Copied right after the deferred destroy. The 30 frames that follow would move the body if
    // the sequence still ran.
    Vec3 frozen = body;
    Frames(30);
    EXPECT_EQ(body, frozen);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace ww::test
