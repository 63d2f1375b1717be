// The bot's game commands: start-up checks.
#include "Bot.h"
#include "app/PreloadProcedure.h"
#include "app/ServiceHub.h"
#include "framework/ProcedureMachine.h"
#include "shell/GameApp.h"

namespace ww::bot {

void RegisterGameCommands(Bot& bot) {
    bot.Add("expect-loaded", {"expect-loaded STEPS [SECONDS]",
                              "wait until start-up has counted STEPS of its loading steps (13 in all)", 1, 2,
                              [](Bot& b, auto& a) -> std::string {
                                  int steps = 0;
                                  float secs = 0;
                                  // 0 is allowed and is met at once, because the count below is
                                  // never less than 0 by default.
                                  if (!ParseInt(a[0], steps) || steps < 0)
                                      return "STEPS must be a whole number from 0, not \"" + a[0] + "\"";
                                  if (a.size() > 1)
                                      if (auto err = ParseSeconds(a[1], secs); !err.empty()) return err;
                                  // Gives 0 while the procedure machine or the preload procedure
                                  // does not exist, so a script can start waiting before start-up
                                  // has created them. Both are looked up on each check for the
                                  // same reason.
                                  auto loaded = [] {
                                      ProcedureMachine* p = ServiceHub::Procedure();
                                      PreloadProcedure* preload = p ? p->Get<PreloadProcedure>() : nullptr;
                                      return preload ? preload->LoadedProgress() : 0;
                                  };
                                  // Tests for at least STEPS because several steps may finish in
                                  // one frame: with STEPS 5, a count going from 4 to 6 still
                                  // passes, where an equality test would miss it.
                                  if (!b.WaitUntil([&] { return loaded() >= steps; }, secs))
                                      return "start-up counted " + std::to_string(loaded()) +
                                             " loading steps, not " + a[0];
                                  return {};
                              }});
}

}  // namespace ww::bot
