// The bot's hand on the skin shop, the leaderboard and the redeem dialog: open them as the menu does,
// turn the shop's pages, tap a skin or a milestone where it shows, and check what the screens say.
#include <algorithm>
#include <string>

#include "Bot.h"
#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "framework/SettingsStore.h"
#include "framework/UIService.h"
#include "meta/CardItem.h"
#include "meta/MetaForms.h"
#include "meta/RankItem.h"
#include "meta/RankUIForm.h"
#include "meta/RedeemDialog.h"
#include "meta/SkinItem.h"
#include "meta/SkinShopUIForm.h"
#include "shell/GameApp.h"
#include "uikit/Button.h"
#include "uikit/ScrollView.h"
#include "uikit/Toggle.h"
#include "uikit/UIStage.h"
#include "uikit/UITransform.h"

namespace ww::bot {

namespace {

// Finds the form by the path that PathUtil builds from name and casts its logic to T. Null stands
// for no UI service, no form under that path, or a logic of another type, so callers must test the
// pointer and can answer all three with one "is not open".
template <class T>
T* OpenLogic(const std::string& name) {
    UIService* ui = ServiceHub::UI();
    UIForm* form = ui ? ui->GetUIForm(PathUtil::GetUIFormPath(name)) : nullptr;
    return form ? dynamic_cast<T*>(form->Logic()) : nullptr;
}

// Climbs from g to the root and counts g itself, so a ray that hits a button's inner graphic still
// counts as hitting the button. A null g gives false, which is how a ray that hit nothing ends up
// as "covered" in TapNode.
bool Within(Node* g, Node* ancestor) {
    for (; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}

// A real tap in the middle of node, or what covers it.
std::string TapNode(Bot& b, Node* node, const std::string& what) {
    auto* rect = node ? node->Get<UITransform>() : nullptr;
    // A null node and a node without a UITransform end in the same message, because rect is null
    // in both cases.
    if (!rect) return what + " has no rectangle";
    Rect r = rect->ScreenRect();
    Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    // The ray is cast before the tap, so a dialog lying over the node is reported by its path and
    // does not receive a tap meant for something else.
    Node* hit = UIStage::Of(b.App().GetEngine()).CastRay(p);
    if (!Within(hit, node)) return what + " is covered by " + (hit ? hit->Path() : std::string("nothing that takes taps"));
    b.Tap(p);
    // Callers read the result straight after this returns (shop-page compares the page index), so
    // the tap gets two frames to take effect first.
    b.Frames(2);
    return {};
}

// Scrolls the shop's list until the item's middle is inside the list's window.
void ScrollIntoView(Bot& b, SkinShopUIForm& shop, Node* item) {
    ScrollView* view = shop.scrollView.Get();
    auto* rect = item->Get<UITransform>();
    UITransform* window = view && view->viewport ? view->viewport.Get() : nullptr;
    // Returning without a word is enough here: the caller goes on to TapNode, which reports a
    // missing rectangle or a covered item itself.
    if (!rect || !window) return;
    // Tries the top, the middle and the bottom of the list. The test comes before each scroll, so
    // an item already in view does not move the list. After the last scroll there is no further
    // test; the ray in TapNode then decides.
    for (float to : {1.0f, 0.5f, 0.0f}) {
        Rect r = rect->ScreenRect(), w = window->ScreenRect();
        // Only the middle has to be inside the window, since that is the point TapNode taps. For
        // an item at y 300 with height 80, mid is 340, which passes for a window from 200 to 600.
        float mid = r.y + r.height / 2;
        if (mid > w.y && mid < w.y + w.height) return;
        // Stops a scroll still in motion, which could otherwise carry the list on from the
        // position set next.
        view->StopMovement();
        view->SetVerticalNormalizedPosition(to);
        b.Frames(2);
    }
}

// Turns the id a Show function returned into a command's answer. Id 0 means that nothing was
// opened; any other id may belong to a form that is still loading, so it is awaited for up to 5
// seconds. An empty string means success, as in all these commands.
std::string Opened(Bot& b, int id, const char* name) {
    UIService& ui = b.App().GetFramework().GetUI();
    if (id == 0) return std::string("the ") + name + " did not open";
    if (!b.WaitUntil([&] { return ui.HasUIForm(id); }, 5)) return std::string("the ") + name + " did not open";
    b.Frames(3);
    return {};
}

// The rival draw as rank-rivals last stored it. It has to outlive a single command, since remember
// and the later same or new are separate calls.
std::string s_rememberedRivals;

}  // namespace

// Each entry gives the usage, the help text, the fewest and most words after the name, and the
// function. The functions rely on those counts: where the minimum is 1 they read a[0] without
// looking at the size. They return an empty string for success or the reason for the failure.
void RegisterMetaCommands(Bot& bot) {
    bot.Add("open-shop", {"open-shop [PAGE]", "open the skin shop as the menu does (PAGE 0, 1, 2 as the new-skin "
                          "screen opens page 2, above it)", 0, 1, [](Bot& b, auto& a) -> std::string {
        // -1 means that no page was named. It also picks the menu's sort order below and is handed
        // on to the shop as it is.
        int page = -1;
        if (!a.empty() && (!ParseInt(a[0], page) || page < 0 || page > 2)) return "PAGE must be 0, 1 or 2";
        UIService& ui = b.App().GetFramework().GetUI();
        // Any named page, page 0 included, uses the new-skin screen's order; only the bare command
        // opens the shop at the menu's order.
        int order = page >= 0 ? MetaForms::NewSkinSortOrder : MetaForms::MenuSortOrder;
        return Opened(b, MetaForms::ShowSkinShopUIForm(ui, order, page), "skin shop");
    }});
    bot.Add("open-rank", {"open-rank", "open the leaderboard as the menu does", 0, 0, [](Bot& b, auto&) -> std::string {
        return Opened(b, MetaForms::ShowRankUIForm(b.App().GetFramework().GetUI()), "leaderboard");
    }});
    bot.Add("open-redeem", {"open-redeem [hidden]", "open the redeem dialog as the menu does; with hidden, check "
                            "that it is not offered (the host reports no redeem feature)", 0, 1,
                            [](Bot& b, auto& a) -> std::string {
        bool hidden = !a.empty() && a[0] == "hidden";
        // An unknown word is refused, so that a misspelt hidden does not quietly become an
        // ordinary open.
        if (!a.empty() && !hidden) return "the only word after open-redeem is hidden";
        int id = MetaForms::ShowRedeemDialog(b.App().GetFramework().GetUI());
        // With hidden the meaning of the id is turned round: 0 is the success and an opened dialog
        // is the failure.
        if (hidden) return id == 0 ? std::string() : "the redeem dialog opened although it should be hidden";
        return Opened(b, id, "redeem dialog");
    }});
    bot.Add("close-form", {"close-form NAME", "close the open form of that asset if there is one (e.g. the new-skin "
                           "screen a purchase opens)", 1, 1, [](Bot& b, auto& a) -> std::string {
        UIService& ui = b.App().GetFramework().GetUI();
        // A name with a slash is taken as a full asset path; a bare name is expanded like the
        // names of the other forms.
        std::string path = a[0].find('/') == std::string::npos ? PathUtil::GetUIFormPath(a[0]) : a[0];
        // A form that is still loading could open after this command has looked for it, so loading
        // is awaited first. Neither a timeout nor a missing form is an error, which lets a script
        // call this without knowing whether the form came up.
        b.WaitUntil([&] { return !ui.IsLoadingUIForm(path); }, 5);
        if (UIForm* form = ui.GetUIForm(path)) ui.CloseUIForm(form->SerialId());
        b.Frames(2);
        return {};
    }});
    bot.Add("shop-page", {"shop-page N", "tap the skin shop's page tab N (0 coins, 1 challenges, 2 events)", 1, 1,
                          [](Bot& b, auto& a) -> std::string {
        int page = 0;
        if (!ParseInt(a[0], page)) return "N must be a whole number";
        auto* shop = OpenLogic<SkinShopUIForm>(MetaForms::SkinShopForm);
        if (!shop) return "the skin shop is not open";
        // The range is tested first, because the index is cast to size_t and a negative page would
        // become a huge one. An empty slot in the list counts as a missing page too.
        if (page < 0 || page >= static_cast<int>(shop->tgMenus.size()) || !shop->tgMenus[static_cast<size_t>(page)])
            return "the shop has no page " + a[0];
        std::string err = TapNode(b, shop->tgMenus[static_cast<size_t>(page)]->GetNode(), "page tab " + a[0]);
        if (!err.empty()) return err;
        // A tap that landed is not proof enough, so the shop's own page index has the last word.
        return shop->CurPageIndex == page ? std::string() : "the tab was tapped but page " + a[0] + " did not show";
    }});
    bot.Add("shop-tap", {"shop-tap SKIN", "tap the skin with that id on the shop's current page (scrolled into view)",
                         1, 1, [](Bot& b, auto& a) -> std::string {
        int id = 0;
        if (!ParseInt(a[0], id)) return "SKIN must be a whole number";
        auto* shop = OpenLogic<SkinShopUIForm>(MetaForms::SkinShopForm);
        if (!shop) return "the skin shop is not open";
        for (SkinItem* item : shop->Items())
            if (item->SkinId() == id) {
                ScrollIntoView(b, *shop, item->GetNode());
                return TapNode(b, item->GetNode(), "skin " + a[0]);
            }
        return "skin " + a[0] + " is not on page " + std::to_string(shop->CurPageIndex);
    }});
    bot.Add("shop-expect", {"shop-expect SKIN worn|owned|locked", "check a skin's item on the current page: worn "
                            "(check mark), owned, or not owned", 2, 2, [](Bot&, auto& a) -> std::string {
        int id = 0;
        if (!ParseInt(a[0], id)) return "SKIN must be a whole number";
        auto* shop = OpenLogic<SkinShopUIForm>(MetaForms::SkinShopForm);
        if (!shop) return "the skin shop is not open";
        for (SkinItem* item : shop->Items()) {
            if (item->SkinId() != id) continue;
            // Worn is tested before owned, so a skin that is both is called worn.
            std::string is = item->Selected() ? "worn" : item->Owned() ? "owned" : "locked";
            // A worn skin also satisfies owned, but an owned one does not satisfy worn. If skin 3
            // is worn, "3 owned" passes and "3 locked" answers "skin 3 is worn".
            return is == a[1] || (a[1] == "owned" && is == "worn") ? std::string() : "skin " + a[0] + " is " + is;
        }
        return "skin " + a[0] + " is not on page " + std::to_string(shop->CurPageIndex);
    }});
    bot.Add("shop-claim", {"shop-claim MISSION", "tap the milestone of that mission id on the shop's mission bar",
                           1, 1, [](Bot& b, auto& a) -> std::string {
        int id = 0;
        if (!ParseInt(a[0], id)) return "MISSION must be a whole number";
        auto* shop = OpenLogic<SkinShopUIForm>(MetaForms::SkinShopForm);
        if (!shop) return "the skin shop is not open";
        std::vector<Node*> buttons = shop->MissionButtons();
        const std::vector<int>& ids = shop->CurMissionIds();
        // The two lists run side by side: button i belongs to mission id i. Stopping at the
        // shorter one keeps both indexes in range.
        for (size_t i = 0; i < buttons.size() && i < ids.size(); ++i) {
            if (ids[i] != id) continue;
            Button* button = buttons[i]->Get<Button>();
            // Tested before the tap, so that a milestone that is not ready gives a clear error
            // instead of a tap without effect.
            if (!button || !button->IsInteractable()) return "milestone " + a[0] + " cannot be claimed now";
            return TapNode(b, buttons[i], "milestone " + a[0]);
        }
        return "milestone " + a[0] + " is not on this page's bar";
    }});
    bot.Add("rank-expect", {"rank-expect PLACE [ROWS]", "check the leaderboard's place of the player and, given, the "
                            "number of rows in its list", 1, 2, [](Bot&, auto& a) -> std::string {
        // rows stays at -1 when no ROWS word is given, and the row count is then not compared.
        int place = 0, rows = -1;
        if (!ParseInt(a[0], place) || (a.size() > 1 && !ParseInt(a[1], rows))) return "whole numbers, please";
        auto* rank = OpenLogic<RankUIForm>(MetaForms::RankForm);
        if (!rank) return "the leaderboard is not open";
        if (rank->PlayerPlace() != place) return "the player is at place " + std::to_string(rank->PlayerPlace());
        int n = static_cast<int>(rank->Rows().size());
        if (rows >= 0 && n != rows) return "the list has " + std::to_string(n) + " rows";
        return {};
    }});
    bot.Add("rank-rivals", {"rank-rivals remember|same|new", "remember the stored rival draw, or check that it is "
                            "still the same one or a new one", 1, 1, [](Bot&, auto& a) -> std::string {
        SettingsStore* settings = ServiceHub::Setting();
        if (!settings) return "no settings store";
        // Both stored lists are joined into one string, so a change in either of them counts as a
        // new draw.
        std::string now = settings->GetString(Const::UserData::RankFakeList) + "|" +
                          settings->GetString(Const::UserData::RankUserIdList);
        // The time of the draw only goes to the log. It is not part of the comparison, so equal
        // lists count as the same draw whatever time is stored.
        if (FrameworkLog* log = ServiceHub::Log())
            log->Info("bot: rivals drawn on {0}", settings->GetString(Const::UserData::GenerateFakeListTime));
        if (a[0] == "remember") {
            s_rememberedRivals = now;
            return {};
        }
        // Says something only after an earlier remember, which sets the string compared here.
        bool same = now == s_rememberedRivals;
        if (a[0] == "same") return same ? std::string() : "the rivals were drawn again";
        if (a[0] == "new") return same ? "the rivals are still the old draw" : std::string();
        return "remember, same or new";
    }});
    bot.Add("redeem-expect", {"redeem-expect PAGE on|off", "check the redeem dialog's page and whether its redeem "
                              "button can be pressed", 2, 2, [](Bot&, auto& a) -> std::string {
        int page = 0;
        if (!ParseInt(a[0], page)) return "PAGE must be a whole number";
        auto* dialog = OpenLogic<RedeemDialog>(MetaForms::RedeemForm);
        if (!dialog) return "the redeem dialog is not open";
        if (dialog->curPage != page) return "the dialog shows page " + std::to_string(dialog->curPage);
        // A dialog without a button counts as off.
        bool on = dialog->button && dialog->button->IsInteractable();
        if ((a[1] == "on") != on) return std::string("the redeem button is ") + (on ? "on" : "off");
        return {};
    }});
}

}  // namespace ww::bot
