#include "menu/MenuUIFrom.h"

#include "ads/ADComponent.h"
#include "app/DataNodeExtension.h"
#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/DataNodeStore.h"
#include "framework/EventService.h"
#include "framework/TextFormat.h"
#include "player/UserDataChangedEventArgs.h"
#include "player/UserDataComponent.h"
#include "uikit/Button.h"
#include "uikit/Text.h"

namespace ww {

void MenuUIFrom::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("redeemButton", redeemButton);
    r.Ref("rankButton", rankButton);
    r.Ref("ownCionText", ownCionText);
    r.Ref("skinPreview", skinPreview);
}

void MenuUIFrom::OnInit(const std::any& userData) {
    BaseUIForm::OnInit(userData);
    DataNodeStore* nodes = ServiceHub::DataNode();
    bool redeem = nodes && nodes->GetBool("RedeemSate", false);
    if (redeemButton) redeemButton->GetNode()->SetActive(redeem);
    if (rankButton) rankButton->GetNode()->SetActive(redeem);
    animId = GetEngine().GetRandom().Range(0, 4);
}

Node* MenuUIFrom::Glow() const {
    if (!redeemButton || !redeemButton->GetNode()->IsActiveInTree()) return nullptr;
    return redeemButton->GetNode()->Find("GlowMask/GlowBG");
}

bool MenuUIFrom::GlowTurning() const {
    Node* glow = Glow();
    return glow && GetEngine().GetTweens().ActiveCount(glow) > 0;
}

void MenuUIFrom::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    effectId = -1;
    if (EventService* events = ServiceHub::Event()) {
        Handle<MenuUIFrom> self(this);
        m_subscription = events->Subscribe<UserDataChangedEventArgs>(
            [self](const void*, const UserDataChangedEventArgs& e) {
                if (self) self->OnUserDataChanged(e);
            });
    }
    UserDataComponent* user = ServiceHub::UserData();
    ApplyPreview(user ? user->GetWearSkin() : 1);
    RefreshOwnCoinNum();
    if (Node* glow = Glow()) {
        GetEngine()
            .GetTweens()
            .RotateLocal(glow->GetTransform(), {0, 0, -360}, GlowTurnSeconds, TurnMode::AddLocal)
            .Easing(Ease::Linear)
            .Repeat(-1, RepeatMode::Accumulate)
            .BelongsTo(glow);
    }
    OfflineAdInt();
}

void MenuUIFrom::OnClose(bool isShutdown, const std::any& userData) {
    if (Node* glow = Glow()) GetEngine().GetTweens().KillTarget(glow);
    if (m_subscription)
        if (EventService* events = ServiceHub::Event())
            events->Unsubscribe(UserDataChangedEventArgs::EventId, m_subscription);
    m_subscription = 0;
    BaseUIForm::OnClose(isShutdown, userData);
}

void MenuUIFrom::OnCover() {
    BaseUIForm::OnCover();
}

void MenuUIFrom::OnReveal() {
    BaseUIForm::OnReveal();
}

void MenuUIFrom::OnUserDataChanged(const UserDataChangedEventArgs& e) {
    if (e.Type == UserDataType::WearSkin) ApplyPreview(e.IntData());
    if (e.Type == UserDataType::OwnCoin) RefreshOwnCoinNum();
}

void MenuUIFrom::RefreshOwnCoinNum() {
    UserDataComponent* user = ServiceHub::UserData();
    if (Text* t = ownCionText.Get()) t->SetText(Format("{0}", user ? user->GetOwnCoin() : 0));
}

void MenuUIFrom::ApplyPreview(int skinId) {
    m_previewSkin = skinId;
    PlayIdle(animId);
}

void MenuUIFrom::PlayIdle(int anim) {
    Node* figure = skinPreview.Get();
    if (!figure) return;
    TweenManager& tweens = GetEngine().GetTweens();
    // Every loop starts from the asset's pose (angles read back past 180 would turn the long way), and
    // a second opening does not stack a second loop.
    for (const char* part : {"ArmL", "ArmR", "HeadPivot", "Torso"})
        if (Node* n = figure->Find(part)) {
            tweens.KillTarget(n);
            n->GetTransform().SetLocalEulerAngles({0, 0, 0});
        }
    tweens.KillTarget(figure);
    figure->GetTransform().SetLocalEulerAngles({0, 0, 0});
    auto loop = [&](Node* n, Vec3 turn, float seconds) {
        if (!n) return;
        tweens.RotateLocal(n->GetTransform(), turn, seconds, TurnMode::FullAngles)
            .Easing(Ease::InOutSine)
            .Repeat(-1, RepeatMode::PingPong)
            .BelongsTo(n);
    };
    switch (anim) {
        case 0:  // a wave of the right hand
            loop(figure->Find("ArmR"), {0, 0, 150}, 0.55f);
            break;
        case 1:  // a slow sway from foot to foot
            loop(figure, {0, 0, 6}, 1.4f);
            break;
        case 2:  // looking about, hands on the hips
            loop(figure->Find("HeadPivot"), {0, 0, 14}, 0.9f);
            if (Node* arm = figure->Find("ArmL")) arm->GetTransform().SetLocalEulerAngles({0, 0, -35});
            if (Node* arm = figure->Find("ArmR")) arm->GetTransform().SetLocalEulerAngles({0, 0, 35});
            break;
        default:  // both arms up and down, cheering
            loop(figure->Find("ArmL"), {0, 0, -140}, 0.45f);
            loop(figure->Find("ArmR"), {0, 0, 140}, 0.45f);
            break;
    }
}

void MenuUIFrom::OfflineAdInt() {
    DataNodeStore* nodes = ServiceHub::DataNode();
    if (!nodes || !nodes->GetBool("ADInt.Offline", false)) return;
    auto clear = [] {
        if (DataNodeStore* n = ServiceHub::DataNode())
            DataNodeExtension::SetData(*n, "ADInt.Offline", false, false);
    };
    ADComponent* ad = ServiceHub::AD();
    if (!ad) {
        clear();
        return;
    }
    ad->ShowInterAd(0, [clear](ADResult) { clear(); });
}

}  // namespace ww
