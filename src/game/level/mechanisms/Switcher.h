// A switch: the first body that touches it hides it and makes its bar shrink away (the bar is usually what
// holds something up); when the bar has no width left, bar and switch are gone.
#pragma once

#include "engine/Object.h"
#include "level/mechanisms/TargetBase.h"

namespace ww {

class SpriteRenderer;

class Switcher : public TargetBase {
    WW_COMPONENT(Switcher)
public:
    static constexpr float MinBoxWidth = 0.02f;  // the bar's box goes below this width

    // Designer fields.
    Handle<SpriteRenderer> switchStick;  // the bar; its object carries a PhysicsTarget
    float speed = 1;                     // bar width lost per second

    void Reflect(Reflector& r) override;
    void OnTargetEnter(bool isTrigger, const TargetTouch& collision) override;
    // The shrink moves the bar's collider, so it runs in physics steps (replays stay exact).
    void OnPhysicsStep() override;

    void SetVisible(bool b);
    void HideSwitchStick();
    bool Shrinking() const { return m_shrinking; }

private:
    void ShrinkStep(float dt);
    bool m_triggered = false;
    bool m_shrinking = false;
};

}  // namespace ww
