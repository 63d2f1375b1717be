// Keeps at most one of its toggles on (exactly one unless switching all off is allowed).
#pragma once

#include <vector>

#include "engine/Component.h"

namespace ww {

class Toggle;

class ToggleGroup : public Component {
    WW_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    void Reflect(Reflector& r) override;
    void OnDestroy() override;

    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Switches the other toggles off, with their events.
    void NotifyOn(Toggle* t);
    bool AnyOn() const;
    Toggle* FirstOn() const;
    const std::vector<Toggle*>& Toggles() const { return m_toggles; }

private:
    std::vector<Toggle*> m_toggles;  // registered while enabled; they unregister themselves
};

}  // namespace ww
