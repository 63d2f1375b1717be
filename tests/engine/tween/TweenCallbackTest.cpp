// Callback order and counts, and what callbacks may do to the tweens around them.
#include "TweenTestSupport.h"

namespace ww::test {
namespace {

using TweenCallbacks = TweenFixture;

TEST_F(TweenCallbacks, OrderAndCounts) {
    float x = 0;
    std::vector<std::string> log;
    // Two loops of 0.5 s after a quarter second of delay, so in quarter steps the loop ends fall
    // on the third and fifth advance.
    FloatTo(x, 1, 0.5f)
        .Delay(0.25f)
        .Repeat(2)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnLoop([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Step(0.25f);  // the delay ends exactly here: the tween starts at 0
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update"}));
    // Four of these steps play the tween and the fifth finds it gone. The loop end in the middle
    // is logged before that step's update, while the last one comes after its update and ahead of
    // complete and kill.
    Step(0.25f, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "update", "update",
                                             "update", "step", "complete", "kill"}));
    Step(0.25f);
    EXPECT_EQ(log.size(), 10u);
}

TEST_F(TweenCallbacks, ALongStepFiresEveryLoopEndOnce) {
    float x = 0;
    int steps = 0, completes = 0;
    // Five loops take 0.5 s, so the single 2 s step passes all of them. The last loop end counts
    // as a loop end too, which makes five calls and not four.
    FloatTo(x, 1, 0.1f).Repeat(5).OnLoop([&] { ++steps; }).OnComplete([&] { ++completes; });
    Step(2);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(TweenCallbacks, TweenMadeInACallbackWaitsForTheNextAdvance) {
    float a = 0, b = 0;
    TweenRef made;
    bool started = false;
    // The inner tween is born while the pass is running. It must not get that pass's 0.25 s, so b
    // stays 0 after the first step and reaches 0.25 only with the second.
    FloatTo(a, 1, 1).OnStart([&] { made = FloatTo(b, 1, 1).OnStart([&] { started = true; }); });
    Step(0.25f);
    EXPECT_TRUE(made.IsActive());
    EXPECT_FALSE(started);
    EXPECT_FLOAT_EQ(b, 0);
    Step(0.25f);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(b, 0.25f);

    // The same across clocks: made during a physics step, first moved by the frame after it.
    float c = 0;
    TweenRef physics = FloatTo(c, 1, 1).SetClock(TweenClock::PhysicsStep);
    // The replacement runs from 1 back to 0. It reads its start after this tween has written 1, so
    // half a second later c is 0.5.
    physics.OnComplete([&] { FloatTo(c, 0, 1).SetClock(TweenClock::PhysicsStep); });
    // Step drives only the scaled clock, so the physics clock is advanced directly.
    tweens.Advance(TweenClock::PhysicsStep, 1);
    EXPECT_FLOAT_EQ(c, 1);
    tweens.Advance(TweenClock::PhysicsStep, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(TweenCallbacks, KillingItselfStopsEverythingAtOnce) {
    float x = 0;
    int updates = 0, completes = 0, kills = 0;
    // Declared before it is assigned, because the callbacks capture it by reference. They run in a
    // later advance, when the handle has been stored.
    TweenRef t;
    t = FloatTo(x, 1, 1)
            .OnUpdate([&] {
                ++updates;
                if (x >= 0.5f) t.Kill();
            })
            .OnComplete([&] { ++completes; })
            .OnKill([&] { ++kills; });
    // The second step brings x to 0.5 and the update kills the tween from inside. OnKill still
    // fires once, OnComplete does not, and the four steps that follow change nothing.
    Step(0.25f, 2);
    EXPECT_FALSE(t.IsActive());
    Step(0.25f, 4);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenCallbacks, KillingATargetsTweensFromOneOfThem) {
    Node* go = engine.CreateScene("S").CreateObject("Box");
    float a = 0, b = 0, c = 0;
    // This tween is made first and so updates first. Its own value is already written when the
    // kill comes, b has not had its turn yet, and c has no target and survives.
    FloatTo(a, 1, 1).BelongsTo(go).OnUpdate([&] { tweens.KillTarget(go); });
    FloatTo(b, 1, 1).BelongsTo(go);
    FloatTo(c, 1, 1);
    EXPECT_EQ(tweens.ActiveCount(go), 2u);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);  // killed before its turn in the same pass
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(tweens.ActiveCount(go), 0u);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenCallbacks, CompletingFromInsideACallback) {
    float x = 0;
    int completes = 0;
    TweenRef t;
    // Completing before the first value is written must still end at 8. The 0.25 s of the pass
    // under way may neither pull x back nor complete the tween a second time.
    t = FloatTo(x, 8, 1).OnStart([&] { t.Complete(); }).OnComplete([&] { ++completes; });
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 8);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenCallbacks, ACallbackMayReplaceItself) {
    float x = 0;
    std::vector<int> calls;
    TweenRef t;
    // The callback replaces the very slot it is called from, so the running function has to
    // outlive the assignment. The new one takes over from the next loop end: one call of the
    // first, then two of the second.
    t = FloatTo(x, 1, 0.25f).Repeat(3).OnLoop([&] {
        calls.push_back(1);
        t.OnLoop([&] { calls.push_back(2); });
    });
    Step(0.25f, 3);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(TweenCallbacks, RestartFromTheCompleteCallback) {
    float x = 0;
    int completes = 0;
    TweenRef t;
    // KeepAlive leaves the finished tween in place, so the handle can still restart it. The first
    // two completions restart it and the third lets it rest.
    t = FloatTo(x, 1, 0.5f).KeepAlive().OnComplete([&] {
        if (++completes < 3) t.Restart();
    });
    // Two quarter steps make one full run. The restart inside the callback puts x back to 0 at
    // once, without waiting for another advance.
    Step(0.25f, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(x, 0);
    // Two more runs need four steps. The last two show that a finished tween stays at its end.
    Step(0.25f, 6);
    EXPECT_EQ(completes, 3);
    EXPECT_TRUE(t.IsActive());  // kept alive, finished
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FLOAT_EQ(x, 1);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenCallbacks, AdvanceFromACallbackIsRefused) {
    float x = 0;
    // A nested pass would add a whole second and bring x to 1. The refusal leaves only the outer
    // 0.25 s and one logged message.
    FloatTo(x, 1, 1).OnUpdate([&] { tweens.Advance(TweenClock::Scaled, 1); });
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    // ASSERT rather than EXPECT, because the next line indexes into the vector.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Advance"), std::string::npos);
}

TEST_F(TweenCallbacks, KillWithCompleteRunsTheEndFirst) {
    float x = 0;
    std::vector<std::string> log;
    TweenRef t = FloatTo(x, 3, 1).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
        log.push_back("kill");
    });
    Step(0.25f);
    // With true the tween jumps to its end value and completes before it is killed, so x is 3
    // although only a quarter of the time has run.
    t.Kill(true);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

using TweenHandles = TweenFixture;

TEST_F(TweenHandles, ControlsAndReadings) {
    float x = 0;
    TweenRef t = FloatTo(x, 1, 1).Delay(0.5f).Repeat(2);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    // Two loops of 1 s. The delay is left out of the duration, and passing false gives a single
    // loop.
    EXPECT_FLOAT_EQ(t.Duration(), 2);
    EXPECT_FLOAT_EQ(t.Duration(false), 1);
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0);  // the delay does not count
    // 1.25 s of play is one whole loop plus 0.25 s, which is what the three readings below split
    // apart.
    Step(0.25f, 5);
    EXPECT_FLOAT_EQ(t.Elapsed(), 1.25f);
    EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
    EXPECT_EQ(t.CompletedLoops(), 1);

    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Step(0.25f, 4);
    EXPECT_FLOAT_EQ(x, 0.25f);
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);

    t.Restart();  // the delay again, then from the start value read the first time
    EXPECT_FLOAT_EQ(x, 0);
    // Two of the three steps go to the repeated delay and the third plays 0.25 s.
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(TweenHandles, AFinishedHandleStaysDeadWhenItsSlotIsReused) {
    float x = 0, y = 0;
    TweenRef old = FloatTo(x, 1, 0.25f);
    // A copy names the same tween, so it goes dead together with the original.
    TweenRef copy = old;
    Step(0.25f);
    EXPECT_FALSE(old.IsActive());
    TweenRef fresh = FloatTo(y, 1, 1);  // may take the freed slot
    EXPECT_FALSE(copy.IsActive());
    // Calls through the dead copy must not reach the new tween, even if that one took over the
    // same slot.
    copy.Kill();
    copy.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(fresh == copy);
    Step(0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    EXPECT_FLOAT_EQ(copy.Elapsed(), 0);
}

TEST_F(TweenHandles, ChangingTheClockMovesTheTween) {
    float x = 0;
    TweenRef t = FloatTo(x, 1, 1);
    Step(0.25f);
    t.SetClock(TweenClock::Unscaled);
    Step(0.25f, 2);  // the first of these notices the change
    // The two scaled steps add nothing to the 0.25 reached before, so this unscaled quarter second
    // alone brings x to 0.5.
    tweens.Advance(TweenClock::Unscaled, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenHandles, KillAllAndCounts) {
    float x = 0;
    int kills = 0;
    for (int i = 0; i < 5; ++i)
        FloatTo(x, 1, 1).OnKill([&] { ++kills; });
    // A delayed call counts as a tween like the rest, which makes six to kill but only five with
    // an OnKill.
    tweens.CallAfter(1, [] {});
    EXPECT_EQ(tweens.ActiveCount(), 6u);
    EXPECT_EQ(tweens.KillAll(), 6u);
    EXPECT_EQ(kills, 5);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace ww::test
