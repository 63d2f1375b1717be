/*
 * Builds node trees from prefab JSON and checks object keys, transforms, field kinds, references,
 * nested prefabs and overrides. Tests write their files, then call Build for a detached tree or
 * Instantiate to place one in the scene. Parsed files are cached by path, so a rewritten file
 * counts only after ClearCache. Components report their creation to CreateLog, which shows that
 * hooks wait until the tree joins the scene, with fields and references already set.
 */
#include "PrefabTestKit.h"

namespace ww::prefab_test {
namespace {

using PrefabBuild = PrefabFixture;

// The root's Fan holds a value of each plain, list and record kind. Hub covers an inactive object
// with three angles and a two-number scale, and Other covers the alternative spellings: an enum as
// a number and a colour as three floats. The Fan names Hub before the file declares it.
const char* kEveryKind = R"({
  "name": "Machine", "tag": "Level", "layer": 3,
  "transform": {"position": [1, 2], "rotation": 90, "scale": 2},
  "components": [{"type": "Fan", "fields": {
    "on": true, "blades": 5, "force": 2.5, "label": "big", "dir": [1, 0], "offset": [1, 2, 3],
    "tint": "#FF000080", "area": [0, 1, 2, 3], "mode": "Spin",
    "speeds": [1, 2.5, 3], "motor": {"torque": 7, "axis": [0, 1]},
    "bladeList": [{"length": 2, "label": "a"}, {"label": "b", "tip": "Hub"}]
  }}],
  "children": [
    {"name": "Hub", "active": false, "transform": {"rotation": [10, 20, 30], "scale": [3, 4]}},
    {"name": "Other", "components": [{"type": "Fan", "enabled": false, "fields": {"mode": 2, "tint": [0, 0.5, 1]}}]}
  ]
})";

// Values that go straight from the file into a field are mostly compared exactly. Angles are read
// back from the stored rotation, so they get a small tolerance.
TEST_F(PrefabBuild, SetsObjectKeysTransformsAndEveryKindOfField) {
    Write("Prefabs/Entity/Machine.json", kEveryKind);
    PrefabTree tree = Prefabs().Build("Prefabs/Entity/Machine.json");
    ASSERT_TRUE(tree) << Joined(tree.errors);
    Node& m = *tree.root;
    EXPECT_EQ(m.Name(), "Machine");
    EXPECT_EQ(m.Tag(), "Level");
    EXPECT_EQ(m.Layer(), 3);
    EXPECT_EQ(m.GetTransform().LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_NEAR(m.GetTransform().LocalRotation().ZAngle(), 90, 1e-3);
    // A single number scales all three axes, z included, unlike the two-number form on Hub.
    EXPECT_EQ(m.GetTransform().LocalScale(), (Vec3{2, 2, 2}));

    Fan* fan = m.Get<Fan>();
    ASSERT_NE(fan, nullptr);
    EXPECT_TRUE(fan->on);
    EXPECT_EQ(fan->blades, 5);
    EXPECT_FLOAT_EQ(fan->force, 2.5f);
    EXPECT_EQ(fan->label, "big");
    EXPECT_EQ(fan->dir, (Vec2{1, 0}));
    EXPECT_EQ(fan->offset, (Vec3{1, 2, 3}));
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_EQ(fan->tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(fan->area, (Rect{0, 1, 2, 3}));
    EXPECT_EQ(fan->mode, FanMode::Spin);
    EXPECT_EQ(fan->speeds, (std::vector<float>{1, 2.5f, 3}));
    EXPECT_FLOAT_EQ(fan->motor.torque, 7);
    EXPECT_EQ(fan->motor.axis, (Vec2{0, 1}));
    ASSERT_EQ(fan->bladeList.size(), 2u);
    EXPECT_FLOAT_EQ(fan->bladeList[0].length, 2);
    EXPECT_FLOAT_EQ(fan->bladeList[1].length, 1) << "a key left out keeps the default";
    EXPECT_EQ(fan->bladeList[1].label, "b");
    // This reference sits inside a record inside a list, so resolving has to reach nested fields
    // as well as the component's own.
    EXPECT_EQ(fan->bladeList[1].tip.Get(), m.Find("Hub"));

    Node* hub = m.Find("Hub");
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(hub->IsActive());
    Vec3 e = hub->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    EXPECT_EQ(hub->GetTransform().LocalScale(), (Vec3{3, 4, 1})) << "a two-number scale keeps z at 1";

    Fan* other = m.Find("Other")->Get<Fan>();
    EXPECT_FALSE(other->Enabled());
    // The enum counts from 0 in the order Idle, Spin, Stop, so 2 gives Stop.
    EXPECT_EQ(other->mode, FanMode::Stop) << "an enum also reads from its number";
    // With three numbers in the file, alpha becomes 1.
    EXPECT_EQ(other->tint, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(other->force, 1) << "fields not in the file keep their defaults";
}

// The two defaults differ: the root takes the file name without folder and extension, while a
// nameless child is called "Node".
TEST_F(PrefabBuild, RootNameDefaultsToTheFileName) {
    Write("Prefabs/Entity/Crate.json", R"({"children": [{}]})");
    PrefabTree tree = Prefabs().Build("Prefabs/Entity/Crate.json");
    ASSERT_TRUE(tree) << Joined(tree.errors);
    EXPECT_EQ(tree.root->Name(), "Crate");
    EXPECT_EQ(tree.root->Child(0)->Name(), "Node");
}

// Paths start at the root of the file, not at the object holding the field: the Spring on Body
// gives "." and gets the root's Fan. The field's type decides what a path yields, so "Body" gives
// the node itself in links but its Spring component in spring.
TEST_F(PrefabBuild, ReferencesResolveForwardAndToComponents) {
    Write("Prefabs/Entity/Refs.json", R"({
      "name": "Root",
      "components": [{"type": "Fan", "fields": {
        "target": "Body/Arm", "spring": "Body", "links": [".", "", "Body", "./Body/Arm", null]}}],
      "children": [{"name": "Body", "components": [{"type": "Spring", "fields": {"fan": "."}}],
                    "children": [{"name": "Arm"}]}]
    })");
    PrefabTree tree = Prefabs().Build("Prefabs/Entity/Refs.json");
    ASSERT_TRUE(tree) << Joined(tree.errors);
    Node* body = tree.root->Find("Body");
    Fan* fan = tree.root->Get<Fan>();
    EXPECT_EQ(fan->target.Get(), tree.root->Find("Body/Arm")) << "objects declared later are found";
    EXPECT_EQ(fan->spring.Get(), body->Get<Spring>());
    ASSERT_EQ(fan->links.size(), 5u);
    EXPECT_EQ(fan->links[0].Get(), tree.root.get());
    EXPECT_EQ(fan->links[1].Get(), tree.root.get());
    EXPECT_EQ(fan->links[2].Get(), body);
    EXPECT_EQ(fan->links[3].Get(), tree.root->Find("Body/Arm"));
    // A null entry becomes an empty handle and still counts, which is why the list has 5 entries.
    EXPECT_FALSE(fan->links[4]);
    EXPECT_EQ(body->Get<Spring>()->fan.Get(), fan);
}

// The file is rewritten between two builds without clearing the cache. The second tree must still
// have the first content, yet share no node or field with the first tree.
TEST_F(PrefabBuild, EveryBuildIsAFreshTreeFromOneParse) {
    Write("Prefabs/Entity/Box.json", R"({"components": [{"type": "Fan", "fields": {"target": "Lid"}}],
                                         "children": [{"name": "Lid"}]})");
    PrefabTree a = Prefabs().Build("Prefabs/Entity/Box.json");
    Write("Prefabs/Entity/Box.json", R"({"name": "Changed"})");
    PrefabTree b = Prefabs().Build("Prefabs/Entity/Box.json");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Prefabs().CachedCount(), 1u);
    EXPECT_EQ(b.root->Name(), "Box") << "the file is parsed once and kept";
    EXPECT_NE(a.root.get(), b.root.get());
    EXPECT_EQ(b.root->Get<Fan>()->target.Get(), b.root->Find("Lid"))
        << "each copy points into itself";
    // A change to one tree must not reach the other, so b keeps the default force of 1.
    a.root->Get<Fan>()->force = 9;
    EXPECT_EQ(b.root->Get<Fan>()->force, 1);

    Prefabs().ClearCache();
    EXPECT_EQ(Prefabs().Build("Prefabs/Entity/Box.json").root->Name(), "Changed");
    // Backslashes and the "." segment are normalised before the cache lookup, so this spelling
    // finds the entry made by the line above and the count stays at 1.
    EXPECT_EQ(Prefabs().Build("Prefabs\\Entity\\.\\Box.json").root->Name(), "Changed");
    EXPECT_EQ(Prefabs().CachedCount(), 1u) << "spellings of one path share the cache entry";
}

// Gives its tests a common file to nest. Its references run both ways, from the root's Spring down
// to the Fan on Arm and from that Fan up to Body, so resolving them against the wrong root would
// miss or land in another instance.
class PrefabNesting : public PrefabFixture {
protected:
    // Runs before the test body, so the nested file is on disk before anything loads it.
    PrefabNesting() {
        // The ragdoll is one prefab reused by every level.
        Write("Prefabs/Entity/Ragdoll.json", R"({
          "name": "Ragdoll",
          "components": [{"type": "Spring", "fields": {"fan": "Body/Arm", "stiffness": 1}}],
          "children": [{"name": "Body", "transform": {"position": [0, 1]},
            "children": [{"name": "Arm", "components": [{"type": "Fan", "fields": {
              "force": 1, "target": "Body", "links": ["Body", "Body/Arm"]}}]}]}]
        })");
    }
};

// Two instances stand side by side, one overridden and one plain, to show both the effect and its
// limits. An override's own path starts at the instance's root, and leaving it out means that
// root, as for the Spring. A reference inside its fields starts at the root of Level1 instead,
// which is how target reaches Exit.
TEST_F(PrefabNesting, OverridesSetTheInstanceAndFieldsAnywhereInside) {
    Write("Prefabs/Entity/Level1.json", R"({
      "name": "Level1",
      "children": [
        {"name": "Exit"},
        {"prefab": "Prefabs/Entity/Ragdoll.json", "name": "Hero", "active": false,
         "transform": {"position": [5, 6]},
         "overrides": [
           {"path": "Body/Arm", "type": "Fan", "fields": {"force": 8, "target": "Exit", "mode": "Stop"}},
           {"path": "Body", "active": false, "transform": {"position": [0, 3]}},
           {"type": "Spring", "enabled": false, "fields": {"stiffness": 4}}
         ],
         "children": [{"name": "Hat"}]},
        {"prefab": "Prefabs/Entity/Ragdoll.json"}
      ]
    })");
    PrefabTree tree = Prefabs().Build("Prefabs/Entity/Level1.json");
    ASSERT_TRUE(tree) << Joined(tree.errors);
    Node* hero = tree.root->Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_FALSE(hero->IsActive());
    // Keys written on the instance itself apply to the nested prefab's root; no override entry is
    // needed for them.
    EXPECT_EQ(hero->GetTransform().LocalPosition(), (Vec3{5, 6, 0}));
    EXPECT_NE(hero->Find("Hat"), nullptr) << "an instance may add children";
    EXPECT_FALSE(hero->Find("Body")->IsActive());
    EXPECT_EQ(hero->Find("Body")->GetTransform().LocalPosition(), (Vec3{0, 3, 0}));

    Fan* arm = hero->Find("Body/Arm")->Get<Fan>();
    EXPECT_EQ(arm->force, 8);
    EXPECT_EQ(arm->mode, FanMode::Stop);
    EXPECT_EQ(arm->target.Get(), tree.root->Find("Exit"))
        << "an override's reference is a path in the outer file";
    // The override does not mention links, so the list from the nested file stays whole.
    ASSERT_EQ(arm->links.size(), 2u);
    EXPECT_EQ(arm->links[0].Get(), hero->Find("Body"))
        << "the nested file's references resolve in the nested file";
    EXPECT_EQ(arm->links[1].Get(), hero->Find("Body/Arm"));
    Spring* spring = hero->Get<Spring>();
    EXPECT_FALSE(spring->Enabled());
    EXPECT_EQ(spring->stiffness, 4);
    // Overriding stiffness leaves fan alone, and it still points inside this instance.
    EXPECT_EQ(spring->fan.Get(), arm);

    Node* plain = tree.root->Find("Ragdoll");
    ASSERT_NE(plain, nullptr) << "an instance without a name keeps the nested root's name";
    Fan* plainArm = plain->Find("Body/Arm")->Get<Fan>();
    EXPECT_EQ(plainArm->force, 1) << "overrides touch only their own instance";
    EXPECT_EQ(plainArm->target.Get(), plain->Find("Body"));
    EXPECT_TRUE(plain->Get<Spring>()->Enabled());
}

// Both outer files override the same Fan in different fields, and both sets must survive: force 2
// and links from Team, blades 9 and target from Level2. Level2 reaches the Fan through A, the name
// Team gave its instance, because the name Ragdoll is gone by then.
TEST_F(PrefabNesting, NestedTwoLevelsDeepWithOverridesAtEachLevel) {
    Write("Prefabs/Entity/Team.json", R"({"children": [
        {"prefab": "Prefabs/Entity/Ragdoll.json", "name": "A",
         "overrides": [{"path": "Body/Arm", "type": "Fan", "fields": {"force": 2, "links": ["A"]}}]}]})");
    Write("Prefabs/Entity/Level2.json", R"({"children": [
        {"name": "Goal"},
        {"prefab": "Prefabs/Entity/Team.json",
         "overrides": [{"path": "A/Body/Arm", "type": "Fan", "fields": {"blades": 9, "target": "Goal"}}]}]})");
    PrefabTree tree = Prefabs().Build("Prefabs/Entity/Level2.json");
    ASSERT_TRUE(tree) << Joined(tree.errors);
    // Team.json gives no name, so its root is called Team after the file and the path begins with
    // that.
    Fan* arm = tree.root->Find("Team/A/Body/Arm")->Get<Fan>();
    EXPECT_EQ(arm->force, 2);
    EXPECT_EQ(arm->blades, 9);
    EXPECT_EQ(arm->target.Get(), tree.root->Find("Goal"));
    ASSERT_EQ(arm->links.size(), 1u) << "the middle file's override replaces the list";
    // From the root of Level2 there is no "A", only Goal and Team, so this path can resolve only
    // where it was written.
    EXPECT_EQ(arm->links[0].Get(), tree.root->Find("Team/A")) << "resolved against the middle file's root";
}

// An override without an index goes to the first component of its type. Here blades 7 lands on the
// first Fan, and index 1, counted from 0, sends force 5 to the second.
TEST_F(PrefabNesting, IndexPicksOneOfSeveralComponentsOfAType) {
    Write("Prefabs/Entity/Twin.json", R"({"components": [{"type": "Fan"}, {"type": "Fan"}]})");
    Write("Prefabs/Entity/Level4.json", R"({"children": [{"prefab": "Prefabs/Entity/Twin.json",
        "overrides": [{"type": "Fan", "index": 1, "fields": {"force": 5}},
                      {"type": "Fan", "fields": {"blades": 7}}]}]})");
    PrefabTree tree = Prefabs().Build("Prefabs/Entity/Level4.json");
    ASSERT_TRUE(tree) << Joined(tree.errors);
    Node* twin = tree.root->Find("Twin");
    // Get by type returns a single component, so the two Fans are told apart by position. The
    // casts hold because Twin has nothing but Fans.
    auto* first = static_cast<Fan*>(twin->ComponentAt(0));
    auto* second = static_cast<Fan*>(twin->ComponentAt(1));
    // Each Fan keeps the default, force 1 or blades 3, in the field that the other one's override
    // set.
    EXPECT_EQ(first->force, 1);
    EXPECT_EQ(first->blades, 7);
    EXPECT_EQ(second->force, 5);
    EXPECT_EQ(second->blades, 3);
}

// A good file enters the cache while no component is created. A torn one returns false and
// explains itself through the error list, which callers may leave out.
TEST_F(PrefabNesting, PreloadParsesWithoutBuilding) {
    EXPECT_TRUE(Prefabs().Preload("Prefabs/Entity/Ragdoll.json"));
    EXPECT_EQ(Prefabs().CachedCount(), 1u);
    EXPECT_TRUE(CreateLog().empty());
    Write("Prefabs/Entity/Torn.json", R"({"name": )");
    std::vector<std::string> errors;
    EXPECT_FALSE(Prefabs().Preload("Prefabs/Entity/Torn.json", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Prefabs/Entity/Torn.json: bad JSON at line 1"), std::string::npos) << errors[0];
    EXPECT_EQ(Prefabs().CachedCount(), 1u) << "a file that does not parse is not kept";
}

// Build and AddRoot are separate steps, and the hooks belong to the second. The log then shows the
// parent's component before the child's, with the overridden force 6 and the resolved references
// in place, so a hook may rely on both.
TEST_F(PrefabNesting, OnCreateSeesFieldsAndReferencesOnlyOnceInTheScene) {
    Write("Prefabs/Entity/Level3.json", R"({"children": [{"prefab": "Prefabs/Entity/Ragdoll.json",
        "overrides": [{"path": "Body/Arm", "type": "Fan", "fields": {"force": 6}}]}]})");
    PrefabTree tree = Prefabs().Build("Prefabs/Entity/Level3.json");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(CreateLog().empty()) << "a detached build runs no hook";
    // Ownership of the root passes to the scene here, so from now on the tree is reached through
    // the returned pointer.
    Node* added = scene.AddRoot(std::move(tree.root));
    EXPECT_EQ(CreateLog(), (std::vector<std::string>{"Spring Ragdoll stiffness=1 fan=Arm",
                                                     "Fan Arm force=6 target=Body spring=none"}));

    // Emptied so that the 2 entries counted below come from the second Ragdoll alone, one for its
    // Spring and one for its Fan.
    CreateLog().clear();
    PrefabInstance under = Prefabs().Instantiate("Prefabs/Entity/Ragdoll.json", added);
    ASSERT_TRUE(under);
    EXPECT_EQ(under.object->Parent(), added);
    EXPECT_EQ(under.object->GetScene(), &scene);
    EXPECT_EQ(CreateLog().size(), 2u);
    PrefabInstance root = Prefabs().Instantiate("Prefabs/Entity/Ragdoll.json", scene);
    ASSERT_TRUE(root);
    // The roots are Level3 and the last Ragdoll. The one placed under added is a child and does
    // not count.
    EXPECT_EQ(scene.RootCount(), 2u);
}

}  // namespace
}  // namespace ww::prefab_test
