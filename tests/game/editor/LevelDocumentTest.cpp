// The editor's document of a level: every main level opens and writes back to the same level, edits are
// written where the game reads them, what the palette cannot express survives, a level made from nothing
// builds with the game's own components, and undo / redo walk the changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/GameTestKit.h"
#include "app/GameLaunch.h"
#include "editor/EditorSession.h"
#include "editor/LevelDocument.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"
#include "level/CustomLevel.h"
#include "level/LevelFile.h"

namespace ww::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Nothing checks the stream, so a file that cannot be opened comes back as an empty string. The
// loop over the main levels asserts that the text is not empty before it parses it.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path LevelFile(int id) {
    return fs::path(WW_PACKAGE_DIR) / "Prefabs/Entity/Levels" / ("Level_" + std::to_string(id) + ".prefab");
}

LevelDocument Open(int id) {
    LevelDocument doc;
    std::string error;
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and cannot stand
    // in a function that returns a document. A level that does not open is reported here, and the
    // caller goes on with whatever doc holds.
    EXPECT_TRUE(LevelDocument::FromPrefab(ReadFile(LevelFile(id)), doc, error)) << error;
    return doc;
}

// Comparing parsed JSON makes spacing and number spelling (15 against 15.0) irrelevant. The order
// of keys still counts, since ordered_json keeps and compares an object's keys in written order.
Json Parse(const std::string& text) { return Json::parse(text); }

// A piece's field as the game will read it from the written level.
const Json* ChildNamed(const Json& level, const std::string& name) {
    // Looks at direct children only and takes the first with the name. The pointer leads into the
    // given tree, so that tree must outlive it.
    for (const Json& c : level["children"])
        if (c.value("name", std::string()) == name) return &c;
    return nullptr;
}

TEST(LevelDocument, EveryMainLevelOpensAndWritesBackTheSameLevel) {
    int kept = 0, known = 0;
    for (int id = 1; id <= 48; ++id) {
        SCOPED_TRACE("Level_" + std::to_string(id));
        std::string text = ReadFile(LevelFile(id));
        ASSERT_FALSE(text.empty());
        LevelDocument doc = Open(id);
        EXPECT_EQ(Parse(doc.ToPrefab()), Parse(text));
        // Twelve levels share a backdrop, by integer division: level 12 gives 11 / 12 + 1 = 1,
        // level 13 gives 12 / 12 + 1 = 2 and level 48 gives 47 / 12 + 1 = 4.
        EXPECT_EQ(doc.backdrop, (id - 1) / 12 + 1);
        int figures = 0;
        for (const EditorPiece& p : doc.pieces) {
            figures += p.kind == PieceKind::Figure;
            (p.kind == PieceKind::Kept ? kept : known)++;
        }
        // One figure is also what the level file demands: its tests refuse a level with none and a
        // level with two.
        EXPECT_EQ(figures, 1);
        // Opened again from its own writing, the document is the same.
        LevelDocument again;
        std::string error;
        ASSERT_TRUE(LevelDocument::FromPrefab(doc.ToPrefab(), again, error)) << error;
        // Compared with the text from the package, not with the first writing, so both passes are
        // held to the original level.
        EXPECT_EQ(Parse(again.ToPrefab()), Parse(text));
    }
    // Most pieces of the main levels are palette pieces; the rest are kept as written.
    EXPECT_GT(known, 4 * kept);
}

TEST(LevelDocument, RecognisesThePiecesOfAMainLevel) {
    LevelDocument doc = Open(10);
    struct Case {
        const char* name;
        PieceKind kind;
        bool removable;
    };
    // Hold and Floor are both boards and differ only in the flag, so the kind and the flag have to
    // be read independently. Lid shows that a piece without a palette kind can still be found by
    // name.
    for (const Case& c : {Case{"Hold", PieceKind::Board, true}, Case{"Floor", PieceKind::Board, false},
                          Case{"Hook", PieceKind::Rope, true}, Case{"Fan", PieceKind::Fan, false},
                          Case{"Box", PieceKind::BlockBox, false}, Case{"Water", PieceKind::Water, false},
                          Case{"Ragdoll", PieceKind::Figure, false}, Case{"Lid", PieceKind::Kept, false}}) {
        SCOPED_TRACE(c.name);
        const EditorPiece* p = doc.Find(c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, c.kind);
        EXPECT_EQ(p->removable, c.removable);
    }
    // A link is looked up by its role and holds the target's name. The target may also be a path
    // to an object inside another piece, as "Ragdoll/head" is for the rope's end below.
    ASSERT_NE(doc.Find("Fan")->Link("cover"), nullptr);
    EXPECT_EQ(doc.Find("Fan")->Link("cover")->target, "Cover");
    EXPECT_DOUBLE_EQ(doc.Find("Fan")->Param("force"), 30);
    EXPECT_EQ(doc.Find("Box")->Link("rope")->target, "Hook");
    EXPECT_EQ(doc.Find("Hook")->Link("end")->target, "Ragdoll/head");
    EXPECT_DOUBLE_EQ(doc.Find("Box")->scale.x, 1.1);
}

TEST(LevelDocument, EditsAreWrittenWhereTheGameReadsThem) {
    LevelDocument doc = Open(10);
    // Find gives access to the piece inside the document, so the assignments below edit it in
    // place. ToPrefab has to come after the last of them, because it writes the document as it
    // stands at the call.
    EditorPiece& hold = *doc.Find("Hold");
    hold.position = {-3, 2};
    hold.rotation = 15;
    hold.size = {2, 0.5};
    hold.removable = false;
    doc.Find("Fan")->params["force"] = 12;
    doc.Find("Box")->scale = {1.5, 1.5};
    doc.Find("Ragdoll")->position = {0.5, 3};
    Json out = Parse(doc.ToPrefab());

    const Json& h = *ChildNamed(out, "Hold");
    EXPECT_EQ(h["transform"]["position"], Json::array({-3.0, 2.0}));
    EXPECT_EQ(h["transform"]["rotation"], 15);
    // A board's size stands in two components, the one with the sprite and the one with the
    // friction. A single edit must reach both, or the board would be drawn at one size and collide
    // at another.
    EXPECT_EQ(h["components"][0]["fields"]["size"], Json::array({2.0, 0.5}));
    EXPECT_EQ(h["components"][0]["fields"]["sprite"], "GameRes/Textures/World/Level/ledge.png");
    EXPECT_EQ(h["components"][1]["fields"]["size"], Json::array({2.0, 0.5}));
    // A board made fixed keeps its third component and only gets touchDestroy set to false. The
    // fixed indexes in these checks depend on the order of the board's components.
    EXPECT_EQ(h["components"][2]["fields"]["touchDestroy"], false);
    // The board's friction and draw order, which the editor does not show, are kept.
    EXPECT_EQ(h["components"][0]["fields"]["drawOrder"], 4);
    EXPECT_EQ(h["components"][1]["fields"]["material"]["friction"], 0.4);

    const Json& fan = *ChildNamed(out, "Fan");
    // The fan keeps its values in overrides, so the one for type Fan is searched for. It must hold
    // the new force next to the untouched link to the cover; the count of five below also shows
    // that the edit added no further override.
    bool forceSet = false;
    for (const Json& o : fan["overrides"])
        if (o.value("type", "") == "Fan") forceSet = o["fields"]["force"] == 12 && o["fields"]["destroyCb"] == "Cover";
    EXPECT_TRUE(forceSet) << fan.dump();
    EXPECT_EQ(fan["overrides"].size(), 5u);  // the fan's own overrides of sorting and wind stay
    // Equal factors on both axes, {1.5, 1.5}, are written as the single number 1.5. The figure was
    // only moved, so its scale of 1.7 must come through unchanged.
    EXPECT_EQ(ChildNamed(out, "Box")->at("transform")["scale"], 1.5);
    EXPECT_EQ(ChildNamed(out, "Ragdoll")->at("transform")["scale"], 1.7);

    // Read back, the document is what was edited.
    LevelDocument back;
    std::string error;
    ASSERT_TRUE(LevelDocument::FromPrefab(doc.ToPrefab(), back, error)) << error;
    // The kind follows from what is written: the same piece opened as a Board before the edit, and
    // its rotation of 15 makes it read back as a Ramp.
    const EditorPiece& b = *back.Find("Hold");
    EXPECT_EQ(b.position, (Point2{-3, 2}));
    EXPECT_DOUBLE_EQ(b.rotation, 15);
    EXPECT_EQ(b.size, (Point2{2, 0.5}));
    EXPECT_FALSE(b.removable);
    EXPECT_EQ(b.kind, PieceKind::Ramp);  // turned, it is a ramp now
    EXPECT_DOUBLE_EQ(back.Find("Fan")->Param("force"), 12);
}

TEST(LevelDocument, KeptPiecesSurviveMovesAndDeletesOfOthers) {
    LevelDocument doc = Open(12);
    const EditorPiece* bridge = doc.Find("Bridge");
    ASSERT_NE(bridge, nullptr);
    ASSERT_EQ(bridge->kind, PieceKind::Kept);
    // ChildNamed points into the temporary that Parse returns, which lives only to the end of this
    // statement. The object is therefore copied into a Json; keeping the pointer would leave it
    // dangling.
    Json before = *ChildNamed(Parse(doc.ToPrefab()), "Bridge");
    doc.Find("Bridge")->position.x += 1;
    ASSERT_TRUE(doc.Remove("Pin"));
    Json out = Parse(doc.ToPrefab());
    EXPECT_EQ(ChildNamed(out, "Pin"), nullptr);
    Json after = *ChildNamed(out, "Bridge");
    // Whole subtrees are compared, so a kept piece may change in its transform and nowhere inside
    // its components or children.
    EXPECT_EQ(after["components"], before["components"]);
    EXPECT_EQ(after["children"], before["children"]);
    EXPECT_DOUBLE_EQ(after["transform"]["position"][0].get<double>(),
                     before["transform"]["position"][0].get<double>() + 1);
}

TEST(LevelDocument, ChangingTheBackdropWritesItsPicture) {
    struct Case {
        int from, to;
        const char* sprite;  // nullptr: no backdrop object (the playroom of the game scene)
    };
    // Levels 1, 20 and 40 start on backdrops 1, 2 and 4. The cases thus cover adding a backdrop
    // object, taking it away, and exchanging one picture for another.
    for (const Case& c : {Case{1, 3, "GameRes/Textures/World/background_workshop.png"}, Case{20, 1, nullptr},
                          Case{40, 2, "GameRes/Textures/World/background_garden.png"}}) {
        SCOPED_TRACE(c.from);
        LevelDocument doc = Open(c.from);
        doc.backdrop = c.to;
        Json out = Parse(doc.ToPrefab());
        // A backdrop object has to be the level's first child. Without one the first child is an
        // ordinary piece, so the type of its first component tells the two apart.
        const Json& first = out["children"][0];
        bool hasBackdrop = first["components"][0].value("type", "") == "BackdropCover";
        EXPECT_EQ(hasBackdrop, c.sprite != nullptr);
        if (c.sprite) {
            EXPECT_EQ(first["components"][1]["fields"]["sprite"], c.sprite);
        }
        LevelDocument back;
        std::string error;
        ASSERT_TRUE(LevelDocument::FromPrefab(out.dump(), back, error));
        EXPECT_EQ(back.backdrop, c.to);
    }
}

TEST(LevelDocument, LinksPickTheRoleThatFitsAndDeletingATargetCutsThem) {
    LevelDocument doc = LevelDocument::NewLevel();
    // Add returns the name the new piece was given. The test keeps names and looks the pieces up
    // again, so it does not depend on pointers staying valid while pieces are added and removed.
    std::string fan = doc.Add(PieceKind::Fan, {2, -3});
    std::string cover = doc.Add(PieceKind::Board, {2, -2});
    std::string pipe = doc.Add(PieceKind::Pipe, {-3, 0});
    std::string exit = doc.Add(PieceKind::Pipe, {3, 0});
    std::string slider = doc.Add(PieceKind::Slider, {0, -1});
    std::string path = doc.Add(PieceKind::Path, {0, -1});
    std::string error;
    EXPECT_TRUE(doc.LinkPieces(fan, cover, error)) << error;
    EXPECT_TRUE(doc.LinkPieces(pipe, exit, error)) << error;
    EXPECT_TRUE(doc.LinkPieces(slider, path, error)) << error;
    EXPECT_TRUE(doc.LinkPieces(path, cover, error)) << error;  // a path takes the place as a point
    EXPECT_EQ(doc.Find(path)->points.size(), 3u);
    EXPECT_FALSE(doc.LinkPieces(pipe, fan, error));
    EXPECT_NE(error.find("cannot be linked"), std::string::npos);
    // Direction counts: fan to cover was accepted above, cover to fan is refused. A piece cannot
    // be linked to itself either.
    EXPECT_FALSE(doc.LinkPieces(cover, fan, error));
    EXPECT_FALSE(doc.LinkPieces(fan, fan, error));

    Json out = Parse(doc.ToPrefab());
    const Json& c = *ChildNamed(out, cover);
    bool callback = false;
    // Linking a fan to its cover also changes the cover: the target must be written with a
    // DestroyCallbacker component, while the fan holds the target's name in destroyCb.
    for (const Json& comp : c["components"]) callback |= comp.value("type", "") == "DestroyCallbacker";
    EXPECT_TRUE(callback);
    const Json& s = *ChildNamed(out, slider);
    EXPECT_EQ(s["overrides"][0]["fields"]["pathRoot"], path);
    EXPECT_EQ(s["overrides"][0]["fields"]["usePath"], true);
    // The points of a path are written as its child objects, so their number must match the three
    // points in the document.
    EXPECT_EQ(ChildNamed(out, path)->at("children").size(), 3u);

    // Removing a piece must also drop the links that lead to it, so that no link in the document
    // names a missing piece and the fan's destroyCb is written as null.
    ASSERT_TRUE(doc.Remove(cover));
    EXPECT_EQ(doc.Find(fan)->Link("cover"), nullptr);
    EXPECT_TRUE(doc.BrokenLinks().empty());
    // Assigning to out destroys the tree that c and s refer to, so neither may be used from here
    // on.
    out = Parse(doc.ToPrefab());
    // value() returns a copy, which the loop keeps alive while it runs. A fan without overrides
    // gives an empty array, and then there is nothing to check.
    for (const Json& o : ChildNamed(out, fan)->value("overrides", Json::array()))
        if (o.value("type", "") == "Fan") {
            EXPECT_TRUE(o["fields"]["destroyCb"].is_null());
        }
}

TEST(LevelDocument, RefusesWhatIsNotALevel) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Cases hold plain char pointers, so this string has to outlive the loop. Its 100 open
    // brackets go past the limit of 64 that the message names.
    std::string deep(100, '[');
    for (const Case& c : {Case{"", "not valid JSON"}, Case{"[1, 2]", "one object"}, Case{"{\"name\": \"L\"}", "LevelConfigs"},
                          Case{"{\"components\": [{\"type\": \"LevelConfigs\"}], \"children\": 3}", "not an array"},
                          Case{"{\"components\": [{\"type\": \"LevelConfigs\"}], \"children\": [3]}", "not an object"},
                          Case{deep.c_str(), "64 deep"}}) {
        SCOPED_TRACE(c.text);
        LevelDocument doc;
        // A marker: if a refused text had overwritten the document, even in part, the value
        // checked at the end of the loop could differ from 3.
        doc.backdrop = 3;
        std::string error;
        EXPECT_FALSE(LevelDocument::FromPrefab(c.text, doc, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(doc.backdrop, 3);  // left as it was
    }
}

TEST(LevelDocument, PiecesOutsideTheViewAreNamed) {
    LevelDocument doc = LevelDocument::NewLevel();
    EXPECT_TRUE(doc.OutsideView().empty());
    std::string high = doc.Add(PieceKind::Board, {0, 8.5});  // removable, under the HUD's bar
    std::string wide = doc.Add(PieceKind::Board, {5, 0});    // removable, half off the right edge
    std::string gone = doc.Add(PieceKind::Fan, {6.5, 0});    // its middle off the view
    doc.Add(PieceKind::Board, {3, 0});
    doc.Add(PieceKind::Fan, {0, 8.5});                       // fixed, may stand under the bar
    std::string belt = doc.Add(PieceKind::Belt, {3.5, -2});  // fixed, may reach past the edge
    // At 6 wide around x = 3.5 the belt reaches to 6.5, beyond the right edge that cuts the board
    // at x = 5 in half. It goes unnamed because its middle is inside the view and it is fixed.
    doc.Find(belt)->size = {6, 0.5};
    // The vectors are compared in order, so the sequence of the names is part of what is expected,
    // not only which pieces are listed.
    EXPECT_EQ(doc.OutsideView(), (std::vector<std::string>{high, wide, gone}));
}

TEST(LevelDocument, AddPutsRemovablePiecesFirstAndKeepsOneFigure) {
    LevelDocument doc = LevelDocument::NewLevel();
    size_t before = doc.pieces.size();
    std::string board = doc.Add(PieceKind::Board, {1, 1});
    // Both checks compare places in the list: a new removable piece goes in front of the figure
    // and the water, not at the end.
    EXPECT_LT(doc.IndexOf(board), doc.IndexOf("Ragdoll"));
    EXPECT_LT(doc.IndexOf(board), doc.IndexOf("Water"));
    // Adding a second figure moves the existing one to the new place and returns its name. The
    // count therefore grows by one only, for the board.
    EXPECT_EQ(doc.Add(PieceKind::Figure, {2, 3}), "Ragdoll");
    EXPECT_EQ(doc.pieces.size(), before + 1);
    EXPECT_EQ(doc.Find("Ragdoll")->position, (Point2{2, 3}));
    std::string copy = doc.Duplicate(board);
    EXPECT_EQ(doc.IndexOf(copy), doc.IndexOf(board) + 1);
    EXPECT_EQ(doc.Duplicate("Ragdoll"), "");
    std::string error;
    while (doc.pieces.size() < LevelDocument::MaxPieces) doc.Add(PieceKind::Nail, {0, 0});
    // The loop above has filled the document to MaxPieces. The next Add must return an empty name
    // and give the limit in its message, through the optional error argument.
    EXPECT_EQ(doc.Add(PieceKind::Nail, {0, 0}, &error), "");
    EXPECT_NE(error.find("400"), std::string::npos);
}

TEST(LevelDocument, AChangeIsSummedUpByWhatItDidToWhichPiece) {
    using W = ChangeSummary::What;
    LevelDocument base = LevelDocument::NewLevel();
    // The lambdas in the table capture fan and cover by reference, so these names must stay
    // unchanged while the cases run.
    std::string fan = base.Add(PieceKind::Fan, {0, 0});
    std::string cover = base.Add(PieceKind::Board, {0, 1});
    std::string error;
    ASSERT_TRUE(base.LinkPieces(fan, cover, error)) << error;
    struct Case {
        const char* what;
        std::function<void(LevelDocument&)> edit;
        W expected;
        std::string piece;
    };
    const Case cases[] = {
        {"nothing", [](LevelDocument&) {}, W::Nothing, ""},
        {"add",
         [](LevelDocument& d) {
             d.Add(PieceKind::Nail, {1, 1});
         },
         W::Added, "Nail"},
        {"move", [&](LevelDocument& d) { d.Find(fan)->position.x += 1; }, W::Moved, fan},
        {"turn", [&](LevelDocument& d) { d.Find(cover)->rotation = 15; }, W::Turned, cover},
        {"size", [&](LevelDocument& d) { d.Find(cover)->size.x = 2; }, W::Sized, cover},
        {"mark", [&](LevelDocument& d) { d.Find(cover)->removable = false; }, W::Marked, cover},
        {"param", [&](LevelDocument& d) { d.Find(fan)->params["force"] = 9; }, W::Param, fan},
        {"unlink", [&](LevelDocument& d) { d.Find(fan)->links.clear(); }, W::Linked, fan},
        {"backdrop", [](LevelDocument& d) { d.backdrop = 3; }, W::Backdrop, ""},
        // Deleting the cover also drops the fan's link to it: the deletion is what the player did.
        {"delete", [&](LevelDocument& d) { d.Remove(cover); }, W::Removed, cover},
        {"two moves",
         [&](LevelDocument& d) {
             d.Find(fan)->position.x += 1;
             d.Find(cover)->position.x += 1;
         },
         W::Several, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits its own copy, so base stays the common starting point and the edits of
        // one case do not reach the next.
        LevelDocument after = base;
        c.edit(after);
        ChangeSummary sum = SummarizeChange(base, after);
        EXPECT_EQ(sum.what, c.expected) << ChangeKey(sum.what);
        EXPECT_EQ(sum.piece, c.piece);
    }
}

TEST(EditHistory, UndoAndRedoWalkTheChangesAndKeepAHundred) {
    LevelDocument doc = LevelDocument::NewLevel();
    EditHistory history;
    std::vector<LevelDocument> states{doc};
    for (int i = 0; i < 120; ++i) {
        // Push comes before the edit because it records the state to go back to. states[i] is the
        // document after i additions, which lets the checks below name the expected state by its
        // index.
        history.Push(doc);
        doc.Add(PieceKind::Nail, {i * 0.05, 0});
        states.push_back(doc);
    }
    EXPECT_EQ(history.UndoCount(), EditHistory::Depth);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(history.Undo(doc));
    // 120 additions less 60 undos leave states[60]; ten redos then lead to states[70].
    EXPECT_EQ(doc, states[60]);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(history.Redo(doc));
    EXPECT_EQ(doc, states[70]);
    // A change after an undo drops what could have been redone.
    history.Undo(doc);
    // The undo just before leads to states[69], which is pushed here. Undoing the removal must
    // bring that state back, with the figure in it.
    history.Push(doc);
    doc.Remove("Ragdoll");
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(doc, states[69]);
    while (history.Undo(doc)) {
    }
    // Only the newest Depth steps are kept. At a depth of 100 the 20 oldest are gone, so undoing
    // ends at states[20] and not at the blank level.
    EXPECT_EQ(doc, states[120 - EditHistory::Depth]);
    EXPECT_FALSE(history.Undo(doc));
}

using LevelDocumentBuild = GamePrefabTest;

TEST_F(LevelDocumentBuild, EveryPaletteKindBuildsWithTheGamesComponents) {
    LevelDocument doc = LevelDocument::NewLevel(4);
    double x = -4;
    std::map<PieceKind, std::string> made;
    // Goes through whatever PaletteKinds returns, so a kind added to the palette is covered here
    // without a change to the loop.
    for (PieceKind k : PaletteKinds()) {
        made[k] = doc.Add(k, {x, -2});
        x += 0.35;
    }
    std::string error;
    // The links use several roles and target kinds, so the build and the reading back below also
    // cover what a link writes on either end.
    EXPECT_TRUE(doc.LinkPieces(made[PieceKind::Fan], made[PieceKind::Board], error)) << error;
    EXPECT_TRUE(doc.LinkPieces(made[PieceKind::Switch], made[PieceKind::Ramp], error)) << error;
    EXPECT_TRUE(doc.LinkPieces(made[PieceKind::BlockBox], made[PieceKind::Rope], error)) << error;
    EXPECT_TRUE(doc.LinkPieces(made[PieceKind::Rope], "Ragdoll", error)) << error;
    EXPECT_TRUE(doc.LinkPieces(made[PieceKind::Balloon], made[PieceKind::Block], error)) << error;
    EXPECT_TRUE(doc.LinkPieces(made[PieceKind::Slider], made[PieceKind::Path], error)) << error;
    doc.Find(made[PieceKind::Belt])->params["speed"] = -4;
    doc.Find(made[PieceKind::StickyBall])->removable = false;
    doc.Find(made[PieceKind::Fan])->removable = true;
    std::string text = doc.ToPrefab();
    // Builds the tree from the written text with the engine's own prefab library, so a component,
    // field or reference the game does not know shows up in the tree's errors.
    PrefabTree tree = engine.GetPrefabs().BuildFromText(text, "editor");
    EXPECT_TRUE(tree) << (tree.errors.empty() ? std::string() : tree.errors[0]) << "\n" << text;
    // Every kind the palette offers reads back as itself.
    LevelDocument back;
    ASSERT_TRUE(LevelDocument::FromPrefab(text, back, error)) << error;
    for (const auto& [kind, name] : made) {
        SCOPED_TRACE(name);
        ASSERT_NE(back.Find(name), nullptr);
        EXPECT_EQ(back.Find(name)->kind, kind);
        EXPECT_EQ(back.Find(name)->removable, doc.Find(name)->removable);
        EXPECT_EQ(back.Find(name)->links, doc.Find(name)->links);
    }
    EXPECT_EQ(back.backdrop, 4);

    // As the player's level file, it passes every check an import makes.
    CustomLevel level;
    level.id = "my-1";
    level.title = "Every piece";
    level.backdrop = doc.backdrop;
    level.prefab = text;
    // A solution step has to tap a removable piece that exists in the level, or the import would
    // refuse it; "Board" is the name of the board added above.
    level.solution = {{"Board", 0.5}};
    CustomLevel imported;
    EXPECT_TRUE(LevelFile::Import(LevelFile::Write(level), imported, engine.GetPrefabs(), error)) << error;
    EXPECT_EQ(Parse(imported.prefab), Parse(text));
}

// The field of a component (by type) somewhere in an object's tree, or null.
const Json* FieldIn(const Json& obj, const std::string& type, const std::string& field) {
    // Depth first: the object's own components, then its overrides, then its children, and the
    // first match wins. The check for "fields" is needed because an override can do without them,
    // such as one that only switches an object off.
    for (const char* list : {"components", "overrides"})
        if (obj.contains(list))
            for (const Json& c : obj[list])
                if (c.value("type", std::string()) == type && c.contains("fields") &&
                    c["fields"].contains(field))
                    return &c["fields"][field];
    if (obj.contains("children"))
        for (const Json& child : obj["children"])
            if (const Json* f = FieldIn(child, type, field)) return f;
    return nullptr;
}

TEST_F(LevelDocumentBuild, ACopyPointsAtItsOwnObjectsAndLeavesOtherTextsAlone) {
    struct Case {
        int level;
        const char* piece;
        const char* type;
        const char* field;
        const char* original;  // the field in the original, which the copy must not share
        const char* copied;    // the field in the copy
    };
    const Case cases[] = {
        {8, "Wheel", "PinMotor", "rbody", "Wheel", "Wheel2"},  // a kept motor turning itself
        {32, "Switch", "Switcher", "switchStick", "Switch/Cover",
         "Switch2/Cover"},                                         // a kept switch's own bar
        {28, "Paddle", "PinMotor", "rbody", "Paddle", "Paddle2"},  // a mechanism's override
        {1, "Water", "Water", "mType", "Water", "Water"},          // a name that is not a reference
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        LevelDocument doc = Open(c.level);
        ASSERT_NE(doc.Find(c.piece), nullptr);
        // The registry tells which component fields refer to objects. With that, a bare "Wheel" in
        // rbody becomes "Wheel2", while the equal text "Water" in mType stays, as that field is no
        // reference.
        std::string copy = doc.Duplicate(c.piece, ReferenceFields(engine.GetRegistry()));
        ASSERT_FALSE(copy.empty());
        std::string text = doc.ToPrefab();
        Json out = Parse(text);
        const Json* original = FieldIn(*ChildNamed(out, c.piece), c.type, c.field);
        const Json* copied = FieldIn(*ChildNamed(out, copy), c.type, c.field);
        ASSERT_TRUE(original && copied);
        EXPECT_EQ(*original, c.original);
        EXPECT_EQ(*copied, c.copied);
        // Every reference of the written level leads somewhere (this fixture has no UI components, so a
        // sign's text is the one thing it may not know).
        PrefabTree tree = engine.GetPrefabs().BuildFromText(text, "editor");
        for (const std::string& e : tree.errors)
            EXPECT_NE(e.find("WorldText"), std::string::npos) << e;
    }
    // Without the components' answer only the paths below the piece are renamed.
    LevelDocument doc = Open(32);
    // A path such as "Switch/Cover" is plainly below the copied piece, so it can be renamed
    // without the registry. A bare name could be ordinary text.
    Json out = Parse(doc.Find(doc.Duplicate("Switch"))->raw);
    EXPECT_EQ(*FieldIn(out, "Switcher", "switchStick"), "Switch2/Cover");
}

}  // namespace
}  // namespace ww::test

namespace ww::test {
namespace {

// Counts how often the session reports a change and keeps the last level it was given; the other
// calls do nothing.
struct CountingHost : EditorHost {
    int changes = 0;
    CustomLevel last;
    void Changed(const CustomLevel& level) override {
        ++changes;
        last = level;
    }
    void TestPlay(const CustomLevel&) override {}
    void Save(const CustomLevel&) override {}
    void Check(const CustomLevel&) override {}
    void Share(const CustomLevel&) override {}
    void Leave(const CustomLevel&) override {}
};

TEST(EditorSession, ChangesAreStepsTheHostHearsAndAReturnKeepsThem) {
    // Get hands out a shared session, so the test opens its own level before it reads any state
    // from it.
    EditorSession& s = EditorSession::Get();
    auto host = std::make_shared<CountingHost>();
    CustomLevel level;
    level.id = "my-7";
    level.backdrop = 3;
    std::string error;
    ASSERT_TRUE(s.Open(level, false, host, error)) << error;
    EXPECT_EQ(s.Document().backdrop, 3);  // a blank prefab: a new level on the level's backdrop
    uint64_t revision = s.Revision();

    // A failed edit and an edit that changes nothing keep no step and tell nobody.
    EXPECT_FALSE(s.Change([](LevelDocument& d) { return d.Remove("Nothing"); }));
    EXPECT_FALSE(s.Change([](LevelDocument&) { return true; }));
    EXPECT_EQ(s.History().UndoCount(), 0u);
    EXPECT_EQ(host->changes, 0);

    std::string fan;
    // The edit reports success through its return value: an empty name from Add would make it
    // false, and Change would then keep no step.
    EXPECT_TRUE(s.Change([&](LevelDocument& d) { return !(fan = d.Add(PieceKind::Fan, {1, 1})).empty(); }));
    s.selected = fan;
    // A drag of many moves is one step.
    s.BeginDrag();
    for (int i = 0; i < 10; ++i) s.Document().Find(fan)->position.x += 0.1;
    s.EndDrag();
    EXPECT_EQ(s.History().UndoCount(), 2u);
    EXPECT_EQ(host->changes, 2);
    EXPECT_GT(s.Revision(), revision);
    EXPECT_NE(host->last.prefab.find("\"" + fan + "\""), std::string::npos);
    EXPECT_EQ(host->last.id, "my-7");

    // Back from a test play of the same level: the document, its steps and the selection stay; the
    // level's own fields are the ones given.
    level.prefab = LevelDocument::NewLevel().ToPrefab();
    level.solution = {{"Board", 0.5}};
    ASSERT_TRUE(s.Open(level, true, host, error)) << error;
    EXPECT_NE(s.Document().Find(fan), nullptr);
    EXPECT_EQ(s.History().UndoCount(), 2u);
    EXPECT_EQ(s.selected, fan);
    EXPECT_EQ(s.Level().solution.size(), 1u);
    // Undoing the drag takes a selected piece back; undoing its adding clears the selection.
    EXPECT_TRUE(s.Undo());
    EXPECT_EQ(s.selected, fan);
    EXPECT_TRUE(s.Undo());
    EXPECT_EQ(s.selected, "");
    EXPECT_FALSE(s.Undo());

    // Another level begins afresh; one that is not a level changes nothing.
    level.id = "my-8";
    ASSERT_TRUE(s.Open(level, true, host, error)) << error;
    EXPECT_EQ(s.History().UndoCount(), 0u);
    CustomLevel broken = level;
    broken.id = "my-9";
    // Valid JSON without LevelConfigs: it parses but is no level. The session must go on holding
    // "my-8".
    broken.prefab = "{\"name\": 3}";
    EXPECT_FALSE(s.Open(broken, false, host, error));
    EXPECT_EQ(s.Level().id, "my-8");
}

}  // namespace
}  // namespace ww::test
