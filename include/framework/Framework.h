// The application framework: one object, owned by the program shell, holding every service the game
// reaches (the game's own registry points at them). It plugs the services into the engine's frame:
// procedures, forms, entities and sounds in the update stage, queued events in the event stage, finished
// loads and web requests in the async stage. A restart shuts every service down at the end of the frame,
// makes them anew and runs the launch again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"

namespace ww {

class Engine;
class Node;
class Scene;
class BaseService;
class ConfigService;
class DataNodeStore;
class DataTableService;
class EntityService;
class EventService;
class LocalizationService;
class ProcedureMachine;
class ReferencePool;
class SceneService;
class SettingsStore;
class SoundService;
class UIService;
class WebRequestService;

struct FrameworkConfig {
    std::string dataDir;  // settings and log; empty: nothing is written
    std::string settingsFileName = "settings.json";
    std::string logFileName = "wickwater.log";  // empty: no log file
    ResourceService::Config resources;
    float webRequestTimeoutSeconds = 30;

    struct SoundGroup {
        std::string name;
        int channels = 1;
        bool avoidSamePriority = false;
    };
    struct UIGroup {
        std::string name;
        int depth = 0;
    };
    std::vector<std::string> entityGroups = {"Level", "Effect"};
    std::vector<SoundGroup> soundGroups = {{"Sound", 8, false}, {"Music", 1, false}};
    std::vector<UIGroup> uiGroups = {{"UIForm", 0}, {"Dialog", 1}};
    Vec2 uiDesignSize{1080, 1920};  // UI canvas units of a portrait screen
};

class Framework {
public:
    // Sets up the game on a fresh set of services: procedures, the entrance, the first scene.
    using Launch = std::function<void(Framework&)>;

    Framework(Engine& engine, FrameworkConfig config);
    // Leaves the procedure, closes everything and saves the settings.
    ~Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    void SetLaunch(Launch launch) { m_launch = std::move(launch); }
    // Runs the launch on the current services (once at start).
    void Start();
    // At the end of the current frame (or the next one, when called outside a frame): every service is
    // shut down, made anew, and the launch runs again.
    void Restart();
    bool RestartPending() const { return m_restartPending; }
    int RestartCount() const { return m_restarts; }

    // The app went to the background or came back: settings are saved on the way out.
    void OnAppPause(bool paused);
    void OnAppQuit();

    Engine& GetEngine() { return m_engine; }
    const FrameworkConfig& Config() const { return m_config; }
    FrameworkLog& GetLog() { return *m_log; }

    BaseService& GetBase();
    ConfigService& GetConfig();
    DataNodeStore& GetDataNode();
    DataTableService& GetDataTable();
    EntityService& GetEntity();
    EventService& GetEvent();
    LocalizationService& GetLocalization();
    ProcedureMachine& GetProcedure();
    ReferencePool& GetReferencePool();
    ResourceService& GetResource();
    SceneService& GetScene();
    SettingsStore& GetSetting();
    SoundService& GetSound();
    UIService& GetUI();
    WebRequestService& GetWebRequest();

    // The engine scene holding the entity groups and the UI root ("Framework").
    Scene* FrameworkScene() const;

private:
    struct Services;
    void MakeServices();
    void ShutdownServices();
    void Update();
    void AfterLoads();

    Engine& m_engine;
    FrameworkConfig m_config;
    std::unique_ptr<FrameworkLog> m_log;
    std::unique_ptr<Services> m_services;
    Launch m_launch;
    std::vector<int> m_hooks;
    bool m_restartPending = false;
    int m_restarts = 0;
    bool m_appPaused = false;
};

}  // namespace ww
