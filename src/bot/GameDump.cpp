#include "GameDump.h"

#include "app/PreloadProcedure.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "app/StartupErrorView.h"
#include "framework/ProcedureMachine.h"

namespace ww::bot {

using nlohmann::json;

json DumpGame() {
    json d;
    json loading;
    ProgressViewComponent* view = ServiceHub::ProgressView();
    loading["shown"] = view && view->IsShown();
    loading["bar"] = view ? view->Progress() : 0.0f;
    if (ProcedureMachine* procedures = ServiceHub::Procedure()) {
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
    d["startupError"] = {{"shown", error && error->IsShown()},
                         {"message", error && error->IsShown() ? error->Message() : std::string()}};
    return d;
}

}  // namespace ww::bot
