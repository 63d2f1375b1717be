/*
 * Turns button presses into screens and, in the end, into a scene change. A press on the menu or a
 * level list arrives in a click method, which opens the next form through Open, and Open notes the
 * serial id in m_opened. A choice of level only stores its ids and raises m_enterGame; the next
 * OnUpdate hands both ids to the owner and changes procedure. The callbacks and event handlers
 * here test the visit's m_alive flag, which OnEnter creates anew and OnLeave turns false before it
 * closes the forms. The three separate form ids let one screen replace another.
 */
#include "menu/MainMenuProcedure.h"

#include <algorithm>
#include <cctype>

#include "app/ChangeSceneProcedure.h"
#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "framework/DataNodeStore.h"
#include "framework/EventService.h"
#include "framework/FrameworkEvents.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "framework/ResourceService.h"
#include "framework/SettingsStore.h"
#include "framework/TextFormat.h"
#include "framework/UIService.h"
#include "menu/LevelItem.h"
#include "menu/MainLevelUIForm.h"
#include "menu/MenuDialog.h"
#include "menu/MenuKit.h"
#include "menu/MenuUIFrom.h"
#include "menu/SubLevelItem.h"
#include "menu/SubLvUIFormParms.h"
#include "level/CustomLevelPlay.h"
#include "mylevels/EditorFlow.h"
#include "mylevels/MyLevelsFlow.h"
#include "player/UserDataChangedEventArgs.h"
#include "ui/BaseDialogParms.h"
#include "ui/BaseUIForm.h"
#include "ui/UIExtension.h"

namespace ww {

namespace {

constexpr int MenuSortOrder = 0, DailySortOrder = 1, ListSortOrder = 10;

// True for an empty string too, since all_of over nothing holds; OnLeave stores an empty intent,
// so a used one counts as none. The unsigned char parameter matters: isspace is undefined for
// negative values, which bytes above 127 would be where char is signed.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Forms other issues deliver; until their assets exist a press tells the player so instead of nothing.
bool IsLaterFeature(const std::string& asset) {
    // Compares whole asset paths, because Open has already turned the name into one. A form
    // outside this list goes straight to OpenUIForm, with no tip when its asset is missing.
    for (std::string_view name : {MainMenuProcedure::SkinShopForm, MainMenuProcedure::PrizeForm,
                                  MainMenuProcedure::RedeemForm, MainMenuProcedure::RankForm})
        if (asset == PathUtil::GetUIFormPath(name)) return true;
    return false;
}

}  // namespace

void MainMenuProcedure::OnEnter(ProcedureOwner& owner) {
    Procedure::OnEnter(owner);
    m_owner = &owner;
    m_enterGame = false;
    m_selectLvId = {0, 0};
    m_mainMenuId = m_mainLevelId = m_subLevelUiFormId = 0;
    m_opened.clear();
    // A new flag for each visit: weak pointers from an earlier visit still refer to the old one,
    // so a late callback stays dead even after the procedure is entered again.
    m_alive = std::make_shared<bool>(true);

    if (EventService* events = ServiceHub::Event()) {
        std::weak_ptr<bool> alive = m_alive;
        m_subscriptions.emplace_back(
            OpenUIFormSuccessEventArgs::EventId,
            events->Subscribe<OpenUIFormSuccessEventArgs>(
                [this, alive](const void*, const OpenUIFormSuccessEventArgs& e) {
                    if (alive.expired() || !*alive.lock() || !e.uiForm) return;
                    OnOpenUIFormSuccess(e.uiForm->SerialId(), dynamic_cast<MenuUIFrom*>(e.uiForm->Logic()));
                }));
        m_subscriptions.emplace_back(OpenUIFormFailureEventArgs::EventId,
                                     events->Subscribe<OpenUIFormFailureEventArgs>(
                                         [this, alive](const void*, const OpenUIFormFailureEventArgs& e) {
                                             if (alive.expired() || !*alive.lock()) return;
                                             OnOpenUIFormFailure(e.serialId, e.uiFormAssetName);
                                         }));
        m_subscriptions.emplace_back(UserDataChangedEventArgs::EventId,
                                     events->Subscribe<UserDataChangedEventArgs>(
                                         [this, alive](const void*, const UserDataChangedEventArgs& e) {
                                             if (alive.expired() || !*alive.lock()) return;
                                             OnUserDataChanged(e);
                                         }));
    }

    UserDataComponent* userData = ServiceHub::UserData();
    int dayNum = 0;
    // Without user data there is no reward to check and the menu opens at once. When a reward is
    // due, the menu waits for the calendar's callback, or for its failure in OnOpenUIFormFailure.
    if (userData && userData->CheckDailyReward(dayNum))
        ShowDailyReward(dayNum);
    else
        ShowMainMenu();

    // Handled after the first form has been asked for, so that ShowMyLevels finds the id of a menu
    // opened above and can close it, even while it is loading.
    if (owner.HasData(IntentKey)) {
        std::string intent = owner.GetString(IntentKey);
        if (!IsBlank(intent) && intent == IntentSubLevel && userData)
            ShowSubLevelView(userData->GetMaxUnlockLevelIds().x);
        // Back from one of the player's own levels: the list, or the editor after its test play.
        if (intent == CustomLevelPlay::ReturnIntent(CustomLevelOrigin::MyLevels)) ShowMyLevels();
        if (intent == CustomLevelPlay::ReturnIntent(CustomLevelOrigin::EditorTest)) {
            std::string error;
            // On a false return My levels opens instead, whether or not there is an error text to
            // log.
            if (!EditorFlow::ReturnFromTest(error)) {
                if (!error.empty())
                    if (FrameworkLog* log = ServiceHub::Log()) log->Error("back to the editor: {0}", error);
                ShowMyLevels();
            }
        }
    }
}

void MainMenuProcedure::OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) {
    Procedure::OnUpdate(owner, elapse, realElapse);
    // Changing procedure closes the forms, so it is done here and not inside the button callback
    // of one of them. Clearing the flag first gives one change for one choice.
    if (!m_enterGame) return;
    m_enterGame = false;
    // A press on sub level 4 of main level 2 arrives here as {2, 4}: 2 goes under SelectMainLvId
    // and 4 under SelectSubLvId. The data must be on the owner before ChangeProcedure, which ends
    // this visit.
    owner.SetInt(Const::SelectMainLvId, m_selectLvId.x);
    owner.SetInt(Const::SelectSubLvId, m_selectLvId.y);
    owner.SetString(NextSceneKey, std::string(GameScene));
    owner.ChangeProcedure<ChangeSceneProcedure>();
}

void MainMenuProcedure::OnLeave(ProcedureOwner& owner, bool isShutdown) {
    // Callbacks first: a form closed below (the daily reward reopens the menu when it closes) must not
    // reach this procedure any more.
    if (m_alive) *m_alive = false;
    if (EventService* events = ServiceHub::Event()) {
        for (auto [id, token] : m_subscriptions)
            events->Unsubscribe(id, token);
    }
    m_subscriptions.clear();
    // Cleared so that the next entry does not repeat this visit's intent.
    owner.SetString(IntentKey, "");
    CloseIfOpen(m_mainMenuId);
    CloseIfOpen(m_subLevelUiFormId);
    CloseIfOpen(m_mainLevelId);
    // Everything else this visit opened: the daily reward, dialogs, tips.
    for (int id : m_opened)
        CloseIfOpen(id);
    m_opened.clear();
    // The own-level screens are opened by MyLevelsFlow and not through Open, so m_opened does not
    // hold their ids.
    MyLevelsFlow::Get().CloseAll();
    m_owner = nullptr;
    Procedure::OnLeave(owner, isShutdown);
}

bool MainMenuProcedure::Available(std::string_view name) {
    ResourceService* resources = ServiceHub::Resource();
    return !resources || resources->HasAsset(PathUtil::GetUIFormPath(name));
}

// Also returns 0 without a UI service and, after a tip, for a later feature whose asset is
// missing. Callers that keep an id store it only when it is not 0, so a second press during
// loading leaves the id of the first load in place.
int MainMenuProcedure::Open(std::string_view name, std::string_view group, bool pauseCovered,
                            std::any userData) {
    UIService* ui = ServiceHub::UI();
    if (!ui) return 0;
    std::string path = PathUtil::GetUIFormPath(name);
    if (ui->IsLoadingUIForm(path)) return 0;
    // Screens other parts of the game deliver (outfits, wheel, redeem, ranking): until their assets
    // exist a press says so instead of failing to open.
    if (IsLaterFeature(path) && !Available(name)) {
        ShowTips(MenuKit::Localized("MainMenu.NotReady"));
        return 0;
    }
    int id = ui->OpenUIForm(path, std::string(group), pauseCovered, std::move(userData));
    m_opened.push_back(id);
    return id;
}

// Zeroes the caller's id whether or not anything was closed, so a second call does nothing. A form
// still loading is closed as well, otherwise it would appear after its screen had been left.
void MainMenuProcedure::CloseIfOpen(int& serialId) {
    UIService* ui = ServiceHub::UI();
    if (ui && serialId != 0 && (ui->HasUIForm(serialId) || ui->IsLoadingUIForm(serialId)))
        ui->CloseUIForm(serialId);
    serialId = 0;
}

// Binds a member function to this visit. The lambda holds the flag only weakly, so a form that
// keeps its callback does not keep the flag alive; an expired flag and a false one both stop the
// call before the procedure is touched.
BaseUIFormParms::ButtonCallback MainMenuProcedure::Guard(void (MainMenuProcedure::*fn)(BaseUIForm*, int)) {
    std::weak_ptr<bool> alive = m_alive;
    return [this, alive, fn](BaseUIForm* sender, int value) {
        auto a = alive.lock();
        if (a && *a) (this->*fn)(sender, value);
    };
}

void MainMenuProcedure::ShowTips(const std::string& text) {
    UIService* ui = ServiceHub::UI();
    if (!ui) return;
    if (int id = UIExtension::ShowTipsDialog(*ui, text)) m_opened.push_back(id);
}

void MainMenuProcedure::ShowDailyReward(int dayId) {
    std::weak_ptr<bool> alive = m_alive;
    auto parms = std::make_shared<BaseUIFormParms>(
        [this, alive](BaseUIForm*, int) {
            auto a = alive.lock();
            if (a && *a) ShowMainMenu();
        },
        DailySortOrder, 0, dayId);
    Open(DailyRewardForm, Const::UIGroup::UIForm, true, std::shared_ptr<BaseUIFormParms>(parms));
}

void MainMenuProcedure::ShowMainMenu() {
    auto parms = std::make_shared<BaseUIFormParms>(Guard(&MainMenuProcedure::OnMenusClick), MenuSortOrder, 0);
    if (int id = Open(MenuForm, Const::UIGroup::UIForm, true, parms)) m_mainMenuId = id;
}

// std::any gives back only the exact type put in, hence the conversion to a pointer to the base
// parms before it is passed on. The main-level list is closed even when Open returns 0; the menu
// is left as it is.
void MainMenuProcedure::ShowSubLevelView(int mainLv) {
    std::weak_ptr<bool> alive = m_alive;
    auto parms = std::make_shared<SubLvUIFormParms>(
        [this, alive](SubLevelItem* item, IntPair ids) {
            auto a = alive.lock();
            if (a && *a) OnSubLvItemClick(item, ids);
        },
        Guard(&MainMenuProcedure::OnSubLvOtherBtClik), mainLv);
    if (int id = Open(SubLevelForm, Const::UIGroup::UIForm, true, std::shared_ptr<BaseUIFormParms>(parms)))
        m_subLevelUiFormId = id;
    CloseIfOpen(m_mainLevelId);
}

// Reached from the menu and from button 0 of the sub-level list, so both are closed; CloseIfOpen
// skips whichever is not there.
void MainMenuProcedure::ShowMainLevelView() {
    auto parms =
        std::make_shared<BaseUIFormParms>(Guard(&MainMenuProcedure::OnMainLvItemClick), ListSortOrder, 0);
    if (int id = Open(MainLevelForm, Const::UIGroup::UIForm, true, parms)) m_mainLevelId = id;
    CloseIfOpen(m_subLevelUiFormId);
    CloseIfOpen(m_mainMenuId);
}

void MainMenuProcedure::ShowMyLevels() {
    // As the level list does: the menu goes while My levels shows, and comes back with its back button.
    std::weak_ptr<bool> alive = m_alive;
    MyLevelsFlow::Get().OpenList([this, alive] {
        if (auto a = alive.lock(); a && *a) ShowMainMenu();
    });
    CloseIfOpen(m_mainMenuId);
}

void MainMenuProcedure::ShowMenuDialog() {
    auto parms = std::make_shared<BaseDialogParms>("", nullptr, true, MenuDialog::ViewMainMenu);
    Open(MenuDialogForm, Const::UIGroup::Dialog, false, std::shared_ptr<BaseUIFormParms>(parms));
}

void MainMenuProcedure::ShowSkinShopUIForm() {
    auto parms = std::make_shared<BaseUIFormParms>(nullptr, ListSortOrder, 0);
    Open(SkinShopForm, Const::UIGroup::UIForm, true, parms);
}

void MainMenuProcedure::ShowPrizeUIForm() {
    Open(PrizeForm, Const::UIGroup::UIForm, true, {});
}

// Called when the menu has opened. The defaults differ: an unset IsNewPlayer counts as new, an
// unset redeem state as off.
void MainMenuProcedure::CheckAndShowGuideRedeem() {
    SettingsStore* settings = ServiceHub::Setting();
    DataNodeStore* nodes = ServiceHub::DataNode();
    if (!settings || !nodes) return;
    if (!settings->GetBool(Const::IsNewPlayer, true) || !nodes->GetBool("RedeemSate", false)) return;
    // The guide comes with the redeem screens; until its asset exists the player stays new.
    if (!Available(GuideRedeemForm)) return;
    Open(GuideRedeemForm, Const::UIGroup::UIForm, true, {});
    settings->SetBool(Const::IsNewPlayer, false);
}

void MainMenuProcedure::OnMenusClick(BaseUIForm*, int index) {
    switch (index) {
        case 0: {
            auto parms = std::make_shared<BaseDialogParms>("Redeem",
                                                           Guard(&MainMenuProcedure::OnRedeemBtClick), true);
            Open(RedeemForm, Const::UIGroup::Dialog, true, std::shared_ptr<BaseUIFormParms>(parms));
            break;
        }
        case 1:
            Open(RankForm, Const::UIGroup::UIForm, true, {});
            break;
        case 2:
            ShowMenuDialog();
            break;
        case 3:
            ShowSkinShopUIForm();
            break;
        case 4:
            ShowMainLevelView();
            break;
        // Play on takes the furthest unlocked level and goes through the same flag as a press in
        // the sub-level list.
        case 5:
            if (UserDataComponent* userData = ServiceHub::UserData()) {
                m_selectLvId = userData->GetMaxUnlockLevelIds();
                m_enterGame = true;
            }
            break;
        case 7:
            ShowPrizeUIForm();
            break;
        case 8:
            ShowMyLevels();
            break;
        default:
            break;
    }
}

void MainMenuProcedure::OnMainLvItemClick(BaseUIForm* sender, int value) {
    if (value == -1) {
        // The list's back button: the list goes, the menu comes back.
        if (auto* form = dynamic_cast<BaseUIForm*>(sender)) form->OnCloseButtonClick();
        ShowMainMenu();
        return;
    }
    // ClickedItem is set only while this call runs, so the item is used at once and not stored. A
    // sender that is not the main-level list ends in the return.
    auto* list = dynamic_cast<MainLevelUIForm*>(sender);
    LevelItem* item = list ? list->ClickedItem() : nullptr;
    if (!item) return;
    if (item->Unlock) {
        ShowSubLevelView(value);
        return;
    }
    ShowTips(Format(MenuKit::Localized("MainLevel.UnlockTips"), item->UnlockNeedStarNum));
}

void MainMenuProcedure::OnSubLvOtherBtClik(BaseUIForm*, int index) {
    if (index == 0) ShowMainLevelView();
}

void MainMenuProcedure::OnSubLvItemClick(SubLevelItem* sender, IntPair ids) {
    if (!sender) return;
    if (!sender->Unlock) {
        ShowTips(MenuKit::Localized("SubLevel.UnlockTip"));
        return;
    }
    m_selectLvId = ids;
    m_enterGame = true;
}

void MainMenuProcedure::OnRedeemBtClick(BaseUIForm*, int) {}

void MainMenuProcedure::OnUserDataChanged(const UserDataChangedEventArgs& e) {
    if (e.Type == UserDataType::Prize && e.IntData() > 0) ShowPrizeUIForm();
}

void MainMenuProcedure::OnOpenUIFormSuccess(int, bool isMenu) {
    if (isMenu) CheckAndShowGuideRedeem();
}

void MainMenuProcedure::OnOpenUIFormFailure(int serialId, const std::string& assetName) {
    // Failures of forms opened elsewhere are sorted out by id. Of this visit's own forms only the
    // calendar needs an answer, since the menu hangs on its callback.
    if (std::find(m_opened.begin(), m_opened.end(), serialId) == m_opened.end()) return;
    if (assetName == PathUtil::GetUIFormPath(DailyRewardForm)) {
        // Without the calendar the menu would never open.
        if (FrameworkLog* log = ServiceHub::Log())
            log->Warning("The daily reward did not open; the main menu opens instead.");
        ShowMainMenu();
    }
}

}  // namespace ww
