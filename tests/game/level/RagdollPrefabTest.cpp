// The ragdoll every level reuses: built from its prefab (with the game's components registered), it falls
// in one piece and comes to rest.
#include <gtest/gtest.h>

#include "game/GameTestKit.h"
#include "app/GameLaunch.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/physics/RigidBody.h"

namespace ww::test {
namespace {

// Drops the prefab's figure onto a flat box in an otherwise empty scene and steps the engine by
// hand, so nothing but gravity, the ground and its own hinges acts on it. The base fixture
// supplies the engine, which is built before this member asks it for the scene.
class RagdollPrefab : public GamePrefabTest {
protected:
    Scene& scene = engine.CreateScene("Level");
};

TEST_F(RagdollPrefab, TenBodiesOnHingesFallInOnePieceAndSettle) {
    Node* ground = scene.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0; the height limits at the
    // end count from there.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->Add<BoxCollider>()->SetSize({20, 1});
    PrefabInstance made = engine.GetPrefabs().Instantiate("Prefabs/Entity/Ragdoll.json", scene);
    ASSERT_TRUE(made);
    Node* ragdoll = made.object;
    ragdoll->GetTransform().SetPosition({0, 4, 0});
    ragdoll->GetTransform().SetEulerAngles({0, 0, 30});

    std::vector<RigidBody*> bodies;
    std::vector<RevoluteJoint*> hinges;
    ragdoll->FindAllInSubtree(bodies);
    ragdoll->FindAllInSubtree(hinges);
    // Nine hinges are the fewest that can hold ten bodies together, so each one has to be there.
    ASSERT_EQ(bodies.size(), 10u);
    ASSERT_EQ(hinges.size(), 9u);
    ASSERT_NE(ragdoll->Find("head"), nullptr);
    EXPECT_NE(ragdoll->Find("head")->Get<RigidBody>(), nullptr);
    EXPECT_EQ(ragdoll->Get<RigidBody>(), bodies[0]) << "the figure's own object carries the torso";

    float worstGap = 0;
    // 250 steps of 0.02 s make 5 s. The gap is read after every step, so a hinge that stretches in
    // mid-fall and closes again still counts.
    for (int i = 0; i < 250; ++i) {
        engine.Frame(0.02f);
        for (RevoluteJoint* h : hinges)
            worstGap = std::max(worstGap, Vec2::Distance(h->WorldAnchor(), h->ConnectedWorldAnchor()));
    }
    for (RevoluteJoint* h : hinges)
        EXPECT_TRUE(h->IsConnected()) << h->GetNode()->Name();
    EXPECT_LT(worstGap, 0.1f) << "no joint pulled apart on the way down";
    for (RigidBody* rb : bodies) {
        // A body may sink 0.05 into the ground; 2.5 is well below the drop height of 4.
        EXPECT_GT(rb->Position().y, -0.05f) << rb->GetNode()->Name() << " went through the ground";
        EXPECT_LT(rb->Position().y, 2.5f) << rb->GetNode()->Name() << " is still up in the air";
        EXPECT_LT(rb->Velocity().Length(), 0.2f) << rb->GetNode()->Name() << " is still moving";
        // The transforms show the bodies where they are.
        EXPECT_NEAR(rb->GetTransform().Position().x, rb->Position().x, 1e-3f);
        EXPECT_NEAR(rb->GetTransform().Position().y, rb->Position().y, 1e-3f);
    }
}

}  // namespace
}  // namespace ww::test
