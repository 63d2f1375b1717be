// The level file and its share code: every main level survives the round trip with every field, and a
// broken or hostile file or code is refused with a message that says what is wrong (and never builds).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>
#include <zlib.h>

#include "game/GameTestKit.h"
#include "app/GameLaunch.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "level/LevelFile.h"
#include "uikit/UIComponents.h"

namespace ww::test {
namespace {

using Json = nlohmann::ordered_json;

// A path that cannot be opened gives an empty string, not an error; the round-trip test asserts
// that the prefab is not empty for this reason.
std::string ReadPackage(const std::string& rel) {
    std::ifstream in(std::string(WW_PACKAGE_DIR) + "/" + rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Main level `id` as a custom level (the countdown long enough for any hint).
CustomLevel MainLevel(int id) {
    CustomLevel level;
    level.id = "copy-" + std::to_string(id);
    level.title = "Level " + std::to_string(id);
    // Levels 1 to 12 get backdrop 1, 13 to 24 get 2, and so on up to 4 for level 48.
    level.backdrop = (id - 1) / 12 + 1;
    level.limitTime = 60;
    level.fullStarRange = 12.5f;
    level.prefab = ReadPackage("Prefabs/Entity/Levels/Level_" + std::to_string(id) + ".prefab");
    level.solution = HintStep::FromJson(ReadPackage("Config/LevelHintStep/lv_" + std::to_string(id) + ".txt")).value();
    return level;
}

using LevelFileTest = GamePrefabTest;

TEST_F(LevelFileTest, EveryMainLevelSurvivesTheFileAndTheShareCodeWithEveryField) {
    size_t longestCode = 0;
    for (int id = 1; id <= 48; ++id) {
        SCOPED_TRACE(id);
        CustomLevel level = MainLevel(id);
        ASSERT_FALSE(level.prefab.empty());
        level.title = id == 7 ? "我的关卡 «7» ✓" : level.title;
        level.limitTime = 13.7f;  // a float that is no short double
        level.fullStarRange = 4.1f;
        // Steps later than the countdown are refused on reading, so the hint times are capped at
        // 13.0, below the 13.7 s set above. Capping cannot put steps out of order: times of 12 and
        // 20 become 12 and 13.
        for (HintStep& s : level.solution) s.time = std::min(s.time, 13.0);

        CustomLevel back;
        // The id is set by hand here and on fromCode below, so that the comparison of the two
        // whole levels does not fail over it.
        back.id = level.id;
        std::string error;
        ASSERT_TRUE(LevelFile::Read(LevelFile::Write(level), back, error)) << error;
        EXPECT_EQ(back.title, level.title);
        EXPECT_EQ(back.backdrop, level.backdrop);
        EXPECT_EQ(back.limitTime, level.limitTime);
        EXPECT_EQ(back.fullStarRange, level.fullStarRange);
        EXPECT_EQ(back.solution, level.solution);
        EXPECT_EQ(Json::parse(back.prefab), Json::parse(level.prefab));
        // Writing what was read must give the same bytes again, a stricter demand than the equal
        // JSON checked above, since it includes spacing and the spelling of numbers.
        EXPECT_EQ(LevelFile::Write(back), LevelFile::Write(level));
        EXPECT_TRUE(LevelFile::Check(back, engine.GetPrefabs(), error)) << error;

        std::string code = LevelFile::ToShareCode(level);
        longestCode = std::max(longestCode, code.size());
        CustomLevel fromCode;
        fromCode.id = level.id;
        ASSERT_TRUE(LevelFile::FromShareCode(code, fromCode, error)) << error;
        EXPECT_EQ(fromCode, back);
        // A code pasted with line breaks and spaces reads the same.
        std::string wrapped;
        // The break goes in front of every letter whose index leaves 59 when divided by 60: the
        // first line holds 59 letters, the later full ones a space and 60.
        for (size_t i = 0; i < code.size(); ++i) wrapped += (i % 60 == 59 ? "\n " : "") + std::string(1, code[i]);
        EXPECT_TRUE(LevelFile::FromShareCode("  " + wrapped + "\n", fromCode, error)) << error;
    }
    // A level of the game fits a message: a few kilobytes.
    EXPECT_LT(longestCode, 6000u);
    std::printf("longest share code of a main level: %zu letters\n", longestCode);
}

// A valid file of 2-2 (a balloon level: nested mechanisms, a two-step solution) changed by each case.
struct Fault {
    const char* name;
    std::function<void(Json&)> change;
    const char* says;      // part of the message
    bool onlyWhenBuilt;    // Read takes it; Check (building the level) refuses it
};

// Returns a fresh tree at each call, so a fault changes only its own copy. The numbers in the
// table lean on this countdown of 15 s: a star range of 15 is no longer below it, and a step at 16
// lies beyond it.
Json Base() {
    CustomLevel level = MainLevel(14);
    level.limitTime = 15;
    level.fullStarRange = 7.5f;
    return Json::parse(LevelFile::Write(level));
}

// Searches the direct children of the level and returns a reference into f, so a fault edits the
// file in place. A missing name throws, which keeps a case from passing without having changed
// anything.
Json& Child(Json& f, const std::string& name) {
    for (Json& c : f["level"]["children"])
        if (c.value("name", "") == name) return c;
    throw std::runtime_error("no child " + name);
}

// Wraps an object depth times, so the result is depth + 1 objects deep: Nested(14) gives 15
// levels, past the limit of 12. Json::array makes the one-element list explicit, where bare braces
// could be taken for a copy of o.
Json Nested(int depth) {
    Json o = {{"name", "N"}};
    for (int i = 0; i < depth; ++i) o = {{"name", "N"}, {"children", Json::array({o})}};
    return o;
}

const std::vector<Fault>& Faults() {
    // The table starts with faults that Read itself refuses; those marked true at the end pass
    // Read and show only when Check builds the level. Each text must be a part of the message, so
    // rewording a message means changing it here too.
    static const std::vector<Fault> faults = {
        {"wrong format", [](Json& f) { f["format"] = "some-level"; }, "not a level file", false},
        {"no format", [](Json& f) { f.erase("format"); }, "\"format\" is not \"wickwater-level\"", false},
        {"a newer version", [](Json& f) { f["version"] = 2; }, "made by a newer version of the game (level file version 2", false},
        {"version as text", [](Json& f) { f["version"] = "1"; }, "\"version\" is not a whole number", false},
        {"unknown key", [](Json& f) { f["colour"] = "red"; }, "unknown key \"colour\"", false},
        {"title not text", [](Json& f) { f["title"] = 3; }, "\"title\" is not a text", false},
        {"title too long", [](Json& f) { f["title"] = std::string(81, 'x'); }, "title is longer than 80", false},
        {"backdrop 0", [](Json& f) { f["backdrop"] = 0; }, "\"backdrop\" is not a whole number from 1 to 4", false},
        {"backdrop 5", [](Json& f) { f["backdrop"] = 5; }, "from 1 to 4", false},
        {"backdrop as text", [](Json& f) { f["backdrop"] = "2"; }, "from 1 to 4", false},
        {"no countdown", [](Json& f) { f.erase("limitTime"); }, "\"limitTime\" is not a number of seconds", false},
        {"countdown too short", [](Json& f) { f["limitTime"] = 0.5; }, "it goes from 1 to 600 s", false},
        {"countdown too long", [](Json& f) { f["limitTime"] = 601; }, "from 1 to 600 s", false},
        {"star range over the countdown", [](Json& f) { f["fullStarRange"] = 15; }, "below the countdown of 15 s", false},
        {"star range 0", [](Json& f) { f["fullStarRange"] = 0; }, "must be above 0", false},
        {"no level", [](Json& f) { f.erase("level"); }, "\"level\" is not an object", false},
        {"level is a list", [](Json& f) { f["level"] = Json::array(); }, "\"level\" is not an object", false},
        {"root without LevelConfigs", [](Json& f) { f["level"]["components"] = Json::array(); }, "no LevelConfigs", false},
        {"root is a copy", [](Json& f) { f["level"]["prefab"] = "Prefabs/Entity/Mechanisms/Fan.json"; }, "root is a copy", false},
        {"no figure", [](Json& f) {
             // Erasing invalidates the iterator, so the loop has to stop right after it.
             auto& c = f["level"]["children"];
             for (auto it = c.begin(); it != c.end(); ++it)
                 if (it->value("name", "") == "Ragdoll") { c.erase(it); break; }
         }, "has no figure", false},
        {"two figures", [](Json& f) {
             // The figure is copied before anything is appended, because push_back may move the
             // children and leave a reference from Child dangling.
             Json copy = Child(f, "Ragdoll");
             copy["name"] = "Ragdoll2";
             f["level"]["children"].push_back(copy);
         }, "has 2 figures", false},
        {"a camera", [](Json& f) { Child(f, "Perch")["components"].push_back({{"type", "Camera"}}); }, "unknown component type \"Camera\"", false},
        {"a misspelt type", [](Json& f) { Child(f, "Perch")["components"][0]["type"] = "BoxColider"; }, "unknown component type \"BoxColider\"", false},
        {"an override of a UI type", [](Json& f) { Child(f, "Ragdoll")["overrides"] = Json::array({{{"type", "Button"}}}); }, "unknown component type \"Button\"", false},
        {"a UI prefab", [](Json& f) { Child(f, "Perch")["prefab"] = "Prefabs/UI/MenuUIForm.prefab"; }, "not the figure or a mechanism", false},
        {"a path out of the package", [](Json& f) { Child(f, "Perch")["prefab"] = "../../../etc/passwd"; }, "not the figure or a mechanism", false},
        {"overrides without a copy", [](Json& f) { Child(f, "Perch")["overrides"] = Json::array(); }, "only for a copy", false},
        {"an unknown object key", [](Json& f) { Child(f, "Perch")["compnents"] = Json::array(); }, "unknown key \"compnents\"", false},
        {"fields beside the type", [](Json& f) { Child(f, "Perch")["components"][0]["size"] = 3; }, "fields go inside \"fields\"", false},
        {"fields as a list", [](Json& f) { Child(f, "Perch")["components"][0]["fields"] = Json::array(); }, "\"fields\" is not an object", false},
        {"a huge number", [](Json& f) { Child(f, "Perch")["components"][0]["fields"]["x"] = 1e300; }, "numbers go from -100000 to 100000", false},
        {"a long text", [](Json& f) { Child(f, "Perch")["tag"] = std::string(2000, 'a'); }, "at most 1024", false},
        {"far away", [](Json& f) { Child(f, "Perch")["transform"]["position"] = {5000, 0}; }, "transform.position", false},
        {"a position of one number", [](Json& f) { Child(f, "Perch")["transform"]["position"] = -30; }, "transform.position: expected [x, y]", false},
        {"flattened", [](Json& f) { Child(f, "Perch")["transform"]["scale"] = 0; }, "transform.scale", false},
        {"a bad rotation", [](Json& f) { Child(f, "Perch")["transform"]["rotation"] = "up"; }, "transform.rotation", false},
        {"two objects of one name", [](Json& f) {
             // The copy keeps its name on purpose: two siblings named "Perch" would leave a path
             // or a solution step with two possible targets.
             Json copy = Child(f, "Perch");
             f["level"]["children"].push_back(copy);
         }, "are named \"Perch\" (names must differ)", false},
        {"a name with a slash", [](Json& f) { Child(f, "Perch")["name"] = "Per/ch"; }, "holds a \"/\"", false},
        {"too many objects", [](Json& f) {
             // Adds MaxObjects new ones to a level that already has some, so the total is over the
             // limit. Their names differ, so the check for equal names does not answer first.
             for (int i = 0; i < LevelFile::MaxObjects; ++i) f["level"]["children"].push_back({{"name", "Extra" + std::to_string(i)}});
         }, "more than 1000 objects", false},
        {"nested too deep", [](Json& f) { f["level"]["children"].push_back(Nested(14)); }, "nested more than 12 deep", false},
        {"no solution list", [](Json& f) { f["solution"] = "Perch"; }, "\"solution\" is not a list", false},
        {"a step without a name", [](Json& f) { f["solution"][0].erase("name"); }, "solution step 1 has no name", false},
        {"a step before the start", [](Json& f) { f["solution"][0]["time"] = -1; }, "below 0", false},
        {"a step after the countdown", [](Json& f) { f["solution"][1]["time"] = 16; }, "beyond the level's countdown", false},
        {"steps out of order", [](Json& f) { f["solution"][1]["time"] = 0.2; }, "comes before step 1", false},
        {"a step at nothing", [](Json& f) { f["solution"][0]["name"] = "Nowhere"; }, "taps \"Nowhere\", which is not an object", false},
        {"too many steps", [](Json& f) {
             // The base solution already has two steps, so these bring it to 102, over the limit
             // of 100.
             for (int i = 0; i < 100; ++i) f["solution"].push_back({{"name", "Perch"}, {"time", 6}});
         }, "more than 100 steps", false},
        // What only the build shows.
        {"a field of the wrong kind", [](Json& f) { Child(f, "Perch")["components"].push_back({{"type", "PhysicsTarget"}, {"fields", {{"touchDestroy", "yes"}}}}); },
         "expected true or false", true},
        {"an unknown field", [](Json& f) { Child(f, "Perch")["components"].push_back({{"type", "PhysicsTarget"}, {"fields", {{"touchDestroi", true}}}}); },
         "unknown field", true},
        {"a link to nothing", [](Json& f) { f["level"]["components"][0]["fields"] = {{"ragdoll", "Nobody"}}; }, "no object at \"Nobody\"", true},
        {"an override inside a copy at nothing", [](Json& f) {
             Child(f, "Ragdoll")["overrides"] = Json::array({{{"path", "head/Nose"}, {"active", false}}});
         }, "no object at \"head/Nose\"", true},
        {"a step at a fixed piece", [](Json& f) { f["solution"][0]["name"] = "Floor"; }, "is not a removable piece", true},
        {"a step inside a copy at nothing", [](Json& f) { f["solution"][1]["name"] = "Bubble/Nothing"; }, "there is no such object", true},
    };
    return faults;
}

TEST_F(LevelFileTest, ABrokenFileIsRefusedWithWhatIsWrong) {
    std::string error;
    CustomLevel base;
    // The unchanged file has to import first. Otherwise a case below could be refused for a fault
    // of the base file instead of its own.
    ASSERT_TRUE(LevelFile::Import(Base().dump(), base, engine.GetPrefabs(), error)) << error;
    for (const Fault& fault : Faults()) {
        SCOPED_TRACE(fault.name);
        Json file = Base();
        fault.change(file);
        CustomLevel level;
        level.id = "untouched";
        // Cleared so that a message left from the case before cannot satisfy this one.
        error.clear();
        const std::string text = file.dump();
        LevelFileProblem problem = LevelFileProblem::None;
        bool read = LevelFile::Read(text, level, error, &problem);
        if (!fault.onlyWhenBuilt) {
            EXPECT_FALSE(read);
            const std::string name = fault.name;
            // The expected kind hangs on the case's name: three names have their own answer and
            // the others count as Broken. Renaming one of the three in the table means changing it
            // here as well.
            EXPECT_EQ(problem, name == "a newer version"                          ? LevelFileProblem::FromANewerGame
                               : name == "wrong format" || name == "no format" ? LevelFileProblem::NotALevelFile
                                                                                : LevelFileProblem::Broken);
            EXPECT_NE(error.find(fault.says), std::string::npos) << error;
            EXPECT_EQ(level.id, "untouched");
            EXPECT_TRUE(level.prefab.empty()) << "a refused file leaves the level as it was";
            continue;
        }
        // From here on the fault lies in what the build shows: Read must accept the text and Check
        // must refuse it. Import has to refuse the same text and leave its target empty.
        ASSERT_TRUE(read) << error;
        EXPECT_FALSE(LevelFile::Check(level, engine.GetPrefabs(), error, &problem));
        EXPECT_NE(error.find(fault.says), std::string::npos) << error;
        EXPECT_EQ(problem, LevelFileProblem::Broken);
        CustomLevel imported;
        EXPECT_FALSE(LevelFile::Import(text, imported, engine.GetPrefabs(), error));
        EXPECT_TRUE(imported.prefab.empty());
    }
}

TEST_F(LevelFileTest, TextThatIsNoLevelFileIsRefused) {
    // The last text is given with its length of 30, because it holds a zero byte before the
    // closing brace. Without the length the string would end at that byte, and the case would test
    // a file that is merely cut short.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "the file is empty"},
        {"  \n", "the file is empty"},
        {"{\"format\": ", "not valid JSON"},
        {"[1, 2]", "holds no JSON object"},
        {std::string(200, '[') + std::string(200, ']'), "nests brackets more than 48 deep"},
        {"{\"title\": \"" + std::string(LevelFile::MaxBytes, 'x') + "\"}", "a level file holds at most 256 KB"},
        {std::string("{\"format\": \"wickwater-level\"\0}", 30), "not valid JSON"},
    };
    // A number beyond any double, text that is not UTF-8: refused by the reader.
    std::string endless = Base().dump();
    // dump() writes no spaces, hence the search text without any. The assertion stops the test if
    // the number is ever written differently, before replace is given a position that does not
    // exist.
    size_t at = endless.find("\"limitTime\":15");
    ASSERT_NE(at, std::string::npos);
    endless.replace(at, 15, "\"limitTime\":1e999");
    auto all = cases;
    all.emplace_back(endless, "not valid JSON ( number overflow");
    std::string badText = Base().dump();
    // The searched text is 9 characters long, so the byte lands directly before the first letter
    // of the title. 0xC3 opens a two-byte UTF-8 character and the "L" after it cannot complete
    // one.
    badText.replace(badText.find("\"title\":\"") + 9, 0, "\xc3");
    all.emplace_back(badText, "not valid JSON");
    for (const auto& [text, says] : all) {
        CustomLevel level;
        std::string error;
        EXPECT_FALSE(LevelFile::Read(text, level, error)) << says;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

// Builds a code without the game's encoder: the prefix, then base64 letters for a four-byte CRC-32
// of the plain text followed by the zlib data. A caller can thus pack any text, or ask for a check
// that does not match.
std::string CodeOf(const std::string& text, bool rightCheck = true) {
    // size first holds the room for the worst case. compress2 takes it as the space available and
    // puts the real length back into it, which is why bytes is cut to 4 + size afterwards.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> bytes(4 + size);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    // Flipping one bit is enough to make the check wrong while the packed data stays intact.
    if (!rightCheck) crc ^= 1;
    // The check is stored high byte first, with shifts of 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    compress2(bytes.data() + 4, &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 9);
    bytes.resize(4 + size);
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out = "WWL1-";
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form 24 bits, taken as four groups of six from the top; bytes past the end
        // count as zero.
        uint32_t v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        // A short last group gives one letter more than it has bytes, without padding. A single
        // byte 255 gives two letters: 63 is "_" and 48 is "w".
        for (size_t k = 0; k < std::min<size_t>(4, bytes.size() - i + 1); ++k) out += abc[(v >> (18 - 6 * k)) & 63];
    }
    return out;
}

TEST_F(LevelFileTest, AMistypedOrHostileShareCodeIsRefusedClearly) {
    CustomLevel level = MainLevel(3);
    const std::string code = LevelFile::ToShareCode(level);
    ASSERT_EQ(code.rfind("WWL1-", 0), 0u);
    // Our own encoder agrees with the game's (so the cases below are real codes).
    CustomLevel read;
    std::string error;
    // If the two encoders disagreed, the codes made by CodeOf below would be refused for their
    // form and not for the fault they are meant to show.
    ASSERT_TRUE(LevelFile::FromShareCode(CodeOf(LevelFile::Write(level)), read, error)) << error;

    std::string typo = code;
    // Takes a different letter whatever stands there, so the code is sure to change and still
    // consists of valid letters.
    typo[code.size() / 2] = typo[code.size() / 2] == 'A' ? 'B' : 'A';
    using P = LevelFileProblem;
    // The kinds follow how far a code gets: no known prefix is NotACode, a later version number is
    // FromANewerGame, a fault in letters, check or size is CodeDamaged. The last code unpacks
    // correctly but holds an incomplete level, so it is Broken.
    const std::vector<std::tuple<std::string, std::string, P>> cases = {
        {"", "not a level code", P::NotACode},
        {"hello", "not a level code", P::NotACode},
        {"WWL-abc", "not a level code", P::NotACode},
        {"WWL2-" + code.substr(5), "made by a newer version of the game", P::FromANewerGame},
        {"WWL99999999999-abc", "not a level code", P::NotACode},
        {typo, "mistyped", P::CodeDamaged},
        {code.substr(0, code.size() - 8), "mistyped or cut short", P::CodeDamaged},
        {code.substr(0, code.size() / 2) + "*" + code.substr(code.size() / 2), "damaged", P::CodeDamaged},
        {code + "A", "damaged", P::CodeDamaged},
        {"WWL1-AAAA", "damaged", P::CodeDamaged},
        {CodeOf(LevelFile::Write(level), false), "its check does not match", P::CodeDamaged},
        // Megabytes of spaces packed small: refused without unpacking them all.
        {CodeOf(std::string(8 << 20, ' ')), "holds more than a level file may", P::CodeDamaged},
        {CodeOf("{\"format\": \"wickwater-level\", \"version\": 1}"), "holds a level this game cannot read: \"backdrop\"", P::Broken},
    };
    for (const auto& [text, says, kind] : cases) {
        CustomLevel untouched;
        // Only the id is set, so an empty prefab at the end shows that a refused code filled
        // nothing in.
        untouched.id = "mine";
        error.clear();
        LevelFileProblem problem = LevelFileProblem::None;
        EXPECT_FALSE(LevelFile::FromShareCode(text, untouched, error, &problem)) << says;
        EXPECT_NE(error.find(says), std::string::npos) << says << ": " << error;
        EXPECT_EQ(problem, kind) << says;
        EXPECT_TRUE(untouched.prefab.empty());
    }
}

// Every kind of refusal has its message in both languages.
TEST(LevelFileProblems, EveryKindHasAMessageInBothLanguages) {
    std::ifstream in(std::string(WW_SOURCE_DIR) + "/assets/Config/Localization.xml", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string xml = ss.str();
    // The test takes everything before this position as the English part and everything after it
    // as the Chinese part, so it relies on that order in the XML.
    const size_t chinese = xml.find("Language=\"ChineseSimplified\"");
    ASSERT_NE(chinese, std::string::npos);
    using P = LevelFileProblem;
    EXPECT_STREQ(LevelFile::ProblemKey(P::None), "");
    // The kinds are listed by hand, so a new LevelFileProblem must be added here to be checked.
    for (P p : {P::NotALevelFile, P::FromANewerGame, P::TooLarge, P::Broken, P::NotACode, P::CodeDamaged}) {
        const std::string key = std::string("Key=\"") + LevelFile::ProblemKey(p) + "\"";
        const size_t english = xml.find(key);
        // find returns npos, the largest size_t, when the key is missing, so this comparison fails
        // both for an absent key and for one that stands only in the Chinese part. The quotes in
        // key keep a longer key with the same beginning from matching.
        EXPECT_LT(english, chinese) << key;
        EXPECT_NE(xml.find(key, chinese), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace ww::test
