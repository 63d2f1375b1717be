/*
 * Runs the shop window: sorts skin ids into pages once at init, then rebuilds the open page's
 * cards and milestone buttons from the tables and the player's data. CurPageIndex is the shared
 * state that the list, the mission bar and the action button follow. Presses change the player's
 * data through UserDataComponent, and its change events come back to OnUserDataChanged, which
 * redraws the page or the coin count. Because a redraw replaces the cards, callbacks hold handles
 * or ids, and no card should be used after a change to the player's data. Classification must
 * precede the first page refresh, or the page comes up empty.
 */
#include "meta/MetaLists.h"
#include "meta/SkinShopUIForm.h"

#include <algorithm>

#include "ads/ADComponent.h"
#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/SkinMissionTable.h"
#include "data/SkinTable.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/ConfigService.h"
#include "framework/DataNodeStore.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/SettingsStore.h"
#include "framework/TextFormat.h"
#include "framework/UIService.h"
#include "meta/MetaForms.h"
#include "meta/ShopRules.h"
#include "meta/SkinItem.h"
#include "player/UserDataChangedEventArgs.h"
#include "player/UserDataComponent.h"
#include "ui/UIExtension.h"
#include "ui/CountUpText.h"
#include "uikit/Button.h"
#include "uikit/RawImage.h"
#include "uikit/RichText.h"
#include "uikit/ScrollView.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"
#include "uikit/UITransform.h"

namespace ww {

namespace {

// Indexed by page, in the same order as m_skinGroups. The keys are looked up as spelled here, so a
// corrected spelling would miss the text unless the localization data changes with it.
constexpr std::array<const char*, 3> PageNameKeys = {"SkinShop.CionGroupName", "SkinShop.MissionGroupName",
                                                     "SkinShop.ActivityGroupName"};
constexpr int GuideBlinks = 5;
constexpr float GuideBlinkSeconds = 0.5f;

bool Contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

void SkinShopUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("ownCoinText", ownCoinText);
    r.List("tgMenus", tgMenus);
    r.Ref("scrollView", scrollView);
    r.Ref("skinItemPfb", skinItemPfb);
    r.Ref("gotBtTmText", gotBtTmText);
    r.Ref("missionBtPrb", missionBtPrb);
    r.Ref("missionSlider", missionSlider);
    r.Field("claimedIcon", claimedIcon);
    r.Field("lightMat", lightMat);
}

// Without a localization service the key itself is shown, so labels are never blank for that
// reason.
std::string SkinShopUIForm::Localized(std::string_view key) const {
    LocalizationService* localization = ServiceHub::Localization();
    return localization ? localization->GetString(key) : std::string(key);
}

void SkinShopUIForm::LogOnce(const std::string& what) {
    MetaLists::WarnOnce(m_logged, "SkinShopUIForm", what);
}

void SkinShopUIForm::OnInit(const std::any& userData) {
    BaseUIForm::OnInit(userData);
    guideMask = Handle<Node>(GetNode()->Find("GuideMask"));
    // Must run before InitTgMenu, which ends by showing page 0 from these groups.
    ClassifySkinGroup();
    InitTgMenu();
}

void SkinShopUIForm::ClassifySkinGroup() {
    // Emptied first so that a second call does not list each skin twice.
    for (auto& group : m_skinGroups) group.clear();
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<SkinTable>() : nullptr;
    if (!table) return;
    // PageOf's result is used as an index unchecked, so it has to stay within the three groups for
    // whatever value a row holds. Ids are stored rather than row pointers; PageRows looks the rows
    // up again.
    for (const SkinTable* row : table->GetAllDataRows())
        m_skinGroups[static_cast<size_t>(SkinShopRules::PageOf(row->WayForGet()))].push_back(row->Id());
    m_classified = true;
}

void SkinShopUIForm::InitTgMenu() {
    if (tgMenus.size() != SkinShopRules::PageCount)
        LogOnce(Format("{0} page tabs where 3 are expected", tgMenus.size()));
    Handle<SkinShopUIForm> self(this);
    // Bounded by both counts: surplus tabs get no handler, and missing ones leave their page
    // without a tab.
    for (size_t i = 0; i < tgMenus.size() && i < SkinShopRules::PageCount; ++i) {
        Toggle* tab = tgMenus[i].Get();
        if (!tab) continue;
        if (Text* label = tab->GetNode()->FindInSubtree<Text>(true)) label->SetText(Localized(PageNameKeys[i]));
        int index = static_cast<int>(i);
        // A tab reports being switched off as well as on; reacting only to "on" gives one page
        // change when the selection moves from one tab to another.
        tab->onValueChanged.Add([self, index](bool on) {
            if (self && on) self->OnToggleIndexChanged(index);
        });
        // Set silently so that the handler just added does not run during setup; the call after
        // the loop builds the first page once.
        tab->SetIsOnWithoutNotify(i == 0);
    }
    OnToggleIndexChanged(0);
}

void SkinShopUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    if (EventService* events = ServiceHub::Event()) {
        Handle<SkinShopUIForm> self(this);
        // The subscription is kept in m_subscription, because resetting it in OnClose is what ends
        // the events for this window.
        m_subscription = events->SubscribeScoped<UserDataChangedEventArgs>(
            [self](const void*, const UserDataChangedEventArgs& e) {
                if (self) self->OnUserDataChanged(e);
            });
    }
    UserDataComponent* user = ServiceHub::UserData();
    SetCoinText(user ? user->GetOwnCoin() : 0);
    if (user) user->ApplyInterstitialRule(EnterSkinCountKey, true);
    // The caller may pass the wanted page as an int. The pointer form of any_cast gives null for
    // anything else, and the page then stays as it is.
    if (const int* page = std::any_cast<int>(&Parms().UserData)) {
        if (*page >= 0 && *page < static_cast<int>(tgMenus.size()) && tgMenus[static_cast<size_t>(*page)])
            tgMenus[static_cast<size_t>(*page)]->SetIsOn(true);
        // Switching the tab on normally changes the page through its handler. This covers a tab
        // that is missing or was already on, and the comparison with CurPageIndex avoids building
        // the same page twice.
        if (*page >= 0 && *page < SkinShopRules::PageCount && CurPageIndex != *page) OnToggleIndexChanged(*page);
    }
    CheckNewerGuide();
}

void SkinShopUIForm::OnClose(bool isShutdown, const std::any& userData) {
    m_subscription.Reset();
    // The guide's blinking belongs to this node, so it is stopped with the window instead of
    // running on behind it.
    GetEngine().GetTweens().KillTarget(GetNode());
    BaseUIForm::OnClose(isShutdown, userData);
}

// The player's data may have changed while another window was on top, so the page is rebuilt
// rather than just shown.
void SkinShopUIForm::OnReveal() {
    BaseUIForm::OnReveal();
    RefreshListView(CurPageIndex);
}

void SkinShopUIForm::OnToggleIndexChanged(int index) {
    if (index < 0 || index >= SkinShopRules::PageCount) return;
    // Set before the refresh, because RefreshMissionBar takes its page from CurPageIndex and not
    // from an argument.
    CurPageIndex = index;
    RefreshListView(index);
    if (RichText* label = gotBtTmText.Get()) {
        // Both arrays are indexed by page and must keep its order. The text is built in two steps:
        // page 2 puts the localized "SkinShop.GoToPrize" after the tag "<sprite=4>".
        static constexpr std::array<const char*, 3> formats = {"<sprite=3>{0}", "<sprite=3>{0}", "<sprite=4>{0}"};
        static constexpr std::array<const char*, 3> keys = {"SkinShop.GetCions", "SkinShop.WatchAd",
                                                            "SkinShop.GoToPrize"};
        label->SetText(Format(formats[static_cast<size_t>(index)], Localized(keys[static_cast<size_t>(index)])));
    }
}

// Turns a page's ids into rows, keeping table order. An id whose row is not found is left out, and
// a bad page or an absent table gives an empty list.
std::vector<const SkinTable*> SkinShopUIForm::PageRows(int page) const {
    std::vector<const SkinTable*> rows;
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<SkinTable>() : nullptr;
    if (!table || page < 0 || page >= SkinShopRules::PageCount) return rows;
    for (int id : m_skinGroups[static_cast<size_t>(page)])
        if (const SkinTable* row = table->GetDataRow(id)) rows.push_back(row);
    return rows;
}

void SkinShopUIForm::RefreshListView(int page) {
    ScrollView* view = scrollView.Get();
    Node* content = MetaLists::Content(view);
    UserDataComponent* user = ServiceHub::UserData();
    // Checked before anything is cleared, so that a missing part leaves the old list standing
    // instead of an empty page.
    if (!content || !skinItemPfb || !user) return;
    MetaLists::Clear(content);
    // Points at a card that was just cleared; SetSkin below sets it again if the worn skin is on
    // this page.
    curSelectSkinItem = {};
    std::vector<int> owned = user->GetOwnSkinList();
    int wear = user->GetWearSkin();
    int watched = user->GetWatchADCount();
    int passed = user->GetPassLvCount();
    Handle<SkinShopUIForm> self(this);
    auto onClick = [self](SkinItem* item, int skinId) {
        if (self) self->OnSkinItemClick(item, skinId);
    };
    std::vector<const SkinTable*> rows = PageRows(page);
    // Owned skins first, each group in table order.
    for (bool ownedPass : {true, false}) {
        for (const SkinTable* row : rows) {
            // The rows are walked twice, once per group. With rows 1, 2, 3, 4 and skins 2 and 4
            // owned, the cards come out as 2, 4, 1, 3.
            bool isOwned = Contains(owned, row->Id());
            if (isOwned != ownedPass) continue;
            Node* copy = GetEngine().Instantiate(skinItemPfb.Get(), content);
            SkinItem* item = copy ? copy->Get<SkinItem>() : nullptr;
            if (!item) continue;
            copy->SetName(Format("Skin{0}", row->Id()));
            // The template is inactive, so its copies have to be switched on.
            copy->SetActive(true);
            item->SetData(*row, isOwned, onClick, page, watched, passed);
            // Comes after SetData, which gives each owned card the plain "unlocked" look; the worn
            // one is then marked on top of that.
            if (isOwned && row->Id() == wear) SetSkin(item);
        }
    }
    view->SetVerticalNormalizedPosition(1);
    RefreshMissionBar();
}

// Rebuilds the milestone buttons of the current page. The rows whose MissionId equals the page go
// to CheckMissionState, and its offsets and states are read back by the same index, so the order
// of rows must not change in between.
void SkinShopUIForm::RefreshMissionBar() {
    Slider* slider = missionSlider.Get();
    UserDataComponent* user = ServiceHub::UserData();
    DataTableService* tables = ServiceHub::DataTable();
    const auto* missions = tables ? tables->GetDataTable<SkinMissionTable>() : nullptr;
    if (!slider || !user) return;
    Node* nodeRoot = slider->GetNode()->Find("NodeRoot");
    MetaLists::Clear(nodeRoot);
    m_curMissionIds.clear();
    std::vector<const SkinMissionTable*> rows;
    if (missions)
        for (const SkinMissionTable* row : missions->GetAllDataRows())
            if (row->MissionId() == CurPageIndex) rows.push_back(row);
    // The page's skins and the owned list decide how far the bar is filled; the list of claimed
    // missions tells paid milestones from those still to be claimed.
    SkinShopRules::MissionBar bar =
        SkinShopRules::CheckMissionState(rows, PageRows(CurPageIndex), user->GetOwnSkinList(),
                                         user->GetSkinMissionList());
    if (!bar.problem.empty()) LogOnce(Format("page {0}: {1}", CurPageIndex, bar.problem));
    // A page without milestones shows no bar.
    Node* barRoot = slider->GetNode()->Parent() ? slider->GetNode()->Parent() : slider->GetNode();
    barRoot->SetActive(!rows.empty());
    slider->SetValueWithoutNotify(bar.value);
    // The bar's value is already set here; without a parent node or a template only the buttons
    // are left out, and CurMissionIds stays empty.
    if (!nodeRoot || !missionBtPrb) return;
    auto* rootRect = nodeRoot->Get<UITransform>();
    float width = rootRect ? rootRect->GetRect().width : 0;
    Handle<SkinShopUIForm> self(this);
    for (size_t i = 0; i < rows.size(); ++i) {
        const SkinMissionTable* row = rows[i];
        Node* copy = GetEngine().Instantiate(missionBtPrb.Get(), nodeRoot);
        if (!copy) continue;
        copy->SetName(Format("Mission{0}", row->Id()));
        copy->SetActive(true);
        m_curMissionIds.push_back(row->Id());
        // An offset is a share of the bar's width: at a width of 600, an offset of 0.5 puts the
        // button at x = 300. Without a transform on the root the width is 0 and the buttons all
        // land at x = 0.
        if (auto* rect = copy->Get<UITransform>()) rect->anchoredPosition.x = width * bar.offsets[i];
        int state = bar.states[i];
        if (Node* count = copy->Find("Count"))
            if (Text* t = count->Get<Text>()) t->SetText(Format("{0}", row->UnlockNum()));
        if (Node* label = copy->Find("Label")) {
            label->SetActive(state == SkinShopRules::Claimable);
            if (Text* t = label->Get<Text>()) t->SetText(Localized("MainMenu.Claim"));
        }
        if (Button* button = copy->Get<Button>()) {
            // The claimed icon goes into the disabled sprite because a claimed button is made
            // non-interactable just below, and that is the look it then shows.
            if (state == SkinShopRules::Claimed && !claimedIcon.empty()) button->disabledSprite = claimedIcon;
            button->SetInteractable(state == SkinShopRules::Claimable);
            // The handler keeps the id, and OnClaimMissionReward looks the row up afresh and
            // checks the claim again.
            int id = row->Id();
            button->onClick.Add([self, id] {
                if (self) self->OnClaimMissionReward(id);
            });
        }
    }
}

// Pays one milestone at most once. A mission already in the player's list is turned away first,
// then the state is worked out from the skins owned now, so an out-of-date button cannot cause a
// second payment.
void SkinShopUIForm::OnClaimMissionReward(int missionId) {
    UserDataComponent* user = ServiceHub::UserData();
    DataTableService* tables = ServiceHub::DataTable();
    const auto* missions = tables ? tables->GetDataTable<SkinMissionTable>() : nullptr;
    const SkinMissionTable* row = missions ? missions->GetDataRow(missionId) : nullptr;
    if (!user || !row || Contains(user->GetSkinMissionList(), missionId)) return;
    // Only a milestone that is reached pays (the button is off otherwise, but a claim may come from
    // elsewhere).
    SkinShopRules::MissionBar bar = SkinShopRules::CheckMissionState({row}, PageRows(row->MissionId()),
                                                                     user->GetOwnSkinList(), {});
    if (bar.states.empty() || bar.states[0] != SkinShopRules::Claimable) return;
    DataNodeStore* nodes = ServiceHub::DataNode();
    // With no data node store, or with the flag unset, the reward is the fixed number of coins.
    if (nodes && nodes->GetBool("RedeemSate", false)) {
        float amount = SkinShopRules::DollarReward(row->RewardRange(), GetEngine().GetRandom());
        user->AddDollar(amount, true);
        // The reward and the record that it was claimed both come before SaveChange; a save
        // between them could store one without the other.
        user->AddSkinMission(missionId);
        SaveChange();
        Tips(Format(Localized("SkinShop.GotDollarTips"), amount));
        ShowCashDrop();
    } else {
        user->AddCoin(CoinsWithoutCash, true);
        user->AddSkinMission(missionId);
        SaveChange();
        Tips(Format(Localized("SkinShop.GotCionsTips"), CoinsWithoutCash));
    }
    // Shows the milestone as claimed and turns its button off; nothing else in this method redraws
    // the bar.
    RefreshMissionBar();
}

void SkinShopUIForm::ShowCashDrop() {
    MetaForms::ShowCashDrop(GetEngine());
}

void SkinShopUIForm::OnSkinItemClick(SkinItem* item, int skinId) {
    UserDataComponent* user = ServiceHub::UserData();
    if (!item || !user) return;
    // An owned skin is only worn: claiming it again would take videos for nothing.
    if (item->Owned() || Contains(user->GetOwnSkinList(), skinId)) {
        SetSkin(item);
        return;
    }
    // ExtParm means something different for each way: a price in coins, a number of videos or a
    // number of passed levels. Skins got in other ways do nothing when pressed.
    switch (item->WayForGet()) {
        case SkinShopRules::Coins:
            BuySkin(skinId, item->ExtParm());
            break;
        case SkinShopRules::Videos:
            if (user->GetWatchADCount() >= item->ExtParm()) {
                // Videos are spent, not just counted: with 7 watched and 5 needed, 2 remain
                // towards the next skin. The card is not used after this, as the change may
                // rebuild the list.
                user->AddWatchADCount(-item->ExtParm());
                user->AddSkin(skinId);
                SaveChange();
            } else {
                Tips(Localized("SkinShop.ClaimInsufficientTips"));
            }
            break;
        case SkinShopRules::PassLevels:
            // Unlike videos, passed levels are not used up, so the same count can unlock several
            // skins.
            if (user->GetPassLvCount() >= item->ExtParm()) {
                user->AddSkin(skinId);
                SaveChange();
            } else {
                Tips(Localized("SkinShop.ClaimInsufficientTips"));
            }
            break;
        default:
            break;
    }
}

// False covers an owned skin, a refused price, too few coins and missing player data; of these,
// only too few coins shows the player a tip.
bool SkinShopUIForm::BuySkin(int skinId, int price) {
    UserDataComponent* user = ServiceHub::UserData();
    if (!user || Contains(user->GetOwnSkinList(), skinId)) return false;
    // A negative price would turn the deduction below into a gift of coins. A price of 0 is let
    // through and makes the skin free.
    if (price < 0) {
        LogOnce(Format("SkinTable row {0}: a price of {1} coins is refused", skinId, price));
        return false;
    }
    int coins = user->GetOwnCoin();
    if (coins >= price) {
        user->AddCoin(-price, true);
        user->AddSkin(skinId);
        SaveChange();
        return true;
    }
    // Names the shortfall: at a price of 500 with 300 coins held, the tip says 200.
    Tips(Format(Localized("SkinShop.InsufficientTip"), price - coins));
    return false;
}

void SkinShopUIForm::SaveChange() {
    if (SettingsStore* settings = ServiceHub::Setting()) settings->Save();
}

// Marks a card as worn and tells the player's data. It is used for a press and also for the worn
// card during a rebuild, when the id handed over is the one already worn.
void SkinShopUIForm::SetSkin(SkinItem* item) {
    if (!item) return;
    // The handle gives null once the old card is gone, so after a rebuild there is nothing to
    // unmark.
    if (SkinItem* previous = curSelectSkinItem.Get(); previous && previous != item) previous->SetSelected(false);
    item->SetSelected(true);
    curSelectSkinItem = Handle<SkinItem>(item);
    if (UserDataComponent* user = ServiceHub::UserData()) user->SetSkin(item->SkinId());
}

void SkinShopUIForm::SetCoinText(int coins, bool gained) {
    if (CountUpText* c = CountUpText::On(ownCoinText.Get())) c->Set(coins, gained);
}

// Videos and skins alter titles, bars and order, so they rebuild the page. Coins only touch the
// counter, whose new total comes with the event; the cards' prices do not depend on it.
void SkinShopUIForm::OnUserDataChanged(const UserDataChangedEventArgs& e) {
    switch (e.Type) {
        case UserDataType::OwnWatchAD:
        case UserDataType::OwnSkins:
            RefreshListView(CurPageIndex);
            break;
        case UserDataType::OwnCoin:
            if (const int* coins = std::any_cast<int>(&e.UserData)) SetCoinText(*coins, true);
            break;
        default:
            break;
    }
}

void SkinShopUIForm::Tips(const std::string& text) {
    if (UIService* ui = ServiceHub::UI()) UIExtension::ShowTipsDialog(*ui, text);
}

void SkinShopUIForm::OnOtherButtonClick(BaseUIForm* sender, int index) {
    BaseUIForm::OnOtherButtonClick(sender, index);
    // Other tags are left to the base class, which has already had its turn.
    if (index != ActionButtonTag) return;
    ADComponent* ad = ServiceHub::AD();
    switch (CurPageIndex) {
        case SkinShopRules::CoinPage:
            if (ad)
                ad->ShowVideoAd(0, [](ADResult result) {
                    // Nothing of the window is captured, since it may be closed before the video
                    // ends. The services are looked up again when the result comes.
                    UserDataComponent* user = ServiceHub::UserData();
                    if (result != ADResult::STATE_SUCCEEDED || !user) return;
                    ConfigService* config = ServiceHub::Config();
                    // Without a configured amount the reward is 0 coins, and the tip still
                    // appears.
                    int coins = config ? config->GetInt(WatchAdRewardKey, 0) : 0;
                    user->AddCoin(coins, true);
                    LocalizationService* localization = ServiceHub::Localization();
                    std::string text = localization ? localization->GetString("SkinShop.GotCionsByAdTips", coins)
                                                    : Format("{0}", coins);
                    if (UIService* ui = ServiceHub::UI()) UIExtension::ShowTipsDialog(*ui, text);
                });
            break;
        case SkinShopRules::MissionPage:
            if (ad)
                ad->ShowVideoAd(0, [](ADResult result) {
                    UserDataComponent* user = ServiceHub::UserData();
                    // Only a video that succeeded counts. The cards are not touched here;
                    // OnUserDataChanged redraws them while the window is subscribed.
                    if (result == ADResult::STATE_SUCCEEDED && user) user->AddWatchADCount(1);
                });
            break;
        default:
            ShowPrizeUIForm();
            break;
    }
}

void SkinShopUIForm::ShowPrizeUIForm() {
    UIService* ui = ServiceHub::UI();
    if (!ui) return;
    std::string path = PathUtil::GetUIFormPath("PrizeUIForm");
    // Keeps a second press from opening another copy while the first is still loading.
    if (ui->IsLoadingUIForm(path)) return;
    ui->OpenUIForm(path, std::string(Const::UIGroup::UIForm), true, {});
}

void SkinShopUIForm::CheckNewerGuide() {
    UserDataComponent* user = ServiceHub::UserData();
    // The guide runs only at a count of exactly 2; at any other value the mask is switched off and
    // the method ends.
    bool guide = user && user->GetCounterNum(GuideCounterKey) == 2;
    if (guideMask) guideMask->SetActive(guide);
    if (!guide) return;
    // The guide says what the lit bar is for.
    if (Text* tip = guideMask->FindInSubtree<Text>()) tip->SetText(Localized("SkinShop.GuideTip"));
    Slider* slider = missionSlider.Get();
    Node* barNode = slider ? slider->GetNode()->Parent() : nullptr;
    Handle<RawImage> bar(barNode ? barNode->Get<RawImage>() : nullptr);
    if (RawImage* image = bar.Get()) image->material = lightMat;
    Handle<SkinShopUIForm> self(this);
    TweenManager& tweens = GetEngine().GetTweens();
    auto seq = tweens.Sequence();
    // Each step waits half a second and flips the bar's alpha, 2.5 seconds in all. Starting
    // visible, the five flips give 0, 1, 0, 1, 0, so the bar ends hidden and has to be restored on
    // completion.
    for (int i = 0; i < GuideBlinks; ++i)
        seq.ThenWait(GuideBlinkSeconds).ThenCall([bar] {
            if (RawImage* image = bar.Get()) image->color.a = image->color.a <= 0 ? 1.0f : 0.0f;
        });
    // Setting the counter to 0 keeps the guide from running at the next opening. The material and
    // color are put back and the mask is lifted, each only if its object still exists.
    seq.BelongsTo(GetNode()).OnComplete([self, bar] {
        if (UserDataComponent* u = ServiceHub::UserData()) u->SetCounterNum(GuideCounterKey, 0);
        if (RawImage* image = bar.Get()) {
            image->material.clear();
            image->color = Color::White();
        }
        if (self && self->guideMask) self->guideMask->SetActive(false);
    });
}

std::vector<SkinItem*> SkinShopUIForm::Items() const {
    return MetaLists::LiveRows<SkinItem>(MetaLists::Content(scrollView.Get()));
}

// Buttons cleared by a rebuild can still be children for a while, so those being destroyed are
// skipped, as are inactive ones.
std::vector<Node*> SkinShopUIForm::MissionButtons() const {
    std::vector<Node*> out;
    Slider* slider = missionSlider.Get();
    Node* nodeRoot = slider ? slider->GetNode()->Find("NodeRoot") : nullptr;
    if (!nodeRoot) return out;
    for (size_t i = 0; i < nodeRoot->ChildCount(); ++i) {
        Node* child = nodeRoot->Child(i);
        if (!child->IsDestroying() && child->IsActive()) out.push_back(child);
    }
    return out;
}

}  // namespace ww
