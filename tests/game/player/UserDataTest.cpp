// The user data store: the first launch against the configuration, relaunches, the change event and its
// timing, the counters, the interstitial rule and the JSON of the stored lists.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Const.h"
#include "app/ServiceHub.h"
#include "game/ScriptedHost.h"
#include "framework/ConfigService.h"
#include "framework/DataNodeStore.h"
#include "framework/EventService.h"
#include "framework/ReferencePool.h"
#include "framework/SettingsStore.h"
#include "framework/UIService.h"
#include "game/player/PlayerTestKit.h"

namespace ww {
namespace {

class UserDataTest : public test::PlayerTest {};

// Every persisted value InitUserData touches, as text, for comparing two launches.
std::vector<std::pair<std::string, std::string>> InitialState(SettingsStore& s, UserDataComponent& ud) {
    // The fallback of -1 makes a key that was never written show up as -1. With a fallback of 0,
    // missing dollars would pass for the configured 0. Keys and the worn skin are read through the
    // component instead of the store.
    return {{"coins", std::to_string(s.GetInt(Const::UserData::OwnCoin, -1))},
            {"dollars", std::to_string(s.GetFloat(Const::UserData::OwnDoller, -1))},
            {"hints", std::to_string(s.GetInt(Const::UserData::OwnHint, -1))},
            {"spins", std::to_string(s.GetInt(Const::UserData::OwnPrize, -1))},
            {"unlock", s.GetString(Const::UserData::UnlockLevelJson)},
            {"skins", s.GetString(Const::UserData::OwnSkinJson)},
            {"first login", s.GetString(Const::FirstLoginDateTime)},
            {"keys", std::to_string(ud.GetKeyCount(false))},
            {"worn", std::to_string(ud.GetWearSkin())}};
}

// Compares the state after the first launch with the configured start, then demands the very same
// state after a second launch, so defaults must not be granted twice.
TEST_F(UserDataTest, FirstLaunchWritesTheConfiguredStartAndASecondLaunchChangesNothing) {
    Launch();
    SettingsStore& s = Settings();
    // The shipped configuration: 200 coins, 0 dollars, 3 hints, 1 spin, skin 1; only main level 1
    // needs no stars.
    using State = std::vector<std::pair<std::string, std::string>>;
    State expected = {{"coins", "200"},
                      {"dollars", std::to_string(0.0f)},
                      {"hints", "3"},
                      {"spins", "1"},
                      {"unlock", R"({"1":{"1":0}})"},
                      {"skins", "[1]"},
                      {"first login", "2026-03-14 00:00:00"},
                      {"keys", "2"},
                      {"worn", "1"}};
    EXPECT_EQ(InitialState(s, *ud), expected);
    EXPECT_EQ(ud->GetOwnCoin(), 200);
    EXPECT_EQ(ud->GetHintCount(), 3);
    EXPECT_EQ(ud->GetPrizeCount(), 1);
    // Skin 1 is the default: added without the new-skin form.
    EXPECT_FALSE(fw->GetUI().IsLoadingUIForm("Assets/MainGame/Prefabs/UI/NewSkinUnlockUIForm.prefab"));
    EXPECT_EQ(LinesAtOrAbove(LogLevel::Warning), std::vector<std::string>{});

    clock->Advance(3 * 3600);  // later the same day
    // Relaunch carries the clock time over, so the new run starts three hours after the first one
    // did.
    Relaunch();
    EXPECT_EQ(InitialState(Settings(), *ud), expected);
    EXPECT_EQ(LinesAtOrAbove(LogLevel::Warning), std::vector<std::string>{});
}

// Moves three values away from their defaults and checks that a launch two days later reads them
// back: 200 - 150 = 50 coins, 3 + 4 = 7 hints and 0 + 1.5 dollars.
TEST_F(UserDataTest, StoredValuesWinOverTheConfiguredDefaults) {
    Launch();
    ud->AddCoin(-150, true);
    ud->AddHint(4);
    ud->AddDollar(1.5f, true);
    // The date has to change here, or a first login rewritten at each launch would go unnoticed.
    clock->Advance(2 * 86400);
    Relaunch();
    EXPECT_EQ(ud->GetOwnCoin(), 50);
    EXPECT_EQ(ud->GetHintCount(), 7);
    EXPECT_FLOAT_EQ(ud->GetOwnDollar(), 1.5f);
    EXPECT_EQ(Settings().GetString(Const::FirstLoginDateTime), "2026-03-14 00:00:00");
}

// Counters live in memory alone: adding sums up, setting replaces, and a relaunch brings them back
// to 0.
TEST_F(UserDataTest, CountersStartAtZeroAndRestartWithEveryLaunch) {
    Launch();
    const char* keys[] = {"ADInt.PassLvCount",     "ADInt.RetryCount",     "ADInt.HintCount",
                          "ADInt.ClosePrizeCount", "ADInt.EnterSkinCount", "ADInt.ChangeSkinCount",
                          "NewerGuide.Prize"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ud->GetCounterNum(key), 0);
        // 0 + 2 + 3 gives 5, which shows that adding accumulates. Setting 1 afterwards shows that
        // it overwrites the 5 and does not add to it.
        ud->AddCounterNum(key, 2);
        ud->AddCounterNum(key, 3);
        EXPECT_EQ(ud->GetCounterNum(key), 5);
        ud->SetCounterNum(key, 1);
        EXPECT_EQ(ud->GetCounterNum(key), 1);
        EXPECT_FALSE(Settings().Has(key)) << "counters are not persisted";
    }
    // Each counter stands at 1 at this point, so reading 0 afterwards can only come from the
    // restart.
    Relaunch();
    for (const char* key : keys)
        EXPECT_EQ(ud->GetCounterNum(key), 0) << key;
}

// Pins down what number each kind of change reports, which differs by kind: a total for coins,
// dollars, hints and videos, an id for skins, and the signed amount for prize spins.
TEST_F(UserDataTest, EachChangeCarriesItsPayload) {
    Launch();
    ud->AddPrize(4);  // 5 spins
    NextFrame();
    // The event of the setup call has been delivered by now and is dropped, so that it is not
    // taken for the first case's.
    changes.clear();
    struct Case {
        const char* name;
        std::function<void()> change;
        Change expected;
    };
    // The cases share one game and run in order, so the totals build on the configured start: 200
    // + 25 = 225 coins and 3 - 1 = 2 hints. A half dollar arrives as 0 in the int field, so
    // listeners need the float field for dollars.
    const Case cases[] = {
        {"coins: the new total", [&] { ud->AddCoin(25, true); }, {UserDataType::OwnCoin, 225, 225}},
        {"dollars: the new total", [&] { ud->AddDollar(0.5f, true); }, {UserDataType::OwnDollar, 0, 0.5f}},
        {"skin added: its id", [&] { ud->AddSkin(3); }, {UserDataType::OwnSkins, 3, 3}},
        {"skin worn: its id", [&] { ud->SetSkin(3); }, {UserDataType::WearSkin, 3, 3}},
        {"hints: the new total", [&] { ud->AddHint(-1); }, {UserDataType::Hint, 2, 2}},
        {"spins: the amount added, not the total", [&] { ud->AddPrize(2); }, {UserDataType::Prize, 2, 2}},
        {"spins used: negative", [&] { ud->AddPrize(-3); }, {UserDataType::Prize, -3, -3}},
        {"videos: the new total", [&] { ud->AddWatchADCount(2); }, {UserDataType::OwnWatchAD, 2, 2}},
        {"wheel spin count", [&] { ud->SetSpinTimes(6); }, {UserDataType::SpinTimes, 6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        c.change();
        NextFrame();
        // Exactly one event per change is required. The check is an ASSERT because the next line
        // would read past the end of an empty vector.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], c.expected);
    }
    // The spins themselves still add up although their events carry amounts: 5 + 2 - 3 = 4.
    EXPECT_EQ(ud->GetPrizeCount(), 4);
}

// Events sent through the event service wait until the next frame and then arrive in the order in
// which they were raised, whichever method raised them.
TEST_F(UserDataTest, ChangesOfOneFrameReachListenersNextFrameInTheOrderRaised) {
    Launch();
    ud->AddPrize(4);  // 5 spins
    NextFrame();
    changes.clear();
    ud->AddCoin(5, true);
    ud->SetSkin(2);  // straight into the queue, between the others
    ud->AddPrize(2);
    // Checked before any frame has run, to prove that the listener was not called from inside the
    // three calls above.
    EXPECT_TRUE(changes.empty()) << "delivered at once";
    NextFrame();
    std::vector<Change> expected = {
        {UserDataType::OwnCoin, 205, 205}, {UserDataType::WearSkin, 2, 2}, {UserDataType::Prize, 2, 2}};
    EXPECT_EQ(changes, expected);
    // The live value does not depend on delivery: 1 + 4 + 2 = 7 spins.
    EXPECT_EQ(ud->GetPrizeCount(), 7);
    // Every record went back to the pool after delivery.
    EXPECT_EQ(fw->GetReferencePool().GetStats<UserDataChangedEventArgs>().using_, 0u);
}

// Handlers registered on the component itself are called inside the changing call, while the event
// service delivers the same change a frame later. They can be removed by token, and they may
// change data or add handlers while being called.
TEST_F(UserDataTest, HandlersOfTheComponentRunAtOnceAndMayLeave) {
    Launch();
    std::vector<UserDataType> direct;
    int token = ud->SubscribeUserDataChanged([&](const void* sender, const UserDataChangedEventArgs& e) {
        EXPECT_EQ(sender, ud);
        direct.push_back(e.Type);
    });
    ud->AddHint(1);
    // No frame has run since AddHint, so the record proves the immediate call.
    EXPECT_EQ(direct, std::vector<UserDataType>{UserDataType::Hint});
    EXPECT_TRUE(ud->UnsubscribeUserDataChanged(token));
    // A token works once; removing it again reports false and does no harm.
    EXPECT_FALSE(ud->UnsubscribeUserDataChanged(token));
    ud->AddHint(1);
    EXPECT_EQ(direct.size(), 1u);
    NextFrame();
    EXPECT_EQ(changes.size(), 2u) << "the event service still gets both";

    // A handler may raise a change of its own (a hint for every coin gain, say) and subscribe more.
    changes.clear();
    ud->SubscribeUserDataChanged([&](const void*, const UserDataChangedEventArgs& e) {
        // The filter is what ends the recursion. AddHint raises a change that comes back into this
        // same handler, and without the return it would raise another hint for every hint, without
        // end.
        if (e.Type != UserDataType::OwnCoin) return;
        ud->AddHint(1);
        // Adds to the handlers while they are being called, so the component must not walk them in
        // a way that such an addition breaks.
        ud->SubscribeUserDataChanged([](const void*, const UserDataChangedEventArgs&) {});
    });
    ud->AddCoin(1, true);
    NextFrame();
    // The coin change comes first although the hint is added while the coin change is still being
    // handled, so the outer event has to be queued ahead of whatever its handlers raise. The hint
    // total is 3 + 1 + 1 + 1 = 6.
    EXPECT_EQ(changes, (std::vector<Change>{{UserDataType::OwnCoin, 201, 201}, {UserDataType::Hint, 6, 6}}))
        << "in the order raised";
}

// The second argument of AddCoin decides whether the new total reaches the settings. With true
// both the store and the data node hold 250 at once; with false the live total becomes 257, the
// store stays at 250, and the 7 coins are gone after a relaunch.
TEST_F(UserDataTest, CoinsChangedWithSaveAreInTheStoreAtOnce) {
    Launch();
    ud->AddCoin(50, true);
    EXPECT_EQ(Settings().GetInt(Const::UserData::OwnCoin), 250);
    EXPECT_EQ(fw->GetDataNode().GetInt(Const::UserData::OwnCoin), 250);
    ud->AddCoin(7, false);
    EXPECT_EQ(Settings().GetInt(Const::UserData::OwnCoin), 250) << "without save only the live value moves";
    EXPECT_EQ(ud->GetOwnCoin(), 257);
    Relaunch();
    EXPECT_EQ(ud->GetOwnCoin(), 250);
}

// Plays in a forked child that ends abruptly, then launches in the parent on the same data folder.
// What the parent finds can only have come from the file, since the child's memory is never shared
// back.
TEST_F(UserDataTest, ValuesSavedSurviveAProcessThatEndsWithoutQuitting) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child plays, saves once, and dies without any shutdown or destructor running.
        Launch();
        // These two changes have no flush of their own noted, yet the parent expects them too:
        // they are in the store when the later calls write it out.
        ud->AddCoin(40, true);
        ud->AddSkin(4);
        ud->AddLevelUnlockData(1, 1, 3, false);  // flushes
        ud->AddOwnKey(1);                        // flushes
        // _exit skips destructors and exit handlers, so no shutdown save can help. Failed
        // expectations in the child are unknown to the parent's test result, so they are passed on
        // as exit status 3.
        _exit(::testing::Test::HasFailure() ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a normal exit from death by a signal; WEXITSTATUS has a meaning only for the former.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    Launch();
    // From the configured start, 200 + 40 = 240 coins and 2 + 1 = 3 keys. Three stars on sub level
    // 1 also opened sub level 2 with 0 stars, and level 1 has no key left to give.
    EXPECT_EQ(ud->GetOwnCoin(), 240);
    EXPECT_EQ(ud->GetOwnSkinList(), (std::vector<int>{1, 4}));
    EXPECT_EQ(Settings().GetString(Const::UserData::UnlockLevelJson), R"({"1":{"1":3,"2":0}})");
    EXPECT_EQ(ud->GetKeyCount(false), 3);
    EXPECT_FALSE(ud->LvHasKey(1));
}

// An interstitial is asked for when the counter, after the optional added one, is at least the
// threshold and the interval has passed. The counter returns to 0 only when the ad reports its
// result.
TEST_F(UserDataTest, TheInterstitialRuleComparesTheCounterWithItsConfiguredThreshold) {
    Launch();
    // "ADInt.PassLvCount" is 3 in the shipped configuration.
    struct Case {
        const char* name;
        int counter;
        bool addOne;
        bool intervalPassed;
        bool resultArrives;
        bool shown;
        int counterAfter;
    };
    // With a threshold of 3, a counter of 1 plus one is 2 and stays there, while 2 plus one
    // reaches 3, shows the ad and ends at 0. When the interval blocks the ad, the added one still
    // counts: 5 becomes 6. When the ad never reports, 4 remains 4.
    const Case cases[] = {
        {"below", 1, true, true, true, false, 2},
        {"reached by the added one", 2, true, true, true, true, 0},
        {"reached without adding", 3, false, true, true, true, 0},
        {"above", 7, false, true, true, true, 0},
        {"too soon after the last ad", 5, true, false, true, false, 6},
        {"counter kept until the ad reports", 4, false, true, false, true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int shows = 0;
        // Both functions hold references to this round's case and show count, so the gate has to
        // be set again in each round before the rule is applied.
        ud->SetAdGate({[&] { return c.intervalPassed; },
                       [&](std::function<void(int)> done) {
                           ++shows;
                           // The result arrives inside the show call itself, so the reset is
                           // already visible when ApplyInterstitialRule returns.
                           if (c.resultArrives) done(3);
                       }});
        ud->SetCounterNum("ADInt.PassLvCount", c.counter);
        EXPECT_EQ(ud->ApplyInterstitialRule("ADInt.PassLvCount", c.addOne), c.shown);
        EXPECT_EQ(shows, c.shown ? 1 : 0);
        EXPECT_EQ(ud->GetCounterNum("ADInt.PassLvCount"), c.counterAfter);
    }
}

// Follows the same rule with the real bridge in place of a stub: the request reaches the host, the
// counter waits for the host's closing report, and the bridge's interval then refuses a second ad.
TEST_F(UserDataTest, TheInterstitialRuleGoesThroughTheGameAdBridge) {
    // The host (in place before the launch scene's ad bridge starts) shows the interstitial for a
    // second, then reports it closed.
    test::ScriptedHost* host = nullptr;
    // Launch offers no way to install a host, so the game is started directly and ud is filled in
    // by hand. Watch is not called either, so changes and sounds stay empty in this test.
    StartGame(540, 960, [&](Engine& e) {
        host = &test::ScriptedHost::Install(e);
        // The reported code depends on the seconds since the ad was shown: 5 during the first one,
        // 3 from then on. Only the 3 leads to the reset awaited below.
        host->callbackAds = [](double since) { return since < 1.0 ? 5 : 3; };
    });
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 10));
    ud = ServiceHub::UserData();
    ASSERT_NE(ud, nullptr);
    ud->SetCounterNum("ADInt.RetryCount", 3);
    ASSERT_TRUE(ud->ApplyInterstitialRule("ADInt.RetryCount", false));
    ASSERT_EQ(host->calls, std::vector<std::string>{"showInterAd 0"});
    EXPECT_EQ(ud->GetCounterNum("ADInt.RetryCount"), 3) << "kept until the bridge reports";
    EXPECT_TRUE(RunUntil([&] { return ud->GetCounterNum("ADInt.RetryCount") == 0; }, 3));
    // The bridge's interval now holds the next one back, however high the counter.
    ud->SetCounterNum("ADInt.RetryCount", 50);
    // A counter of 50 is far more than the 3 that was enough before, so the refusal comes from the
    // interval and not from the threshold. The host must not have been called again.
    EXPECT_FALSE(ud->ApplyInterstitialRule("ADInt.RetryCount", false));
    EXPECT_EQ(host->calls.size(), 1u);
}

// Covers the two ends of the rule: no ad bridge at all, and a counter name that the configuration
// does not know.
TEST_F(UserDataTest, TheInterstitialRuleWithoutABridgeOrThresholdAsksNothingOfIt) {
    Launch();
    // Without a bridge the off-device behaviour stands: the interstitial fails at once and resets.
    ud->SetCounterNum("ADInt.RetryCount", 3);
    // The result is true even though the ad fails, so it says that an interstitial was asked for,
    // not that the player saw one.
    EXPECT_TRUE(ud->ApplyInterstitialRule("ADInt.RetryCount", false));
    EXPECT_EQ(ud->GetCounterNum("ADInt.RetryCount"), 0);

    int shows = 0;
    // The gate always permits and only counts, so a refusal below can come from nothing but the
    // missing threshold.
    ud->SetAdGate({[] { return true; }, [&](std::function<void(int)>) { ++shows; }});
    ud->SetCounterNum("ADInt.Nowhere", 100);
    EXPECT_FALSE(ud->ApplyInterstitialRule("ADInt.Nowhere", true));
    EXPECT_EQ(shows, 0);
    // The added one is kept although no ad can follow: 100 becomes 101.
    EXPECT_EQ(ud->GetCounterNum("ADInt.Nowhere"), 101);
    EXPECT_TRUE(Logged("Config name 'ADInt.Nowhere' is not exist."));
}

// Fixes the text form of the lists and maps, checks that maps and hint steps survive a round trip,
// and shows which texts the strict parser refuses.
TEST_F(UserDataTest, JsonOfTheStoredShapes) {
    Launch();
    // Lists keep their given order and are not sorted. Whole floats keep a decimal part, so -2 is
    // written as -2.0.
    EXPECT_EQ(UserDataComponent::ObjectToJson(std::vector<int>{3, 1, 2}), "[3,1,2]");
    EXPECT_EQ(UserDataComponent::ObjectToJson(std::vector<float>{1.5f, -2}), "[1.5,-2.0]");
    // Numeric order at both levels, not text order.
    LevelUnlockMap map = {{10, {{2, 1}, {10, 3}}}, {2, {{13, 0}}}};
    EXPECT_EQ(UserDataComponent::ObjectToJson(map), R"({"2":{"13":0},"10":{"2":1,"10":3}})");
    EXPECT_EQ(UserDataComponent::JsonToObject<LevelUnlockMap>(UserDataComponent::ObjectToJson(map)), map);
    std::vector<HintStep> steps = {{"Box", 1.02}, {"Planks/Plank2", 3.5}};
    EXPECT_EQ(UserDataComponent::ObjectToJson(steps),
              R"([{"name":"Box","time":1.02},{"name":"Planks/Plank2","time":3.5}])");
    EXPECT_EQ(UserDataComponent::JsonToObject<std::vector<HintStep>>(UserDataComponent::ObjectToJson(steps)),
              steps);

    // Blank text gives no value at all, which a caller can tell apart from an empty list.
    for (const char* blank : {"", "  ", "\n\t"}) {
        EXPECT_EQ(UserDataComponent::JsonToObject<std::vector<int>>(blank), std::nullopt);
        EXPECT_EQ(UserDataComponent::JsonToObject<LevelUnlockMap>(blank), std::nullopt);
    }
    // One bad element or key makes the whole parse fail here. The component's getters are more
    // lenient with stored text and keep the entries they can read, as the next test shows.
    EXPECT_EQ(UserDataComponent::JsonToObject<std::vector<int>>("[1.5]"), std::nullopt);
    EXPECT_EQ(UserDataComponent::JsonToObject<LevelUnlockMap>(R"({"x":{"1":0}})"), std::nullopt);
}

// Damages stored texts in the running game and checks that the getters return the readable part,
// copy the original text aside and log one error.
TEST_F(UserDataTest, AStoredTextThatDoesNotParseIsKeptAsideAndWhatReadsIsUsed) {
    Launch();
    struct Case {
        const char* name;
        std::string_view key;
        std::string stored;
        std::function<std::string()> read;
        std::string expected;
    };
    auto ints = [](const std::vector<int>& v) { return UserDataComponent::ObjectToJson(v); };
    // Complete entries are kept and the rest is dropped: "[1,5," gives 1 and 5, and "[1,x,3]"
    // gives 1 and 3. In the unlock map, main level 2 breaks off before its first star count, so
    // the whole level is left out. An object where a list belongs yields an empty list.
    const Case cases[] = {
        {"a truncated skin list", Const::UserData::OwnSkinJson, "[1,5,",
         [&] { return ints(ud->GetOwnSkinList()); }, "[1,5]"},
        {"a list with garbage", Const::UserData::DailyRewardList, "[1,x,3]",
         [&] { return ints(ud->GetDailyRewardList()); }, "[1,3]"},
        {"not a list at all", Const::UserData::SkinMissionData, "{\"a\":1}",
         [&] { return ints(ud->GetSkinMissionList()); }, "[]"},
        {"a truncated unlock map", Const::UserData::UnlockLevelJson, R"({"1":{"1":3,"2":1},"2":{"13":)",
         [&] { return UserDataComponent::ObjectToJson(ud->GetLevelUnlockData()); }, R"({"1":{"1":3,"2":1}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Written straight into the live store, so the damage is met by the next getter call and
        // not by the checks made at launch.
        Settings().SetString(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
        // Reading does not mend the stored text, so the second read meets the same damage. It must
        // give the same answer without a second error, which the count of one below confirms.
        EXPECT_EQ(c.read(), c.expected) << "read again";
        std::string aside = std::string(c.key) + ".Unreadable";
        EXPECT_EQ(Settings().GetString(aside), c.stored);
        EXPECT_TRUE(Logged("player data '" + std::string(c.key) + "' cannot be read"));
        EXPECT_EQ(LinesAtOrAbove(LogLevel::Error).size(), 1u);
    }

    // The next write replaces the damaged text; the copy aside stays, and a second damage gets its own.
    ud->AddSkin(7);
    EXPECT_EQ(Settings().GetString(Const::UserData::OwnSkinJson), "[1,5,7]");
    EXPECT_EQ(Settings().GetString("UserData.OwnSkinJson.Unreadable"), "[1,5,");
    // A different damaged text under a key that already has a copy aside. The first copy must not
    // be overwritten, so the new one goes under the same name with ".2" added.
    Settings().SetString(Const::UserData::OwnSkinJson, "[[");
    EXPECT_EQ(ud->GetOwnSkinList(), std::vector<int>{});
    EXPECT_EQ(Settings().GetString("UserData.OwnSkinJson.Unreadable"), "[1,5,");
    EXPECT_EQ(Settings().GetString("UserData.OwnSkinJson.Unreadable.2"), "[[");
}

}  // namespace
}  // namespace ww
