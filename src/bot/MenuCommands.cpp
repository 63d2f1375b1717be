// Bot commands for the menu scene: a framework restart (as the language switch does), a game-time scale
// (the online reward counts game time), and the picture of a level for the level list.
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "Bot.h"
#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PngImage.h"
#include "engine/Scene.h"
#include "framework/BaseService.h"
#include "framework/Framework.h"
#include "framework/UIService.h"
#include "level/mechanisms/LvTips.h"
#include "shell/GameApp.h"

namespace ww::bot {

namespace {

// The frame without the UI, its middle square (as wide as the frame) shrunk to size x size by averaging.
std::string IconShot(GameApp& app, const std::string& path, int size) {
    Node* ui = ServiceHub::UI() ? ServiceHub::UI()->Root() : nullptr;
    bool shown = ui && ui->IsActive();
    if (shown) ui->SetActive(false);
    // The picture is the same in every language: the level's painted tips (their signs, with the world
    // text in the player's language) stay out of it.
    std::vector<LvTips*> tips;
    std::vector<Node*> hidden;
    Engine& engine = app.GetEngine();
    for (size_t i = 0; i < engine.SceneCount(); ++i)
        if (Scene* scene = engine.SceneAt(i))
            for (size_t r = 0; r < scene->RootCount(); ++r)
                if (Node* root = scene->Root(r)) root->FindAllInSubtree(tips);
    for (LvTips* t : tips)
        if (Node* sign = t->GetNode(); sign->IsActive()) {
            sign->SetActive(false);
            hidden.push_back(sign);
        }
    app.DrawFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    bool read = app.ReadPixels(px, w, h);
    for (Node* sign : hidden) sign->SetActive(true);
    if (shown) ui->SetActive(true);
    app.DrawFrame();
    if (!read || w <= 0 || h <= 0) return std::string("could not read the frame: ") + SDL_GetError();
    int side = std::min(w, h), x0 = (w - side) / 2, y0 = (h - side) / 2;
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int sx0 = x0 + x * side / size, sx1 = std::max(sx0 + 1, x0 + (x + 1) * side / size);
            int sy0 = y0 + y * side / size, sy1 = std::max(sy0 + 1, y0 + (y + 1) * side / size);
            unsigned sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += px[(static_cast<size_t>(sy) * w + sx) * 4 + c];
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(y) * size + x) * 4 + c] = static_cast<uint8_t>(sum[c] / n);
            out[(static_cast<size_t>(y) * size + x) * 4 + 3] = 255;
        }
    std::string error;
    SaveRgbaPng(out.data(), size, size, size * 4, path, error);
    return error;
}

}  // namespace

void RegisterMenuCommands(Bot& bot) {
    bot.Add(
        "restart",
        {"restart", "restart the framework as a language switch does (the run starts again at the launch)", 0,
         0, [](Bot& b, auto&) -> std::string {
             b.App().GetFramework().GetBase().Restart();
             b.Frame();
             return {};
         }});
    bot.Add("icon-shot",
            {"icon-shot FILE.png SIZE",
             "save the world as the level list shows a level: the middle of the frame without the UI and "
             "the painted tips, SIZE pixels square",
             2, 2, [](Bot& b, auto& a) -> std::string {
                 int size = 0;
                 if (!ParseInt(a[1], size) || size < 16 || size > 1024) return "SIZE must be 16 to 1024";
                 return IconShot(b.App(), a[0], size);
             }});
    bot.Add("time-scale",
            {"time-scale N", "run game time N times as fast (1 is normal; a scene change sets it back to 1)",
             1, 1, [](Bot& b, auto& a) -> std::string {
                 float scale = 0;
                 if (!ParseFloat(a[0], scale) || !(scale > 0) || scale > 1000)
                     return "N must be a number above 0, up to 1000";
                 b.App().GetFramework().GetBase().SetGameSpeed(scale);
                 return {};
             }});
}

}  // namespace ww::bot
