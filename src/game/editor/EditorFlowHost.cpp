/*
 * Connects the editor to the player's level list. Install registers an opener that starts or
 * resumes the shared EditorSession with a new EditorFlowHost; from then on the session reports
 * edits to that host. The host keeps no state of its own: each call receives the level and hands
 * it to EditorFlow, and failures come back as a text that is logged or shown. Leave stores the
 * level and then asks for the menu scene.
 */
#include "editor/EditorFlowHost.h"

#include <cmath>
#include <memory>

#include "app/ChangeSceneProcedure.h"
#include "app/ServiceHub.h"
#include "editor/EditorSession.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "framework/ProcedureMachine.h"
#include "level/CustomLevelPlay.h"
#include "menu/MainMenuProcedure.h"
#include "mylevels/EditorFlow.h"

namespace ww {

namespace {

std::string Say(std::string_view key) { return EditorText(key); }
void Tip(const std::string& words) { EditorTip(words); }

// Rounds to tenths before printing, halves away from zero: 12.25 becomes 123 tenths and prints as
// 12.3.
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::round(s * 10) / 10);
    return buf;
}

}  // namespace

void EditorFlowHost::Install() {
    EditorFlow::SetOpener([](const EditorOpening& opening, std::string& error) {
        EditorSession& session = EditorSession::Get();
        if (!session.Open(opening.level, opening.returning, std::make_shared<EditorFlowHost>(), error)) return false;
        // A test that was not played gives an empty text, which also replaces any notice left from
        // before.
        if (opening.test) session.notice = OutcomeText(*opening.test);
        // A new level is stored with the pieces it starts with at once, so its file is a whole level even
        // if the game stops before the first change.
        if (opening.level.prefab.find_first_not_of(" \t\r\n") == std::string::npos) session.Host().Changed(session.Level());
        return true;
    });
}

std::string EditorFlowHost::OutcomeText(const TestOutcome& outcome) {
    if (!outcome.played) return {};
    if (!outcome.won) return Say("Editor.TestLost");
    std::string line = Format(Say("Editor.TestWon"), outcome.stars, Seconds(outcome.seconds));
    if (outcome.recorded) line += " " + Say("Editor.TestRecorded");
    return line;
}

// Runs after each edit, so a failed save goes to the log and not to a dialog, unlike Save below.
// The parameter is const; EditorFlow::Save works on a copy.
void EditorFlowHost::Changed(const CustomLevel& level) {
    CustomLevel saved = level;
    std::string error;
    if (!EditorFlow::Save(saved, error))
        if (FrameworkLog* log = ServiceHub::Log()) log->Error("editor: the level {0} was not saved: {1}", level.id, error);
}

void EditorFlowHost::TestPlay(const CustomLevel& level) {
    std::string error;
    if (!EditorFlow::TestPlay(level, error)) Tip(error);
}

void EditorFlowHost::Save(const CustomLevel& level) {
    CustomLevel saved = level;
    std::string error;
    Tip(EditorFlow::Save(saved, error) ? Say("Editor.Saved") : Say("Editor.SaveFailed") + "\n" + error);
}

// Check and Share open the same screen; only the flag differs, true for the check.
void EditorFlowHost::Check(const CustomLevel& level) {
    std::string error;
    if (!EditorFlow::OpenShare(level, true, error)) Tip(error);
}

void EditorFlowHost::Share(const CustomLevel& level) {
    std::string error;
    if (!EditorFlow::OpenShare(level, false, error)) Tip(error);
}

void EditorFlowHost::Leave(const CustomLevel& level) {
    // The level is stored first, so it is kept even when there is no framework to change the scene
    // with.
    Changed(level);
    Framework* fw = ServiceHub::GetFramework();
    if (!fw) return;
    // Back to the player's level list on the menu.
    ProcedureMachine& procedures = fw->GetProcedure();
    // Both strings are set before the procedure changes, so they are in place when the next
    // procedures start.
    procedures.SetString(MainMenuProcedure::IntentKey, CustomLevelPlay::ReturnIntent(CustomLevelOrigin::MyLevels));
    procedures.SetString("NextScene", ChangeSceneProcedure::MenuScene);
    procedures.ChangeProcedure<ChangeSceneProcedure>();
}

}  // namespace ww
