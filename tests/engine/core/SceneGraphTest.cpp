/*
 * Builds small node trees in a fresh scene for each test and checks what the tree promises to its
 * users. Activity and transforms pass down from ancestors, component searches go down or up, and
 * paths name a node from its root. Reordering and re-parenting must keep the parent and child
 * links consistent. Apart from one deferred Destroy, the calls act at once, so no test here runs a
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace ww {
namespace {

class Tagged : public Component {
    WW_COMPONENT(Tagged)
public:
    int id = 0;
};
// Never added to a node, so a search for it must climb to the root and come back null.
class Other : public Component {
    WW_COMPONENT(Other)
};

class SceneGraphTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.CreateScene("S");
};

TEST_F(SceneGraphTest, IsActiveInTreeFollowsEveryAncestor) {
    Node* a = scene.CreateObject("A");
    Node* b = scene.CreateObject("B", a);
    Node* c = scene.CreateObject("C", b);
    b->SetActive(false);
    EXPECT_TRUE(a->IsActiveInTree());
    EXPECT_FALSE(b->IsActiveInTree());
    EXPECT_FALSE(c->IsActiveInTree());
    // A node's own flag is kept apart from the state it inherits: c stays switched on while b
    // above it is off.
    EXPECT_TRUE(c->IsActive());
    // Swaps which ancestor is off. Turning b back on must not revive c while a is still inactive.
    a->SetActive(false);
    b->SetActive(true);
    EXPECT_FALSE(c->IsActiveInTree()) << "still under an inactive root";
    a->SetActive(true);
    EXPECT_TRUE(c->IsActiveInTree());
    // Moving under an inactive parent deactivates.
    Node* off = scene.CreateObject("Off");
    off->SetActive(false);
    c->SetParent(off);
    EXPECT_FALSE(c->IsActiveInTree());
}

TEST_F(SceneGraphTest, ComponentLookupsRespectInactiveObjects) {
    Node* root = scene.CreateObject("Root");
    Node* off = scene.CreateObject("Off", root);
    Node* deep = scene.CreateObject("Deep", off);
    // This node's own flag stays on; it is inactive only through its parent, so the search has to
    // judge the inherited state.
    deep->Add<Tagged>()->id = 7;
    off->SetActive(false);
    EXPECT_EQ(root->FindInSubtree<Tagged>(), nullptr);
    ASSERT_NE(root->FindInSubtree<Tagged>(true), nullptr);
    EXPECT_EQ(root->FindInSubtree<Tagged>(true)->id, 7);
    std::vector<Tagged*> found;
    root->FindAllInSubtree(found, true);
    EXPECT_EQ(found.size(), 1u);
    // Emptied so that the earlier hit cannot pass for a result of the next search.
    found.clear();
    root->FindAllInSubtree(found);
    EXPECT_TRUE(found.empty());
    root->Add<Tagged>()->id = 1;
    // The upward search works from an inactive node as well. It stops at the first match: deep
    // finds its own 7, while off has no Tagged and gets the root's 1.
    EXPECT_EQ(deep->FindInAncestors<Tagged>()->id, 7) << "self first";
    EXPECT_EQ(off->FindInAncestors<Tagged>()->id, 1);
    EXPECT_EQ(deep->FindInAncestors<Other>(), nullptr);
}

TEST_F(SceneGraphTest, FindByPathAndPathOfAnObject) {
    Node* level = scene.CreateObject("Level");
    Node* ragdoll = scene.CreateObject("Ragdoll", level);
    Node* head = scene.CreateObject("Head", ragdoll);
    head->SetActive(false);
    EXPECT_EQ(level->Find("Ragdoll/Head"), head) << "inactive objects are found too";
    EXPECT_EQ(scene.Find("Level/Ragdoll/Head"), head);
    EXPECT_EQ(scene.Find("Level"), level);
    EXPECT_EQ(level->Find("Ragdoll/Nope"), nullptr);
    // The first path part is missing, so the search ends there even though a node called Head
    // exists deeper down.
    EXPECT_EQ(scene.Find("Nope/Head"), nullptr);
    EXPECT_EQ(head->Path(), "Level/Ragdoll/Head");
    // No frame follows, so the node is still in memory; lookups skip it as soon as it is marked.
    engine.Destroy(ragdoll);
    EXPECT_EQ(level->Find("Ragdoll"), nullptr) << "an object on its way out is not found";
}

TEST_F(SceneGraphTest, WorldTransformComposesDownTheHierarchy) {
    Node* parent = scene.CreateObject("P");
    Node* child = scene.CreateObject("C", parent);
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The local point goes through scale, rotation and then translation: (1, 0) doubles to (2, 0),
    // turns by 90 degrees to (0, 2) and moves to (10, 2).
    Vec3 p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(child->GetTransform().EulerAngles().z, 90, 1e-3);
    EXPECT_NEAR(child->GetTransform().WorldScale().x, 2, 1e-5);
    // Setting the world position writes the matching local one.
    child->GetTransform().SetPosition({10, 4, 0});
    // The inverse path: (10, 4) minus the parent's (10, 0) is (0, 4), turned back it is (4, 0),
    // and halved it is (2, 0).
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, 2, 1e-4);
    EXPECT_NEAR(child->GetTransform().LocalPosition().y, 0, 1e-4);
    // Re-parenting keeps the world pose by default, the local one on request.
    child->SetParent(nullptr);
    EXPECT_NEAR(child->GetTransform().Position().y, 4, 1e-4);
    EXPECT_NEAR(child->GetTransform().WorldScale().x, 2, 1e-5);
    // Passing false keeps the local values. As a root the child had local position (10, 4), and
    // that is now read relative to the parent.
    child->SetParent(parent, false);
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, 10, 1e-4);
}

// Angles have to come back in the form they went in: 270 returns as 270 and not as -90. ZAngle
// gives the signed form of the same rotation.
TEST_F(SceneGraphTest, EulerAnglesRoundTrip) {
    struct {
        Vec3 in;
    } cases[] = {{{0, 0, 0}}, {{0, 0, 45}}, {{0, 0, 270}}, {{30, 0, 0}}, {{0, 60, 0}}, {{10, 20, 30}}};
    for (auto& c : cases) {
        Vec3 out = Quat::Euler(c.in).EulerAngles();
        EXPECT_NEAR(out.x, c.in.x, 1e-2);
        EXPECT_NEAR(out.y, c.in.y, 1e-2);
        EXPECT_NEAR(out.z, c.in.z, 1e-2);
    }
    EXPECT_NEAR(Quat::Euler(0, 0, 270).ZAngle(), -90, 1e-3);
}

TEST_F(SceneGraphTest, ReparentingUnderOwnDescendantIsRefused) {
    Node* a = scene.CreateObject("A");
    Node* b = scene.CreateObject("B", a);
    // Accepting this would close a loop between a and b. Both directions are checked, since a
    // half-done move could leave one link changed.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
}

TEST_F(SceneGraphTest, ChildIndexReorders) {
    Node* p = scene.CreateObject("P");
    Node* x = scene.CreateObject("X", p);
    Node* y = scene.CreateObject("Y", p);
    Node* z = scene.CreateObject("Z", p);
    // Moving z to the front shifts the others up by one and keeps their order: x, y, z becomes z,
    // x, y.
    z->SetChildIndex(0);
    EXPECT_EQ(p->Child(0), z);
    EXPECT_EQ(p->Child(1), x);
    EXPECT_EQ(p->Child(2), y);
    EXPECT_EQ(y->ChildIndex(), 2);
}

}  // namespace
}  // namespace ww
