/*
 * Drives particle systems through a real engine, frame by frame, and checks how many particles
 * exist, where they are and when they end. ParticleFixture supplies systems that emit nothing
 * until a test sets a rate or a burst or calls Emit, and Run then advances the engine in steps of
 * 1/64 s. Where a test needs emission to begin afresh, it sets the fields first, then calls Stop
 * and Play, then runs frames and reads the result. The emission table feeds one parameterised
 * test, and the gradient and curve are evaluated without an engine.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

namespace ww {
namespace {

// Steps in powers of two so emission counts are exact in floating point.
constexpr float kStep = 1.0f / 64;

// The engine must stay declared above the scene, because members are initialised in declaration
// order and the scene is created by that engine.
struct ParticleFixture {
    Engine engine;
    Scene& scene = engine.CreateScene("S");

    // Gives a system with no rate and a lifetime of 10 s, longer than the tests run, so particles
    // expire only where a test shortens the lifetime. Clear removes whatever adding the component
    // may have produced.
    ParticleSystem* System(const char* name, Node* parent = nullptr) {
        Node* go = scene.CreateObject(name, parent);
        auto* ps = go->Add<ParticleSystem>();
        ps->ratePerSecond = 0;
        ps->lifetimeRange = {10, 10};
        ps->Clear(false);
        return ps;
    }
    void Run(float seconds) {
        // The sum of 1/64 steps is exact, so Run(1) gives 64 frames and Run(kStep) gives one. The
        // small margin keeps a rounding error in the argument from adding a frame.
        for (float t = 0; t < seconds - 1e-6f; t += kStep)
            engine.Frame(kStep);
    }
};

struct EmissionCase {
    const char* name;
    float rate;
    std::vector<ParticleBurst> bursts;
    float duration;
    bool looping;
    float seconds;
    int expected;
};

// None of these particles expires, so the expected number is everything emitted. A rate of 16 with
// a duration of 0.5 s and no loop gives 8, although the run lasts 2 s. A burst of 4 in a 0.5 s
// loop fires at 0, 0.5, 1 and 1.5 s, which makes 16. A burst of 4 with 3 cycles 0.25 s apart makes
// 12.
const EmissionCase kEmissionCases[] = {
    {"RatePerSecond", 16, {}, 5, true, 1, 16},
    {"RateStopsWithANonLoopingDuration", 16, {}, 0.5f, false, 2, 8},
    {"SingleBurstAtStart", 0, {{0, 30, 1, 0.01f}}, 5, true, 1, 30},
    {"BurstLaterInTheLoop", 0, {{0.75f, 5, 1, 0.01f}}, 5, true, 0.5f, 0},
    {"BurstCycles", 0, {{0, 4, 3, 0.25f}}, 5, true, 1, 12},
    {"BurstsRepeatEachLoop", 0, {{0, 4, 1, 0.01f}}, 0.5f, true, 2, 16},
    {"RateAndBurstTogether", 8, {{0.5f, 10, 1, 0.01f}}, 5, true, 1, 18},
};

class EmissionTest : public ::testing::TestWithParam<EmissionCase> {};

TEST_P(EmissionTest, Counts) {
    const EmissionCase& c = GetParam();
    ParticleFixture f;
    auto* ps = f.System("Fx");
    ps->ratePerSecond = c.rate;
    ps->bursts = c.bursts;
    ps->duration = c.duration;
    ps->looping = c.looping;
    // Play comes after the fields are set, so that a burst at time 0 is emitted with the values of
    // this case.
    ps->Stop(false, ParticleStopMode::ClearParticles);
    ps->Play(false);
    f.Run(c.seconds);
    EXPECT_EQ(ps->ParticleCount(), c.expected);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Emission, EmissionTest, ::testing::ValuesIn(kEmissionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleFixture f;
    auto* ps = f.System("Fx");
    ps->maxParticles = 25;
    // The burst asks for 100 particles in one frame, and the limit of 25 must cut it short rather
    // than drop it whole.
    ps->bursts = {{0, 100, 1, 0.01f}};
    ps->Stop(false);
    ps->Play(false);
    f.Run(kStep);
    EXPECT_EQ(ps->ParticleCount(), 25);
}

TEST(ParticleSystemTest, WildSettingsStayBounded) {
    ParticleFixture f;
    auto* ps = f.System("Fx");
    // Two billion still fits an int, but count times cycles is 4e18 and does not. With a zero
    // interval and a zero duration, one frame must still end and leave at most 100000 particles,
    // whatever maxParticles says.
    ps->maxParticles = 2000000000;
    ps->ratePerSecond = 1e12f;
    ps->bursts = {{0, 2000000000, 2000000000, 0}};
    ps->duration = 0;
    ps->Stop(false);
    ps->Play(false);
    f.Run(kStep);
    EXPECT_GT(ps->ParticleCount(), 0);
    EXPECT_LE(ps->ParticleCount(), 100000);
}

TEST(ParticleSystemTest, ParticlesExpireAfterTheirLifetime) {
    ParticleFixture f;
    auto* ps = f.System("Fx");
    ps->lifetimeRange = {0.5f, 0.5f};
    ps->looping = false;
    ps->duration = 0.25f;
    ps->bursts = {{0, 10, 1, 0.01f}};
    ps->Stop(false);
    ps->Play(false);
    // Born at the end of the first frame: one frame short of half a second old after 0.5 s.
    f.Run(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_FALSE(ps->IsEmitting());
    // The 33rd frame takes the age from 31/64 s to 32/64 s, which reaches the lifetime. Once the
    // last particle is gone, a system that does not loop also stops counting as playing.
    f.Run(kStep);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
}

TEST(ParticleSystemTest, PausedGameFreezesParticles) {
    ParticleFixture f;
    auto* ps = f.System("Fx");
    ps->lifetimeRange = {0.5f, 0.5f};
    ps->bursts = {{0, 3, 1, 0.01f}};
    ps->Stop(false);
    ps->Play(false);
    f.Run(kStep);
    Vec2 before = ps->Particles()[0].position;
    // With time scaled to zero, 2 s of frames pass, four times the lifetime, yet no particle may
    // age or move.
    f.engine.GetTime().SetTimeScale(0);
    f.Run(2);
    EXPECT_EQ(ps->ParticleCount(), 3);
    EXPECT_EQ(ps->Particles()[0].position, before);
}

TEST(ParticleSystemTest, StopLetsParticlesLiveOnAndClearRemovesThem) {
    ParticleFixture f;
    auto* ps = f.System("Fx");
    // At 64 per second and 64 frames per second this is one particle a frame, so 32 after half a
    // second. Play is not called here: the system starts by itself.
    ps->ratePerSecond = 64;
    f.Run(0.5f);
    int count = ps->ParticleCount();
    EXPECT_EQ(count, 32);
    ps->Stop(false);
    EXPECT_FALSE(ps->IsEmitting());
    f.Run(0.5f);
    EXPECT_EQ(ps->ParticleCount(), count);
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play(false);
    ps->Stop(false, ParticleStopMode::ClearParticles);
    EXPECT_FALSE(ps->IsAlive());
}

// Play, stop and clear reach systems on child objects only with withChildren.
TEST(ParticleSystemTest, ChildSystemsFollowTheParent) {
    ParticleFixture f;
    auto* parent = f.System("Fire");
    auto* child = f.System("Smoke", parent->GetNode());
    auto* grandchild = f.System("Sparks", child->GetNode());
    for (auto* ps : {parent, child, grandchild})
        ps->ratePerSecond = 64;
    // Clears all three systems, so that the checks below see only what each Play call starts.
    parent->Stop(true, ParticleStopMode::ClearParticles);
    EXPECT_FALSE(parent->IsAlive(true));

    parent->Play(false);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    parent->Play(true);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandchild->IsPlaying());
    f.Run(0.25f);
    // 64 per second for 0.25 s gives 16, which shows that the call on the parent reached two
    // levels down.
    EXPECT_EQ(grandchild->ParticleCount(), 16);

    parent->Stop(true);
    EXPECT_FALSE(grandchild->IsEmitting());
    EXPECT_TRUE(parent->IsAlive(true));
    parent->Clear(false);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));  // the children still hold particles
    parent->Clear(true);
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST(ParticleSystemTest, SameSeedSameParticles) {
    auto run = [](uint64_t seed) {
        EngineConfig config;
        config.seed = seed;
        Engine engine(config);
        // This system skips the fixture's helper and keeps its default rate and lifetime, because
        // the seed must come in through the engine's config.
        auto* ps = engine.CreateScene("S").CreateObject("Fx")->Add<ParticleSystem>();
        ps->speedRange = {1, 4};
        ps->sizeRange = {0.1f, 0.5f};
        ps->shape = ParticleShape::Circle;
        for (int i = 0; i < 30; ++i)
            engine.Frame(kStep);
        // The values are copied out because the engine, and the particles with it, is destroyed
        // when the lambda returns.
        std::vector<float> v;
        for (auto& p : ps->Particles())
            v.insert(v.end(), {p.position.x, p.position.y, p.size});
        return v;
    };
    auto a = run(7), b = run(7), c = run(8);
    // Without this check, two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(ParticleSystemTest, GravityAndWorldSpaceLeaveTheEmitterBehind) {
    ParticleFixture f;
    auto* ps = f.System("Fx");
    // With no speed and a point shape the particle starts exactly at the emitter, so only gravity
    // moves it.
    ps->speedRange = {0, 0};
    ps->gravityFactor = 1;
    ps->space = ParticleSpace::World;
    ps->shape = ParticleShape::Point;
    ps->GetTransform().SetPosition({3, 0, 0});
    ps->Emit(1);
    f.Run(0.5f);
    ps->GetTransform().SetPosition({-3, 0, 0});
    Vec2 p = ps->SimulationToWorld().Apply(ps->Particles()[0].position);
    EXPECT_NEAR(p.x, 3, 1e-4f);
    // Free fall for 0.5 s is 0.5 * 9.81 * 0.25, about 1.226 units. The tolerance allows for
    // gravity being applied frame by frame.
    EXPECT_NEAR(p.y, -0.5f * 9.81f * 0.25f, 0.05f);
}

TEST(ParticleSystemTest, LocalSpaceMovesWithTheEmitterAndHierarchyScaling) {
    ParticleFixture f;
    Node* root = f.scene.CreateObject("Root");
    root->GetTransform().SetLocalScale({2, 2, 1});
    auto* ps = f.System("Fx", root);
    ps->speedRange = {0, 0};
    ps->sizeRange = {0.5f, 0.5f};
    ps->shape = ParticleShape::Point;
    ps->Emit(1);
    // The root moves after the particle was emitted. In local space the stored position stays put,
    // and the transform carries it to (1, 1).
    root->GetTransform().SetPosition({1, 1, 0});
    EXPECT_EQ(ps->SimulationToWorld().Apply(ps->Particles()[0].position), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(ps->SizeScale(), 1);  // Local scaling ignores the parent's scale
    ps->scalingMode = ParticleScalingMode::Tree;
    EXPECT_FLOAT_EQ(ps->SizeScale(), 2);
    Rect b;
    ASSERT_TRUE(ps->ParticleBounds(b));
    EXPECT_NEAR(b.width, 2, 1e-4f);  // size 0.5 padded on both sides, scaled by 2
}

TEST(ParticleSystemTest, ColourAndSizeByAge) {
    ColorGradient g;
    // The keys are listed backwards on purpose: evaluation must not depend on their order, and
    // ages outside 0 to 1 take the nearest end's colour.
    g.keys = {{1, Color(0, 0, 0, 0)}, {0, Color::White()}};
    EXPECT_EQ(g.Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(g.Evaluate(-1), Color::White());
    EXPECT_EQ(g.Evaluate(2), Color(0, 0, 0, 0));
    FloatCurve c;
    // A curve without keys gives 1, so it leaves a size it multiplies unchanged.
    EXPECT_FLOAT_EQ(c.Evaluate(0.3f), 1);
    c.keys = {{0, 0}, {0.5f, 2}, {1, 1}};
    // 0.25 lies halfway from 0 to 2 and gives 1, while 0.75 lies halfway from 2 to 1 and gives
    // 1.5.
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 1.5f);
}

}  // namespace
}  // namespace ww
