// The options dialog: music and sound switches and, from the main menu (view type 0), the language
// switch; opened in a level (view type 1) it pauses the game while open and offers the ways out of the
// level. Button tags: 0 close, 1 music, 2 sound, 3 back to the menu, 4 back to the sub-level list,
// 5 switch the language.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "ui/BaseDialog.h"

namespace ww {

class Node;
class Toggle;
class UITransform;

class MenuDialog : public BaseDialog {
    WW_COMPONENT(MenuDialog)
public:
    static constexpr int ViewMainMenu = 0, ViewInLevel = 1;
    // What the language switch shows: English, simplified Chinese.
    static constexpr std::array<const char*, 2> lanName = {"ENGLISH", "中文"};

    // Designer fields.
    std::vector<Handle<Node>> mainBtObjs;  // the in-level buttons
    Handle<Node> languageObj;              // the language switch; a text label below names the language
    std::vector<Handle<Toggle>> toggles;   // [0] music muted, [1] sound muted

    int viewType = ViewMainMenu;

    void Reflect(Reflector& r) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int index) override;

    void SetViewType(int type);
    void InitToggles();
    void SetLanText();
    // Sizes the panel to the rows of the current view.
    void FitPanel();
    // Space kept below the lowest row.
    static constexpr float PanelMargin = 90;

private:
    void CallBack(int value);
    // Flips the toggle and applies it as the group's mute, stored under the key.
    void SwitchMute(size_t toggle, const char* group, std::string_view key);
    void SwitchLanguage();
    bool m_paused = false;
    // The panel and its rows as the asset has them, read at the first fitting.
    struct PanelLayout {
        Vec2 position, size;
        std::vector<std::pair<Handle<UITransform>, Vec2>> children;
    };
    std::optional<PanelLayout> m_panelLayout;
};

}  // namespace ww
