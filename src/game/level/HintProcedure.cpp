#include "level/HintProcedure.h"

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/BaseService.h"
#include "framework/EntityService.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"
#include "level/GameUIForm.h"
#include "level/LevelConfigs.h"
#include "level/mechanisms/PhysicsTarget.h"
#include "player/UserDataComponent.h"

namespace ww {

namespace {

// Null while there is no framework; Tolerance then uses a fixed value and UpdateCtrl does nothing.
Engine* TheEngine() {
    Framework* fw = ServiceHub::GetFramework();
    return fw ? &fw->GetEngine() : nullptr;
}

}  // namespace

void HintProcedure::InitIsHintProcedure() {
    m_isHintProcedure = true;
    hintStepLoadOver = false;
}

void HintProcedure::LoadLevel(int curLvId) {
    GameProcedure::LoadLevel(curLvId);
    if (BaseService* base = ServiceHub::Base(); base && base->IsGamePaused()) base->ResumeGame();
    curStepIndex = 0;
    stepOver = false;
    m_waiting = false;
    m_pausedByReplay = false;
    m_steps.clear();
    // Until the file is in, the level waits (the base update does nothing).
    hintStepLoadOver = false;
    if (m_custom) {
        // A custom level carries its solution: no file to wait for.
        uint64_t request = ++m_request;
        UseSteps(m_custom->solution, LevelName() + " (its solution)", request);
        return;
    }
    ResourceService* resources = ServiceHub::Resource();
    if (!resources) {
        LoadHintStepFailure("no resource service", 0);
        return;
    }
    uint64_t request = ++m_request;
    std::string name = "LevelHintStep/lv_" + std::to_string(curLvId);
    resources->LoadText(
        PathUtil::GetConfigPath(name),
        [this, request](const std::string&, std::string text, float, const std::any&) {
            LoadHintStepSuccess(text, request);
        },
        [this, request](const std::string& asset, LoadStatus status, const std::string& error, const std::any&) {
            LoadHintStepFailure(asset + ": " + LoadStatusName(status) + " " + error, request);
        });
}

void HintProcedure::LoadHintStepSuccess(const std::string& text, uint64_t request) {
    if (request != m_request || !m_active) return;
    auto steps = HintStep::FromJson(text);
    std::string file = PathUtil::GetConfigPath("LevelHintStep/lv_" + std::to_string(m_curLvId));
    if (!steps) {
        LoadHintStepFailure(file + ": the hint file of level " + std::to_string(m_curLvId) + " is not a list of steps",
                            request);
        return;
    }
    UseSteps(std::move(*steps), file, request);
}

void HintProcedure::UseSteps(std::vector<HintStep> steps, const std::string& where, uint64_t request) {
    if (request != m_request || !m_active) return;
    // A step that can never come (before 0, after the countdown, before the one ahead of it) would hold
    // the level still for ever, waiting for it.
    if (std::string why; !HintStep::CheckReplay(steps, CountdownLength(), where, why)) {
        LoadHintStepFailure(why, request);
        return;
    }
    m_steps = std::move(steps);
    m_paidWithHint = false;
    hintStepLoadOver = true;
    stepOver = static_cast<int>(m_steps.size()) - 1 < curStepIndex;
}

// Sets both flags that free the level: hintStepLoadOver ends the wait for the file, and stepOver
// turns taps into ordinary touches. The paid mark is cleared before the token is added, so one
// payment is returned once.
void HintProcedure::LoadHintStepFailure(const std::string& error, uint64_t request) {
    if (request != m_request || !m_active) return;
    // The level plays on without a replay rather than locking up.
    if (FrameworkLog* log = ServiceHub::Log()) log->Error("hint replay: {0}; playing on without it", error);
    if (m_paidWithHint) {
        // A replay that cannot run costs nothing.
        m_paidWithHint = false;
        if (UserDataComponent* user = ServiceHub::UserData()) user->AddHint(1);
    }
    m_steps.clear();
    hintStepLoadOver = true;
    stepOver = true;
}

void HintProcedure::EndReplay(const std::string& why) {
    if (FrameworkLog* log = ServiceHub::Log()) log->Warning("hint replay of {0} ends: {1}", LevelName(), why);
    stepOver = true;
    m_waiting = false;
    HideHintHand();
    if (m_pausedByReplay) {
        m_pausedByReplay = false;
        if (BaseService* base = ServiceHub::Base(); base && base->IsGamePaused()) base->ResumeGame();
    }
}

// Null means there is no tap to wait for: no steps are loaded, the last one is done, or the replay
// was ended. The pointer refers into m_steps and is valid only until that list changes.
const HintStep* HintProcedure::CurrentStep() const {
    if (stepOver || curStepIndex < 0 || curStepIndex >= static_cast<int>(m_steps.size())) return nullptr;
    return &m_steps[curStepIndex];
}

// Half a physics step absorbs rounding in the level clock. With steps of 0.02 s, a tap recorded at
// 1.50 counts as reached from 1.49, so a clock at 1.4999 does not let physics run one step too
// far.
double HintProcedure::Tolerance() const {
    Engine* engine = TheEngine();
    return engine ? engine->GetTime().FixedDeltaTime() * 0.5 : 0.01;
}

bool HintProcedure::ReachedStep() const {
    const HintStep* step = CurrentStep();
    LevelConfigs* level = Level();
    return step && level && level->RealTime() >= step->time - Tolerance();
}

// The base gate comes first, so the time limit holds in a replay too. After game over the recorded
// moment no longer stops physics.
bool HintProcedure::AllowPhysicsStep() const {
    if (!GameProcedure::AllowPhysicsStep()) return false;
    // Stop in the step that reaches the recorded moment; the tap is then made in that very situation.
    return m_gameOver || !hintStepLoadOver || !ReachedStep();
}

void HintProcedure::UpdateCtrl() {
    BaseService* base = ServiceHub::Base();
    Engine* engine = TheEngine();
    if (!engine) return;
    if (m_waiting && base && !base->IsGamePaused()) {
        // Something else (a dialog closing) resumed the game: the replay's own pause holds.
        base->PauseGame();
        m_pausedByReplay = true;
    }
    // Taps are read only while the hand waits or after the replay; between recorded moments they
    // are ignored, so the player cannot disturb the recorded course. A tap over UI is left to the
    // UI.
    if (stepOver || m_waiting) {
        Input& input = engine->GetInput();
        if (input.PointerUp() && !ServiceHub::IsPointerOverUIObject(input.PointerPosition()))
            ClickTarget(input.PointerPosition());
        return;
    }
    if (ReachedStep()) {
        Vec3 pos;
        if (!CurrentTargetPosition(pos)) {
            // The recorded target is gone: the replay cannot go on, but the level can.
            EndReplay("step " + std::to_string(curStepIndex) + " names " + CurrentStep()->name +
                      ", which is not in the level");
            return;
        }
        // Set even if the game is already paused by something else. In that case m_pausedByReplay
        // stays false, and the check at the top makes the replay's own pause when the other one
        // ends.
        m_waiting = true;
        ShowHintHand();
        if (base && !base->IsGamePaused()) {
            base->PauseGame();
            m_pausedByReplay = true;
        }
    }
}

// Looks up the recorded path below the level root and reads the position at that moment, since the
// target may have moved. A node being destroyed counts as gone, and out is written only on
// success.
bool HintProcedure::CurrentTargetPosition(Vec3& out) const {
    const HintStep* step = CurrentStep();
    LevelConfigs* level = Level();
    if (!step || !level) return false;
    Node* node = level->GetNode()->Find(step->name);
    if (!node || node->IsDestroying()) return false;
    out = node->GetTransform().Position();
    return true;
}

void HintProcedure::ShowHintHand() {
    EntityService* entity = ServiceHub::Entity();
    if (!entity || !entity->HasEntity(m_levelEntityId)) return;
    Vec3 pos;
    if (!CurrentTargetPosition(pos)) return;
    if (GameUIForm* hud = HUD()) hud->ShowHintHand(pos);
}

void HintProcedure::HideHintHand() {
    if (GameUIForm* hud = HUD()) hud->HideHintHand();
}

// Returns true only when a recorded step was carried out; an ordinary touch after the replay
// returns false. The front target decides whether the tap counts at all: if it is not removable,
// nothing beneath it is tried.
bool HintProcedure::ClickTarget(Vec2 screenPos) {
    std::vector<PhysicsTarget*> under = TargetsAt(screenPos);
    PhysicsTarget* first = under.empty() ? nullptr : under.front();
    if (!first || !first->touchDestroy) return false;
    StartCountdown();
    const HintStep* step = CurrentStep();
    if (!step) {
        // The replay is over (or never had steps): play goes on as in a plain attempt.
        if (stepOver) first->OnTouchDown();
        return false;
    }
    // The hand points at a pivot another target's collider may cover: the recorded one among those under
    // the finger is the one touched.
    PhysicsTarget* chosen = nullptr;
    // The comparison uses the full path below the level root, so targets with the same node name
    // under different parents are told apart.
    for (PhysicsTarget* t : under)
        if (t->touchDestroy && GetNodePath(t->GetNode()) == step->name) {
            chosen = t;
            break;
        }
    if (!chosen) return false;
    // The touch is made while the game is still paused, so the target is removed in the situation
    // where physics stopped, before time moves on.
    chosen->OnTouchDown();
    ++curStepIndex;
    m_waiting = false;
    HideHintHand();
    if (BaseService* base = ServiceHub::Base(); base && base->IsGamePaused()) base->ResumeGame();
    m_pausedByReplay = false;
    // After the third of three taps curStepIndex is 3, and 2 < 3 ends the replay; after the
    // second, 2 < 2 keeps it going.
    stepOver = static_cast<int>(m_steps.size()) - 1 < curStepIndex;
    return true;
}

void HintProcedure::OnLeave(ProcedureOwner& owner, bool isShutdown) {
    // Makes the number of any open load outdated, so an answer that comes after leaving is
    // ignored.
    ++m_request;
    // The pause belongs to the whole game, not to this procedure, and would otherwise carry over
    // into the next one.
    if (m_pausedByReplay) {
        m_pausedByReplay = false;
        if (BaseService* base = ServiceHub::Base(); base && base->IsGamePaused()) base->ResumeGame();
    }
    m_waiting = false;
    m_paidWithHint = false;
    GameProcedure::OnLeave(owner, isShutdown);
}

}  // namespace ww
