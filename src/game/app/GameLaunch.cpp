/*
 * Prepares an engine and then each framework started on it. Install fills the engine's component
 * registry and hands Launch to the framework. Launch points ServiceHub at that framework, installs
 * the text readers and row types, hands over the procedures, fits the UI root and builds the
 * launch scene last, when the rest is in place. If the scene cannot be built, a small object made
 * in code takes its place and carries the error screen.
 */
#include "app/GameLaunch.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "ads/ADComponent.h"
#include "app/ChangeSceneProcedure.h"
#include "app/CheckResourceProcedure.h"
#include "app/LunchProcedure.h"
#include "app/PreloadProcedure.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "app/StartupErrorView.h"
#include "data/ConfigTextParser.h"
#include "data/CustomLocalizationHelper.h"
#include "data/DataRowTypes.h"
#include "data/GameConfig.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"
#include "framework/ConfigService.h"
#include "framework/DataTableService.h"
#include "framework/Framework.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "framework/UIService.h"
#include "level/BaseEntity.h"
#include "level/CameraFollower.h"
#include "level/EffectEntity.h"
#include "editor/EditorProcedure.h"
#include "editor/EditorUIForm.h"
#include "level/GameProcedure.h"
#include "results/CustomLevelOverProcedure.h"
#include "results/GameOverProcedure.h"
#include "results/ResultComponents.h"
#include "menu/LevelItem.h"
#include "menu/MainLevelUIForm.h"
#include "level/GameUIForm.h"
#include "level/HintProcedure.h"
#include "level/LevelConfigs.h"
#include "level/mechanisms/BoomFuse.h"
#include "level/mechanisms/MechanismComponents.h"
#include "level/mechanisms/PhysicsTarget.h"
#include "level/mechanisms/Ragdoll.h"
#include "level/mechanisms/RagdollSkin.h"
#include "level/mechanisms/TBoxKey.h"
#include "level/mechanisms/TargetBase.h"
#include "level/mechanisms/Water.h"
#include "menu/MainMenuProcedure.h"
#include "menu/GuideRedeemUIForm.h"
#include "menu/MenuUIFrom.h"
#include "menu/OnlineRewardBt.h"
#include "daily/DailyPuzzleButton.h"
#include "menu/OnlineRewardDialog.h"
#include "menu/SubLevelItem.h"
#include "mylevels/LevelShareDialog.h"
#include "mylevels/MyLevelItem.h"
#include "mylevels/MyLevelsUIForm.h"
#include "menu/SubLevelUIForm.h"
#include "meta/DailyRewardItem.h"
#include "meta/DailyRewardUIForm.h"
#include "menu/MenuDialog.h"
#include "menu/SettingDialog.h"
#include "menu/TipsDialog.h"
#include "meta/MetaForms.h"
#include "player/UserDataComponent.h"
#include "ui/BaseDialog.h"
#include "ui/BaseUIForm.h"
#include "ui/BackdropCover.h"
#include "ui/CameraScreenFitter.h"
#include "ui/CountUpText.h"
#include "ui/CustomUIGroupHelper.h"
#include "ui/ScreenSizeFitter.h"
#include "uikit/Canvas.h"
#include "uikit/UIScaler.h"
#include "uikit/HitReceiver.h"
#include "uikit/UITransform.h"

namespace ww {

// The registry belongs to the engine, which outlives framework restarts, so it is filled here and
// not in Launch, which runs again for each new framework.
void GameLaunch::Install(Framework& framework) {
    RegisterComponents(framework.GetEngine().GetRegistry());
    framework.SetLaunch(&GameLaunch::Launch);
}

// A new component type needs its own Register line here, or a place in one of the group functions
// called along the way: MetaForms, ResultComponents, EditorUIForm and the mechanisms list their
// own types.
void GameLaunch::RegisterComponents(ComponentRegistry& registry) {
    registry.Register<ServiceHub>();
    registry.Register<ProgressViewComponent>();
    registry.Register<StartupErrorView>();
    registry.Register<ADComponent>();
    registry.Register<UserDataComponent>();
    registry.Register<BaseUIForm>();
    registry.Register<BaseDialog>();
    registry.Register<CustomUIGroupHelper>();
    registry.Register<ScreenSizeFitter>();
    registry.Register<CameraScreenFitter>();
    registry.Register<CountUpText>();
    registry.Register<BackdropCover>();
    registry.Register<MenuDialog>();
    registry.Register<TipsDialog>();
    MetaForms::RegisterComponents(registry);
    registry.Register<SettingDialog>();
    ResultComponents::Register(registry);
    registry.Register<MenuUIFrom>();
    registry.Register<GuideRedeemUIForm>();
    registry.Register<OnlineRewardBt>();
    registry.Register<DailyPuzzleButton>();
    registry.Register<OnlineRewardDialog>();
    registry.Register<MainLevelUIForm>();
    registry.Register<LevelItem>();
    registry.Register<SubLevelUIForm>();
    registry.Register<SubLevelItem>();
    registry.Register<MyLevelItem>();
    registry.Register<MyLevelsUIForm>();
    registry.Register<LevelShareDialog>();
    registry.Register<DailyRewardUIForm>();
    registry.Register<DailyRewardItem>();
    registry.Register<GameUIForm>();
    EditorUIForm::RegisterComponents(registry);
    registry.Register<BaseEntity>();
    registry.Register<EffectEntity>();
    registry.Register<LevelConfigs>();
    registry.Register<CameraFollower>();
    registry.Register<TargetBase>();
    registry.Register<PhysicsTarget>();
    registry.Register<Ragdoll>();
    registry.Register<RagdollSkin>();
    registry.Register<BoomFuse>();
    registry.Register<Water>();
    registry.Register<TBoxKey>();
    RegisterMechanismComponents(registry);
}

void GameLaunch::Launch(Framework& framework) {
    // Comes first because the procedures find their services through ServiceHub's static calls.
    // After a restart it must name the framework passed in here and no longer the earlier one.
    ServiceHub::SetFramework(&framework);
    InstallReaders(framework);
    // ChangeProcedure picks its target by type, so a procedure that is to be entered needs its
    // instance in this list. Each launch makes new instances, and members kept in a procedure
    // therefore do not carry over a framework restart.
    std::vector<std::unique_ptr<Procedure>> procedures;
    procedures.push_back(std::make_unique<LunchProcedure>());
    procedures.push_back(std::make_unique<CheckResourceProcedure>());
    procedures.push_back(std::make_unique<PreloadProcedure>());
    procedures.push_back(std::make_unique<ChangeSceneProcedure>());
    procedures.push_back(std::make_unique<MainMenuProcedure>());
    procedures.push_back(std::make_unique<GameProcedure>());
    procedures.push_back(std::make_unique<HintProcedure>());
    procedures.push_back(std::make_unique<GameOverProcedure>());
    procedures.push_back(std::make_unique<CustomLevelOverProcedure>());
    procedures.push_back(std::make_unique<EditorProcedure>());
    // Ownership of the procedures moves to the machine; the local vector must not be used after
    // this.
    framework.GetProcedure().Initialize(std::move(procedures));
    SetUpUIRoot(framework);
    CustomUIGroupHelper::Install(framework.GetUI());
    MakeLaunchScene(framework);
}

// Both text readers work alike: the parser gets a callback that stores one pair in the service,
// the log, and a string for the reason of a refusal. They are installed on every launch because a
// restart brings fresh services. The log is captured by reference, which holds because it belongs
// to the engine and the engine outlives the services that keep these lambdas.
void GameLaunch::InstallReaders(Framework& framework) {
    Log& log = framework.GetEngine().GetLog();
    // A refused text throws with the line and reason, so the load's failure event carries them to the
    // error screen.
    framework.GetConfig().SetParser([&log](ConfigService& config, std::string_view text, const std::any&) {
        std::string error;
        // The callback passes AddConfig's result back, so the parser learns whether the service
        // took the pair. GameConfig::CheckValue goes in as a further argument, which the
        // dictionary reader has no counterpart for.
        bool ok = ConfigTextParser::Parse(
            text, [&config](std::string_view k, std::string_view v) { return config.AddConfig(k, v); }, log,
            &error, &GameConfig::CheckValue);
        if (!ok) throw std::runtime_error(error);
        return true;
    });
    framework.GetLocalization().SetDictionaryParser(
        [&log](LocalizationService& localization, std::string_view text, const std::any&) {
            std::string error;
            // The language is asked for when a text is parsed, not when the reader is installed.
            // LunchProcedure sets it after this launch code has run, and the dictionary is read
            // later still, so the player's choice is the one that counts.
            bool ok = CustomLocalizationHelper::ParseDictionary(
                text, LanguageName(localization.CurrentLanguage()),
                [&localization](std::string_view k, std::string_view v) {
                    return localization.AddRawString(k, v);
                },
                log, &error);
            if (!ok) throw std::runtime_error(error);
            return true;
        });
    // Must be done before PreloadProcedure loads the tables by name, and again for each launch,
    // since the table service is a new one.
    DataRowTypes::Register(framework.GetDataTable());
}

// Each component is added only where the root lacks it, so a root that already carries one keeps
// it and gets no second. The scaler's mode and design size are set in either case, which overrides
// values it may have had. Without a root nothing is done and the launch goes on.
void GameLaunch::SetUpUIRoot(Framework& framework) {
    Node* root = framework.GetUI().Root();
    if (!root) return;
    if (!root->Get<UITransform>()) root->Add<UITransform>();
    if (!root->Get<Canvas>()) root->Add<Canvas>();
    auto* scaler = root->Get<UIScaler>();
    if (!scaler) scaler = root->Add<UIScaler>();
    scaler->scaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->designSize = {ReferenceWidth, ReferenceHeight};
    if (!root->Get<HitReceiver>()) root->Add<HitReceiver>();
}

// Builds the launch scene from its file, or the stand-by object when that fails. Without a
// framework scene there is nowhere to put either, and the method returns without a report.
void GameLaunch::MakeLaunchScene(Framework& framework) {
    Engine& engine = framework.GetEngine();
    Scene* scene = framework.FrameworkScene();
    if (!scene) return;
    PrefabInstance launchScene = engine.GetPrefabs().Instantiate(LaunchScene, *scene);
    if (launchScene) return;
    // The services still start, so that "Try again" can restart the framework; the screen that says
    // what is wrong is made in code, since the file that failed is the one that holds it.
    // Each error is in the log already; the screen has room for the first.
    std::string reason = launchScene.errors.empty() ? "the file could not be read" : launchScene.errors.front();
    // Three errors give the first one followed by "(and 2 more in the log)"; a single error stands
    // alone, and an empty list gives the general sentence above.
    if (launchScene.errors.size() > 1)
        reason += "\n(and " + std::to_string(launchScene.errors.size() - 1) + " more in the log)";
    // The object gets the hub, the ad bridge and the player data, but no ProgressViewComponent.
    // The procedures must therefore go on checking ServiceHub::ProgressView() for null.
    Node* launch = scene->CreateObject("Launch");
    launch->Add<ServiceHub>();
    launch->Add<ADComponent>();
    launch->Add<UserDataComponent>();
    // Build runs as an argument, so the error view exists before Report is entered and is handed
    // to it directly. PreloadProcedure::Fail, by contrast, calls Report without naming a view.
    StartupErrorView::Report(std::string(LaunchScene), reason, StartupErrorView::Build(*launch));
}

}  // namespace ww
