/*
 * Plays levels in a headless game and reports how planned taps end. Start builds the game once and
 * waits for the menu, Open brings a level up, and Play or ReplayHint then runs one attempt on a
 * fresh copy. Play goes through Reload, which leaves a hint replay, clears the world and loads the
 * level again; ReplayHint clears the world itself and enters the game's replay. Frame drives the
 * game, while the step gate reads the plan, the next tap and the clock fields that Play and Tap
 * keep up to date. m_id names the open level and is 0 when there is none.
 */
#include "levellab/LevelLab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/ChangeSceneProcedure.h"
#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/GameLevelTable.h"
#include "data/SubLevelTable.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RenderSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/BaseService.h"
#include "framework/DataTableService.h"
#include "framework/EntityService.h"
#include "framework/ProcedureMachine.h"
#include "framework/ResourceService.h"
#include "framework/SettingsStore.h"
#include "level/CustomLevelPlay.h"
#include "level/GameProcedure.h"
#include "level/HintProcedure.h"
#include "level/LevelConfigs.h"
#include "level/mechanisms/PhysicsTarget.h"
#include "level/mechanisms/Ragdoll.h"
#include "level/mechanisms/TBoxKey.h"
#include "shell/GameApp.h"
#include "ui/CameraScreenFitter.h"
#include "uikit/UITransform.h"
#include "level/GameUIForm.h"

namespace ww {

namespace {

// Frames any wait may take before it is given up (a start, a scene change, a level load).
constexpr int kMaxWaitFrames = 1200;

// A rectangle with neither width nor height counts as nothing, so a loop can start from an empty
// one without pulling the origin in. For example (0, 0, 2, 1) and (3, 1, 1, 1) give (0, 0, 4, 2).
Rect Union(const Rect& a, const Rect& b) {
    if (a.width <= 0 && a.height <= 0) return b;
    if (b.width <= 0 && b.height <= 0) return a;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.XMax(), b.XMax()), y1 = std::max(a.YMax(), b.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Enabled solid shapes decide the bounds. When they give no extent at all, a second pass takes
// every collider found, triggers and disabled ones included, so that a piece made only of those
// still has a place.
Rect CollidersOf(const Node* node, bool subtree) {
    Rect r;
    std::vector<Collider*> colliders;
    if (subtree) node->FindAllInSubtree(colliders);
    else node->GetAll(colliders);
    for (Collider* c : colliders)
        if (c->Enabled() && !c->IsTrigger()) r = Union(r, c->Bounds());
    if (r.width <= 0 && r.height <= 0)
        for (Collider* c : colliders) r = Union(r, c->Bounds());
    return r;
}

// The share of a piece's own shapes that the figure's shapes cover, sampled on a grid over its bounds:
// only points inside the piece count, and each is covered when a solid part of the figure holds it.
double ShareUnder(const Node* piece, const Rect& bounds, const std::vector<Collider*>& figure) {
    constexpr int kColumns = 12, kRows = 6;
    std::vector<Collider*> own;
    piece->GetAll(own);
    int inside = 0, covered = 0;
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j) {
            // Samples lie at the cell centres, so none falls on the edge of the bounds: over a
            // width of 2.4 from x = 0 the columns stand at 0.1, 0.3 and so on up to 2.3.
            Vec2 q{bounds.x + bounds.width * (i + 0.5f) / kColumns, bounds.y + bounds.height * (j + 0.5f) / kRows};
            // The bounds of a turned board are larger than the board, and points in their empty
            // corners must not lower the share.
            if (std::none_of(own.begin(), own.end(), [&](Collider* c) { return c->Enabled() && c->OverlapPoint(q); }))
                continue;
            ++inside;
            if (std::any_of(figure.begin(), figure.end(),
                            [&](Collider* c) { return c->Enabled() && !c->IsTrigger() && c->OverlapPoint(q); }))
                ++covered;
        }
    // With 40 points inside and 10 of them covered the share is 0.25. A piece none of whose points
    // lies inside gives 0 instead of a division by zero.
    return inside ? static_cast<double>(covered) / inside : 0;
}

}  // namespace

// True for an empty list as well, so a plan without taps counts as all hit.
bool TrialResult::AllHit() const {
    return std::all_of(taps.begin(), taps.end(), [](const TapOutcome& t) { return t.Hit(); });
}

// The error comes first because the other fields mean nothing when the trial broke off. A win
// shows the countdown time used, a loss the level time at which it ended.
std::string TrialResult::Summary() const {
    char buf[160];
    if (!error.empty()) return "not played: " + error;
    if (won) std::snprintf(buf, sizeof buf, "won, %d stars, %.2f s", stars, seconds);
    else if (timedOut) std::snprintf(buf, sizeof buf, "lost (time out at %.2f s)", endTime);
    else std::snprintf(buf, sizeof buf, "lost (not won by %.2f s)", endTime);
    return buf;
}

LevelLab::LevelLab(LevelLabOptions options) : m_options(std::move(options)) {}

// The game goes first, since it may still use its data folder. Only a folder that Start made is
// deleted; one given in the options stays.
LevelLab::~LevelLab() {
    m_app.reset();
    if (!m_ownDataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_ownDataDir, ec);
    }
}

bool LevelLab::Stopped() const {
    return m_app && m_app->QuitRequested();
}

// Looked up afresh on each call, because the procedure changes with the scene: null in the menu or
// during a scene change, and a hint replay's procedure while one runs. Callers that need the plain
// game must test IsHint.
GameProcedure* LevelLab::Game() const {
    ProcedureMachine* p = ServiceHub::Procedure();
    return p ? dynamic_cast<GameProcedure*>(p->Current()) : nullptr;
}

// The input's frame is turned over after the step, so a pointer injected before the call is still
// there when the step runs.
void LevelLab::Frame(float dt) {
    m_app->Step(dt);
    m_app->GetEngine().GetInput().BeginFrame();
}

bool LevelLab::Start(std::string& error) {
    if (m_app) return true;
    AppOptions o = m_options.app;
    o.headless = true;
    o.drawFrames = false;
    // Without a seed from the caller a fixed one is used, so that separate runs start from the
    // same random numbers.
    if (!o.seedSet) {
        o.seed = 1;
        o.seedSet = true;
    }
    if (o.host.empty() || o.host == "desktop") o.host = "off-android";  // no ads, no simulated host
    if (o.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "level-lab-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so tmpl holds the folder's path
        // afterwards.
        if (!mkdtemp(tmpl.data())) {
            error = "no temporary data folder";
            return false;
        }
        m_ownDataDir = o.dataDir = tmpl;
    }
    m_app = std::make_unique<GameApp>(o);
    if (!m_app->Start()) {
        error = "the game did not start";
        m_app.reset();
        return false;
    }
    // Thousands of trials would print every tap; problems still show.
    m_app->GetEngine().GetLog().SetStderr(true, LogLevel::Warning);
    auto settingsAtStart = std::make_shared<std::map<std::string, Variable, std::less<>>>();
    for (int i = 0; i < kMaxWaitFrames && !Stopped(); ++i) {
        ProcedureMachine* p = ServiceHub::Procedure();
        if (p && std::string_view(p->CurrentName()) == "MainMenuProcedure") {
            // The settings are copied in the menu, before a level has been played. ClearLevel puts
            // this copy back ahead of each attempt.
            if (SettingsStore* settings = ServiceHub::Setting()) *settingsAtStart = settings->Values().All();
            m_settings = settingsAtStart;
            return true;
        }
        Frame(1.0f / 60);
    }
    error = "the game did not reach the menu";
    return false;
}

std::vector<int> LevelLab::Levels(std::string& error) {
    std::vector<int> ids;
    if (!Start(error)) return ids;
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<SubLevelTable>() : nullptr;
    ResourceService* resources = ServiceHub::Resource();
    if (!table || !resources) {
        error = "SubLevelTable is not loaded";
        return ids;
    }
    // A row whose entity asset is absent is left out, so the list may be shorter than the table.
    for (const SubLevelTable* row : table->GetAllDataRows())
        if (resources->HasAsset(PathUtil::GetEntityPath("Levels/" + row->SceneName()))) ids.push_back(row->Id());
    return ids;
}

// Both results stay 0 when no main level holds the id. The index counts from 1: with sub-levels
// {7, 8, 9}, id 8 has index 2. The first main level that holds the id wins.
void LevelLab::PlaceOf(int id, int& mainLevel, int& index) {
    mainLevel = index = 0;
    std::string error;
    if (!Start(error)) return;
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<GameLevelTable>() : nullptr;
    if (!table) return;
    for (const GameLevelTable* row : table->GetAllDataRows()) {
        const auto& subs = row->SublevelArr();
        auto it = std::find(subs.begin(), subs.end(), id);
        if (it != subs.end()) {
            mainLevel = row->Id();
            index = static_cast<int>(it - subs.begin()) + 1;
            return;
        }
    }
}

bool LevelLab::Open(int id, std::string& error) {
    if (!Start(error)) return false;
    GameProcedure* game = Game();
    if (game && game->IsHint() && game->CurLvId() == id) {
        // Set before LeaveReplay, which waits for the level with this id to come back.
        m_id = id;
        if (!LeaveReplay(error)) return false;
        game = Game();
    }
    // A level that is already up needs no scene change, so opening it again is cheap; the attempt
    // made on it starts afresh through Reload anyway.
    if (!game || game->CurLvId() != id) {
        ProcedureMachine* p = ServiceHub::Procedure();
        DataTableService* tables = ServiceHub::DataTable();
        const auto* table = tables ? tables->GetDataTable<SubLevelTable>() : nullptr;
        if (!table || !table->GetDataRow(id)) {
            error = "SubLevelTable has no level " + std::to_string(id);
            return false;
        }
        // No level counts as open until the new one has loaded. If it fails, Reload then refuses
        // to play instead of using whatever is on screen.
        m_id = 0;
        p->SetInt(Const::SelectMainLvId, 0);
        p->SetInt(Const::SelectSubLvId, id);
        p->SetString("NextScene", "Game");
        p->ChangeProcedure<ChangeSceneProcedure>();
        int i = 0;
        // The condition also fetches game anew each frame, since the scene change replaces the
        // procedure. The HUD is waited for because Opened measures its bar.
        for (; i < kMaxWaitFrames && !Stopped() && !((game = Game()) && game->CurLvId() == id && game->IsLoadedLevel() && game->HUD());
             ++i)
            Frame(m_options.frameTime);
        if (i == kMaxWaitFrames || Stopped()) {
            error = "level " + std::to_string(id) + " did not load (see the log)";
            return false;
        }
    }
    m_id = id;
    // Without this Hint would go on returning the solution of the custom level opened before.
    m_custom.reset();
    Opened(game);
    return true;
}

bool LevelLab::Open(const CustomLevel& level, std::string& error) {
    if (!Start(error)) return false;
    // The copy is shared with the game, and its address serves below to recognise this very level.
    auto held = std::make_shared<const CustomLevel>(level);
    // What the game reports when the level cannot be played (its prefab does not build).
    auto failure = std::make_shared<std::string>();
    // The callback owns a share of failure, because the game may still call it after this function
    // has returned.
    auto onEnd = [failure](const CustomLevelResult& r) {
        if (!r.error.empty()) *failure = r.error;
    };
    if (BaseService* base = ServiceHub::Base(); base && base->IsGamePaused()) base->ResumeGame();
    const std::string name = "custom level " + (level.id.empty() ? std::string("(no id)") : level.id);
    // A custom level already open: the new one is swapped in and shown afresh, as a retry shows a level,
    // without the scene change (a generator opens thousands).
    if (m_custom && LeaveReplay(error) && Game() && Game()->Custom()) {
        // The new level must be in place before Reload, which asks for the same sub-level id as
        // before and so relies on the procedure to build the new content.
        CustomLevelPlay::Hold(held, CustomLevelOrigin::EditorTest, onEnd);
        Game()->UseCustom(held);
        m_custom = held;
        if (Reload(error)) {
            SetGate();
            return true;
        }
        // With m_custom empty the next Open takes the full scene change instead of swapping into a
        // procedure whose level failed.
        m_id = 0;
        m_custom.reset();
        error = name + (failure->empty() ? " did not load (see the log)" : " cannot be played: " + *failure);
        return false;
    }
    m_id = 0;
    m_custom.reset();
    if (!CustomLevelPlay::Start(held, CustomLevelOrigin::EditorTest, onEnd, error)) return false;
    GameProcedure* game = nullptr;
    int i = 0;
    // Custom levels share one sub-level id, so the id cannot tell the new one from the last; the
    // shared pointer can. A reported failure ends the wait at once.
    for (; i < kMaxWaitFrames && !Stopped() && failure->empty() &&
           !((game = Game()) && game->CustomShared() == held && game->IsLoadedLevel() && game->HUD());
         ++i)
        Frame(m_options.frameTime);
    if (!failure->empty()) {
        error = name + " cannot be played: " + *failure;
        return false;
    }
    if (i == kMaxWaitFrames || Stopped()) {
        error = name + " did not load (see the log)";
        return false;
    }
    m_id = CustomLevelPlay::SubLevelId;
    m_custom = held;
    Opened(game);
    return true;
}

// Takes from the screen what PlayableView needs later, the camera's centre and the depth of the
// HUD's bar, then installs the gate. It needs a loaded level with its HUD.
void LevelLab::Opened(GameProcedure* game) {
    if (Camera* camera = m_app->GetEngine().GetRender().MainCamera()) {
        Vec3 p = camera->GetNode()->GetTransform().Position();
        m_cameraCenter = {p.x, p.y};
        // The HUD's top bar as drawn: its lower edge in world units below the view's top. UI and world
        // art keep 100 design pixels to the unit on every screen, so it is the same at every size.
        Node* bar = game->HUD() ? game->HUD()->GetNode()->Find("TopBar") : nullptr;
        UITransform* rect = bar ? bar->Get<UITransform>() : nullptr;
        if (rect && camera->PixelsPerUnit() > 0) {
            Rect r = rect->ScreenRect();
            // The bar's lower edge in pixels over the pixels per unit: 115 pixels at 50 to the
            // unit are 2.3 units.
            double units = (r.y + r.height) / camera->PixelsPerUnit();
            // A depth of zero or less, or one of the whole view (19.2 is twice the half height of
            // 9.6) or more, is no usable measure; the former value is kept.
            if (units > 0 && units < 19.2) m_hudTop = units;
        }
    }
    SetGate();
}

void LevelLab::SetGate() {
    // The game's own gate stops the physics at the end of the countdown; ours also stops it in the step
    // that reaches the next planned tap, so the tap is made in exactly that situation.
    m_app->GetEngine().SetStepGate([this] {
        // The gate outlives single levels, so it looks up the procedure and level on each call.
        // While there is no level it lets the physics run.
        GameProcedure* g = Game();
        LevelConfigs* level = g ? g->Level() : nullptr;
        if (!level) return true;
        const double now = level->RealTime();
        // Half a step absorbs rounding in the summed time. With steps of 0.02 s and a tap at 0.8
        // s, a clock that reads 0.7999999 is already held; an exact comparison would let one step
        // more go by.
        const double tolerance = m_app->GetEngine().GetTime().FixedDeltaTime() * 0.5;
        if (m_playing && m_nextTap < m_taps.size() && now >= m_taps[m_nextTap].time - tolerance) return false;
        return !(g->CountdownStarted() && !g->IsGameOver() && m_clockStarted &&
                 now - m_clockStart >= g->CountdownLength());
    });
}

// Comes from the running procedure, so it is 0 while no level is being played.
float LevelLab::LimitTime() const {
    GameProcedure* g = Game();
    return g ? g->CountdownLength() : 0;
}

float LevelLab::FullStarRange() const {
    GameProcedure* g = Game();
    return g ? g->FullStarRange() : 0;
}

void LevelLab::ClearLevel() {
    // The old copy (and any effect it left) goes first, in a frame of no time, so that the new copy is
    // built into an empty physics world started afresh: it then plays exactly as in a new game.
    if (EntityService* entity = ServiceHub::Entity()) entity->HideAllLoadedEntities();
    Frame(0);
    // Counts the times the physics did not start afresh, when a trial may not match one in a new
    // game.
    if (!m_app->GetEngine().GetPhysics().StartAfresh()) ++m_reusedWorlds;
    // And as a player's first attempt: what an attempt keeps (a key picked up is not shown again) is
    // forgotten.
    if (SettingsStore* settings = ServiceHub::Setting(); settings && settings->Values().All() != *m_settings) {
        // Everything is removed first, because writing the old values back would leave names that
        // the attempt had added. The comparison before it spares the store when nothing changed.
        settings->RemoveAll();
        for (const auto& [name, value] : *m_settings) settings->SetValue(name, value);
    }
}

// Press and release each get a frame, so the game sees both changes. Tap passes no time, to keep
// the physics still; ReplayHint passes a real frame time.
void LevelLab::Touch(Vec2 screen, float dt) {
    Input& input = m_app->GetEngine().GetInput();
    input.InjectPointer(screen, true);
    Frame(dt);
    input.InjectPointer(screen, false);
    Frame(dt);
}

// Returns true at once when no replay runs, also when there is no game procedure at all, so
// callers must still check Game afterwards. m_id must already name the level that should come
// back.
bool LevelLab::LeaveReplay(std::string& error) {
    GameProcedure* game = Game();
    if (!game || !game->IsHint()) return true;
    if (BaseService* base = ServiceHub::Base(); base && base->IsGamePaused()) base->ResumeGame();
    ServiceHub::Procedure()->ChangeProcedure<GameProcedure>();
    for (int i = 0; i < kMaxWaitFrames && !Stopped(); ++i) {
        game = Game();
        if (game && !game->IsHint() && game->CurLvId() == m_id && game->IsLoadedLevel() && game->HUD()) {
            // The game has a step gate of its own, so ours is set again once the plain level is
            // up.
            SetGate();
            return true;
        }
        Frame(m_options.frameTime);
    }
    error = "level " + std::to_string(m_id) + " did not come back from its hint replay (see the log)";
    return false;
}

// Gives the open level a fresh start: replay left, pause ended, old copy cleared, new copy loaded.
// Any pointer into the former copy is invalid afterwards.
bool LevelLab::Reload(std::string& error) {
    if (!LeaveReplay(error)) return false;
    GameProcedure* game = Game();
    if (!game || m_id == 0 || game->CurLvId() != m_id) {
        error = "no level is open";
        return false;
    }
    if (BaseService* base = ServiceHub::Base(); base && base->IsGamePaused()) base->ResumeGame();
    // Must come before the first frame, or the taps of a former plan could make the gate hold the
    // physics while the level loads.
    m_playing = false;
    ClearLevel();
    game->LoadLevel(m_id);
    for (int i = 0; i < kMaxWaitFrames && !Stopped(); ++i) {
        // A changed procedure means the game has left the level, and the old pointer must not be
        // used again.
        if (Game() != game) break;
        if (game->IsLoadedLevel() && game->Level()) return true;
        Frame(m_options.frameTime);
    }
    error = "level " + std::to_string(m_id) + " did not load again (see the log)";
    return false;
}

// Adds exactly one outcome per call, hit or not, so the outcomes line up with the sorted plan. A
// tap that cannot be made leaves the game untouched and only records why.
void LevelLab::Tap(const PlannedTap& tap, TrialResult& out) {
    GameProcedure* game = Game();
    TapOutcome t{tap.name, tap.time, {}, {}};
    LevelConfigs* level = game ? game->Level() : nullptr;
    Engine& engine = m_app->GetEngine();
    Camera* camera = engine.GetRender().MainCamera();
    Node* node = level ? level->GetNode()->Find(tap.name) : nullptr;
    if (!node || node->IsDestroying() || !node->IsActiveInTree()) {
        t.problem = "gone";
    } else if (!camera) {
        t.problem = "no camera";
    } else {
        Vec3 s = camera->WorldToScreen(node->GetTransform().Position());
        Vec2 screen{s.x, s.y};
        // Written as a negated range so that a coordinate that is NaN also counts as off screen.
        if (!(screen.x >= 0 && screen.y >= 0 && screen.x < engine.ScreenWidth() && screen.y < engine.ScreenHeight())) {
            t.problem = "off screen";
        } else if (ServiceHub::IsPointerOverUIObject(screen)) {
            t.problem = "under the HUD";
        } else {
            // The pick below works on the physics shapes, which must first follow their nodes.
            engine.GetPhysics().SyncTransforms();
            // Picked before the touch, since the touch may remove the target. Comparing it with
            // the piece's own target shows whether another one lies on top.
            PhysicsTarget* first = game->PickTarget(screen);
            PhysicsTarget* own = node->Get<PhysicsTarget>();
            size_t before = game->RecordedSteps().size();
            // The player's tap: pressed and released in two frames of no time, so the physics stands
            // where the step gate stopped it.
            Touch(screen, 0);
            // A longer list of recorded steps is the proof that the tap took something; its last
            // entry names the piece, which need not be the planned one.
            if (game->RecordedSteps().size() > before) t.removed = game->RecordedSteps().back().name;
            if (!first) t.problem = "nothing to tap there";
            else if (first != own) t.problem = t.removed.empty() ? "covered" : "hit " + t.removed;
            else if (t.removed != tap.name) t.problem = own && !own->touchDestroy ? "not removable" : "not removed";
        }
    }
    // The first tap after which the countdown runs fixes its start for the gate. Started at 0.8 s
    // with a length of 10 s, it makes the gate close at 10.8 s.
    if (game && game->CountdownStarted() && !m_clockStarted && level) {
        m_clockStarted = true;
        m_clockStart = level->RealTime();
    }
    out.taps.push_back(std::move(t));
}

TrialResult LevelLab::Play(const TapPlan& plan) {
    TrialResult out;
    // The negated test refuses NaN too, which would otherwise never come due. It runs before the
    // level is loaded, so a bad plan costs no trial.
    for (const PlannedTap& t : plan.taps)
        if (!(t.time >= 0 && t.time <= TapPlan::MaxSeconds)) {
            out.error = "the tap on " + t.name + " is not between 0 and " +
                        std::to_string(static_cast<int>(TapPlan::MaxSeconds)) + " s";
            return out;
        }
    if (!Reload(out.error)) return out;
    ++m_trials;
    GameProcedure* game = Game();
    // The gate and the loop look only at the next tap, so the taps must be in order of time.
    m_taps = plan.Sorted().taps;
    m_nextTap = 0;
    m_clockStarted = false;
    m_clockStart = 0;
    m_playing = true;
    const double tolerance = m_app->GetEngine().GetTime().FixedDeltaTime() * 0.5;
    // A last tap at 2.4 s, a countdown of 10 s and 1 extra second give a limit of 13.4 s.
    const double limit = plan.LastTime() + game->CountdownLength() + m_options.extraSeconds;
    const float dt = m_options.frameTime > 0 ? m_options.frameTime : 1.0f / 60;
    // Every frame moves the clock (the gate stops it only at a tap, which is then made), so this bounds
    // the loop; the margin covers frames shorter than a physics step.
    const long maxFrames = static_cast<long>((limit + 1) / std::min<double>(dt, 0.02) * 2) + 1000;
    bool decided = false;
    for (long frame = 0; frame < maxFrames && !Stopped(); ++frame) {
        if (Game() != game) {
            out.error = "the level was left during the trial (see the log)";
            break;
        }
        LevelConfigs* level = game->Level();
        if (!level) {
            out.error = "the level is gone during the trial";
            break;
        }
        // The tolerance must match the gate's: if the gate held the physics at a moment this test
        // did not accept, the clock would stand still with no tap made. As a loop it makes taps
        // planned for the same moment without a frame of plan time between them.
        while (!game->IsGameOver() && m_nextTap < m_taps.size() &&
               level->RealTime() >= m_taps[m_nextTap].time - tolerance)
            Tap(m_taps[m_nextTap++], out);
        // Tested after the taps and before the limit, so an end the game has already decided wins
        // over running out of time.
        if (game->IsGameOver()) {
            out.won = game->IsWon();
            out.timedOut = game->IsTimedOut();
            out.stars = game->StarCount();
            out.seconds = game->CountdownLength() - game->CountdownLeft();
            out.endTime = level->RealTime();
            decided = true;
            break;
        }
        if (level->RealTime() > limit) {
            // Neither won nor timed out by the game: the trial was cut off here.
            out.limited = true;
            out.endTime = level->RealTime();
            decided = true;
            break;
        }
        Frame(dt);
    }
    if (!decided && out.error.empty()) out.error = Stopped() ? "stopped" : "the trial did not end";
    // Taps the trial never reached (the level ended first) are listed as not made.
    for (; m_nextTap < m_taps.size(); ++m_nextTap)
        out.taps.push_back({m_taps[m_nextTap].name, m_taps[m_nextTap].time, {}, "not made (the level had ended)"});
    // From here on the gate ignores the plan.
    m_playing = false;
    return out;
}

// Lets the game run its own hint replay and plays the finger that it waits for. The replay's
// procedure is still current on return; the next Reload or Open leaves it.
TrialResult LevelLab::ReplayHint(float frameTime) {
    TrialResult out;
    const float dt = frameTime > 0 ? frameTime : 1.0f / 60;
    if (!LeaveReplay(out.error)) return out;
    GameProcedure* game = Game();
    if (!game || m_id == 0 || game->CurLvId() != m_id) {
        out.error = "no level is open";
        return out;
    }
    ++m_trials;
    m_playing = false;
    // The replay loads its own copy, which should meet the same empty world and settings as a
    // trial.
    ClearLevel();
    game->EnterHintProcedure();
    HintProcedure* hint = nullptr;
    int i = 0;
    for (; i < kMaxWaitFrames && !Stopped(); ++i) {
        hint = dynamic_cast<HintProcedure*>(Game());
        // The wait includes the loading of the steps, so an empty list afterwards is a real
        // failure and not one that is merely early.
        if (hint && hint->CurLvId() == m_id && hint->IsLoadedLevel() && hint->HUD() && hint->HintStepLoadOver()) break;
        Frame(dt);
    }
    if (i == kMaxWaitFrames || Stopped()) {
        out.error = "the hint replay of level " + std::to_string(m_id) + " did not start (see the log)";
        return out;
    }
    if (hint->Steps().empty()) {
        out.error = "the hint file of level " + std::to_string(m_id) + " is missing, broken or has no steps (see the log)";
        return out;
    }
    Engine& engine = m_app->GetEngine();
    double last = 0;
    // A time that is not finite counts as 0, and the limit caps the last step at the longest plan,
    // so a broken hint file cannot stretch the loop.
    for (const HintStep& step : hint->Steps()) last = std::max(last, std::isfinite(step.time) ? step.time : 0.0);
    const double limit = std::min(last, TapPlan::MaxSeconds) + hint->CountdownLength() + m_options.extraSeconds;
    // Paused frames (the game waiting for the finger) do not move the clock: two per step, bounded.
    const long maxFrames = static_cast<long>((limit + 1) / std::min<double>(dt, 0.02) * 2) + 4 * hint->Steps().size() + 1000;
    for (long frame = 0; frame < maxFrames && !Stopped(); ++frame) {
        if (Game() != hint) {
            out.error = "the replay left the level (see the log)";
            return out;
        }
        LevelConfigs* level = hint->Level();
        if (!level) {
            out.error = "the level is gone during the replay";
            return out;
        }
        if (hint->IsGameOver()) {
            out.won = hint->IsWon();
            out.timedOut = hint->IsTimedOut();
            out.stars = hint->StarCount();
            out.seconds = hint->CountdownLength() - hint->CountdownLeft();
            out.endTime = level->RealTime();
            return out;
        }
        if (level->RealTime() > limit) {
            out.limited = true;
            out.endTime = level->RealTime();
            return out;
        }
        Vec3 world;
        Camera* camera = engine.GetRender().MainCamera();
        if (hint->Waiting() && camera && hint->CurrentTargetPosition(world)) {
            // Copied, because the touch may move the replay on to its next step while the name is
            // still needed.
            const HintStep step = *hint->CurrentStep();
            const int index = hint->CurStepIndex();
            Vec3 s = camera->WorldToScreen(world);
            TapOutcome t{step.name, level->RealTime(), {}, {}};
            if (ServiceHub::IsPointerOverUIObject({s.x, s.y})) t.problem = "under the HUD";
            else {
                Touch({s.x, s.y}, dt);
                // Success is judged by the step index moving on, since the replay itself decides
                // whether the tap was right.
                if (hint->CurStepIndex() > index) t.removed = step.name;
                else t.problem = "not taken where the hand points";
            }
            out.taps.push_back(t);
            // The replay would go on waiting for the same step, so one miss ends it.
            if (!t.Hit()) {
                out.error = "step " + std::to_string(index + 1) + " (" + step.name + ") cannot be tapped: " + t.problem;
                return out;
            }
            // Touch has already run two frames; the state is looked at again before another one.
            continue;
        }
        Frame(dt);
    }
    out.error = Stopped() ? "stopped" : "the hint replay did not end";
    return out;
}

// Reloads the level, so it ends any attempt in progress. When the reload fails the list is empty
// and figureBounds is left as it was.
std::vector<PieceInfo> LevelLab::Pieces(Rect* figureBounds) {
    std::vector<PieceInfo> out;
    std::string error;
    if (!Reload(error)) return out;
    GameProcedure* game = Game();
    LevelConfigs* level = game->Level();
    // As the player first sees it: a figure placed a little into its ledge has been pushed out by then.
    for (int i = 0; i < kMaxWaitFrames && level->RealTime() < SettleSeconds - 1e-6 && !game->IsGameOver(); ++i)
        Frame(m_options.frameTime);
    m_app->GetEngine().GetPhysics().SyncTransforms();
    std::vector<Collider*> figureShapes;
    if (Ragdoll* figure = level->ragdoll.Get()) figure->GetNode()->FindAllInSubtree(figureShapes);
    std::vector<PhysicsTarget*> targets;
    level->GetNode()->FindAllInSubtree(targets, true);
    for (PhysicsTarget* t : targets) {
        // Only pieces a tap can remove are listed; one already being destroyed is skipped.
        if (!t->touchDestroy || t->IsDestroying()) continue;
        Node* node = t->GetNode();
        Vec3 p = node->GetTransform().Position();
        Rect own = CollidersOf(node, false);
        // A piece whose shapes sit on child nodes has none of its own, so its whole subtree is
        // measured.
        if (own.width <= 0 && own.height <= 0) own = CollidersOf(node, true);
        PieceInfo info{game->GetNodePath(node), {p.x, p.y}, own, node->IsActiveInTree()};
        if (info.shown) info.underFigure = ShareUnder(node, own, figureShapes);
        out.push_back(info);
    }
    if (figureBounds) {
        *figureBounds = {};
        if (Ragdoll* figure = level->ragdoll.Get()) *figureBounds = CollidersOf(figure->GetNode(), true);
    }
    return out;
}

// Reload puts the settings back to their start, so a key picked up in an earlier trial does not
// count as taken. False also when the level cannot be loaded.
bool LevelLab::ShowsKey() {
    std::string error;
    if (!Reload(error)) return false;
    LevelConfigs* level = Game()->Level();
    TBoxKey* key = level ? level->tboxKey.Get() : nullptr;
    return key && key->GetNode()->IsActiveInTree();
}

std::optional<TapPlan> LevelLab::Hint(std::string& error) {
    if (!Start(error)) return std::nullopt;
    // The solution is turned into hint text first, so both kinds of level pass through the same
    // parser and its checks.
    if (m_custom)
        return TapPlan::FromHintText(HintStep::ToJson(m_custom->solution), "custom level " + m_custom->id + " (its solution)",
                                     error);
    const std::string rel = PathUtil::GetConfigPath("LevelHintStep/lv_" + std::to_string(m_id));
    std::filesystem::path file = std::filesystem::path(m_app->AssetRoot()) / rel;
    if (!std::filesystem::exists(file)) {
        // The path rule may already start at the asset root's own name.
        std::string r = rel;
        const std::string root = "Assets/MainGame/";
        // Drops the leading folders, so "Assets/MainGame/a/b" is looked for as "a/b" under the
        // asset root.
        if (r.rfind(root, 0) == 0) file = std::filesystem::path(m_app->AssetRoot()) / r.substr(root.size());
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": the hint file cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return TapPlan::FromHintText(ss.str(), file.string(), error);
}

// World rectangle from the lower left corner, less the HUD's bar. With a half height of 9.6 at 540
// x 960 the half width is 5.4; a camera at the origin and a bar of 2.3 put the top at 7.3, so the
// result is (-5.4, -9.6), 10.8 wide and 16.9 high. The centre and bar are those measured by the
// last Opened.
Rect LevelLab::PlayableView(int screenWidth, int screenHeight) const {
    const float halfHeight = CameraScreenFitter::HalfHeightFor(5.4f, 9.6f, screenWidth, screenHeight);
    const float halfWidth = halfHeight * static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    const float top = m_cameraCenter.y + halfHeight - static_cast<float>(m_hudTop);
    return {m_cameraCenter.x - halfWidth, m_cameraCenter.y - halfHeight, 2 * halfWidth, top - (m_cameraCenter.y - halfHeight)};
}

}  // namespace ww
