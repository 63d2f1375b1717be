// The wallet and collections on the shipped tables: keys, coins and their sound, dollars, skins and the
// new-skin form, skin missions, and the daily rewards over days of a replaced clock.
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>

#include "app/Const.h"
#include "framework/SettingsStore.h"
#include "framework/UIService.h"
#include "game/player/PlayerTestKit.h"
#include "player/StoredValues.h"

namespace ww {
namespace {

// Drives the player data component `ud` through its public calls and checks what comes back in
// three places: its getters, the recorded change events, and the stored settings. Launch() comes
// first in the tests that touch `ud`, and balances carry on from step to step, so the order of
// calls and table rows matters. Change events are checked after a frame has run and sounds after
// several. Some tests write raw settings or move the replaced clock between calls to reach states
// that play would take days to produce.
constexpr const char* kNewSkinForm = "Assets/MainGame/Prefabs/UI/NewSkinUnlockUIForm.prefab";

class WalletTest : public test::PlayerTest {
protected:
    // Gives a running total and not the sounds since the last call: nothing here empties `sounds`,
    // so a silent action is one that leaves the number as it was.
    int CoinSounds() {
        Frames(3);  // the sound service reports on a later frame
        return static_cast<int>(
            std::count(sounds.begin(), sounds.end(), "Assets/MainGame/GameRes/AudioClip/coins.wav"));
    }
};

TEST_F(WalletTest, KeysStartAtTwoAreCappedAtThreeAndTakenAll) {
    Launch();
    EXPECT_EQ(ud->GetKeyCount(false), 2);
    EXPECT_TRUE(ud->LvHasKey(4));
    // The third key fills the cap (2 + 1 = 3). The level also goes into the stored list, which is
    // why LvHasKey(4) turns false.
    ud->AddOwnKey(4);
    EXPECT_EQ(ud->GetKeyCount(false), 3);
    EXPECT_FALSE(ud->LvHasKey(4));
    ud->AddOwnKey(9);  // a fourth key is lost, the level still counts as collected
    EXPECT_EQ(ud->GetKeyCount(false), 3);
    EXPECT_FALSE(ud->LvHasKey(9));
    EXPECT_EQ(Settings().GetString(Const::UserData::GotKeyLvs), "[4,9]");

    // Passing true takes the keys: the call returns the 3 held before and leaves 0 behind.
    EXPECT_EQ(ud->GetKeyCount(true), 3);
    EXPECT_EQ(ud->GetKeyCount(false), 0);
    ud->AddOwnKey(4);  // a replay of a collected level
    EXPECT_EQ(ud->GetKeyCount(false), 0);
    EXPECT_EQ(Settings().GetString(Const::UserData::GotKeyLvs), "[4,9]");
    // Level 5 is not in the collected list, so it still yields a key (0 + 1) after the take,
    // unlike the replay of level 4 above.
    ud->AddOwnKey(5);
    EXPECT_EQ(ud->GetKeyCount(false), 1);
}

TEST_F(WalletTest, CoinsSpentRaiseTheTotalAndGainsPlayTheCoinSound) {
    Launch();
    // A negative amount spends. The 150 left shows that the player launched with 200 coins, and
    // the event carries the new balance, not the difference of -50.
    ud->AddCoin(-50, true);
    NextFrame();
    EXPECT_EQ(ud->GetOwnCoin(), 150);
    EXPECT_EQ(changes, (std::vector<Change>{{UserDataType::OwnCoin, 150, 150}}));
    EXPECT_EQ(CoinSounds(), 0);
    // The second argument is true in all three calls, so the amount decides about the sound: -50
    // and 0 stay silent, 10 plays it once.
    ud->AddCoin(0, true);
    EXPECT_EQ(CoinSounds(), 0);
    ud->AddCoin(10, true);
    EXPECT_EQ(CoinSounds(), 1);
    EXPECT_EQ(ud->GetOwnCoin(), 160);
}

TEST_F(WalletTest, DollarsAreRoundedToCentsHalvesToEven) {
    // Eighths are exact in binary, so 0.125 and 0.375 are true ties: 12.5 cents goes down to the
    // even 12, 37.5 up to the even 38. With a value such as 0.015 the float error would decide
    // instead of the rule.
    const std::pair<float, float> cases[] = {{0.125f, 0.12f},   {0.375f, 0.38f}, {0.625f, 0.62f},
                                             {-0.125f, -0.12f}, {2.5f, 2.5f},    {0.004f, 0.0f},
                                             {1.006f, 1.01f}};
    for (auto [given, rounded] : cases)
        EXPECT_FLOAT_EQ(UserDataComponent::RoundDollars(given), rounded) << given;

    Launch();
    // Rounded on the way in, 0.125 becomes 0.12 and the sum is 0.62. Rounding only the sum of
    // 0.625 gives 0.62 as well, so the expectation holds for either order.
    ud->AddDollar(0.125f, true);
    ud->AddDollar(0.5f, true);
    EXPECT_FLOAT_EQ(ud->GetOwnDollar(), 0.62f);
    EXPECT_FLOAT_EQ(Settings().GetFloat(Const::UserData::OwnDoller), 0.62f);
}

// Every count and the dollars stay at their caps whatever is added, and what is saved reads back clean.
TEST_F(WalletTest, AdditionsStopAtTheCaps) {
    Launch();
    const int max = StoredValues::MaxCount;
    ud->AddCoin(max, true);
    // The count is already full here; the sum of twice the cap must come out as the cap and must
    // not wrap to a negative number.
    ud->AddCoin(max, true);
    EXPECT_EQ(ud->GetOwnCoin(), max);
    ud->AddHint(max);
    ud->AddHint(1);
    EXPECT_EQ(ud->GetHintCount(), max);
    ud->AddWatchADCount(max);
    ud->AddWatchADCount(max);
    EXPECT_EQ(ud->GetWatchADCount(), max);
    ud->SetSpinTimes(max);
    // A setter is held to the cap like the adders: it is handed the cap plus one and must store
    // the cap.
    ud->SetSpinTimes(ud->GetSpinTimes() + 1);
    EXPECT_EQ(ud->GetSpinTimes(), max);
    ud->SetCounterNum("ADInt.HintCount", max);
    ud->AddCounterNum("ADInt.HintCount", 1);
    EXPECT_EQ(ud->GetCounterNum("ADInt.HintCount"), max);
    ud->AddDollar(StoredValues::MaxDollars, true);
    ud->AddDollar(1e30f, true);
    EXPECT_EQ(ud->GetOwnDollar(), StoredValues::MaxDollars);
    // Neither value may disturb the balance. NaN is the awkward one, since each ordered comparison
    // with it is false and a plain greater-than test against the cap would let it through.
    ud->AddDollar(std::numeric_limits<float>::infinity(), true);
    ud->AddDollar(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ(ud->GetOwnDollar(), StoredValues::MaxDollars);
    // Zero is the lower bound: a huge loss empties the wallet and leaves no debt.
    ud->AddDollar(-1e30f, true);
    EXPECT_EQ(ud->GetOwnDollar(), 0.0f);
    // Refills the dollars so that the largest allowed value is what gets saved. The log is cleared
    // just before the relaunch, so that a warning found afterwards comes from reading the values
    // back.
    ud->AddDollar(StoredValues::MaxDollars, true);
    Settings().Save();
    log.clear();
    Relaunch();
    EXPECT_EQ(ud->GetOwnCoin(), max);
    EXPECT_EQ(ud->GetOwnDollar(), StoredValues::MaxDollars);
    EXPECT_EQ(LinesAtOrAbove(LogLevel::Warning), std::vector<std::string>{}) << "nothing out of range was stored";
}

TEST_F(WalletTest, ANewSkinOtherThanTheFirstOpensTheNewSkinForm) {
    Launch();
    std::vector<int> opened;
    // The replaced opener records skin ids instead of opening the form, so the test does not
    // depend on the asset.
    ud->SetNewSkinFormOpener([&](int skinId) { opened.push_back(skinId); });
    struct Case {
        const char* name;
        int skin;
        bool raised;
        bool opens;
    };
    // The rows share one player and build on each other: skin 5 is new in the second row and
    // therefore owned in the third.
    const Case cases[] = {{"already owned", 1, false, false},
                          {"new", 5, true, true},
                          {"owned now", 5, false, false},
                          {"another", 2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        opened.clear();
        ud->AddSkin(c.skin);
        NextFrame();
        EXPECT_EQ(changes.size(), c.raised ? 1u : 0u);
        if (c.raised) {
            EXPECT_EQ(changes[0], (Change{UserDataType::OwnSkins, c.skin, float(c.skin)}));
        }
        EXPECT_EQ(opened, c.opens ? std::vector<int>{c.skin} : std::vector<int>{});
    }
    // The list keeps the order in which skins were gained; it is not sorted.
    EXPECT_EQ(ud->GetOwnSkinList(), (std::vector<int>{1, 5, 2}));
}

TEST_F(WalletTest, TheNewSkinFormOpensByAssetNameAndAMissingAssetOnlyLogs) {
    Launch();
    ud->AddSkin(6);
    EXPECT_TRUE(fw->GetUI().IsLoadingUIForm(kNewSkinForm));
    ud->AddSkin(7);  // still loading: not opened twice
    Frames(5);
    EXPECT_EQ(ud->GetOwnSkinList(), (std::vector<int>{1, 6, 7}));
    // Whether the form opens depends on the asset being there. If it is not, exactly one error is
    // expected for the two skins, because the second one did not start another load.
    if (!fw->GetUI().HasUIForm(kNewSkinForm)) {
        std::vector<std::string> errors = LinesAtOrAbove(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("NewSkinUnlockUIForm"), std::string::npos) << errors[0];
    }
}

TEST_F(WalletTest, WearingASkinCountsOnlyRealChanges) {
    Launch();
    // The counter adds up over the rows. Skin 1 is worn from the start, so the first row counts
    // nothing; 3 counts once, its repeat does not, and going back to 1 makes 2.
    const std::pair<int, int> wears[] = {{1, 0}, {3, 1}, {3, 1}, {1, 2}};  // skin, changes counted so far
    for (auto [skin, counted] : wears) {
        changes.clear();
        ud->SetSkin(skin);
        NextFrame();
        // The change event comes even when the same skin is put on again; just the counter tells
        // real changes apart.
        EXPECT_EQ(changes, (std::vector<Change>{{UserDataType::WearSkin, skin, float(skin)}}));
        EXPECT_EQ(ud->GetWearSkin(), skin);
        EXPECT_EQ(ud->GetCounterNum("ADInt.ChangeSkinCount"), counted) << "skin " << skin;
    }
}

TEST_F(WalletTest, CountsSpinsVideosAndMissions) {
    Launch();
    EXPECT_EQ(ud->GetSpinTimes(), 0);
    ud->SetSpinTimes(4);
    EXPECT_EQ(ud->GetSpinTimes(), 4);
    EXPECT_EQ(ud->GetWatchADCount(), 0);
    ud->AddWatchADCount(3);
    ud->AddWatchADCount(-1);
    EXPECT_EQ(ud->GetWatchADCount(), 2);
    ud->AddSkinMission(4);
    ud->AddSkinMission(2);
    // A repeated mission is dropped and the first entry keeps its place, giving 4, 2.
    ud->AddSkinMission(4);
    EXPECT_EQ(ud->GetSkinMissionList(), (std::vector<int>{4, 2}));
    // A returned list is a copy.
    std::vector<int> missions = ud->GetSkinMissionList();
    missions.push_back(9);
    EXPECT_EQ(ud->GetSkinMissionList().size(), 2u);
}

TEST_F(WalletTest, DailyRewardsFollowTheDaysSinceTheFirstLogin) {
    Launch();  // 2026-03-14 09:26:53, first login that day
    ud->SetNewSkinFormOpener([](int) {});
    int day = 0;
    // The last four fields are running totals after the row's claim, not what the claim adds.
    struct Step {
        double advanceHours;
        int dayId, times;  // the claim made that day; dayId -1: none
        int dayNum;
        bool claimableBefore;
        int coins, hints, spins;
        std::vector<int> skins;
    };
    // The shipped week: 100 coins, 1 hint, 200 coins, 1 spin, 300 coins, 2 hints, a daily skin.
    const Step steps[] = {
        {0, 1, 1, 1, true, 300, 3, 1, {1}},
        {14, -1, 0, 1, false, 300, 3, 1, {1}},  // 23:26 the same day
        {1, 0, 3, 2, true, 300, 6, 1, {1}},     // past midnight: day 2, three hints
        {24, 3, 3, 3, true, 900, 6, 1, {1}},    // 200 coins times 3
        {24, 4, 3, 4, true, 900, 6, 2, {1}},    // spins are not multiplied
        {48, 6, 1, 6, true, 900, 8, 2, {1}},    // day 5 skipped
        {24, 7, 1, 7, true, 900, 8, 2, {1, 11}},
        {0, 7, 1, 7, false, 900, 8, 2, {1, 11}},    // claimed already
        {24, 5, 1, 8, false, 1200, 8, 2, {1, 11}},  // past the table: a missed day can still be claimed
        {24 * 30, -1, 0, 38, false, 1200, 8, 2, {1, 11}},
    };
    for (const auto& s : steps) {
        // Days go by calendar date, not by spans of 24 hours: 14 + 1 hours after 09:26 is 00:26,
        // which is already day 2.
        clock->Advance(s.advanceHours * 3600);
        SCOPED_TRACE("day " + std::to_string(s.dayNum));
        EXPECT_EQ(ud->CheckDailyReward(day), s.claimableBefore);
        EXPECT_EQ(day, s.dayNum);
        // A dayId of 0 claims the current day: the row for day 2 passes 0, and the list at the end
        // holds a 2.
        if (s.dayId >= 0) ud->AddDailyReward(s.dayId, s.times);
        // False holds for the rows without a claim too, because that day was claimed earlier or
        // lies beyond the seven-day table.
        EXPECT_FALSE(ud->CheckDailyReward(day));
        EXPECT_EQ(ud->GetOwnCoin(), s.coins);
        EXPECT_EQ(ud->GetHintCount(), s.hints);
        EXPECT_EQ(ud->GetPrizeCount(), s.spins);
        EXPECT_EQ(ud->GetOwnSkinList(), s.skins);
    }
    EXPECT_EQ(ud->GetDailyRewardList(), (std::vector<int>{1, 2, 3, 4, 6, 7, 5}));
}

TEST_F(WalletTest, ADailySkinGoesToTheFirstNotOwnedAndNoneWhenAllAre) {
    Launch();
    ud->SetNewSkinFormOpener([](int) {});
    // Skins 11 and 12 are the daily ones.
    ud->AddSkin(11);
    Settings().SetString(Const::UserData::DailyRewardList, "[]");
    ud->AddDailyReward(7, 1);
    EXPECT_EQ(ud->GetOwnSkinList(), (std::vector<int>{1, 11, 12}));
    // Without this reset the second claim of day 7 would be refused as a repeat, and the case of
    // no skin left would not be reached.
    Settings().SetString(Const::UserData::DailyRewardList, "[]");
    ud->AddDailyReward(7, 1);
    EXPECT_EQ(ud->GetOwnSkinList(), (std::vector<int>{1, 11, 12}));
    EXPECT_EQ(ud->GetDailyRewardList(), std::vector<int>{7}) << "the day counts as claimed";
}

TEST_F(WalletTest, AnUnreadableFirstLoginDateIsDayOne) {
    Launch();
    // Five days pass first, so that an answer of day 1 can come only from the fallback. 30
    // February has the right form but does not exist; rolling it over to 2 March would give a
    // later day.
    clock->Advance(5 * 86400);
    int day = 0;
    for (const char* text : {"", "garbage", "2026-02-30 00:00:00"}) {
        Settings().SetString(Const::FirstLoginDateTime, text);
        EXPECT_TRUE(ud->CheckDailyReward(day)) << text;
        EXPECT_EQ(day, 1) << text;
    }
}

}  // namespace
}  // namespace ww
