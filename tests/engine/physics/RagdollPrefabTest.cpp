// The ragdoll every level reuses: built from its prefab, it falls in one piece and comes to rest.
#include "PhysicsFixture.h"
#include "engine/PrefabLibrary.h"
#include "engine/physics/HingeJoint.h"

namespace ww::test {
namespace {

// The config must be ready before the constructor body runs, because the engine member is built
// from it; a static function can supply it that early. The scene reference is initialised from the
// engine, so the engine has to stay declared first.
class RagdollPrefab : public ::testing::Test {
protected:
    RagdollPrefab() { engine.GetLog().SetStderr(false); }
    static EngineConfig Config() {
        EngineConfig c;
        c.assetRoot = WW_PACKAGE_DIR;
        return c;
    }
    Engine engine{Config()};
    Scene& scene = engine.CreateScene("Level");
};

TEST_F(RagdollPrefab, TenBodiesOnHingesFallInOnePieceAndSettle) {
    GameObject* ground = scene.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, the level the height
    // checks below count from.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1});
    PrefabInstance made = engine.GetPrefabs().Instantiate("Prefabs/Entity/Ragdoll.json", scene);
    ASSERT_TRUE(made);
    GameObject* ragdoll = made.object;
    // The figure is raised and tilted through its root before the first frame, so the children
    // start in the same relative pose and the hinges begin closed.
    ragdoll->GetTransform().SetPosition({0, 4, 0});
    ragdoll->GetTransform().SetEulerAngles({0, 0, 30});

    std::vector<Rigidbody*> bodies;
    std::vector<HingeJoint*> hinges;
    ragdoll->GetComponentsInChildren(bodies);
    ragdoll->GetComponentsInChildren(hinges);
    ASSERT_EQ(bodies.size(), 10u);
    // Nine hinges are the fewest that can tie ten bodies into one piece, so a single missing one
    // would leave a limb loose.
    ASSERT_EQ(hinges.size(), 9u);
    ASSERT_NE(ragdoll->Find("head"), nullptr);
    EXPECT_NE(ragdoll->Find("head")->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(ragdoll->GetComponent<Rigidbody>(), bodies[0]) << "the figure's own object carries the torso";

    float worstGap = 0;
    // 250 frames of 0.02 s give the figure five seconds to fall and settle. The gap is sampled
    // after every frame, so a joint that opens briefly and closes again still counts.
    for (int i = 0; i < 250; ++i) {
        engine.Frame(0.02f);
        for (HingeJoint* h : hinges)
            worstGap = std::max(worstGap, Vec2::Distance(h->WorldAnchor(), h->ConnectedWorldAnchor()));
    }
    for (HingeJoint* h : hinges)
        EXPECT_TRUE(h->IsConnected()) << h->GetGameObject()->Name();
    EXPECT_LT(worstGap, 0.1f) << "no joint pulled apart on the way down";
    for (Rigidbody* rb : bodies) {
        EXPECT_GT(rb->Position().y, -0.05f) << rb->GetGameObject()->Name() << " went through the ground";
        EXPECT_LT(rb->Position().y, 2.5f) << rb->GetGameObject()->Name() << " is still up in the air";
        EXPECT_LT(rb->Velocity().Length(), 0.2f) << rb->GetGameObject()->Name() << " is still moving";
        // The transforms show the bodies where they are.
        EXPECT_NEAR(rb->GetTransform().Position().x, rb->Position().x, 1e-3f);
        EXPECT_NEAR(rb->GetTransform().Position().y, rb->Position().y, 1e-3f);
    }
}

}  // namespace
}  // namespace ww::test
