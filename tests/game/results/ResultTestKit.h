// The real game up to its main menu with a scripted host, a level finished on demand (the variables the
// level hands over, then the game-over procedure), the screens that follow at hand, interstitials counted
// and the settings file read back from disk as a killed game would find it.
#pragma once

#include <string>
#include <string_view>

#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "framework/ProcedureMachine.h"
#include "framework/SettingsStore.h"
#include "game/FormTestKit.h"
#include "game/ScriptedHost.h"
#include "player/UserDataComponent.h"
#include "results/GameOverProcedure.h"
#include "results/ResultKeys.h"

namespace ww::test {

class ResultTest : public FormTest {
protected:
    // A game at its main menu. The rating prompt counts as answered unless asked for; the host shows a
    // video as done half a second after it starts, unless videoResult is changed.
    void Start(bool ratingAnswered = true) {
        StartGame(1080, 1920, [this](Engine& e) {
            host = &ScriptedHost::Install(e);
            host->userFrom = [this](double) { return userSource; };
            host->callbackAds = [this](double since) { return since >= 0.5 ? videoResult : 5; };
        });
        ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 20));
        ud = ServiceHub::UserData();
        ASSERT_NE(ud, nullptr);
        ud->SetAdGate({[this] { return adIntervalPassed; },
                       [this](std::function<void(int)> done) {
                           ++interstitials;
                           done(interstitialResult);
                       }});
        if (ratingAnswered) fw->GetSetting().SetBool(ResultKeys::StarRating, true);
    }

    // Ends a level as the level does and runs until the first screen after it is open.
    void Finish(int mainLv, int subLv, int stars, float seconds = 12.5f, std::string steps = "[]") {
        ProcedureMachine& pm = fw->GetProcedure();
        pm.SetInt(Const::SelectMainLvId, mainLv);
        pm.SetInt(Const::SelectSubLvId, subLv);
        pm.SetInt(Const::StarLv, stars);
        pm.SetFloat(ResultKeys::PassLvSpendTime, seconds);
        pm.SetString(ResultKeys::HintSteps, std::move(steps));
        ASSERT_TRUE(pm.ChangeProcedure<GameOverProcedure>());
        ASSERT_TRUE(RunUntil([&] { return IsOpen("GameOverUIForm") || IsOpen("TreasureUIForm"); }, 5));
        Frames(2);
    }

    template <class T>
    T* FormOf(std::string_view name) const {
        UIForm* f = fw->GetUI().GetUIForm(PathUtil::GetUIFormPath(name));
        return f ? dynamic_cast<T*>(f->Logic()) : nullptr;
    }
    bool WaitOpen(std::string_view name, float seconds = 5) {
        return RunUntil([&] { return IsOpen(std::string(name)); }, seconds);
    }

    GameOverProcedure* Procedure() const { return fw->GetProcedure().Get<GameOverProcedure>(); }

    // What a game killed now would find on its next start.
    SettingsStore OnDisk() const {
        SettingsStore disk(engine->GetLog(), fw->GetSetting().Path());
        disk.Load();
        return disk;
    }

    UserDataComponent* ud = nullptr;
    ScriptedHost* host = nullptr;
    int userSource = 1;
    int videoResult = 1;
    bool adIntervalPassed = true;
    int interstitialResult = 1;
    int interstitials = 0;
};

}  // namespace ww::test
