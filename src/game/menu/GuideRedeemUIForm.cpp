/*
 * Lays the guide over the menu's redeem button and passes a press on to it. Opening sets the tip
 * text, moves ring, finger and tip to the button's place on screen and starts two endless pulses.
 * The menu form is looked up afresh through the UI service each time it is needed, so no pointer
 * to it is kept between opening and the tap.
 */
#include "menu/GuideRedeemUIForm.h"

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/RenderSystem.h"
#include "engine/TweenManager.h"
#include "framework/UIForm.h"
#include "framework/UIService.h"
#include "menu/MenuKit.h"
#include "menu/MenuUIFrom.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/Text.h"
#include "uikit/UIStage.h"
#include "uikit/UITransform.h"

namespace ww {

void GuideRedeemUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("ring", ring);
    r.Ref("finger", finger);
    r.Ref("tip", tip);
    r.Ref("tipText", tipText);
}

namespace {
// Null when there is no UI service, the menu form is not found or its logic is of another type;
// callers treat these cases alike.
MenuUIFrom* Menu() {
    UIService* ui = ServiceHub::UI();
    UIForm* form = ui ? ui->GetUIForm(PathUtil::GetUIFormPath("MenuUIForm")) : nullptr;
    return form ? dynamic_cast<MenuUIFrom*>(form->Logic()) : nullptr;
}
}  // namespace

Button* GuideRedeemUIForm::MenuRedeemButton() {
    MenuUIFrom* menu = Menu();
    return menu && menu->RedeemFace() ? menu->redeemButton.Get() : nullptr;
}

void GuideRedeemUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    if (Text* text = tipText.Get()) text->SetText(MenuKit::Localized("Guide.Redeem"));
    PlaceOnButton();
    // The ring breathes and the hand taps, in wall time.
    TweenManager& tweens = GetEngine().GetTweens();
    // Swings the scale between 1 and the given value, one way per given seconds: the ring grows to
    // 1.08 in 0.6 s and returns in the next 0.6 s. Old tweens are killed and the scale reset
    // first, so that opening again neither stacks two pulses nor starts from a half-grown size.
    auto pulse = [&tweens](UITransform* rect, float scale, float seconds) {
        if (!rect) return;
        Node* n = rect->GetNode();
        tweens.KillTarget(n);
        n->GetTransform().SetLocalScale(Vec3::One());
        tweens.Scale(n->GetTransform(), scale, seconds)
            .Repeat(-1, RepeatMode::PingPong)
            .Easing(Ease::InOutSine)
            .SetClock(TweenClock::Unscaled)
            .BelongsTo(n);
    };
    pulse(ring.Get(), 1.08f, 0.6f);
    pulse(finger.Get(), 0.85f, 0.45f);
}

void GuideRedeemUIForm::PlaceOnButton() {
    MenuUIFrom* menu = Menu();
    UITransform* target = menu ? menu->RedeemFace() : nullptr;
    UITransform* r = ring.Get();
    UITransform* parent = r ? r->ParentRect() : nullptr;
    Camera* camera = GetEngine().GetRender().MainCamera();
    // If anything is missing, ring, finger and tip all stay where they were.
    if (!target || !r || !parent || !camera) return;
    // The button and the ring have different parents, so the position travels from screen to world
    // and then into the local units of the ring's parent.
    Vec2 centre = target->ScreenRect().Center();
    Vec3 world = camera->ScreenToWorld({centre.x, centre.y, 0});
    Vec2 local = UIStage::Of(GetEngine()).WorldToUILocal(*camera, world, *parent);
    r->anchoredPosition = local;
    // The button itself shows inside the ring, above the shade.
    if (Node* icon = r->GetNode()->Find("Icon")) {
        auto* from = target->GetNode()->Get<Image>();
        auto* to = icon->Get<Image>();
        auto* iconRect = icon->Get<UITransform>();
        if (from && to && iconRect) {
            to->sprite = from->sprite;
            iconRect->sizeOffset = target->Size();
        }
    }
    if (UITransform* f = finger.Get()) f->anchoredPosition = local + FingerOffset;
    // The tip follows the button only in height; its x stays 0, however far to the side the button
    // is.
    if (UITransform* t = tip.Get()) t->anchoredPosition = {0, local.y - TipBelow};
}

Vec2 GuideRedeemUIForm::RingPosition() const {
    UITransform* r = ring.Get();
    return r ? r->anchoredPosition : Vec2{};
}

void GuideRedeemUIForm::OnOtherButtonClick(BaseUIForm* sender, int buttonTag) {
    BaseUIForm::OnOtherButtonClick(sender, buttonTag);
    // The button is found before the guide closes and pressed afterwards, so its action runs with
    // the guide already told to close. The handle covers the time between: if closing takes the
    // button away, it reads as null and nothing is pressed. Tags other than the ring's leave it
    // null from the start.
    Button* redeem = buttonTag == RedeemTag ? MenuRedeemButton() : nullptr;
    Handle<Button> press(redeem);
    CloseSelf();
    if (Button* b = press.Get()) b->Click();
}

void GuideRedeemUIForm::OnBackKey() {
    CloseSelf();
}

}  // namespace ww
