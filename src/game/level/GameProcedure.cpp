/*
 * Drives one play of a level from loading to handing over its result. OnEnter subscribes to the
 * form and entity events, starts the load and opens the HUD; the two arrive in either order, and
 * OnUpdate idles until both are there. From then on each update runs the clock first, then the
 * taps, then the guide. A win or a time-out only raises m_gameOver and starts a delay, and a later
 * OnUpdate stores the result and changes the procedure. m_attempt ties the whole together: delayed
 * callbacks keep the number they started with and do nothing once a reload or a leave has raised
 * it.
 */
#include "level/GameProcedure.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ads/ADComponent.h"
#include "app/Const.h"
#include "app/EntityExtension.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/GameConfig.h"
#include "data/SubLevelTable.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/RenderSystem.h"
#include "engine/TweenManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/BaseService.h"
#include "framework/ConfigService.h"
#include "framework/DataTableService.h"
#include "framework/EntityService.h"
#include "framework/EventService.h"
#include "framework/Framework.h"
#include "framework/FrameworkEvents.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "framework/UIForm.h"
#include "framework/UIService.h"
#include "level/BaseEntity.h"
#include "results/CustomLevelOverProcedure.h"
#include "level/CustomLevelPlay.h"
#include "level/EntityData.h"
#include "level/GameUIForm.h"
#include "level/HintProcedure.h"
#include "level/LevelConfigs.h"
#include "level/mechanisms/PhysicsTarget.h"
#include "level/mechanisms/Ragdoll.h"
#include "player/UserDataComponent.h"
#include "results/GameOverProcedure.h"
#include "app/ChangeSceneProcedure.h"
#include "ui/BaseDialogParms.h"
#include "ui/BaseUIForm.h"

namespace ww {

namespace {

// Null when there is no framework, so callers check it before each use.
Engine* TheEngine() {
    Framework* fw = ServiceHub::GetFramework();
    return fw ? &fw->GetEngine() : nullptr;
}

FrameworkLog* GameLog() { return ServiceHub::Log(); }

// The first level shows a new player what to tap.
constexpr int GuideLevelId = 1;

}  // namespace

// The limit is tested first, so it wins over the other ranges. With a full-star range of 20 s and
// a limit of 60 s the midpoint is 40: 19.9 s gives 3, exactly 20 s gives 2, exactly 40 s gives 1
// and 60 s gives 0.
int GameProcedure::StarsForElapsed(double elapsed, float fullStarRange, float limitTime) {
    if (elapsed >= limitTime) return 0;
    if (elapsed < fullStarRange) return 3;
    if (elapsed < (static_cast<double>(fullStarRange) + limitTime) / 2) return 2;
    return 1;
}

// Two straight lines that meet at 2/3. With a range of 20 s and a limit of 60 s: 10 s gives 1 -
// 10/60 = 0.83, 20 s gives 0.67, 40 s gives 0.67 - 40/120 = 0.33 and 60 s gives 0. The limit must
// lie above the range, or the second line divides by zero.
float GameProcedure::BarForElapsed(double elapsed, float fullStarRange, float limitTime) {
    double v;
    if (elapsed <= fullStarRange)
        v = 1.0 - elapsed / (fullStarRange * 3.0);
    else
        v = 2.0 / 3.0 - (elapsed - fullStarRange) * 2.0 / ((limitTime - fullStarRange) * 3.0);
    // Keeps a time past the limit at an empty bar instead of a negative value.
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

void GameProcedure::OnInit(ProcedureOwner&) {
    hintSteps.clear();
}

void GameProcedure::OnEnter(ProcedureOwner& owner) {
    // The owner and m_active are set before the load, because BackToMenu leaves the level only
    // when it finds both.
    procedureOwner = &owner;
    m_active = true;
    // Decided before the HUD is asked for, since ShowGameRuntimeUI hands the flag to the form.
    InitIsHintProcedure();
    // Subscribed before anything is shown, so an event raised as early as the show call itself
    // still finds its handler.
    if (EventService* events = ServiceHub::Event()) {
        m_uiFormSub = events->Subscribe<OpenUIFormSuccessEventArgs>(
            [this](const void*, const OpenUIFormSuccessEventArgs& e) { OnOpenUIFormSuccess(e); });
        m_entitySub = events->Subscribe<ShowEntitySuccessEventArgs>(
            [this](const void*, const ShowEntitySuccessEventArgs& e) { ShowEntitySuccess(e); });
        m_entityFailSub = events->Subscribe<ShowEntityFailureEventArgs>(
            [this](const void*, const ShowEntityFailureEventArgs& e) { ShowEntityFailure(e); });
    }
    // The gate captures this procedure, so OnLeave has to take it back.
    if (Engine* engine = TheEngine()) engine->SetStepGate([this] { return AllowPhysicsStep(); });
    m_curLvId = owner.GetInt(Const::SelectSubLvId);
    // Stays null for a sub level; the rest of the class tests m_custom to tell the two kinds of
    // level apart.
    m_custom = m_curLvId == CustomLevelPlay::SubLevelId ? CustomLevelPlay::Current() : nullptr;
    LoadLevel(m_curLvId);
    ShowGameRuntimeUI();
}

void GameProcedure::InitIsHintProcedure() {
    m_isHintProcedure = false;
    hintStepLoadOver = true;
}

void GameProcedure::ShowGameRuntimeUI() {
    UIService* ui = ServiceHub::UI();
    if (!ui) return;
    auto parms = std::make_shared<BaseUIFormParms>(
        [this](BaseUIForm* sender, int index) { OnGameButtonClick(sender, index); }, 0, 0,
        std::any(m_isHintProcedure));
    m_hudSerialId = ui->OpenUIForm(PathUtil::GetUIFormPath(FormName), std::string(Const::UIGroup::UIForm), true,
                                   std::shared_ptr<BaseUIFormParms>(std::move(parms)));
}

// Covers a level that is still loading as well as one already shown. The id is left as it was;
// LoadLevel resets it afterwards.
void GameProcedure::DestroyLevel() {
    EntityService* entity = ServiceHub::Entity();
    if (entity && m_levelEntityId >= 0 && (entity->HasEntity(m_levelEntityId) || entity->IsLoadingEntity(m_levelEntityId)))
        entity->HideEntity(m_levelEntityId);
    lvConfig = nullptr;
}

// Serves both the first load and a retry, so it must bring back every per-attempt value itself. It
// only asks for the level entity; ShowEntitySuccess completes the load when the entity arrives.
void GameProcedure::LoadLevel(int curLvId) {
    // Runs before the id is reset below, because it finds the old level by that id.
    DestroyLevel();
    // Makes the old level's win callback, its exit delay and any pending ad answer stale.
    ++m_attempt;
    m_levelEntityId = -1;
    // With m_isLoadedLevel false OnUpdate does nothing, so neither taps nor the countdown run
    // until the new level has arrived.
    m_startCutdown = m_gameOver = m_exitGameProcedure = m_isLoadedLevel = false;
    m_won = m_timedOut = false;
    m_starCount = 3;
    m_cutdownStart = 0;
    hintSteps.clear();
    // A retry must not inherit the exit of the attempt before it.
    m_exitDelay.Kill();

    const SubLevelTable* row = nullptr;
    if (curLvId == CustomLevelPlay::SubLevelId) {
        if (!m_custom) {
            BackToMenu("no custom level is held to play");
            return;
        }
        m_maxCutdownTime = m_custom->limitTime;
        m_fullStarTimeRange = m_custom->fullStarRange;
        // The level file checks these; a level handed over from elsewhere is held to the same.
        if (!(std::isfinite(m_maxCutdownTime) && std::isfinite(m_fullStarTimeRange) && m_fullStarTimeRange > 0 &&
              m_fullStarTimeRange < m_maxCutdownTime && m_maxCutdownTime <= CustomLevel::MaxLimitTime)) {
            BackToMenu("its countdown (" + std::to_string(m_maxCutdownTime) + " s) and three-star range (" +
                       std::to_string(m_fullStarTimeRange) + " s) cannot be played");
            return;
        }
    } else {
        DataTableService* tables = ServiceHub::DataTable();
        const DataTable<SubLevelTable>* table = tables ? tables->GetDataTable<SubLevelTable>() : nullptr;
        row = table ? table->GetDataRow(curLvId) : nullptr;
        if (!row) {
            BackToMenu("SubLevelTable has no row " + std::to_string(curLvId));
            return;
        }
        m_maxCutdownTime = row->LimitTime();
        m_fullStarTimeRange = row->FullStarRange();
    }
    // The full time stays on show until the first removal tap starts the countdown.
    m_curCutdownTime = m_maxCutdownTime;
    m_cdSpeedArr[0] = 1 / (m_fullStarTimeRange * 3);
    m_cdSpeedArr[1] = 2 / ((m_maxCutdownTime - m_fullStarTimeRange) * 3);

    if (EntityService* entity = ServiceHub::Entity()) {
        auto data = std::make_shared<EntityData>(EntityType::Level);
        const std::string group(Const::EntityGroup::Level);
        if (m_custom) {
            // The id is made and stored before the show call, so the entity handlers can match
            // even an event raised inside that call.
            m_levelEntityId = EntityExtension::GenerateEntityId();
            entity->ShowEntityFromText<BaseEntity>(m_levelEntityId, LevelName(), m_custom->PlayedPrefab(), group,
                                                   std::shared_ptr<EntityData>(data));
        } else {
            m_levelEntityId = EntityExtension::ShowEntity<BaseEntity>(*entity, "Levels/" + row->SceneName(), group,
                                                                      std::shared_ptr<EntityData>(data));
        }
    }
    // On a retry the HUD is already open and is reset here. On the first load the handle is still
    // empty, and InitGameUIForm fills in the same values when the form opens.
    if (GameUIForm* hud = gameUiLogic.Get()) {
        hud->SetCdTime(m_curCutdownTime);
        hud->SetStar(m_starCount);
        // m_starCount is 3 here, so the bar starts at 1, full.
        hud->SetSlider(static_cast<float>(m_starCount / 3));
        hud->HideHintHand();
    }
}

void GameProcedure::BackToMenu(const std::string& why) {
    if (FrameworkLog* log = GameLog()) log->Error("{0} cannot be played ({1}); back to the menu", LevelName(), why);
    // Set even when the procedure is not active, so that no countdown, tap or HUD button acts on a
    // level that cannot be played.
    m_gameOver = true;
    ProcedureOwner* owner = procedureOwner;
    if (!owner || !m_active) return;
    if (m_curLvId == CustomLevelPlay::SubLevelId) {
        // The caller learns of the failure from the error text; the id is empty when no level was
        // held at all.
        CustomLevelResult result;
        result.id = m_custom ? m_custom->id : std::string();
        result.error = why;
        CustomLevelPlay::Report(result);
        BackToCaller();
        return;
    }
    owner->SetString("NextScene", "Menu");
    owner->ChangeProcedure<ChangeSceneProcedure>();
}

void GameProcedure::BackToCaller() {
    ProcedureOwner* owner = procedureOwner;
    if (!owner || !m_active) return;
    // The intent must be set before the procedure changes; it names the screen the menu scene
    // should open for this origin.
    owner->SetString("Intent", CustomLevelPlay::ReturnIntent(CustomLevelPlay::Origin()));
    owner->SetString("NextScene", "Menu");
    owner->ChangeProcedure<ChangeSceneProcedure>();
}

void GameProcedure::ReportCustomResult() {
    if (!m_custom) return;
    CustomLevelResult result;
    result.id = m_custom->id;
    result.won = m_won;
    result.stars = m_won ? m_starCount : 0;
    result.seconds = m_maxCutdownTime - m_curCutdownTime;
    result.hinted = m_isHintProcedure;
    result.steps = hintSteps;
    CustomLevelPlay::Report(result);
}

// Only swaps the record. The level on screen, its times and the recorded steps stay those of the
// old one until LoadLevel runs. A null level is refused as well.
bool GameProcedure::UseCustom(std::shared_ptr<const CustomLevel> level) {
    if (m_curLvId != CustomLevelPlay::SubLevelId || !level) return false;
    m_custom = std::move(level);
    return true;
}

std::string GameProcedure::LevelName() const {
    if (m_curLvId != CustomLevelPlay::SubLevelId) return "level " + std::to_string(m_curLvId);
    return "custom level " + (m_custom ? m_custom->id : std::string("(none)"));
}

void GameProcedure::ShowEntitySuccess(const ShowEntitySuccessEventArgs& e) {
    // The event comes for every entity shown, effects included, and can belong to a level that has
    // since been replaced; only the current level's id passes.
    if (!e.entity || e.entity->Id() != m_levelEntityId) return;
    Node* node = e.entity->GetNode();
    LevelConfigs* level = node ? node->Get<LevelConfigs>() : nullptr;
    if (!level) {
        BackToMenu(e.entity->AssetName() + " has no LevelConfigs on its root");
        return;
    }
    lvConfig = level;
    // The level's physics draws from its own stream, seeded per level so every attempt plays alike.
    // Custom levels share one seed (it only scatters the figure of a time-out).
    const uint64_t seedId = m_custom ? 0 : static_cast<uint64_t>(m_curLvId);
    // Level 5 is seeded with 0x1e7e1005, every custom level with 0x1e7e1000.
    if (Engine* engine = TheEngine()) engine->GetPhysics().SeedRandom(0x1e7e1000u + seedId);
    // The level calls back when it is won. The captured attempt number keeps a win of a replaced
    // level from ending the new one.
    level->InitData([this, attempt = m_attempt] {
        if (attempt == m_attempt) OnWinGame();
    }, m_custom ? 0 : m_curLvId);
    // Set last, because it is what lets OnUpdate start the clock and take taps.
    m_isLoadedLevel = true;
}

// A failure of another entity, or of a level already replaced, does not end this attempt.
void GameProcedure::ShowEntityFailure(const ShowEntityFailureEventArgs& e) {
    if (e.entityId != m_levelEntityId) return;
    // A custom level's build messages already name it.
    BackToMenu(m_custom ? e.errorMessage : e.entityAssetName + ": " + e.errorMessage);
}

// Every form that opens raises this, the menu dialog too. The exact type name is compared besides
// the cast, so a form derived from GameUIForm is not taken for the HUD.
void GameProcedure::OnOpenUIFormSuccess(const OpenUIFormSuccessEventArgs& e) {
    if (!e.uiForm) return;
    auto* hud = dynamic_cast<GameUIForm*>(e.uiForm->Logic());
    if (!hud || hud->TypeName() != GameUIForm::StaticTypeName()) return;
    gameUiLogic = hud;
    InitGameUIForm(hud);
}

// Catches the HUD up with an attempt that LoadLevel set up before the form was open.
void GameProcedure::InitGameUIForm(GameUIForm* form) {
    form->SetCdTime(m_curCutdownTime);
    form->SetStar(m_starCount);
    form->SetSlider(static_cast<float>(m_starCount / 3));
    // A custom level's hint is its own solution and free: no count, no video; none without a solution.
    if (m_custom) form->ShowFreeHint(!m_custom->solution.empty());
}

LevelConfigs* GameProcedure::Level() const { return lvConfig.Get(); }
GameUIForm* GameProcedure::HUD() const { return gameUiLogic.Get(); }

void GameProcedure::OnUpdate(ProcedureOwner& owner, float, float realElapse) {
    if (!gameUiLogic || !m_isLoadedLevel || !hintStepLoadOver) return;
    // The exit delay only raises this flag; the procedure changes here, inside its own update. The
    // flag is cleared first so the exit is taken once.
    if (m_exitGameProcedure) {
        m_exitGameProcedure = false;
        // The result is written to the owner before the change, while the level and its steps are
        // still held.
        owner.SetInt(Const::StarLv, m_starCount);
        owner.SetFloat("PassLvSpendTime", m_maxCutdownTime - m_curCutdownTime);
        owner.SetString("HintSteps", HintStep::ToJson(hintSteps));
        if (m_custom) {
            // Not a main level: its result goes to its caller, nothing of the main progress moves.
            ReportCustomResult();
            owner.ChangeProcedure<CustomLevelOverProcedure>();
        } else {
            owner.ChangeProcedure<GameOverProcedure>();
        }
        return;
    }
    if (!m_gameOver) {
        // The clock goes before the input, and m_gameOver is read again after it, so a tap in the
        // frame that runs out of time no longer counts.
        CutdownTime(realElapse);
        if (!m_gameOver) UpdateCtrl();
    }
    // Runs after the game is over too, since that is when a guide still on screen has to be
    // hidden.
    UpdateGuide();
}

// Takes the first piece in the subtree that a touch removes and that is not already being
// destroyed.
PhysicsTarget* GameProcedure::GuideTarget() const {
    LevelConfigs* level = lvConfig.Get();
    if (m_isHintProcedure || m_curLvId != GuideLevelId || m_startCutdown || m_gameOver || !level) return nullptr;
    std::vector<PhysicsTarget*> targets;
    level->GetNode()->FindAllInSubtree(targets);
    for (PhysicsTarget* t : targets)
        if (t->touchDestroy && !t->GetNode()->IsDestroying()) return t;
    return nullptr;
}

void GameProcedure::UpdateGuide() {
    GameUIForm* hud = gameUiLogic.Get();
    // A hint replay is left alone here, so its hand is neither moved nor hidden by the guide.
    if (!hud || m_isHintProcedure) return;
    PhysicsTarget* target = GuideTarget();
    if (!target) {
        if (hud->GuideShown()) hud->HideHintHand();
        return;
    }
    LocalizationService* l = ServiceHub::Localization();
    // Called on every update, so the hand follows a piece that moves. Without a localization
    // service the key itself is shown.
    hud->ShowGuide(target->GetTransform().Position(), l ? l->GetString("Game.FirstTapTip") : "Game.FirstTapTip");
}

// Read from the level's clock instead of summed frame times, so it does not depend on the frame
// rate. It is 0 without a level.
double GameProcedure::LevelElapsed() const {
    LevelConfigs* level = lvConfig.Get();
    if (!m_startCutdown || !level) return 0;
    return std::max(0.0, level->RealTime() - m_cutdownStart);
}

// Steps run freely before the first removal tap. Once the time-out has set m_gameOver they run
// again, which lets the thrown figure move during the exit delay.
bool GameProcedure::AllowPhysicsStep() const {
    // The step that reaches the limit is the last one of the attempt until the time-out is handled.
    return !(m_startCutdown && !m_gameOver && LevelElapsed() >= m_maxCutdownTime);
}

// The frame time is ignored; everything is derived from LevelElapsed. With a limit of 60 s and a
// range of 20 s, 25 s used leaves 35 s and 2 stars.
void GameProcedure::CutdownTime(float) {
    if (m_gameOver || !m_startCutdown) return;
    // Capped at the limit, so the time left ends at exactly 0 and does not go negative.
    double elapsed = std::min<double>(LevelElapsed(), m_maxCutdownTime);
    m_curCutdownTime = static_cast<float>(m_maxCutdownTime - elapsed);
    m_starCount = StarsForElapsed(elapsed, m_fullStarTimeRange, m_maxCutdownTime);
    ShowCountdown();
    if (elapsed >= m_maxCutdownTime) {
        m_timedOut = true;
        m_starCount = 0;
        if (LevelConfigs* level = lvConfig.Get())
            if (Ragdoll* figure = level->ragdoll.Get()) figure->Explosion(ExplosionPower);
        // Sets m_gameOver, which also reopens the physics gate.
        GameOver(TimeOutDelay);
    }
}

// The bar comes from the time used but the stars from m_starCount, so the one star guaranteed to a
// win shows even when the time alone would give none.
void GameProcedure::ShowCountdown() {
    GameUIForm* hud = gameUiLogic.Get();
    if (!hud) return;
    hud->SetSlider(BarForElapsed(LevelElapsed(), m_fullStarTimeRange, m_maxCutdownTime));
    hud->SetStar(m_starCount);
    hud->SetCdTime(m_curCutdownTime);
}

void GameProcedure::StartCountdown() {
    // Later removal taps must not move the start of the countdown.
    if (m_startCutdown) return;
    m_startCutdown = true;
    LevelConfigs* level = lvConfig.Get();
    m_cutdownStart = level ? level->RealTime() : 0;
}

// Acts on the release of the pointer, not the press. A release over a UI element belongs to that
// element and does not reach the level.
void GameProcedure::UpdateCtrl() {
    Engine* engine = TheEngine();
    if (!engine) return;
    Input& input = engine->GetInput();
    if (!input.PointerUp()) return;
    Vec2 pos = input.PointerPosition();
    if (ServiceHub::IsPointerOverUIObject(pos)) return;
    OnTouchScreen(pos);
}

// Screen point to world point to the colliders there. Only a target on the collider's own node
// counts, a node with several colliders is listed once, and pieces already being destroyed are
// left out.
std::vector<PhysicsTarget*> GameProcedure::TargetsAt(Vec2 screenPos) const {
    std::vector<PhysicsTarget*> out;
    Engine* engine = TheEngine();
    Camera* camera = engine ? engine->GetRender().MainCamera() : nullptr;
    if (!camera) return out;
    Vec3 world = camera->ScreenToWorld({screenPos.x, screenPos.y, 0});
    for (Collider* c : engine->GetPhysics().OverlapPoint({world.x, world.y})) {
        Node* node = c->GetNode();
        PhysicsTarget* target = node ? node->Get<PhysicsTarget>() : nullptr;
        if (target && !node->IsDestroying() && std::find(out.begin(), out.end(), target) == out.end())
            out.push_back(target);
    }
    return out;
}

PhysicsTarget* GameProcedure::PickTarget(Vec2 screenPos) const {
    auto all = TargetsAt(screenPos);
    return all.empty() ? nullptr : all.front();
}

// Every target hit is told of the touch, but only one that a touch removes is recorded and starts
// the countdown. The node is still read after OnTouchDown, so that call must not free it.
void GameProcedure::OnTouchScreen(Vec2 screenPos) {
    PhysicsTarget* target = PickTarget(screenPos);
    if (!target) return;
    Node* node = target->GetNode();
    target->OnTouchDown();
    if (!target->touchDestroy) return;
    std::string path = GetNodePath(node);
    if (FrameworkLog* log = GameLog()) log->Info("Touch Node:{0}", path);
    LevelConfigs* level = lvConfig.Get();
    // Steps carry the level clock, not the countdown: a first tap 4 s after the level began is
    // stored as 4.0, and the countdown starts from that same moment.
    hintSteps.push_back(HintStep{path, level ? level->RealTime() : 0.0});
    StartCountdown();
}

std::string GameProcedure::GetNodePath(const Node* node) const {
    LevelConfigs* level = lvConfig.Get();
    const Node* root = level ? level->GetNode() : nullptr;
    if (!node) return {};
    if (!root || !node->IsChildOf(root)) {
        if (FrameworkLog* log = GameLog()) log->Warning("{0} is not inside the level; it has no level path", node->Path());
        return {};
    }
    std::string path = node->Name();
    // Built from the node upwards, leaving out the root's name: "Plank2" first, then
    // "Planks/Plank2".
    for (const Node* n = node->Parent(); n && n != root; n = n->Parent()) path = n->Name() + "/" + path;
    return path;
}

// Ends play at once but leaves the procedure only after the delay, through m_exitGameProcedure. A
// second call replaces the pending delay.
void GameProcedure::GameOver(float delay) {
    m_gameOver = true;
    m_exitDelay.Kill();
    if (Engine* engine = TheEngine()) {
        m_exitDelay = engine->GetTweens().Sequence().ThenWait(delay).OnComplete([this, attempt = m_attempt] {
            if (attempt == m_attempt) m_exitGameProcedure = true;
        });
    }
    // A level that ends while the game is paused resumes it.
    if (BaseService* base = ServiceHub::Base(); base && base->IsGamePaused()) base->ResumeGame();
}

// The first ending stands: a win reported after a time-out is ignored. A win before any removal
// tap keeps the 3 stars set by LoadLevel.
void GameProcedure::OnWinGame() {
    if (m_gameOver) return;
    m_won = true;
    // The stars of the seconds used at the win; a won level is never worth less than one.
    if (m_startCutdown) m_starCount = std::max(1, StarsForElapsed(LevelElapsed(), m_fullStarTimeRange, m_maxCutdownTime));
    ShowCountdown();
    GameOver(WinDelay);
}

// The HUD's buttons: 0 opens the menu dialog, 1 retries the level, 2 asks for a hint. None acts
// once the attempt has ended.
void GameProcedure::OnGameButtonClick(BaseUIForm*, int index) {
    if (m_gameOver) return;
    switch (index) {
        case 0:
            ShowMenuDialog();
            break;
        case 1:
            // Each retry counts towards the retry interstitial; reaching the configured number (with the
            // ad interval passed) shows one, and any result starts the count again.
            if (UserDataComponent* user = ServiceHub::UserData(); user && !m_custom)
                user->ApplyInterstitialRule(GameConfig::RetryCountKey, true);
            LoadLevel(m_curLvId);
            break;
        case 2:
            OnClickHintButton();
            break;
        default:
            break;
    }
}

void GameProcedure::OnClickHintButton() {
    // During a replay the same button skips to the end: no delay, 3 stars for the result, and
    // m_won is left as it is.
    if (m_isHintProcedure) {
        GameOver(0);
        m_starCount = 3;
        return;
    }
    if (m_custom) {
        // The level's own recorded solution, free: no hint token, no video.
        if (m_custom->solution.empty()) {
            if (FrameworkLog* log = GameLog()) log->Warning("{0} has no recorded solution to show", LevelName());
            return;
        }
        EnterHintProcedure(false);
        return;
    }
    UserDataComponent* user = ServiceHub::UserData();
    ADComponent* ad = ServiceHub::AD();
    if (!user) return;
    // An ad can answer much later, so the callbacks compare this number and start the replay only
    // for the attempt that asked.
    int attempt = m_attempt;
    // With no hint left, a video watched to success pays instead; the replay then starts as not
    // paid with a hint, so there is none to give back.
    if (user->GetHintCount() <= 0) {
        if (!ad) return;
        ad->ShowVideoAd(0, [this, attempt](ADResult result) {
            if (result == ADResult::STATE_SUCCEEDED && SameAttempt(attempt)) EnterHintProcedure();
        });
        return;
    }
    // Counts hint requests towards an interstitial. With a configured count of 3, the third
    // request shows one if the ad interval has passed too; otherwise the hint is spent right away
    // below.
    user->AddCounterNum("ADInt.HintCount", 1);
    ConfigService* config = ServiceHub::Config();
    if (ad && config && user->GetCounterNum("ADInt.HintCount") >= config->GetInt("ADInt.HintCount", 0) &&
        ad->CheckInterval()) {
        ad->ShowInterAd(0, [this, attempt](ADResult result) {
            // These two results are only stages of the ad. Whatever else comes back, a failure
            // included, resets the counter and lets the hint go ahead.
            if (result == ADResult::STATE_READY || result == ADResult::STATE_START) return;
            UserDataComponent* u = ServiceHub::UserData();
            if (u) u->SetCounterNum("ADInt.HintCount", 0);
            // An answer that comes after the level ended spends nothing and starts nothing.
            if (!u || !SameAttempt(attempt)) return;
            u->AddHint(-1);
            EnterHintProcedure(true);
        });
        return;
    }
    user->AddHint(-1);
    EnterHintProcedure(true);
}

void GameProcedure::EnterHintProcedure(bool paidWithHint) {
    if (!procedureOwner) return;
    // Set before the change so the replay knows it on entry, and written for false as well, so a
    // true from an earlier replay does not linger.
    if (auto* hint = procedureOwner->Get<HintProcedure>()) hint->SetPaidWithHint(paidWithHint);
    procedureOwner->ChangeProcedure<HintProcedure>();
}

void GameProcedure::ShowMenuDialog() {
    UIService* ui = ServiceHub::UI();
    if (!ui) return;
    std::string path = PathUtil::GetUIFormPath("MenuDialog");
    // A second press while the dialog is still loading must not open another one.
    if (ui->IsLoadingUIForm(path)) return;
    LocalizationService* l = ServiceHub::Localization();
    // A custom level shows its title, or its id when the title is empty; a sub level shows the
    // localized word and its number, such as "LEVEL 12".
    std::string title = m_custom ? (m_custom->title.empty() ? m_custom->id : m_custom->title)
                                 : (l ? l->GetString("LEVEL") : std::string("LEVEL")) + " " + std::to_string(m_curLvId);
    auto parms = std::make_shared<BaseDialogParms>(
        title, [this](BaseUIForm* sender, int index) { OnMenuDialogBtClick(sender, index); }, true, std::any(1));
    ui->OpenUIForm(path, std::string(Const::UIGroup::Dialog), true,
                   std::shared_ptr<BaseUIFormParms>(std::move(parms)));
}

// Any button closes the dialog. Then 1 goes to the menu and 2 to the level list; other values only
// close it.
void GameProcedure::OnMenuDialogBtClick(BaseUIForm* sender, int index) {
    UIService* ui = ServiceHub::UI();
    if (ui && sender && ui->HasUIForm(sender->SerialId())) ui->CloseUIForm(sender->SerialId());
    // The dialog can answer after this procedure has been left, and must not change the procedure
    // then.
    if (!m_active || !procedureOwner) return;
    // A custom level's list is its caller's screen (the player's levels, the editor, the day's puzzle).
    if (index == 2 && m_custom) {
        BackToCaller();
        return;
    }
    if (index == 1 || index == 2) {
        if (index == 2) procedureOwner->SetString("Intent", "SubLevelUIForm");
        procedureOwner->SetString("NextScene", "Menu");
        procedureOwner->ChangeProcedure<ChangeSceneProcedure>();
    }
}

// Undoes what OnEnter set up, whichever way the level ends. The subscriptions go first, so the
// teardown below cannot reach the handlers.
void GameProcedure::OnLeave(ProcedureOwner&, bool) {
    if (EventService* events = ServiceHub::Event()) {
        events->Unsubscribe(OpenUIFormSuccessEventArgs::EventId, m_uiFormSub);
        events->Unsubscribe(ShowEntitySuccessEventArgs::EventId, m_entitySub);
        events->Unsubscribe(ShowEntityFailureEventArgs::EventId, m_entityFailSub);
    }
    m_uiFormSub = m_entitySub = m_entityFailSub = 0;
    // Otherwise the engine would go on asking a procedure that no longer runs.
    if (Engine* engine = TheEngine()) engine->SetStepGate(nullptr);
    // By its serial id, so a HUD still loading is cancelled too instead of opening over the next screen.
    if (UIService* ui = ServiceHub::UI(); ui && m_hudSerialId >= 0) ui->CloseUIForm(m_hudSerialId);
    m_hudSerialId = -1;
    DestroyLevel();
    // Counts each attempt at a sub level that is left, by a win, a time-out or the menu alike;
    // replays and custom levels do not count.
    if (!m_isHintProcedure && !m_custom)
        if (UserDataComponent* user = ServiceHub::UserData()) user->AddCounterNum("ADInt.PassLvCount", 1);
    // The procedure outlives its level: nothing of the closed level or HUD may be reached from here on.
    gameUiLogic = nullptr;
    lvConfig = nullptr;
    m_exitDelay.Kill();
    m_isLoadedLevel = false;
    m_active = false;
    // Turns away the ad answers and level callbacks that are still under way.
    ++m_attempt;
}

// The owner pointer is cleared so that later calls which check it, such as EnterHintProcedure, do
// nothing.
void GameProcedure::OnDestroy(ProcedureOwner&) {
    m_exitDelay.Kill();
    procedureOwner = nullptr;
}

}  // namespace ww
