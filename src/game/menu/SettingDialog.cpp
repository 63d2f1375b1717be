/*
 * Moves the player's settings between the settings store and the dialog's controls. OnInit hooks a
 * listener onto each toggle; OnOpen then fills the name box and the first two switches without
 * firing those listeners. A flipped switch goes through OnTogglesClick, which stores the vibration
 * or sound choice at once, while a typed name waits for its button and passes through Rename.
 * RefreshStateText runs on both paths, so a label follows its switch.
 */
#include "menu/SettingDialog.h"

#include <algorithm>
#include <cctype>

#include "app/Const.h"
#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/LocalizationService.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"
#include "framework/UIService.h"
#include "ui/UIExtension.h"
#include "uikit/InputField.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"

#ifndef WW_APP_VERSION
#define WW_APP_VERSION "0.0.0"
#endif

namespace ww {

const char* SettingDialog::AppVersion() {
    return WW_APP_VERSION;
}

void SettingDialog::Reflect(Reflector& r) {
    BaseDialog::Reflect(r);
    r.Ref("inputBox", inputBox);
    r.List("toggles", toggles);
    r.Ref("versionText", versionText);
}

void SettingDialog::OnInit(const std::any& userData) {
    BaseDialog::OnInit(userData);
    if (Text* t = versionText.Get()) t->SetText(AppVersion());
    Handle<SettingDialog> self(this);
    // The listener keeps the toggle's position in the list, since OnTogglesClick tells the
    // switches apart by index alone.
    for (size_t i = 0; i < toggles.size(); ++i)
        if (Toggle* t = toggles[i].Get())
            t->onValueChanged.Add([self, i](bool isOn) {
                if (self) self->OnTogglesClick(static_cast<int>(i), isOn);
            });
}

void SettingDialog::OnOpen(const std::any& userData) {
    BaseDialog::OnOpen(userData);
    SettingsStore* settings = ServiceHub::Setting();
    if (InputField* box = inputBox.Get())
        box->SetText(settings ? settings->GetString(Const::UserData::UserName, "") : std::string());
    // The switches show what is stored: vibration on unless switched off, sound on unless muted.
    bool stored[2] = {settings ? settings->GetBool(VibrateKey, true) : true,
                      settings ? !settings->GetBool(Const::Setting::SoundMute, false) : true};
    for (size_t i = 0; i < toggles.size() && i < 2; ++i)
        if (Toggle* t = toggles[i].Get()) {
            // A notifying setter would run OnTogglesClick and write the value just read back to
            // the store. The label is refreshed by hand for the same reason.
            t->SetIsOnWithoutNotify(stored[i]);
            RefreshStateText(t);
        }
}

void SettingDialog::OnTogglesClick(int index, bool isOn) {
    if (index == 0)
        if (SettingsStore* settings = ServiceHub::Setting()) settings->SetBool(VibrateKey, isOn);
    if (index == 1) {
        // The switch means sound on but the store keeps muted, so isOn false writes true.
        bool muted = !isOn;
        if (SettingsStore* settings = ServiceHub::Setting())
            settings->SetBool(Const::Setting::SoundMute, muted);
        if (SoundService* sound = ServiceHub::Sound()) sound->SetGroupMute("Sound", muted);
    }
    if (index >= 0 && static_cast<size_t>(index) < toggles.size()) RefreshStateText(toggles[index].Get());
}

void SettingDialog::RefreshStateText(Toggle* toggle) {
    if (!toggle) return;
    if (Text* label = toggle->GetNode()->FindInSubtree<Text>(true))
        if (LocalizationService* localization = ServiceHub::Localization())
            label->SetText(localization->GetString(toggle->IsOn() ? "On" : "Off"));
}

void SettingDialog::OnOtherButtonClick(BaseUIForm* sender, int index) {
    BaseUIForm::OnOtherButtonClick(sender, index);
    InputField* box = inputBox.Get();
    if (index == 0 && box) {
        // Saving says so (or what is missing): the box already shows the name, so nothing else would change.
        bool saved = Rename(box->text);
        LocalizationService* localization = ServiceHub::Localization();
        UIService* ui = ServiceHub::UI();
        if (localization && ui)
            UIExtension::ShowTipsDialog(*ui, saved ? localization->GetString("Finish.NameSaved", box->text)
                                                   : localization->GetString("Finish.NameBlank"));
    }
    if (index == 1 && box) box->Focus();
}

bool SettingDialog::Rename(const std::string& name) {
    // all_of is true for an empty range, so an empty name counts as blank just as one of spaces
    // does. A name with a leading space passes and is stored with it. The parameter is unsigned
    // char because isspace is undefined for negative values, which non-ASCII bytes have where char
    // is signed.
    bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) return false;
    SettingsStore* settings = ServiceHub::Setting();
    if (!settings) return false;
    settings->SetString(Const::UserData::UserName, name);
    return true;
}

}  // namespace ww
