/*
 * Drives a complete GameApp frame by frame, without a player, to find which sub levels have their
 * level asset and to play one of them to its end. Both entry points start their own GameApp and
 * step it to the main menu before they touch the table or the procedure machine. ReplayLevel then
 * hands the level over through the machine's values, changes scene, waits for the load and steps
 * until the attempt stops. All waiting goes through RunUntil, whose conditions look at the current
 * procedure between frames.
 */
#include "LevelReplay.h"

#include "app/ChangeSceneProcedure.h"
#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/SubLevelTable.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RenderSystem.h"
#include "framework/DataTableService.h"
#include "framework/ProcedureMachine.h"
#include "framework/ResourceService.h"
#include "level/GameProcedure.h"
#include "level/HintProcedure.h"
#include "level/LevelConfigs.h"
#include "shell/GameApp.h"

namespace ww {

namespace {

ProcedureMachine* Procedures() { return ServiceHub::Procedure(); }

// Seconds are summed frame lengths, not wall clock: 10 seconds at a dt of 1/60 is about 600 steps,
// however fast they run. dt must be above zero or the limit is never reached. The condition is
// tested before each step and once more after the last, so success on the final frame still
// counts.
template <class Pred>
bool RunUntil(GameApp& app, float dt, double seconds, Pred pred) {
    for (double t = 0; t < seconds; t += dt) {
        if (pred()) return true;
        app.Step(dt);
        app.GetEngine().GetInput().BeginFrame();
    }
    return pred();
}

bool ToMenu(GameApp& app, float dt) {
    return RunUntil(app, dt, 30, [] {
        ProcedureMachine* p = Procedures();
        return p && p->CurrentName() == "MainMenuProcedure";
    });
}

}  // namespace

// An empty list has two meanings: with error set the check could not be made, without it no row
// has an asset.
std::vector<int> LevelsWithAssets(const AppOptions& options, std::string& error) {
    std::vector<int> ids;
    GameApp app(options);
    if (!app.Start() || !ToMenu(app, 1.0f / 60)) {
        error = "the game did not start";
        return ids;
    }
    const auto* table = ServiceHub::DataTable()->GetDataTable<SubLevelTable>();
    ResourceService* resources = ServiceHub::Resource();
    if (!table || !resources) {
        error = "SubLevelTable is not loaded";
        return ids;
    }
    for (const SubLevelTable* row : table->GetAllDataRows())
        if (resources->HasAsset(PathUtil::GetEntityPath("Levels/" + row->SceneName()))) ids.push_back(row->Id());
    return ids;
}

LevelReplayResult ReplayLevel(int subLevelId, const LevelReplayOptions& options) {
    LevelReplayResult out;
    const float dt = options.frameTime;
    GameApp app(options.app);
    bool started = app.Start();
    app.GetEngine().GetLog().SetStderr(true, LogLevel::Warning);
    if (!started || !ToMenu(app, dt)) {
        out.error = "the game did not start";
        return out;
    }
    ProcedureMachine* p = Procedures();
    // The values go in before the procedure change, so they are already there when
    // ChangeSceneProcedure runs.
    p->SetInt(Const::SelectMainLvId, 0);
    p->SetInt(Const::SelectSubLvId, subLevelId);
    p->SetString("NextScene", "Game");
    p->ChangeProcedure<ChangeSceneProcedure>();
    if (!RunUntil(app, dt, 10, [&] { return Procedures()->CurrentName() == "GameProcedure"; })) {
        out.error = "the game scene did not load";
        return out;
    }
    if (options.useHint) {
        // Straight into the replay, before the plain attempt builds anything.
        Procedures()->Get<GameProcedure>()->EnterHintProcedure();
    }
    auto* game = dynamic_cast<GameProcedure*>(Procedures()->Current());
    // The same object seen as a hint replay; null in a plain attempt, which is how the code below
    // tells the two apart.
    auto* hint = dynamic_cast<HintProcedure*>(game);
    // Leaving the procedure also ends the wait, so a failed load does not use up the 10 seconds.
    // The second test of Current() then tells that case from a finished load.
    if (!RunUntil(app, dt, 10, [&] {
            return Procedures()->Current() != game || (game->IsLoadedLevel() && game->HUD() && game->HintStepLoadOver());
        }) ||
        Procedures()->Current() != game) {
        out.error = "the level did not load (see the log)";
        return out;
    }
    if (hint) {
        out.hintSteps = static_cast<int>(hint->Steps().size());
        if (out.hintSteps == 0) {
            out.error = "the hint file is missing, broken or has no steps";
            return out;
        }
    }
    out.ran = true;
    // Measured on the level clock: a countdown of 60 with the default 5 extra seconds gives up
    // once the clock passes 65.
    const double limit = game->CountdownLength() + options.extraSeconds;
    Camera* camera = app.GetEngine().GetRender().MainCamera();
    // The huge time limit leaves the ending to the condition: procedure left, game over, level
    // gone or clock past the limit. Only game over fills in the outcome; giving up leaves error
    // empty, with won and timedOut false.
    bool ended = RunUntil(app, dt, 1e9, [&] {
        if (Procedures()->Current() != game) return true;
        LevelConfigs* level = game->Level();
        if (game->IsGameOver()) {
            out.won = game->IsWon();
            out.timedOut = game->IsTimedOut();
            out.stars = game->StarCount();
            out.seconds = game->CountdownLength() - game->CountdownLeft();
            out.levelClock = level ? level->RealTime() : 0;
            return true;
        }
        if (!level || level->RealTime() > limit) return true;
        if (hint && hint->Waiting() && camera) {
            Vec3 world;
            // Copied before the click, so the recorded name is that of the step being tapped even
            // if the click moves the hint on.
            std::string name = hint->CurrentStep() ? hint->CurrentStep()->name : std::string();
            if (hint->CurrentTargetPosition(world)) {
                Vec3 s = camera->WorldToScreen(world);
                if (hint->ClickTarget({s.x, s.y})) out.tapped.push_back(name);
            }
        }
        return false;
    });
    if (!ended) out.error = "the replay did not end";
    LevelConfigs* level = game->Level();
    if (!game->IsGameOver() && level) out.levelClock = level->RealTime();
    return out;
}

}  // namespace ww
