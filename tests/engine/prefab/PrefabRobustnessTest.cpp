// Truncated and garbled files must fail with a message or load; never crash, hang or leave objects.
#include <random>

#include "PrefabTestKit.h"

namespace ww::prefab_test {
namespace {

// One text that holds a value for many kinds of field: number, enum name, colour, node and
// component references, lists, a nested struct, a nested prefab and an override. Damage at any
// point therefore reaches a different reader. "Kid" serves both as a node for target and as a
// Spring component for spring.
const char* kValid = R"({
  "name": "Root", "tag": "T", "layer": 2, "active": true,
  "transform": {"position": [1, 2, 3], "rotation": 45, "scale": [1, 2]},
  "components": [
    {"type": "Fan", "enabled": true, "fields": {"force": 2, "mode": "Spin", "tint": "#80FF00",
     "target": "Kid", "spring": "Kid", "speeds": [1, 2], "links": ["Kid", "."],
     "bladeList": [{"length": 3, "tip": "Nest"}], "motor": {"torque": 1, "axis": [0, 1]}}}
  ],
  "children": [
    {"name": "Kid", "components": [{"type": "Spring", "fields": {"fan": ".", "stiffness": 3}}]},
    {"name": "Nest", "prefab": "Prefabs/Entity/Leaf.json",
     "overrides": [{"path": "", "type": "Fan", "fields": {"force": 4, "target": "Kid"}}]}
  ]
})";

struct RobustPrefabs : PrefabFixture {
    RobustPrefabs() {
        Write("Prefabs/Entity/Leaf.json", R"({"components": [{"type": "Fan", "fields": {"target": "."}}]})");
    }
    // Loads text as a file would be; checks the outcome is all or nothing.
    void Check(const std::string& text) {
        PrefabTree tree = Prefabs().BuildFromText(text, "Fuzz.json");
        if (tree) {
            // Errors and a tree exclude each other: a load that reports something must not also
            // hand back a half-built tree.
            EXPECT_TRUE(tree.errors.empty());
        } else {
            ASSERT_FALSE(tree.errors.empty()) << "a failed load says why: " << text;
            for (auto& e : tree.errors)
                ASSERT_FALSE(e.empty());
        }
        // Checked while tree is still alive, so even a successful build must not have added a root
        // to the scene.
        EXPECT_EQ(scene.RootCount(), 0u);
    }
};

TEST_F(RobustPrefabs, TheValidFileLoads) {
    PrefabTree tree = Prefabs().BuildFromText(kValid, "Fuzz.json");
    ASSERT_TRUE(tree) << Joined(tree.errors);
    Fan* fan = tree.root->Get<Fan>();
    EXPECT_EQ(fan->bladeList.at(0).tip.Get(), tree.root->Find("Nest"));
    // The override replaces the leaf's own target ".", and its "Kid" is looked up from the outer
    // file's root, since the leaf has no such child.
    EXPECT_EQ(tree.root->Find("Nest")->Get<Fan>()->target.Get(), tree.root->Find("Kid"));
}

TEST_F(RobustPrefabs, EveryPrefixFailsCleanlyOrLoads) {
    std::string text = kValid;
    for (size_t n = 0; n < text.size(); ++n) {
        // Starts with the empty text and stops one character short of the whole, which
        // TheValidFileLoads covers.
        Check(text.substr(0, n));
        // A failed ASSERT inside Check returns from Check alone, so the loop has to stop itself or
        // it would repeat the failure for each later prefix.
        if (HasFatalFailure()) return;
    }
}

TEST_F(RobustPrefabs, GarbledCopiesFailCleanlyOrLoad) {
    const std::string valid = kValid;
    // Mostly characters with a meaning in JSON or in the names used above, so many edits stay
    // close to valid text. The last two are a control byte and a byte that UTF-8 does not allow.
    const std::string alphabet = "{}[]\",:0123456789.-eE ntrufalsKidRoot/\\#\x01\xff";
    // The fixed seed gives the same edits on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string text = valid;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < edits; ++k) {
            // The modulo needs a non-empty text. At most four edits of at most eight characters
            // each cannot use up the several hundred characters of kValid.
            size_t at = rng() % text.size();
            char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(text.begin() + static_cast<long>(at), c);
                    break;
                default:
                    // Near the end fewer characters may remain than asked for; erase then stops at
                    // the end of the text.
                    text.erase(at, 1 + rng() % 8);
                    break;
            }
        }
        Check(text);
        if (HasFatalFailure()) return;
    }
}

TEST_F(RobustPrefabs, DeepNestingIsRefusedNotRecursedInto) {
    std::string deepArrays(100000, '[');
    Check(deepArrays);
    std::string deepChildren;
    // Each round opens an object and an array, so 5000 rounds nest 10000 levels deep.
    for (int i = 0; i < 5000; ++i)
        deepChildren += R"({"children": [)";
    Check(deepChildren);
    PrefabTree tree = Prefabs().BuildFromText(deepArrays, "Deep.json");
    ASSERT_FALSE(tree.errors.empty());
    // Each bracket is one column and one level, so column 201 means that 200 levels are accepted
    // and the next one is refused.
    EXPECT_NE(tree.errors[0].find("Deep.json: bad JSON at line 1, column 201: nested more than"),
              std::string::npos)
        << tree.errors[0];
}

TEST_F(RobustPrefabs, OddValuesDoNotCrash) {
    // Numbers too large for an int or a double, wrong types, short colours, empty paths and nulls.
    // Check accepts either outcome, so a value may be refused or taken, but not half applied.
    for (const char* fields :
         {R"({"blades": 1e300})", R"({"blades": -99999999999})", R"({"blades": 18446744073709551615})",
          R"({"force": 1e999})", R"({"mode": -1})", R"({"mode": 2.0})", R"({"tint": "#FFF"})",
          R"({"tint": "#"})", R"({"label": "\u0000x"})", R"({"speeds": [[[]]]})",
          R"({"bladeList": [[], {}, null]})", R"({"links": [1]})", R"({"target": ""})", R"({"target": "//"})",
          R"({"motor": null})", R"({"speeds": null})"}) {
        Check(std::string(R"({"components": [{"type": "Fan", "fields": )") + fields + "}]}");
    }
}

}  // namespace
}  // namespace ww::prefab_test
