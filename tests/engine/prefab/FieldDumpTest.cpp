/*
 * Dumps live components and whole trees to JSON text and checks what comes out, then feeds tree
 * dumps back through the prefab builder. A single component's dump writes references as paths from
 * the scene root, while a tree dump writes them from the dumped root, which is what lets them
 * resolve again on load. References that leave the dumped tree get a form that the builder
 * refuses, so they cannot silently point at something else.
 */
#include "engine/FieldDump.h"

#include <nlohmann/json.hpp>

#include "PrefabTestKit.h"

namespace ww::prefab_test {
namespace {

using Json = nlohmann::json;
using FieldDump = PrefabFixture;

TEST_F(FieldDump, ShowsEveryFieldWithReferencesAsScenePaths) {
    Node* root = scene.CreateObject("Root");
    Node* arm = scene.CreateObject("Arm", scene.CreateObject("Body", root));
    Fan* fan = root->Add<Fan>();
    fan->force = 2.5f;
    fan->tint = {1, 0, 0, 1};
    fan->mode = FanMode::Spin;
    fan->target = arm;
    fan->spring = arm->Add<Spring>();
    fan->speeds = {1, 2};
    fan->bladeList = {{4, "x", arm}};
    // The empty handle must keep its place in the list as null, so that the entries around it keep
    // their indexes.
    fan->links = {root, Handle<Node>()};

    Json j = Json::parse(DumpFields(*fan));
    EXPECT_EQ(j["force"], 2.5);
    EXPECT_EQ(j["blades"], 3);
    EXPECT_EQ(j["on"], false);
    EXPECT_EQ(j["label"], "fan");
    EXPECT_EQ(j["dir"], Json::parse("[0, 1]"));
    // Red 1 and alpha 1 are exact in 8 bits, so the short hex form loses nothing. Further down,
    // 0.1 * 255 = 25.5 is not a whole step, so that colour comes out as an array.
    EXPECT_EQ(j["tint"], "#FF0000");
    EXPECT_EQ(j["mode"], "Spin");
    EXPECT_EQ(j["target"], "Root/Body/Arm");
    EXPECT_EQ(j["spring"], "Root/Body/Arm") << "a component reference shows its object";
    EXPECT_EQ(j["speeds"], Json::parse("[1.0, 2.0]"));
    EXPECT_EQ(j["bladeList"], Json::parse(R"([{"length": 4.0, "label": "x", "tip": "Root/Body/Arm"}])"));
    EXPECT_EQ(j["links"], Json::parse(R"(["Root", null])"));
    EXPECT_EQ(j["motor"], Json::parse(R"({"torque": 0.0, "axis": [1.0, 0.0]})"));
    fan->tint = {0.1f, 0.2f, 0.3f, 1};
    EXPECT_TRUE(Json::parse(DumpFields(*fan))["tint"].is_array())
        << "a colour 8 bits cannot hold stays exact";
    EXPECT_EQ(DumpFields(*fan).find('\n'), std::string::npos);
}

TEST_F(FieldDump, APrefabDumpLoadsBackToTheSameTree) {
    Write("Prefabs/Entity/Part.json", R"({"components": [{"type": "Spring", "fields": {"fan": "Tip"}}],
        "children": [{"name": "Tip", "components": [{"type": "Fan"}]}]})");
    Write("Prefabs/Entity/Whole.json", R"({"name": "Whole", "tag": "Level", "layer": 1,
      "transform": {"position": [1, 2], "rotation": 90, "scale": [2, 2]},
      "components": [{"type": "Fan", "enabled": false, "fields": {"target": "Part/Tip", "links": ["", "Part"],
                      "tint": [0.1, 0.2, 0.3], "bladeList": [{"tip": "Part"}]}}],
      "children": [{"prefab": "Prefabs/Entity/Part.json", "active": false}]})");
    PrefabTree first = Prefabs().Build("Prefabs/Entity/Whole.json");
    ASSERT_TRUE(first) << Joined(first.errors);
    std::string dumped = DumpPrefab(*first.root);
    PrefabTree again = Prefabs().BuildFromText(dumped, "Dumped.json");
    ASSERT_TRUE(again) << Joined(again.errors) << dumped;
    // Equal text covers all that the dump writes. The lookups below add what text cannot show:
    // that references are bound to objects of the new tree.
    EXPECT_EQ(DumpPrefab(*again.root), dumped);
    Fan* fan = again.root->Get<Fan>();
    EXPECT_FALSE(fan->Enabled());
    EXPECT_EQ(fan->target.Get(), again.root->Find("Part/Tip"));
    EXPECT_EQ(fan->links.at(0).Get(), again.root.get());
    EXPECT_FALSE(again.root->Find("Part")->IsActive());
    EXPECT_EQ(again.root->Find("Part")->Get<Spring>()->fan.Get(),
              again.root->Find("Part/Tip")->Get<Fan>());
}

TEST_F(FieldDump, ReferencesOutOfTheDumpedTreeAreMarkedAndRefusedOnLoad) {
    // Elsewhere is a second scene root, so no path below Root can reach it. The leading slash
    // marks it as a scene path.
    Node* root = scene.CreateObject("Root");
    root->Add<Fan>()->target = scene.CreateObject("Elsewhere");
    Json j = Json::parse(DumpPrefab(*root));
    EXPECT_EQ(j["components"][0]["fields"]["target"], "/Elsewhere");
    PrefabTree tree = Prefabs().BuildFromText(j.dump(), "Dumped.json");
    EXPECT_FALSE(tree);
    ASSERT_EQ(tree.errors.size(), 1u);
    EXPECT_NE(tree.errors[0].find("starts with \"/\""), std::string::npos);
}

}  // namespace
}  // namespace ww::prefab_test
