// How the rest of the game opens the skin shop, the leaderboard and the redeem dialog, and the burst of
// cash that falls when dollars are won. Each opener does nothing while the same form is still loading.
//
//   MetaForms::ShowSkinShopUIForm(ui)                          from the menu: order 10, first page
//   MetaForms::ShowSkinShopUIForm(ui, MetaForms::NewSkinSortOrder, 2)   from the new-skin screen
//   MetaForms::ShowRankUIForm(ui)
//   MetaForms::ShowRedeemDialog(ui, callback)                 only when the host reports the redeem feature
#pragma once

#include "ui/BaseUIFormParms.h"

namespace ww {

class ComponentRegistry;
class Engine;
class UIService;

struct MetaForms {
    static constexpr const char* SkinShopForm = "SkinShopUIForm";
    static constexpr const char* RankForm = "RankUIForm";
    static constexpr const char* RedeemForm = "RedeemDialog";
    static constexpr const char* CashDropEffect = "Effect/CashDropEffect";
    static constexpr float CashDropSeconds = 5;
    static constexpr int MenuSortOrder = 10;
    static constexpr int NewSkinSortOrder = 100;

    static void RegisterComponents(ComponentRegistry& registry);

    // page: the tab to show, -1 keeps the tab of the last opening. Returns the form's serial id, 0 when
    // it did nothing.
    static int ShowSkinShopUIForm(UIService& ui, int sortOrder = MenuSortOrder, int page = -1);
    static int ShowRankUIForm(UIService& ui);
    // Opens nothing (and returns 0) when the data node "RedeemSate" is not on.
    static int ShowRedeemDialog(UIService& ui, BaseUIFormParms::ButtonCallback callback = {});
    // The effect "Effect/CashDropEffect" in the group "Effect" for 5 s at the top centre of the main
    // camera's view.
    static void ShowCashDrop(Engine& engine);
};

}  // namespace ww
