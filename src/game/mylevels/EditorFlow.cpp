/*
 * Connects the level editor with saving, test play, sharing and the way back to the menu. FlowHost
 * receives the editor's requests and passes them to the functions below, which store a level
 * before they play or share it. A test goes from TestPlay through the game to TestEnded, which may
 * record the winning taps as the level's solution, and ReturnFromTest then reopens the editor with
 * a notice. The static State carries the tested id and outcome across that trip.
 */
#include "mylevels/EditorFlow.h"

#include <nlohmann/json.hpp>

#include "app/ChangeSceneProcedure.h"
#include "app/ServiceHub.h"
#include "editor/EditorHost.h"
#include "editor/EditorSession.h"
#include "framework/TextFormat.h"
#include "framework/UIService.h"
#include "menu/MenuKit.h"
#include "ui/UIExtension.h"
#include "framework/FrameworkLog.h"
#include "mylevels/MyLevelsData.h"
#include "mylevels/MyLevelsFlow.h"
#include "framework/ProcedureMachine.h"
#include "level/CustomLevelPlay.h"
#include "level/GameProcedure.h"

namespace ww::EditorFlow {

namespace {

// awaitingReturn is set only between the start of a test and the return to the editor; testedId
// names the stored level to reopen, and last stays empty until a result without an error arrives.
struct State {
    std::optional<TestOutcome> last;
    std::string testedId;
    bool awaitingReturn = false;
};

State& S() {
    static State s;
    return s;
}

// Whether the level root has a top-level object of that name: the piece a path ("Catapult/Latch") starts
// at. What lies below it may come from the mechanism's own prefab file, which the level file checks.
bool HasPiece(const nlohmann::json& root, const std::string& path) {
    // "Catapult/Latch" is cut to "Catapult"; a path without a slash is used whole.
    std::string name = path.substr(0, path.find('/'));
    auto children = root.find("children");
    if (name.empty() || children == root.end() || !children->is_array()) return false;
    for (const nlohmann::json& c : *children)
        if (c.is_object() && c.value("name", std::string()) == name) return true;
    return false;
}

// The removal taps of the attempt that just ended (the game procedure is still the current one when the
// end is reported).
std::vector<HintStep> AttemptTaps() {
    ProcedureMachine* p = ServiceHub::Procedure();
    // If another procedure is current, the cast gives null and the taps are empty, which TestEnded
    // treats as nothing to record.
    auto* game = p ? dynamic_cast<GameProcedure*>(p->Current()) : nullptr;
    return game ? game->RecordedSteps() : std::vector<HintStep>{};
}

void Tip(const std::string& text) {
    if (UIService* ui = ServiceHub::UI()) UIExtension::ShowTipsDialog(*ui, text);
}

// What the editor's buttons do beyond the editor itself.
class FlowHost : public EditorHost {
public:
    // A reported change is written at once, just like an explicit save.
    void Changed(const CustomLevel& level) override { Keep(level); }
    void Save(const CustomLevel& level) override { Keep(level); }
    void TestPlay(const CustomLevel& level) override {
        std::string error;
        // The namespace has to be named, because the member function of the same name hides the
        // free one.
        if (!EditorFlow::TestPlay(level, error)) Tip(error);
    }
    void Check(const CustomLevel& level) override {
        std::string error;
        if (!OpenShare(level, true, error)) Tip(error);
    }
    void Share(const CustomLevel& level) override {
        std::string error;
        if (!OpenShare(level, false, error)) Tip(error);
    }
    void Leave(const CustomLevel& level) override { EditorFlow::Leave(level); }

private:
    static void Keep(const CustomLevel& level) {
        // Save may rewrite the title and solution, so it works on a copy and the editor's level
        // stays untouched.
        CustomLevel saved = level;
        std::string error;
        if (!EditorFlow::Save(saved, error)) {
            if (FrameworkLog* log = ServiceHub::Log()) log->Error("My levels: {0} was not saved: {1}", level.id, error);
            Tip(Format(MenuKit::Localized("MyLevels.SaveFailed"), error));
        }
    }
};

// The editor's notice for the outcome of its test play.
std::string NoticeOf(const TestOutcome& t) {
    // Order matters: a lost test has no stars to tell of, and a recorded win gets the fuller text
    // with its number of taps.
    if (!t.won) return MenuKit::Localized("MyLevels.TestLost");
    if (t.recorded) return Format(MenuKit::Localized("MyLevels.TestRecorded"), t.stars, t.taps.size());
    return Format(MenuKit::Localized("MyLevels.TestWon"), t.stars);
}

}  // namespace

bool OpenEditor(const EditorOpening& opening, std::string& error) {
    EditorSession& session = EditorSession::Get();
    if (!session.Open(opening.level, opening.returning, std::make_shared<FlowHost>(), error)) return false;
    // Set only once the session has opened, so a failed opening leaves the old notice alone.
    if (opening.test) session.notice = NoticeOf(*opening.test);
    return true;
}

void Leave(const CustomLevel& level) {
    CustomLevel saved = level;
    std::string error;
    // A failed save is logged but does not keep the player in the editor.
    if (!Save(saved, error))
        if (FrameworkLog* log = ServiceHub::Log()) log->Error("My levels: {0} was not saved: {1}", level.id, error);
    MyLevelsFlow::Get().CloseAll();
    if (ProcedureMachine* p = ServiceHub::Procedure()) {
        // The intent and the scene name must be in place before the change, since the next
        // procedure is started by that call.
        p->SetString("Intent", CustomLevelPlay::ReturnIntent(CustomLevelOrigin::MyLevels));
        p->SetString("NextScene", ChangeSceneProcedure::MenuScene);
        p->ChangeProcedure<ChangeSceneProcedure>();
    }
}

// Parsing is told not to throw, so broken text gives a non-object and false. An empty solution
// fits any prefab that is a JSON object; otherwise one missing piece is enough to fail.
bool SolutionFits(const std::string& prefab, const std::vector<HintStep>& solution) {
    nlohmann::json root = nlohmann::json::parse(prefab, nullptr, false);
    if (!root.is_object()) return false;
    for (const HintStep& s : solution)
        if (!HasPiece(root, s.name)) return false;
    return true;
}

bool Save(CustomLevel& level, std::string& error) {
    CustomLevel stored;
    std::string ignored;
    // A new level has no id, and one that cannot be loaded has nothing to keep; both are saved
    // with the title and solution they came with.
    if (!level.id.empty() && MyLevelsData::Load(level.id, stored, ignored)) {
        // The editor does not edit the solution: the recorded one stays while its pieces are there.
        level.solution = SolutionFits(level.prefab, stored.solution) ? stored.solution : std::vector<HintStep>{};
        level.title = stored.title;
    }
    return MyLevelsData::Save(level, error);
}

bool TestPlay(const CustomLevel& level, std::string& error) {
    MyLevelsFlow::Get().CloseAll();
    CustomLevel saved = level;
    if (!Save(saved, error)) return false;
    S().testedId = saved.id;
    // State is set before Start, so that an early result is not wiped by the reset below.
    S().awaitingReturn = true;
    S().last.reset();
    // The callback shares ownership of this copy, so the level outlives this function for as long
    // as the test needs it.
    auto held = std::make_shared<const CustomLevel>(saved);
    auto ended = [held](const CustomLevelResult& r) {
        // A test that ended in an error leaves no outcome, and the editor reopens without a
        // notice.
        if (!r.error.empty()) return;
        TestOutcome outcome;
        outcome.played = true;
        outcome.won = r.won;
        outcome.stars = r.stars;
        outcome.seconds = r.seconds;
        outcome.replayed = r.hinted;
        outcome.taps = AttemptTaps();
        TestEnded(*held, std::move(outcome));
    };
    if (!CustomLevelPlay::Start(held, CustomLevelOrigin::EditorTest, ended, error)) {
        // The test never began, so ReturnFromTest must not reopen the editor for it.
        S().awaitingReturn = false;
        return false;
    }
    return true;
}

void TestEnded(const CustomLevel& level, TestOutcome outcome) {
    // A win after a hint is not the player's own solution, and one without taps has nothing to
    // record.
    if (outcome.won && !outcome.replayed && !outcome.taps.empty()) {
        CustomLevel stored;
        std::string error;
        if (MyLevelsData::Load(level.id, stored, error)) {
            stored.solution = outcome.taps;
            // Goes straight to MyLevelsData: Save in this namespace would put the previously
            // stored solution back over the new one.
            outcome.recorded = MyLevelsData::Save(stored, error);
        }
        if (FrameworkLog* log = ServiceHub::Log()) {
            if (outcome.recorded) log->Info("My levels: the test's {0} taps are the solution of {1}", outcome.taps.size(), level.id);
            else log->Error("My levels: the solution of {0} was not saved: {1}", level.id, error);
        }
    }
    // Moved last, because the log lines above still read the taps.
    S().last = std::move(outcome);
}

bool ReturnFromTest(std::string& error) {
    if (!S().awaitingReturn) return false;
    // Cleared before loading, so a level that fails to load is not tried again. False with error
    // untouched means no test was waiting.
    S().awaitingReturn = false;
    EditorOpening opening;
    if (!MyLevelsData::Load(S().testedId, opening.level, error)) return false;
    opening.returning = true;
    opening.test = S().last;
    return OpenEditor(opening, error);
}

const std::optional<TestOutcome>& LastTest() { return S().last; }
const std::string& TestedId() { return S().testedId; }

bool OpenShare(const CustomLevel& level, bool check, std::string& error) {
    CustomLevel saved = level;
    if (!Save(saved, error)) return false;
    // The share page and the check find the level by id, so it must be stored first. If the check
    // is refused, the page stays open and the caller gets the message.
    MyLevelsFlow::Get().OpenShare(saved.id);
    if (check) {
        FlowAnswer a = MyLevelsFlow::Get().StartCheck(saved.id);
        if (!a.ok) {
            error = a.message;
            return false;
        }
    }
    return true;
}

}  // namespace ww::EditorFlow
