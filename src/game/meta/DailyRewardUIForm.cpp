#include "meta/DailyRewardUIForm.h"

#include <algorithm>

#include "ads/ADComponent.h"
#include "app/ServiceHub.h"
#include "data/DailyRewardTable.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/TextFormat.h"
#include "framework/UIService.h"
#include "menu/MenuKit.h"
#include "meta/DailyRewardItem.h"
#include "player/UserDataComponent.h"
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
    MenuKit::ClearList(listView.Get());
    UserDataComponent* user = ServiceHub::UserData();
    std::vector<int> claimed = user ? user->GetDailyRewardList() : std::vector<int>{};
    for (const DailyRewardTable* row : table->GetAllDataRows()) {
        Node* copy = MenuKit::NewListItem(GetEngine(), view, itemPfb.Get());
        DailyRewardItem* item = copy ? copy->Get<DailyRewardItem>() : nullptr;
        if (!item) continue;
        bool isOn =
            row->Id() == todayId || std::find(claimed.begin(), claimed.end(), row->Id()) != claimed.end();
        bool claimedDay = std::find(claimed.begin(), claimed.end(), row->Id()) != claimed.end();
        item->SetData(*row, isOn, row->Id() == todayId && !claimedDay);
    }
}

void DailyRewardUIForm::SetHintNumText(int n) {
    if (!ownCountText.empty())
        if (Text* t = ownCountText[0].Get()) t->SetText(Format("{0}", n));
}

void DailyRewardUIForm::SetCoinNumText(int n) {
    if (ownCountText.size() > 1)
        if (Text* t = ownCountText[1].Get()) t->SetText(Format("{0}", n));
}

void DailyRewardUIForm::Claim(int times) {
    // The form offers today only; a form opened without a day claims nothing.
    if (todayId > 0)
        if (UserDataComponent* user = ServiceHub::UserData()) user->AddDailyReward(todayId, times);
    CloseSelf();
}

void DailyRewardUIForm::OnOtherButtonClick(BaseUIForm*, int index) {
    if (index == 0) {
        Claim(1);
    } else if (index == 1) {
        m_video.Show([this](ADResult result) { OnShowAdResult(result); });
    }
}

void DailyRewardUIForm::OnShowAdResult(ADResult result) {
    if (result == ADResult::STATE_SUCCEEDED) Claim(VideoTimes);
}

void DailyRewardUIForm::OnBackKey() {
    PlayButtonSound();
    CloseSelf();
}

}  // namespace ww
