// A tween manager inside a real engine, with the log captured and a clock driven by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/TweenManager.h"

namespace ww::test {

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() {
        engine.GetLog().SetStderr(false);
        engine.GetLog().AddSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) problems.emplace_back(text);
        });
    }

    // Advances the scaled clock n times by dt (binary fractions keep the sums exact).
    void Step(float dt, int n = 1) {
        for (int i = 0; i < n; ++i)
            tweens.Advance(TweenClock::Scaled, dt);
    }

    // A float the tweens below read and write.
    TweenRef FloatTo(float& value, float end, float duration) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .Easing(Ease::Linear);
    }

    Engine engine;
    TweenManager& tweens = engine.GetTweens();
    std::vector<std::string> problems;  // warnings and errors logged
};

}  // namespace ww::test
