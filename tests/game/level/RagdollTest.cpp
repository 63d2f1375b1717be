// The level's figure in a real level (the win guard, the blast with and without its fuse) and the skin
// dressing on a small hand-built figure and on the shared display figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/Const.h"
#include "app/GameLaunch.h"
#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PoseAnimator.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "framework/EntityService.h"
#include "framework/EventService.h"
#include "framework/FrameworkEvents.h"
#include "framework/ProcedureMachine.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"
#include "game/GameTestKit.h"
#include "host/HostService.h"
#include "level/GameProcedure.h"
#include "level/LevelConfigs.h"
#include "level/LevelStart.h"
#include "level/mechanisms/BoomFuse.h"
#include "level/mechanisms/Ragdoll.h"
#include "level/mechanisms/RagdollSkin.h"

namespace ww::test {
namespace {

// Plays level 1 in the real game and calls the figure's water contact and blast directly, while a
// second fixture further down tests the skin in a bare engine. SetUp leaves a loaded level with
// its figure and then records sound requests. Tests fetch the figure through Figure(), because
// starting the level again replaces it. Sounds and effects add up over a test, so the blast checks
// compare counts taken before and after.
class RagdollInLevel : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 20));
        std::string error;
        ASSERT_TRUE(LevelStart::Play(1, 1, error)) << error;
        ASSERT_TRUE(RunUntil([&] { return Game() && Game()->IsLoadedLevel() && Figure(); }));
        Frames(2);
        // Every sound asked for, played or not (the test machine may have no audio device).
        EventService& events = fw->GetEvent();
        // Success and failure both add the asset name, so a request counts either way. Subscribing
        // after the level has loaded keeps its opening sounds out of the list.
        m_subs.push_back(events.SubscribeScoped<PlaySoundSuccessEventArgs>(
            [this](const void*, const PlaySoundSuccessEventArgs& e) { sounds.push_back(e.soundAssetName); }));
        m_subs.push_back(events.SubscribeScoped<PlaySoundFailureEventArgs>(
            [this](const void*, const PlaySoundFailureEventArgs& e) { sounds.push_back(e.soundAssetName); }));
    }
    GameProcedure* Game() const { return dynamic_cast<GameProcedure*>(fw->GetProcedure().Current()); }
    // Null while another procedure runs, while there is no level, or once the figure is gone, so
    // it can serve as a wait condition.
    Ragdoll* Figure() const {
        LevelConfigs* level = Game() ? Game()->Level() : nullptr;
        return level ? level->ragdoll.Get() : nullptr;
    }
    // Counts effects that are loaded now. The number rises only once the entity has loaded, which
    // can be some frames after the blast.
    int ExplosionEffects() const {
        auto all = fw->GetEntity().GetAllLoadedEntities();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](Entity* e) {
            return e->AssetName().find("Effect/Explosion") != std::string::npos;
        }));
    }
    int Booms() const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "Assets/MainGame/GameRes/AudioClip/boom.wav"));
    }
    std::vector<std::string> sounds;

private:
    // Declared after the sounds list, so the subscriptions go first and no handler can write to a
    // destroyed list.
    std::vector<EventSubscription> m_subs;
};

TEST_F(RagdollInLevel, ASecondWaterContactAfterTheWinDoesNothing) {
    Ragdoll* figure = Figure();
    int wins = 0;
    // Takes the place of the level's own win callback, so the contacts are counted here and the
    // level does not go on to its result.
    figure->onWinGame = [&] { ++wins; };
    BoomFuse* fuse = figure->boomFuse.Get();
    ASSERT_NE(fuse, nullptr);
    figure->OnEnterWater();
    EXPECT_TRUE(figure->gameOver);
    EXPECT_FALSE(figure->FireOn()) << "the fire's renderer goes off at once";
    figure->OnEnterWater();
    // Gives a delayed second win time to arrive before the third contact; the total must still be
    // 1.
    Frames(40);
    figure->OnEnterWater();
    EXPECT_EQ(wins, 1);
}

// With the fuse still on and with the fuse already gone, the blast sounds, shows and scatters alike; it shakes
// the device only while the vibration switch is on.
TEST_F(RagdollInLevel, TheBlastWorksWithOrWithoutTheFuse) {
    for (bool fuseGone : {false, true}) {
        SCOPED_TRACE(fuseGone ? "fuse already gone" : "fuse on");
        if (fuseGone) {
            // A fresh copy of the level for the second blast.
            std::string error;
            ASSERT_TRUE(LevelStart::Play(1, 1, error)) << error;
            // The gameOver check passes over a figure whose game has ended, which Figure() could
            // still return while the level is being replaced.
            ASSERT_TRUE(RunUntil([&] { return Game() && Game()->IsLoadedLevel() && Figure() && !Figure()->gameOver; }));
            Frames(2);
        }
        Ragdoll* figure = Figure();
        ASSERT_NE(figure, nullptr);
        if (fuseGone) {
            // Destruction takes effect with the next frame. After that the handle reads as null,
            // which is the state the blast has to cope with.
            engine->Destroy(figure->boomFuse.Get()->GetNode());
            Frames(1);
            ASSERT_EQ(figure->boomFuse.Get(), nullptr);
        }
        Node* root = figure->GetNode();
        // Collected before the blast, along with the position and the counts. In the second round
        // the first boom is already in the list, so the check there expects one more, not one in
        // total.
        std::vector<RigidBody*> bodies;
        root->FindAllInSubtree(bodies);
        Vec2 before = root->Get<RigidBody>()->Position();
        int effectsBefore = ExplosionEffects(), boomsBefore = Booms();
        int shakesBefore = HostService::Of(*engine).Get().VibrationCount();

        // The player's vibration switch: off for the first blast, on (as stored) for the second.
        fw->GetSetting().SetBool(Const::Setting::Vibrate, fuseGone);
        figure->Explosion(20);
        // No frame has run since the call, so the shake, the disabled joints and the new speeds
        // must all come from Explosion itself. With the fuse on, vibration is off and the count
        // stays; in the second round it rises by one.
        EXPECT_EQ(HostService::Of(*engine).Get().VibrationCount(), shakesBefore + (fuseGone ? 1 : 0))
            << "the blast shakes the device only with vibration on";
        std::vector<Joint*> joints;
        root->FindAllInSubtree(joints);
        for (Joint* j : joints) EXPECT_FALSE(j->Enabled()) << j->GetNode()->Name();
        int moving = 0;
        // Parts already marked for destruction are left out. Each remaining one adds 1 if it moves
        // faster than 1 unit per second.
        for (RigidBody* b : bodies)
            if (!b->GetNode()->IsDestroying()) moving += b->Velocity().Length() > 1;
        EXPECT_GE(moving, 8) << "every part left on the figure flies off";
        // Unlike the speeds, the effect needs frames to load, so the test waits up to 2 s for it.
        ASSERT_TRUE(RunUntil([&] { return ExplosionEffects() > effectsBefore; }, 2));
        EXPECT_EQ(Booms(), boomsBefore + 1);
        Frames(20);
        EXPECT_EQ(root->Find("head"), nullptr);
        EXPECT_GT(Vec2::Distance(root->Get<RigidBody>()->Position(), before), 0.05f);
    }
}

// A figure built by hand: a plain head sprite with its skin node below it, and nine more skin nodes.
class SkinDressing : public ::testing::Test {
protected:
    // The sink counts every message of warning level or above from here on, including those from
    // building a prefab. Registering the game's components lets the prefab reader create them by
    // name.
    SkinDressing() {
        engine.GetLog().SetStderr(false);
        engine.GetLog().AddSink([this](LogLevel level, std::string_view) { errors += level >= LogLevel::Warning; });
        GameLaunch::RegisterComponents(engine.GetRegistry());
    }
    // Static because the engine member is built from it before the constructor body runs.
    static EngineConfig Config() {
        EngineConfig c;
        c.assetRoot = WW_PACKAGE_DIR;
        return c;
    }
    // headPx: height of the plain head sprite in pixels (0: no plain sprite on the head's parent).
    RagdollSkin* Build(bool anim2D, int headPx, bool plainOnChildHead = false) {
        figure = scene.CreateObject("Figure");
        Node* headParent = scene.CreateObject("head", figure);
        if (headPx > 0) {
            auto tex = std::make_shared<Texture>("plain_head", 46, headPx, nullptr);
            Node* holder = plainOnChildHead ? figure->Find("head") : headParent;
            holder->Add<SpriteRenderer>()->SetSprite(Sprite::Create(tex));
            if (plainOnChildHead) {
                // The skin's head node hangs from another object; the plain head is the figure's child "head".
                headParent = scene.CreateObject("Neck", figure);
            }
        }
        // The order is that of bodyNodes. A limb's second side sits two places after its first:
        // Arm is 2 and Arm2 is 4, Shank is 7 and Shank2 is 9. The skin head is not called "head",
        // so a search for that name finds the plain one.
        std::array<std::string, RagdollSkin::NodeCount> names = {"HeadSkin", "Body", "Arm", "Forearm", "Arm2",
                                                                 "Forearm2", "Leg", "Shank", "Leg2", "Shank2"};
        for (size_t i = 0; i < names.size(); ++i) {
            Node* n = scene.CreateObject(names[i], i == 0 ? headParent : figure);
            n->Add<SpriteRenderer>();
            // A start of 0.5 on both axes shows which one the head placement changes and which it
            // leaves alone.
            n->GetTransform().SetLocalPosition({0.5f, 0.5f, 0});
            nodes[i] = n;
        }
        // The prefab reader sets the fields before the creation hook; here the hook runs again once they are.
        auto* skin = figure->Add<RagdollSkin>();
        for (size_t i = 0; i < nodes.size(); ++i) skin->bodyNodes[i] = nodes[i];
        // Must be set before OnCreate, which places the head differently for a ragdoll and a
        // display figure.
        skin->isAnim2D = anim2D;
        skin->OnCreate();
        return skin;
    }
    // The name is what counts here: Shown reads it back as the texture's path to tell which art a
    // node wears.
    std::shared_ptr<Texture> Tex(const char* name) { return std::make_shared<Texture>(name, 40, 40, nullptr); }
    // Gives an empty string for an inactive node, a missing renderer or a missing sprite, so all
    // three read as showing nothing.
    std::string Shown(int i) const {
        auto* sr = nodes[i]->Get<SpriteRenderer>();
        auto sprite = sr ? sr->GetSprite() : nullptr;
        return nodes[i]->IsActive() && sprite ? sprite->GetTexture()->Path() : "";
    }
    // Must stay above the scene, as members are initialised in the order they are declared.
    Engine engine{Config()};
    Scene& scene = engine.CreateScene("Screen");
    Node* figure = nullptr;
    int errors = 0;
    std::array<Node*, RagdollSkin::NodeCount> nodes{};
};

TEST_F(SkinDressing, PartCodesGoToTheirNodesAndPairsDressBothSides) {
    RagdollSkin* skin = Build(false, 46);
    for (Node* n : nodes) EXPECT_FALSE(n->IsActive()) << "hidden until their art arrives";
    struct Case {
        int code;
        std::vector<int> dressed;
    };
    // Codes 1 and 2 dress one node each. From 3 on a code dresses two nodes that lie two places
    // apart: 3 gives 2 and 4, 6 gives 7 and 9. Together the six codes cover all ten nodes.
    const Case cases[] = {{1, {0}}, {2, {1}}, {3, {2, 4}}, {4, {3, 5}}, {5, {6, 8}}, {6, {7, 9}}};
    for (const Case& c : cases) {
        std::string name = "part" + std::to_string(c.code);
        skin->OnLoadSkinSuccess(name, Tex(name.c_str()), c.code);
        for (int i : c.dressed) EXPECT_EQ(Shown(i), name) << "node " << i;
    }
    // Looks at every node again at the end, so a later part that undid an earlier one would show.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(Shown(i).empty()) << "node " << i;
    EXPECT_EQ(nodes[0]->Get<SpriteRenderer>()->GetSprite()->Pivot().y, 0) << "the head hangs from its bottom";
    EXPECT_EQ(nodes[1]->Get<SpriteRenderer>()->GetSprite()->Pivot().y, 0.5f);
    // Only the renderer goes off. The skin's head node hangs below this node, so the node itself
    // has to stay.
    EXPECT_FALSE(figure->Find("head")->Get<SpriteRenderer>()->Enabled()) << "the plain head would peek out";
}

TEST_F(SkinDressing, CodesOutsideOneToSixAndMissingArtChangeNothing) {
    RagdollSkin* skin = Build(false, 46);
    // 0 and 7 are the nearest codes on either side of the valid range.
    for (int code : {0, 7, -1, 100}) skin->OnLoadSkinSuccess("stray", Tex("stray"), code);
    // The code is valid this time, so it is the null texture alone that must keep the head hidden.
    skin->OnLoadSkinSuccess("none", nullptr, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Shown(i), "") << "node " << i;
    // An empty node entry is skipped while its pair is dressed.
    skin->bodyNodes[RagdollSkin::Arm2] = Handle<Node>();
    // The test's own nodes array still holds the second arm, so it can check that the arm stayed
    // hidden although the skin no longer knows it.
    skin->OnLoadSkinSuccess("arm", Tex("arm"), RagdollSkin::ArmPart);
    EXPECT_EQ(Shown(RagdollSkin::Arm), "arm");
    EXPECT_EQ(Shown(RagdollSkin::Arm2), "");
}

TEST_F(SkinDressing, TheHeadSitsOnTheNeckOrShiftsOnADisplayFigure) {
    struct Case {
        const char* what;
        bool anim2D;
        int headPx;
        bool plainOnChildHead;
        float x, y;
    };
    // For a ragdoll, y becomes minus half the plain head's height plus 0.19, at 100 pixels per
    // unit: 46 px gives -0.23 + 0.19 = -0.04, and 80 px gives -0.4 + 0.19 = -0.21. Without a plain
    // head only the 0.19 is left. The display figure keeps its y and has its x moved from 0.5 to
    // 0.1.
    const Case cases[] = {
        {"ragdoll, plain head on the parent", false, 46, false, 0.5f, 0.46f * -0.5f + 0.19f},
        {"ragdoll, plain head on the child \"head\"", false, 80, true, 0.5f, 0.8f * -0.5f + 0.19f},
        {"ragdoll without any plain head", false, 0, false, 0.5f, 0.19f},
        {"display figure", true, 46, false, 0.1f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.anim2D, c.headPx, c.plainOnChildHead);
        Vec3 p = nodes[0]->GetTransform().LocalPosition();
        EXPECT_NEAR(p.x, c.x, 1e-5f);
        EXPECT_NEAR(p.y, c.y, 1e-5f);
        // The frame carries out the destruction before the next case builds another figure in the
        // same scene. Until then the pointers in nodes must not be used.
        engine.Destroy(figure);
        engine.Frame(1.0f / 60);
    }
}

TEST_F(SkinDressing, TheDisplayFigurePlaysItsFourPosesAndIgnoresOtherIds) {
    PrefabInstance made =
        engine.GetPrefabs().Instantiate(std::string(RagdollSkin::DisplayFigurePrefab), scene);
    // The message looks at the error list only if it has entries, since front() on an empty vector
    // is undefined.
    ASSERT_TRUE(made) << (made.errors.empty() ? "" : made.errors.front());
    auto* skin = made.object->Get<RagdollSkin>();
    auto* anim = made.object->Get<PoseAnimator>();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(skin->isAnim2D);
    for (auto& n : skin->bodyNodes) EXPECT_NE(n.Get(), nullptr) << "every skin node is in the asset";
    engine.Frame(1.0f / 60);
    EXPECT_EQ(anim->CurrentClip(), "anim5") << "idles from the start";
    // The id is a plain index into AnimNames, 0 to 3.
    for (int id = 0; id < 4; ++id) {
        skin->SetAnim(id);
        EXPECT_EQ(anim->CurrentClip(), RagdollSkin::AnimNames[id]);
        EXPECT_TRUE(anim->IsPlaying());
    }
    // The loop above ended on id 3, so "anim6" is still the current clip. Staying on it shows that
    // 4, the first id past the end, and the others are ignored rather than sent back to the idle
    // pose.
    for (int id : {4, -1, 99}) {
        skin->SetAnim(id);
        EXPECT_EQ(anim->CurrentClip(), "anim6") << id;
    }
    EXPECT_EQ(errors, 0) << "every clip's tracks name parts of the figure";
}

}  // namespace
}  // namespace ww::test
