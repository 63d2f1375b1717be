/*
 * Gathers the game's state into one JSON object for the bot: loading, the start-up error, the
 * player, open dialogs, the level and the last custom result. The services are fetched through
 * ServiceHub and tested for null, so a dump can be taken while the game is still starting. Player
 * and level parts come from their own dump functions.
 */
#include "GameDump.h"

#include "LevelDump.h"
#include "PlayerDump.h"
#include "app/PreloadProcedure.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "app/StartupErrorView.h"
#include "framework/ProcedureMachine.h"
#include "framework/UIService.h"
#include "menu/MenuDialog.h"
#include "ui/BaseDialog.h"

namespace ww::bot {

using nlohmann::json;

json DumpGame() {
    json d;
    json loading;
    ProgressViewComponent* view = ServiceHub::ProgressView();
    loading["shown"] = view && view->IsShown();
    loading["bar"] = view ? view->Progress() : 0.0f;
    if (ProcedureMachine* procedures = ServiceHub::Procedure()) {
        // These keys are missing, not zero, until the preload procedure exists; a reader of the
        // dump must allow for that.
        if (auto* preload = procedures->Get<PreloadProcedure>()) {
            loading["loadedProgress"] = preload->LoadedProgress();
            loading["totalProgress"] = preload->TotalProgress();
            loading["userForm"] = preload->UserForm();
            loading["loadProgressOver"] = preload->LoadProgressOver();
            loading["failed"] = preload->Failed();
        }
    }
    d["loading"] = std::move(loading);
    StartupErrorView* error = StartupErrorView::Find();
    // The message is left empty while the screen is hidden, so an old text is not taken for a
    // current error.
    d["startupError"] = {{"shown", error && error->IsShown()},
                         {"message", error && error->IsShown() ? error->Message() : std::string()}};
    d["player"] = DumpPlayer();
    // Open dialogs, oldest first: their order, whether a form above pauses them, the back-key setting.
    json dialogs = json::array();
    if (UIService* ui = ServiceHub::UI())
        for (UIForm* f : ui->GetAllLoadedUIForms()) {
            // Forms whose logic is not a BaseDialog, such as full screens, give null here and are
            // left out.
            auto* dialog = dynamic_cast<BaseDialog*>(f->Logic());
            if (!dialog) continue;
            json j = {{"asset", f->AssetName()}, {"sortOrder", dialog->Parms().SortOrder}, {"paused", f->Paused()}};
            j["backClose"] = dialog->DialogParms() && dialog->DialogParms()->BackClose;
            if (auto* menu = dynamic_cast<MenuDialog*>(dialog)) j["viewType"] = menu->viewType;
            dialogs.push_back(std::move(j));
        }
    d["dialogs"] = std::move(dialogs);
    d["level"] = DumpLevel();
    d["customResult"] = DumpCustomResult();
    return d;
}

}  // namespace ww::bot
