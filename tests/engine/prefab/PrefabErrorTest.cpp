/*
 * Feeds faulty prefab files to the loader and checks the messages that come back, what is logged
 * and what is left in the scene. A table pairs each faulty JSON text with pieces of the message it
 * should cause; one parameterized test writes the text to a file, instantiates it and looks for a
 * single message holding every piece. Separate tests take what a table row cannot show: several
 * mistakes in one file, a limit on the number of messages, missing files, files that nest each
 * other and a null parent. Scene, engine and captured log come from PrefabFixture.
 */
#include "PrefabTestKit.h"

namespace ww::prefab_test {
namespace {

// One row of the table. The name becomes the last part of the test's name, so it must be unique
// and made of letters, digits or underscores. Both pointers own nothing: what they point at has to
// outlive the tests.
struct BadFile {
    const char* name;
    const char* text;
    std::vector<std::string> parts;  // all in one message
};

// A Fan component on the root whose fields are the given JSON.
std::string FanFields(const std::string& fields) {
    // The fields are pasted in as they are, so a row can also pass something that is no object, as
    // FieldsIsNotAnObject does with [1]. The child Body is there for the reference fields: "Body"
    // finds an object, so "Body/Armm" goes wrong only at its second step.
    return R"({"name": "Root", "components": [{"type": "Fan", "fields": )" + fields +
           R"(}], "children": [{"name": "Body"}]})";
}

// A root without a "name" is expected to be called "Bad" after this file, which is why many rows
// look for object "Bad" though their JSON never says it.
const std::string kFile = "Prefabs/Entity/Bad.json";

// Rows come from fan() when the mistake sits in the fields of a Fan on the root, and from plain
// braces when it lies elsewhere or needs another layout.
std::vector<BadFile> BadFiles() {
    static std::vector<std::string> texts;  // keeps the generated texts alive for the table
    auto fan = [](const char* name, const std::string& fields, std::vector<std::string> parts) {
        // Growing the vector moves the strings, yet pointers handed out earlier stay good: the
        // fixed JSON around the fields makes each text too long for a string's built-in buffer,
        // and a moved string passes its heap block on.
        texts.push_back(FanFields(fields));
        // Puts the place before the row's own pieces, so a fan row also demands file, object and
        // component. NotABool thus needs both this prefix and "expected true or false, got 1" in
        // the same message.
        parts.insert(parts.begin(), kFile + ": object \"Root\": component \"Fan\"");
        return BadFile{name, texts.back().c_str(), std::move(parts)};
    };
    // The pieces are substrings, so a row fixes only the wording it lists and leaves the rest of
    // the message open. The number rows fail at different stages: 1e300 still parses as a double
    // and is refused by the range -100000 to 100000, while 1e309 is beyond any double and already
    // fails as bad JSON. The integer -2147483649 is one below the smallest 32-bit int.
    return {
        {"WrongTypeInAChild",
         R"({"name": "Root", "children": [{"name": "Fan", "components": [{"type": "Fan", "fields": {"force": "abc"}}]}]})",
         {kFile + R"(: object "Root/Fan": component "Fan": field "force": expected a number, got "abc")"}},
        fan("NotAnInteger", R"({"blades": 2.5})", {R"(field "blades": expected an integer, got 2.5)"}),
        fan("NotABool", R"({"on": 1})", {R"(field "on": expected true or false, got 1)"}),
        fan("NotAString", R"({"label": 4})", {R"(field "label": expected a string, got 4)"}),
        fan("ShortVector", R"({"dir": [1]})", {R"(field "dir": expected [x, y], got [1])"}),
        fan("BadVector3", R"({"offset": [1, "y", 3]})", {R"(field "offset": expected [x, y] or [x, y, z])"}),
        fan("BadHexColor", R"({"tint": "#GG0000"})",
            {R"(field "tint": expected "#RRGGBB")", R"(got "#GG0000")"}),
        fan("BadRect", R"({"area": [1, 2, 3]})", {R"(field "area": expected [x, y, width, height])"}),
        fan("UnknownEnumName", R"({"mode": "Fast"})",
            {R"(field "mode": expected one of Idle, Spin, Stop (or 0..2), got "Fast")"}),
        fan("EnumNumberOutOfRange", R"({"mode": 7})", {R"(field "mode": expected one of)", "got 7"}),
        // Numbers that are not finite or beyond what any content means, wherever they are read.
        fan("NumberBeyondAnyContent", R"({"force": 1e300})",
            {R"(field "force": expected a number from -100000 to 100000, got 1e+300)"}),
        {"NumberTooLargeForAnyFloat", R"({"transform": {"scale": 1e309}})",
         {kFile + ": bad JSON", "number overflow parsing '1e309'"}},
        fan("VectorPartBeyondAnyContent", R"({"dir": [1, 99999999999999999999999]})",
            {R"(field "dir": expected [x, y] with each part a number from -100000 to 100000)"}),
        fan("RectPartBeyondAnyContent", R"({"area": [0, 0, -2147483649, 1]})",
            {R"(field "area": expected [x, y, width, height] with each part a number from)"}),
        fan("IntegerBeyondInt", R"({"blades": -2147483649})", {R"(field "blades": expected an integer in the int range)"}),
        {"PositionBeyondAnyLevel", R"({"name": "Cam", "transform": {"position": [1e300, 0]}})",
         {kFile + R"(: object "Cam": key "transform.position": expected [x, y] or [x, y, z] with each part a number)"}},
        {"RotationNumberBeyondAnyContent", R"({"transform": {"rotation": -1e300}})",
         {R"(key "transform.rotation": expected a number from -100000 to 100000, got -1e+300)"}},
        {"NegativeDensity",
         R"({"name": "Ball", "components": [{"type": "CircleCollider", "fields": {"density": -3}}]})",
         {kFile + R"(: object "Ball": component "CircleCollider": field "density": expected a number from 0 to 10000, got -3)"}},
        {"NegativeMass", R"({"components": [{"type": "RigidBody", "fields": {"mass": -2}}]})",
         {R"(component "RigidBody": field "mass": expected a number from 0 to 100000, got -2)"}},
        {"CameraWithoutAView", R"({"components": [{"type": "Camera", "fields": {"viewHalfHeight": 0}}]})",
         {R"(field "viewHalfHeight": expected a number from 0.01 to 10000, got 0)"}},
        fan("UnknownField", R"({"forse": 1})", {R"(field "forse": unknown field)", R"("force")"}),
        fan("UnknownFieldInRecord", R"({"motor": {"torq": 1}})", {R"(field "motor.torq": unknown field)"}),
        fan("UnknownFieldInListRecord", R"({"bladeList": [{"length": 1}, {"lenght": 1}]})",
            {R"(field "bladeList[1].lenght": unknown field)"}),
        fan("WrongListElement", R"({"speeds": [1, "x"]})",
            {R"(field "speeds[1]": expected a number, got "x")"}),
        fan("ListIsNotAnArray", R"({"speeds": 3})", {R"(field "speeds": expected an array, got 3)"}),
        fan("RecordIsNotAnObject", R"({"motor": 3})", {R"(field "motor": expected an object, got 3)"}),
        fan("ListElementIsNotARecord", R"({"bladeList": [5]})",
            {R"(field "bladeList[0]": expected an object)"}),
        fan("NoSuchObject", R"({"target": "Body/Armm"})",
            {R"(field "target": no object at "Body/Armm" below the prefab root "Root")"}),
        fan("NoComponentOfTheWantedType", R"({"spring": "Body"})",
            {R"(field "spring": object "Body" has no component of the type this field wants)"}),
        fan("UnresolvedInAList", R"({"links": ["Body", "Nope"]})",
            {R"(field "links[1]": no object at "Nope")"}),
        fan("ReferenceIsNotAString", R"({"target": 5})",
            {R"(field "target": expected a path below the prefab root)"}),
        fan("ReferenceFromTheScene", R"({"target": "/Level/Body"})",
            {R"(field "target")", R"(starts with "/")"}),
        fan("FieldsIsNotAnObject", "[1]", {R"(key "fields": expected an object, got [1])"}),
        {"UnknownComponentType",
         R"({"components": [{"type": "Fam"}]})",
         {kFile + R"(: object "Bad": unknown component type "Fam" (did you mean "Fan"?))"}},
        // Names the engine never took (written in two pieces here) are not aliases: they fail like any other unknown name.
        {"OldComponentTypeName",
         R"({"components": [{"type": "Rigid)" R"(body"}]})",
         {kFile + R"(: object "Bad": unknown component type "Rigid)" R"(body")"}},
        {"OldFieldName",
         R"({"components": [{"type": "SpriteRenderer", "fields": {"orderIn)" R"(Layer": 2}}]})",
         {kFile + R"(: object "Bad": component "SpriteRenderer": field "orderIn)" R"(Layer": unknown field)"}},
        {"ComponentWithoutType",
         R"({"components": [{"fields": {}}]})",
         {R"(object "Bad": components[0]: key "type": expected the component type name)", "missing"}},
        {"FieldsBesideTheType",
         R"({"components": [{"type": "Fan", "force": 2}]})",
         {R"(component "Fan": unknown key "force")", R"(fields go inside "fields")"}},
        {"UnknownObjectKey",
         R"({"name": "Root", "compnents": []})",
         {R"(object "Root": unknown key "compnents")"}},
        {"NameIsNotAString",
         R"({"children": [{"name": 5}]})",
         {R"(object "Bad/Node": key "name": expected a string, got 5)"}},
        {"ChildIsNotAnObject",
         R"({"children": [{}, 7]})",
         {R"(object "Bad": children[1]: expected an object, got 7)"}},
        {"BadTransform",
         R"({"transform": {"position": "up", "scal": 2}})",
         {R"(key "transform.position": expected [x, y] or [x, y, z], got "up")"}},
        {"UnknownTransformKey", R"({"transform": {"scal": 2}})", {R"(key "transform.scal": unknown)"}},
        {"BadActiveFlag", R"({"active": "yes"})", {R"(object "Bad": key "active": expected true or false)"}},
        {"RootIsNotAnObject", "[1, 2]", {kFile + ": the file must hold one object"}},
        {"BadJson", "{\"name\": \"X\",\n  \"children\": [}", {kFile + ": bad JSON at line 2, column 16"}},
        {"EmptyFile", "", {kFile + ": bad JSON at line 1, column 1"}},
        {"MissingNestedFile",
         R"({"children": [{"prefab": "Prefabs/Entity/Nope.json"}]})",
         {R"(object "Bad/Nope": cannot use prefab "Prefabs/Entity/Nope.json")", "no such prefab file"}},
        {"NestedPathIsNotAString",
         R"({"children": [{"prefab": 3}]})",
         {R"(key "prefab": expected a file path)"}},
        {"OverridesWithoutPrefab",
         R"({"overrides": []})",
         {R"("overrides" is only for an object made from a "prefab")"}},
        {"OverrideOfAMissingObject",
         R"({"children": [{"prefab": "Prefabs/Entity/Part.json", "overrides": [{"path": "Nope", "type": "Fan"}]}]})",
         {R"(object "Bad/Part": overrides[0]: no object at "Nope")"}},
        {"OverrideOfAMissingComponent",
         R"({"children": [{"prefab": "Prefabs/Entity/Part.json", "overrides": [{"path": "Tip", "type": "Spring"}]}]})",
         {R"(object "Bad/Part/Tip": override: no component "Spring" there (it has Fan))"}},
        {"OverrideWithAWrongValue",
         R"({"children": [{"prefab": "Prefabs/Entity/Part.json", "overrides": [{"path": "./Tip", "type": "Fan", "fields": {"force": "x"}}]}]})",
         {kFile + R"(: object "Bad/Part/Tip": component "Fan": field "force": expected a number, got "x")"}},
        {"OverrideWithAnUnresolvedReference",
         R"({"children": [{"prefab": "Prefabs/Entity/Part.json", "overrides": [{"path": "Tip", "type": "Fan", "fields": {"target": "Tip"}}]}]})",
         {kFile +
          R"(: object "Bad/Part/Tip": component "Fan": field "target": no object at "Tip" below the prefab root "Bad")"}},
        {"OverrideFieldsWithoutType",
         R"({"children": [{"prefab": "Prefabs/Entity/Part.json", "overrides": [{"fields": {}}]}]})",
         {R"(overrides[0]: key "type" is missing)"}},
        {"ErrorInsideTheNestedFile",
         R"({"children": [{"name": "Broken", "prefab": "Prefabs/Entity/Broken.json"}]})",
         {R"(Prefabs/Entity/Broken.json: object "Broken/Tip": component "Fan": field "force": expected a number)",
          R"((in "Bad/Broken" of Prefabs/Entity/Bad.json))"}},
        {"NestedFileIsBadJson",
         R"({"children": [{"prefab": "Prefabs/Entity/Garbled.json"}]})",
         {R"(object "Bad/Garbled": cannot use prefab "Prefabs/Entity/Garbled.json")",
          "Prefabs/Entity/Garbled.json: bad JSON at line 1, column"}},
    };
}

// Puts three more files beside the one under test, so the rows about nesting and overrides have
// something to point at. GoogleTest builds the fixture anew for each row, so they are in place
// before each load.
class PrefabErrors : public PrefabFixture, public ::testing::WithParamInterface<BadFile> {
protected:
    PrefabErrors() {
        // Target of the override rows. It holds one object, Tip, with one Fan, so an override can
        // miss the object ("Nope"), miss the component ("Spring") or hit both and carry a wrong
        // value.
        Write(
            "Prefabs/Entity/Part.json",
            R"({"children": [{"name": "Tip", "components": [{"type": "Fan", "fields": {"target": "."}}]}]})");
        // Sound JSON with a wrong field value, so the mistake shows up only when the fields are
        // read. The message must then name this file as well as the place in Bad.json that uses
        // it.
        Write("Prefabs/Entity/Broken.json",
              R"({"children": [{"name": "Tip", "components": [{"type": "Fan", "fields": {"force": []}}]}]})");
        // Cut off in the middle of an array, so this one fails in the parser; the outer file
        // reports that it cannot use the prefab and passes the parser's message on.
        Write("Prefabs/Entity/Garbled.json", R"({"children": [{"name": "Tip",)");
    }
};

// Loads one faulty file into a scene that is already in use. It checks first that the right
// message is there, then that log, scene and components look as if the load had never been tried.
TEST_P(PrefabErrors, FailCleanlyWithAMessageNamingFileObjectAndField) {
    const BadFile& bad = GetParam();
    // With one object present beforehand, the root count of 1 at the end catches both a half-built
    // prefab left behind and a clean-up that takes too much.
    scene.CreateObject("Existing");
    Write(kFile, bad.text);
    PrefabInstance loaded = Prefabs().Instantiate(kFile, scene);
    EXPECT_FALSE(loaded);
    ASSERT_FALSE(loaded.errors.empty());
    // A row passes when a single message contains all its pieces; pieces spread over two messages
    // do not count. Further messages are allowed, since a text may hold a second mistake:
    // BadTransform also has the unknown key "scal".
    bool found = false;
    for (const std::string& e : loaded.errors) {
        bool all = true;
        for (const std::string& part : bad.parts)
            all = all && e.find(part) != std::string::npos;
        found = found || all;
    }
    EXPECT_TRUE(found) << "wanted a message with all of:\n  " << ::testing::PrintToString(bad.parts)
                       << "\ngot:\n"
                       << Joined(loaded.errors);
    // Compares the whole lists, so the log must hold the same messages in the same order, with
    // nothing extra.
    EXPECT_EQ(logged, loaded.errors) << "every error is also logged";
    EXPECT_EQ(scene.RootCount(), 1u) << "nothing was added to the scene";
    // "Existing" was given no component, so anything above zero would be left over from the failed
    // load.
    EXPECT_EQ(engine.LiveComponentCount(), 0u);
    EXPECT_TRUE(CreateLog().empty()) << "no hook ran for a failed load";
}

// Turns each row into a test of its own, named after the row, so a failure points straight at the
// faulty text.
INSTANTIATE_TEST_SUITE_P(All, PrefabErrors, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

using PrefabFailures = PrefabFixture;

// Reading must go on after the first mistake, across fields, components and children, so that an
// author can mend a file in one go.
TEST_F(PrefabFailures, EveryMistakeOfAFileIsReportedAtOnce) {
    Write(kFile, R"({"name": "Root", "components": [
        {"type": "Fan", "fields": {"force": "x", "mode": "Fast", "target": "Nope"}},
        {"type": "Nope"}],
      "children": [{"name": "Kid", "components": [{"type": "Spring", "fields": {"stiffnes": 1}}]}]})");
    PrefabTree tree = Prefabs().Build(kFile);
    EXPECT_FALSE(tree);
    std::string all = Joined(tree.errors);
    // Five mistakes are planted: the wrong "force", the unknown "mode", the unresolved "target",
    // the unknown component type and the misspelt field on the child. The exact count also shows
    // that none is reported twice.
    EXPECT_EQ(tree.errors.size(), 5u) << all;
    for (const char* part :
         {"field \"force\"", "field \"mode\"", "field \"target\"", "\"Nope\"", "\"stiffnes\""})
        EXPECT_NE(all.find(part), std::string::npos) << part << " missing in\n" << all;
}

// Plants 500 mistakes and expects the list to stop early with a closing message that says there
// were more.
TEST_F(PrefabFailures, ARunawayFileIsCutShort) {
    std::string comps;
    // The comma goes before each element but the first, which keeps the array valid JSON;
    // otherwise the file would fail in the parser with one message.
    for (int i = 0; i < 500; ++i)
        comps += std::string(i ? "," : "") + R"({"type": "Nope"})";
    Write(kFile, R"({"components": [)" + comps + "]}");
    PrefabTree tree = Prefabs().Build(kFile);
    EXPECT_FALSE(tree);
    // Leaves room for 100 messages and the closing one, which has to come last.
    EXPECT_LE(tree.errors.size(), 101u);
    EXPECT_NE(tree.errors.back().find("more errors"), std::string::npos);
}

TEST_F(PrefabFailures, MissingFileNamesThePathLookedAt) {
    PrefabInstance loaded = Prefabs().Instantiate("Prefabs/Entity/Ghost.json", scene);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_NE(loaded.errors[0].find("Prefabs/Entity/Ghost.json: no such prefab file"), std::string::npos);
    // The message must also give the folder on disk that was searched, since the prefab path alone
    // does not tell which root was in use.
    EXPECT_NE(loaded.errors[0].find(root.string()), std::string::npos);
    // Preload has to fail on the missing file too, not just Instantiate.
    EXPECT_FALSE(Prefabs().Preload("Prefabs/Entity/Ghost.json"));
    EXPECT_FALSE(Prefabs().Instantiate("Prefabs", scene)) << "a folder is not a prefab";
    EXPECT_FALSE(Prefabs().Instantiate("", scene));
    EXPECT_EQ(scene.RootCount(), 0u);
}

// A file that contains itself, directly or through others, would nest without end, so the loader
// has to notice it while building.
TEST_F(PrefabFailures, NestingCyclesAreFound) {
    Write("Prefabs/Entity/A.json", R"({"children": [{"prefab": "Prefabs/Entity/B.json"}]})");
    // The "./" spells the path to A.json differently. The expected message shows it without the
    // "./", so the cycle must be found on the cleaned path and not on the text as written.
    Write("Prefabs/Entity/B.json", R"({"children": [{"prefab": "Prefabs/./Entity/A.json"}]})");
    Write("Prefabs/Entity/Self.json", R"({"children": [{"prefab": "Prefabs/Entity/Self.json"}]})");
    PrefabTree a = Prefabs().Build("Prefabs/Entity/A.json");
    EXPECT_FALSE(a);
    // The mistake belongs to the file that closes the circle: B.json, at its child A inside the
    // root B. The chain then lists the files in the order they were entered, from A through B back
    // to A.
    EXPECT_NE(Joined(a.errors).find("Prefabs/Entity/B.json: object \"B/A\": prefab \"Prefabs/Entity/A.json\" "
                                    "includes itself: Prefabs/Entity/A.json -> Prefabs/Entity/B.json -> "
                                    "Prefabs/Entity/A.json"),
              std::string::npos)
        << Joined(a.errors);
    // The shortest cycle, where the file being built is itself the one that is asked for again.
    PrefabTree self = Prefabs().Build("Prefabs/Entity/Self.json");
    EXPECT_FALSE(self);
    EXPECT_NE(Joined(self.errors).find("includes itself"), std::string::npos);

    // The same file twice side by side is no cycle.
    Write("Prefabs/Entity/Pair.json", R"({"children": [{"prefab": "Prefabs/Entity/Leaf.json"},
                                                       {"prefab": "Prefabs/Entity/Leaf.json"}]})");
    // An empty object is a complete prefab, so only the repeated use of the file is tested here.
    // Files seen earlier but already finished must not count as part of the chain.
    Write("Prefabs/Entity/Leaf.json", "{}");
    PrefabTree pair = Prefabs().Build("Prefabs/Entity/Pair.json");
    EXPECT_TRUE(pair) << Joined(pair.errors);
}

TEST_F(PrefabFailures, NullParentIsRefused) {
    Write("Prefabs/Entity/Leaf.json", "{}");
    // The cast gives the null the type Node*, so the call goes to the form that takes a parent
    // node. Leaf.json is sound, which leaves the parent as the only thing to complain about.
    PrefabInstance loaded =
        Prefabs().Instantiate("Prefabs/Entity/Leaf.json", static_cast<Node*>(nullptr));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.errors.size(), 1u);
}

}  // namespace
}  // namespace ww::prefab_test
