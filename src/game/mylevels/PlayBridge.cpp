/*
 * Starts one of the player's levels through CustomLevelPlay and sorts the result by origin: a list
 * play may record stars, any other origin reports a test outcome to EditorFlow.
 */
#include "mylevels/PlayBridge.h"

#include <memory>

#include "app/ServiceHub.h"
#include "framework/FrameworkLog.h"
#include "framework/ProcedureMachine.h"
#include "level/GameProcedure.h"
#include "mylevels/EditorFlow.h"
#include "mylevels/MyLevelsData.h"

namespace ww::PlayBridge {

namespace {

// The removal taps of the attempt that just ended (the game procedure is still the current one when the
// end is reported).
std::vector<HintStep> AttemptTaps() {
    ProcedureMachine* p = ServiceHub::Procedure();
    // Null when another procedure is current; the taps then come back empty.
    auto* game = p ? dynamic_cast<GameProcedure*>(p->Current()) : nullptr;
    return game ? game->RecordedSteps() : std::vector<HintStep>{};
}

void Ended(const CustomLevel& level, CustomLevelOrigin origin, const CustomLevelResult& r) {
    // An attempt that ended in an error reports nothing, neither stars nor a test outcome.
    if (!r.error.empty()) return;
    if (origin == CustomLevelOrigin::MyLevels) {
        if (r.won && !r.hinted) MyLevelsData::RecordStars(level.id, r.stars);
        return;
    }
    TestOutcome outcome;
    outcome.played = true;
    outcome.won = r.won;
    outcome.stars = r.stars;
    outcome.seconds = r.seconds;
    outcome.replayed = r.hinted;
    outcome.taps = AttemptTaps();
    EditorFlow::TestEnded(level, outcome);
}

}  // namespace

bool Play(const CustomLevel& level, CustomLevelOrigin origin, std::string& error) {
    // The callback shares this copy, so the caller's level may change or go away before the
    // attempt ends.
    auto held = std::make_shared<const CustomLevel>(level);
    return CustomLevelPlay::Start(
        held, origin, [held, origin](const CustomLevelResult& r) { Ended(*held, origin, r); }, error);
}

}  // namespace ww::PlayBridge
