// A level being edited: its pieces (each a kind from the palette, or a piece kept as it was written),
// their places, sizes, removable flags, parameters and links, and the backdrop. It reads a level prefab
// (a main level, a generated one, one saved before) and writes it back in the same format, so the game
// plays what the editor shows.
//
// Every piece keeps the JSON of the object it came from (or was made from); writing starts from that text
// and changes only what the document says differently, so what the editor does not know about (a sign's
// text, a fan's wind box, a sorting layer) is kept, and a level opened and written unchanged is the same
// level.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

// The palette, in the order the editor shows it. Kept is a piece the palette cannot express (a sign, a
// hinged lid, an invisible wall): it can be moved, turned, copied and deleted, and is otherwise written as
// it was read.
enum class PieceKind : uint8_t {
    Board,       // a plank or ledge (removable: the red board)
    Ramp,        // a board at a slant
    Block,       // a loose crate that falls
    Fan,         // blows while uncovered; link: its cover
    Belt,        // a conveyor; parameter: speed
    PinMotor,    // a bar turning about its middle; parameter: degrees a second
    Slider,      // a platform shuttling to a point or along a path; link: its path
    Path,        // the points a slider travels; link: a point (a place picked after the path)
    Catapult,    // an arm on a spring held by a removable latch
    SpringPad,   // a pad on a spring
    Pipe,        // sends what enters to its exit pipe; link: the exit
    StickyBall,  // sticks to what it touches
    Balloon,     // floats up on a string; link: what it is tied to
    Bubble,      // ties a balloon onto what touches it
    Nail,        // pops balloons
    Blocker,     // frozen in the air until something touches it
    BlockBox,    // gives its rope to what touches it; link: the rope
    Switch,      // slides a bar away when touched; link: the board it moves
    Shower,      // rain that puts the fuse out
    Rope,        // a hook with a rope; link: the rope's other end
    Water,       // the pool the fuse must reach
    Key,         // a treasure-chest key
    Dollar,      // a dollar to collect
    Figure,      // the figure's start
    Kept,        // anything else, kept as written
};

constexpr int PieceKindCount = static_cast<int>(PieceKind::Kept) + 1;

struct Point2 {
    double x = 0, y = 0;
    bool operator==(const Point2&) const = default;
};

// One parameter a kind has: a number written into one or two fields of its components.
struct PieceParam {
    const char* key;      // "speed": the document's name (bot commands, the parameter row)
    const char* path;     // object below the piece ("" itself, "Button", "Wind")
    const char* type;     // component type
    const char* field;    // field of that component
    const char* path2;    // a second field written with the same value (nullptr: none)
    const char* type2;
    const char* field2;
    double defaultValue;  // what the mechanism's own prefab says when the level does not
    double min, max, step;
};

// One link a kind can make: a reference field pointing at another piece.
struct PieceLinkSpec {
    const char* role;   // "cover", "exit", "moves", "path", "rope", "end", "tie"
    const char* path;   // object below the piece holding the field
    const char* type;   // component
    const char* field;  // reference field
};

struct PieceKindInfo {
    PieceKind kind;
    const char* id;            // "board": bot commands and saved names
    const char* baseName;      // "Board": names of new pieces ("Board", "Board2", ...)
    const char* prefab;        // the mechanism's prefab file, or nullptr for a piece written in place
    const char* icon;          // palette icon below the asset root
    bool sized;                // has a width and height of its own (else a scale)
    double width, height;      // size of a new piece (or the shape at scale 1, for bounds)
    double rotation;           // rotation of a new piece
    bool canBeRemovable;       // the removable / fixed switch applies
    bool removableByDefault;   // a new piece is removable
    std::vector<PieceParam> params;
    std::vector<PieceLinkSpec> links;
};

const PieceKindInfo& KindInfo(PieceKind kind);
// By id ("board", "fan"); nullptr when there is none.
const PieceKindInfo* KindById(std::string_view id);
// Every kind of the palette (all but Kept), in palette order.
const std::vector<PieceKind>& PaletteKinds();

struct PieceLink {
    std::string role;    // as in PieceLinkSpec, or "point" for a path's points
    std::string target;  // the reference as written: a piece's name, or a path inside it ("Ragdoll/head")
    bool operator==(const PieceLink&) const = default;
    // The piece the reference leads to: its first name.
    std::string TargetPiece() const;
};

struct EditorPiece {
    PieceKind kind = PieceKind::Kept;
    std::string name;                 // unique among the level's pieces; what references name
    Point2 position;                  // world units, the level root at the origin
    double rotation = 0;              // degrees, counter-clockwise
    Point2 scale{1, 1};
    Point2 size;                      // width and height of sized kinds (0, 0 for the others)
    bool removable = false;           // a tap removes it
    std::map<std::string, double> params;
    std::vector<PieceLink> links;
    std::vector<Point2> points;       // a path's points, relative to the path's place
    std::string raw;                  // the JSON of the object it came from; the rest of the piece

    bool operator==(const EditorPiece&) const = default;
    const PieceKindInfo& Info() const { return KindInfo(kind); }
    double Param(const std::string& key) const;
    // The removable / fixed switch applies: a kind that can be removed, or a kept piece that is a target.
    bool CanBeRemovable() const;
    // The link of that role (nullptr: none).
    const PieceLink* Link(std::string_view role) const;
    // The half extents of its shape at its scale, before rotation.
    Point2 HalfExtents() const;
    // Whether a world point lies on its (turned) shape, with some slack for a finger.
    bool Contains(Point2 world, double slack = 0) const;
    // Its axis-aligned world bounds: minimum and maximum corners.
    void Bounds(Point2& min, Point2& max) const;
};

// The four backdrops: the main level whose picture and music a level uses.
constexpr int BackdropCount = 4;

class LevelDocument {
public:
    // The 540 x 960 view: 10.8 x 19.2 units about the origin; the HUD covers the top 2.3.
    static constexpr double ViewHalfWidth = 5.4, ViewHalfHeight = 9.6, HudTop = 2.3;
    static constexpr size_t MaxPieces = 400;
    static constexpr size_t MaxTextBytes = 2 * 1024 * 1024;

    int backdrop = 1;
    std::vector<EditorPiece> pieces;

    bool operator==(const LevelDocument&) const = default;

    // A new level: the figure on a ledge, the pool below, the floor and the two side walls.
    static LevelDocument NewLevel(int backdrop = 1);
    // Reads a level prefab's JSON; false with error saying what and where when it is not one.
    static bool FromPrefab(std::string_view text, LevelDocument& out, std::string& error);
    // The level prefab's JSON, as the level files are written.
    std::string ToPrefab() const;

    EditorPiece* Find(std::string_view name);
    const EditorPiece* Find(std::string_view name) const;
    int IndexOf(std::string_view name) const;
    // A name no piece has yet: base, base2, base3, ...
    std::string FreeName(std::string_view base) const;

    // A new piece of that kind at a place (the figure is moved there when the level has one). Returns its
    // name; empty (with error) when the level is full.
    std::string Add(PieceKind kind, Point2 at, std::string* error = nullptr);
    // A copy of a piece a little aside, with a new name and no links; its name or empty.
    std::string Duplicate(std::string_view name);
    // Removes a piece and every link to it; false when there is none.
    bool Remove(std::string_view name);
    // Links `from` to `to` in the first role of from's kind that fits (a path takes `to`'s place as a new
    // point instead). False with error when the two cannot be linked.
    bool LinkPieces(std::string_view from, std::string_view to, std::string& error);
    // Adds a point to a path at a world place.
    bool AddPathPoint(std::string_view path, Point2 world, std::string& error);
    // Pieces outside the 540 x 960 view: a removable piece not wholly in it (below the HUD's bar), any other
    // piece (but the walls kept as written) whose middle lies outside it. Bounds are the pieces' own guess of
    // their shape, or what a caller measured (the screen, from what it draws).
    using BoundsOf = std::function<void(const EditorPiece&, Point2& min, Point2& max)>;
    std::vector<std::string> OutsideView(const BoundsOf& bounds = {}) const;
    // Links whose target is missing, as "piece: role -> target".
    std::vector<std::string> BrokenLinks() const;
    // Number of removable pieces.
    int RemovableCount() const;
    // The backdrop's root-level object raw (kept from the file when the backdrop is unchanged).
    std::string backdropRaw;
    int backdropRead = 0;  // the backdrop the file had (0: none read)
    // The root object without its children, as read.
    std::string rootRaw;
};

// At least this many steps are kept; older ones are dropped.
class EditHistory {
public:
    static constexpr size_t Depth = 100;

    // Remember the document as it was before a change; clears what could be redone.
    void Push(const LevelDocument& before);
    // Back one step: doc becomes the state before the last change (the current one goes to redo).
    bool Undo(LevelDocument& doc);
    bool Redo(LevelDocument& doc);
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    size_t UndoCount() const { return m_undo.size(); }
    size_t RedoCount() const { return m_redo.size(); }
    void Clear();

private:
    std::vector<LevelDocument> m_undo;  // oldest first
    std::vector<LevelDocument> m_redo;  // most recent undo last
};

const char* KindId(PieceKind kind);

}  // namespace ww
