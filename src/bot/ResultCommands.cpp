// The bot's way through the end of a level: finish one with a given result (what the level hands to the
// game-over procedure), and look at what the result screens drew and granted.
#include <algorithm>
#include <string>

#include "Bot.h"
#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/GameLevelTable.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/DataTableService.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "framework/ProcedureMachine.h"
#include "framework/UIService.h"
#include "results/GameOverProcedure.h"
#include "results/PrizeUIForm.h"
#include "results/ResultKeys.h"
#include "results/TreasureUIForm.h"
#include "shell/GameApp.h"
#include "uikit/UIStage.h"
#include "uikit/UITransform.h"

namespace ww::bot {

namespace {

// Gives null both when the form is not open and when its logic is of another type, so callers need
// a single check.
template <class T>
T* OpenLogic(Bot& b, std::string_view name) {
    UIForm* form = b.App().GetFramework().GetUI().GetUIForm(PathUtil::GetUIFormPath(name));
    return form ? dynamic_cast<T*>(form->Logic()) : nullptr;
}

// Without a log service the line is dropped, and the command goes on.
void Note(const std::string& line) {
    if (FrameworkLog* log = ServiceHub::Log()) log->Info("bot: {0}", line);
}

// Taps the centre of the node's rectangle, but only if the UI ray cast at that point reaches the
// node. Returns empty text once the tap is sent, otherwise the reason, including the path of
// whatever lies on top.
std::string TapUI(Bot& b, Node* node) {
    auto* rect = node->Get<UITransform>();
    if (!rect) return node->Path() + " has no rectangle";
    Rect r = rect->ScreenRect();
    Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    Node* hit = UIStage::Of(b.App().GetEngine()).CastRay(p);
    bool within = false;
    // Climbs from the hit node to the root, so a hit on a child, such as a picture inside a
    // button, counts as the node itself. With no hit the loop does not run and within stays false.
    for (Node* g = hit; g; g = g->Parent()) within = within || g == node;
    if (!within) return node->Path() + " is covered by " + (hit ? hit->Path() : std::string("nothing"));
    b.Tap(p);
    return {};
}

// Used as a wait condition: it is false while either the table service or the level table is still
// missing.
bool TablesLoaded() {
    DataTableService* tables = ServiceHub::DataTable();
    return tables && tables->GetDataTable<GameLevelTable>();
}

// Empty when SUB is a sub level (a row of SubLevelTable) of main level MAIN.
std::string SubLevelOf(int mainLv, int subId) {
    DataTableService* tables = ServiceHub::DataTable();
    const auto* mains = tables ? tables->GetDataTable<GameLevelTable>() : nullptr;
    // A missing service, a missing table and an unknown id all end as a null row and share one
    // message.
    const GameLevelTable* row = mains ? mains->GetDataRow(mainLv) : nullptr;
    if (!row) return "there is no main level " + std::to_string(mainLv);
    const auto& subs = row->SublevelArr();
    if (std::find(subs.begin(), subs.end(), subId) == subs.end())
        return "main level " + std::to_string(mainLv) + " has no sub level " + std::to_string(subId);
    return {};
}

}  // namespace

// The handlers follow the course of a finished level: enter the game-over procedure, open chests,
// then check the prize wheel. They let the game run through the bot's waits and look at the open
// forms afterwards.
void RegisterResultCommands(Bot& bot) {
    bot.Add("finish-level",
            {"finish-level MAIN SUB STARS [SECONDS]",
             "end the level MAIN-SUB with STARS (0 = lost) after SECONDS (default 12.5) and enter the game-over "
             "procedure, as the level does; waits until its first screen is open",
             3, 4, [](Bot& b, auto& a) -> std::string {
                 int main = 0, sub = 0, stars = 0;
                 float seconds = 12.5f;
                 if (!ParseInt(a[0], main) || !ParseInt(a[1], sub) || !ParseInt(a[2], stars))
                     return "MAIN, SUB and STARS must be whole numbers";
                 if (stars < 0 || stars > 3) return "STARS must be 0 (lost) to 3";
                 if (a.size() > 3) {
                     if (auto err = ParseSeconds(a[3], seconds, "SECONDS"); !err.empty()) return err;
                 }
                 // The result of the wait is not needed: if the tables are still missing after it,
                 // SubLevelOf reports the level as unknown.
                 b.WaitUntil(TablesLoaded, 30);  // a level is known once start-up has read the tables
                 if (std::string err = SubLevelOf(main, sub); !err.empty()) return err;
                 ProcedureMachine& pm = b.App().GetFramework().GetProcedure();
                 // These values go into the procedure machine before ChangeProcedure, so that the
                 // game-over procedure finds the level, stars and time on entry. Setting them
                 // afterwards could leave it with those of an earlier level.
                 pm.SetInt(Const::SelectMainLvId, main);
                 pm.SetInt(Const::SelectSubLvId, sub);
                 pm.SetInt(Const::StarLv, stars);
                 pm.SetFloat(ResultKeys::PassLvSpendTime, seconds);
                 // An empty JSON array: the run reports no hint steps.
                 pm.SetString(ResultKeys::HintSteps, "[]");
                 if (!pm.ChangeProcedure<GameOverProcedure>()) return "the game-over procedure is not registered";
                 UIService& ui = b.App().GetFramework().GetUI();
                 // Either the result screen or the chest screen may come first, so the wait
                 // accepts whichever is there.
                 auto open = [&] {
                     return ui.HasUIForm(PathUtil::GetUIFormPath(ResultKeys::GameOverForm)) ||
                            ui.HasUIForm(PathUtil::GetUIFormPath(ResultKeys::TreasureForm));
                 };
                 if (!b.WaitUntil(open, 5)) return "neither the result screen nor the chests opened";
                 b.Frame();
                 return {};
             }});
    bot.Add("open-chest",
            {"open-chest INDEX", "tap chest INDEX (0..8) of the open chest screen where it shows; logs what it gave",
             1, 1, [](Bot& b, auto& a) -> std::string {
                 int index = 0;
                 if (!ParseInt(a[0], index)) return "INDEX must be a whole number";
                 auto* chests = OpenLogic<TreasureUIForm>(b, ResultKeys::TreasureForm);
                 if (!chests) return "the chest screen is not open";
                 Node* chest = chests->Chest(index);
                 if (!chest) return "there is no chest " + a[0];
                 // A covered chest ends the command here with TapUI's message, before anything is
                 // logged.
                 std::string err = TapUI(b, chest);
                 if (!err.empty()) return err;
                 const auto& got = chests->Opened();
                 // The bounds check keeps the log line from reading past the list. An entry with
                 // an empty type is logged as closed, another as its type and value.
                 if (index >= 0 && index < static_cast<int>(got.size()))
                     Note("chest " + a[0] + ": " + (got[index].type.empty() ? "closed" : got[index].type + " " +
                                                      std::to_string(got[index].value)));
                 return {};
             }});
    bot.Add("expect-spin",
            {"expect-spin [PRIZE_ID]",
             "wait until the prize wheel stops; with PRIZE_ID check the row it landed on; logs the grant", 0, 1,
             [](Bot& b, auto& a) -> std::string {
                 auto* wheel = OpenLogic<PrizeUIForm>(b, ResultKeys::PrizeForm);
                 if (!wheel) return "the prize wheel is not open";
                 // Frames run during the wait and the form may be destroyed in them, so it is held
                 // through a handle that can be tested instead of the raw pointer.
                 Handle<PrizeUIForm> h(wheel);
                 // Testing the handle first ends the wait at once if the form goes away, and keeps
                 // IsSpinning from being called on it. The next line then tells that case from a
                 // wheel that stopped.
                 if (!b.WaitUntil([&] { return !h || !h->IsSpinning(); }, 6)) return "the wheel is still turning";
                 if (!h) return "the prize wheel closed while it turned";
                 // Logged before the comparison, so the prize and grant are on record even when
                 // the check below fails.
                 Note("wheel landed on " + std::to_string(h->LastPrizeId()) + ": " + h->LastGrant());
                 int want = 0;
                 // Without PRIZE_ID any row is accepted, and the command only waits and logs.
                 if (a.size() == 1) {
                     if (!ParseInt(a[0], want)) return "PRIZE_ID must be a whole number";
                     if (h->LastPrizeId() != want)
                         return "the wheel landed on " + std::to_string(h->LastPrizeId()) + ", not " + a[0];
                 }
                 return {};
             }});
}

}  // namespace ww::bot
