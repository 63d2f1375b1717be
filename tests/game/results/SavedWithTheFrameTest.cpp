// The wallet and collection changes the rewards make are on disk by the end of their frame, in one write
// however many there were; the first run's skin and date survive a kill; dollars add up to the cent; a
// content update opens what the stored results now open.
#include <climits>
#include <functional>
#include <string>

#include "app/Const.h"
#include "framework/SettingsStore.h"
#include "game/player/PlayerTestKit.h"

namespace ww::test {
namespace {

// Compares two views of the same settings: the store the running game holds in memory and a second
// one read from its file.
class SavedWithTheFrameTest : public PlayerTest {
protected:
    // Loads a new store from the game's own path, so it sees only what has really been written and
    // never a change that is still in memory.
    SettingsStore OnDisk() const {
        SettingsStore disk(engine->GetLog(), fw->GetSetting().Path());
        disk.Load();
        return disk;
    }
    // Turns the value into text so that whole numbers, floats and strings can be compared in one
    // way. A key not yet stored reads "(none)", so its first write counts as a change too.
    std::string Stored(const SettingsStore& s, std::string_view key) const {
        const Variable* v = s.Values().Get(key);
        return v ? v->ToString() : "(none)";
    }
};

TEST_F(SavedWithTheFrameTest, EveryWalletAndCollectionChangeIsOnDiskByTheEndOfItsFrame) {
    Launch();
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string_view key;
    };
    const Case cases[] = {
        {"coins", [&] { ud->AddCoin(35, true); }, Const::UserData::OwnCoin},
        {"hints", [&] { ud->AddHint(2); }, Const::UserData::OwnHint},
        {"spins", [&] { ud->AddPrize(1); }, Const::UserData::OwnPrize},
        {"dollars", [&] { ud->AddDollar(0.37f, true); }, Const::UserData::OwnDoller},
        {"a skin", [&] { ud->AddSkin(4); }, Const::UserData::OwnSkinJson},
        {"the worn skin", [&] { ud->SetSkin(4); }, Const::UserData::WearSkin},
        {"the spin count", [&] { ud->SetSpinTimes(6); }, "Prize.SpinTimes"},
        {"videos watched", [&] { ud->AddWatchADCount(1); }, Const::UserData::OwnWatchADCount},
        {"the keys taken", [&] {
             Settings().SetInt(Const::UserData::OwnKey, 3);
             // Saving here clears the dirty flag, so the Dirty check after the change can only be
             // met by taking the keys, not by storing them.
             Settings().Save();
             ud->GetKeyCount(true);
         },
         Const::UserData::OwnKey},
    };
    // The cases share one running game and build on each other: skin 4 is added before the case
    // that wears it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = Stored(OnDisk(), c.key);
        c.change();
        // Still dirty means the change was not written on the spot; the write belongs to the end
        // of the frame.
        EXPECT_TRUE(Settings().Dirty());
        NextFrame();
        EXPECT_FALSE(Settings().Dirty()) << "written with the frame";
        std::string after = Stored(OnDisk(), c.key);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, Stored(Settings(), c.key));
    }
}

TEST_F(SavedWithTheFrameTest, ManyChangesInOneFrameAreOneWrite) {
    Launch();
    auto written = [&] { return std::filesystem::last_write_time(Settings().Path()); };
    // Writes out whatever the launch left over, so the file holds the balance from before the
    // fifty coins.
    NextFrame();
    for (int i = 0; i < 50; ++i) ud->AddCoin(1, true);
    ud->AddHint(1);
    // The file is still the one before the frame: nothing was written in between.
    EXPECT_EQ(OnDisk().GetInt(Const::UserData::OwnCoin, -1) + 50, ud->GetOwnCoin());
    NextFrame();
    EXPECT_EQ(OnDisk().GetInt(Const::UserData::OwnCoin, -1), ud->GetOwnCoin());
    // Taken after the frame that wrote the coins. Without a change the file's time must stay the
    // same through three more frames.
    auto stamp = written();
    Frames(3);
    EXPECT_EQ(written(), stamp) << "an idle frame writes nothing";
}

TEST_F(SavedWithTheFrameTest, AKillInTheFirstSecondsKeepsTheFirstSkinAndTheFirstLoginDate) {
    Launch();
    // Read straight after the launch, with no frame run by the test, as an early kill would leave
    // it.
    SettingsStore disk = OnDisk();
    EXPECT_EQ(disk.GetString(Const::UserData::OwnSkinJson), "[1]");
    EXPECT_FALSE(disk.GetString(Const::FirstLoginDateTime).empty());
}

TEST_F(SavedWithTheFrameTest, CountsStopAtTheirLimitsAndDollarsAddUpToTheCent) {
    Launch();
    ud->AddCoin(INT_MAX, true);
    // The cap is taken from the result and not written here as a number, so the test holds for
    // whatever limit the wallet has.
    int cap = ud->GetOwnCoin();
    EXPECT_GT(cap, 0);
    ud->AddCoin(INT_MAX, true);
    EXPECT_EQ(ud->GetOwnCoin(), cap) << "the count stops at its cap instead of wrapping";
    ud->AddCoin(INT_MIN, true);
    // The first call already takes the balance down to its floor; a plain second addition of
    // INT_MIN could wrap.
    ud->AddCoin(INT_MIN, true);
    EXPECT_GE(ud->GetOwnCoin(), 0);
    // Adding the negative balance brings it to zero, so the sums below start from a known amount.
    ud->AddDollar(-ud->GetOwnDollar(), true);
    // 0.01 has no exact binary form, so a thousand plain float additions drift away from 10. The
    // exact comparison holds only if each sum is brought back to whole cents. The second loop adds
    // 300 x 0.03 = 9 and ends at 19.
    for (int i = 0; i < 1000; ++i) ud->AddDollar(0.01f, true);
    EXPECT_EQ(ud->GetOwnDollar(), 10.0f);
    for (int i = 0; i < 300; ++i) ud->AddDollar(0.03f, true);
    EXPECT_EQ(ud->GetOwnDollar(), 19.0f);
}

TEST_F(SavedWithTheFrameTest, AContentUpdateOpensWhatTheStoredResultsNowOpen) {
    Launch();
    // Stored before sub level 2 existed, or with a star above the range.
    Settings().SetString(Const::UserData::UnlockLevelJson, R"({"1":{"1":5}})");
    Settings().Save();
    // The launch is what repairs the record: the 5 is cut to the highest star, 3, and sub level 2
    // is added with 0 stars, open but not yet played.
    Relaunch();
    EXPECT_EQ(Settings().GetString(Const::UserData::UnlockLevelJson), R"({"1":{"1":3,"2":0}})");
    // The repaired record has to reach the disk as well, not just the memory of the running game.
    EXPECT_EQ(OnDisk().GetString(Const::UserData::UnlockLevelJson), R"({"1":{"1":3,"2":0}})");
}

}  // namespace
}  // namespace ww::test
