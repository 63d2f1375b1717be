/*
 * Runs the settings dialog in two shapes: from the main menu it shows the language row, and in a
 * level it shows the main buttons and pauses the game. OnOpen reads the shape from the parameters,
 * shows the matching rows, fits the panel to them and loads the toggles. Presses arrive in
 * OnOtherButtonClick, which either handles them here or passes a renumbered value to the opener. A
 * toggle that is on means muted.
 */
#include "menu/MenuDialog.h"

#include <algorithm>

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
#include "uikit/UITransform.h"

namespace ww {

void MenuDialog::Reflect(Reflector& r) {
    BaseDialog::Reflect(r);
    r.List("mainBtObjs", mainBtObjs);
    r.Ref("languageObj", languageObj);
    r.List("toggles", toggles);
}

void MenuDialog::OnOpen(const std::any& userData) {
    BaseDialog::OnOpen(userData);
    // The pointer form of any_cast returns null for a missing or different type instead of
    // throwing, and the dialog then takes the main-menu shape.
    const int* type = std::any_cast<int>(&Parms().UserData);
    viewType = type ? *type : ViewMainMenu;
    SetViewType(viewType);
    SetTitle(DialogParms() ? DialogParms()->Title : std::string());
    InitToggles();
    if (viewType == ViewInLevel) {
        if (BaseService* base = ServiceHub::Base()) {
            base->PauseGame();
            // Remembers that this dialog did the pausing, so that OnClose resumes the game only in
            // that case and only once.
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
    // Has to follow the SetActive calls, because the fit measures only the rows that are active.
    FitPanel();
}

void MenuDialog::FitPanel() {
    // The panel of the asset holds the in-level buttons; with fewer rows showing, its bottom comes up to
    // the last one. Its top and everything in it stay where the asset has them.
    Node* panel = GetNode()->Find("Panel");
    auto* rect = panel ? panel->Get<UITransform>() : nullptr;
    if (!rect) return;
    // The asset's layout is recorded once, before anything is changed. Later fits start from these
    // values; starting from the current ones would shrink an already shrunk panel again.
    if (!m_panelLayout) {
        m_panelLayout = PanelLayout{rect->anchoredPosition, rect->sizeOffset, {}};
        for (size_t i = 0; i < panel->ChildCount(); ++i)
            if (auto* r = panel->Child(i)->Get<UITransform>())
                m_panelLayout->children.emplace_back(r, r->anchoredPosition);
    }
    const PanelLayout& base = *m_panelLayout;
    float height = base.size.y;
    // The lowest visible row among the rows placed from the panel's middle.
    float lowest = height / 2;
    for (auto& [child, pos] : base.children) {
        UITransform* r = child.Get();
        if (!r || !r->GetNode()->IsActive() || r->anchorMin.y != 0.5f || r->anchorMax.y != 0.5f) continue;
        // A row's bottom edge lies below its anchored position by height times pivot: a row at
        // -100, 80 high with pivot 0.5, ends at -140.
        lowest = std::min(lowest, pos.y - r->sizeOffset.y * r->pivot.y);
    }
    // With a panel 800 high, that bottom at -140 and a margin of, say, 40, the shrink is -140 +
    // 400 - 40 = 220. It is never negative, so the panel does not grow beyond the asset's size.
    float shrink = std::max(0.0f, lowest - (-height / 2) - PanelMargin);
    rect->sizeOffset = {base.size.x, height - shrink};
    // Raising the panel by half the shrink keeps the top edge in place when its pivot is in the
    // middle: 580 high and raised by 110, the top is still at 400.
    rect->anchoredPosition = {base.position.x, base.position.y + shrink / 2};
    for (auto& [child, pos] : base.children) {
        UITransform* r = child.Get();
        if (!r) continue;
        bool middle = r->anchorMin.y == 0.5f && r->anchorMax.y == 0.5f;
        // The panel's middle has risen by half the shrink, so rows anchored there go down by the
        // same amount to stay where they were. Other children keep their offsets.
        r->anchoredPosition = middle ? Vec2{pos.x, pos.y - shrink / 2} : pos;
    }
}

void MenuDialog::InitToggles() {
    SoundService* sound = ServiceHub::Sound();
    const char* groups[] = {"Music", "Sound"};
    // Stops at two because there are two group names, in the same order that SwitchMute's callers
    // use. Setting without notify keeps the loading of a state from acting like a press.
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
    // Entry 1 is used for simplified Chinese; any other language, or no localization service,
    // takes entry 0.
    label->SetText(lanName[chinese ? 1 : 0]);
}

void MenuDialog::CallBack(int value) {
    if (Parms().OnOtherButtonClick) Parms().OnOtherButtonClick(this, value);
}

void MenuDialog::SwitchMute(size_t index, const char* group, std::string_view key) {
    Toggle* toggle = index < toggles.size() ? toggles[index].Get() : nullptr;
    if (!toggle) return;
    toggle->SetIsOnWithoutNotify(!toggle->IsOn());
    // The toggle's new state is the single source for both the sound group and the stored setting,
    // so the two agree. Without a toggle neither is changed.
    bool muted = toggle->IsOn();
    if (SoundService* sound = ServiceHub::Sound()) sound->SetGroupMute(group, muted);
    if (SettingsStore* settings = ServiceHub::Setting()) settings->SetBool(key, muted);
}

void MenuDialog::SwitchLanguage() {
    LocalizationService* localization = ServiceHub::Localization();
    SettingsStore* settings = ServiceHub::Setting();
    // Both services are required before anything changes, so the language is not switched without
    // being stored.
    if (!localization || !settings) return;
    // English goes to simplified Chinese; any other current language goes to English.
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
            // The opener's numbers differ from the tags: tag 3 reaches it as 1 and tag 4 as 2,
            // while the mute and language tags are not passed on.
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
