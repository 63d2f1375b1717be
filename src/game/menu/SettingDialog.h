// Sound switch, player name and version. Button tags: 0 rename to the typed name, 1 start typing.
// Toggle index 1 is the sound switch; every toggle's label reads "On" or "Off".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Const.h"
#include "ui/BaseDialog.h"

namespace ww {

class InputField;
class Text;
class Toggle;

class SettingDialog : public BaseDialog {
    WW_COMPONENT(SettingDialog)
public:
    // Designer fields.
    Handle<InputField> inputBox;
    std::vector<Handle<Toggle>> toggles;
    Handle<Text> versionText;

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int index) override;

    void OnTogglesClick(int index, bool isOn);
    void RefreshStateText(Toggle* toggle);
    // Stores the name unless it is empty or blank; whether it stored it.
    bool Rename(const std::string& name);

    static const char* AppVersion();
    // Where the vibration switch is kept (on unless switched off).
    static constexpr std::string_view VibrateKey = Const::Setting::Vibrate;
};

}  // namespace ww
