// The redeem guide a new player sees once, on the first menu after the redeem feature is offered: the menu
// darkens, a ring lights the redeem button with the hand pointing at it, and a tip says what it is for. A
// tap inside the ring closes the guide and presses the redeem button; a tap anywhere else only closes it.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/BaseUIForm.h"

namespace ww {

class Button;
class Node;
class Text;
class UITransform;

class GuideRedeemUIForm : public BaseUIForm {
    WW_COMPONENT(GuideRedeemUIForm)
public:
    static constexpr int CloseTag = 0;   // the shade
    static constexpr int RedeemTag = 1;  // the lit ring
    static constexpr float TipBelow = 300;  // UI units from the button's centre down to the tip's centre
    static constexpr Vec2 FingerOffset{70, -70};  // the fingertip on the ring's lower right

    // Designer fields.
    Handle<UITransform> ring;
    Handle<UITransform> finger;
    Handle<UITransform> tip;
    Handle<Text> tipText;

    void Reflect(Reflector& r) override;
    void OnOpen(const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int buttonTag) override;
    // The back key closes the guide as a tap on the shade does.
    void OnBackKey() override;

    // The menu's redeem button while it shows; null otherwise.
    static Button* MenuRedeemButton();
    // Where the ring sits now, in the ring parent's local units (tests).
    Vec2 RingPosition() const;

private:
    void PlaceOnButton();
};

}  // namespace ww
