/*
 * Does its whole work inside OnEnter and changes to the next procedure in the same call. Services
 * come from ServiceHub, and a step whose service is absent is skipped. The language is set before
 * the loading view gets its title and long before PreloadProcedure reads the dictionary, so both
 * follow the same choice.
 */
#include "app/LunchProcedure.h"

#include "app/CheckResourceProcedure.h"
#include "app/Const.h"
#include "app/PreloadProcedure.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "framework/BaseService.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"

namespace ww {

Language LunchProcedure::ChooseLanguage(const SettingsStore& settings, Language systemLanguage) {
    std::string name =
        settings.GetString(Const::Setting::Language, std::string(LanguageName(systemLanguage)));
    Language parsed = Language::Unspecified;
    TryParseLanguage(name, parsed);
    // With nothing saved on a French system the name is that of French, which is not
    // ChineseSimplified, so the game runs in English.
    return parsed == Language::ChineseSimplified ? Language::ChineseSimplified : Language::English;
}

const char* LunchProcedure::GameTitle(Language language) {
    return language == Language::ChineseSimplified ? "引线落水" : "Wickwater";
}

void LunchProcedure::OnEnter(ProcedureOwner& owner) {
    SettingsStore* settings = ServiceHub::Setting();
    LocalizationService* localization = ServiceHub::Localization();
    if (settings && localization) {
        localization->SetLanguage(ChooseLanguage(*settings, localization->SystemLanguage()));
        if (ProgressViewComponent* view = ServiceHub::ProgressView())
            view->SetTitle(GameTitle(localization->CurrentLanguage()));
    }
    if (SoundService* sound = ServiceHub::Sound(); sound && settings) {
        // Both mute settings default to false, so a player who never touched them hears sound and
        // music.
        sound->SetGroupMute(std::string(Const::SoundGroup::Sound),
                            settings->GetBool(Const::Setting::SoundMute, false));
        sound->SetGroupMute(std::string(Const::SoundGroup::Music),
                            settings->GetBool(Const::Setting::MusicMute, false));
    }
    if (FrameworkLog* log = ServiceHub::Log()) log->Info("初始化游戏设置.");

    BaseService* base = ServiceHub::Base();
    // Without a base service the resource check is taken; only a definite editor mode skips it.
    if (base && base->EditorResourceMode()) {
        owner.ChangeProcedure<PreloadProcedure>();
    } else {
        owner.ChangeProcedure<CheckResourceProcedure>();
    }
}

}  // namespace ww
