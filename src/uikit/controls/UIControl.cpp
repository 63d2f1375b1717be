/*
 * Works out which of four states a control is in and shows it on a target visual as a tint or a
 * replacement sprite. Pointer handlers set the pressed and hovered flags; ApplyState combines them
 * with interactability, starts a fade when the state changes and advances that fade on later
 * calls, which OnFrame supplies.
 */
#include "uikit/UIControl.h"

#include "core/UILookup.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/UIVisual.h"
#include "uikit/Image.h"

namespace ww {

namespace {
// ApplyState indexes its colour array with these values, so the order here and there must match.
enum State { Normal, Highlighted, Pressed, Disabled };
}

void ColorBlock::Reflect(Reflector& r) {
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
    r.Field("fadeDuration", fadeDuration);
}

void UIControl::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.Enum("transition", transition, {"None", "ColorTint", "SpriteSwap"});
    r.Ref("targetVisual", targetVisual);
    r.Struct("colors", colors);
    r.Field("pressedSprite", pressedSprite);
    r.Field("disabledSprite", disabledSprite);
}

void UIControl::OnEnable() {
    // No state equals -1, so the next ApplyState sees a change and sets tint and sprite afresh.
    m_lastState = -1;
    ApplyState(true);
}

UIVisual* UIControl::Target() {
    if (!targetVisual) targetVisual = ui::Get<UIVisual>(GetNode());
    return targetVisual.Get();
}

bool UIControl::IsInteractable() const {
    return interactable && VisibilityGroup::Resolve(GetNode()).interactable;
}

void UIControl::OnFrame() {
    ApplyState(false);
}

void UIControl::ApplyState(bool instant) {
    // Disabled beats pressed and pressed beats hovered, so a control held while the pointer leaves
    // stays Pressed until OnPointerUp.
    int state = !IsInteractable() ? Disabled : m_pressed ? Pressed : m_hovered ? Highlighted : Normal;
    UIVisual* g = Target();
    if (state != m_lastState) {
        m_lastState = state;
        if (transition == Transition::ColorTint) {
            const Color targets[4] = {colors.normalColor, colors.highlightedColor, colors.pressedColor,
                                      colors.disabledColor};
            // Starting from the tint shown now keeps a change in mid-fade from jumping.
            m_fadeFrom = m_tint;
            m_fadeTo = targets[state];
            // A time equal to the duration means the fade is over. With a duration of 0.2 a normal
            // change starts at 0 and an instant one at 0.2. A zero or negative duration also
            // counts as over, which keeps the division below from being reached.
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

void UIControl::OnPointerDown(PointerEvent&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    ApplyState(false);
}

// Clears the flag even when the control is not interactable, so one disabled while held does not
// come back as pressed.
void UIControl::OnPointerUp(PointerEvent&) {
    m_pressed = false;
    ApplyState(false);
}

// Sets just the flag; the look follows at the next ApplyState.
void UIControl::OnPointerEnter(PointerEvent&) {
    m_hovered = true;
}
void UIControl::OnPointerExit(PointerEvent&) {
    m_hovered = false;
}

}  // namespace ww
