/*
 * Shows a newly gained skin on a posing figure amid looping effects and offers to wear it. The
 * skin id arrives as the opening data and stays in skinId, which the wear button hands to the user
 * data before the form closes itself. OnClose hides the effects that OnOpen started, and the guide
 * counter read there decides whether the skin shop opens next.
 */
#include "results/NewSkinUnlockUIForm.h"

#include "app/Const.h"
#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/SoundService.h"
#include "level/EffectEntity.h"
#include "player/UserDataComponent.h"
#include "results/ResultFigure.h"
#include "results/ResultForms.h"
#include "results/ResultKeys.h"
#include "results/RewardFx.h"

namespace ww {

namespace {

constexpr int ShopSkinTab = 2;
constexpr int ShopSortOrder = 100;

}  // namespace

void NewSkinUnlockUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("ragdollSkin", ragdollSkin);
    r.Ref("effect", effect);
}

void NewSkinUnlockUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    m_worn = false;
    if (SoundService* sound = ServiceHub::Sound()) SoundExtension::PlayEffect(*sound, "characterunlock.wav");
    // The pointer form of any_cast gives null when the data is not an int, so a missing or wrong
    // payload leaves skinId at 0 instead of throwing.
    const int* id = std::any_cast<int>(&Parms().UserData);
    skinId = id ? *id : 0;
    if (Node* n = ragdollSkin.Get())
        if (ResultFigure* figure = n->Get<ResultFigure>()) {
            figure->Dress(skinId);
            figure->SetAnim(GetEngine().GetRandom().Range(0, ResultFigure::PoseCount));
        }
    effectId =
        EffectEntity::ShowLooping("Effect/NewSkinEffect", {0, 28, 0}, {5, 5, 5}, Quat::Euler({90, 0, 0}), true);
    if (Node* fx = effect.Get()) {
        fx->SetActive(true);
        // A tween left from an earlier opening would fight the new one over the scale, so it is
        // killed before the start size is set.
        GetEngine().GetTweens().KillTarget(fx);
        fx->GetTransform().SetLocalScale({0.2f, 0.2f, 1});
        GetEngine().GetTweens().Scale(fx->GetTransform(), 1.0f, 0.5f).Easing(Ease::OutBack).BelongsTo(fx);
        if (Node* rays = fx->Find("Rays")) {
            GetEngine().GetTweens().KillTarget(rays);
            RewardFx::Turn(rays, 8.0f);
        }
    }
}

void NewSkinUnlockUIForm::OnOtherButtonClick(BaseUIForm* sender, int btTag) {
    BaseUIForm::OnOtherButtonClick(sender, btTag);
    if (btTag != WearTag || m_worn) return;
    m_worn = true;  // a second tap while the screen closes changes nothing
    if (UserDataComponent* ud = ServiceHub::UserData()) ud->SetSkin(skinId);
    CloseSelf();
}

void NewSkinUnlockUIForm::OnClose(bool isShutdown, const std::any& userData) {
    EffectEntity::HideShown(effectId);
    if (Node* fx = effect.Get()) {
        GetEngine().GetTweens().KillTarget(fx);
        fx->SetActive(false);
    }
    UserDataComponent* ud = ServiceHub::UserData();
    // The guided spin of the prize wheel sets this counter to 2. At shutdown no further form is
    // opened.
    if (!isShutdown && ud && ud->GetCounterNum(ResultKeys::GuideCounter) == 2) ShowSkinShopUIForm();
    BaseUIForm::OnClose(isShutdown, userData);
}

void NewSkinUnlockUIForm::ShowSkinShopUIForm() {
    ResultForms::Open(ResultKeys::SkinShopForm, Const::UIGroup::UIForm,
                      std::make_shared<BaseUIFormParms>(BaseUIFormParms::ButtonCallback{}, ShopSortOrder, 0,
                                                        ShopSkinTab));
}

}  // namespace ww
