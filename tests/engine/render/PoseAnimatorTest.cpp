// Pose clips read from a prefab and played on a small figure: keyframes, easing, loops, clocks, and the
// tolerance of clips that name parts the figure lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PoseAnimator.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"

namespace ww::test {
namespace {

// A body with an arm and a hand; "wave" turns the arm and moves the hand, "grow" scales the body once,
// "ghost" names a part that is not there.
constexpr const char* kFigure = R"({
  "name": "Figure",
  "components": [{"type": "PoseAnimator", "fields": {"playOnStart": "wave", "clips": [
    {"name": "wave", "duration": 1, "loop": true, "tracks": [
      {"path": "Arm", "keys": [{"t": 0, "rot": -20}, {"t": 0.5, "rot": 40, "ease": "Smooth"}, {"t": 1, "rot": -20}]},
      {"path": "Arm/Hand", "keys": [{"t": 1, "pos": [0, 2]}, {"t": 0, "pos": [0, 1], "rot": 5}]}
    ]},
    {"name": "grow", "duration": 0.4, "tracks": [
      {"path": "", "keys": [{"t": 0, "scale": [1, 1]}, {"t": 0.4, "scale": [2, 3]}]}
    ]},
    {"name": "ghost", "duration": 1, "loop": true, "tracks": [
      {"path": "Tail", "keys": [{"t": 0, "rot": 90}]},
      {"path": "Arm", "keys": [{"t": 0, "rot": 10}, {"t": 1, "rot": 30}]}
    ]}
  ]}}],
  "children": [{"name": "Arm", "transform": {"position": [1, 0], "rotation": 0},
                "children": [{"name": "Hand", "transform": {"position": [0, 1]}}]}]
})";

// Each test gets its own engine with the figure already in the scene but no frame run, so
// playOnStart has not acted yet. Tests call Frame(0) to start the animator without moving time.
class PoseAnimatorTest : public ::testing::Test {
protected:
    PoseAnimatorTest() {
        engine.GetLog().SetStderr(false);
        // The text is copied into a string because a string_view does not own its characters.
        // Messages below Warning are dropped, so a test can count warnings exactly.
        engine.GetLog().AddSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) warnings.emplace_back(text);
        });
        PrefabTree tree = engine.GetPrefabs().BuildFromText(kFigure, "Figure.json");
        // Uses EXPECT because a fatal ASSERT cannot be used in a constructor.
        EXPECT_TRUE(tree.errors.empty()) << (tree.errors.empty() ? "" : tree.errors[0]);
        // The scene takes ownership of the tree. The fixture's node and component pointers only
        // refer into it and must not be deleted.
        figure = scene.AddRoot(std::move(tree.root));
        animator = figure->Get<PoseAnimator>();
        arm = figure->Find("Arm");
        hand = figure->Find("Arm/Hand");
    }
    // Brings an angle into -180 to 180, so that 340 and -20 compare as the same turn.
    static float Signed(float degrees) { return std::remainder(degrees, 360.0f); }
    float ArmAngle() const { return Signed(arm->GetTransform().LocalEulerAngles().z); }
    Vec3 HandAt() const { return hand->GetTransform().LocalPosition(); }
    // The default step of 0.05 s makes 20 frames of a one-second clip.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }

    Engine engine;
    Scene& scene = engine.CreateScene("Poses");
    std::vector<std::string> warnings;
    Node* figure = nullptr;
    Node* arm = nullptr;
    Node* hand = nullptr;
    PoseAnimator* animator = nullptr;
};

TEST_F(PoseAnimatorTest, ReadsClipsFromThePrefab) {
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->clips.size(), 3u);
    const PoseClip& wave = animator->clips[0];
    EXPECT_EQ(wave.name, "wave");
    EXPECT_TRUE(wave.loop);
    ASSERT_EQ(wave.tracks.size(), 2u);
    EXPECT_EQ(wave.tracks[0].keys[1].ease, PoseEase::Smooth);
    // The hand's second key is the one at time 0, so reading the prefab keeps the keys in their
    // written order.
    const PoseKey& handKey = wave.tracks[1].keys[1];
    EXPECT_TRUE(handKey.HasPos() && handKey.HasRot());
    EXPECT_FALSE(handKey.HasScale());
    EXPECT_FALSE(wave.tracks[0].keys[0].HasPos()) << "a channel a key leaves out is not keyed";
    EXPECT_TRUE(animator->HasClip("grow"));
    // Clip names are matched with regard to case.
    EXPECT_FALSE(animator->HasClip("Grow"));
}

TEST_F(PoseAnimatorTest, PlaysOnStartAndInterpolatesBetweenKeys) {
    engine.Frame(0);  // starts: the first pose shows at once
    EXPECT_EQ(animator->CurrentClip(), "wave");
    EXPECT_NEAR(ArmAngle(), -20, 1e-3f);
    // Keys given out of order are put in time order: the hand starts at (0, 1) and rises to (0, 2).
    EXPECT_NEAR(HandAt().y, 1, 1e-4f);
    // The ease of a key shapes the stretch that follows it. At 0.6 s the arm is a fifth of the way
    // from 0.5 to 1, and smoothing gives 3 * 0.04 - 2 * 0.008 = 0.104, so the arm stands at 40 -
    // 60 * 0.104 = 33.76 degrees. The hand has no ease and reaches 1.6. At 1.25 s the loop wraps
    // to 0.25.
    struct Case {
        float at;      // seconds into the clip
        float arm;     // degrees
        float handY;
    };
    // 0 -> 0.5 is linear (-20 to 40); 0.5 -> 1 is smooth (40 back to -20); the loop wraps at 1.
    const Case cases[] = {{0.25f, 10, 1.25f}, {0.5f, 40, 1.5f}, {0.75f, 10, 1.75f},
                          {0.6f, 40 - 60 * 0.104f, 1.6f}, {1.25f, 10, 1.25f}};
    for (const Case& c : cases) {
        // Playing the current clip again rewinds it, so each time counts from the clip's start.
        // Advance applies the pose itself, with no engine frame needed.
        animator->Play("wave");
        animator->Advance(c.at);
        EXPECT_NEAR(ArmAngle(), c.arm, 1e-2f) << "at " << c.at;
        EXPECT_NEAR(HandAt().y, c.handY, 1e-4f) << "at " << c.at;
        EXPECT_NEAR(HandAt().x, 0, 1e-6f);
    }
    EXPECT_NEAR(arm->GetTransform().LocalPosition().x, 1, 1e-6f) << "an unkeyed channel is left alone";
}

TEST_F(PoseAnimatorTest, AOneShotClipHoldsItsLastPose) {
    engine.Frame(0);
    // The track's empty path means the figure itself, so its own scale changes.
    ASSERT_TRUE(animator->Play("grow"));
    EXPECT_TRUE(animator->IsPlaying());
    // Halfway through the 0.4 s clip, y is halfway from 1 to 3.
    Frames(4);  // 0.2 s
    EXPECT_NEAR(figure->GetTransform().LocalScale().y, 2, 1e-4f);
    // These frames run well past the end, to 0.7 s in total, and the scale must neither overshoot
    // nor return to the start.
    Frames(10);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->CurrentClip(), "grow") << "still named after it ends";
    Vec3 s = figure->GetTransform().LocalScale();
    EXPECT_NEAR(s.x, 2, 1e-5f);
    EXPECT_NEAR(s.y, 3, 1e-5f);
    EXPECT_NEAR(s.z, 1, 1e-6f) << "z is kept";
}

TEST_F(PoseAnimatorTest, UnknownClipsAndStopChangeNothingElse) {
    engine.Frame(0);
    // Moves the arm off its first pose, so that a wrongly restarted clip would show as a changed
    // angle.
    Frames(3);
    float angle = ArmAngle();
    EXPECT_FALSE(animator->Play("dance"));
    EXPECT_EQ(animator->CurrentClip(), "wave");
    EXPECT_NEAR(ArmAngle(), angle, 1e-5f);
    animator->Stop();
    EXPECT_EQ(animator->CurrentClip(), "");
    Frames(5);
    EXPECT_NEAR(ArmAngle(), angle, 1e-5f) << "a stopped animator holds the pose";
}

TEST_F(PoseAnimatorTest, APausedGameFreezesItUnlessItRunsOnWallTime) {
    engine.Frame(0);
    Frames(2);
    float angle = ArmAngle();
    engine.GetTime().SetTimeScale(0);
    Frames(5);
    EXPECT_NEAR(ArmAngle(), angle, 1e-5f);
    animator->clock = PoseClock::Unscaled;
    Frames(2);
    // The arm turns 120 degrees per second here, so the two frames of 0.05 s are worth about 12
    // degrees, far above the margin of 1.
    EXPECT_GT(ArmAngle(), angle + 1);
}

TEST_F(PoseAnimatorTest, OnThePhysicsClockItMovesWithTheSteps) {
    // Set before the first frame, so the clip runs on physics steps from its start.
    animator->clock = PoseClock::Physics;
    engine.Frame(0);
    for (int i = 0; i < 25; ++i) engine.Frame(1.0f / 120);  // 0.2083 s: 10 steps, 0.2 s of clip
    EXPECT_NEAR(animator->ClipTime(), 0.2f, 1e-4f);
    // Ten steps of 0.02 s turn the arm by 24 degrees, from -20 to 4. The 0.0083 s left over is not
    // yet a full step and must not show.
    EXPECT_NEAR(ArmAngle(), -20 + 120 * 0.2f, 1e-2f);
}

TEST_F(PoseAnimatorTest, ATrackOnAMissingPartIsSkippedWithOneWarning) {
    engine.Frame(0);
    // Drops anything logged while starting, so the count below covers only this clip.
    warnings.clear();
    ASSERT_TRUE(animator->Play("ghost"));
    animator->Advance(0.5f);
    // Halfway between the keys at 10 and 30 degrees.
    EXPECT_NEAR(ArmAngle(), 20, 1e-3f) << "the other tracks play";
    // Playing the clip a second time and running frames must not repeat the warning.
    ASSERT_TRUE(animator->Play("ghost"));
    Frames(3);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("PoseAnimator on Figure: clip \"ghost\" names \"Tail\""), std::string::npos)
        << warnings[0];
}

TEST_F(PoseAnimatorTest, ACopyKeepsTheClipsAndWhatTheyLeaveOut) {
    engine.Frame(0);
    Node* copy = engine.Instantiate(figure);
    ASSERT_NE(copy, nullptr);
    auto* other = copy->Get<PoseAnimator>();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->clips.size(), 3u);
    EXPECT_FALSE(other->clips[0].tracks[0].keys[0].HasPos());
    // Goes by key time rather than index, so it holds whether or not the keys have been put in
    // time order by now. Only the key at 0 sets a rotation, and the copy must not gain one on the
    // other.
    for (const PoseKey& k : other->clips[0].tracks[1].keys) EXPECT_EQ(k.HasRot(), k.t == 0) << k.t;
    ASSERT_TRUE(other->Play("wave"));
    other->Advance(0.25f);
    EXPECT_NEAR(Signed(copy->Find("Arm")->GetTransform().LocalEulerAngles().z), 10, 1e-2f);
    // No frame has run since Frame(0), so the original arm must still be at its first pose.
    EXPECT_NEAR(ArmAngle(), -20, 1e-3f) << "the copy's tracks move the copy's parts";
}

}  // namespace
}  // namespace ww::test
