// Bot commands for the level editor: open it on a new level, a main level or a prefab file, place, move,
// turn, size, link and mark pieces, undo and redo, save the level's prefab, and check what the document
// holds. They change the document through the editor's session as the screen's buttons and handles do
// (each command one undo step), and run a frame so the screen shows the change.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Bot.h"
#include "editor/EditorSession.h"
#include "editor/EditorUIForm.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "framework/UIService.h"
#include "shell/GameApp.h"
#include "uikit/UITransform.h"

namespace ww::bot {

namespace {

// Adds the editor commands, whose handlers share one EditorSession: its document, selection, grid
// flag and undo history. A handler returns an empty string on success and a message otherwise.
// Direct edits go through Session().Change with a function that returns whether the edit was made,
// while the drag, tap and key commands send input to the screen and leave the edit to it.
// editor-open has to come before the commands that use the document or the screen, which check
// this through NeedsEditor. The expect commands and editor-list only read.
EditorSession& Session() { return EditorSession::Get(); }

// Searches the loaded forms for the first whose node carries an EditorUIForm, and gives null when
// there is none. It is searched anew on each call, so no pointer to a closed form is kept between
// commands.
EditorUIForm* Screen(Bot& b) {
    for (UIForm* f : b.App().GetFramework().GetUI().GetAllLoadedUIForms())
        if (f->GetNode())
            if (auto* form = f->GetNode()->Get<EditorUIForm>()) return form;
    return nullptr;
}

// Gives an empty string when the editor can be used. Both tests matter: handlers that pass this
// check use Screen(b) without a null test of their own, and the session alone does not prove that
// the form is loaded.
std::string NeedsEditor(Bot& b) {
    if (!Session().active || !Screen(b)) return "the editor is not open (editor-open first)";
    return {};
}

// Builds the message for an unknown name and lists the names the document does hold, so that a
// typing error in a script shows at once.
std::string NoPiece(const std::string& name) {
    std::string list;
    for (const EditorPiece& p : Session().Document().pieces) list += (list.empty() ? "" : ", ") + p.name;
    return "no piece \"" + name + "\" (pieces: " + (list.empty() ? "none" : list) + ")";
}

// Reads through a float, so the double holds only float precision: 0.1 arrives as about
// 0.1000000015. The checks' tolerance of 0.01 is far wider than that at ordinary coordinates. On
// failure out keeps its old value.
bool Num(const std::string& s, double& out) {
    float f = 0;
    if (!ParseFloat(s, f)) return false;
    out = f;
    return true;
}

// The named piece of the open editor; null with why when there is none.
const EditorPiece* Piece(Bot& b, const std::string& name, std::string& why) {
    // The assignment also clears why when the editor is open, so the caller sees text there only
    // if something failed. The result points into the session's document, so read what you need
    // from it before an edit or a frame changes the document.
    if (why = NeedsEditor(b); !why.empty()) return nullptr;
    const EditorPiece* p = Session().Document().Find(name);
    if (!p) why = NoPiece(name);
    return p;
}

// Runs one edit of a named piece as one undo step.
std::string EditPiece(Bot& b, const std::string& name, const std::function<std::string(EditorPiece&)>& edit) {
    if (std::string e = NeedsEditor(b); !e.empty()) return e;
    // Looked up before Change, because the function below dereferences the result of Find without
    // a test.
    if (!Session().Document().Find(name)) return NoPiece(name);
    std::string why;
    // An edit refuses by returning a message. That message makes the function return false, which
    // tells Change that no edit was made, and it is also what the command reports.
    Session().Change([&](LevelDocument& d) {
        why = edit(*d.Find(name));
        return why.empty();
    });
    // Reached after a refused edit too: the named piece becomes the selected one and a frame runs
    // either way.
    Session().selected = name;
    b.Frame();
    return why;
}

// Reads a whole file into out. The error_code form of the file test returns false on a bad path
// instead of throwing, a folder is refused as well, and binary mode keeps the line ends as they
// are in the file.
std::string ReadText(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "no such file: " + path;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return {};
}

// A finger's drag from one screen point to another in ten steps, a frame each.
void Drag(Bot& b, Vec2 from, Vec2 to) {
    // The press gets a frame of its own before the first move, so the screen can see where the
    // drag begins.
    b.Press(from);
    b.Frame();
    // Counting from 1 to 10 makes the last move land exactly on the end point: a drag from x 0 to
    // x 200 moves to 20, 40 and so on up to 200, and the release follows at that same place.
    for (int i = 1; i <= 10; ++i) {
        b.Move(from + (to - from) * (i / 10.0f));
        b.Frame();
    }
    b.Release(to);
    b.Frame();
    b.Frame();
}

// A null node, or one without a UITransform, gives a default Vec2 instead of a crash. The callers
// test the node first, so that value does not stand for a real place in their drags.
Vec2 CentreOf(Node* n) {
    auto* rt = n ? n->Get<UITransform>() : nullptr;
    return rt ? rt->ScreenRect().Center() : Vec2{};
}

}  // namespace

// The two numbers in each entry are the fewest and the most arguments. The handlers index a[] up
// to the fewest without looking at its size, so lowering that number means adding a size test to
// the handler.
void RegisterEditorCommands(Bot& bot) {
    bot.Add("editor-drag-new",
            {"editor-drag-new TYPE X Y", "drag a piece from its palette cell onto the view to a world point, as a "
             "finger does", 3, 3, [](Bot& b, auto& a) -> std::string {
                 if (std::string e = NeedsEditor(b); !e.empty()) return e;
                 double x, y;
                 if (!Num(a[1], x) || !Num(a[2], y)) return "X and Y must be numbers";
                 EditorUIForm* form = Screen(b);
                 // TYPE goes straight into the node path, so it must equal the cell's node name:
                 // "fan" looks for Bottom/Palette/fan.
                 Node* cell = form->GetNode()->Find("Bottom/Palette/" + a[0]);
                 if (!cell) return "no palette cell \"" + a[0] + "\"";
                 Drag(b, CentreOf(cell), form->WorldToScreen({x, y}));
                 return {};
             }});
    bot.Add("editor-drag",
            {"editor-drag NAME X Y", "press on a piece and drag it on the view so its place moves to a world point",
             3, 3, [](Bot& b, auto& a) -> std::string {
                 std::string why;
                 const EditorPiece* p = Piece(b, a[0], why);
                 if (!p) return why;
                 double x, y;
                 if (!Num(a[1], x) || !Num(a[2], y)) return "X and Y must be numbers";
                 EditorUIForm* form = Screen(b);
                 // The place is copied before the drag, because the drag's frames let the screen
                 // change the piece that p points to.
                 Point2 at = p->position;
                 // The press is on the piece's own place, not on an edge, so the pointer's whole
                 // way on the view is the way from the old place to the new one.
                 Drag(b, form->WorldToScreen(at), form->WorldToScreen({x, y}));
                 return {};
             }});
    bot.Add("editor-drag-handle",
            {"editor-drag-handle turn DEGREES | size FACTOR",
             "drag the selected piece's turning handle round its middle by DEGREES (counter-clockwise), or its "
             "sizing handle FACTOR times as far from its middle", 2, 2, [](Bot& b, auto& a) -> std::string {
                 if (std::string e = NeedsEditor(b); !e.empty()) return e;
                 if (a[0] != "turn" && a[0] != "size") return "say turn or size";
                 double v;
                 if (!Num(a[1], v)) return "the second argument must be a number";
                 EditorUIForm* form = Screen(b);
                 // The selection is kept as a name and looked up here, so a name whose piece has
                 // been deleted gives null and ends in the message below.
                 const EditorPiece* p = Session().Document().Find(Session().selected);
                 Node* handle = form->GetNode()->Find(a[0] == "turn" ? "View/Overlay/TurnHandle" : "View/Overlay/SizeHandle");
                 if (!p || !handle || !handle->IsActiveInTree()) return "no piece is selected (no handle shows)";
                 Vec2 from = CentreOf(handle), mid = form->WorldToScreen(p->position);
                 // d leads from the piece's middle to the handle, in screen units. Both branches
                 // change this arrow and add it to the middle again.
                 Vec2 d = from - mid, to;
                 if (a[0] == "size") {
                     // With FACTOR 2, a handle 50 to the right of the middle is dragged to 100 to
                     // the right of it, in the same direction.
                     to = mid + d * static_cast<float>(v);
                 } else {
                     // Screen y points down: a counter-clockwise turn on the screen is a negative angle there.
                     float r = static_cast<float>(-v * 3.14159265358979323846 / 180);
                     // This is the usual rotation of d by r. For 90 degrees r is minus a quarter
                     // turn, so d (50, 0) becomes (0, -50): from the right of the middle to
                     // straight above it, as y points down.
                     to = mid + Vec2{d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
                 }
                 // The pointer runs along the straight line between the two points, not round the
                 // arc: for 180 degrees the fifth of the ten steps lies on the piece's middle.
                 Drag(b, from, to);
                 return {};
             }});
    bot.Add("editor-drag-point",
            {"editor-drag-point PATH N X Y", "drag point N (from 1) of a path on the view to a world point", 4, 4,
             [](Bot& b, auto& a) -> std::string {
                 std::string why;
                 const EditorPiece* p = Piece(b, a[0], why);
                 if (!p) return why;
                 int n = 0;
                 double x, y;
                 // The range is tested before points[n - 1] is read below. A piece without points
                 // refuses every N.
                 if (!ParseInt(a[1], n) || n < 1 || n > static_cast<int>(p->points.size()))
                     return "N must be 1 to " + std::to_string(p->points.size());
                 if (!Num(a[2], x) || !Num(a[3], y)) return "X and Y must be numbers";
                 // Points are stored relative to the piece's position: with the path at (2, 1), a
                 // point stored as (1, 0.5) is pressed at (3, 1.5).
                 Point2 at{p->position.x + p->points[n - 1].x, p->position.y + p->points[n - 1].y};
                 Drag(b, Screen(b)->WorldToScreen(at), Screen(b)->WorldToScreen({x, y}));
                 return {};
             }});
    bot.Add("editor-key",
            {"editor-key delete|backspace|left|right|up|down", "press a key on the editor's screen for a frame", 1, 1,
             [](Bot& b, auto& a) -> std::string {
                 if (std::string e = NeedsEditor(b); !e.empty()) return e;
                 // The names are compared exactly. The usage text and the message below list them
                 // too, so a new key has to be added in all three places.
                 static const std::pair<const char*, Key> keys[] = {{"delete", Key::Delete}, {"backspace", Key::Backspace},
                                                                    {"left", Key::Left},     {"right", Key::Right},
                                                                    {"up", Key::Up},         {"down", Key::Down}};
                 for (const auto& [name, key] : keys)
                     if (a[0] == name) {
                         b.App().GetEngine().GetInput().InjectKey(key);
                         b.Frame();
                         b.Frame();
                         return {};
                     }
                 return "no key \"" + a[0] + "\" (delete, backspace, left, right, up, down)";
             }});
    bot.Add("editor-tap",
            {"editor-tap X Y", "tap the view at a world point (selects, or picks in link mode)", 2, 2,
             [](Bot& b, auto& a) -> std::string {
                 if (std::string e = NeedsEditor(b); !e.empty()) return e;
                 double x, y;
                 if (!Num(a[0], x) || !Num(a[1], y)) return "X and Y must be numbers";
                 // Unlike editor-select, this does not name a piece: what is hit depends on what
                 // the view shows at that point.
                 b.Tap(Screen(b)->WorldToScreen({x, y}));
                 return {};
             }});
    bot.Add("editor-open",
            {"editor-open [new|LEVEL|FILE] [BACKDROP]",
             "open the level editor on a new level (BACKDROP 1-4), main level LEVEL (1-48, as a copy) or a "
             "level prefab FILE; waits until the screen shows",
             0, 2, [](Bot& b, auto& a) -> std::string {
                 CustomLevel level;
                 level.id = "bot";
                 int n = 0;
                 // No argument means the same as "new", and so does a script line with only the
                 // command's name.
                 std::string what = a.empty() ? "new" : a[0];
                 // BACKDROP is parsed straight into the level, which keeps its default when the
                 // argument is left out. The tests run from left to right, so a[1] is read only
                 // when it exists.
                 if (a.size() > 1 && (!ParseInt(a[1], level.backdrop) || level.backdrop < 1 || level.backdrop > 4))
                     return "BACKDROP must be 1 to 4";
                 if (what != "new") {
                     std::string path = what;
                     // A whole number is taken as a main level, so 12 reads Level_12.prefab from
                     // the asset folder. Anything else is used as a file path as it stands.
                     if (ParseInt(what, n)) {
                         if (n < 1 || n > 48) return "LEVEL must be 1 to 48";
                         path = b.App().GetEngine().AssetRoot() + "/Prefabs/Entity/Levels/Level_" + std::to_string(n) + ".prefab";
                     }
                     if (std::string e = ReadText(path, level.prefab); !e.empty()) return e;
                 }
                 std::string error;
                 // Begin comes before the waits, so a level it refuses is reported at once and not
                 // after the game has started.
                 if (!Session().Begin(level, nullptr, error)) return "cannot open " + what + ": " + error;
                 // The game first finishes starting (the editor is reached from the menu).
                 ProcedureMachine& procedures = b.App().GetFramework().GetProcedure();
                 // These are the procedures from which the editor is entered here. EditorProcedure
                 // is among them, so the command is also accepted while the editor is open.
                 auto settled = [&] {
                     std::string_view now = procedures.CurrentName();
                     return now == "MainMenuProcedure" || now == "GameProcedure" || now == "EditorProcedure";
                 };
                 if (!b.WaitUntil(settled, 30)) return "the game did not reach the menu within 30 s";
                 EditorSession::Enter(b.App().GetFramework());
                 // The procedure's name, the form and the form's level are all awaited, as they
                 // need not be there in the same frame. The order matters: Screen(b) is tested for
                 // null before LiveLevel is called on it.
                 if (!b.WaitUntil([&] { return procedures.CurrentName() == "EditorProcedure" && Screen(b) && Screen(b)->LiveLevel(); }, 10))
                     return "the editor did not open within 10 s (see the log)";
                 b.Frame();
                 return {};
             }});
    bot.Add("editor-place",
            {"editor-place TYPE X Y", "add a piece of the palette (board, fan, figure, ...) at a world point and "
             "select it; prints its name", 3, 3, [](Bot& b, auto& a) -> std::string {
                 if (std::string e = NeedsEditor(b); !e.empty()) return e;
                 const PieceKindInfo* info = KindById(a[0]);
                 // Kept is a known kind but not one to place, so it gets the same answer as an
                 // unknown word, with the palette's kinds as the list to choose from.
                 if (!info || info->kind == PieceKind::Kept) {
                     std::string list;
                     for (PieceKind k : PaletteKinds()) list += (list.empty() ? "" : ", ") + std::string(KindId(k));
                     return "no piece type \"" + a[0] + "\" (types: " + list + ")";
                 }
                 double x, y;
                 if (!Num(a[1], x) || !Num(a[2], y)) return "X and Y must be numbers";
                 std::string made, error;
                 // Add returns the new piece's name, or an empty string when it refuses. The name
                 // is carried out through made and also decides what the function tells Change.
                 Session().Change([&](LevelDocument& d) { return !(made = d.Add(info->kind, {x, y}, &error)).empty(); });
                 if (made.empty()) return error;
                 Session().selected = made;
                 std::printf("placed %s\n", made.c_str());
                 // Output to a pipe or a file is buffered, so without the flush a reader could
                 // wait for the name until much later.
                 std::fflush(stdout);
                 b.Frame();
                 return {};
             }});
    bot.Add("editor-select", {"editor-select NAME", "select a piece (its handles show)", 1, 1,
                              [](Bot& b, auto& a) -> std::string {
                                  if (std::string e = NeedsEditor(b); !e.empty()) return e;
                                  if (!Session().Document().Find(a[0])) return NoPiece(a[0]);
                                  // The selection is set outside Change, since it is not part of
                                  // the document and needs no undo step.
                                  Session().selected = a[0];
                                  b.Frame();
                                  return {};
                              }});
    bot.Add("editor-move", {"editor-move NAME X Y", "put a piece at a world point", 3, 3,
                            [](Bot& b, auto& a) -> std::string {
                                double x, y;
                                if (!Num(a[1], x) || !Num(a[2], y)) return "X and Y must be numbers";
                                return EditPiece(b, a[0], [&](EditorPiece& p) {
                                    // The place is stored as typed; no rounding to the grid is
                                    // done here.
                                    p.position = {x, y};
                                    return std::string();
                                });
                            }});
    bot.Add("editor-rotate", {"editor-rotate NAME DEGREES", "turn a piece to an angle (counter-clockwise)", 2, 2,
                              [](Bot& b, auto& a) -> std::string {
                                  double r;
                                  if (!Num(a[1], r)) return "DEGREES must be a number";
                                  return EditPiece(b, a[0], [&](EditorPiece& p) {
                                      // Brings the angle into the range -180 to 180: 270 is stored
                                      // as -90 and 450 as 90. editor-expect-field compares the
                                      // stored angle, so after turning to 270 a script must expect
                                      // -90.
                                      p.rotation = std::remainder(r, 360.0);
                                      return std::string();
                                  });
                              }});
    bot.Add("editor-scale",
            {"editor-scale NAME FACTOR [FACTOR_Y]",
             "grow or shrink a piece by a factor (a board's size, a mechanism's scale)", 2, 3,
             [](Bot& b, auto& a) -> std::string {
                 double fx, fy;
                 if (!Num(a[1], fx) || fx <= 0 || fx > 10) return "FACTOR must be a number above 0 and at most 10";
                 // One factor serves both directions unless a third argument replaces the second
                 // one.
                 fy = fx;
                 if (a.size() > 2 && (!Num(a[2], fy) || fy <= 0 || fy > 10)) return "FACTOR_Y must be above 0 and at most 10";
                 return EditPiece(b, a[0], [&](EditorPiece& p) {
                     // A sized piece changes its size and the others their scale, so a board of 2
                     // by 1 with FACTOR 3 becomes 6 by 3. The factor applies to the present value:
                     // two calls with 2 make a piece four times as large.
                     if (p.Info().sized) p.size = {p.size.x * fx, p.size.y * fy};
                     else p.scale = {p.scale.x * fx, p.scale.y * fy};
                     return std::string();
                 });
             }});
    bot.Add("editor-size", {"editor-size NAME WIDTH HEIGHT", "set the size of a board, belt, pool or other sized piece",
                            3, 3, [](Bot& b, auto& a) -> std::string {
                                double w, h;
                                if (!Num(a[1], w) || !Num(a[2], h) || w <= 0 || h <= 0 || w > 40 || h > 40)
                                    return "WIDTH and HEIGHT must be numbers above 0 and at most 40";
                                return EditPiece(b, a[0], [&](EditorPiece& p) {
                                    // Whether a piece has a size is known only once it is found,
                                    // so this refusal comes from inside the edit and stops it
                                    // before the size is written.
                                    if (!p.Info().sized) return std::string("a ") + p.Info().id + " has no size of its own (editor-scale)";
                                    p.size = {w, h};
                                    return std::string();
                                });
                            }});
    bot.Add("editor-param", {"editor-param NAME KEY VALUE", "set a parameter of a piece (a fan's force, a belt's speed)",
                             3, 3, [](Bot& b, auto& a) -> std::string {
                                 double v;
                                 if (!Num(a[2], v)) return "VALUE must be a number";
                                 return EditPiece(b, a[0], [&](EditorPiece& p) {
                                     std::string keys;
                                     // The keys passed on the way are gathered for the message.
                                     // The list is complete only when the loop ends without a
                                     // match, which is the one case that uses it.
                                     for (const PieceParam& param : p.Info().params) {
                                         if (a[1] == param.key) {
                                             // Both limits are allowed values. A value outside
                                             // them is refused, not pulled to the nearest limit.
                                             if (v < param.min || v > param.max)
                                                 return a[1] + " must be from " + std::to_string(param.min) + " to " + std::to_string(param.max);
                                             p.params[param.key] = v;
                                             return std::string();
                                         }
                                         keys += (keys.empty() ? "" : ", ") + std::string(param.key);
                                     }
                                     return "a " + std::string(p.Info().id) + " has no parameter \"" + a[1] + "\" (" +
                                            (keys.empty() ? "none" : keys) + ")";
                                 });
                             }});
    bot.Add("editor-link", {"editor-link A B", "link piece A to piece B (a fan to its cover, a switch to its board, "
                                               "a pipe to its exit, a rope or balloon to what it holds, a path to a point at B)",
                            2, 2, [](Bot& b, auto& a) -> std::string {
                                if (std::string e = NeedsEditor(b); !e.empty()) return e;
                                std::string error;
                                // This does not use EditPiece, as two names take part. LinkPieces
                                // writes its reason into error, which stays empty on success and
                                // so serves as the command's answer.
                                Session().Change([&](LevelDocument& d) { return d.LinkPieces(a[0], a[1], error); });
                                b.Frame();
                                return error;
                            }});
    bot.Add("editor-point", {"editor-point PATH X Y", "add a point to a path at a world point", 3, 3,
                             [](Bot& b, auto& a) -> std::string {
                                 if (std::string e = NeedsEditor(b); !e.empty()) return e;
                                 double x, y;
                                 if (!Num(a[1], x) || !Num(a[2], y)) return "X and Y must be numbers";
                                 std::string error;
                                 // The world point is handed on as typed, although the path keeps
                                 // its points relative to its own position; no conversion is done
                                 // here.
                                 Session().Change([&](LevelDocument& d) { return d.AddPathPoint(a[0], {x, y}, error); });
                                 b.Frame();
                                 return error;
                             }});
    bot.Add("editor-mark", {"editor-mark NAME removable|fixed", "make a piece removable by a tap, or fixed", 2, 2,
                            [](Bot& b, auto& a) -> std::string {
                                if (a[1] != "removable" && a[1] != "fixed") return "say removable or fixed";
                                return EditPiece(b, a[0], [&](EditorPiece& p) {
                                    // This is asked for both words, so a piece that cannot be
                                    // removable refuses "fixed" as well.
                                    if (!p.CanBeRemovable()) return std::string("a ") + p.Info().id + " cannot be removable";
                                    p.removable = a[1] == "removable";
                                    return std::string();
                                });
                            }});
    bot.Add("editor-delete", {"editor-delete NAME", "delete a piece (and the links to it)", 1, 1,
                              [](Bot& b, auto& a) -> std::string {
                                  if (std::string e = NeedsEditor(b); !e.empty()) return e;
                                  // There is no lookup beforehand: a false result from Change is
                                  // what tells that there was no such piece to delete.
                                  if (!Session().Change([&](LevelDocument& d) { return d.Remove(a[0]); })) return NoPiece(a[0]);
                                  b.Frame();
                                  return {};
                              }});
    bot.Add("editor-duplicate", {"editor-duplicate NAME", "copy a piece beside itself; prints the copy's name", 1, 1,
                                 [](Bot& b, auto& a) -> std::string {
                                     if (std::string e = NeedsEditor(b); !e.empty()) return e;
                                     std::string made;
                                     // An empty name from Duplicate means that no copy was made,
                                     // whether the piece is unknown or cannot be copied, so one
                                     // message covers both cases.
                                     Session().Change([&](LevelDocument& d) { return !(made = d.Duplicate(a[0])).empty(); });
                                     if (made.empty()) return "cannot copy \"" + a[0] + "\"";
                                     Session().selected = made;
                                     std::printf("copied %s\n", made.c_str());
                                     std::fflush(stdout);
                                     b.Frame();
                                     return {};
                                 }});
    // One loop adds both commands. The handlers capture redo by value, because they run long after
    // the loop variable is gone.
    for (bool redo : {false, true})
        bot.Add(redo ? "editor-redo" : "editor-undo",
                {redo ? "editor-redo [N]" : "editor-undo [N]",
                 redo ? "redo what was undone (N times)" : "undo the last change (N times)", 0, 1,
                 [redo](Bot& b, auto& a) -> std::string {
                     if (std::string e = NeedsEditor(b); !e.empty()) return e;
                     int n = 1;
                     if (!a.empty() && (!ParseInt(a[0], n) || n < 1)) return "N must be a whole number above 0";
                     // Steps are taken one at a time and those already taken stay. With two steps
                     // in the history, editor-undo 5 undoes both and then fails with "nothing to
                     // undo after 2".
                     for (int i = 0; i < n; ++i)
                         if (!(redo ? Session().Redo() : Session().Undo()))
                             return std::string("nothing to ") + (redo ? "redo" : "undo") + " after " + std::to_string(i);
                     b.Frame();
                     return {};
                 }});
    bot.Add("editor-grid", {"editor-grid on|off", "switch snapping to the grid", 1, 1, [](Bot& b, auto& a) -> std::string {
                                if (a[0] != "on" && a[0] != "off") return "say on or off";
                                // This only sets a flag in the session and does not touch the
                                // screen, so no open editor is asked for.
                                Session().grid = a[0] == "on";
                                b.Frame();
                                return {};
                            }});
    bot.Add("editor-link-mode", {"editor-link-mode on|off", "switch the screen's link mode (taps pick two pieces)", 1, 1,
                                 [](Bot& b, auto& a) -> std::string {
                                     if (std::string e = NeedsEditor(b); !e.empty()) return e;
                                     if (a[0] != "on" && a[0] != "off") return "say on or off";
                                     // Link mode belongs to the form, not to the session, so the
                                     // screen has to be loaded here.
                                     Screen(b)->SetLinkMode(a[0] == "on");
                                     b.Frame();
                                     return {};
                                 }});
    bot.Add("editor-backdrop", {"editor-backdrop N", "use backdrop N (1 playroom, 2 garden, 3 workshop, 4 harbour)", 1, 1,
                                [](Bot& b, auto& a) -> std::string {
                                    if (std::string e = NeedsEditor(b); !e.empty()) return e;
                                    int n = 0;
                                    if (!ParseInt(a[0], n) || n < 1 || n > BackdropCount) return "N must be 1 to 4";
                                    // The backdrop is part of the document, so it is changed
                                    // through Change like the pieces. The function returns true
                                    // even when N is the backdrop already in use.
                                    Session().Change([&](LevelDocument& d) {
                                        d.backdrop = n;
                                        return true;
                                    });
                                    b.Frame();
                                    return {};
                                }});
    bot.Add("editor-save", {"editor-save PATH", "write the edited level's prefab to a file", 1, 1,
                            [](Bot& b, auto& a) -> std::string {
                                if (std::string e = NeedsEditor(b); !e.empty()) return e;
                                // An existing file is emptied as soon as it is opened. Binary mode
                                // writes the line ends just as ToPrefab gives them.
                                std::ofstream out(a[0], std::ios::binary | std::ios::trunc);
                                out << Session().Document().ToPrefab();
                                // A stream that failed to open or to write stays failed, so this
                                // one test after the flush covers opening, writing and flushing.
                                if (!out.flush()) return "cannot write " + a[0];
                                return {};
                            }});
    bot.Add("editor-expect",
            {"editor-expect NAME [TYPE] [removable|fixed] [X Y]",
             "check that a piece is there, of that type, removable or fixed, at that place (within 0.01)", 1, 5,
             [](Bot& b, auto& a) -> std::string {
                 std::string why;
                 const EditorPiece* p = Piece(b, a[0], why);
                 if (!p) return why;
                 // The optional parts are taken from left to right, and i moves on only past a
                 // part that was recognised. For "fan removable 2 3" it goes from 0 to 1 to 2, and
                 // the place is read from there.
                 std::vector<std::string> rest(a.begin() + 1, a.end());
                 size_t i = 0;
                 if (i < rest.size() && KindById(rest[i])) {
                     if (KindById(rest[i])->kind != p->kind) return a[0] + " is a " + KindId(p->kind) + ", not a " + rest[i];
                     ++i;
                 }
                 if (i < rest.size() && (rest[i] == "removable" || rest[i] == "fixed")) {
                     if (p->removable != (rest[i] == "removable"))
                         return a[0] + " is " + (p->removable ? "removable" : "fixed");
                     ++i;
                 }
                 if (i < rest.size()) {
                     double x, y;
                     // Any word that was neither a type nor a mark ends up here, so a misspelt
                     // type is reported as a missing pair of numbers.
                     if (i + 1 >= rest.size() || !Num(rest[i], x) || !Num(rest[i + 1], y)) return "X Y must be two numbers";
                     // Each axis is compared by itself: with 2 expected, 2.005 passes and 2.02
                     // does not.
                     if (std::fabs(p->position.x - x) > 0.01 || std::fabs(p->position.y - y) > 0.01)
                         return a[0] + " is at " + std::to_string(p->position.x) + ", " + std::to_string(p->position.y);
                 }
                 return {};
             }});
    bot.Add("editor-expect-field",
            {"editor-expect-field NAME angle|scale|width|height|param:KEY|link:ROLE VALUE",
             "check one value of a piece (numbers within 0.01; a link's target by name, \"none\" for no link)", 3, 3,
             [](Bot& b, auto& a) -> std::string {
                 std::string why;
                 const EditorPiece* p = Piece(b, a[0], why);
                 if (!p) return why;
                 const std::string& what = a[1];
                 // rfind with position 0 tests for a prefix. Links come before the number is
                 // parsed, because their VALUE is a piece's name.
                 if (what.rfind("link:", 0) == 0) {
                     const PieceLink* l = p->Link(what.substr(5));
                     std::string have = l ? l->target : "none";
                     return have == a[2] ? std::string() : a[0] + "'s " + what + " is " + have;
                 }
                 double want;
                 if (!Num(a[2], want)) return "VALUE must be a number";
                 double have;
                 // "points" is accepted as well and gives the number of a path's points. "scale"
                 // reads only the x factor, so a piece scaled differently in y is checked by its x
                 // alone.
                 if (what == "points") have = static_cast<double>(p->points.size());
                 else if (what == "angle") have = p->rotation;
                 else if (what == "scale") have = p->scale.x;
                 else if (what == "width") have = p->size.x;
                 else if (what == "height") have = p->size.y;
                 else if (what.rfind("param:", 0) == 0) have = p->Param(what.substr(6));
                 else return "say angle, scale, width, height, param:KEY or link:ROLE";
                 // Angles are compared as plain numbers, so -180 and 180 count as different
                 // although they look the same.
                 if (std::fabs(have - want) > 0.01) return a[0] + "'s " + what + " is " + std::to_string(have);
                 return {};
             }});
    bot.Add("editor-expect-count",
            {"editor-expect-count N|* [outside M] [undo U]",
             "check the number of pieces (and of pieces outside the view as the screen measures them, of undo steps)", 1, 5,
             [](Bot& b, auto& a) -> std::string {
                 if (std::string e = NeedsEditor(b); !e.empty()) return e;
                 int n = 0;
                 if (a[0] != "*" && !ParseInt(a[0], n)) return "N must be a whole number (or * for any)";
                 const LevelDocument& d = Session().Document();
                 if (a[0] != "*" && static_cast<int>(d.pieces.size()) != n)
                     return "the level has " + std::to_string(d.pieces.size()) + " pieces";
                 // The rest is read as pairs of a word and a number: in "5 outside 0 undo 3" the
                 // words are at 1 and 3. Either word may come first.
                 for (size_t i = 1; i + 1 < a.size(); i += 2) {
                     int m = 0;
                     if (!ParseInt(a[i + 1], m)) return a[i] + " needs a whole number";
                     // A real count cannot be negative, so -1 is free to mark a word that is
                     // neither of the two.
                     int have = a[i] == "outside" ? static_cast<int>(Screen(b)->Warned().size())
                                : a[i] == "undo"  ? static_cast<int>(Session().History().UndoCount())
                                                  : -1;
                     if (have < 0) return "say outside or undo, not " + a[i];
                     if (have != m) return std::to_string(have) + " " + a[i] + ", not " + a[i + 1];
                 }
                 return {};
             }});
    bot.Add("editor-list", {"editor-list", "print every piece: name, type, place, removable", 0, 0,
                            [](Bot& b, auto&) -> std::string {
                                if (std::string e = NeedsEditor(b); !e.empty()) return e;
                                // Pieces are printed in the document's order. The widths are
                                // minimums: a name longer than 12 characters is printed whole and
                                // pushes its row to the right. The last number is the angle.
                                for (const EditorPiece& p : Session().Document().pieces)
                                    std::printf("%-12s %-10s %7.2f %7.2f %6.1f%s\n", p.name.c_str(), KindId(p.kind), p.position.x,
                                                p.position.y, p.rotation, p.removable ? " removable" : "");
                                std::fflush(stdout);
                                return {};
                            }});
}

}  // namespace ww::bot
