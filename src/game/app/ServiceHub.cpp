/*
 * Copies the framework's service pointers into static slots when the hub starts and clears them
 * when it goes, so callers need no hub of their own. OnStart fills the slots first, then fits the
 * UI scalers and starts the entrance procedure, because both later steps read slots the first one
 * sets. SetFramework must have been called before that, or the slots stay empty. Pausing or
 * quitting writes the exit time to the settings.
 */
#include "app/ServiceHub.h"

#include <vector>

#include "ads/ADComponent.h"
#include "app/Const.h"
#include "app/DateTimeText.h"
#include "app/ProgressViewComponent.h"
#include "data/DataTableExtension.h"
#include "data/GameConfig.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "framework/SettingsStore.h"
#include "framework/UIService.h"
#include "player/UserDataComponent.h"
#include "uikit/UIScaler.h"
#include "uikit/UIStage.h"

namespace ww {

namespace {

Node* TreeRoot(Node* g) {
    while (g && g->Parent())
        g = g->Parent();
    return g;
}

}  // namespace

void ServiceHub::Reflect(Reflector& r) {
    r.Field("entranceProcedure", entranceProcedure);
}

void ServiceHub::OnCreate() {
    s_instance = this;
}

void ServiceHub::OnStart() {
    FillRegistry();
    AdaptScreen();
    // A procedure that is already running is left alone, and an empty entrance name starts
    // nothing.
    if (s_procedure && !s_procedure->Current() && !entranceProcedure.empty())
        s_procedure->Start(entranceProcedure);
}

void ServiceHub::OnDestroy() {
    // A newer hub may have taken over s_instance in its OnCreate before this one is destroyed; the
    // slots are then no longer this hub's to clear.
    if (s_instance != this) return;
    s_instance = nullptr;
    ClearRegistry();
}

void ServiceHub::FillRegistry() {
    Framework* fw = s_framework;
    if (!fw) {
        GetEngine().GetLog().Error("ServiceHub: no framework to take the services from");
        return;
    }
    // In the order the game has always relied on: framework services first, then the game's own.
    s_base = &fw->GetBase();
    s_config = &fw->GetConfig();
    s_dataNode = &fw->GetDataNode();
    s_dataTable = &fw->GetDataTable();
    s_entity = &fw->GetEntity();
    s_event = &fw->GetEvent();
    s_procedure = &fw->GetProcedure();
    s_localization = &fw->GetLocalization();
    s_referencePool = &fw->GetReferencePool();
    s_resource = &fw->GetResource();
    s_scene = &fw->GetScene();
    s_setting = &fw->GetSetting();
    s_sound = &fw->GetSound();
    s_ui = &fw->GetUI();
    s_webRequest = &fw->GetWebRequest();
    s_log = &fw->GetLog();
    Node* root = TreeRoot(GetNode());
    // The search starts at the top of the tree, not at the hub's own node, so these components may
    // sit on other branches.
    s_ad = root ? root->FindInSubtree<ADComponent>(true) : nullptr;
    s_userData = root ? root->FindInSubtree<UserDataComponent>(true) : nullptr;
    s_progressView = root ? root->FindInSubtree<ProgressViewComponent>(true) : nullptr;
    DataTableExtension::SetLog(&GetEngine().GetLog());
    GameConfig::SetLog(&GetEngine().GetLog());
}

// s_framework is deliberately not among the slots cleared: the next hub's FillRegistry reads from
// it.
void ServiceHub::ClearRegistry() {
    s_base = nullptr;
    s_config = nullptr;
    s_dataNode = nullptr;
    s_dataTable = nullptr;
    s_entity = nullptr;
    s_event = nullptr;
    s_procedure = nullptr;
    s_localization = nullptr;
    s_referencePool = nullptr;
    s_resource = nullptr;
    s_scene = nullptr;
    s_setting = nullptr;
    s_sound = nullptr;
    s_ui = nullptr;
    s_webRequest = nullptr;
    s_ad = nullptr;
    s_userData = nullptr;
    s_progressView = nullptr;
    s_log = nullptr;
    DataTableExtension::SetLog(nullptr);
    GameConfig::SetLog(nullptr);
}

float ServiceHub::MatchFactor(float referenceWidth, float referenceHeight, float screenWidth,
                              float screenHeight) {
    // A height of zero or less would break the divisions below, so it falls back to matching the
    // width.
    if (referenceHeight <= 0 || screenHeight <= 0) return 0;
    double referenceAspect = static_cast<double>(referenceWidth) / referenceHeight;
    double screenAspect = static_cast<double>(screenWidth) / screenHeight;
    // A 1080 x 1920 reference has aspect 0.5625. A 1536 x 2048 screen (0.75) is wider and gives 1;
    // a 1080 x 2400 screen (0.45) gives 0, as does an equal aspect.
    return referenceAspect < screenAspect ? 1.0f : 0.0f;
}

void ServiceHub::AdaptScreen() {
    Engine& e = GetEngine();
    // Each scaler is judged against its own design size, so canvases with different references can
    // get different matches. Fitting one twice gives the same result.
    auto fit = [&e](UIScaler* scaler) {
        if (!scaler) return;
        scaler->widthOrHeight =
            MatchFactor(scaler->designSize.x, scaler->designSize.y, static_cast<float>(e.ScreenWidth()),
                        static_cast<float>(e.ScreenHeight()));
    };
    Node* uiRoot = s_ui ? s_ui->Root() : nullptr;
    fit(uiRoot ? uiRoot->Get<UIScaler>() : nullptr);
    // The launch objects' own canvases (the loading view, the error screen) follow the same rule, or a
    // tablet would scale them by the width and crowd them.
    Node* top = GetNode();
    while (top && top->Parent())
        top = top->Parent();
    std::vector<UIScaler*> scalers;
    if (top) top->FindAllInSubtree(scalers, true);
    for (UIScaler* scaler : scalers)
        fit(scaler);
}

bool ServiceHub::IsPointerOverUIObject(Vec2 screenPosition) {
    // The hub goes whenever the framework's services do; without it there is no UI to ask.
    if (!s_instance || !s_framework) return false;
    return UIStage::Of(s_framework->GetEngine()).IsPointerOverUi(screenPosition);
}

void ServiceHub::OnAppPause(bool paused) {
    // Mobile systems can end a paused app without a quit call, so the time is saved here too; a
    // later pause or quit overwrites it. Resuming writes nothing.
    if (paused) SaveGameData();
}

void ServiceHub::OnAppQuit() {
    SaveGameData();
}

void ServiceHub::SaveGameData() {
    std::string now = DateTimeText::FormatUtc(GetEngine().GetClock().Now());
    GetEngine().GetLog().Info("退出游戏,记录时间:" + now);
    // Without a settings service the time still reaches the log but is not stored.
    if (s_setting) s_setting->SetString(Const::UserData::ExitTime, now);
}

}  // namespace ww
