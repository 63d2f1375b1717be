// An on-off control. A click flips it; in a group, switching one on switches the others off.
#pragma once

#include "uikit/UIControl.h"
#include "uikit/Signal.h"

namespace ww {

class ToggleGroup;

class Toggle : public UIControl, public PointerClickHandler {
    WW_COMPONENT(Toggle)
public:
    bool isOn = true;
    // Shown while on (a check mark or a lit star).
    Handle<UIVisual> visual;
    Handle<ToggleGroup> group;
    Signal<bool> onValueChanged;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEvent& e) override;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGroup(ToggleGroup* g);

private:
    void Set(bool on, bool notify);
    void ShowUIVisual();
    ToggleGroup* m_registeredIn = nullptr;
};

}  // namespace ww
