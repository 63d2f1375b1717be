/*
 * Owns the services as one set and drives them from three engine stage hooks: one updates them,
 * one dispatches queued events, and one delivers finished loads and web requests. MakeServices
 * builds the set with a scene of its own and ShutdownServices takes it apart. A restart does both
 * in turn and runs the launch callback again, while the engine, the hooks and the log stay.
 */
#include "framework/Framework.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "framework/BaseService.h"
#include "framework/ConfigService.h"
#include "framework/DataNodeStore.h"
#include "framework/DataTableService.h"
#include "framework/EntityService.h"
#include "framework/EventService.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "framework/ReferencePool.h"
#include "framework/SceneService.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"
#include "framework/UIService.h"
#include "framework/WebRequestService.h"
#include "uikit/Canvas.h"
#include "uikit/UIScaler.h"
#include "uikit/HitReceiver.h"
#include "uikit/UITransform.h"

namespace ww {

namespace fs = std::filesystem;

// In the order they are made; they go in the reverse order.
struct Framework::Services {
    // With no data folder configured, the settings store gets an empty path instead of a bare file
    // name.
    Services(Framework& fw, Engine& e, const FrameworkConfig& c)
        : events(pool),
          resource(e, c.resources),
          base(e, c.resources.editorResourceMode, [&fw] { fw.Restart(); }),
          config(e.GetLog(), resource, events),
          dataTable(e.GetLog(), resource, events),
          localization(e.GetLog(), resource, events),
          setting(e.GetLog(),
                  c.dataDir.empty() ? std::string() : (fs::path(c.dataDir) / c.settingsFileName).string()),
          procedure(e.GetLog()),
          scene(e, resource, events),
          entity(e, resource, events),
          sound(e.GetLog(), resource, events),
          ui(e, resource, events),
          webRequest(e.GetLog(), e.GetTime(), events, c.webRequestTimeoutSeconds) {}

    // C++ constructs members in this order, whatever the initializer list says. A service must
    // stand below those it refers to: events releases its queue into pool when destroyed, so pool
    // has to be made first and go last.
    ReferencePool pool;
    EventService events;
    ResourceService resource;
    BaseService base;
    ConfigService config;
    DataNodeStore dataNode;
    DataTableService dataTable;
    LocalizationService localization;
    SettingsStore setting;
    ProcedureMachine procedure;
    SceneService scene;
    EntityService entity;
    SoundService sound;
    UIService ui;
    WebRequestService webRequest;
    Scene* frameworkScene = nullptr;
};

Framework::Framework(Engine& engine, FrameworkConfig config)
    : m_engine(engine), m_config(std::move(config)), m_log(std::make_unique<FrameworkLog>(engine.GetLog())) {
    // Opened before the services are made, so that what they log while starting reaches the file
    // too.
    if (!m_config.dataDir.empty() && !m_config.logFileName.empty())
        m_log->OpenFile((fs::path(m_config.dataDir) / m_config.logFileName).string());
    MakeServices();
    // Registered only after MakeServices, because the hooks use m_services without a null test.
    // The ids are kept for removal in the destructor.
    m_hooks.push_back(m_engine.AddStageHook(Stage::Update, [this] { Update(); }));
    m_hooks.push_back(m_engine.AddStageHook(Stage::Events, [this] { m_services->events.Dispatch(); }));
    m_hooks.push_back(m_engine.AddStageHook(Stage::AsyncLoads, [this] { AfterLoads(); }));
}

Framework::~Framework() {
    // Hooks go first, so the engine cannot call into services that are being shut down.
    for (int id : m_hooks)
        m_engine.RemoveStageHook(id);
    ShutdownServices();
    m_services.reset();
}

void Framework::MakeServices() {
    m_services = std::make_unique<Services>(*this, m_engine, m_config);
    Services& s = *m_services;
    s.setting.Load();
    Scene& scene = m_engine.CreateScene("Framework");
    s.frameworkScene = &scene;
    // Has to precede the group loop below: AddEntityGroup refuses to work without a root.
    s.entity.SetRoot(scene.CreateObject("Entities"));
    // The UI root: a screen canvas scaled from the portrait reference resolution; each group is a
    // canvas of its own, sorted by depth, so a deeper group's forms draw and take taps above the others.
    Node* uiRoot = scene.CreateObject("UI");
    uiRoot->Add<UITransform>();
    uiRoot->Add<Canvas>();
    uiRoot->Add<UIScaler>()->designSize = m_config.uiDesignSize;
    uiRoot->Add<HitReceiver>();
    s.ui.SetRoot(uiRoot);
    // Installed before the UI groups are added, so it is in place for them. It adds only what a
    // group's node lacks, so a node that already has a transform or canvas keeps it.
    s.ui.SetGroupSetup([](UIGroup& group) {
        Node* g = group.GetNode();
        if (!g) return;
        if (!g->Get<UITransform>()) g->Add<UITransform>()->StretchToParent();
        Canvas* canvas = g->Get<Canvas>();
        if (!canvas) {
            canvas = g->Add<Canvas>();
            g->Add<HitReceiver>();
        }
        canvas->overrideSorting = true;
        // Neighbouring depths lie kDepthFactor apart: depth 2 sorts at twice the value of depth 1,
        // which leaves room between them.
        canvas->sortOrder = group.Depth() * UIGroup::kDepthFactor;
    });
    for (auto& g : m_config.entityGroups)
        s.entity.AddEntityGroup(g);
    for (auto& g : m_config.soundGroups)
        s.sound.AddSoundGroup(g.name, g.channels, g.avoidSamePriority);
    for (auto& g : m_config.uiGroups)
        s.ui.AddUIGroup(g.name, g.depth);
}

void Framework::ShutdownServices() {
    if (!m_services) return;
    Services& s = *m_services;
    // The procedure leaves first, while everything it may touch on the way out still works.
    s.procedure.Shutdown();
    // Services that use others stop before them: entity cancels its loads through resource, so
    // resource comes later, and events closes after the services that fire through it.
    s.webRequest.Shutdown();
    s.ui.Shutdown();
    s.entity.Shutdown();
    s.sound.Shutdown();
    s.scene.Shutdown();
    s.resource.Shutdown();
    s.dataTable.Shutdown();
    s.config.RemoveAll();
    s.localization.RemoveAllRawStrings();
    s.dataNode.Clear();
    s.events.Shutdown();
    // Saved this late so that settings changed by a service on its way out are still written.
    if (s.setting.Dirty()) s.setting.Save();
    s.base.ResetNormalGameSpeed();
    Scene* fs = s.frameworkScene;
    bool loaded = false;  // someone may have unloaded it; then there is nothing left to tear down
    // The pointer is only compared with the engine's current scenes and not followed until it is
    // found among them, as an unloaded scene may already be freed.
    for (size_t i = 0; fs && i < m_engine.SceneCount(); ++i) loaded = loaded || m_engine.SceneAt(i) == fs;
    if (fs && loaded) {
        // Gone at once, so the next set of services can make its own scene under the same name.
        while (fs->RootCount() > 0)
            m_engine.DestroyNow(fs->Root(fs->RootCount() - 1));
        m_engine.UnloadScene(fs);
        s.frameworkScene = nullptr;
    }
}

void Framework::Start() {
    if (m_launch) m_launch(*this);
}

// Only sets a flag, because the caller may be running inside a service that the restart destroys.
// AfterLoads acts on it, and several requests before then make one restart.
void Framework::Restart() {
    m_restartPending = true;
}

void Framework::OnAppPause(bool paused) {
    // A paused app may be ended without another call, so unsaved changes are written now.
    if (paused && m_services && m_services->setting.Dirty()) m_services->setting.Save();
    m_appPaused = paused;
}

void Framework::OnAppQuit() {
    if (m_services) m_services->setting.Save();
}

void Framework::Update() {
    Services& s = *m_services;
    Input& in = m_engine.GetInput();
    // Compared with m_appPaused as well, so a pause already reported through OnAppPause isn't
    // handled twice.
    if (in.PauseChanged() && in.Paused() != m_appPaused) OnAppPause(in.Paused());
    if (in.QuitRequested()) OnAppQuit();
    Time& t = m_engine.GetTime();
    // The procedure goes first, so UI, entities and sound act on its decisions in the same tick.
    // Both scaled and unscaled time are passed on.
    s.procedure.Update(t.DeltaTime(), t.UnscaledDeltaTime());
    s.ui.Update(t.DeltaTime(), t.UnscaledDeltaTime());
    s.entity.Update(t.DeltaTime(), t.UnscaledDeltaTime());
    s.sound.Update();
}

void Framework::AfterLoads() {
    // Finished results still go to the current services, even when a restart is pending.
    m_services->resource.Deliver();
    m_services->webRequest.Deliver();
    if (!m_restartPending) return;
    // Cleared before the teardown and Start, so a restart requested during either is kept for the
    // next pass.
    m_restartPending = false;
    ++m_restarts;
    m_log->Info("restarting the framework ({0})", m_restarts);
    ShutdownServices();
    // The old set must be gone before MakeServices runs; assigning over it would construct the new
    // set while the old one still existed.
    m_services.reset();
    MakeServices();
    Start();
}

Scene* Framework::FrameworkScene() const {
    return m_services->frameworkScene;
}

// This getter and those below return references into the current set. A restart destroys that set,
// so fetch the service again instead of storing the reference.
BaseService& Framework::GetBase() {
    return m_services->base;
}
ConfigService& Framework::GetConfig() {
    return m_services->config;
}
DataNodeStore& Framework::GetDataNode() {
    return m_services->dataNode;
}
DataTableService& Framework::GetDataTable() {
    return m_services->dataTable;
}
EntityService& Framework::GetEntity() {
    return m_services->entity;
}
EventService& Framework::GetEvent() {
    return m_services->events;
}
LocalizationService& Framework::GetLocalization() {
    return m_services->localization;
}
ProcedureMachine& Framework::GetProcedure() {
    return m_services->procedure;
}
ReferencePool& Framework::GetReferencePool() {
    return m_services->pool;
}
ResourceService& Framework::GetResource() {
    return m_services->resource;
}
SceneService& Framework::GetScene() {
    return m_services->scene;
}
SettingsStore& Framework::GetSetting() {
    return m_services->setting;
}
SoundService& Framework::GetSound() {
    return m_services->sound;
}
UIService& Framework::GetUI() {
    return m_services->ui;
}
WebRequestService& Framework::GetWebRequest() {
    return m_services->webRequest;
}

}  // namespace ww
