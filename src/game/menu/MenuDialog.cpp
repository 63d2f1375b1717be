#include "menu/MenuDialog.h"

#include "app/Const.h"
#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/BaseService.h"
#include "framework/Language.h"
#include "framework/LocalizationService.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"

namespace ww {

void MenuDialog::Reflect(Reflector& r) {
    BaseDialog::Reflect(r);
    r.List("mainBtObjs", mainBtObjs);
    r.Ref("languageObj", languageObj);
    r.List("toggles", toggles);
}

void MenuDialog::OnOpen(const std::any& userData) {
    BaseDialog::OnOpen(userData);
    const int* type = std::any_cast<int>(&Parms().UserData);
    viewType = type ? *type : ViewMainMenu;
    SetViewType(viewType);
    SetTitle(DialogParms() ? DialogParms()->Title : std::string());
    InitToggles();
    if (viewType == ViewInLevel) {
        if (BaseService* base = ServiceHub::Base()) {
            base->PauseGame();
            m_paused = true;
        }
    }
}

void MenuDialog::OnClose(bool isShutdown, const std::any& userData) {
    BaseDialog::OnClose(isShutdown, userData);
    if (m_paused) {
        m_paused = false;
        if (BaseService* base = ServiceHub::Base()) base->ResumeGame();
    }
}

void MenuDialog::SetViewType(int type) {
    viewType = type;
    for (auto& obj : mainBtObjs)
        if (obj) obj->SetActive(type == ViewInLevel);
    if (languageObj) languageObj->SetActive(type != ViewInLevel);
}

void MenuDialog::InitToggles() {
    SoundService* sound = ServiceHub::Sound();
    const char* groups[] = {"Music", "Sound"};
    for (size_t i = 0; i < toggles.size() && i < 2; ++i)
        if (Toggle* t = toggles[i].Get()) t->SetIsOnWithoutNotify(sound && sound->GroupMute(groups[i]));
    SetLanText();
}

void MenuDialog::SetLanText() {
    if (!languageObj) return;
    Text* label = languageObj->FindInSubtree<Text>(true);
    if (!label) return;
    LocalizationService* localization = ServiceHub::Localization();
    bool chinese = localization && localization->CurrentLanguage() == Language::ChineseSimplified;
    label->SetText(lanName[chinese ? 1 : 0]);
}

void MenuDialog::CallBack(int value) {
    if (Parms().OnOtherButtonClick) Parms().OnOtherButtonClick(this, value);
}

void MenuDialog::SwitchMute(size_t index, const char* group, std::string_view key) {
    Toggle* toggle = index < toggles.size() ? toggles[index].Get() : nullptr;
    if (!toggle) return;
    toggle->SetIsOnWithoutNotify(!toggle->IsOn());
    bool muted = toggle->IsOn();
    if (SoundService* sound = ServiceHub::Sound()) sound->SetGroupMute(group, muted);
    if (SettingsStore* settings = ServiceHub::Setting()) settings->SetBool(key, muted);
}

void MenuDialog::SwitchLanguage() {
    LocalizationService* localization = ServiceHub::Localization();
    SettingsStore* settings = ServiceHub::Setting();
    if (!localization || !settings) return;
    Language next = localization->CurrentLanguage() == Language::English ? Language::ChineseSimplified
                                                                         : Language::English;
    settings->SetString(Const::Setting::Language, std::string(LanguageName(next)));
    localization->SetLanguage(next);
    SetLanText();
    // The launch applies the stored language and reads the dictionary again.
    if (BaseService* base = ServiceHub::Base()) base->Restart();
}

void MenuDialog::OnOtherButtonClick(BaseUIForm*, int index) {
    // Every tag has its own meaning here; the opener hears only what the table below passes on.
    switch (index) {
        case 0:
            OnCloseButtonClick();
            CallBack(0);
            break;
        case 1:
            SwitchMute(0, "Music", Const::Setting::MusicMute);
            break;
        case 2:
            SwitchMute(1, "Sound", Const::Setting::SoundMute);
            break;
        case 3:
            CallBack(1);
            break;
        case 4:
            CallBack(2);
            break;
        case 5:
            SwitchLanguage();
            break;
        default:
            break;
    }
}

}  // namespace ww
