// Base of the controls: whether it takes input, and how its target visual shows normal, highlighted,
// pressed and disabled states (a colour tint that fades, or swapped sprites).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "uikit/PointerEvents.h"

namespace ww {

class UIVisual;

enum class Transition { None, ColorTint, SpriteSwap };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;  // seconds of unscaled time
    void Reflect(Reflector& r);
};

class UIControl : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterExitHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // The visual that shows the state; the visual on the same object when not set.
    Handle<UIVisual> targetVisual;
    ColorBlock colors;
    // Sprite swap: the target image's sprite while pressed or not interactable.
    std::string pressedSprite, disabledSprite;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnFrame() override;

    // Own flag and every group above it.
    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    bool IsPressed() const { return m_pressed; }

    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerEnter(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;

protected:
    UIVisual* Target();
    void ApplyState(bool instant);

private:
    bool m_pressed = false, m_hovered = false;
    Color m_tint = Color::White(), m_fadeFrom = Color::White(), m_fadeTo = Color::White();
    float m_fadeTime = 0;
    int m_lastState = -1;
};

}  // namespace ww
