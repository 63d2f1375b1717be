/*
 * Keeps one level, its origin and its end callback in a single shared record, through which the
 * screen that starts a level and the game that plays it reach each other. Start fills the record
 * before asking for the scene change, Report passes the result back through it, and Clear lets go
 * of the level and the callback.
 */
#include "level/CustomLevelPlay.h"

#include "app/ChangeSceneProcedure.h"
#include "app/Const.h"
#include "app/ServiceHub.h"
#include "framework/FrameworkLog.h"
#include "framework/ProcedureMachine.h"

namespace ww {

namespace {

struct Held {
    std::shared_ptr<const CustomLevel> level;
    CustomLevelOrigin origin = CustomLevelOrigin::MyLevels;
    CustomLevelPlay::EndCallback onEnd;
    CustomLevelResult last;
};

Held& State() {
    static Held held;
    return held;
}

}  // namespace

void CustomLevelPlay::Hold(std::shared_ptr<const CustomLevel> level, CustomLevelOrigin origin, EndCallback onEnd) {
    Held& h = State();
    h.level = std::move(level);
    h.origin = origin;
    h.onEnd = std::move(onEnd);
}

// Both checks come before Hold, so a refused start leaves the level and callback held earlier in
// place.
bool CustomLevelPlay::Start(std::shared_ptr<const CustomLevel> level, CustomLevelOrigin origin, EndCallback onEnd,
                            std::string& error) {
    ProcedureMachine* procedures = ServiceHub::Procedure();
    if (!procedures) {
        error = "the game is not running";
        return false;
    }
    if (!level) {
        error = "no level to play";
        return false;
    }
    Hold(std::move(level), origin, std::move(onEnd));
    procedures->SetInt(Const::SelectMainLvId, 0);
    procedures->SetInt(Const::SelectSubLvId, SubLevelId);
    procedures->SetString("NextScene", "Game");
    return procedures->ChangeProcedure<ChangeSceneProcedure>();
}

std::shared_ptr<const CustomLevel> CustomLevelPlay::Current() { return State().level; }
CustomLevelOrigin CustomLevelPlay::Origin() { return State().origin; }

// The origin and the last result stay, so Origin and Last still answer afterwards; the callback is
// dropped without being called.
void CustomLevelPlay::Clear() {
    Held& h = State();
    h.level.reset();
    h.onEnd = nullptr;
}

void CustomLevelPlay::Report(const CustomLevelResult& result) {
    Held& h = State();
    // Stored before the callback runs, so the callback can already read this result through Last.
    h.last = result;
    if (FrameworkLog* log = ServiceHub::Log())
        log->Info("custom level {0} over: {1}, {2} stars in {3} s", result.id, result.won ? "won" : "lost",
                  result.stars, result.seconds);
    // A copy: the callback may start another level, which replaces the held one.
    EndCallback callback = h.onEnd;
    if (callback) callback(result);
}

const CustomLevelResult& CustomLevelPlay::Last() { return State().last; }

const char* CustomLevelPlay::ReturnIntent(CustomLevelOrigin origin) {
    switch (origin) {
        case CustomLevelOrigin::MyLevels: return "MyLevels";
        case CustomLevelOrigin::EditorTest: return "EditorTest";
        case CustomLevelOrigin::Daily: return "Daily";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "";
}

}  // namespace ww
