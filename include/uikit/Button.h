// A control that fires onClick when pressed and released on it while interactable.
#pragma once

#include "uikit/UIControl.h"
#include "uikit/Signal.h"

namespace ww {

class Button : public UIControl, public PointerClickHandler {
    WW_COMPONENT(Button)
public:
    // Free for the form that owns the button: forms tell their buttons apart by it.
    int tag = 0;
    Signal<> onClick;

    void Reflect(Reflector& r) override;
    void OnPointerClick(PointerEvent& e) override;
    // Clicks from code (and the bot); does nothing when not interactable.
    void Click();
};

}  // namespace ww
