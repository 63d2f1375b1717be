/*
 * Checks the easing curves as plain functions of time, and how a component writes a chosen curve
 * to its fields. Sample points from a table are compared with EaseValue, then a loop over the
 * whole enum checks exact end values, clamping and the round trip between curve and name. The
 * overshoot parameter is tested on the Back curves. Only the last test builds an engine, since it
 * needs a component on a node to dump.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/Engine.h"
#include "engine/FieldDump.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"
#include "engine/TweenEase.h"

namespace ww {
namespace {

// One sample of one curve: the value expected at time t. Another check needs only another row in
// the table.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Points worked out by hand from the curves' definitions (Back with the classic 1.70158 overshoot,
// Elastic with a period of 0.3, InOut variants at 0.45).
const EasePoint kPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

TEST(TweenEase, KnownPoints) {
    for (const EasePoint& p : kPoints) {
        // The tolerance leaves room for table values rounded to a few digits. The message gives
        // curve and time, because one loop covers every row.
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 2e-5f) << EaseName(p.ease) << " at " << p.t;
    }
}

TEST(TweenEase, EveryCurveRunsFromZeroToOneAndHasAName) {
    // Relies on the enum being numbered from 0 without gaps and ending with InOutBounce. A curve
    // added after that one would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        // Compared exactly, since a tween that has finished should rest on its end value and not
        // just near it.
        EXPECT_EQ(EaseValue(e, 0), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1), 1.0f) << EaseName(e);
        // Out of range and NaN times clamp rather than extrapolate.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 2.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, std::numeric_limits<float>::quiet_NaN()), 0.0f) << EaseName(e);
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(e), parsed)) << EaseName(e);
        EXPECT_EQ(parsed, e);
    }
    // An unknown name must leave the caller's value alone. Starting from something other than
    // Linear makes a silent reset visible.
    Ease untouched = Ease::OutBack;
    EXPECT_FALSE(ParseEase("Wobble", untouched));
    EXPECT_EQ(untouched, Ease::OutBack);
}

TEST(TweenEase, BackOvershootIsAParameter) {
    // With overshoot 0 the curve is 1 - (1 - t)^3, so 1 - 0.125 = 0.875.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);  // no overshoot: a plain cubic
    // A larger overshoot dips further below zero: about -0.16 with 3 against -0.08 with the
    // default.
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f, 3.0f), EaseValue(Ease::InBack, 0.3f));
}

class EasedMover : public Component {
    WW_COMPONENT(EasedMover)
public:
    Ease ease = Ease::InOutSine;
    void Reflect(Reflector& r) override { ReflectEase(r, "ease", ease); }
};

TEST(TweenEase, DesignerFieldsAreWrittenByName) {
    Engine engine;
    auto* mover = engine.CreateScene("S").CreateObject("Slider")->Add<EasedMover>();
    // The component's default, InOutSine, is among these, so a field still at its default has to
    // be written as well.
    for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::OutBack, Ease::InOutBounce}) {
        mover->ease = e;
        EXPECT_EQ(DumpFields(*mover), std::string("{\"ease\":\"") + std::string(EaseName(e)) + "\"}");
    }
}

}  // namespace
}  // namespace ww
