/*
 * Keeps the menu's live parts in step with the player's data and with the form's life. Opening
 * subscribes to user data changes, dresses the preview figure, writes the coins, starts the glow
 * and deals with a pending offline ad; closing ends the subscription and the glow. The sunshine
 * lives in the world and not in the form, so effectId ties it to reveal, cover and close. Glow and
 * RedeemFace return null while the redeem button is hidden, which switches both effects off
 * without a separate test.
 */
#include "menu/MenuUIFrom.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "ads/ADComponent.h"
#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/DataNodeExtension.h"
#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"
#include "engine/TweenManager.h"
#include "framework/DataNodeStore.h"
#include "framework/EventService.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/UIService.h"
#include "framework/TextFormat.h"
#include "engine/Camera.h"
#include "engine/RenderSystem.h"
#include "level/EffectEntity.h"
#include "level/mechanisms/RagdollSkin.h"
#include "player/UserDataChangedEventArgs.h"
#include "player/UserDataComponent.h"
#include "uikit/Button.h"
#include "ui/BaseDialogParms.h"
#include "ui/CountUpText.h"
#include "uikit/Text.h"
#include "uikit/UITransform.h"

namespace ww {

void MenuUIFrom::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("redeemButton", redeemButton);
    r.Ref("rankButton", rankButton);
    r.Ref("ownCionText", ownCionText);
}

void MenuUIFrom::OnInit(const std::any& userData) {
    BaseUIForm::OnInit(userData);
    DataNodeStore* nodes = ServiceHub::DataNode();
    bool redeem = nodes && nodes->GetBool("RedeemSate", false);
    if (redeemButton) redeemButton->GetNode()->SetActive(redeem);
    if (rankButton) rankButton->GetNode()->SetActive(redeem);
    // Drawn once per form, so a change of skin or a new opening keeps the same pose.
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
        // The handle turns false once the form is gone, so a late event does not reach a dead
        // object.
        Handle<MenuUIFrom> self(this);
        m_subscription = events->Subscribe<UserDataChangedEventArgs>(
            [self](const void*, const UserDataChangedEventArgs& e) {
                if (self) self->OnUserDataChanged(e);
            });
    }
    UserDataComponent* user = ServiceHub::UserData();
    ApplyPreview(user ? user->GetWearSkin() : 1);
    RefreshOwnCoinNum();
    // One full turn takes 1.5 seconds, 240 degrees a second; linear easing and a round that ends
    // where it began let the endless repeats join without a jerk.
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
    EffectEntity::HideShown(effectId);
    // Done before the base class closes the form, because Glow finds nothing once the button is
    // inactive in the tree.
    if (Node* glow = Glow()) GetEngine().GetTweens().KillTarget(glow);
    if (m_subscription)
        if (EventService* events = ServiceHub::Event())
            events->Unsubscribe(UserDataChangedEventArgs::EventId, m_subscription);
    m_subscription = 0;
    BaseUIForm::OnClose(isShutdown, userData);
}

void MenuUIFrom::OnCover() {
    EffectEntity::HideShown(effectId);
    BaseUIForm::OnCover();
}

void MenuUIFrom::OnReveal() {
    BaseUIForm::OnReveal();
    ShowSunShine();
}

UITransform* MenuUIFrom::RedeemFace() const {
    if (!redeemButton || !redeemButton->GetNode()->IsActiveInTree()) return nullptr;
    Node* face = redeemButton->GetNode()->Find("Face");
    return (face ? face : redeemButton->GetNode())->Get<UITransform>();
}

void MenuUIFrom::ShowSunShine() {
    // Hiding the old effect first keeps a repeated reveal from stacking two.
    EffectEntity::HideShown(effectId);
    UITransform* rect = RedeemFace();
    Camera* camera = GetEngine().GetRender().MainCamera();
    if (!rect || !camera) return;
    Vec2 centre = rect->ScreenRect().Center();
    // The button's centre goes from screen to world through the main camera; only x and y are
    // kept, with z set to 0. The place is worked out once, so the effect does not follow a button
    // that moves later.
    Vec3 at = camera->ScreenToWorld({centre.x, centre.y, 0});
    // In the world behind the menu: the rays shine out round the button, and any dialog's shade dims them.
    effectId = EffectEntity::ShowLooping("Effect/Sun_Shines", {at.x, at.y, 0}, {1.5f, 1.5f, 1.5f}, Quat::Identity(),
                                         false);
}

void MenuUIFrom::OnUserDataChanged(const UserDataChangedEventArgs& e) {
    if (e.Type == UserDataType::WearSkin) ApplyPreview(e.IntData());
    if (e.Type == UserDataType::OwnCoin) RefreshOwnCoinNum(true);
}

void MenuUIFrom::RefreshOwnCoinNum(bool gained) {
    UserDataComponent* user = ServiceHub::UserData();
    int coins = user ? user->GetOwnCoin() : 0;
    if (CountUpText* c = CountUpText::On(ownCionText.Get())) c->Set(coins, gained);
}

// The handle is a cache: when its figure has been destroyed, the search runs again. It takes the
// scenes in turn, tries each root itself before its descendants, and passes over a node with the
// right name but no RagdollSkin.
RagdollSkin* MenuUIFrom::FindPreview() {
    if (RagdollSkin* skin = skinPreview.Get()) return skin;
    // The figure stands in the menu room (the world), not in the form.
    Engine& engine = GetEngine();
    for (size_t i = 0; engine.SceneAt(i); ++i) {
        Scene* scene = engine.SceneAt(i);
        for (size_t r = 0; r < scene->RootCount(); ++r) {
            Node* root = scene->Root(r);
            Node* figure =
                root && root->Name() == PreviewName ? root : (root ? root->Find(PreviewName) : nullptr);
            if (RagdollSkin* skin = figure ? figure->Get<RagdollSkin>() : nullptr) {
                skinPreview = skin;
                return skin;
            }
        }
    }
    return nullptr;
}

void MenuUIFrom::ApplyPreview(int skinId) {
    // Kept even when no figure is found, so PreviewSkin still tells the last skin asked for.
    m_previewSkin = skinId;
    RagdollSkin* skin = FindPreview();
    if (!skin) return;
    skin->SetSkin(skinId);
    skin->SetAnim(animId);
}

void MenuUIFrom::OfflineAdInt() {
    DataNodeStore* nodes = ServiceHub::DataNode();
    if (!nodes || !nodes->GetBool("ADInt.Offline", false)) return;
    // Captures nothing and fetches the store anew, so the ad's answer may come after this form has
    // closed. The flag falls whatever the result; until the answer it stays set.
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

void MenuUIFrom::OnBackKey() {
    UIService* ui = ServiceHub::UI();
    if (!ui) return;
    std::string path = PathUtil::GetUIFormPath(QuitDialogName);
    // A second Back while the dialog loads or shows must not open another.
    if (ui->IsLoadingUIForm(path) || ui->HasUIForm(path)) return;
    LocalizationService* loc = ServiceHub::Localization();
    auto parms = std::make_shared<BaseDialogParms>(
        loc ? loc->GetString("Quit.Ask") : std::string("Quit?"),
        [](BaseUIForm*, int tag) {
            if (tag != 1) return;
            if (FrameworkLog* log = ServiceHub::Log()) log->Info("the player quits from the main menu");
            // The same way out as closing the window: the main loop ends after this frame.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            // SDL copies the event into its queue, so a local one is enough.
            SDL_PushEvent(&quit);
        },
        true);
    ui->OpenUIForm(path, std::string(Const::UIGroup::Dialog), true, std::shared_ptr<BaseUIFormParms>(std::move(parms)));
}

}  // namespace ww
