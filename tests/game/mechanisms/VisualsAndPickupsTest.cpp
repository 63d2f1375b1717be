// Ropes, springs, billboards, sprite bars, the star-effect controllers, level tips, and the one-shot
// pickups (key and dollar).
#include <cmath>

#include "game/GameTestKit.h"
#include "game/mechanisms/MechanismFixture.h"
#include "engine/LineRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/physics/DistanceJoint.h"
#include "engine/physics/SpringJoint.h"
#include "framework/DataNodeStore.h"
#include "level/mechanisms/DrawRope.h"
#include "level/mechanisms/DrawSpring.h"
#include "level/mechanisms/ExtDollar.h"
#include "level/mechanisms/SpriteSlider.h"
#include "level/mechanisms/TBoxKey.h"
#include "level/mechanisms/starFxController.h"
#include "level/mechanisms/vfxController.h"
#include "uikit/WorldText.h"

namespace ww::test {
namespace {

using Visuals = MechanismTest;

TEST_F(Visuals, RopeRunsFromTheTurnedAnchorToTheBodyAndHidesWithoutIt) {
    // Without gravity the end body stays where it was put.
    world.SetGravity({0, 0});
    Node* end = Ball("End", {2, 2}, "", 0.2f);
    // The prefab has no LineRenderer, so the one read below must be added by DrawRope. The turned
    // anchor is worked out as (1, 0) rotated to (0, 1), plus the node's position (2, 5), which
    // gives (2, 6).
    Node* rope = Make(R"({"name": "Rope", "transform": {"position": [2, 5], "rotation": 90}, "components": [
      {"type": "RigidBody", "fields": {"bodyType": "Static"}},
      {"type": "DistanceJoint", "fields": {"anchor": [1, 0], "otherAnchor": [0, 0]}},
      {"type": "DrawRope", "fields": {"lineWidth": 0.1}}]})");
    auto* joint = rope->Get<DistanceJoint>();
    // The end body is a separate root, so it is connected in code and not by a name in the prefab.
    joint->SetOtherBody(end->Get<RigidBody>());
    Steps(1);
    auto* line = rope->Get<LineRenderer>();
    ASSERT_NE(line, nullptr) << "added at creation";
    EXPECT_TRUE(line->Enabled());
    EXPECT_NEAR(line->GetPosition(0).x, 2, 1e-4f);
    EXPECT_NEAR(line->GetPosition(0).y, 6, 1e-4f) << "anchor (1, 0) turned by 90 degrees";
    // The other anchor is (0, 0), so the line ends at the body's own position.
    EXPECT_NEAR(line->GetPosition(1).x, end->Get<RigidBody>()->Position().x, 1e-4f);
    EXPECT_FLOAT_EQ(line->startWidth, 0.1f);

    engine.Destroy(end);  // the end body goes: the line hides, no error
    Steps(1);
    EXPECT_FALSE(line->Enabled());
    // Connecting a new body has to bring back the same line, now following that body's position.
    Node* other = Ball("Other", {4, 4}, "", 0.2f);
    joint->SetOtherBody(other->Get<RigidBody>());
    Steps(1);
    EXPECT_TRUE(line->Enabled()) << "shown again once a body is connected";
    EXPECT_NEAR(line->GetPosition(1).y, other->Get<RigidBody>()->Position().y, 1e-4f);
    // A rope without an end body is an ordinary state and must not be logged as an error.
    EXPECT_TRUE(errors.empty());
}

TEST_F(Visuals, SpringSpriteStretchesByDistanceOrHeight) {
    // By distance, a body at (3, -4) gives the square root of 9 + 16, which is 5. By height, the
    // same body gives -4: the sign is kept, so a body below the spring makes the sprite's height
    // negative.
    struct Case {
        bool byY;
        Vec2 body;
        float height;
    } cases[] = {{false, {3, -4}, 5}, {true, {3, -4}, -4}, {true, {0, 2}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Weight and spring are both static, so the step doesn't move them and the heights can be
        // compared closely.
        Node* body = Make(R"({"name": "Weight", "transform": {"position": [)" + Num(c.body.x) + ", " + Num(c.body.y) +
                          R"(]}, "components": [{"type": "CircleCollider"}, {"type": "RigidBody", "fields": {"bodyType": "Static"}}]})");
        Node* spring = Make(std::string(R"({"name": "Spring", "components": [
          {"type": "SpriteRenderer", "fields": {"sprite": "GameRes/Textures/World/plank.png", "drawMode": "Sliced", "size": [0.4, 1]}},
          {"type": "RigidBody", "fields": {"bodyType": "Static"}}, {"type": "SpringJoint"},
          {"type": "DrawSpring", "fields": {"distanceByPosY": )") +
                            (c.byY ? "true" : "false") + "}}]}");
        spring->Get<SpringJoint>()->SetOtherBody(body->Get<RigidBody>());
        Steps(1);
        const Vec2 size = spring->Get<SpriteRenderer>()->Size();
        // The stretch changes the height alone; the width stays as authored.
        EXPECT_FLOAT_EQ(size.x, 0.4f);
        EXPECT_NEAR(size.y, c.height, 1e-4f);
        engine.DestroyNow(spring);
        engine.DestroyNow(body);
    }
}

TEST_F(Visuals, BillboardKeepsItsOrientationWhileItsParentTurns) {
    Node* wheel = Make(R"({"name": "Wheel", "children": [
      {"name": "Sign", "transform": {"position": [1, 0], "rotation": 10}, "components": [{"type": "Billboard"}]},
      {"name": "Peg", "transform": {"position": [0, 1]}, "components": [{"type": "Billboard"}, {"type": "CircleCollider", "fields": {"radius": 0.1}}]}]})");
    // One frame runs before the wheel turns, so the signs have started at their original angles.
    Steps(1);
    // Uncorrected, Sign would now read 80 degrees and Peg 70. Peg differs from Sign in having a
    // collider.
    wheel->GetTransform().SetEulerAngles({0, 0, 70});
    Steps(1);
    EXPECT_NEAR(wheel->Find("Sign")->GetTransform().EulerAngles().z, 10, 1e-3f);
    EXPECT_NEAR(wheel->Find("Peg")->GetTransform().EulerAngles().z, 0, 1e-3f) << "turned back in the physics step";
}

TEST_F(Visuals, SpriteSliderAnimatesByTargetAtItsPace) {
    // The fill moves at 2 per second, so a full bar takes 0.5 seconds whatever the target: 0.25
    // seconds give 0.5, and 0.125 seconds give 0.25. A target above 1 is cut to 1 for the fill.
    struct Case {
        float set;
        float after;   // seconds
        float fill;    // expected fill then
        bool listen;   // with an update listener
        float value;   // expected Value() then
    } cases[] = {
        {1.5f, 0.25f, 0.5f, false, 1.5f},  // clamped to full in 0.5 s; without a listener the value is as passed
        {1.5f, 0.5f, 1, true, 1},          // with a listener the value follows the fill
        {0, 0.02f, 0, false, 0},           // snaps to empty at once
        {0.5f, 0.125f, 0.25f, true, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Node* bar = Make(R"({"name": "Bar", "components": [{"type": "SpriteSlider"}], "children": [{"name": "fill"}]})");
        auto* slider = bar->Get<SpriteSlider>();
        // The bar is empty as soon as it is created, before any value is set.
        EXPECT_FLOAT_EQ(bar->Find("fill")->GetTransform().LocalScale().x, 0);
        int updates = 0, completes = 0;
        if (c.listen) slider->onValueUpdate = [&](float) { ++updates; };
        slider->onValueComplete = [&] { ++completes; };
        // The bar starts empty, so it is first opened to 0.7; otherwise the snap to zero couldn't
        // be told from doing nothing.
        if (c.set == 0) bar->Find("fill")->GetTransform().SetLocalScale({0.7f, 1, 1});
        slider->SetValue(c.set);
        // Rounded to whole steps: 0.125 seconds are 6.25 steps, so 6 run and the fill is 0.24. A
        // step is worth 0.04, so rounding is off by 0.02 at most, inside the tolerance of 0.03.
        Steps(static_cast<int>(std::lround(c.after / 0.02f)));
        EXPECT_NEAR(bar->Find("fill")->GetTransform().LocalScale().x, c.fill, 0.03f);
        EXPECT_NEAR(slider->Value(), c.value, 0.03f);
        if (c.listen) {
            EXPECT_GT(updates, 0);
        }
        // Another 0.8 seconds, longer than a full fill takes. Completion has to be reported once
        // by then and not repeated while the bar rests.
        Steps(40);
        EXPECT_EQ(completes, 1);
        engine.DestroyNow(bar);
    }
}

TEST_F(Visuals, StarsAreRevealedOneByOneAndMissingOnesAreSkipped) {
    // Three stars are asked for but two effect objects are listed, so the last reveal has nothing
    // to show.
    Node* fx = Make(R"({"name": "Stars", "components": [{"type": "starFxController", "fields": {"ea": 3, "delay": 0.5, "starFX": ["S1", "S2"]}}],
      "children": [{"name": "S1"}, {"name": "S2"}]})");
    auto* stars = fx->Get<starFxController>();
    // The shared instance is set during creation, before the first frame.
    EXPECT_EQ(starFxController::Shared(), stars);
    Steps(1);
    EXPECT_FALSE(fx->Find("S1")->IsActive());
    Steps(25);  // 0.52 s
    EXPECT_TRUE(fx->Find("S1")->IsActive());
    EXPECT_FALSE(fx->Find("S2")->IsActive());
    // 51 steps in all, 1.02 seconds: past the second delay of 0.5.
    Steps(25);
    EXPECT_TRUE(fx->Find("S2")->IsActive());
    Steps(25);  // the third star has no object: logged once, counted, no crash
    EXPECT_EQ(stars->currentEa, 3);
    EXPECT_TRUE(LoggedError("starFxController on Stars: star 2 has no effect object"));
    // One more delay after the last star the sequence ends and the counter goes back to 0, so a
    // caller has to read isEnd to know that it finished.
    Steps(25);
    EXPECT_TRUE(stars->isEnd);
    EXPECT_EQ(stars->currentEa, 0);
}

TEST_F(Visuals, EffectSwitcherReplacesTaggedCopiesAndSetsTheStarCount) {
    // Starts with a count of 1, so the 3 expected later must have been set by the effect switcher.
    Make(R"({"name": "Stars", "components": [{"type": "starFxController", "fields": {"ea": 1}}]})");
    // The templates carry the same tag as their copies. They sit under an inactive parent, which
    // keeps them hidden.
    Node* vfx = Make(R"({"name": "Vfx", "components": [{"type": "vfxController", "fields": {
        "starFx1": ["Templates/Glow"], "starFx2": ["Templates/Glow", "Templates/Burst"], "bgFx": ["Templates/Glow", "Templates/Rays"]}}],
      "children": [{"name": "Templates", "active": false, "children": [
        {"name": "Glow", "tag": "Effects"}, {"name": "Burst", "tag": "Effects"}, {"name": "Rays", "tag": "Effects"}]}]})");
    auto* ctl = vfx->Get<vfxController>();
    Steps(1);
    ctl->ChangedStarImage(1);  // background 1 (Rays) and star image 2's effect 0 (Glow)
    Steps(1);
    // Copies are placed as scene roots, so looking at roots alone leaves out the tagged templates
    // below Vfx. Roots already being destroyed are left out too.
    auto countCopies = [&] {
        int n = 0;
        for (size_t i = 0; i < scene.RootCount(); ++i)
            n += scene.Root(i)->Tag() == "Effects" && !scene.Root(i)->IsDestroying();
        return n;
    };
    EXPECT_EQ(countCopies(), 2);
    EXPECT_EQ(starFxController::Shared()->ea, 3);
    // The total stays at 2, one background and one star effect. Had the old copies been kept, it
    // would be higher.
    ctl->ChangedStarFX(1);  // the old copies go, the templates stay
    Steps(1);
    EXPECT_EQ(countCopies(), 2);
    EXPECT_NE(vfx->Find("Templates/Glow"), nullptr);
    ctl->ChangedStarFX(7);  // no such effect: logged, nothing shown for it
    Steps(1);
    // The old star effect is removed even though there is no new one to take its place, which
    // leaves the background.
    EXPECT_EQ(countCopies(), 1);
    EXPECT_TRUE(LoggedError("star effect 7 does not exist"));
    ctl->ChangedStarImage(9);  // no such image: only the background
    Steps(1);
    EXPECT_EQ(countCopies(), 1);
}

TEST_F(Visuals, KeyPickedUpByTwoCollidersInOneStepCountsOnce) {
    Node* key = StaticBox("Key", {0, 0}, {1, 1}, true, R"({"type": "TBoxKey"})");
    int collected = 0;
    // Switching the key off inside the callback happens while the second ball's contact is still
    // due in the same step, and that contact must not count again.
    key->Get<TBoxKey>()->OnCollisionKey = [&] {
        ++collected;
        key->SetActive(false);  // as the level root does
    };
    // Both balls lie within the 1 by 1 key from the start, so both overlaps are found in the same
    // step.
    Ball("A", {0.2f, 0}, "", 0.2f);
    Ball("B", {-0.2f, 0}, "", 0.2f);
    Steps(2);
    EXPECT_EQ(collected, 1);
}

// These pickups need the whole running game: the dollar is counted in the framework's data nodes
// and the tips are looked up in its dictionary.
class Pickups : public GameTest {};

TEST_F(Pickups, DollarCountsOnceAndLevelTipsSpeakThePlayersLanguage) {
    StartGame();
    // The main menu is awaited first, so the game has finished starting before the scene is built.
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
    Scene& scene = engine->CreateScene("Pickups");
    auto make = [&](const std::string& json) {
        PrefabTree tree = engine->GetPrefabs().BuildFromText(json, "test");
        EXPECT_TRUE(tree);
        return scene.AddRoot(std::move(tree.root));
    };
    make(R"({"name": "Dollar", "components": [{"type": "BoxCollider", "fields": {"size": [1, 1], "isTrigger": true}}, {"type": "ExtDollar"}]})");
    // Neither ball is given a position, so both begin on top of the dollar, and with gravity off
    // they stay there.
    for (const char* n : {"A", "B"})
        make(std::string(R"({"name": ")") + n +
             R"(", "components": [{"type": "CircleCollider", "fields": {"radius": 0.2}}, {"type": "RigidBody", "fields": {"gravityScale": 0}}]})");
    // Here the text is in a child, while the next node has it beside LvTips; both places have to
    // be found.
    Node* tip = make(R"({"name": "Tip", "components": [{"type": "LvTips"}], "children": [
      {"name": "Text", "components": [{"type": "WorldText", "fields": {"text": "LvTips.Belt"}}]}]})");
    Node* odd = make(R"({"name": "Odd", "components": [{"type": "LvTips"}, {"type": "WorldText", "fields": {"text": "Belts!"}}]})");
    Frames(10);
    // Two bodies touched the dollar, but the count goes up by one and the dollar leaves the scene.
    EXPECT_EQ(fw->GetDataNode().GetInt(ExtDollar::CountKey), 1);
    EXPECT_EQ(scene.Find("Dollar"), nullptr);
    EXPECT_EQ(tip->Find("Text")->Get<WorldText>()->text, "Belts carry whatever lands on them.");
    EXPECT_EQ(odd->Get<WorldText>()->text, "<NoKey>Belts!") << "what the dictionary gives for a missing key";
}

}  // namespace
}  // namespace ww::test
