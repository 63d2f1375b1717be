/*
 * Routes a pointer click through Click(), which invokes onClick only while the button is live and
 * interactable.
 */
#include "uikit/Button.h"

#include "engine/Reflect.h"

namespace ww {

void Button::Reflect(Reflector& r) {
    UIControl::Reflect(r);
    r.Field("tag", tag);
}

void Button::OnPointerClick(PointerEvent&) {
    Click();
}

void Button::Click() {
    if (!IsLive() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace ww
