/*
 * Turns a level's prefab JSON into an editable list of pieces and back again. On loading, the
 * root's children are sorted into kinds by their prefab path or their components; each piece
 * copies out the values the editor can change and keeps its object's whole text in raw. On saving,
 * that text is parsed again and a value is written only where it differs from what the text
 * already says, so data the editor does not know survives. The kind tables drive both directions:
 * they hold default sizes, the fields where sizes, parameters and links live, and the kinds a link
 * may point at. Undo and redo keep whole copies of the document, and Push must be handed the state
 * from before a change.
 */
#include "editor/LevelDocument.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "level/CustomLevel.h"

namespace ww {

using Json = nlohmann::ordered_json;

namespace {

constexpr const char* BoardSprite = "GameRes/Textures/World/Level/board.png";
constexpr const char* LedgeSprite = "GameRes/Textures/World/Level/ledge.png";
constexpr const char* PlankSprite = "GameRes/Textures/World/plank.png";
constexpr const char* FigurePrefab = "Prefabs/Entity/Ragdoll.json";

// Both macros join string literals at compile time, so the argument must itself be a literal and
// not a variable.
#define MECH(file) "Prefabs/Entity/Mechanisms/" file
#define ICON(id) "GameRes/Textures/UI/Editor/piece_" id ".png"

// Where a piece's size is written: (path below the piece, component, field).
struct FieldRef {
    // Child names joined by '/', as FindChild walks them; an empty path means the piece's own
    // object.
    const char* path;
    const char* type;
    const char* field;
};

// Per-kind facts that the reading and writing code needs besides PieceKindInfo. A kind left out of
// the table in Extra keeps these defaults: no size fields, a PhysicsTarget of its own, and nothing
// it may be linked to.
struct KindExtra {
    // Read in order until one holds a usable pair, but written together, so the drawn size and the
    // collider stay equal.
    std::vector<FieldRef> sizeFields;
    const char* targetPath = nullptr;  // where its removable flag lives (nullptr: a PhysicsTarget of its own)
    const char* targetType = nullptr;
    bool prefabRemovable = false;           // what the mechanism's own prefab says
    std::vector<PieceKind> linkTargets[3];  // per link spec: the kinds it may point at
};

// Builds the table behind KindInfo, which uses the PieceKind value as an index, so the rows must
// stand in the order of the enum. The columns are kind, id, base name for new pieces, prefab (null
// when the object is written in place), icon, whether it can be sized, width, height, starting
// angle, whether it can be removable, whether it starts so, parameters and links.
std::vector<PieceKindInfo> MakeKinds() {
    // The last three arguments name an optional second field that WriteParams fills with the same
    // number as the first.
    auto P = [](const char* key, const char* path, const char* type, const char* field, double def, double mn,
                double mx, double step, const char* path2 = nullptr, const char* type2 = nullptr,
                const char* field2 = nullptr) {
        return PieceParam{key, path, type, field, path2, type2, field2, def, mn, mx, step};
    };
    std::vector<PieceKindInfo> k;
    k.reserve(PieceKindCount);
    k.push_back({PieceKind::Board, "board", "Board", nullptr, ICON("board"), true, 3.2, 0.4, 0, true, true, {}, {}});
    k.push_back({PieceKind::Ramp, "ramp", "Ramp", nullptr, ICON("ramp"), true, 4.4, 0.4, -20, true, false, {}, {}});
    k.push_back({PieceKind::Block, "block", "Crate", nullptr, ICON("block"), true, 0.8, 0.8, 0, true, false,
                 {P("density", "", "BoxCollider", "density", 1, 0.1, 20, 0.1)}, {}});
    k.push_back({PieceKind::Fan, "fan", "Fan", MECH("Fan.json"), ICON("fan"), false, 1, 1, 0, true, false,
                 {P("force", "", "Fan", "force", 5, 0, 60, 1)}, {{"cover", "", "Fan", "destroyCb"}}});
    // The speed lives in two components, Conveyer and SurfaceEffector. Reading uses the first; a
    // change writes both so they cannot drift apart.
    k.push_back({PieceKind::Belt, "belt", "Belt", MECH("Conveyor.json"), ICON("belt"), true, 6, 0.5, 0, true, false,
                 {P("speed", "", "Conveyer", "speed", 3, -20, 20, 0.5, "", "SurfaceEffector", "speed")}, {}});
    k.push_back({PieceKind::PinMotor, "pinmotor", "Paddle", MECH("PinMotorBar.json"), ICON("pinmotor"), true, 4,
                 0.35, 0, true, false, {P("motorSpeed", "", "PinMotor", "motorSpeed", -60, -720, 720, 10)}, {}});
    k.push_back({PieceKind::Slider, "slider", "Shuttle", MECH("SliderPlatform.json"), ICON("slider"), true, 3, 0.35,
                 0, true, false, {P("spendTime", "", "SliderMotor", "spendTime", 3, 0.2, 30, 0.1)},
                 {{"path", "", "SliderMotor", "pathRoot"}}});
    k.push_back({PieceKind::Path, "path", "Path", nullptr, ICON("path"), false, 0.5, 0.5, 0, false, false, {}, {}});
    k.push_back({PieceKind::Catapult, "catapult", "Catapult", MECH("Catapult.json"), ICON("catapult"), false, 2.6,
                 1.8, 0, true, true, {}, {}});
    // The parameter's path is "Coil", so its value is an override on that child of the nested
    // prefab and not on the pad itself.
    k.push_back({PieceKind::SpringPad, "springpad", "Spring", MECH("SpringPad.json"), ICON("springpad"), false, 1.8,
                 2.0, 0, false, false, {P("frequency", "Coil", "SpringJoint", "frequency", 2.5, 0.1, 30, 0.5)}, {}});
    k.push_back({PieceKind::Pipe, "pipe", "Pipe", MECH("Pipe.json"), ICON("pipe"), false, 1.0, 1.8, 0, true, false, {},
                 {{"exit", "", "Pipe", "exitPipe"}}});
    k.push_back({PieceKind::StickyBall, "stickyball", "Sticky", MECH("StickyBall.json"), ICON("stickyball"), false,
                 1.0, 1.0, 0, true, true, {P("forceOnStatic", "", "StickyBall", "forceOnStatic", 500, 0, 5000, 10)},
                 {}});
    k.push_back({PieceKind::Balloon, "balloon", "Balloon", nullptr, ICON("balloon"), false, 0.8, 1.0, 0, true, true,
                 {P("gravityScale", "", "RigidBody", "gravityScale", -1.5, -10, 0, 0.1)},
                 {{"tie", "", "DistanceJoint", "otherBody"}}});
    k.push_back({PieceKind::Bubble, "bubble", "Bubble", MECH("BubbleBalloon.json"), ICON("bubble"), false, 1.2, 1.2, 0,
                 true, true, {P("lineLen", "Bubble", "BubbleBalloon", "lineLen", 2.2, 0.5, 8, 0.1)}, {}});
    k.push_back({PieceKind::Nail, "nail", "Nail", MECH("Nail.json"), ICON("nail"), false, 0.4, 0.4, 0, true, false, {}, {}});
    k.push_back({PieceKind::Blocker, "blocker", "Stone", MECH("Blocker.json"), ICON("blocker"), false, 1, 1, 0, true,
                 false, {}, {}});
    k.push_back({PieceKind::BlockBox, "blockbox", "Box", MECH("BlockBox.json"), ICON("blockbox"), false, 1, 1, 0, true,
                 false, {}, {{"rope", "", "BlockBox", "joint"}}});
    k.push_back({PieceKind::Switch, "switch", "Switch", MECH("Switch.json"), ICON("switch"), false, 3.2, 0.8, 0, false,
                 false, {P("speed", "Button", "Switcher", "speed", 2.5, 0.1, 20, 0.1)},
                 {{"moves", "Button", "Switcher", "switchStick"}}});
    k.push_back({PieceKind::Shower, "shower", "Shower", MECH("Shower.json"), ICON("shower"), false, 0.8, 0.6, 0, false,
                 false, {P("maxLen", "", "Shower", "maxLen", 14, 1, 30, 0.5)}, {}});
    k.push_back({PieceKind::Rope, "rope", "Hook", nullptr, ICON("rope"), true, 0.8, 0.8, 0, true, true,
                 {P("length", "", "DistanceJoint", "distance", 3, 0.3, 15, 0.1)}, {{"end", "", "DistanceJoint", "otherBody"}}});
    k.push_back({PieceKind::Water, "water", "Water", nullptr, ICON("water"), true, 10.8, 5.4, 0, false, false, {}, {}});
    k.push_back({PieceKind::Key, "key", "Key", nullptr, ICON("key"), false, 0.8, 0.8, 0, false, false, {}, {}});
    k.push_back({PieceKind::Dollar, "dollar", "Dollar", MECH("Dollar.json"), ICON("dollar"), false, 0.9, 0.56, 0, false,
                 false, {}, {}});
    k.push_back({PieceKind::Figure, "figure", "Ragdoll", FigurePrefab, ICON("figure"), false, 0.8, 1.45, 0, false,
                 false, {}, {}});
    // Must stay the last row: KindInfo falls back to the last one for a value outside the table.
    k.push_back({PieceKind::Kept, "kept", "Piece", nullptr, ICON("kept"), false, 1, 1, 0, false, false, {}, {}});
    return k;
}

// Built on the first call and not changed afterwards, so references and pointers into the table
// stay valid for the rest of the run.
const std::vector<PieceKindInfo>& Kinds() {
    static const std::vector<PieceKindInfo> kinds = MakeKinds();
    return kinds;
}

// The kind must be below PieceKindCount, because unlike KindInfo this lookup has no fallback row.
const KindExtra& Extra(PieceKind kind) {
    static const std::vector<KindExtra> extras = [] {
        std::vector<KindExtra> e(PieceKindCount);
        auto at = [&e](PieceKind k) -> KindExtra& { return e[static_cast<size_t>(k)]; };
        // Shared by the kinds whose sprite and box collider have the same size. The sprite comes
        // first, so it is the one ReadSize believes when the two differ.
        std::vector<FieldRef> box = {{"", "SpriteRenderer", "size"}, {"", "BoxCollider", "size"}};
        at(PieceKind::Board).sizeFields = box;
        at(PieceKind::Ramp).sizeFields = box;
        at(PieceKind::Block).sizeFields = box;
        at(PieceKind::Rope).sizeFields = box;
        at(PieceKind::Slider).sizeFields = box;
        at(PieceKind::PinMotor).sizeFields = box;
        // The belt collides with a capsule, so writing a BoxCollider size here would leave its
        // real collider at the old length.
        at(PieceKind::Belt).sizeFields = {{"", "SpriteRenderer", "size"}, {"", "CapsuleCollider", "size"}};
        // The water's own object has just the box; its sprites sit on child objects, which
        // WriteWaterParts resizes.
        at(PieceKind::Water).sizeFields = {{"", "BoxCollider", "size"}};
        // Names the component that carries touchDestroy for a kind. The last argument is what the
        // prefab itself says, used by ReadRemovable when the level sets nothing.
        auto target = [&](PieceKind k, const char* path, const char* type, bool byPrefab) {
            at(k).targetPath = path;
            at(k).targetType = type;
            at(k).prefabRemovable = byPrefab;
        };
        target(PieceKind::StickyBall, "", "StickyBall", false);
        // The flag belongs to the child \"Balloon\" of the nested prefab, and it counts as true
        // until the level overrides it; the catapult's latch works the same way.
        target(PieceKind::Bubble, "Balloon", "PhysicsTarget", true);
        target(PieceKind::Catapult, "Latch", "PhysicsTarget", true);
        target(PieceKind::Nail, "", "Nail", false);
        target(PieceKind::BlockBox, "", "BlockBox", false);
        target(PieceKind::Pipe, "", "Pipe", false);
        target(PieceKind::Belt, "", "Conveyer", false);
        // Kinds that a balloon's tie or a rope's end may be fastened to.
        const std::vector<PieceKind> bodies = {PieceKind::Figure, PieceKind::Block, PieceKind::Board, PieceKind::Ramp,
                                               PieceKind::Blocker, PieceKind::Kept};
        // The index is the position of the link in the kind's links list. Each kind in the table
        // has at most one link, so slot 0 is the one filled.
        at(PieceKind::Fan).linkTargets[0] = {PieceKind::Board, PieceKind::Ramp, PieceKind::Kept};
        at(PieceKind::Slider).linkTargets[0] = {PieceKind::Path};
        at(PieceKind::Pipe).linkTargets[0] = {PieceKind::Pipe};
        at(PieceKind::Balloon).linkTargets[0] = bodies;
        at(PieceKind::BlockBox).linkTargets[0] = {PieceKind::Rope, PieceKind::Kept};
        at(PieceKind::Switch).linkTargets[0] = {PieceKind::Board, PieceKind::Ramp, PieceKind::Kept};
        at(PieceKind::Rope).linkTargets[0] = bodies;
        return e;
    }();
    return extras[static_cast<size_t>(kind)];
}

// Rounds to three decimals, which keeps float noise out of the saved text: 1.23456 becomes 1.235.
double Round3(double v) {
    double r = std::round(v * 1000) / 1000;
    return r == 0 ? 0 : r;  // never "-0"
}

// The tolerance is far below the 0.001 step that Round3 writes, so a real edit still counts as a
// change while arithmetic noise does not.
bool Same(double a, double b) { return std::fabs(a - b) < 1e-6; }

// --- JSON helpers -----------------------------------------------------------------------------------

Json* Member(Json& obj, const char* key) {
    // Looks up with find and not with operator[], which would insert a missing key. Null for a
    // missing key or a value that is not an object lets callers test one step at a time.
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
const Json* Member(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Leaves out untouched when the value is missing or not a number. ReadParam relies on this to keep
// its default.
bool Num(const Json* j, double& out) {
    if (!j || !j->is_number()) return false;
    out = j->get<double>();
    return std::isfinite(out);
}

// Takes the first two numbers of an array, so a position with a third value reads as its x and y.
// A value of another shape leaves out as it was, which lets callers preset a default.
bool Vec(const Json* j, Point2& out) {
    if (!j || !j->is_array() || j->size() < 2 || !(*j)[0].is_number() || !(*j)[1].is_number()) return false;
    out = {(*j)[0].get<double>(), (*j)[1].get<double>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

Json VecJson(Point2 p) { return Json::array({Round3(p.x), Round3(p.y)}); }
// Whole values are written as integers, so 3.0 appears as 3 while 2.5 stays 2.5. The 1e9 limit
// keeps the cast well inside the range of long long.
Json NumJson(double v) {
    double r = Round3(v);
    if (r == std::floor(r) && std::fabs(r) < 1e9) return Json(static_cast<long long>(r));
    return Json(r);
}

// Returns the first component of that type; a second one of the same type cannot be reached from
// here.
const Json* FindComponent(const Json& obj, const char* type) {
    const Json* comps = Member(obj, "components");
    if (!comps || !comps->is_array()) return nullptr;
    for (const Json& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}
// Casting const away is sound because the object passed in was not const to begin with.
Json* FindComponent(Json& obj, const char* type) {
    return const_cast<Json*>(FindComponent(static_cast<const Json&>(obj), type));
}

bool HasComponent(const Json& obj, const char* type) { return FindComponent(obj, type) != nullptr; }

// Walks down by child names: \"A/B\" looks for A among the children, then for B among those of A.
// An empty path returns the object itself, the first child of a name wins, and one missing step
// gives null.
const Json* FindChild(const Json& obj, std::string_view path) {
    const Json* at = &obj;
    while (!path.empty()) {
        size_t slash = path.find('/');
        // Without a slash the position is npos, so substr returns the whole remaining path as the
        // last step.
        std::string_view part = path.substr(0, slash);
        const Json* kids = Member(*at, "children");
        const Json* found = nullptr;
        if (kids && kids->is_array())
            for (const Json& c : *kids)
                if (c.is_object() && c.value("name", std::string()) == part) {
                    found = &c;
                    break;
                }
        if (!found) return nullptr;
        at = found;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

// A nested piece refers to a prefab file, so the level can hold just its differences from that
// file, as overrides or added components. In-place pieces carry their full components.
bool IsNested(const Json& obj) { return obj.is_object() && obj.contains("prefab"); }

const Json* FindOverride(const Json& obj, const char* path, const char* type) {
    const Json* ovs = Member(obj, "overrides");
    if (!ovs || !ovs->is_array()) return nullptr;
    const Json* found = nullptr;  // the last one wins, as they apply in order
    for (const Json& o : *ovs) {
        if (!o.is_object()) continue;
        // A missing path counts as empty, meaning the nested root. SetField leaves the key out in
        // that case, so the two must agree.
        if (o.value("path", std::string()) != path) continue;
        if (o.value("type", std::string()) != type) continue;
        // An override without an index means the first component of its type, and the editor reads
        // and writes that one alone.
        if (o.value("index", 0) != 0) continue;
        found = &o;
    }
    return found;
}

// The value of a field as the level sets it: a component's field of the piece written in place, or an
// override's field of a nested piece (also a component the piece adds to the nested one). nullptr when
// the level does not set it.
const Json* GetField(const Json& obj, const char* path, const char* type, const char* field) {
    if (IsNested(obj)) {
        const Json* found = nullptr;
        if (const Json* ov = FindOverride(obj, path, type))
            if (const Json* f = Member(*ov, "fields")) found = Member(*f, field);
        // Reached when no override sets the field. An added component sits on the nested root
        // itself, so it can answer only for an empty path.
        if (!found && std::string_view(path).empty())
            if (const Json* c = FindComponent(obj, type))
                if (const Json* f = Member(*c, "fields")) found = Member(*f, field);
        return found;
    }
    const Json* at = FindChild(obj, path);
    const Json* c = at ? FindComponent(*at, type) : nullptr;
    const Json* f = c ? Member(*c, "fields") : nullptr;
    return f ? Member(*f, field) : nullptr;
}

// Finds the component or appends an empty one. The reference points into the components array, so
// adding another component afterwards may leave it dangling; use it at once.
Json& Component(Json& obj, const char* type) {
    if (Json* c = FindComponent(obj, type)) return *c;
    if (!obj.contains("components")) obj["components"] = Json::array();
    obj["components"].push_back(Json{{"type", type}});
    return obj["components"].back();
}

// Replaces a missing or malformed \"fields\" with an empty object, so the caller can assign into
// the result directly.
Json& FieldsOf(Json& comp) {
    if (!comp.contains("fields") || !comp["fields"].is_object()) comp["fields"] = Json::object();
    return comp["fields"];
}

Json* ChildMutable(Json& obj, std::string_view path) { return const_cast<Json*>(FindChild(obj, path)); }

// The writing side of GetField. A nested piece takes the value in a component it added itself or
// in an override; an in-place piece takes it in the component at the path, which is created when
// missing.
void SetField(Json& obj, const char* path, const char* type, const char* field, Json value) {
    if (IsNested(obj)) {
        // Writes into the added component only while no override names the same type. GetField
        // asks the override first, so a value put here beside one could be hidden by it.
        if (std::string_view(path).empty() && FindComponent(obj, type) && !FindOverride(obj, path, type)) {
            FieldsOf(*FindComponent(obj, type))[field] = std::move(value);
            return;
        }
        Json* ov = const_cast<Json*>(FindOverride(obj, path, type));
        // The first change to this component of the nested prefab creates the override; later
        // changes find it again and add their fields to it.
        if (!ov) {
            if (!obj.contains("overrides")) obj["overrides"] = Json::array();
            Json o = Json::object();
            if (*path) o["path"] = path;
            o["type"] = type;
            obj["overrides"].push_back(std::move(o));
            ov = &obj["overrides"].back();
        }
        FieldsOf(*ov)[field] = std::move(value);
        return;
    }
    Json* at = ChildMutable(obj, path);
    // A missing child is not created, so the value is dropped and the object stays as it was.
    if (!at) return;
    FieldsOf(Component(*at, type))[field] = std::move(value);
}

// --- transforms -------------------------------------------------------------------------------------

void ReadTransform(const Json& obj, EditorPiece& p) {
    // Parts the text does not set keep the values already in p, so a fresh EditorPiece supplies
    // the defaults.
    const Json* t = Member(obj, "transform");
    if (!t) return;
    Vec(Member(*t, "position"), p.position);
    // The angle is either a plain number or the last of three; the editor works with that one
    // angle in degrees.
    if (const Json* r = Member(*t, "rotation")) {
        if (r->is_number()) p.rotation = r->get<double>();
        else if (r->is_array() && r->size() == 3 && (*r)[2].is_number()) p.rotation = (*r)[2].get<double>();
    }
    // One number scales both axes: 1.7 reads as {1.7, 1.7}.
    if (const Json* s = Member(*t, "scale")) {
        double v;
        if (Num(s, v)) p.scale = {v, v};
        else Vec(s, p.scale);
    }
}

// Reads the old transform back first and writes just the parts that differ, so a piece that was
// not moved keeps its text exactly, including more decimals than Round3 would leave.
void WriteTransform(Json& obj, const EditorPiece& p) {
    EditorPiece was;
    ReadTransform(obj, was);
    // Leaving before the operator[] below matters: that would add an empty \"transform\" to an
    // object that has none.
    if (was.position == p.position && Same(was.rotation, p.rotation) && was.scale == p.scale) return;
    Json& t = obj["transform"];
    if (!t.is_object()) t = Json::object();
    if (!(was.position == p.position)) {
        // A third position value is carried over, since the editor holds only x and y and would
        // lose it otherwise.
        Json pos = VecJson(p.position);
        if (t.contains("position") && t["position"].is_array() && t["position"].size() == 3)
            pos.push_back(t["position"][2]);
        t["position"] = pos;
    }
    if (!Same(was.rotation, p.rotation)) {
        // In the three-angle form just the last angle is replaced, which keeps the other two.
        if (t.contains("rotation") && t["rotation"].is_array() && t["rotation"].size() == 3)
            t["rotation"][2] = NumJson(p.rotation);
        else
            t["rotation"] = NumJson(p.rotation);
    }
    if (!(was.scale == p.scale)) {
        if (Same(p.scale.x, p.scale.y)) t["scale"] = NumJson(p.scale.x);
        else t["scale"] = VecJson(p.scale);
    }
}

// --- what a piece is --------------------------------------------------------------------------------

PieceKind KindOfPrefab(std::string_view prefab, const Json& obj) {
    // The part after the last slash, or the whole string when there is none.
    std::string_view file = prefab.substr(prefab.find_last_of('/') == std::string_view::npos ? 0 : prefab.find_last_of('/') + 1);
    if (prefab == FigurePrefab) return PieceKind::Figure;
    // This variant is recognised by file name in whatever folder and edited as a spring pad. The
    // piece's text keeps its own prefab path, so saving does not swap it for the standard pad.
    if (file == "ClampedSpringPad.json") return PieceKind::SpringPad;
    for (const PieceKindInfo& k : Kinds())
        if (k.prefab && prefab == k.prefab) return k.kind;
    (void)obj;
    // A prefab the table does not list stays a kept piece, whose object is carried through by its
    // raw text.
    return PieceKind::Kept;
}

// The sprites WriteRemovable may swap. A board with other art keeps its look when its flag
// changes.
bool IsBoardSprite(const std::string& s) { return s == BoardSprite || s == LedgeSprite || s == PlankSprite; }

std::string SpriteOf(const Json& obj) {
    const Json* v = GetField(obj, "", "SpriteRenderer", "sprite");
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Sorts an object into a kind from its contents. The tests run from the most specific to the
// plainest, and whatever the editor could not describe fully falls through to Kept, so editing
// does not flatten it.
PieceKind KindOfObject(const Json& obj) {
    if (const Json* pre = Member(obj, "prefab"); pre && pre->is_string()) return KindOfPrefab(pre->get<std::string>(), obj);
    if (HasComponent(obj, "Water") && HasComponent(obj, "BoxCollider")) return PieceKind::Water;
    if (HasComponent(obj, "TBoxKey")) return PieceKind::Key;
    bool sprite = HasComponent(obj, "SpriteRenderer"), box = HasComponent(obj, "BoxCollider");
    bool body = HasComponent(obj, "RigidBody");
    const Json* kids = Member(obj, "children");
    bool hasKids = kids && kids->is_array() && !kids->empty();
    // Rope hooks and tied balloons are built from the same parts when the balloon has a box, so
    // the sprite's name decides between them.
    if (HasComponent(obj, "DistanceJoint") && HasComponent(obj, "DrawRope") && box && sprite && !hasKids) {
        return SpriteOf(obj).find("balloon") != std::string::npos ? PieceKind::Balloon : PieceKind::Rope;
    }
    // The form Template writes for a balloon, with a round collider in place of the box.
    if (HasComponent(obj, "DistanceJoint") && HasComponent(obj, "CircleCollider") && SpriteOf(obj).find("balloon") != std::string::npos)
        return PieceKind::Balloon;
    const Json* comps = Member(obj, "components");
    size_t ncomp = comps && comps->is_array() ? comps->size() : 0;
    // A path has no components of its own and at least one child, and none of its children has
    // components, children or a prefab. One richer child makes the whole object a kept piece.
    if (ncomp == 0 && hasKids) {
        bool allPoints = true;
        for (const Json& c : *kids)
            if (!c.is_object() || c.contains("components") || c.contains("children") || c.contains("prefab")) allPoints = false;
        if (allPoints) return PieceKind::Path;
    }
    // Objects with children that matched nothing above are kept whole, since the plain kinds below
    // have no place for a child.
    if (hasKids) return PieceKind::Kept;
    // A plain board: a sprite and a box, maybe a target and a destroy callback, nothing else.
    if (sprite && box && !body) {
        for (const Json& c : *comps) {
            std::string t = c.value("type", std::string());
            if (t != "SpriteRenderer" && t != "BoxCollider" && t != "PhysicsTarget" && t != "DestroyCallbacker")
                return PieceKind::Kept;
        }
        // A board's size is taken as centred on its place. A collider with an offset set, even one
        // of zero, is therefore left as a kept piece.
        const Json* off = GetField(obj, "", "BoxCollider", "offset");
        if (off) return PieceKind::Kept;
        return PieceKind::Board;
    }
    // Four is sprite, box and body plus an optional PhysicsTarget; the loop below checks that
    // nothing else takes one of those places.
    if (sprite && box && body && ncomp <= 4) {
        const Json* bt = GetField(obj, "", "RigidBody", "bodyType");
        // A body without a bodyType counts as dynamic. A body of another type is not a crate and
        // falls through to Kept.
        bool dynamic = !bt || (bt->is_string() && bt->get<std::string>() == "Dynamic");
        for (const Json& c : *comps) {
            std::string t = c.value("type", std::string());
            if (t != "SpriteRenderer" && t != "BoxCollider" && t != "RigidBody" && t != "PhysicsTarget")
                return PieceKind::Kept;
        }
        if (dynamic) return PieceKind::Block;
    }
    return PieceKind::Kept;
}

// The level's own setting wins. Without one, a nested piece takes its prefab's value from the
// table: a bubble with no override is removable, a nail is not.
bool ReadRemovable(const Json& obj, const PieceKindInfo& info) {
    const KindExtra& ex = Extra(info.kind);
    if (ex.targetType) {
        const Json* v = GetField(obj, ex.targetPath, ex.targetType, "touchDestroy");
        if (v && v->is_boolean()) return v->get<bool>();
        return IsNested(obj) && ex.prefabRemovable;
    }
    // Kinds without a target entry are removable through a PhysicsTarget on the object itself;
    // having none, or one without touchDestroy, means fixed.
    const Json* c = FindComponent(obj, "PhysicsTarget");
    const Json* f = c ? Member(*c, "fields") : nullptr;
    const Json* v = f ? Member(*f, "touchDestroy") : nullptr;
    return v && v->is_boolean() && v->get<bool>();
}

void WriteRemovable(Json& obj, const EditorPiece& p) {
    const PieceKindInfo& info = p.Info();
    // A kept piece can change its flag only when it already has a PhysicsTarget, so none is ever
    // added to an object the editor does not understand. CanBeRemovable makes the same test.
    bool canBe = info.canBeRemovable || (p.kind == PieceKind::Kept && FindComponent(obj, "PhysicsTarget"));
    if (!canBe || ReadRemovable(obj, info) == p.removable) return;
    const KindExtra& ex = Extra(info.kind);
    if (ex.targetType) {
        SetField(obj, ex.targetPath, ex.targetType, "touchDestroy", p.removable);
        return;
    }
    // Adds the PhysicsTarget when a fixed piece becomes removable. Turning it back leaves the
    // component in place with touchDestroy false.
    FieldsOf(Component(obj, "PhysicsTarget"))["touchDestroy"] = p.removable;
    // Boards look like what they are: the red board when removable, a grey ledge when fixed.
    if (p.kind == PieceKind::Board || p.kind == PieceKind::Ramp) {
        std::string sprite = SpriteOf(obj);
        if (IsBoardSprite(sprite) || sprite.empty())
            FieldsOf(Component(obj, "SpriteRenderer"))["sprite"] = p.removable ? BoardSprite : LedgeSprite;
    }
}

// Starts from the table's size and takes the first size field the level sets. A belt without an
// override is thus 6 by 0.5.
Point2 ReadSize(const Json& obj, const PieceKindInfo& info) {
    Point2 s{info.width, info.height};
    for (const FieldRef& f : Extra(info.kind).sizeFields)
        if (Vec(GetField(obj, f.path, f.type, f.field), s)) break;
    return s;
}

void WriteWaterParts(Json& obj, Point2 size) {
    // The surface band sits on the top edge, the body fills the rest (as the main levels draw their pools).
    if (Json* surface = ChildMutable(obj, "Surface")) {
        // Reads the band's transform and changes just its y, so its other values survive. For a
        // pool 5.4 high, y is 5.4 / 2 - 0.5 = 2.2, and the band of height 1 covers 1.7 to 2.7,
        // ending at the top edge.
        EditorPiece t;
        ReadTransform(*surface, t);
        t.position = {t.position.x, size.y / 2 - 0.5};
        WriteTransform(*surface, t);
        FieldsOf(Component(*surface, "SpriteRenderer"))["size"] = VecJson({size.x, 1});
    }
    // The body's centre is at -0.5 whatever the height, so its position needs no update: at 5.4 it
    // is 4.4 high and covers -2.7 to 1.7, meeting the band. The 0.1 floor keeps its size positive
    // for pools of height 1 or less.
    if (Json* body = ChildMutable(obj, "Body"))
        FieldsOf(Component(*body, "SpriteRenderer"))["size"] = VecJson({size.x, std::max(0.1, size.y - 1)});
}

void WriteSize(Json& obj, const EditorPiece& p) {
    const PieceKindInfo& info = p.Info();
    if (!info.sized) return;
    // An unchanged size writes nothing, so a sprite and a collider that differ in the file stay
    // different until the piece is resized.
    if (ReadSize(obj, info) == p.size) return;
    for (const FieldRef& f : Extra(info.kind).sizeFields) SetField(obj, f.path, f.type, f.field, VecJson(p.size));
    if (p.kind == PieceKind::Water) WriteWaterParts(obj, p.size);
}

// Gives the table's default when the level does not set the field. WriteParams compares against
// this result and skips an equal value, so the default has to match the prefab's own value;
// otherwise the editor would show one number and the level run with another.
double ReadParam(const Json& obj, const PieceParam& param) {
    double v = param.defaultValue;
    Num(GetField(obj, param.path, param.type, param.field), v);
    return v;
}

void WriteParams(Json& obj, const EditorPiece& p) {
    for (const PieceParam& param : p.Info().params) {
        auto it = p.params.find(param.key);
        // Skips parameters the piece does not hold and those whose stored value already agrees,
        // which avoids filling the level with overrides that change nothing.
        if (it == p.params.end() || Same(ReadParam(obj, param), it->second)) continue;
        SetField(obj, param.path, param.type, param.field, NumJson(it->second));
        if (param.field2) SetField(obj, param.path2, param.type2, param.field2, NumJson(it->second));
    }
}

// A null or empty target counts as no link, which is how WriteLinks leaves a link that was
// removed.
void ReadLinks(const Json& obj, EditorPiece& p) {
    for (const PieceLinkSpec& spec : p.Info().links) {
        const Json* v = GetField(obj, spec.path, spec.type, spec.field);
        if (v && v->is_string() && !v->get<std::string>().empty()) p.links.push_back({spec.role, v->get<std::string>()});
    }
}

void WriteLinks(Json& obj, const EditorPiece& p) {
    for (const PieceLinkSpec& spec : p.Info().links) {
        const PieceLink* link = p.Link(spec.role);
        const Json* v = GetField(obj, spec.path, spec.type, spec.field);
        std::string was = v && v->is_string() ? v->get<std::string>() : std::string();
        std::string now = link ? link->target : std::string();
        if (was == now) continue;
        if (now.empty() && !v) continue;
        // A removed link is written as null and not erased, so an override goes on replacing
        // whatever the nested prefab sets there.
        SetField(obj, spec.path, spec.type, spec.field, now.empty() ? Json(nullptr) : Json(now));
        // The slider follows the path only while usePath is on, so the flag has to change together
        // with the link.
        if (p.kind == PieceKind::Slider && std::string_view(spec.role) == "path")
            SetField(obj, "", "SliderMotor", "usePath", !now.empty());
        if (p.kind == PieceKind::Switch && std::string_view(spec.role) == "moves") {
            // The switch moves the linked board instead of its own bar, which then stays out of the way.
            if (!obj.contains("overrides")) obj["overrides"] = Json::array();
            bool found = false;
            // Looks for an entry that switches the node itself, recognised by \"active\" and no
            // component type, and reuses it so repeated linking does not pile up entries.
            for (Json& o : obj["overrides"])
                if (o.is_object() && o.value("path", std::string()) == "Bar" && !o.contains("type") && o.contains("active")) {
                    o["active"] = now.empty();
                    found = true;
                }
            // Linking writes active false for the bar; removing the link writes true.
            if (!found) obj["overrides"].push_back(Json{{"path", "Bar"}, {"active", now.empty()}});
        }
    }
}

// Reads one point from each child, in order, as a place relative to the path. A child without a
// position gives the default place.
void ReadPoints(const Json& obj, EditorPiece& p) {
    const Json* kids = Member(obj, "children");
    if (!kids || !kids->is_array()) return;
    for (const Json& c : *kids) {
        EditorPiece t;
        ReadTransform(c, t);
        p.points.push_back(t.position);
    }
}

// Rebuilds the children from scratch, named P1, P2 and so on, but only when a point changed. Until
// then the child names from the file are kept.
void WritePoints(Json& obj, const EditorPiece& p) {
    EditorPiece was;
    ReadPoints(obj, was);
    if (was.points == p.points) return;
    Json kids = Json::array();
    for (size_t i = 0; i < p.points.size(); ++i) {
        Json c = Json::object();
        c["name"] = "P" + std::to_string(i + 1);
        c["transform"] = Json{{"position", VecJson(p.points[i])}};
        kids.push_back(std::move(c));
    }
    obj["children"] = std::move(kids);
}

// Reads an object into a piece. The kind is settled first, as the size, flag, parameters and links
// are looked up through it.
EditorPiece PieceFromObject(const Json& obj) {
    EditorPiece p;
    p.kind = KindOfObject(obj);
    p.name = obj.value("name", std::string());
    ReadTransform(obj, p);
    // Refers to the kind as first found. It stays valid for the size below if the piece turns into
    // a ramp, since boards and ramps are both sized.
    const PieceKindInfo& info = p.Info();
    // A board at a slant is a ramp, whichever way it was written.
    if (p.kind == PieceKind::Board) {
        // Measures how far the angle is from the nearest right angle's multiple: -20 and 110 both
        // give 20 and make a ramp, while 90 gives 0 and 179.5 gives 89.5, so both stay boards.
        double r = std::fmod(std::fabs(p.rotation), 90.0);
        if (r > 1 && r < 89) p.kind = PieceKind::Ramp;
    }
    if (info.sized) p.size = ReadSize(obj, p.Info());
    // A kept piece's shape, for picking it and for its bounds: its own box or sprite, when it has one.
    if (p.kind == PieceKind::Kept && !Vec(GetField(obj, "", "BoxCollider", "size"), p.size))
        Vec(GetField(obj, "", "SpriteRenderer", "size"), p.size);
    p.removable = ReadRemovable(obj, p.Info());
    for (const PieceParam& param : p.Info().params) p.params[param.key] = ReadParam(obj, param);
    ReadLinks(obj, p);
    if (p.kind == PieceKind::Path) ReadPoints(obj, p);
    // The complete text, including keys the editor does not read. ObjectFromPiece edits this text,
    // so losing it would lose those keys.
    p.raw = obj.dump();
    return p;
}

// The way back from a piece to JSON: starts from raw and lets each writer change only what
// differs. A piece nobody edited comes out with the content it was read with.
Json ObjectFromPiece(const EditorPiece& p) {
    // The false turns parse exceptions off; text that does not parse gives a value that is no
    // object, and the next line then starts from an empty one.
    Json obj = Json::parse(p.raw, nullptr, false);
    if (!obj.is_object()) obj = Json::object();
    // A nested piece without a name in the file has an empty name here too, so the two compare
    // equal and no \"name\" key is added.
    if (obj.value("name", std::string()) != p.name) {
        if (obj.contains("name")) obj["name"] = p.name;
        else {
            // name first, as the level files write it
            Json named = Json::object();
            // The JSON type keeps insertion order, so the object is rebuilt to place the name
            // after the prefab and before the rest.
            if (obj.contains("prefab")) named["prefab"] = obj["prefab"];
            named["name"] = p.name;
            for (auto& [k, v] : obj.items())
                if (k != "prefab") named[k] = v;
            obj = std::move(named);
        }
    }
    WriteTransform(obj, p);
    WriteSize(obj, p);
    WriteRemovable(obj, p);
    WriteParams(obj, p);
    WriteLinks(obj, p);
    if (p.kind == PieceKind::Path) WritePoints(obj, p);
    return obj;
}

// --- new pieces -------------------------------------------------------------------------------------

Json Sprite(const char* sprite, Point2 size, int order, bool sliced = true) {
    Json f = Json::object();
    f["sprite"] = sprite;
    if (sliced) {
        f["drawMode"] = "Sliced";
        f["size"] = VecJson(size);
    }
    f["drawOrder"] = order;
    return Json{{"type", "SpriteRenderer"}, {"fields", f}};
}

// The starting object for a new piece. Prefab kinds need just the reference and a name, since
// later edits become overrides; the others are written out in the shape KindOfObject recognises
// when the level is loaded again.
Json Template(PieceKind kind, const std::string& name) {
    const PieceKindInfo& info = KindInfo(kind);
    Point2 size{info.width, info.height};
    Json o = Json::object();
    if (info.prefab) {
        o["prefab"] = info.prefab;
        o["name"] = name;
        if (kind == PieceKind::Figure) o["transform"] = Json{{"position", VecJson({0, 0})}, {"scale", 1.7}};
        return o;
    }
    o["name"] = name;
    Json comps = Json::array();
    Json material = Json{{"friction", 0.5}, {"bounciness", 0}};
    switch (kind) {
    case PieceKind::Board:
    case PieceKind::Ramp:
        // Boards start removable, with the red sprite and a PhysicsTarget. Ramps start fixed with
        // the ledge sprite and no target, which WriteRemovable adds if the flag is turned on.
        comps.push_back(Sprite(info.removableByDefault ? BoardSprite : LedgeSprite, size, 4));
        comps.push_back(Json{{"type", "BoxCollider"}, {"fields", {{"size", VecJson(size)}, {"material", material}}}});
        if (info.removableByDefault)
            comps.push_back(Json{{"type", "PhysicsTarget"},
                                 {"fields", {{"mType", "Default"}, {"touchDestroy", true}, {"pmat", {{"friction", 0.4}, {"bounciness", 0}}}}}});
        break;
    case PieceKind::Block:
        comps.push_back(Sprite("GameRes/Textures/World/crate.png", size, 4));
        comps.push_back(Json{{"type", "BoxCollider"},
                             {"fields", {{"size", VecJson(size)}, {"density", 1.0}, {"material", {{"friction", 0.6}, {"bounciness", 0}}}}}});
        comps.push_back(Json{{"type", "RigidBody"}, {"fields", {{"bodyType", "Dynamic"}}}});
        break;
    case PieceKind::Rope:
        comps.push_back(Sprite(BoardSprite, size, 5));
        comps.push_back(Json{{"type", "BoxCollider"}, {"fields", {{"size", VecJson(size)}}}});
        comps.push_back(Json{{"type", "RigidBody"}, {"fields", {{"bodyType", "Static"}}}});
        // Has no otherBody until the piece is linked. The distance of 3 equals the default of the
        // \"length\" parameter, and the two should change together.
        comps.push_back(Json{{"type", "DistanceJoint"},
                             {"fields", {{"anchor", VecJson({0, 0})}, {"otherAnchor", VecJson({0, 0})}, {"distance", 3},
                                         {"measureDistance", false}, {"maxDistanceOnly", true}}}});
        comps.push_back(Json{{"type", "DrawRope"}, {"fields", {{"lineWidth", 0.09}, {"lineMat", "Prefabs/Entity/Mechanisms/Rope.mat.json"}}}});
        comps.push_back(Json{{"type", "LineRenderer"}, {"fields", {{"drawOrder", 5}}}});
        comps.push_back(Json{{"type", "PhysicsTarget"}, {"fields", {{"touchDestroy", true}}}});
        break;
    case PieceKind::Balloon:
        o["tag"] = "Balloon";
        comps.push_back(Sprite("GameRes/Textures/World/balloon.png", size, 5, false));
        comps.push_back(Json{{"type", "CircleCollider"}, {"fields", {{"radius", 0.4}}}});
        // The gravityScale of -1.5 is also the parameter's default in the kind table.
        comps.push_back(Json{{"type", "RigidBody"},
                             {"fields", {{"mass", 1.6}, {"gravityScale", -1.5}, {"linearDamping", 0.8}, {"angularDamping", 2}, {"bodyType", "Dynamic"}}}});
        comps.push_back(Json{{"type", "DistanceJoint"}, {"fields", {{"maxDistanceOnly", true}}}});
        comps.push_back(Json{{"type", "DrawRope"}, {"fields", {{"lineWidth", 0.05}}}});
        comps.push_back(Json{{"type", "LineRenderer"},
                             {"fields", {{"startColor", "#6B4A2E"}, {"endColor", "#6B4A2E"}, {"endWidth", 0.05}, {"drawOrder", 4}}}});
        comps.push_back(Json{{"type", "PhysicsTarget"}, {"fields", {{"mType", "Balloon"}, {"touchDestroy", true}}}});
        break;
    case PieceKind::Key:
        comps.push_back(Sprite("GameRes/Textures/World/key.png", size, 6, false));
        comps.push_back(Json{{"type", "CircleCollider"}, {"fields", {{"radius", 0.4}, {"isTrigger", true}}}});
        comps.push_back(Json{{"type", "TBoxKey"}});
        break;
    // Returns from inside the case because water also needs its two child objects, which the
    // common ending does not add. Their names must stay \"Surface\" and \"Body\", as
    // WriteWaterParts finds them by name.
    case PieceKind::Water: {
        comps.push_back(Json{{"type", "BoxCollider"}, {"fields", {{"size", VecJson(size)}, {"isTrigger", true}}}});
        comps.push_back(Json{{"type", "WaterArea"}, {"fields", {{"density", 0.8}, {"linearDamping", 2.5}, {"angularDamping", 3}}}});
        comps.push_back(Json{{"type", "Water"}, {"fields", {{"mType", "Water"}, {"sprayOffsetY", 0.3}}}});
        comps.push_back(Json{{"type", "LineRenderer"},
                             {"fields", {{"useWorldSpace", true}, {"startWidth", 0.07}, {"endWidth", 0.07}, {"startColor", "#FFFFFFB0"},
                                         {"endColor", "#FFFFFFB0"}, {"drawOrder", 5}, {"sortingLayer", "Foreground"}}}});
        Json surface = Json{{"name", "Surface"}, {"transform", {{"position", VecJson({0, size.y / 2 - 0.5})}}}};
        surface["components"] = Json::array({Json{{"type", "SpriteRenderer"},
                                                  {"fields", {{"sprite", "GameRes/Textures/World/water.png"}, {"drawMode", "Tiled"},
                                                              {"size", VecJson({size.x, 1})}, {"sortingLayer", "Foreground"}, {"drawOrder", 1}}}}});
        Json body = Json{{"name", "Body"}, {"transform", {{"position", VecJson({0, -0.5})}}}};
        body["components"] = Json::array({Json{{"type", "SpriteRenderer"},
                                               {"fields", {{"sprite", "GameRes/Textures/World/water_body.png"}, {"drawMode", "Tiled"},
                                                           {"size", VecJson({size.x, size.y - 1})}, {"sortingLayer", "Foreground"}}}}});
        o["components"] = std::move(comps);
        o["children"] = Json::array({surface, body});
        return o;
    }
    // Left without components, since KindOfObject takes an object for a path only when it has
    // none. WritePoints fills in the children later.
    case PieceKind::Path:
        o["children"] = Json::array();
        return o;
    default:
        break;
    }
    o["components"] = std::move(comps);
    return o;
}

// Makes a piece by building its template and reading it back, so a new piece and a loaded one pass
// through the same code. The name is used as given; Add gets a free one first.
EditorPiece NewPiece(PieceKind kind, const std::string& name, Point2 at) {
    const PieceKindInfo& info = KindInfo(kind);
    Json obj = Template(kind, name);
    // A fresh path has no children yet and would be read as Kept, which is one more reason the
    // kind is set again on the next line.
    EditorPiece p = PieceFromObject(obj);
    p.kind = kind;  // a fresh ramp is flat until turned below
    p.position = {Round3(at.x), Round3(at.y)};
    p.rotation = info.rotation;
    if (info.canBeRemovable) p.removable = info.removableByDefault;
    // Two points, relative to the path's place, so a new path has a stretch to follow from the
    // start.
    if (kind == PieceKind::Path) p.points = {{0, 0}, {3, 0}};
    if (kind == PieceKind::Slider) {
        // Shuttle three units to the right and back until linked to a path.
        p.raw = ObjectFromPiece(p).dump();
        Json o = Json::parse(p.raw);
        SetField(o, "", "SliderMotor", "targetPoint", VecJson({p.position.x + 3, p.position.y}));
        p.raw = o.dump();
    }
    return p;
}

Json BackdropObject(int backdrop) {
    Json o = Json::object();
    o["name"] = "Backdrop";
    o["components"] = Json::array({Json{{"type", "BackdropCover"}},
                                   Json{{"type", "SpriteRenderer"},
                                        {"fields", {{"sprite", CustomLevel::BackdropSprite(backdrop)}, {"drawOrder", 1}, {"sortingLayer", "Background"}}}}});
    return o;
}

// Starts at 2 because backdrop 1 is stored as no object at all, as ToPrefab shows. Zero means the
// sprite is not one of the known backdrops.
int BackdropOfSprite(const std::string& sprite) {
    for (int b = 2; b <= BackdropCount; ++b)
        if (sprite == CustomLevel::BackdropSprite(b)) return b;
    return 0;
}

}  // namespace

// --- kinds ------------------------------------------------------------------------------------------

const PieceKindInfo& KindInfo(PieceKind kind) {
    // A value beyond the table gives the last row, Kept, so callers need no check of their own.
    size_t i = static_cast<size_t>(kind);
    return Kinds()[i < Kinds().size() ? i : Kinds().size() - 1];
}

// Null for an unknown id. The id \"kept\" is found too, although Add refuses to make such a piece.
const PieceKindInfo* KindById(std::string_view id) {
    for (const PieceKindInfo& k : Kinds())
        if (id == k.id) return &k;
    return nullptr;
}

const char* KindId(PieceKind kind) { return KindInfo(kind).id; }

const std::vector<PieceKind>& PaletteKinds() {
    // The table's order is also the palette's. Kept is left out because there is nothing to build
    // such a piece from.
    static const std::vector<PieceKind> kinds = [] {
        std::vector<PieceKind> v;
        for (const PieceKindInfo& k : Kinds())
            if (k.kind != PieceKind::Kept) v.push_back(k.kind);
        return v;
    }();
    return kinds;
}

// --- pieces -----------------------------------------------------------------------------------------

bool EditorPiece::CanBeRemovable() const {
    if (Info().canBeRemovable) return true;
    if (kind != PieceKind::Kept) return false;
    // Parses the piece's text on every call for a kept piece, as its components are stored nowhere
    // else.
    Json obj = Json::parse(raw, nullptr, false);
    return obj.is_object() && FindComponent(obj, "PhysicsTarget") != nullptr;
}

// Cuts a target such as \"Ragdoll/head\" down to the piece's name, \"Ragdoll\"; a target without a
// slash comes back whole.
std::string PieceLink::TargetPiece() const { return target.substr(0, target.find('/')); }

// Falls back to the table's default for a key the piece does not hold, and to 0 for one its kind
// does not have.
double EditorPiece::Param(const std::string& key) const {
    auto it = params.find(key);
    if (it != params.end()) return it->second;
    for (const PieceParam& p : Info().params)
        if (key == p.key) return p.defaultValue;
    return 0;
}

const PieceLink* EditorPiece::Link(std::string_view role) const {
    for (const PieceLink& l : links)
        if (l.role == role) return &l;
    return nullptr;
}

Point2 EditorPiece::HalfExtents() const {
    const PieceKindInfo& info = Info();
    // Kinds that cannot be sized use the table, as does a kept piece whose size is unknown. A
    // figure at scale 1.7 has halves of 0.8 * 1.7 / 2 = 0.68 and 1.45 * 1.7 / 2 = 1.2325; fabs
    // keeps them positive for a mirrored scale.
    Point2 s = info.sized || (kind == PieceKind::Kept && size.x > 0 && size.y > 0) ? size : Point2{info.width, info.height};
    return {std::fabs(s.x * scale.x) / 2, std::fabs(s.y * scale.y) / 2};
}

// Turns the point back by the piece's angle and compares it with the upright rectangle. For a
// piece turned 90 degrees, a point 1 above its centre becomes lx = 1, ly = 0, which lies along its
// length.
bool EditorPiece::Contains(Point2 world, double slack) const {
    double a = -rotation * 3.14159265358979323846 / 180;
    double dx = world.x - position.x, dy = world.y - position.y;
    double lx = dx * std::cos(a) - dy * std::sin(a), ly = dx * std::sin(a) + dy * std::cos(a);
    Point2 h = HalfExtents();
    double minHalf = 0.25;  // thin pieces stay easy to pick
    return std::fabs(lx) <= std::max(h.x, minHalf) + slack && std::fabs(ly) <= std::max(h.y, minHalf) + slack;
}

// The upright box around the turned rectangle. A 3.2 by 0.4 board has halves 1.6 and 0.2; at 90
// degrees they swap, and at 45 degrees both extents are 1.8 * 0.707, about 1.27.
void EditorPiece::Bounds(Point2& mn, Point2& mx) const {
    Point2 h = HalfExtents();
    double a = rotation * 3.14159265358979323846 / 180;
    double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    double ex = h.x * c + h.y * s, ey = h.x * s + h.y * c;
    mn = {position.x - ex, position.y - ey};
    mx = {position.x + ex, position.y + ey};
}

// --- the document -----------------------------------------------------------------------------------

LevelDocument LevelDocument::NewLevel(int backdrop) {
    LevelDocument d;
    // Numbers outside the range are pulled to its nearest end, so the level gets a backdrop that
    // exists.
    d.backdrop = std::clamp(backdrop, 1, BackdropCount);
    // The root is stored without children; ToPrefab adds them from the pieces.
    d.rootRaw = Json{{"name", "Level"}, {"tag", "Level"}, {"components", Json::array({Json{{"type", "LevelConfigs"}}})}}.dump();
    // Pushes straight into the list under the given name, bypassing Add's free name and placing.
    // The template's red sprite and removable flag are corrected when the piece is written, as
    // removable is false here.
    auto fixed = [&d](const char* name, Point2 at, Point2 size) {
        EditorPiece p = NewPiece(PieceKind::Board, name, at);
        p.size = size;
        p.removable = false;
        d.pieces.push_back(p);
    };
    d.Add(PieceKind::Board, {0, 0.4});
    fixed("Floor", {0, -9.35}, {11.2, 0.5});
    // The side walls keep the figure in view; they draw nothing.
    for (const char* side : {"WallL", "WallR"}) {
        // Having a collider and no sprite, the wall is read as a kept piece, which OutsideView
        // skips while it is fixed. The fifth letter of the name, side[4], picks the left or right
        // edge.
        Json wall = Json{{"name", side},
                         {"transform", {{"position", VecJson({side[4] == 'L' ? -5.6 : 5.6, 0})}}},
                         {"components", Json::array({Json{{"type", "BoxCollider"}, {"fields", {{"size", VecJson({0.4, 24})}}}}})}};
        d.pieces.push_back(PieceFromObject(wall));
    }
    // Figure and water come last in the list, and Add later puts kinds that can be removable in
    // front of them.
    d.Add(PieceKind::Figure, {0, 2.2});
    d.Add(PieceKind::Water, {0, -6.4});
    return d;
}

// Checks the text step by step and builds into a local document. On failure it returns false with
// error set and leaves out untouched, so the caller's level survives a bad load.
bool LevelDocument::FromPrefab(std::string_view text, LevelDocument& out, std::string& error) {
    if (text.size() > MaxTextBytes) {
        error = "the level is larger than " + std::to_string(MaxTextBytes / 1024) + " KB";
        return false;
    }
    // Counts nesting on the plain text before parsing, so a very deep level is refused before
    // anything is built from it. The root object itself counts as depth 1.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // and brackets after it are not counted by mistake.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') inString = true;
        else if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
        else if (c == '}' || c == ']') --depth;
    }
    if (deepest > 64) {
        error = "the level nests objects more than 64 deep";
        return false;
    }
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "the level is not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "the level must be one object, the level root";
        return false;
    }
    if (!FindComponent(root, "LevelConfigs")) {
        error = "the level root has no LevelConfigs";
        return false;
    }
    LevelDocument d;
    d.backdrop = 1;
    Json kids = Json::array();
    if (Json* k = Member(root, "children")) {
        if (!k->is_array()) {
            error = "the level root's \"children\" is not an array";
            return false;
        }
        // The children are moved out and the key is erased below, which leaves rootRaw with just
        // the root's own data. Otherwise the pieces would be stored twice.
        kids = std::move(*k);
    }
    root.erase("children");
    d.rootRaw = root.dump();
    std::vector<std::string> names;
    for (size_t i = 0; i < kids.size(); ++i) {
        const Json& c = kids[i];
        if (!c.is_object()) {
            error = "child " + std::to_string(i) + " of the level root is not an object";
            return false;
        }
        // The first childless cover with a known sprite becomes the backdrop setting and not a
        // piece. A cover with an unknown sprite, or a second one, stays in the list as a piece.
        if (d.backdropRaw.empty() && HasComponent(c, "BackdropCover") && !c.contains("children")) {
            int b = BackdropOfSprite(SpriteOf(c));
            if (b) {
                // backdropRead remembers which number backdropRaw stands for, so ToPrefab can tell
                // whether the user has picked another one since.
                d.backdrop = d.backdropRead = b;
                d.backdropRaw = c.dump();
                continue;
            }
        }
        // Checked before adding, so exactly MaxPieces are accepted. The backdrop has already been
        // taken out and does not count.
        if (d.pieces.size() >= MaxPieces) {
            error = "the level has more than " + std::to_string(MaxPieces) + " pieces";
            return false;
        }
        EditorPiece p = PieceFromObject(c);
        // A nested piece may stay nameless, and is saved so; an in-place object without a name is
        // called \"Node\".
        if (p.name.empty()) p.name = c.contains("prefab") ? std::string() : std::string("Node");
        d.pieces.push_back(std::move(p));
    }
    out = std::move(d);
    return true;
}

// Writes the root, then the backdrop, then the pieces in list order. The document itself is not
// changed: the components added for links below go into the output alone.
std::string LevelDocument::ToPrefab() const {
    // Text that is empty or not an object is replaced by an empty root, which then gets the name
    // and the LevelConfigs that FromPrefab insists on.
    Json root = Json::parse(rootRaw.empty() ? std::string("{}") : rootRaw, nullptr, false);
    if (!root.is_object()) root = Json::object();
    if (!root.contains("name")) root["name"] = "Level";
    if (!FindComponent(root, "LevelConfigs")) Component(root, "LevelConfigs");
    Json kids = Json::array();
    if (backdrop >= 2 && backdrop <= BackdropCount) {
        // An unchanged backdrop goes back as the text it was read from, with whatever else it
        // held; a different choice is built new. Backdrop 1 writes no object.
        if (backdrop == backdropRead && !backdropRaw.empty()) kids.push_back(Json::parse(backdropRaw));
        else kids.push_back(BackdropObject(backdrop));
    }
    // What linked pieces need of the piece they point at: a fan's cover tells when it goes, a switch's
    // bar is a target the switch can remove.
    std::vector<Json> objs;
    objs.reserve(pieces.size());
    // Keeps objs in step with pieces, so an index from IndexOf fits both lists.
    for (const EditorPiece& p : pieces) objs.push_back(ObjectFromPiece(p));
    for (const EditorPiece& p : pieces)
        for (const PieceLink& l : p.links) {
            int i = IndexOf(l.TargetPiece());
            // Skips targets that are missing, nested, or a path below a piece, since a component
            // added to the piece's own object would not belong to what the link names.
            if (i < 0 || IsNested(objs[i]) || l.target.find('/') != std::string::npos) continue;
            if (l.role == "cover" && !HasComponent(objs[i], "DestroyCallbacker")) Component(objs[i], "DestroyCallbacker");
            if (l.role == "moves" && !HasComponent(objs[i], "PhysicsTarget")) Component(objs[i], "PhysicsTarget");
        }
    for (Json& o : objs) kids.push_back(std::move(o));
    root["children"] = std::move(kids);
    return root.dump(1);
}

// The pointer goes into the pieces vector, so adding, duplicating or removing a piece makes it
// invalid.
EditorPiece* LevelDocument::Find(std::string_view name) {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &pieces[static_cast<size_t>(i)];
}
const EditorPiece* LevelDocument::Find(std::string_view name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &pieces[static_cast<size_t>(i)];
}

int LevelDocument::IndexOf(std::string_view name) const {
    // When two pieces share a name, which a loaded file may contain, the first in the list is
    // found.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns the base itself when free, else the first free number from 2 on: with Board and Board2
// taken it gives Board3. The loop ends because the list is finite.
std::string LevelDocument::FreeName(std::string_view base) const {
    std::string b(base.empty() ? "Piece" : base);
    if (IndexOf(b) < 0) return b;
    for (int n = 2;; ++n) {
        std::string name = b + std::to_string(n);
        if (IndexOf(name) < 0) return name;
    }
}

std::string LevelDocument::Add(PieceKind kind, Point2 at, std::string* error) {
    if (kind == PieceKind::Kept) {
        if (error) *error = "a kept piece cannot be made new";
        return {};
    }
    // A level holds one figure here: adding another moves the existing one and returns its name.
    // This stands before the count check, so it works in a full level too.
    if (kind == PieceKind::Figure) {
        for (EditorPiece& p : pieces)
            if (p.kind == PieceKind::Figure) {
                p.position = {Round3(at.x), Round3(at.y)};
                return p.name;
            }
    }
    if (pieces.size() >= MaxPieces) {
        if (error) *error = "the level holds " + std::to_string(MaxPieces) + " pieces already";
        return {};
    }
    EditorPiece p = NewPiece(kind, FreeName(KindInfo(kind).baseName), at);
    std::string name = p.name;
    // Removable pieces go before the water and the figure, so a tap reaches them first.
    auto before = pieces.end();
    if (p.Info().canBeRemovable)
        before = std::find_if(pieces.begin(), pieces.end(),
                              [](const EditorPiece& q) { return q.kind == PieceKind::Water || q.kind == PieceKind::Figure; });
    pieces.insert(before, std::move(p));
    return name;
}

std::string LevelDocument::Duplicate(std::string_view name) {
    const EditorPiece* src = Find(name);
    // An empty result means nothing was copied: unknown name, the figure, or a full level.
    if (!src || src->kind == PieceKind::Figure || pieces.size() >= MaxPieces) return {};
    EditorPiece copy = *src;
    std::string base = copy.name;
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
    // The trailing digits were stripped first, so a copy of Board2 becomes Board3 and not Board22.
    // A name made of digits alone falls back to the kind's base name.
    copy.name = FreeName(base.empty() ? copy.Info().baseName : base);
    // Half a unit right and down, so the copy does not hide the original exactly beneath it.
    copy.position = {Round3(copy.position.x + 0.5), Round3(copy.position.y - 0.5)};
    copy.links.clear();
    // The copy's own object carries its new name; links it had are cleared in its text too.
    Json obj = ObjectFromPiece(copy);
    copy.raw = obj.dump();
    // Found before the insert, which may move the whole vector and make src invalid. The copy goes
    // right behind its original.
    int at = IndexOf(name);
    std::string newName = copy.name;
    pieces.insert(pieces.begin() + at + 1, std::move(copy));
    return newName;
}

bool LevelDocument::Remove(std::string_view name) {
    int i = IndexOf(name);
    if (i < 0) return false;
    pieces.erase(pieces.begin() + i);
    // Links that name the removed piece go with it, including those to a part of it such as
    // \"Ragdoll/head\", so removing leaves no link to a piece that is gone.
    for (EditorPiece& p : pieces)
        p.links.erase(std::remove_if(p.links.begin(), p.links.end(), [&](const PieceLink& l) { return l.TargetPiece() == name; }),
                      p.links.end());
    return true;
}

// Links the first piece to the second by trying the kind's link specs in order and taking the
// first that allows the other's kind. It returns false with error set, and no link changed, when
// none fits.
bool LevelDocument::LinkPieces(std::string_view from, std::string_view to, std::string& error) {
    EditorPiece* a = Find(from);
    const EditorPiece* b = Find(to);
    if (!a || !b) {
        error = std::string("no piece named \"") + std::string(!a ? from : to) + "\"";
        return false;
    }
    if (a == b) {
        error = "a piece cannot be linked to itself";
        return false;
    }
    // A path stores no link: it takes the other piece's present place as a new point, which does
    // not follow if that piece moves later.
    if (a->kind == PieceKind::Path) return AddPathPoint(from, b->position, error);
    const auto& specs = a->Info().links;
    if (specs.empty()) {
        error = std::string("a ") + a->Info().id + " has nothing to link";
        return false;
    }
    const KindExtra& ex = Extra(a->kind);
    // Three is the size of KindExtra::linkTargets; a kind with more link specs would need that
    // array enlarged too.
    for (size_t s = 0; s < specs.size() && s < 3; ++s) {
        const auto& allowed = ex.linkTargets[s];
        if (std::find(allowed.begin(), allowed.end(), b->kind) == allowed.end()) continue;
        std::string target = b->name;
        // A figure is a prefab of several parts, so the link names its head; TargetPiece still
        // finds the figure from the part before the slash.
        if (b->kind == PieceKind::Figure) target += "/head";
        // A role holds one target, so linking again replaces the earlier one.
        a->links.erase(std::remove_if(a->links.begin(), a->links.end(), [&](const PieceLink& l) { return l.role == specs[s].role; }),
                       a->links.end());
        a->links.push_back({specs[s].role, target});
        return true;
    }
    error = std::string("a ") + a->Info().id + " cannot be linked to a " + b->Info().id;
    return false;
}

bool LevelDocument::AddPathPoint(std::string_view path, Point2 world, std::string& error) {
    EditorPiece* p = Find(path);
    if (!p || p->kind != PieceKind::Path) {
        error = std::string("\"") + std::string(path) + "\" is not a path";
        return false;
    }
    if (p->points.size() >= 32) {
        error = "a path holds at most 32 points";
        return false;
    }
    // Points are kept relative to the path's place: with the path at (1, 2), a tap at (4, 2) is
    // stored as (3, 0), and moving the path takes its points along.
    p->points.push_back({Round3(world.x - p->position.x), Round3(world.y - p->position.y)});
    return true;
}

std::vector<std::string> LevelDocument::OutsideView(const BoundsOf& bounds) const {
    std::vector<std::string> outside;
    // Lets a removable piece set flush against an edge pass in spite of rounding.
    const double slack = 0.05;
    for (const EditorPiece& p : pieces) {
        // Walls (kept pieces) may stand past the edges on purpose; only what a player should see counts.
        if (p.kind == PieceKind::Path || (p.kind == PieceKind::Kept && !p.removable)) continue;
        Point2 mn, mx;
        // The caller may supply measured bounds; without them the rectangle from the piece's size
        // and angle is used.
        if (bounds) bounds(p, mn, mx);
        else p.Bounds(mn, mx);
        bool out;
        if (p.removable) {
            // A piece to tap must lie wholly in the view, below the HUD's bar.
            out = mn.x < -ViewHalfWidth - slack || mx.x > ViewHalfWidth + slack || mn.y < -ViewHalfHeight - slack ||
                  mx.y > ViewHalfHeight - HudTop + slack;
        } else {
            // Anything else may reach past the edges (floors, belts, walls), but not leave the view.
            double cx = (mn.x + mx.x) / 2, cy = (mn.y + mx.y) / 2;
            // Tests the centre alone: a floor 11.2 wide centred at x = 0 may run past both sides,
            // and is reported only once its middle has left the view.
            out = std::fabs(cx) > ViewHalfWidth || std::fabs(cy) > ViewHalfHeight;
        }
        if (out) outside.push_back(p.name);
    }
    return outside;
}

// Lists links whose piece is not in the document, as a loaded file may have, in the form \"Fan:
// cover -> Board2\". A missing part below an existing piece is not noticed.
std::vector<std::string> LevelDocument::BrokenLinks() const {
    std::vector<std::string> out;
    for (const EditorPiece& p : pieces)
        for (const PieceLink& l : p.links)
            if (IndexOf(l.TargetPiece()) < 0) out.push_back(p.name + ": " + l.role + " -> " + l.target);
    return out;
}

int LevelDocument::RemovableCount() const {
    int n = 0;
    for (const EditorPiece& p : pieces) n += p.removable ? 1 : 0;
    return n;
}

// --- history ----------------------------------------------------------------------------------------

void EditHistory::Push(const LevelDocument& before) {
    m_undo.push_back(before);
    // Past Depth steps the oldest is dropped, which bounds the memory spent on whole copies.
    if (m_undo.size() > Depth) m_undo.erase(m_undo.begin());
    m_redo.clear();
}

// Moves the present document to the redo list before taking the last undo step, so Redo can bring
// it back. With nothing to undo it returns false and leaves doc alone.
bool EditHistory::Undo(LevelDocument& doc) {
    if (m_undo.empty()) return false;
    m_redo.push_back(std::move(doc));
    doc = std::move(m_undo.back());
    m_undo.pop_back();
    return true;
}

// The mirror of Undo. It adds to the undo list directly and not through Push, which would clear
// the redo steps still to come.
bool EditHistory::Redo(LevelDocument& doc) {
    if (m_redo.empty()) return false;
    m_undo.push_back(std::move(doc));
    doc = std::move(m_redo.back());
    m_redo.pop_back();
    return true;
}

void EditHistory::Clear() {
    m_undo.clear();
    m_redo.clear();
}

}  // namespace ww
