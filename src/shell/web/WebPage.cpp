// The browser side of the shell: the main loop the page drives, and the page's small hooks for its
// scripts (web/shell.html, the browser test). Only the browser build compiles this file.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/ServiceHub.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderSystem.h"
#include "framework/ProcedureMachine.h"
#include "level/GameProcedure.h"
#include "level/HintProcedure.h"
#include "shell/GameApp.h"

namespace ww {

namespace {

GameApp* g_app = nullptr;

void BrowserFrame(void* arg) {
    auto* app = static_cast<GameApp*>(arg);
    app->Tick();
    if (app->QuitRequested()) emscripten_cancel_main_loop();
}

GameProcedure* CurrentGame() {
    ProcedureMachine* p = ServiceHub::Procedure();
    return p ? dynamic_cast<GameProcedure*>(p->Current()) : nullptr;
}

}  // namespace

int GameApp::Run() {
    g_app = this;
    // The browser calls a frame at each display refresh; the call does not return (main's objects stay).
    emscripten_set_main_loop_arg(BrowserFrame, this, 0, 1);
    return 0;
}

}  // namespace ww

using nlohmann::json;

// The game's state for the page's scripts, as JSON: the procedure, the screen in canvas pixels, and in a
// level its result and, in a hint replay, where the hand points (canvas pixels, from the top left).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ww_web_state() {
    static std::string text;
    json d;
    ww::ProcedureMachine* p = ww::ServiceHub::Procedure();
    d["procedure"] = p ? json(p->CurrentName()) : json(nullptr);
    if (ww::g_app) d["screen"] = {ww::g_app->GetEngine().ScreenWidth(), ww::g_app->GetEngine().ScreenHeight()};
    if (ww::GameProcedure* game = ww::CurrentGame()) {
        json level = {{"subLevel", game->CurLvId()},
                      {"loaded", game->IsLoadedLevel() && game->HUD() != nullptr},
                      {"over", game->IsGameOver()},
                      {"won", game->IsWon()},
                      {"stars", game->StarCount()},
                      {"hint", game->IsHint()}};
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
    text = d.dump();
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
