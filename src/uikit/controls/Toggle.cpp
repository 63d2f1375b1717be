/*
 * Switches a boolean on click, shows it by enabling a visual, and keeps a ToggleGroup informed.
 * Membership lasts only while the toggle is live, so m_registeredIn tracks the actual registration
 * apart from the configured group.
 */
#include "uikit/Toggle.h"

#include "engine/Node.h"
#include "engine/Reflect.h"
#include "uikit/UIVisual.h"
#include "uikit/ToggleGroup.h"

namespace ww {

void Toggle::Reflect(Reflector& r) {
    UIControl::Reflect(r);
    r.Field("isOn", isOn);
    r.Ref("visual", visual);
    r.Ref("group", group);
}

void Toggle::OnEnable() {
    UIControl::OnEnable();
    SetGroup(group.Get());
    ShowUIVisual();
}

void Toggle::OnDisable() {
    if (m_registeredIn) m_registeredIn->Unregister(this);
    m_registeredIn = nullptr;
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaves the old group first, so the toggle is never listed in two.
    if (m_registeredIn && m_registeredIn != g) m_registeredIn->Unregister(this);
    group = g;
    m_registeredIn = nullptr;
    if (g && IsLive()) {
        g->Register(this);
        m_registeredIn = g;
        if (isOn) g->NotifyOn(this);
    }
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (!IsLive() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = m_registeredIn;
    // A group that must keep one on ignores switching its last one off.
    if (!on && isOn && g && !g->allowSwitchOff) {
        bool another = false;
        for (Toggle* t : g->Toggles())
            another = another || (t != this && t->isOn);
        // Refused before any change, so neither the visual nor onValueChanged reacts.
        if (!another) return;
    }
    if (on == isOn) return;
    isOn = on;
    ShowUIVisual();
    // The group hears of it before listeners do, so they run after its reaction.
    if (on && g) g->NotifyOn(this);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowUIVisual() {
    if (UIVisual* gr = visual.Get()) gr->SetEnabled(isOn);
}

}  // namespace ww
