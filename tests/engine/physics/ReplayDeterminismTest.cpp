// A run that pauses at chosen physics steps must land on those steps, in the same physical situation,
// whatever the frame length: the step gate stops a frame's steps at once, and everything random in the
// physics draws from the world's own stream, never from the one particles use every frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/physics/AreaEffector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace ww::test {
namespace {

struct Pause {
    uint64_t step;
    Vec3 ball;
    bool operator==(const Pause&) const = default;
};

// A ball dropped through a gusty fan, a particle fountain drawing from the engine's stream each frame.
struct FanScene {
    explicit FanScene(uint64_t physicsSeed, uint64_t engineSeed = 7) : engine(Config(engineSeed)) {
        engine.GetLog().SetStderr(false);
        engine.GetPhysics().SeedRandom(physicsSeed);
        Scene& scene = engine.CreateScene("Fan");
        Node* fan = scene.CreateObject("Fan");
        auto* area = fan->Add<BoxCollider>();
        area->SetSize({6, 20});
        area->SetTrigger(true);
        area->SetEffectorShape(true);
        auto* push = fan->Add<AreaEffector>();
        push->SetForceAngle(30);
        push->SetForceMagnitude(4);
        push->SetForceVariation(6);
        Node* ground = scene.CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -6, 0});
        ground->Add<BoxCollider>()->SetSize({40, 1});
        ball = scene.CreateObject("Ball");
        ball->GetTransform().SetPosition({0, 5, 0});
        ball->Add<CircleCollider>()->SetRadius(0.4f);
        ball->Add<RigidBody>();
        auto* sparks = scene.CreateObject("Sparks")->Add<ParticleSystem>();
        sparks->ratePerSecond = 300;
        sparks->lifetimeRange = {0.1f, 0.6f};
        sparks->speedRange = {1, 4};
    }
    static EngineConfig Config(uint64_t seed) {
        EngineConfig c;
        c.seed = seed;
        return c;
    }
    Vec3 Ball() const { return ball->GetTransform().Position(); }
    uint64_t Steps() { return engine.GetTime().PhysicsStepCount(); }

    Engine engine;
    Node* ball = nullptr;
};

// Plays the scene in frames of the given length, pausing the game from the gate at each chosen step
// and resuming two frames later, until `until` steps have run.
std::vector<Pause> PlayPausing(float frame, const std::vector<uint64_t>& at, uint64_t until) {
    FanScene s(42);
    std::vector<Pause> landed;
    size_t next = 0;
    Time& time = s.engine.GetTime();
    s.engine.SetStepGate([&] {
        if (next >= at.size() || s.Steps() != at[next]) return true;
        landed.push_back({s.Steps(), s.Ball()});
        ++next;
        time.SetTimeScale(0);
        return false;
    });
    int pausedFrames = 0;
    for (int guard = 0; s.Steps() < until && guard < 100000; ++guard) {
        s.engine.Frame(frame);
        if (time.TimeScale() == 0 && ++pausedFrames == 2) {
            time.SetTimeScale(1);
            pausedFrames = 0;
        }
    }
    landed.push_back({s.Steps(), s.Ball()});
    return landed;
}

TEST(ReplayDeterminismTest, PausesFromTheGateLandOnTheSameStepAtEveryFrameLength) {
    // Step 0 is before the very first step; 23 and 24 are back to back; 61 follows a frame boundary at
    // every length.
    const std::vector<uint64_t> at = {0, 7, 23, 24, 61, 137, 138, 250};
    std::vector<Pause> reference = PlayPausing(1.0f / 60, at, 300);
    ASSERT_EQ(reference.size(), at.size() + 1);
    for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(reference[i].step, at[i]);
    EXPECT_NE(reference[3].ball, reference[7].ball) << "the ball moves between pauses";
    for (float frame : {1.0f / 30, 1.0f / 120, 0.25f}) {
        std::vector<Pause> other = PlayPausing(frame, at, 300);
        ASSERT_EQ(other.size(), reference.size()) << "frame " << frame;
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_EQ(other[i].step, reference[i].step) << "frame " << frame << ", pause " << i;
            EXPECT_EQ(other[i].ball, reference[i].ball) << "frame " << frame << ", pause " << i;
        }
    }
}

TEST(ReplayDeterminismTest, AClosedGateDropsTheRestOfTheFrame) {
    FanScene s(1);
    int asked = 0;
    s.engine.SetStepGate([&] { return ++asked != 2; });
    s.engine.Frame(0.1f);  // five steps due
    EXPECT_EQ(s.Steps(), 1u) << "the second ask says no: one step ran";
    EXPECT_EQ(asked, 2);
    s.engine.SetStepGate({});
    s.engine.Frame(0.01f);
    EXPECT_EQ(s.Steps(), 1u) << "the unrun steps' time was dropped, not carried over";
    s.engine.Frame(0.01f);
    EXPECT_EQ(s.Steps(), 2u);
    // A gate may clear itself while it is asked.
    s.engine.SetStepGate([&] {
        s.engine.SetStepGate({});
        return false;
    });
    s.engine.Frame(0.04f);
    s.engine.Frame(0.04f);
    EXPECT_EQ(s.Steps(), 4u);
    EXPECT_FALSE(s.engine.HasStepGate());
}

TEST(ReplayDeterminismTest, ThePhysicsStreamAloneDecidesTheGusts) {
    auto after = [](uint64_t physicsSeed, uint64_t engineSeed, float frame) {
        FanScene s(physicsSeed, engineSeed);
        s.engine.SetStepGate([&] { return s.Steps() < 150; });
        while (s.Steps() < 150) s.engine.Frame(frame);
        EXPECT_EQ(s.Steps(), 150u);
        return s.Ball();
    };
    Vec3 reference = after(5, 7, 1.0f / 60);
    EXPECT_EQ(after(5, 7, 1.0f / 30), reference) << "particles draw a different number of times";
    EXPECT_EQ(after(5, 99, 1.0f / 60), reference) << "the engine's stream plays no part";
    EXPECT_NE(after(6, 7, 1.0f / 60), reference) << "the physics seed does";
}

}  // namespace
}  // namespace ww::test
