/*
 * Feeds frame lengths to a Time without an engine and checks the physics step count BeginFrame
 * returns, along with the scaled and unscaled clocks.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"

namespace ww {
namespace {

TEST(TimeTest, SixtyHertzFramesGiveFiftyStepsPerSecond) {
    Time t;
    int steps = 0;
    for (int i = 0; i < 60; ++i) steps += t.BeginFrame(1.0f / 60);
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(t.GameTime(), 1.0, 1e-4);
}

TEST(TimeTest, SlowFramesAreCappedAndDropTheBacklog) {
    Time t;
    t.SetMaxStepsPerFrame(5);
    // At 0.02 s a step, 0.2 s would need 10; the cap allows 5.
    EXPECT_EQ(t.BeginFrame(0.2f), 5);
    EXPECT_LE(t.BeginFrame(0.0f), 1) << "the backlog of a capped frame is dropped";
}

TEST(TimeTest, TimeScaleScalesGameTimeButNotUnscaled) {
    Time t;
    t.SetTimeScale(0.5f);
    t.BeginFrame(0.1f);
    EXPECT_NEAR(t.DeltaTime(), 0.05f, 1e-6);
    EXPECT_NEAR(t.UnscaledDeltaTime(), 0.1f, 1e-6);
    t.SetTimeScale(0);
    EXPECT_EQ(t.BeginFrame(0.1f), 0);
    EXPECT_EQ(t.DeltaTime(), 0);
    // Both 0.1 s frames count, including the one at scale zero.
    EXPECT_NEAR(t.UnscaledTime(), 0.2, 1e-6);
}

}  // namespace
}  // namespace ww
