// Bot commands for the player's own levels: the "My levels" list and its buttons, the puzzle check in the
// background, export and import through files, dropped files and share codes. A level is named by its id,
// "last" (the level the last answer was about: the one just added, copied or checked) or "rowN" (the N-th
// row of the list, from 1).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Bot.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderSystem.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "framework/UIForm.h"
#include "framework/UIService.h"
#include "editor/EditorSession.h"
#include "editor/EditorUIForm.h"
#include "level/CustomLevelPlay.h"
#include "level/LevelConfigs.h"
#include "levellab/TapPlan.h"
#include "mylevels/EditorFlow.h"
#include "level/GameProcedure.h"
#include "level/HintProcedure.h"
#include "mylevels/LevelShareDialog.h"
#include "mylevels/MyLevelChecks.h"
#include "mylevels/MyLevelItem.h"
#include "mylevels/MyLevelsData.h"
#include "mylevels/MyLevelsFlow.h"
#include "mylevels/MyLevelsUIForm.h"
#include "shell/GameApp.h"
#include "uikit/Button.h"
#include "uikit/ScrollView.h"

namespace ww::bot {

namespace {

// Shorthand for the one flow object behind the list, the checks and the sharing. The commands keep
// no state of their own; what one leaves for the next is in here, in the stored levels or in the
// editor.
MyLevelsFlow& Flow() { return MyLevelsFlow::Get(); }

// The id a script names; empty (error set) when there is none.
std::string LevelId(const std::string& name, std::string& error) {
    // The id comes from the flow's last answer, so it can change with each command that produces a
    // new answer.
    if (name == "last") {
        if (Flow().LastAnswer().id.empty()) error = "no answer has named a level yet";
        return Flow().LastAnswer().id;
    }
    // Needs at least one character after "row"; the bare word falls through and is taken as an id.
    // For "row2" the number is 2 and the result is rows[1].
    if (name.size() > 3 && name.compare(0, 3, "row") == 0) {
        int n = 0;
        // The rows are read anew for each name, so rowN means the N-th row at this moment and can
        // point to another level once one has been added or deleted.
        std::vector<MyLevelRow> rows = Flow().Rows();
        if (!ParseInt(name.substr(3), n) || n < 1 || n > static_cast<int>(rows.size())) {
            error = "there is no row " + name + " (" + std::to_string(rows.size()) + " levels)";
            return {};
        }
        return rows[static_cast<size_t>(n - 1)].id;
    }
    // Any other word is passed on unchecked. Whether such a level exists shows when the caller
    // loads it or hands it to the flow.
    return name;
}

// Prints the answer, for example "my levels: not done: MESSAGE [ID]", and returns an empty string
// even for a refusal, so a command that returns this does not fail. Use Expect where a refusal
// must fail the command. The joined id text is a temporary that lives until printf has returned.
std::string Report(const FlowAnswer& a) {
    std::printf("my levels: %s%s%s\n", a.ok ? "" : "not done: ", a.message.c_str(),
                a.id.empty() ? "" : (" [" + a.id + "]").c_str());
    return {};
}

// The answer, or a failure when it did not succeed.
std::string Expect(const FlowAnswer& a) {
    Report(a);
    return a.ok ? std::string() : a.message;
}

// Reads in binary, so the bytes arrive without any line-end conversion. When the file cannot be
// opened out is left untouched; an empty file is a success with an empty out.
bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// These are the button words mylevels-tap accepts; anything else gives nullopt, and the caller
// answers with the list of words.
std::optional<MyLevelAction> ActionNamed(const std::string& s) {
    if (s == "play") return MyLevelAction::Play;
    if (s == "edit") return MyLevelAction::Edit;
    if (s == "copy") return MyLevelAction::Copy;
    if (s == "share") return MyLevelAction::Share;
    if (s == "delete") return MyLevelAction::Delete;
    return std::nullopt;
}

// Null when there is no procedure service or when the current procedure is not a game. The cast
// also accepts classes derived from GameProcedure. Ask again after each wait and do not keep the
// pointer, since another procedure takes over when a level ends.
GameProcedure* Game() {
    ProcedureMachine* p = ServiceHub::Procedure();
    return p ? dynamic_cast<GameProcedure*>(p->Current()) : nullptr;
}

// Taps one of the open editor's buttons where it shows.
std::string TapEditorButton(Bot& b, int tag, const char* what) {
    UIService& ui = b.App().GetFramework().GetUI();
    UIForm* form = ui.GetUIForm(PathUtil::GetUIFormPath(EditorSession::FormName));
    if (!form || !form->GetNode()) return "the editor is not open";
    std::vector<Button*> buttons;
    form->GetNode()->FindAllInSubtree(buttons);
    // Buttons are told apart by their tag, and those that are not live are passed over, so a
    // button that exists but cannot be used is reported as not shown. The first match is tapped.
    for (Button* c : buttons)
        if (c->tag == tag && c->IsLive()) return TapUiNode(b, c->GetNode(), std::string("the editor's ") + what + " button");
    return std::string("the editor shows no ") + what + " button";
}

// True once the game has loaded its level and both the HUD and the level object exist. After a
// true answer the callers use Game()->Level() without testing for null, so none of these
// conditions can be dropped. It also serves directly as a condition for WaitUntil.
bool LevelShown() {
    GameProcedure* g = Game();
    return g && g->IsLoadedLevel() && g->HUD() && g->Level();
}

// Taps a piece of the level on screen at its pivot (a path below the level root), as a finger does.
std::string TapPiece(Bot& b, const std::string& name) {
    // LevelShown has to come first: it proves that Game() is not null before IsGameOver is called
    // on it.
    if (!LevelShown() || Game()->IsGameOver()) return "no level is being played";
    Node* piece = Game()->Level()->GetNode()->Find(name);
    // A piece that is still in the tree but switched off counts as missing, as does one below a
    // parent that is switched off.
    if (!piece || !piece->IsActiveInTree()) return "the level has no " + name + " to tap";
    Camera* cam = b.App().GetEngine().GetRender().MainCamera();
    if (!cam) return "no camera shows the level";
    // The piece lives in world space while taps are given in screen points, so the main camera
    // converts the position and the depth is dropped.
    Vec3 at = cam->WorldToScreen(piece->GetTransform().Position());
    // Only sends the tap. Unlike the taps on UI buttons nothing checks what lies at that point,
    // and no frame is run here, so the effect shows in later frames.
    b.Tap({at.x, at.y});
    return {};
}

// Waits by the asset path, because the editor is opened from inside the game here and there is no
// form id to wait for.
std::string WaitForEditor(Bot& b, float seconds) {
    UIService& ui = b.App().GetFramework().GetUI();
    std::string path = PathUtil::GetUIFormPath(EditorSession::FormName);
    if (!b.WaitUntil([&] { return ui.HasUIForm(path); }, seconds)) return "the editor did not open";
    b.Frames(2);
    return {};
}

}  // namespace

// Registers the commands with the same contract throughout: an empty string is success, any other
// text is the reason for the failure. Many commands are meant to follow each other: one acts, and
// a later one looks at the flow's last answer or at the stored levels.
void RegisterMyLevelsCommands(Bot& bot) {
    bot.Add("editor-test", {"editor-test", "tap the editor's test play button and wait until the level plays", 0, 0,
                            [](Bot& b, auto&) -> std::string {
        if (std::string e = TapEditorButton(b, EditorUIForm::TagPlay, "test play"); !e.empty()) return e;
        // The tap only starts the loading of the level, so the command returns once LevelShown
        // holds, or fails after 10 seconds.
        if (!b.WaitUntil(LevelShown, 10)) return "the test play did not start";
        return {};
    }});
    bot.Add("level-tap", {"level-tap NAME", "tap a piece of the level being played at its pivot (its path below the "
                          "level root)", 1, 1, [](Bot& b, auto& a) { return TapPiece(b, a[0]); }});
    bot.Add("editor-record", {"editor-record PLAN [SECONDS]",
                              "test play the edited level and tap its pieces as the plan says (\"Board@0.8,Lid@2.5\", "
                              "level seconds), wait for the result (default 30 s), then go back to the editor with the "
                              "result's back button; a won test makes the taps the level's solution", 1, 2,
                              [](Bot& b, auto& a) -> std::string {
        std::string error;
        auto plan = TapPlan::Parse(a[0], error);
        if (!plan) return error;
        // This limit holds for each wait by itself, not for the whole command. With two taps and
        // the default of 30, the two taps and the end of the level can take up to 30 seconds each,
        // so 90 in all.
        float seconds = 30;
        if (a.size() > 1)
            if (std::string e = ParseSeconds(a[1], seconds); !e.empty()) return e;
        if (std::string e = TapEditorButton(b, EditorUIForm::TagPlay, "test play"); !e.empty()) return e;
        if (!b.WaitUntil(LevelShown, 10)) return "the test play did not start";
        for (const PlannedTap& tap : plan->taps) {
            // The wait also ends when the level goes away, so a level lost early does not use up
            // the whole limit. Testing LevelShown first also protects the call to Level(). A tap
            // whose time has already passed is sent without delay.
            if (!b.WaitUntil([&] { return !LevelShown() || Game()->Level()->RealTime() >= tap.time; }, seconds))
                return "the level clock did not reach " + std::to_string(tap.time) + " s";
            // The wait above ends for two reasons, and this tells them apart: either the clock
            // reached the tap's time or there is no level left to tap.
            if (!LevelShown() || Game()->IsGameOver()) return "the level ended before the tap on " + tap.name;
            if (std::string e = TapPiece(b, tap.name); !e.empty()) return e;
        }
        // The string_view makes this a comparison of the text and not of two pointers. Reaching
        // this procedure is the sign that the test is over.
        if (!b.WaitUntil([] { ProcedureMachine* p = ServiceHub::Procedure();
                              return p && std::string_view(p->CurrentName()) == "CustomLevelOverProcedure"; }, seconds))
            return "the test play did not end within " + std::to_string(seconds) + " s";
        // Empty when no test has reported an outcome, so it is tested before its fields are read.
        const std::optional<TestOutcome>& t = EditorFlow::LastTest();
        if (!t) return "the test play reported no outcome";
        std::printf("test play: %s, %d stars, %zu taps%s\n", t->won ? "won" : "lost", t->stars, t->taps.size(),
                    t->recorded ? ", recorded as the solution" : "");
        UIService& ui = b.App().GetFramework().GetUI();
        std::string result = PathUtil::GetUIFormPath("GameOverUIForm");
        // The change of procedure does not mean that the result screen is already there, so the
        // form gets a wait of its own.
        if (!b.WaitUntil([&] { return ui.HasUIForm(result); }, 10)) return "the result screen did not open";
        // Buttons count only while they are live, so the new screen is given 30 frames before they
        // are looked up.
        b.Frames(30);
        std::vector<Button*> buttons;
        ui.GetUIForm(result)->GetNode()->FindAllInSubtree(buttons);
        Node* back = nullptr;
        // There is no break, so the last live button with this tag is the one tapped.
        for (Button* c : buttons)
            if (c->tag == 4 && c->IsLive()) back = c->GetNode();
        if (std::string e = TapUiNode(b, back, "the result's back button"); !e.empty()) return e;
        // The command succeeds only once the editor is open again, so the next editor command can
        // follow directly.
        return WaitForEditor(b, 10);
    }});
    bot.Add("editor-check", {"editor-check [SECONDS]",
                             "tap the editor's check button, wait for the background check (default 120 s) and print "
                             "its report in the player's words", 0, 1, [](Bot& b, auto& a) -> std::string {
        float seconds = 120;
        if (!a.empty())
            if (std::string e = ParseSeconds(a[0], seconds); !e.empty()) return e;
        if (std::string e = TapEditorButton(b, EditorUIForm::TagCheck, "check"); !e.empty()) return e;
        // The dialog is the sign that the check button did its work, so its absence is reported
        // before any waiting for the check.
        if (!b.WaitUntil([] { return Flow().ShareDialog() != nullptr; }, 5)) return "the share dialog did not open";
        // The check may already be over when the dialog shows, so the wait is made only while one
        // is running.
        if (Flow().Checking() && !Flow().WaitCheck(seconds)) return "the check did not end in time";
        b.Frames(2);
        CustomLevel level;
        // The session supplies only the id. The level itself is loaded after the check has ended,
        // so the report is built from what is stored then.
        std::string error, id = EditorSession::Get().Level().id;
        if (!MyLevelsData::Load(id, level, error)) return error;
        std::printf("check of %s:\n%s\n", id.c_str(), Flow().ReportText(level).c_str());
        return {};
    }});
    bot.Add("editor-expect-solution", {"editor-expect-solution N",
                                       "check the number of taps of the edited level's saved solution", 1, 1,
                                       [](Bot&, auto& a) -> std::string {
        int n = 0;
        if (!ParseInt(a[0], n)) return "N must be a whole number";
        CustomLevel level;
        std::string error;
        // Counts the taps of the stored level, not of the copy open in the editor, so a change
        // that has not been saved does not show here.
        if (!MyLevelsData::Load(EditorSession::Get().Level().id, level, error)) return error;
        if (static_cast<int>(level.solution.size()) != n)
            return "the solution has " + std::to_string(level.solution.size()) + " taps, not " + a[0];
        for (const HintStep& s : level.solution) std::printf("solution: %s@%.2f\n", s.name.c_str(), s.time);
        return {};
    }});
    bot.Add("mylevels-open", {"mylevels-open", "tap the main menu's \"My levels\" button and wait for the list", 0, 0,
                              [](Bot& b, auto&) -> std::string {
        UIService& ui = b.App().GetFramework().GetUI();
        std::string menu = PathUtil::GetUIFormPath("MenuUIForm");
        // The limit is long, so that the command can be given while the game is still on its way
        // to the menu.
        if (!b.WaitUntil([&] { return ui.HasUIForm(menu); }, 30)) return "the main menu is not open";
        b.Frame();
        std::vector<Button*> buttons;
        ui.GetUIForm(menu)->GetNode()->FindAllInSubtree(buttons);
        Node* button = nullptr;
        for (Button* c : buttons)
            if (c->tag == 8 && c->IsLive()) button = c->GetNode();
        // Without this test a menu that lacks the button would only be noticed at the tap, with a
        // less clear message.
        if (!button) return "the main menu shows no \"My levels\" button";
        if (std::string e = TapUiNode(b, button, "the menu's \"My levels\" button"); !e.empty()) return e;
        if (!b.WaitUntil([] { return Flow().ListOpen(); }, 5)) return "the My levels list did not open";
        b.Frame();
        return {};
    }});
    bot.Add("mylevels-list", {"mylevels-list", "print the player's levels: id, title, stars, whether it can be shared", 0, 0,
                              [](Bot&, auto&) -> std::string {
        // Indexed by the number of the row's state, so the order must match the enum's, and a new
        // state needs a word here or the lookup runs past the end.
        static const char* states[] = {"no solution", "unchecked", "check failed", "shareable"};
        for (const MyLevelRow& r : Flow().Rows())
            std::printf("%s \"%s\" %d stars, %s\n", r.id.c_str(), r.title.c_str(), r.stars, states[static_cast<int>(r.state)]);
        return {};
    }});
    bot.Add("mylevels-expect", {"mylevels-expect ROWS", "check the number of levels the open My levels list shows", 1, 1,
                                [](Bot& b, auto& a) -> std::string {
        int n = 0;
        if (!ParseInt(a[0], n)) return "ROWS must be a whole number";
        // One frame first, so that the open list can catch up with what the command before
        // changed.
        b.Frame();
        MyLevelsUIForm* list = Flow().List();
        if (!list) return "the My levels list is not open";
        if (static_cast<int>(list->RowCount()) != n)
            return "the list shows " + std::to_string(list->RowCount()) + " levels, not " + a[0];
        return {};
    }});
    bot.Add("mylevels-tap", {"mylevels-tap LEVEL play|edit|copy|share|delete",
                             "tap a button of a level's row on the open list (scrolled into view)", 2, 2,
                             [](Bot& b, auto& a) -> std::string {
        // The order of the two declarations matters: error must exist before LevelId writes to it.
        // An empty id is the sign of failure, and error then holds the reason.
        std::string error, id = LevelId(a[0], error);
        if (id.empty()) return error;
        auto action = ActionNamed(a[1]);
        if (!action) return "ACTION must be play, edit, copy, share or delete";
        MyLevelsUIForm* list = Flow().List();
        if (!list) return "the My levels list is not open";
        MyLevelItem* item = list->ItemOf(id);
        if (!item) return "the list has no row for " + id;
        std::vector<MyLevelRow> rows = Flow().Rows();
        // Finds the place of the level in the flow's rows, which is needed only to work out how
        // far to scroll.
        size_t index = 0;
        while (index < rows.size() && rows[index].id != id) ++index;
        // Position 1 is the top of the list and 0 the bottom. With five levels, index 0 gives 1,
        // index 2 gives 0.5 and index 4 gives 0. A single row needs no scrolling and would make
        // the divisor zero, hence the test for more than one.
        if (ScrollView* view = list->listView.Get(); view && rows.size() > 1)
            view->SetVerticalNormalizedPosition(1.0f - static_cast<float>(index) / static_cast<float>(rows.size() - 1));
        // Lets the scroll take effect before the button's place on screen is read for the tap.
        b.Frames(2);
        return TapUiNode(b, item->ButtonFor(*action), "the " + a[1] + " button of " + id);
    }});
    bot.Add("mylevels-copy-main", {"mylevels-copy-main MAIN SUB [refused]",
                                   "make a copy of main level MAIN-SUB as a level of the player's (opened in the "
                                   "editor); with refused, check that it is refused (a level not reached yet)", 2, 3,
                                   [](Bot&, auto& a) -> std::string {
        int mainLv = 0, subLv = 0;
        if (!ParseInt(a[0], mainLv) || !ParseInt(a[1], subLv)) return "MAIN and SUB must be whole numbers";
        // Counted before the attempt, because a refusal is right only if it also leaves the number
        // of levels as it was.
        size_t before = MyLevelsData::All().size();
        FlowAnswer r = Flow().CopyMainLevel(mainLv, subLv);
        if (a.size() < 3) return Expect(r);
        Report(r);
        if (r.ok) return "the copy was not refused";
        return MyLevelsData::All().size() == before ? std::string() : "a refused copy added a level";
    }});
    bot.Add("level-check-run", {"level-check-run LEVEL [SECONDS]",
                                "run the puzzle check of a level in the background, wait for it (default 120 s) "
                                "and print its report in the player's words", 1, 2,
                                [](Bot& b, auto& a) -> std::string {
        std::string error, id = LevelId(a[0], error);
        if (id.empty()) return error;
        float seconds = 120;
        if (a.size() > 1)
            if (std::string e = ParseSeconds(a[1], seconds); !e.empty()) return e;
        // This only starts the check, which then runs in the background. If it cannot start, the
        // answer is printed and its message becomes the command's error, with no waiting.
        FlowAnswer started = Flow().StartCheck(id);
        if (!started.ok) return Expect(started);
        b.Frame();
        if (!Flow().WaitCheck(seconds)) return "the check did not end within " + std::to_string(seconds) + " s";
        b.Frame();
        CustomLevel level;
        // Loaded only after the check has ended and one more frame has run, so that the report
        // does not come from the state before the check.
        if (!MyLevelsData::Load(id, level, error)) return error;
        std::printf("check of %s:\n%s\n", id.c_str(), Flow().ReportText(level).c_str());
        return {};
    }});
    bot.Add("level-expect-share", {"level-expect-share LEVEL yes|no", "check whether a level can be shared now", 2, 2,
                                   [](Bot&, auto& a) -> std::string {
        std::string error, id = LevelId(a[0], error);
        if (id.empty()) return error;
        CustomLevel level;
        if (!MyLevelsData::Load(id, level, error)) return error;
        // ShareBlock gives the reason why the level cannot be shared, and an empty string means
        // that it can.
        std::string block = Flow().ShareBlock(level);
        // The command fails when the expectation and the fact differ. With yes and a reason
        // present, true meets false and the reason is returned; with no and an empty reason, the
        // answer says that the level can be shared.
        if ((a[1] == "yes") != block.empty())
            return block.empty() ? id + " can be shared" : id + " cannot be shared: " + block;
        return {};
    }});
    bot.Add("level-export", {"level-export LEVEL PATH [refused]",
                             "export a level to a file (refused unless it passed the check; with refused, check that "
                             "it is, and that no file was written)", 2, 3, [](Bot&, auto& a) -> std::string {
        std::string error, id = LevelId(a[0], error);
        if (id.empty()) return error;
        if (a.size() < 3) return Expect(Flow().ExportFile(id, a[1]));
        if (a[2] != "refused") return "the third word may only be refused";
        std::error_code ec;
        // Remembers whether a file was already there, since one left by an earlier run would
        // otherwise look like the work of the refused export. The form with an error code does not
        // throw; a path that cannot be examined counts as not existing.
        bool existed = std::filesystem::exists(a[1], ec);
        FlowAnswer r = Flow().ExportFile(id, a[1]);
        Report(r);
        if (r.ok) return "the export was not refused";
        if (!existed && std::filesystem::exists(a[1], ec)) return "a refused export wrote " + a[1];
        return {};
    }});
    bot.Add("level-import", {"level-import PATH", "add the level in a file as a new level of the player's", 1, 1,
                             [](Bot&, auto& a) { return Expect(Flow().ImportFile(a[0])); }});
    bot.Add("level-import-refused", {"level-import-refused PATH TEXT",
                                     "try to add the level in a file and check that it is refused with an answer "
                                     "containing TEXT, and that no level was added or changed", 2, 2,
                                     [](Bot&, auto& a) -> std::string {
        // Keeps the full levels and not just their number, so that a change inside an existing
        // level is found as well.
        std::vector<CustomLevel> before = MyLevelsData::All();
        FlowAnswer r = Flow().ImportFile(a[0]);
        Report(r);
        if (r.ok) return "the file was added";
        if (r.message.find(a[1]) == std::string::npos) return "the answer does not say \"" + a[1] + "\"";
        std::vector<CustomLevel> after = MyLevelsData::All();
        // The sizes must be equal before the loop below, which uses one index for both lists.
        if (after.size() != before.size()) return "the number of levels changed";
        // Compares the text each level would have as a file, position by position, so a change in
        // the order of the levels also counts as a change.
        for (size_t i = 0; i < after.size(); ++i)
            if (MyLevelsData::FileText(after[i]) != MyLevelsData::FileText(before[i])) return after[i].id + " changed";
        return {};
    }});
    bot.Add("level-drop", {"level-drop PATH", "drop a file onto the window, as from a file manager", 1, 1,
                           [](Bot& b, auto& a) -> std::string {
        // The path enters through the engine's input like a real drop and is dealt with in the
        // frame that follows, which is why the answer is read only after it.
        b.App().GetEngine().GetInput().InjectDrop(a[0]);
        b.Frame();
        // A refused drop is printed but does not fail the command; use mylevels-answer afterwards
        // to demand a result.
        return Report(Flow().LastAnswer());
    }});
    bot.Add("share-code", {"share-code LEVEL [FILE|refused]",
                           "copy a level's share code to the clipboard (refused unless it passed the check); "
                           "with FILE also write it there; with refused, check that it is refused", 1, 2,
                           [](Bot&, auto& a) -> std::string {
        std::string error, id = LevelId(a[0], error);
        if (id.empty()) return error;
        FlowAnswer r = Flow().CopyCode(id);
        // With refused the roles are swapped: the refusal is the success, and a code that was
        // copied is the failure.
        if (a.size() > 1 && a[1] == "refused") {
            Report(r);
            return r.ok ? "the share code was not refused" : std::string();
        }
        if (!r.ok) return Expect(r);
        if (a.size() > 1) {
            std::string code;
            // The code for the file is asked from the flow again and not read back from the
            // clipboard.
            Flow().ShareCode(id, code);
            std::ofstream out(a[1], std::ios::binary | std::ios::trunc);
            out << code;
            // One test after the write covers a file that could not be opened as well as a write
            // that failed at once.
            if (!out) return "cannot write " + a[1];
        }
        return Expect(r);
    }});
    bot.Add("share-import", {"share-import CODE|@FILE|clipboard [refused]",
                             "add the level of a share code (typed, read from FILE, or pasted from the clipboard); "
                             "with refused, check that it is refused and no level was added", 1, 2,
                             [](Bot&, auto& a) -> std::string {
        bool refused = a.size() > 1;
        if (refused && a[1] != "refused") return "the second word may only be refused";
        // Taken before any of the ways of importing runs, for the comparison at the end of a
        // refused import.
        size_t before = MyLevelsData::All().size();
        std::string code = a[0];
        FlowAnswer r;
        if (code == "clipboard") {
            r = Flow().PasteCode();
        } else {
            // "@code.txt" replaces code with the whole content of code.txt, including a line end
            // if the file has one. A lone "@" is too short for this and is tried as a code itself.
            // The message uses a[0], which still holds the word as typed.
            if (code.size() > 1 && code[0] == '@' && !ReadWhole(code.substr(1), code)) return "cannot read " + a[0].substr(1);
            r = Flow().ImportCode(code);
        }
        if (!refused) return Expect(r);
        Report(r);
        if (r.ok) return "the code was not refused";
        // A refusal alone is not enough; the number of levels must be unchanged too.
        return MyLevelsData::All().size() == before ? std::string() : "a refused code added a level";
    }});
    bot.Add("level-expect-same", {"level-expect-same LEVEL LEVEL",
                                  "check that two levels are the same level (every field of their level files)", 2, 2,
                                  [](Bot&, auto& a) -> std::string {
        // The second name is looked up only if the first one was found, so the error returned
        // belongs to the name that failed first.
        std::string error, x = LevelId(a[0], error), y = x.empty() ? std::string() : LevelId(a[1], error);
        if (x.empty() || y.empty()) return error;
        CustomLevel l1, l2;
        if (!MyLevelsData::Load(x, l1, error) || !MyLevelsData::Load(y, l2, error)) return error;
        // Two stored levels have different ids even when one is a copy of the other, so the id is
        // made equal before the comparison. Both are local copies, and nothing is saved.
        l1.id = l2.id;
        if (!(l1 == l2)) return x + " and " + y + " differ";
        return {};
    }});
    bot.Add("play-solution", {"play-solution [SECONDS]",
                              "while the hint replays the level's solution, tap each piece where the hand "
                              "points until the level ends (default 60 s); fails unless it is won", 0, 1,
                              [](Bot& b, auto& a) -> std::string {
        float seconds = 60;
        if (!a.empty())
            if (std::string e = ParseSeconds(a[0], seconds); !e.empty()) return e;
        auto game = [] {
            ProcedureMachine* p = ServiceHub::Procedure();
            return p ? dynamic_cast<GameProcedure*>(p->Current()) : nullptr;
        };
        if (!b.WaitUntil([&] { GameProcedure* g = game(); return g && g->IsLoadedLevel() && g->HUD(); }, 10))
            return "no level is on screen";
        // Without a running replay there is no hand to follow, and the loop below would send no
        // tap at all until the time ran out.
        if (!dynamic_cast<HintProcedure*>(game())) return "no hint replay is running (tap the hint button first)";
        // tappedStep is the step that already got its tap, with -1 for none yet. waitedFrames
        // counts the frames in a row in which the hand has waited at a step not tapped so far.
        int taps = 0, tappedStep = -1, waitedFrames = 0;
        bool over = b.WaitUntil([&] {
            GameProcedure* g = game();
            if (!g) return true;  // the level ended and the result took over
            auto* hint = dynamic_cast<HintProcedure*>(g);
            Vec3 world;
            Camera* cam = b.App().GetEngine().GetRender().MainCamera();
            // One tap per step, a moment after the hand came (as a finger follows it): the hand waits at a
            // step until its piece is gone.
            waitedFrames = hint && hint->Waiting() && hint->CurStepIndex() != tappedStep ? waitedFrames + 1 : 0;
            // The count grows by one per frame, so the tap comes in the 13th frame of waiting at
            // the earliest. If there is no camera or no target at that moment, the count goes on
            // and the tap is tried again in the next frame.
            if (waitedFrames > 12 && cam && hint->CurrentTargetPosition(world)) {
                // Marking the step sets the count back to 0 from the next frame on, so a piece
                // that takes a while to go is not tapped a second time.
                tappedStep = hint->CurStepIndex();
                Vec3 s = cam->WorldToScreen(world);
                b.Tap({s.x, s.y});
                ++taps;
            }
            // Ends the wait as soon as the game is over, even while the game procedure is still
            // the current one.
            return g->IsGameOver();
        }, seconds);
        if (!over) return "the level did not end within " + std::to_string(seconds) + " s";
        // The end is reported as the result takes over.
        b.WaitUntil([] {
            ProcedureMachine* p = ServiceHub::Procedure();
            return p && std::string_view(p->CurrentName()) == "CustomLevelOverProcedure";
        }, 10);
        // Read only after the wait above, since before the end is reported this could still be the
        // result of an earlier level. Only won decides the command; the taps and stars are printed
        // for information.
        const CustomLevelResult& r = CustomLevelPlay::Last();
        std::printf("the solution played: %d taps, %s, %d stars\n", taps, r.won ? "won" : "lost", r.stars);
        return r.won ? std::string() : "the solution did not win";
    }});
    bot.Add("mylevels-answer", {"mylevels-answer ok|refused [TEXT]",
                                "check the last answer of My levels (and that it contains TEXT)", 1, 2,
                                [](Bot&, auto& a) -> std::string {
        const FlowAnswer& r = Flow().LastAnswer();
        // Fails when the expected and the actual outcome differ, and returns the message, so the
        // script's output shows why the flow decided as it did.
        if ((a[0] == "ok") != r.ok) return "the last answer was " + std::string(r.ok ? "ok" : "refused") + ": " + r.message;
        // The text may stand anywhere in the message, and it must match in upper and lower case.
        if (a.size() > 1 && r.message.find(a[1]) == std::string::npos)
            return "the last answer \"" + r.message + "\" does not say \"" + a[1] + "\"";
        return {};
    }});
}

}  // namespace ww::bot
