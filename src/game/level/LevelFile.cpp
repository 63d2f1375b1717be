/*
 * Turns a custom level into an indented JSON file or a compact share code, and back. Read takes
 * text through size, nesting, JSON, header, object tree and solution, in that order, and fills the
 * caller's level at the very end, so a refused text leaves it as it was. A share code is unwrapped
 * to the same JSON and goes through the same Read. What the text alone cannot show, such as
 * whether a step's object is a removable piece, is settled by Check, which builds the level;
 * Import runs Read and then Check.
 */
#include "level/LevelFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <set>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include "engine/Node.h"
#include "engine/PrefabLibrary.h"
#include "level/LevelConfigs.h"
#include "level/mechanisms/PhysicsTarget.h"
#include "level/mechanisms/Ragdoll.h"

namespace ww {

namespace {

using Json = nlohmann::ordered_json;

// What any level can need, with room to spare: the largest main level is 15 KB of 31 objects (with the
// nested figure and mechanisms, some 300), three deep.
constexpr size_t kMaxBytes = LevelFile::MaxBytes;
// The file's brace and the root's make 2, and a level of children adds 2 more (its list and the
// object), so an object at depth 12 stands at bracket 26. That leaves 22 for what its components
// and overrides nest.
constexpr int kMaxBracketDepth = 48;      // JSON nesting of the whole text
// The root is depth 0, so an object twelve levels below it still passes.
constexpr int kMaxObjectDepth = 12;       // objects inside objects
constexpr int kMaxObjects = LevelFile::MaxObjects;  // objects written in the file
// Counts toward kMaxObjects too: a copy is one written object here, however many it becomes when
// built. CheckBuilt limits the built number.
constexpr int kMaxNested = 300;           // of which copies of a figure or mechanism file
constexpr int kMaxComponents = 24;        // on one object
constexpr int kMaxOverrides = 64;         // on one nested copy
constexpr size_t kMaxSteps = 100;
// A title in three-byte characters therefore holds 26 of them.
constexpr size_t kMaxTitle = 80;          // bytes of UTF-8
constexpr size_t kMaxText = 1024;         // any other string
constexpr double kMaxNumber = 100000;     // as the prefab reader's bound on field numbers
constexpr double kMaxPosition = 1000;     // world units from the level root (the view is 10.8 x 19.2)
// Compared with the absolute value, so a mirrored -1 passes and 0 does not.
constexpr double kMinScale = 0.01, kMaxScale = 100;
// Seconds; the shortest countdown Read accepts.
constexpr float kMinLimit = 1;

// The component types a level may use: its physics, drawing, mechanisms and the figure's parts. No
// camera, no UI, no tool components.
const std::set<std::string, std::less<>>& KnownTypes() {
    // Built on first use and shared by objects and overrides. A component type that levels should
    // be able to use has to be added here, or files naming it are refused.
    static const std::set<std::string, std::less<>> types = {
        // physics
        "RigidBody", "BoxCollider", "CircleCollider", "CapsuleCollider", "PolygonCollider", "EdgeCollider",
        "DistanceJoint", "SpringJoint", "FixedJoint", "RevoluteJoint", "AreaEffector", "SurfaceEffector",
        "WaterArea",
        // drawing
        "SpriteRenderer", "LineRenderer", "ParticleSystem", "ParticleRenderer", "WorldText", "Billboard",
        "BackdropCover", "PoseAnimator",
        // the level, its pieces and mechanisms
        "LevelConfigs", "PhysicsTarget", "Water", "TBoxKey", "Fan", "FanAirflow", "Conveyer", "PinMotor",
        "SliderMotor", "Catapult", "CatapultBlocker", "Pipe", "StickyBall", "BubbleBalloon", "Blocker", "BlockBox",
        "Nail", "Switcher", "Shower", "ExtDollar", "DestroyCallbacker", "DrawRope", "DrawSpring", "LvTips",
        "SpriteSlider",
        // the figure
        "Ragdoll", "RagdollSkin", "BoomFuse"};
    return types;
}

// Kept as a constant because Object also compares with it to count the figures.
const char* const kFigurePrefab = "Prefabs/Entity/Ragdoll.json";

const std::set<std::string, std::less<>>& KnownPrefabs() {
    // Paths are matched letter for letter, so a different spelling of a listed file is refused as
    // well.
    static const std::set<std::string, std::less<>> prefabs = {
        kFigurePrefab,
        "Prefabs/Entity/Mechanisms/BlockBox.json",
        "Prefabs/Entity/Mechanisms/Blocker.json",
        "Prefabs/Entity/Mechanisms/BubbleBalloon.json",
        "Prefabs/Entity/Mechanisms/Catapult.json",
        "Prefabs/Entity/Mechanisms/ClampedSpringPad.json",
        "Prefabs/Entity/Mechanisms/Conveyor.json",
        "Prefabs/Entity/Mechanisms/Dollar.json",
        "Prefabs/Entity/Mechanisms/Fan.json",
        "Prefabs/Entity/Mechanisms/Nail.json",
        "Prefabs/Entity/Mechanisms/PinMotorBar.json",
        "Prefabs/Entity/Mechanisms/Pipe.json",
        "Prefabs/Entity/Mechanisms/Shower.json",
        "Prefabs/Entity/Mechanisms/Sign.json",
        "Prefabs/Entity/Mechanisms/SliderPlatform.json",
        "Prefabs/Entity/Mechanisms/SpringPad.json",
        "Prefabs/Entity/Mechanisms/StickyBall.json",
        "Prefabs/Entity/Mechanisms/Switch.json"};
    return prefabs;
}

std::string Number(double v) {
    char buf[32];
    // Gives 0.01 as "0.01" and 600 as "600", where std::to_string would pad both with zeros.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// The float as the shortest decimal that reads back to it: 11.2, not 11.199999809265137.
// (The fewest significant digits that read back to the same float; the browser's library has no float
// to_chars.)
double Tidy(float v) {
    if (!std::isfinite(v)) return v;
    char buf[32];
    // For 11.2 one digit gives 10 and two give 11, which read back to other floats; three give
    // 11.2, which matches, and that decimal is returned as a double. Nine digits are enough to
    // tell any two floats apart.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) return std::strtod(buf, nullptr);
    }
    return v;
}

// The deepest bracket nesting of the text, read outside strings (before the parser sees a text that
// would take it deep into recursion).
int BracketDepth(std::string_view text) {
    int depth = 0, most = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string. Brackets inside a string are not counted: {"a":"[["} has depth 1.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') most = std::max(most, ++depth);
        else if (c == '}' || c == ']') --depth;
        // Leaves as soon as the limit is passed, so the result then means "too deep" and is not
        // the full depth.
        if (most > kMaxBracketDepth) return most;
    }
    return most;
}

// Checks one level tree as written; every message starts with the object's path.
class TreeCheck {
public:
    // The first failure, since a false result is passed straight up through the recursion without
    // trying anything else.
    std::string error;
    // These run over the whole tree, not one object, so a TreeCheck serves for a single root.
    int objects = 0, nested = 0, figures = 0;
    // Set for a component at depth 0 alone; a LevelConfigs on a child does not count.
    bool rootHasLevelConfigs = false;

    // Checks one object and then its children by recursion. The general pass over keys, numbers
    // and texts comes first, so the later tests of single keys can rely on bounded values.
    bool Object(const Json& o, const std::string& path, int depth) {
        if (!o.is_object()) return Fail(path, "is not an object");
        if (depth > kMaxObjectDepth)
            return Fail(path, "objects are nested more than " + std::to_string(kMaxObjectDepth) + " deep");
        if (++objects > kMaxObjects) return Fail(path, "the level has more than " + std::to_string(kMaxObjects) + " objects");
        static const std::set<std::string, std::less<>> keys = {"name", "tag", "active", "layer", "transform",
                                                                  "components", "children", "prefab", "overrides"};
        for (const auto& [key, value] : o.items()) {
            // Unknown keys are refused, so a misspelt "componets" is reported instead of silently
            // dropping the components.
            if (!keys.count(key)) return Fail(path, "unknown key \"" + key + "\"");
            // Children are checked as objects of their own below.
            if (key != "children" && !Value(value, path + ": key \"" + key + "\"")) return false;
        }
        if (!StringKey(o, "name", path) || !StringKey(o, "tag", path)) return false;
        if (auto it = o.find("active"); it != o.end() && !it->is_boolean()) return Fail(path, "\"active\" is not true or false");
        // Value has already held the number within 100000, so reading it as long long and taking
        // abs cannot overflow.
        if (auto it = o.find("layer"); it != o.end() && !(it->is_number_integer() && std::abs(it->get<long long>()) <= 31))
            return Fail(path, "\"layer\" is not a whole number from -31 to 31");
        if (auto it = o.find("transform"); it != o.end() && !Transform(*it, path)) return false;
        bool isCopy = false;
        if (auto it = o.find("prefab"); it != o.end()) {
            if (!it->is_string()) return Fail(path, "\"prefab\" is not a path");
            const std::string file = it->get<std::string>();
            if (!KnownPrefabs().count(file))
                return Fail(path, "\"prefab\" names \"" + file + "\", which is not the figure or a mechanism of the game");
            // The figure counts here too, as one of the copies.
            if (++nested > kMaxNested)
                return Fail(path, "the level has more than " + std::to_string(kMaxNested) + " figures and mechanisms");
            if (file == kFigurePrefab) ++figures;
            isCopy = true;
        }
        if (auto it = o.find("overrides"); it != o.end()) {
            // Overrides change the inside of a copied file, so on a plain object they have nothing
            // to apply to.
            if (!isCopy) return Fail(path, "\"overrides\" is only for a copy of a figure or mechanism (\"prefab\")");
            if (!it->is_array()) return Fail(path, "\"overrides\" is not a list");
            if (it->size() > static_cast<size_t>(kMaxOverrides))
                return Fail(path, "more than " + std::to_string(kMaxOverrides) + " overrides");
            for (size_t i = 0; i < it->size(); ++i)
                if (!Override((*it)[i], path + ": overrides[" + std::to_string(i) + "]")) return false;
        }
        if (auto it = o.find("components"); it != o.end()) {
            if (!it->is_array()) return Fail(path, "\"components\" is not a list");
            // The size is tested before the loop, so an overlong list is refused without visiting
            // its entries.
            if (it->size() > static_cast<size_t>(kMaxComponents))
                return Fail(path, "more than " + std::to_string(kMaxComponents) + " components");
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& c = (*it)[i];
                std::string where = path + ": components[" + std::to_string(i) + "]";
                if (!c.is_object()) return Fail(where, "is not an object");
                auto type = c.find("type");
                if (type == c.end() || !type->is_string()) return Fail(where, "has no \"type\"");
                if (!KnownType(*type, where)) return false;
                // `depth` tells the root apart from its descendants; Read refuses the level later
                // if this was not set.
                if (depth == 0 && *type == "LevelConfigs") rootHasLevelConfigs = true;
                // Catches a field written beside "type" instead of inside "fields"; the message
                // points to the right place.
                for (const auto& [key, value] : c.items())
                    if (key != "type" && key != "enabled" && key != "fields")
                        return Fail(where, "unknown key \"" + key + "\" (fields go inside \"fields\")");
                if (auto f = c.find("fields"); f != c.end() && !f->is_object()) return Fail(where, "\"fields\" is not an object");
                if (auto e = c.find("enabled"); e != c.end() && !e->is_boolean())
                    return Fail(where, "\"enabled\" is not true or false");
            }
        }
        if (auto it = o.find("children"); it != o.end()) {
            if (!it->is_array()) return Fail(path, "\"children\" is not a list");
            // Holds the names siblings are known by, written or derived. Two unnamed copies of
            // Fan.json both count as "Fan" and are refused, as are two plain objects without a
            // name.
            std::set<std::string> names;
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& child = (*it)[i];
                std::string name = ChildName(child);
                // Without a usable name the message falls back to the position, as in children[2].
                std::string childPath = path + "/" + (name.empty() ? "children[" + std::to_string(i) + "]" : name);
                if (!child.is_object()) return Fail(childPath, "is not an object");
                // The child is checked before its name is compared with its siblings', so a fault
                // inside it is reported ahead of a duplicate name.
                if (!Object(child, childPath, depth + 1)) return false;
                // A path below the root names one object: solutions and links are written as paths.
                if (!names.insert(name).second)
                    return Fail(childPath, "two objects under " + path + " are named \"" + name + "\" (names must differ)");
            }
        }
        return true;
    }

    // The name a child is known by: its own, else a copy's that of its file (every figure and mechanism
    // file's root is named as the file), else "Node".
    static std::string ChildName(const Json& child) {
        // An empty result marks something that is not an object; the caller reports it by index.
        if (!child.is_object()) return {};
        auto it = child.find("name");
        if (it != child.end() && it->is_string()) return it->get<std::string>();
        if (child.contains("prefab") && child["prefab"].is_string()) {
            std::string file = child["prefab"].get<std::string>();
            // ".../Mechanisms/Fan.json" gives "Fan". Without a slash, npos + 1 wraps to 0, so the
            // arithmetic below still takes the text from its start to the dot.
            size_t slash = file.rfind('/'), dot = file.rfind('.');
            return file.substr(slash == std::string::npos ? 0 : slash + 1,
                               dot == std::string::npos || dot < slash + 1 ? std::string::npos : dot - slash - 1);
        }
        return "Node";
    }

    // Returns false so that a test can record its reason and leave in one statement.
    bool Fail(const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    }

private:
    bool StringKey(const Json& o, const char* key, const std::string& path) {
        auto it = o.find(key);
        // A missing key is fine; ChildName supplies a name where one is needed.
        if (it == o.end()) return true;
        if (!it->is_string()) return Fail(path, std::string("\"") + key + "\" is not a text");
        if (it->get_ref<const std::string&>().empty() && std::string_view(key) == "name")
            return Fail(path, "\"name\" is empty");
        // PathExists splits paths at "/", so a name holding one could not be reached.
        if (std::string_view(key) == "name" && it->get_ref<const std::string&>().find('/') != std::string::npos)
            return Fail(path, "\"name\" holds a \"/\" (it separates the names of a path)");
        return true;
    }

    bool KnownType(const Json& type, const std::string& where) {
        // The caller must have tested for a string: get_ref throws on another type. Object and
        // Override both do so first.
        const std::string& name = type.get_ref<const std::string&>();
        if (KnownTypes().count(name)) return true;
        return Fail(where, "unknown component type \"" + name + "\" (a level uses only its physics, drawing and mechanisms)");
    }

    // Accepts one number, or two or three of them. With scaleLike the bounds apply to the size
    // without its sign: for 0.01 to 100, -1 passes while 0 and -200 fail.
    bool Vector(const Json& v, const std::string& where, double low, double high, bool scaleLike) {
        auto part = [&](const Json& x) {
            if (!x.is_number()) return false;
            double d = x.get<double>();
            if (!std::isfinite(d)) return false;
            if (scaleLike) return std::abs(d) >= low && std::abs(d) <= high;
            return d >= low && d <= high;
        };
        const std::string range = scaleLike ? "a number from " + Number(low) + " to " + Number(high) + " (or minus that)"
                                            : "a number from " + Number(low) + " to " + Number(high);
        // A number that passes ends here with true; otherwise Fail supplies both the message and
        // the false.
        if (v.is_number()) return part(v) || Fail(where, "expected " + range + ", got " + v.dump());
        if (!v.is_array() || v.size() < 2 || v.size() > 3)
            return Fail(where, "expected [x, y] or [x, y, z] with each part " + range);
        for (const Json& x : v)
            if (!part(x)) return Fail(where, "expected [x, y] or [x, y, z] with each part " + range + ", got " + v.dump());
        return true;
    }

    bool Transform(const Json& t, const std::string& path) {
        if (!t.is_object()) return Fail(path, "\"transform\" is not an object");
        for (const auto& [key, value] : t.items()) {
            const std::string where = path + ": transform." + key;
            if (key == "position") {
                // Tested here because Vector would also take a lone number, which rotation and
                // scale allow and a position does not.
                if (!value.is_array()) return Fail(where, "expected [x, y] or [x, y, z]");
                if (!Vector(value, where, -kMaxPosition, kMaxPosition, false)) return false;
            } else if (key == "rotation") {
                // The bound equals kMaxNumber, so the general pass has held rotation to this range
                // already; what is new here is the shape.
                if (!Vector(value, where, -100000, 100000, false)) return false;
            } else if (key == "scale") {
                if (!Vector(value, where, kMinScale, kMaxScale, true)) return false;
            } else {
                return Fail(where, "unknown (known: position, rotation, scale)");
            }
        }
        return true;
    }

    // Looks at the form of one override. Its numbers and texts have been through Value already, as
    // part of the object's "overrides" key.
    bool Override(const Json& o, const std::string& where) {
        if (!o.is_object()) return Fail(where, "is not an object");
        static const std::set<std::string, std::less<>> keys = {"path",   "active", "tag",     "layer", "transform",
                                                                  "type",   "index",  "enabled", "fields"};
        for (const auto& [key, value] : o.items())
            if (!keys.count(key)) return Fail(where, "unknown key \"" + key + "\"");
        if (auto it = o.find("path"); it != o.end() && !it->is_string()) return Fail(where, "\"path\" is not a text");
        if (auto it = o.find("type"); it != o.end()) {
            if (!it->is_string()) return Fail(where, "\"type\" is not a text");
            if (!KnownType(*it, where)) return false;
        }
        // The upper end follows from kMaxComponents: with 24 components on an object, the last
        // index is 23.
        if (auto it = o.find("index"); it != o.end() && !(it->is_number_integer() && it->get<long long>() >= 0 &&
                                                            it->get<long long>() < kMaxComponents))
            return Fail(where, "\"index\" is not a whole number from 0 to " + std::to_string(kMaxComponents - 1));
        if (auto it = o.find("transform"); it != o.end() && !Transform(*it, where)) return false;
        if (auto it = o.find("fields"); it != o.end() && !it->is_object()) return Fail(where, "\"fields\" is not an object");
        return true;
    }

    // Every number finite and within the prefab reader's bound, every text short (the JSON reader has
// already refused text that is not UTF-8).
    bool Value(const Json& v, const std::string& where) {
        if (v.is_number_float() || v.is_number()) {
            double d = v.get<double>();
            if (!std::isfinite(d) || std::abs(d) > kMaxNumber)
                return Fail(where, "holds the number " + Number(d) + " (numbers go from -100000 to 100000)");
            return true;
        }
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            if (s.size() > kMaxText) return Fail(where, "holds a text of " + std::to_string(s.size()) + " bytes (at most 1024)");
            return true;
        }
        if (v.is_array() || v.is_object())
            for (const auto& [key, item] : v.items()) {
                // For an array, items() gives the index as the key, so the length is tested for
                // objects alone.
                if (v.is_object() && key.size() > kMaxText) return Fail(where, "holds a key longer than 1024 bytes");
                if (!Value(item, where)) return false;
            }
        // True, false and null arrive here too and need no bound.
        return true;
    }
};

// The object at a path of names below the root, as far as the file shows it: true when the path leads
// to an object, or into a copy of a mechanism file (whose inside the file does not show).
bool PathExists(const Json& root, const std::string& path) {
    // Follows the path one name at a time. For "Box/Pin" it looks for a child known as "Box" and
    // then for "Pin" among that child's children, using the names ChildName gives.
    const Json* node = &root;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty part comes from an empty path, a doubled slash or a slash at either end, and
        // names nothing.
        if (part.empty()) return false;
        // The path enters a copy whose file is not open here, so the answer is an optimistic yes;
        // CheckBuilt looks the object up for real.
        if (node->contains("prefab") && !node->contains("children")) return true;
        const Json* next = nullptr;
        if (auto it = node->find("children"); it != node->end() && it->is_array())
            for (const Json& child : *it)
                if (TreeCheck::ChildName(child) == part) {
                    next = &child;
                    break;
                }
        // A copy can have written children as well as those from its file, so a name missing among
        // the written ones may still exist inside.
        if (!next) return node->contains("prefab");
        node = next;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
    return false;
}


Json FileJson(const CustomLevel& level) {
    // An ordered object, so the keys come out in the order they are set below. The level's id is
    // not among them; a reader keeps the id it already has.
    Json file;
    file["format"] = LevelFile::Format;
    file["version"] = LevelFile::Version;
    file["title"] = level.title;
    file["backdrop"] = level.backdrop;
    // Tidy keeps the float's binary tail out of the file. Step times are doubles already and are
    // written as they are.
    file["limitTime"] = Tidy(level.limitTime);
    file["fullStarRange"] = Tidy(level.fullStarRange);
    Json steps = Json::array();
    // An inner list of pairs that begin with a string becomes a JSON object, not an array of
    // arrays.
    for (const HintStep& s : level.solution) steps.push_back({{"name", s.name}, {"time", s.time}});
    file["solution"] = std::move(steps);
    // Parsed so that the level is nested as JSON instead of as one long quoted string. Text that
    // does not parse becomes null, which Read refuses because "level" must be an object.
    Json prefab = Json::parse(level.prefab, nullptr, false);
    file["level"] = prefab.is_discarded() ? Json(nullptr) : std::move(prefab);
    return file;
}

int CountObjects(const Node& node, int limit) {
    // Stops just past the limit, so a huge tree is not walked to its end. With limit 2 and five
    // childless children, the count goes 1, 2, 3 and stops; 3 says "more than 2" without being the
    // true total.
    int n = 1;
    for (size_t i = 0; i < node.ChildCount() && n <= limit; ++i) n += CountObjects(*node.Child(i), limit - n);
    return n;
}

// The URL-safe base64 alphabet, without padding.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Base64(const std::vector<unsigned char>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 4 / 3 + 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Up to three bytes are packed into 24 bits, the first one highest; missing bytes stay 0.
        uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        // One byte left gives 2 letters, two give 3, and three or more give 4. The single byte
        // 0xFF becomes "_w": the top six bits are 63, and the next six are 48.
        const size_t chars = std::min<size_t>(4, bytes.size() - i + 1);
        for (size_t k = 0; k < chars; ++k) out += kAlphabet[(v >> (18 - 6 * k)) & 63];
    }
    return out;
}

// False at a letter outside the alphabet or a length no encoding has.
bool FromBase64(std::string_view text, std::vector<unsigned char>& out) {
    // A single letter over a group of four carries 6 bits, less than one byte.
    if (text.size() % 4 == 1) return false;
    uint32_t v = 0;
    int bits = 0;
    for (char c : text) {
        // strchr also finds the terminating zero, so a zero character has to be refused
        // separately.
        const char* at = std::strchr(kAlphabet, c);
        if (!at || !c) return false;
        // Old bits run off the top of v harmlessly, as unsigned shifts drop them and fewer than 14
        // low bits are in use.
        v = (v << 6) | static_cast<uint32_t>(at - kAlphabet);
        bits += 6;
        // For "_w" the second letter brings 12 bits: the upper 8 give 0xFF and the 4 left over are
        // dropped at the end.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((v >> bits) & 0xff));
        }
    }
    return true;
}

}  // namespace

std::string LevelFile::Write(const CustomLevel& level) {
    // Indented by two spaces for reading and editing by hand. Bytes that are not UTF-8 are
    // replaced, as dump would otherwise throw on them.
    return FileJson(level).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool LevelFile::Check(const CustomLevel& level, PrefabLibrary& prefabs, std::string& error, LevelFileProblem* problem) {
    // The caller may pass null when it wants just the message. A failure to build is reported as
    // Broken, whatever its cause.
    if (problem) *problem = LevelFileProblem::None;
    if (CheckBuilt(level, prefabs, error)) return true;
    if (problem) *problem = LevelFileProblem::Broken;
    return false;
}

bool LevelFile::CheckBuilt(const CustomLevel& level, PrefabLibrary& prefabs, std::string& error) {
    // Names the text in the builder's messages; a level without an id gets a general name.
    const std::string name = level.id.empty() ? std::string("level file") : "level " + level.id;
    PrefabTree tree = prefabs.BuildFromText(level.PlayedPrefab(), name);
    if (!tree.root) {
        std::string list;
        // The first three errors are quoted and the rest counted: five give three texts and "; and
        // 2 more".
        for (size_t i = 0; i < tree.errors.size() && i < 3; ++i) list += (i ? "; " : "") + tree.errors[i];
        if (tree.errors.size() > 3) list += "; and " + std::to_string(tree.errors.size() - 3) + " more";
        error = "the level cannot be built: " + (list.empty() ? std::string("(no reason given)") : list);
        return false;
    }
    Node& root = *tree.root;
    // Counts the tree with its copies expanded, unlike kMaxObjects, which limits what the file
    // writes.
    if (CountObjects(root, MaxBuiltObjects) > MaxBuiltObjects)
        return error = "the level has more than " + std::to_string(MaxBuiltObjects) +
                       " objects with those of its figure and mechanisms",
               false;
    // Read has seen the same requirement in the text, but Check can also be called with a level
    // that did not come through Read.
    if (!root.Get<LevelConfigs>()) return error = "the level's root has no LevelConfigs component", false;
    if (!root.FindInSubtree<Ragdoll>(true)) return error = "the level has no figure to win with", false;
    for (size_t i = 0; i < level.solution.size(); ++i) {
        const std::string& path = level.solution[i].name;
        const std::string where = "solution step " + std::to_string(i + 1) + " (\"" + path + "\")";
        // Now the path is looked up in the built tree, which settles the steps into a copied file
        // that PathExists had to let through.
        Node* node = root.Find(path);
        if (!node) return error = where + ": there is no such object in the level", false;
        // HintProcedure::ClickTarget ignores a target without touchDestroy, so a replay would wait
        // at such a step without end.
        PhysicsTarget* target = node->Get<PhysicsTarget>();
        if (!target || !target->touchDestroy) return error = where + ": that object is not a removable piece", false;
    }
    return true;
}

bool LevelFile::Import(std::string_view text, CustomLevel& level, PrefabLibrary& prefabs, std::string& error,
                       LevelFileProblem* problem) {
    // Everything goes into a copy, so the caller's level is unchanged if either half fails. The id
    // is carried over because the file does not hold one.
    CustomLevel read;
    read.id = level.id;
    if (!Read(text, read, error, problem) || !Check(read, prefabs, error, problem)) return false;
    level = std::move(read);
    return true;
}

std::string LevelFile::ToShareCode(const CustomLevel& level) {
    // The same JSON as Write but compact, to keep the code short.
    const std::string text = FileJson(level).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The largest size compression can need for this text. compress2 takes it as the room
    // available and replaces it with the size used.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> bytes(5 + size);
    // Its own check first: the text's CRC-32, then the deflated text (a zlib stream).
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    // Highest byte first, the order ReadShareCode puts it together in.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    // The stream starts after the four check bytes. When compression fails the result is an empty
    // string.
    if (compress2(bytes.data() + 4, &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    // Cuts the buffer to the check and the bytes really written, so nothing follows the end of the
    // stream; ReadShareCode refuses a code that goes on after it.
    bytes.resize(4 + size);
    return std::string(ShareCodePrefix) + std::to_string(Version) + "-" + Base64(bytes);
}

bool LevelFile::FromShareCode(std::string_view code, CustomLevel& level, std::string& error, LevelFileProblem* problem) {
    if (problem) *problem = LevelFileProblem::None;
    // Several failures in ReadShareCode leave the kind at None, and the next line reports those as
    // a damaged code. A kind set there or in Read is kept. The level is read here but not built;
    // Check does that.
    const bool ok = ReadShareCode(code, level, error, problem);
    if (!ok && problem && *problem == LevelFileProblem::None) *problem = LevelFileProblem::CodeDamaged;
    return ok;
}

const char* LevelFile::ProblemKey(LevelFileProblem problem) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
    switch (problem) {
        case LevelFileProblem::None: return "";
        case LevelFileProblem::NotALevelFile: return "LevelFile.NotALevel";
        case LevelFileProblem::FromANewerGame: return "LevelFile.Newer";
        case LevelFileProblem::TooLarge: return "LevelFile.TooLarge";
        case LevelFileProblem::Broken: return "LevelFile.Broken";
        case LevelFileProblem::NotACode: return "LevelFile.NotACode";
        case LevelFileProblem::CodeDamaged: return "LevelFile.CodeDamaged";
    }
    return "";
}

bool LevelFile::ReadShareCode(std::string_view code, CustomLevel& level, std::string& error, LevelFileProblem* problem) {
    // Sets the kind and returns false, to close the comma expressions below.
    auto kind = [problem](LevelFileProblem k) {
        if (problem) *problem = k;
        return false;
    };
    // Spaces and line breaks are dropped, so a code that was wrapped when sent still reads.
    std::string clean;
    for (char c : code)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean += c;
    // The code of the largest file, with room: anything longer is not a code of ours.
    if (clean.size() > MaxBytes * 2) return error = "that is not a level code: it is far too long", kind(LevelFileProblem::NotACode);
    const std::string prefix = ShareCodePrefix;
    // The first dash ends the version. Later ones can be letters of the data, since "-" is in the
    // alphabet.
    size_t dash = clean.find('-');
    if (clean.compare(0, prefix.size(), prefix) != 0 || dash == std::string::npos || dash == prefix.size())
        return error = "that is not a level code (a level code starts with \"" + prefix + std::to_string(Version) + "-\")",
               kind(LevelFileProblem::NotACode);
    const std::string version = clean.substr(prefix.size(), dash - prefix.size());
    // At most six digits, so std::stoi below cannot overflow or meet a letter; the empty version
    // was refused above.
    if (version.size() > 6 || version.find_first_not_of("0123456789") != std::string::npos)
        return error = "that is not a level code (a level code starts with \"" + prefix + std::to_string(Version) + "-\")",
               kind(LevelFileProblem::NotACode);
    // Compared before the data is decoded, so a code in a newer form is reported as newer and not
    // as damaged.
    if (std::stoi(version) > Version)
        return error = "the level code was made by a newer version of the game (code version " + version +
                       ", this game reads up to " + std::to_string(Version) + "); update the game to play it",
               kind(LevelFileProblem::FromANewerGame);
    std::vector<unsigned char> bytes;
    // Six bytes are the least worth unpacking: four of check and the two of a zlib header.
    if (!FromBase64(std::string_view(clean).substr(dash + 1), bytes) || bytes.size() < 6)
        return error = "the level code is damaged: it holds a letter or length a code cannot have (was it copied whole?)",
               false;
    uLong crc = 0;
    for (int i = 0; i < 4; ++i) crc = (crc << 8) | bytes[i];
    // Inflated in bounded steps: a code that claims more than a file may hold is refused, not unpacked.
    std::string text;
    // From a successful inflateInit on, each way out has to pass inflateEnd, which frees the
    // stream's memory.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return error = "the level code cannot be unpacked (no memory)", false;
    z.next_in = bytes.data() + 4;
    z.avail_in = static_cast<uInt>(bytes.size() - 4);
    unsigned char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        // Unpacks up to 16 KB a turn. Z_OK means there may be more, Z_STREAM_END that the stream
        // is complete, and anything else ends the loop as damage.
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        text.append(reinterpret_cast<const char*>(chunk), sizeof chunk - z.avail_out);
        // Tested after each chunk, so the text can pass MaxBytes by no more than one chunk before
        // it is refused.
        if (text.size() > MaxBytes) {
            inflateEnd(&z);
            return error = "the level code holds more than a level file may (" + std::to_string(MaxBytes / 1024) + " KB)",
                   false;
        }
        // Room left in the chunk with no input left means nothing more can come. The status stays
        // Z_OK, which the test after the loop reports as cut short.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // the stream ends early
    }
    // inflate stops at the end of its stream and leaves added bytes unread. The checksum covers
    // the text alone and would still match, so this needs a test of its own.
    const bool trailing = status == Z_STREAM_END && z.avail_in != 0;
    inflateEnd(&z);
    if (trailing) return error = "the level code is damaged: it goes on after its end (was something added to it?)", false;
    const uLong got = crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    // An incomplete stream is refused along with a wrong checksum, and both get the same message.
    if (status != Z_STREAM_END || got != crc)
        return error = "the level code is mistyped or cut short: its check does not match (copy it again whole)", false;
    std::string why;
    // Read sets the kind itself, so a level made by a newer game is reported as such even inside
    // an intact code.
    if (!Read(text, level, why, problem)) return error = "the level code holds a level this game cannot read: " + why, false;
    return true;
}

bool LevelFile::Read(std::string_view text, CustomLevel& out, std::string& error, LevelFileProblem* problem) {
    // What `fail` reports at the moment it is called. It moves with the reading: NotALevelFile
    // until "format" is recognised, Broken after that.
    LevelFileProblem kind = LevelFileProblem::Broken;
    auto fail = [&error, &kind, problem](std::string why) {
        error = std::move(why);
        if (problem) *problem = kind;
        return false;
    };
    if (problem) *problem = LevelFileProblem::None;
    // The size comes first, before any pass over the text.
    if (text.size() > kMaxBytes)
        return kind = LevelFileProblem::TooLarge, fail("the file is " + std::to_string(text.size() / 1024) + " KB; a level file holds at most " +
                    std::to_string(kMaxBytes / 1024) + " KB");
    kind = LevelFileProblem::NotALevelFile;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return fail("the file is empty");
    if (BracketDepth(text) > kMaxBracketDepth)
        return fail("the file nests brackets more than " + std::to_string(kMaxBracketDepth) + " deep");
    Json file;
    try {
        file = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // The library's message starts with a bracketed exception name; what follows the "]" is
        // shown. Without a bracket, npos + 1 is 0 and the whole message stays.
        return fail("not a level file: it is not valid JSON (" + what.substr(what.find(']') + 1) + ")");
    }
    if (!file.is_object()) return fail("not a level file: it holds no JSON object");
    auto format = file.find("format");
    if (format == file.end() || !format->is_string() || *format != Format)
        return fail("not a level file: \"format\" is not \"" + std::string(Format) + "\"");
    // From here on the text has declared itself a level file, so faults mean a broken level and
    // not a foreign file.
    kind = LevelFileProblem::Broken;
    auto version = file.find("version");
    if (version == file.end() || !version->is_number_integer() || version->get<long long>() < 1)
        return fail("\"version\" is not a whole number from 1");
    // Ahead of the key check, so a newer file with keys unknown here is reported as newer, not as
    // faulty.
    if (version->get<long long>() > Version)
        return kind = LevelFileProblem::FromANewerGame, fail("the level was made by a newer version of the game (level file version " +
                    std::to_string(version->get<long long>()) + ", this game reads up to " + std::to_string(Version) +
                    "); update the game to play it");
    static const std::set<std::string, std::less<>> keys = {"format",        "version",  "title", "backdrop", "limitTime",
                                                              "fullStarRange", "solution", "level"};
    for (const auto& [key, value] : file.items())
        if (!keys.count(key)) return fail("unknown key \"" + key + "\"");

    // Filled step by step and moved to `out` at the end; the early returns below leave `out`
    // alone.
    CustomLevel level;
    level.id = out.id;
    if (auto it = file.find("title"); it != file.end()) {
        if (!it->is_string()) return fail("\"title\" is not a text");
        level.title = it->get<std::string>();
        // Counted in bytes of UTF-8, not in letters.
        if (level.title.size() > kMaxTitle) return fail("the title is longer than " + std::to_string(kMaxTitle) + " bytes");
        if (level.title.find_first_of("\r\n\t") != std::string::npos) return fail("the title holds a line break or tab");
    }
    auto backdrop = file.find("backdrop");
    // Required, and compared as long long before it is narrowed: 4294967297 would turn into 1 as a
    // 32-bit int.
    if (backdrop == file.end() || !backdrop->is_number_integer() || backdrop->get<long long>() < CustomLevel::MinBackdrop ||
        backdrop->get<long long>() > CustomLevel::MaxBackdrop)
        return fail("\"backdrop\" is not a whole number from 1 to 4");
    level.backdrop = static_cast<int>(backdrop->get<long long>());
    // Reads one required number into a float; the ranges are judged below, once both are known.
    auto seconds = [&](const char* key, float& into) {
        auto it = file.find(key);
        if (it == file.end() || !it->is_number() || !std::isfinite(it->get<double>()))
            return fail(std::string("\"") + key + "\" is not a number of seconds");
        into = static_cast<float>(it->get<double>());
        return true;
    };
    if (!seconds("limitTime", level.limitTime) || !seconds("fullStarRange", level.fullStarRange)) return false;
    // Written as "not inside the range", so a value that compares false with everything is refused
    // too.
    if (!(level.limitTime >= kMinLimit && level.limitTime <= CustomLevel::MaxLimitTime))
        return fail("the countdown (\"limitTime\") is " + Number(level.limitTime) + " s; it goes from 1 to 600 s");
    // With a countdown of 60, 59.5 is accepted and 60 is not.
    if (!(level.fullStarRange > 0 && level.fullStarRange < level.limitTime))
        return fail("the three-star range (\"fullStarRange\") is " + Number(level.fullStarRange) +
                    " s; it must be above 0 and below the countdown of " + Number(level.limitTime) + " s");

    auto root = file.find("level");
    if (root == file.end() || !root->is_object()) return fail("\"level\" is not an object (the level's objects)");
    TreeCheck tree;
    // contains is asked first because operator[] on an object that is not const would add a
    // missing "name".
    const std::string rootName = root->contains("name") && (*root)["name"].is_string() ? (*root)["name"].get<std::string>()
                                                                                      : std::string("Level");
    if (!tree.Object(*root, "level \"" + rootName + "\"", 0))
        return fail(tree.error.empty() ? std::string("the level's objects do not read") : tree.error);
    // PathExists answers yes for paths into a copy, so with a copied root it could not refuse a
    // solution path.
    if (root->contains("prefab")) return fail("the level's root is a copy of another file; it must be the level itself");
    if (!tree.rootHasLevelConfigs) return fail("the level's root has no LevelConfigs component");
    // Counts copies of the figure's file anywhere in the tree; a Ragdoll component written on an
    // ordinary object is not counted.
    if (tree.figures != 1)
        return fail(tree.figures ? "the level has " + std::to_string(tree.figures) + " figures; it must have one"
                                 : std::string("the level has no figure (a copy of Prefabs/Entity/Ragdoll.json)"));

    // Optional: a missing or empty list leaves the level without a solution. The replay rules are
    // skipped for it, since CheckReplay refuses an empty list.
    auto solution = file.find("solution");
    if (solution != file.end()) {
        if (!solution->is_array()) return fail("\"solution\" is not a list of steps");
        if (solution->size() > kMaxSteps) return fail("the solution has more than " + std::to_string(kMaxSteps) + " steps");
        for (size_t i = 0; i < solution->size(); ++i) {
            const Json& s = (*solution)[i];
            const std::string where = "solution step " + std::to_string(i + 1);
            if (!s.is_object()) return fail(where + " is not an object");
            for (const auto& [key, value] : s.items())
                if (key != "name" && key != "time") return fail(where + ": unknown key \"" + key + "\"");
            auto name = s.find("name");
            auto time = s.find("time");
            if (name == s.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
                return fail(where + " has no name (the path of the piece it taps)");
            if (time == s.end() || !time->is_number()) return fail(where + " has no time");
            HintStep step{name->get<std::string>(), time->get<double>()};
            if (step.name.size() > kMaxText) return fail(where + ": the name is longer than 1024 bytes");
            // Catches a misspelt path while the text is being read. Whether the object can be
            // tapped away is not known until CheckBuilt.
            if (!PathExists(*root, step.name))
                return fail(where + " taps \"" + step.name + "\", which is not an object of the level");
            level.solution.push_back(std::move(step));
        }
        // The same rules as a main level's hint: between 0 and the countdown, in the order tapped.
        if (!level.solution.empty())
            if (std::string why; !HintStep::CheckReplay(level.solution, level.limitTime, "the solution", why))
                return fail(why);
    }
    // The level's objects are kept as compact text with their keys in the file's order; FileJson
    // parses this text again when the level is written.
    level.prefab = root->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out = std::move(level);
    return true;
}

}  // namespace ww
