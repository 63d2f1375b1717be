// The bot's commands for the day's puzzle: wait (in real time, frames still running) until the helper
// making a day's level has ended, and check the stars a day holds in the player data.
#include <chrono>
#include <cstdio>
#include <thread>

#include "Bot.h"
#include "app/ServiceHub.h"
#include "daily/DailyPuzzle.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderSystem.h"
#include "framework/ProcedureMachine.h"
#include "level/HintProcedure.h"
#include "framework/SettingsStore.h"
#include "shell/GameApp.h"

namespace ww::bot {

// Adds three commands whose handlers return an empty string when they worked and the reason when
// they did not. Two of them loop over frames: one asks the maker for its state until a real-time
// deadline, the other taps the hint's targets within a budget of loop passes. The third compares
// one stored number and runs no frames. Arguments are parsed before a handler runs its first
// frame, so a bad one is reported at once.
void RegisterDailyCommands(Bot& bot) {
    bot.Add("daily-wait", {"daily-wait SECONDS", "run frames until the day's puzzle being made in the background is "
                                                 "ready (real seconds; fails when it could not be made)",
                           1, 1, [](Bot& b, auto& a) -> std::string {
                               float s = 0;
                               if (auto err = ParseSeconds(a[0], s); !err.empty()) return err;
                               DailyPuzzleMaker& maker = DailyPuzzleMaker::Get();
                               const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(s);
                               // The day is fixed once, before the loop, so a wait that runs past
                               // midnight keeps asking for the same day.
                               const DailyDate today = DailyDate::Of(b.App().GetEngine().GetClock().LocalNow());
                               while (maker.Want(today) != DailyPuzzleMaker::State::Ready) {
                                   if (maker.Want(today) == DailyPuzzleMaker::State::Failed)
                                       return "the day's puzzle was not made: " + maker.LastError();
                                   // The deadline is looked at only after the state, so a puzzle
                                   // that is ready already passes however short the time given.
                                   if (std::chrono::steady_clock::now() > until)
                                       return "the day's puzzle was not ready within " + a[0] + " s";
                                   b.Frames(1);
                                   // Without the pause the loop would run frames as fast as it
                                   // could for the whole wait.
                                   std::this_thread::sleep_for(std::chrono::milliseconds(10));
                               }
                               std::printf("bot: daily puzzle %s ready\n", today.Key().c_str());
                               return {};
                           }});
    bot.Add("hint-play", {"hint-play SECONDS", "in a running hint replay, tap each target as the hand points at it until "
                                               "the replay ends (at most SECONDS of frames)",
                          1, 1, [](Bot& b, auto& a) -> std::string {
                              float s = 0;
                              if (auto err = ParseSeconds(a[0], s); !err.empty()) return err;
                              // Adding 0.5 before the cut rounds to the nearest whole frame: at a
                              // step of 1/60 s, 2 seconds give 120 passes.
                              const int frames = static_cast<int>(s / b.FrameStep() + 0.5f);
                              for (int i = 0; i < frames; ++i) {
                                  // Looked up again on each pass, because a tap or a frame can end
                                  // the replay and a kept pointer would then be stale.
                                  ProcedureMachine* p = ServiceHub::Procedure();
                                  auto* hint = p ? dynamic_cast<HintProcedure*>(p->Current()) : nullptr;
                                  // On the first pass a missing replay is an error; on a later one
                                  // it means the replay has ended, which is success.
                                  if (!hint) return i ? std::string{} : "no hint replay is running";
                                  Vec3 world;
                                  Camera* cam = b.App().GetEngine().GetRender().MainCamera();
                                  // A tap uses up one pass of the budget, just as a plain frame
                                  // does.
                                  if (cam && hint->Waiting() && hint->CurrentTargetPosition(world)) {
                                      Vec3 at = cam->WorldToScreen(world);
                                      b.Tap({at.x, at.y});
                                  } else {
                                      b.Frames(1);
                                  }
                              }
                              return "the hint replay did not end within " + a[0] + " s";
                          }});
    bot.Add("daily-stars", {"daily-stars today|yesterday N", "check the stars the player data holds for the day's puzzle", 2,
                            2, [](Bot& b, auto& a) -> std::string {
                                if (a[0] != "today" && a[0] != "yesterday") return "today or yesterday, not \"" + a[0] + "\"";
                                int want = 0;
                                if (!ParseInt(a[1], want)) return "N must be a whole number";
                                DailyDate day = DailyDate::Of(b.App().GetEngine().GetClock().LocalNow());
                                if (a[0] == "yesterday") day = day.Before();
                                SettingsStore* settings = ServiceHub::Setting();
                                // -1 stands for no settings store, and the message then shows it
                                // as the number of stars.
                                const int stars = settings ? DailyPuzzle::Stars(*settings, day) : -1;
                                if (stars != want)
                                    return day.Key() + " holds " + std::to_string(stars) + " stars, not " + a[1];
                                return {};
                            }});
}

}  // namespace ww::bot
