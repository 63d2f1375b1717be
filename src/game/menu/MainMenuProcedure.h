// The main menu: the state the game rests in after start-up and between levels. It shows the daily
// reward when one is due and then the menu (or, coming back from a level, the sub-level list above it),
// routes every button of the menu and of the level lists, and starts the chosen sub level through the
// scene change. Every form it opens is closed when it leaves, with its callbacks to this procedure cut
// first, so nothing of the menu survives into the level and nothing left behind calls back.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/Procedure.h"
#include "player/UserDataComponent.h"
#include "ui/BaseUIFormParms.h"

namespace ww {

class BaseUIForm;
class SubLevelItem;
class UIService;
class UserDataChangedEventArgs;

class MainMenuProcedure : public Procedure {
    WW_PROCEDURE(MainMenuProcedure)
public:
    static constexpr std::string_view IntentKey = "Intent";
    static constexpr std::string_view IntentSubLevel = "SubLevelUIForm";
    static constexpr std::string_view NextSceneKey = "NextScene";
    static constexpr std::string_view GameScene = "Game";

    // Asset names of the forms opened here.
    static constexpr std::string_view DailyRewardForm = "DailyRewardUIForm";
    static constexpr std::string_view MenuForm = "MenuUIForm";
    static constexpr std::string_view SubLevelForm = "SubLevelUIForm";
    static constexpr std::string_view MainLevelForm = "MainLevelUIForm";
    static constexpr std::string_view MenuDialogForm = "MenuDialog";
    static constexpr std::string_view SkinShopForm = "SkinShopUIForm";
    static constexpr std::string_view PrizeForm = "PrizeUIForm";
    static constexpr std::string_view RedeemForm = "RedeemDialog";
    static constexpr std::string_view RankForm = "RankUIForm";
    static constexpr std::string_view GuideRedeemForm = "GuideRedeemUIForm";

    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    // Button and item callbacks handed to the forms.
    void OnMenusClick(BaseUIForm* sender, int index);
    // The main-level list's buttons (-1 back) and its items (the main level id; the list names the item
    // clicked).
    void OnMainLvItemClick(BaseUIForm* sender, int value);
    void OnSubLvItemClick(SubLevelItem* sender, IntPair ids);
    void OnSubLvOtherBtClik(BaseUIForm* sender, int index);
    void OnRedeemBtClick(BaseUIForm* sender, int index);

    void ShowDailyReward(int dayId);
    void ShowMainMenu();
    void ShowSubLevelView(int mainLv);
    void ShowMainLevelView();
    void ShowMenuDialog();
    // The player's own levels (MyLevelsFlow), in place of the menu.
    void ShowMyLevels();
    void ShowSkinShopUIForm();
    void ShowPrizeUIForm();
    void CheckAndShowGuideRedeem();

    // For the bot and tests.
    bool EnterGame() const { return m_enterGame; }
    IntPair SelectLvId() const { return m_selectLvId; }
    int MainMenuId() const { return m_mainMenuId; }
    int MainLevelId() const { return m_mainLevelId; }
    int SubLevelUiFormId() const { return m_subLevelUiFormId; }

private:
    // Opens a form by asset name unless the same asset is still loading (then 0); remembers its id so
    // that leaving closes it.
    int Open(std::string_view name, std::string_view group, bool pauseCovered, std::any userData);
    void CloseIfOpen(int& serialId);
    // The form's asset is in the game (false only when the resources say it is missing).
    static bool Available(std::string_view name);
    void ShowTips(const std::string& text);
    // Wraps a callback so that it does nothing once this procedure has left.
    BaseUIFormParms::ButtonCallback Guard(void (MainMenuProcedure::*fn)(BaseUIForm*, int));
    void OnUserDataChanged(const UserDataChangedEventArgs& e);
    void OnOpenUIFormSuccess(int serialId, bool isMenu);
    void OnOpenUIFormFailure(int serialId, const std::string& assetName);

    bool m_enterGame = false;
    int m_mainMenuId = 0, m_mainLevelId = 0, m_subLevelUiFormId = 0;
    IntPair m_selectLvId;
    ProcedureOwner* m_owner = nullptr;
    // Shared with every callback handed out during this visit; false once the procedure has left.
    std::shared_ptr<bool> m_alive;
    std::vector<int> m_opened;
    std::vector<std::pair<int, int>> m_subscriptions;  // (event id, token)
};

}  // namespace ww
