// Bot commands for the menu scene: a framework restart (as the language switch does) and a game-time
// scale, since the online reward counts game time.
#include "Bot.h"
#include "framework/BaseService.h"
#include "framework/Framework.h"
#include "shell/GameApp.h"

namespace ww::bot {

void RegisterMenuCommands(Bot& bot) {
    bot.Add(
        "restart",
        {"restart", "restart the framework as a language switch does (the run starts again at the launch)", 0,
         0, [](Bot& b, auto&) -> std::string {
             b.App().GetFramework().GetBase().Restart();
             b.Frame();
             return {};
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
