/*
 * Turns hover, press and interactability into one visual state and shows it as a tint or a
 * replacement sprite on a target graphic. Pointer handlers record the flags, and ApplyState, also
 * run every frame, works out the state and advances the fade. The per-frame run is what picks up a
 * change of interactability, which raises no event here.
 */
#include "uikit/Selectable.h"

#include "core/UiLookup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "uikit/CanvasGroup.h"
#include "uikit/Graphic.h"
#include "uikit/Image.h"

namespace ww {

namespace {
// The values index the targets array in ApplyState, so both must keep the same order.
enum State { Normal, Highlighted, Pressed, Disabled };
}

void ColorBlock::Reflect(Reflector& r) {
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
    r.Field("fadeDuration", fadeDuration);
}

void Selectable::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.Enum("transition", transition, {"None", "ColorTint", "SpriteSwap"});
    r.Ref("targetGraphic", targetGraphic);
    r.Struct("colors", colors);
    r.Field("pressedSprite", pressedSprite);
    r.Field("disabledSprite", disabledSprite);
}

void Selectable::OnEnable() {
    // Matches no real state, so the next ApplyState treats the current one as new and sets it up
    // without a fade.
    m_lastState = -1;
    ApplyState(true);
}

Graphic* Selectable::Target() {
    if (!targetGraphic) targetGraphic = ui::Get<Graphic>(GetGameObject());
    return targetGraphic.Get();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Resolve(GetGameObject()).interactable;
}

void Selectable::OnFrame() {
    ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
    // Disabled outranks pressed, and pressed outranks hovered.
    int state = !IsInteractable() ? Disabled : m_pressed ? Pressed : m_hovered ? Highlighted : Normal;
    Graphic* g = Target();
    if (state != m_lastState) {
        m_lastState = state;
        if (transition == Transition::ColorTint) {
            const Color targets[4] = {colors.normalColor, colors.highlightedColor, colors.pressedColor,
                                      colors.disabledColor};
            // Starting from the tint now on screen keeps an interrupted fade from jumping.
            m_fadeFrom = m_tint;
            m_fadeTo = targets[state];
            m_fadeTime = instant || colors.fadeDuration <= 0 ? colors.fadeDuration : 0;
            if (instant) m_tint = m_fadeTo;
        }
        if (auto* img = dynamic_cast<Image*>(g)) {
            const std::string* swap = nullptr;
            if (transition == Transition::SpriteSwap && state == Pressed && !pressedSprite.empty())
                swap = &pressedSprite;
            if (state == Disabled && !disabledSprite.empty()) swap = &disabledSprite;  // in any transition
            img->SetOverrideSprite(swap ? *swap : std::string());
        }
    }
    if (transition == Transition::ColorTint) {
        // The division is reached only with a positive duration. With 0.1, the tint is halfway
        // after 0.05 seconds.
        if (m_fadeTime < colors.fadeDuration) {
            m_fadeTime += GetEngine().GetTime().UnscaledDeltaTime();
            m_tint = Color::Lerp(m_fadeFrom, m_fadeTo, Clamp01(m_fadeTime / colors.fadeDuration));
        } else {
            m_tint = m_fadeTo;
        }
    } else {
        m_tint = Color::White();
    }
    if (g) g->SetStateTint(m_tint);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared even when not interactable, so a control disabled during a press doesn't stay
    // pressed.
    m_pressed = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_hovered = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    m_hovered = false;
}

}  // namespace ww
