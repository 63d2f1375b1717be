/*
 * Pays out the coin amount handed over by the online reward button. OnOpen copies the amount from
 * the form's parameters and opens the video gate; a press then leads to ReceiveReward, directly or
 * through the video's result, and the dialog closes itself. Paying also rewrites the claim time
 * from which the button counts.
 */
#include "menu/OnlineRewardDialog.h"

#include "ads/ADComponent.h"
#include "app/Const.h"
#include "app/DataNodeExtension.h"
#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "framework/DataNodeStore.h"
#include "framework/LocalizationService.h"
#include "framework/TextFormat.h"
#include "menu/MenuKit.h"
#include "player/UserDataComponent.h"
#include "uikit/RichText.h"

namespace ww {

void OnlineRewardDialog::Reflect(Reflector& r) {
    BaseDialog::Reflect(r);
    r.Ref("tmText", tmText);
}

void OnlineRewardDialog::OnInit(const std::any& userData) {
    BaseDialog::OnInit(userData);
    if (RichText* t = tmText.Get())
        t->SetText(Format("<sprite=3>{0}", MenuKit::Localized("OnlineReward.BtTitle")));
}

void OnlineRewardDialog::OnOpen(const std::any& userData) {
    BaseDialog::OnOpen(userData);
    m_video.Opened();
    // The pointer form of any_cast yields null instead of throwing when the value is not an int;
    // the reward is then 0.
    const int* coins = std::any_cast<int>(&Parms().UserData);
    m_coins = coins ? *coins : 0;
    SetTitle(DialogParms() ? DialogParms()->Title : std::to_string(m_coins));
}

void OnlineRewardDialog::OnClose(bool isShutdown, const std::any& userData) {
    m_video.Closed();
    BaseDialog::OnClose(isShutdown, userData);
}

void OnlineRewardDialog::OnOtherButtonClick(BaseUIForm* sender, int index) {
    BaseDialog::OnOtherButtonClick(sender, index);
    if (index == 0) {
        ReceiveReward(1);
        CloseSelf();
    } else if (index == 1) {
        m_video.Show([this](ADResult result) { OnShowResult(result); });
    }
}

void OnlineRewardDialog::OnShowResult(ADResult result) {
    // Any other result leaves the dialog open and unpaid, so the plain claim can still be taken.
    if (result != ADResult::STATE_SUCCEEDED) return;
    ReceiveReward(VideoTimes);
    CloseSelf();
}

void OnlineRewardDialog::ReceiveReward(int times) {
    // 250 frozen coins pay 250 with times 1 and 750 after a video.
    if (UserDataComponent* user = ServiceHub::UserData()) user->AddCoin(times * m_coins, true);
    // Same clock as the button's GameClock(). Seconds that passed while the dialog was open are
    // not carried into the next reward.
    if (DataNodeStore* nodes = ServiceHub::DataNode())
        DataNodeExtension::SetData(*nodes, Const::UserData::LastClaimOLRewardTime,
                                   static_cast<float>(GetEngine().GetTime().GameTime()), false);
}

}  // namespace ww
