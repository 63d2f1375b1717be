/*
 * Runs the game to its main menu and records what it reports, so that a test can act on the player
 * data and then read the collected changes and sounds. A restart tears the old game down, empties
 * the records and sets the clock back to where it stood. Both ways of starting end by subscribing
 * afresh, because subscriptions are made on the event service of one run.
 */
#include "game/player/PlayerTestKit.h"

#include "app/ServiceHub.h"
#include "framework/EventService.h"
#include "framework/FrameworkEvents.h"
#include "framework/SettingsStore.h"

namespace ww::test {

void PlayerTest::Launch() {
    StartGame();
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 10)) << "stuck in " << CurrentProcedure();
    ud = ServiceHub::UserData();
    ASSERT_NE(ud, nullptr);
    Watch();
}

void PlayerTest::Relaunch() {
    double now = clock ? clock->Now() : kNow;
    // Subscriptions go before fw, since they were made on the event service reached through it.
    m_subscriptions.clear();
    fw.reset();
    engine.reset();
    log.clear();
    changes.clear();
    sounds.clear();
    StartGame();
    clock->Set(now);
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 10)) << "stuck in " << CurrentProcedure();
    ud = ServiceHub::UserData();
    Watch();
}

SettingsStore& PlayerTest::Settings() {
    return fw->GetSetting();
}

void PlayerTest::Watch() {
    EventService& events = fw->GetEvent();
    m_subscriptions.push_back(events.SubscribeScoped<UserDataChangedEventArgs>(
        [this](const void*, const UserDataChangedEventArgs& e) {
            changes.push_back({e.Type, e.IntData(), e.FloatData()});
        }));
    m_subscriptions.push_back(events.SubscribeScoped<PlaySoundSuccessEventArgs>(
        [this](const void*, const PlaySoundSuccessEventArgs& e) { sounds.push_back(e.soundAssetName); }));
    m_subscriptions.push_back(events.SubscribeScoped<PlaySoundFailureEventArgs>(
        [this](const void*, const PlaySoundFailureEventArgs& e) { sounds.push_back(e.soundAssetName); }));
}

}  // namespace ww::test
