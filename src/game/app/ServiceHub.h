// The one registry through which game code reaches the framework's services and the game's own service
// components (ad bridge, user data, loading view). A component of the launch scene: it fills the
// registry on its first frame, fits the UI to the screen, then enters the entrance procedure. It also
// records when the player leaves the app.
//
// The framework has no debugger console, download, state-machine or network services, which the game
// never used; their entries are left out. Pointers are valid from the end of the hub's first frame
// until the hub goes (a framework restart makes a new hub that fills them again).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class ADComponent;
class BaseService;
class ConfigService;
class DataNodeStore;
class DataTableService;
class EntityService;
class EventService;
class Framework;
class FrameworkLog;
class LocalizationService;
class ProcedureMachine;
class ProgressViewComponent;
class ReferencePool;
class ResourceService;
class SceneService;
class SettingsStore;
class SoundService;
class UIService;
class UserDataComponent;
class WebRequestService;

class ServiceHub : public Component {
    WW_COMPONENT(ServiceHub)
public:
    // The procedure entered once the registry is filled.
    std::string entranceProcedure = "LunchProcedure";

    static BaseService* Base() { return s_base; }
    static ConfigService* Config() { return s_config; }
    static DataNodeStore* DataNode() { return s_dataNode; }
    static DataTableService* DataTable() { return s_dataTable; }
    static EntityService* Entity() { return s_entity; }
    static EventService* Event() { return s_event; }
    static ProcedureMachine* Procedure() { return s_procedure; }
    static LocalizationService* Localization() { return s_localization; }
    static ::ww::ReferencePool* ReferencePool() { return s_referencePool; }
    static ResourceService* Resource() { return s_resource; }
    static SceneService* Scene() { return s_scene; }
    static SettingsStore* Setting() { return s_setting; }
    static SoundService* Sound() { return s_sound; }
    static UIService* UI() { return s_ui; }
    static WebRequestService* WebRequest() { return s_webRequest; }
    static ADComponent* AD() { return s_ad; }
    static UserDataComponent* UserData() { return s_userData; }
    static ProgressViewComponent* ProgressView() { return s_progressView; }
    // The framework log (info, warning and error lines with "{0}" placeholders).
    static FrameworkLog* Log() { return s_log; }
    static ServiceHub* Instance() { return s_instance; }

    // The framework the next hub reads its services from; set by the game's launch before the launch
    // scene is made.
    static void SetFramework(Framework* framework) { s_framework = framework; }
    static Framework* GetFramework() { return s_framework; }

    // True when a raycast-receiving UI element is at the screen position (pixels, y down).
    static bool IsPointerOverUIObject(Vec2 screenPosition);
    // The width-or-height match for a reference layout on a screen: 1 (height) when the screen is
    // relatively wider than the reference, else 0 (width).
    static float MatchFactor(float referenceWidth, float referenceHeight, float screenWidth,
                             float screenHeight);

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    void FillRegistry();
    void AdaptScreen();
    static void ClearRegistry();
    // Writes the current UTC time as the exit time.
    void SaveGameData();

    static inline Framework* s_framework = nullptr;
    static inline ServiceHub* s_instance = nullptr;
    static inline BaseService* s_base = nullptr;
    static inline ConfigService* s_config = nullptr;
    static inline DataNodeStore* s_dataNode = nullptr;
    static inline DataTableService* s_dataTable = nullptr;
    static inline EntityService* s_entity = nullptr;
    static inline EventService* s_event = nullptr;
    static inline ProcedureMachine* s_procedure = nullptr;
    static inline LocalizationService* s_localization = nullptr;
    static inline ::ww::ReferencePool* s_referencePool = nullptr;
    static inline ResourceService* s_resource = nullptr;
    static inline SceneService* s_scene = nullptr;
    static inline SettingsStore* s_setting = nullptr;
    static inline SoundService* s_sound = nullptr;
    static inline UIService* s_ui = nullptr;
    static inline WebRequestService* s_webRequest = nullptr;
    static inline ADComponent* s_ad = nullptr;
    static inline UserDataComponent* s_userData = nullptr;
    static inline ProgressViewComponent* s_progressView = nullptr;
    static inline FrameworkLog* s_log = nullptr;
};

}  // namespace ww
