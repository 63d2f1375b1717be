// The browser side of the shell: the main loop the page drives, and the page's small hooks for its
// scripts (web/shell.html, the browser test). Only the browser build compiles this file.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/RenderSystem.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "framework/ResourceService.h"
#include "host/DesktopHost.h"
#include "host/HostService.h"
#include "level/GameProcedure.h"
#include "level/GameUIForm.h"
#include "level/HintProcedure.h"
#include "level/LevelStart.h"
#include "mylevels/MyLevelsFlow.h"
#include "player/UserDataComponent.h"
#include "shell/GameApp.h"
#include "uikit/UITransform.h"

namespace ww {

namespace {

GameApp* g_app = nullptr;

// While the loads wait for a main level's part of the package (a player opened a level whose art is
// still on its way), the loading view shows how much of the part is here; it goes once the part is in.
// A loading view shown for something else (the start's) is left alone.
void ShowArrival() {
    static bool mine = false;
    ResourceService* resources = ServiceHub::Resource();
    ProgressViewComponent* view = ServiceHub::ProgressView();
    LocalizationService* words = ServiceHub::Localization();
    const std::string* file = resources ? &resources->ArrivingFile() : nullptr;
    if (file && !file->empty() && view && words && (mine || !view->IsShown())) {
        PackageArrival a = ResourceService::PackageArrivalState(*file);
        view->ShowDownload(0, 0, a.bytesDone, a.bytesTotal, words->GetString("Update.ArrivingChapter"));
        mine = true;
    } else if (mine && (!file || file->empty())) {
        mine = false;
        if (view) view->Hide();
    }
}

void BrowserFrame(void* arg) {
    auto* app = static_cast<GameApp*>(arg);
    app->Tick();
    ShowArrival();
    if (app->QuitRequested()) emscripten_cancel_main_loop();
}

GameProcedure* CurrentGame() {
    ProcedureMachine* p = ServiceHub::Procedure();
    return p ? dynamic_cast<GameProcedure*>(p->Current()) : nullptr;
}

}  // namespace

// The package's parts, which the page fetches (web/shell.html: Module.wwArrival says, for a file, how
// far its part is, and asks for the part at once when it was not on its way yet): the start waits in the
// loading view for the menu's part (the empty name), a load of a main level's file for that level's.
static PackageArrival PageArrival(const std::string& file) {
    double state[3] = {1, 0, 0};
    EM_ASM({
        var a = Module.wwArrival ? Module.wwArrival(UTF8ToString($0)) : null;
        if (a) { HEAPF64[($1 >> 3)] = a.complete ? 1 : 0; HEAPF64[($1 >> 3) + 1] = a.done; HEAPF64[($1 >> 3) + 2] = a.total; }
    }, file.c_str(), state);
    PackageArrival a;
    a.complete = state[0] != 0;
    a.bytesDone = static_cast<int64_t>(state[1]);
    a.bytesTotal = static_cast<int64_t>(state[2]);
    return a;
}

int GameApp::Run() {
    g_app = this;
    ResourceService::SetPackageArrival(PageArrival);
    // The browser calls a frame at each display refresh; the call does not return (main's objects stay).
    emscripten_set_main_loop_arg(BrowserFrame, this, 0, 1);
    return 0;
}

}  // namespace ww

using nlohmann::json;

// The game's state for the page's scripts, as JSON: the procedure, the file the loads wait for while its
// part of the package arrives, the player's hints, the screen in
// canvas pixels, the ad the desktop host shows, and in a level its result, the hint button's centre and, in a hint replay, where the
// hand points (canvas pixels, from the top left).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ww_web_state() {
    static std::string text;
    json d;
    ww::ProcedureMachine* p = ww::ServiceHub::Procedure();
    d["procedure"] = p ? json(p->CurrentName()) : json(nullptr);
    if (ww::ResourceService* resources = ww::ServiceHub::Resource(); resources && !resources->ArrivingFile().empty())
        d["arriving"] = resources->ArrivingFile();
    if (ww::UserDataComponent* user = ww::ServiceHub::UserData()) d["hints"] = user->GetHintCount();
    if (ww::g_app) {
        ww::Engine& engine = ww::g_app->GetEngine();
        d["screen"] = {engine.ScreenWidth(), engine.ScreenHeight()};
        if (ww::DesktopHost* host = ww::HostService::Of(engine).Desktop()) {
            using Ad = ww::DesktopHost::Ad;
            Ad ad = host->Showing();
            d["ad"] = {{"showing", ad == Ad::Video ? "video" : ad == Ad::Interstitial ? "interstitial" : "none"},
                       {"remaining", host->Remaining()}};
        }
    }
    if (ww::GameProcedure* game = ww::CurrentGame()) {
        json level = {{"subLevel", game->CurLvId()},
                      {"loaded", game->IsLoadedLevel() && game->HUD() != nullptr},
                      {"over", game->IsGameOver()},
                      {"won", game->IsWon()},
                      {"stars", game->StarCount()},
                      {"hint", game->IsHint()}};
        ww::GameUIForm* hud = game->HUD();
        ww::Node* button = hud ? hud->hintBt.Get() : nullptr;
        if (ww::UITransform* box = button ? button->Get<ww::UITransform>() : nullptr) {
            ww::Rect r = box->ScreenRect();
            level["hintButton"] = {r.x + r.width / 2, r.y + r.height / 2};
        }
        if (auto* hint = dynamic_cast<ww::HintProcedure*>(game)) {
            ww::Vec3 world;
            ww::Camera* camera = ww::g_app ? ww::g_app->GetEngine().GetRender().MainCamera() : nullptr;
            if (hint->Waiting() && camera && hint->CurrentTargetPosition(world)) {
                ww::Vec3 s = camera->WorldToScreen(world);
                level["tap"] = {s.x, s.y};
            }
            level["steps"] = hint->Steps().size();
            level["next"] = hint->CurStepIndex();
        }
        d["level"] = std::move(level);
    }
    text = d.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

// Starts the hint replay of the level on screen, as the hint button does once it is paid for. 1 when it
// started; 0 when no level is loaded or a replay is already running.
extern "C" EMSCRIPTEN_KEEPALIVE int ww_web_play_hint() {
    ww::GameProcedure* game = ww::CurrentGame();
    if (!game || game->IsHint() || !game->IsLoadedLevel() || game->IsGameOver()) return 0;
    game->EnterHintProcedure();
    return 1;
}

// Starts sub level SUB of main level MAIN as the menu does. 1 when it starts; 0 when there is no such
// level or the game is not running (the log says why).
extern "C" EMSCRIPTEN_KEEPALIVE int ww_web_play_level(int mainLv, int subLv) {
    std::string error;
    if (ww::LevelStart::Play(mainLv, subLv, error)) return 1;
    std::fprintf(stderr, "[error] the page asked for level %d-%d: %s\n", mainLv, subLv, error.c_str());
    return 0;
}

// A level file the player chose with the page's file picker, written to path in memory: added to My
// levels as a dropped file is (the answer shows on the screen), then removed.
extern "C" EMSCRIPTEN_KEEPALIVE void ww_web_level_picked(const char* path, const char* name) {
    ww::MyLevelsFlow::Get().TakePicked(path ? path : "", name ? name : "");
}

// The page was hidden (1: another tab, the browser in the background, the page being left) or shown
// again (0). Told as a phone tells the app it goes to the background: the game pauses and the framework
// saves what changed. Hidden, the browser calls no more frames, so one is run here to hand the news on.
extern "C" EMSCRIPTEN_KEEPALIVE void ww_web_page_hidden(int hidden) {
    SDL_Event e{};
    e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    if (hidden && ww::g_app) ww::g_app->Tick();
}
