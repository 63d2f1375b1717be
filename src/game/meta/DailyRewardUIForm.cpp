/*
 * Runs the daily-reward calendar from opening to claim. OnOpen takes today's number from the
 * parameters, shows the player's hints and coins and builds the days with RefreshList. Both
 * buttons end in Claim, the video one by way of OnShowAdResult. Claim books the reward, and if
 * hints or coins changed it redraws the days, counts the numbers up and closes after a short wait.
 * The opening number ties that delayed close to the opening that started it.
 */
#include "meta/DailyRewardUIForm.h"

#include <algorithm>

#include "ads/ADComponent.h"
#include "app/ServiceHub.h"
#include "data/DailyRewardTable.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/TextFormat.h"
#include "framework/UIService.h"
#include "menu/MenuKit.h"
#include "meta/DailyRewardItem.h"
#include "player/UserDataComponent.h"
#include "ui/CountUpText.h"
#include "ui/UIExtension.h"
#include "uikit/RichText.h"
#include "uikit/ScrollView.h"
#include "uikit/Text.h"
#include "uikit/UITransform.h"

namespace ww {

void DailyRewardUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.List("ownCountText", ownCountText);
    r.Ref("adBtTitle", adBtTitle);
    r.Ref("listView", listView);
    r.Ref("itemPfb", itemPfb);
}

void DailyRewardUIForm::OnInit(const std::any& userData) {
    BaseUIForm::OnInit(userData);
    if (RichText* t = adBtTitle.Get())
        t->SetText(Format("<sprite=3>{0}", MenuKit::Localized("OnlineReward.BtTitle")));
}

void DailyRewardUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    m_video.Opened();
    ++m_opening;
    m_claiming = false;
    // The pointer form of any_cast returns null instead of throwing when the data holds no int.
    // todayId then becomes 0, which Claim refuses.
    const int* day = std::any_cast<int>(&Parms().UserData);
    todayId = day ? *day : 0;
    if (!day)
        if (FrameworkLog* log = ServiceHub::Log())
            log->Warning("DailyRewardUIForm opened without a day number; no day is offered.");
    UserDataComponent* user = ServiceHub::UserData();
    SetHintNumText(user ? user->GetHintCount() : 0);
    SetCoinNumText(user ? user->GetOwnCoin() : 0);
    RefreshList();
}

void DailyRewardUIForm::OnClose(bool isShutdown, const std::any& userData) {
    m_video.Closed();
    ++m_opening;
    // Sent on every close, claimed or not, with index 2 to set it apart from the buttons 0 and 1.
    if (Parms().OnOtherButtonClick) Parms().OnOtherButtonClick(this, 2);
    MenuKit::ClearList(listView.Get());
    BaseUIForm::OnClose(isShutdown, userData);
}

void DailyRewardUIForm::RefreshList() {
    ScrollView* view = listView.Get();
    Node* content = view && view->content ? view->content->GetNode() : nullptr;
    DataTableService* tables = ServiceHub::DataTable();
    const DataTable<DailyRewardTable>* table = tables ? tables->GetDataTable<DailyRewardTable>() : nullptr;
    if (!content || !itemPfb || !table) return;
    // Claim calls this again while the list is full, so the old days go before the new ones are
    // added.
    MenuKit::ClearList(listView.Get());
    UserDataComponent* user = ServiceHub::UserData();
    std::vector<int> claimed = user ? user->GetDailyRewardList() : std::vector<int>{};
    for (const DailyRewardTable* row : table->GetAllDataRows()) {
        Node* copy = MenuKit::NewListItem(GetEngine(), view, itemPfb.Get());
        DailyRewardItem* item = copy ? copy->Get<DailyRewardItem>() : nullptr;
        if (!item) continue;
        // Today counts as on even before it is claimed. With todayId 3 and days 1 and 2 claimed,
        // days 1 to 3 are on and only 3 is due; once 3 is claimed too, no day is due.
        bool isOn =
            row->Id() == todayId || std::find(claimed.begin(), claimed.end(), row->Id()) != claimed.end();
        bool claimedDay = std::find(claimed.begin(), claimed.end(), row->Id()) != claimed.end();
        item->SetData(*row, isOn, row->Id() == todayId && !claimedDay);
    }
}

void DailyRewardUIForm::SetHintNumText(int n, bool gained) {
    if (!ownCountText.empty())
        if (CountUpText* c = CountUpText::On(ownCountText[0].Get())) c->Set(n, gained);
}

void DailyRewardUIForm::SetCoinNumText(int n, bool gained) {
    if (ownCountText.size() > 1)
        if (CountUpText* c = CountUpText::On(ownCountText[1].Get())) c->Set(n, gained);
}

void DailyRewardUIForm::Claim(int times) {
    // Drops a second press or a video answer that arrives during the closing wait. The flag is
    // cleared only by the next OnOpen, so one opening makes at most one claim.
    if (m_claiming) return;
    m_claiming = true;
    UserDataComponent* user = ServiceHub::UserData();
    // Taken before the reward is booked: comparing with them afterwards shows whether there is a
    // gain to display. A reward that changes neither number closes the form at once.
    int hints = user ? user->GetHintCount() : 0, coins = user ? user->GetOwnCoin() : 0;
    // The form offers today only; a form opened without a day claims nothing.
    if (todayId > 0 && user) user->AddDailyReward(todayId, times);
    bool counted = user && (user->GetHintCount() != hints || user->GetOwnCoin() != coins);
    if (!counted) {
        CloseSelf();
        return;
    }
    // The player sees the gain: the day turns claimed, the counters count up with their "+N", then the
    // calendar goes.
    RefreshList();
    // user cannot be null here, since counted is true only with a user.
    SetHintNumText(user->GetHintCount(), true);
    SetCoinNumText(user->GetOwnCoin(), true);
    SetInteractable(false);
    Handle<DailyRewardUIForm> self(this);
    int opening = m_opening;
    // The unscaled clock lets the wait run out even while game time is slowed or stopped.
    GetEngine().GetTweens().Sequence().ThenWait(ShowGainSeconds).SetClock(TweenClock::Unscaled).OnComplete([self, opening] {
        // The handle covers a destroyed form, the number a form closed and opened again. A claim
        // made at number 1 finds 2 after the close and 3 after the next opening, so it leaves the
        // new calendar alone.
        if (DailyRewardUIForm* form = self.Get(); form && form->m_opening == opening) {
            form->SetInteractable(true);
            form->CloseSelf();
        }
    });
}

void DailyRewardUIForm::OnOtherButtonClick(BaseUIForm*, int index) {
    if (index == 0) {
        Claim(1);
    } else if (index == 1) {
        m_video.Show([this](ADResult result) { OnShowAdResult(result); });
    }
}

void DailyRewardUIForm::OnShowAdResult(ADResult result) {
    // Any other result claims nothing and leaves the form open, so the reward can still be taken.
    if (result == ADResult::STATE_SUCCEEDED) Claim(VideoTimes);
}

void DailyRewardUIForm::OnBackKey() {
    PlayButtonSound();
    CloseSelf();
}

}  // namespace ww
