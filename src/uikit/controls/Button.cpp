#include "uikit/Button.h"

#include "engine/Reflect.h"

namespace ww {

void Button::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("tag", tag);
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace ww
