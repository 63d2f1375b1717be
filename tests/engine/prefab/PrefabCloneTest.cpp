/*
 * Copies live node trees and checks that a copy stands on its own: structure and values match,
 * references within the copied tree move to the copies, and references leaving it keep their
 * target. The tests mostly call the engine's Instantiate, which places the copy in the scene,
 * while Clone serves where the error list matters. Setup ends by emptying the creation log, so
 * what a test finds there comes from its own calls.
 */
#include "PrefabTestKit.h"

namespace ww::prefab_test {
namespace {

// A live tree: Root (Fan) with Body (Spring, disabled) and an inactive Template; Outside is another root.
struct CloneFixture : PrefabFixture {
    // Members are initialised in this order, so root exists before body and templ are created
    // under it. Outside and Root make 2 scene roots before any copy.
    Node* outside = scene.CreateObject("Outside");
    Node* root = scene.CreateObject("Root");
    Node* body = scene.CreateObject("Body", root);
    Node* templ = scene.CreateObject("Template", root);
    Fan* fan = nullptr;
    Spring* spring = nullptr;

    CloneFixture() {
        root->SetTag("Machine");
        root->SetLayer(4);
        root->GetTransform().SetLocalPosition({1, 2, 0});
        root->GetTransform().SetLocalEulerAngles({0, 0, 30});
        root->GetTransform().SetLocalScale({2, 2, 1});
        fan = root->Add<Fan>();
        fan->force = 7;
        fan->tint = {0.123f, 0.456f, 0.789f, 0.5f};  // not exact in 8 bits: a copy must not round it
        fan->mode = FanMode::Stop;
        fan->target = body;
        // One target inside the tree, one outside it and the tree's own root: the cases a copy has
        // to tell apart.
        fan->links = {body, outside, root};
        fan->bladeList = {{2, "a", body}, {3, "b", outside}};
        fan->motor = {5, {0, 1}};
        spring = body->Add<Spring>();
        spring->stiffness = 5;
        // Fan and Spring refer to each other, so whichever is copied first has a reference to
        // something not yet copied. References can be redirected only once both copies exist.
        spring->fan = fan;
        spring->SetEnabled(false);
        fan->spring = spring;
        templ->SetActive(false);
        // Drops whatever the setup logged, so that tests can compare the whole log.
        CreateLog().clear();
    }
};

TEST_F(CloneFixture, CopiesStructureFieldsAndSendsInnerReferencesToTheCopies) {
    Node* copy = engine.Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetScene(), &scene);
    EXPECT_EQ(copy->Parent(), nullptr);
    // Outside, Root and the copy, which becomes a root because no parent was given.
    EXPECT_EQ(scene.RootCount(), 3u);
    EXPECT_EQ(copy->Name(), "Root");
    EXPECT_EQ(copy->Tag(), "Machine");
    EXPECT_EQ(copy->Layer(), 4);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_NEAR(copy->GetTransform().LocalRotation().ZAngle(), 30, 1e-4);
    EXPECT_EQ(copy->GetTransform().LocalScale(), (Vec3{2, 2, 1}));
    Node* copyBody = copy->Find("Body");
    ASSERT_NE(copyBody, nullptr);
    ASSERT_NE(copy->Find("Template"), nullptr);
    EXPECT_FALSE(copy->Find("Template")->IsActive());

    Fan* f = copy->Get<Fan>();
    Spring* s = copyBody->Get<Spring>();
    ASSERT_TRUE(f && s);
    EXPECT_NE(f, fan);
    EXPECT_EQ(f->force, 7);
    // An exact comparison on purpose: 0.123 * 255 is about 31.4, so a trip through 8-bit colour
    // would change the value.
    EXPECT_EQ(f->tint, fan->tint);
    EXPECT_EQ(f->mode, FanMode::Stop);
    EXPECT_EQ(f->target.Get(), copyBody);
    EXPECT_EQ(f->spring.Get(), s) << "a component reference goes to the copy's component";
    ASSERT_EQ(f->links.size(), 3u);
    EXPECT_EQ(f->links[0].Get(), copyBody);
    EXPECT_EQ(f->links[1].Get(), outside) << "references outside the copied tree stay";
    EXPECT_EQ(f->links[2].Get(), copy);
    ASSERT_EQ(f->bladeList.size(), 2u);
    EXPECT_EQ(f->bladeList[0].tip.Get(), copyBody);
    EXPECT_EQ(f->bladeList[1].tip.Get(), outside);
    EXPECT_EQ(f->bladeList[1].label, "b");
    EXPECT_EQ(f->motor.axis, (Vec2{0, 1}));
    EXPECT_EQ(s->fan.Get(), f);
    EXPECT_EQ(s->stiffness, 5);
    EXPECT_FALSE(s->Enabled());

    EXPECT_EQ(fan->target.Get(), body) << "the original is untouched";
    EXPECT_EQ(spring->fan.Get(), fan);
    // Emptying the copy's list must leave the original's 3 entries, so the two share no storage.
    f->links.clear();
    EXPECT_EQ(fan->links.size(), 3u);
}

// The root's hook runs before Body's, and each sees finished references. The log prints names,
// which copy and original share; the pointer checks in the test above tell them apart.
TEST_F(CloneFixture, HooksOfTheCopySeeCopiedFields) {
    Node* parent = scene.CreateObject("List");
    Node* copy = engine.Instantiate(root, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(CreateLog(), (std::vector<std::string>{"Fan Root force=7 target=Body spring=Body",
                                                     "Spring Body stiffness=5 fan=Root"}));
}

// Only Body is copied, so the Fan on Root lies outside the copied part and the new Spring keeps
// pointing at it, even though the copy is placed under that same Root.
TEST_F(CloneFixture, CopyingASubtreeKeepsReferencesThatLeaveIt) {
    Node* copy = engine.Instantiate(body, root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Get<Spring>()->fan.Get(), fan);
    EXPECT_EQ(root->ChildCount(), 3u);
}

// The copy inherits the inactive state, which holds back its hook. SetActive then runs it, with
// the copied stiffness of 2 already in place.
TEST_F(CloneFixture, AnInactiveTemplateCopiesIntoAnActiveItem) {
    templ->Add<Spring>()->stiffness = 2;
    Node* item = engine.Instantiate(templ, root);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(CreateLog().empty()) << "an inactive copy is not created yet";
    item->SetActive(true);
    EXPECT_EQ(CreateLog(), (std::vector<std::string>{"Spring Template stiffness=2 fan=none"}));
}

// An unregistered component does not fail the copy. The tree is valid and carries the message
// beside it, so a filled error list alone does not mean that a clone failed.
TEST_F(CloneFixture, UnregisteredComponentsAreLeftOutAndReported) {
    body->Add<Unlisted>();
    PrefabTree tree = Prefabs().Clone(*root);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree.errors.size(), 1u);
    EXPECT_NE(tree.errors[0].find("copy of object \"Root/Body\": component \"Unlisted\" left out"),
              std::string::npos)
        << tree.errors[0];
    EXPECT_EQ(tree.root->Find("Body")->ComponentCount(), 1u);
    EXPECT_EQ(logged, tree.errors);
    EXPECT_EQ(tree.root->Get<Fan>()->spring.Get(), tree.root->Find("Body")->Get<Spring>());
}

// The copy is made between Destroy and the next Frame and must skip what is marked. With no Spring
// copy to go to, the new Fan's reference keeps the original target and reads empty once the frame
// has removed it.
TEST_F(CloneFixture, ObjectsBeingDestroyedAreNotCopied) {
    engine.Destroy(templ);
    engine.Destroy(spring);
    Node* copy = engine.Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Find("Template"), nullptr);
    EXPECT_EQ(copy->Find("Body")->Get<Spring>(), nullptr);
    engine.Frame(0.016f);
    EXPECT_FALSE(copy->Get<Fan>()->spring) << "it pointed at the destroyed original";
}

// The two failing calls return null and log one message between them.
TEST_F(CloneFixture, NothingToCopyOrNowhereToPutIt) {
    EXPECT_EQ(engine.Instantiate(nullptr), nullptr);
    Node detached("Loose");
    EXPECT_EQ(engine.Instantiate(&detached), nullptr);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_NE(engine.Instantiate(&detached, root), nullptr) << "with a parent it has a place";
}

// The builder bound these references to the first instance's Icon. The copy must move them to its
// own, both in the single field and in the list.
TEST_F(CloneFixture, ALoadedPrefabCopiesLikeABuiltTree) {
    Write("Prefabs/UI/Item.json",
          R"({"components": [{"type": "Fan", "fields": {"target": "Icon", "links": ["Icon"]}}],
                                      "children": [{"name": "Icon"}]})");
    PrefabInstance item = Prefabs().Instantiate("Prefabs/UI/Item.json", scene);
    ASSERT_TRUE(item);
    Node* copy = engine.Instantiate(item.object);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Get<Fan>()->target.Get(), copy->Find("Icon"));
    EXPECT_EQ(copy->Get<Fan>()->links.at(0).Get(), copy->Find("Icon"));
}

}  // namespace
}  // namespace ww::prefab_test
