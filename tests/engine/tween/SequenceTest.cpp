// Timelines: placement, intervals, callbacks, loops and ownership of nested tweens.
#include "TweenTestSupport.h"

namespace ww::test {
namespace {

class Sequences : public TweenFixture {
protected:
    // All start at 0, so a tween to 1 shows its progress directly as the value.
    float a = 0, b = 0, c = 0;
};

TEST_F(Sequences, AppendJoinInsertAndIntervals) {
    struct Probe {
        float time, a, b, c;
    };
    // a: 0..1 s, b joins a (0..1 s), c at 1.5..2.5 s after an interval, then one more second of nothing.
    SequenceRef s = tweens.Sequence()
                        .Then(FloatTo(a, 1, 1))
                        .With(FloatTo(b, 2, 1))
                        .ThenWait(0.5f)
                        .Then(FloatTo(c, 4, 1))
                        .ThenWait(1);
    // 1 + 0.5 + 1 + 1: b runs beside a and adds nothing, while the closing wait counts in full.
    EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
    const Probe probes[] = {{0.5f, 0.5f, 1, 0}, {1.25f, 1, 2, 0}, {2, 1, 2, 2}, {3, 1, 2, 4}};
    float now = 0;
    for (const Probe& p : probes) {
        // Probe times are multiples of 0.25, which floats hold exactly, so the cast loses nothing:
        // from 0.5 to 1.25 it gives 3 steps.
        Step(0.25f, static_cast<int>((p.time - now) / 0.25f));
        now = p.time;
        EXPECT_FLOAT_EQ(a, p.a) << "at " << p.time;
        EXPECT_FLOAT_EQ(b, p.b) << "at " << p.time;
        EXPECT_FLOAT_EQ(c, p.c) << "at " << p.time;
    }
    // At 3 s every value has arrived, but the trailing wait keeps the sequence active until 3.5 s.
    EXPECT_TRUE(s.IsActive());
    Step(0.5f);
    EXPECT_FALSE(s.IsActive());
}

// At places b without moving the end; each First call pushes all that is already there back. a
// starts as 0..1 and b as 0.25..0.75. The wait shifts them by 0.5, and c, put in front of the
// wait, by another 0.5. That leaves c at 0..0.5, a at 1..2 and b at 1.25..1.75.
TEST_F(Sequences, InsertAndPrependShiftTheTimeline) {
    SequenceRef s = tweens.Sequence()
                        .Then(FloatTo(a, 1, 1))
                        .At(0.25f, FloatTo(b, 1, 0.5f))
                        .FirstWait(0.5f)
                        .First(FloatTo(c, 1, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Step(0.25f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_FLOAT_EQ(a, 0);
    Step(0.25f, 5);  // 1.5 s: c done, a half way, b (1.25 .. 1.75) half way
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

// Callbacks fire by their time and not by the order of the calls: "at 0.5" is added after "at 1"
// but comes before it. OnComplete follows a callback that sits at the very end, within the same
// step.
TEST_F(Sequences, CallbacksFireWhenTheTimelinePassesThem) {
    std::vector<std::string> log;
    tweens.Sequence()
        .ThenCall([&] { log.push_back("first"); })
        .ThenWait(1)
        .ThenCall([&] { log.push_back("at 1"); })
        .AtCall(0.5f, [&] { log.push_back("at 0.5"); })
        .OnComplete([&] { log.push_back("complete"); });
    Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "at 0.5"}));
    Step(0.25f);
    EXPECT_EQ(log.size(), 2u);
    Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "at 0.5", "at 1", "complete"}));
}

// The second tween has to start from 1.4, where the first one left the value. If it read its start
// while the sequence was being built, it would run from 1 to 1 and the shrink would be lost.
TEST_F(Sequences, NestedTweensReadTheirStartWhenReached) {
    // A pop: grow to 1.4 in 0.4 s, shrink back to 1 in 0.2 s.
    float scale = 1;
    auto to = [&](float end, float seconds) {
        return tweens.To([&] { return scale; }, [&](float v) { scale = v; }, end, seconds)
            .Easing(Ease::Linear);
    };
    int popped = 0;
    tweens.Sequence().Then(to(1.4f, 0.4f)).Then(to(1, 0.2f)).OnComplete([&] { ++popped; });
    // 0.5 s is halfway through the shrink from 1.4 to 1, hence 1.2. Steps of 0.1 are not exact in
    // binary, so the checks allow a small error.
    Step(0.1f, 5);
    EXPECT_NEAR(scale, 1.2f, 1e-5f);
    Step(0.1f);
    EXPECT_NEAR(scale, 1, 1e-5f);
    EXPECT_EQ(popped, 1);
}

// Repeat gives the total number of plays, so 5 plays of 0.5 s end at 2.5 s. The callback sits on
// the loop's last instant and must fire before each rewind.
TEST_F(Sequences, RestartLoopsRewindAndRepeatCallbacks) {
    int toggles = 0, done = 0;
    tweens.Sequence().ThenWait(0.5f).ThenCall([&] { ++toggles; }).Repeat(5).OnComplete([&] {
        ++done;
    });
    // 2.25 s: the callback was passed at 0.5, 1, 1.5 and 2 s.
    Step(0.25f, 9);
    EXPECT_EQ(toggles, 4);
    EXPECT_EQ(done, 0);
    Step(0.25f);
    EXPECT_EQ(toggles, 5);
    EXPECT_EQ(done, 1);

    int nestedCompletes = 0;
    tweens.Sequence()
        .Then(FloatTo(a, 1, 1).OnComplete([&] { ++nestedCompletes; }))
        .Then(FloatTo(b, 1, 1))
        .Repeat(2);
    Step(0.5f, 5);  // 2.5 s: second loop, half way through a; b back at its start
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    // A nested OnComplete fires once in each loop, and the second loop has not finished a yet.
    EXPECT_EQ(nestedCompletes, 1);
    Step(0.5f, 3);
    EXPECT_EQ(nestedCompletes, 2);
    EXPECT_FLOAT_EQ(b, 1);
}

// Two plays with PingPong are one way there and one way back, 4 s in all; at time t on the way
// back the timeline stands at 4 - t.
TEST_F(Sequences, PingPongPlaysTheTimelineBackwards) {
    std::vector<float> seen;
    tweens.Sequence()
        .Then(FloatTo(a, 1, 1))
        .Then(FloatTo(b, 1, 1))
        .AtCall(0.5f, [&] { seen.push_back(a); })
        .Repeat(2, RepeatMode::PingPong);
    Step(0.25f, 10);  // 2.5 s: 1.5 s into the timeline on the way back
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(0.25f, 4);  // 3.5 s: 0.5 s on the way back
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    // This runs to 4.5 s, past the end, so it also shows that no third pass begins.
    Step(0.25f, 4);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_EQ(seen.size(), 2u);  // passed once each way
}

TEST_F(Sequences, EaseDelayAndClockApplyToTheWholeTimeline) {
    SequenceRef s = tweens.Sequence().Then(FloatTo(a, 1, 0.5f)).Then(FloatTo(b, 1, 0.5f));
    s.Easing(Ease::InQuad).Delay(0.5f).SetClock(TweenClock::Unscaled);
    Step(1);  // the scaled clock does not move it
    EXPECT_FLOAT_EQ(a, 0);
    // Used up by the delay, which runs on the same unscaled clock.
    tweens.Advance(TweenClock::Unscaled, 0.5f);
    EXPECT_FLOAT_EQ(a, 0);
    tweens.Advance(TweenClock::Unscaled, 0.5f);  // half the timeline, eased: 0.25 of it
    // The easing bends the timeline's time and not each tween: 0.25 s into the timeline is half of
    // a's 0.5 s, and b has not been reached.
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
}

TEST_F(Sequences, NestedTweensBelongToTheSequence) {
    int nestedKills = 0, seqKills = 0;
    TweenRef inner = FloatTo(a, 1, 1).OnKill([&] { ++nestedKills; });
    SequenceRef s = tweens.Sequence().Then(inner).OnKill([&] { ++seqKills; });
    // A nested tween is not counted on its own, only its sequence is.
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    // Each refused call reports one problem, which makes the two counted at the end, and neither
    // has an effect: a still moves on the next step.
    inner.Pause();  // refused: control the sequence
    inner.Repeat(4);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(inner.IsActive());
    // Killing passes down to the nested tween and calls each OnKill once. Values stay where they
    // are and do not jump to their ends.
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(nestedKills, 1);
    EXPECT_EQ(seqKills, 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(problems.size(), 2u);
}

// One message each for the running tween, the endless one, the sequence put into itself, the tween
// already taken, and the append after the start. The endless tween is still accepted, for a single
// play, so it alone makes up the duration of 1 s.
TEST_F(Sequences, MisuseIsRefusedWithAMessage) {
    TweenRef running = FloatTo(a, 1, 1);
    Step(0.25f);
    TweenRef loose = FloatTo(b, 1, 1).Repeat(-1);
    SequenceRef s = tweens.Sequence();
    SequenceRef other = tweens.Sequence();
    s.Then(running)     // already started
        .Then(loose)    // endless: plays once
        .Then(s);       // itself
    other.Then(loose);  // already taken
    // The first step starts s, and from then on its timeline can no longer be extended.
    Step(0.25f);
    s.ThenWait(1);  // started
    EXPECT_EQ(problems.size(), 5u);
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FALSE(s.IsActive());
}

// Complete plays what is left of the first loop and all of the second, with their callbacks in
// timeline order. OnLoop fires after the last loop too, before OnComplete. OnStart fires only in
// the first loop, and before b is written, so it logs 0.
TEST_F(Sequences, CompletingJumpsThroughEverythingInOrder) {
    std::vector<std::string> log;
    SequenceRef s =
        tweens.Sequence()
            .Then(FloatTo(a, 1, 1).OnComplete([&] { log.push_back("a"); }))
            .ThenCall([&] { log.push_back("callback"); })
            .Then(FloatTo(b, 2, 1).OnStart([&] { log.push_back("b starts at " + std::to_string(b)); }))
            .Repeat(2)
            .OnLoop([&] { log.push_back("loop"); })
            .OnComplete([&] { log.push_back("done"); });
    Step(0.25f);
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "callback", "b starts at 0.000000", "loop", "a", "callback",
                                             "loop", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, NestedSequencesAndCallAfter) {
    std::vector<std::string> log;
    SequenceRef inner =
        tweens.Sequence().ThenWait(0.5f).ThenCall([&] { log.push_back("inner"); });
    // Must come before the nesting, since a nested tween refuses Repeat. A finite count is kept:
    // two plays of 0.5 s fill 1 s of the outer sequence.
    inner.Repeat(2);
    tweens.Sequence().Then(inner).ThenCall([&] { log.push_back("outer"); });
    tweens.CallAfter(0.75f, [&] { log.push_back("delayed"); });
    Step(0.25f, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "delayed"}));
    // At 1 s the second inner callback and the outer one fall into the same step, the inner one
    // first.
    Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "delayed", "inner", "outer"}));
}

}  // namespace
}  // namespace ww::test
