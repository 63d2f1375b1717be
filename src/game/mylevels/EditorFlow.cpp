#include "mylevels/EditorFlow.h"

#include <nlohmann/json.hpp>

#include "app/ServiceHub.h"
#include "framework/FrameworkLog.h"
#include "mylevels/MyLevelsData.h"
#include "mylevels/MyLevelsFlow.h"
#include "framework/ProcedureMachine.h"
#include "level/CustomLevelPlay.h"
#include "level/GameProcedure.h"

namespace ww::EditorFlow {

namespace {

struct State {
    Opener opener;
    std::optional<TestOutcome> last;
    std::string testedId;
    bool awaitingReturn = false;
};

State& S() {
    static State s;
    return s;
}

// The object at a path ("Catapult/Latch") below a prefab object, by its children's names.
bool HasPath(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* at = &root;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto children = at->find("children");
        if (children == at->end() || !children->is_array()) return false;
        const nlohmann::json* next = nullptr;
        for (const nlohmann::json& c : *children)
            if (c.is_object() && c.value("name", std::string()) == name) next = &c;
        if (!next) return false;
        at = next;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
    return false;
}

// The removal taps of the attempt that just ended (the game procedure is still the current one when the
// end is reported).
std::vector<HintStep> AttemptTaps() {
    ProcedureMachine* p = ServiceHub::Procedure();
    auto* game = p ? dynamic_cast<GameProcedure*>(p->Current()) : nullptr;
    return game ? game->RecordedSteps() : std::vector<HintStep>{};
}

}  // namespace

void SetOpener(Opener opener) { S().opener = std::move(opener); }
bool HasEditor() { return static_cast<bool>(S().opener); }

bool OpenEditor(const EditorOpening& opening, std::string& error) {
    if (!S().opener) {
        error = "the editor is not in this game";
        return false;
    }
    return S().opener(opening, error);
}

bool SolutionFits(const std::string& prefab, const std::vector<HintStep>& solution) {
    nlohmann::json root = nlohmann::json::parse(prefab, nullptr, false);
    if (!root.is_object()) return false;
    for (const HintStep& s : solution)
        if (!HasPath(root, s.name)) return false;
    return true;
}

bool Save(CustomLevel& level, std::string& error) {
    CustomLevel stored;
    std::string ignored;
    if (!level.id.empty() && MyLevelsData::Load(level.id, stored, ignored)) {
        // The editor does not edit the solution: the recorded one stays while its pieces are there.
        level.solution = SolutionFits(level.prefab, stored.solution) ? stored.solution : std::vector<HintStep>{};
        level.title = stored.title;
    }
    return MyLevelsData::Save(level, error);
}

bool TestPlay(const CustomLevel& level, std::string& error) {
    CustomLevel saved = level;
    if (!Save(saved, error)) return false;
    S().testedId = saved.id;
    S().awaitingReturn = true;
    S().last.reset();
    auto held = std::make_shared<const CustomLevel>(saved);
    auto ended = [held](const CustomLevelResult& r) {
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
        S().awaitingReturn = false;
        return false;
    }
    return true;
}

void TestEnded(const CustomLevel& level, TestOutcome outcome) {
    if (outcome.won && !outcome.replayed && !outcome.taps.empty()) {
        CustomLevel stored;
        std::string error;
        if (MyLevelsData::Load(level.id, stored, error)) {
            stored.solution = outcome.taps;
            outcome.recorded = MyLevelsData::Save(stored, error);
        }
        if (FrameworkLog* log = ServiceHub::Log()) {
            if (outcome.recorded) log->Info("My levels: the test's {0} taps are the solution of {1}", outcome.taps.size(), level.id);
            else log->Error("My levels: the solution of {0} was not saved: {1}", level.id, error);
        }
    }
    S().last = std::move(outcome);
}

bool ReturnFromTest(std::string& error) {
    if (!S().awaitingReturn) return false;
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
