// The day's puzzle: the local date and its neighbours, the seed and difficulty of a day, and the stars
// and streak kept with the player data (a text that does not read is kept aside, never lost).
#include <gtest/gtest.h>

#include "daily/DailyPuzzle.h"
#include "engine/Log.h"
#include "framework/SettingsStore.h"

namespace ww {
namespace {

DailyDate D(const char* key) {
    DailyDate d;
    EXPECT_TRUE(DailyDate::Parse(key, d)) << key;
    return d;
}

TEST(DailyDateTest, KeysDaysAndTheDayBefore) {
    struct Case { const char* day; const char* before; long index; };
    for (const Case& c : {Case{"1970-01-01", nullptr, 0}, Case{"2027-01-01", "2026-12-31", 20819},
                          Case{"2028-03-01", "2028-02-29", 21244}, Case{"2027-03-01", "2027-02-28", 20878}}) {
        DailyDate d = D(c.day);
        EXPECT_EQ(d.Key(), c.day);
        EXPECT_EQ(d.Index(), c.index) << c.day;
        EXPECT_EQ(DailyDate::FromIndex(d.Index()), d);
        if (c.before) {
            EXPECT_EQ(d.Before().Key(), c.before);
        }
    }
    for (const char* bad : {"", "2027-1-2", "2027-02-30", "2027-13-01", "2027-01-02x", "abcd-ef-gh", "1969-12-31"}) {
        DailyDate d;
        EXPECT_FALSE(DailyDate::Parse(bad, d)) << bad;
    }
}

TEST(DailyPuzzleTest, EachDayHasItsOwnSeedAndADifficultyByWeekday) {
    // 2027-01-04 is a Monday.
    const int expected[7] = {1, 2, 2, 3, 3, 4, 3};
    DailyDate monday = D("2027-01-04");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(DailyPuzzle::Difficulty(DailyDate::FromIndex(monday.Index() + i)), expected[i]) << i;
    EXPECT_NE(DailyPuzzle::Seed(monday), DailyPuzzle::Seed(monday.Before()));
    EXPECT_EQ(DailyPuzzle::Seed(D("2027-01-04")), DailyPuzzle::Seed(monday));
    EXPECT_EQ(DailyPuzzle::LevelId(monday), "daily-2027-01-04");
}

class DailyStoreTest : public ::testing::Test {
protected:
    DailyStoreTest() : settings(log, "") { log.SetStderr(false); }
    Log log;
    SettingsStore settings;
};

TEST_F(DailyStoreTest, BestStarsPerDayAndTheStreakOfDaysSolved) {
    const DailyDate today = D("2027-01-10");
    EXPECT_EQ(DailyPuzzle::Streak(settings, today), 0);
    DailyPuzzle::Record(settings, D("2027-01-08"), 2, today);
    DailyPuzzle::Record(settings, D("2027-01-09"), 1, today);
    // Today not solved yet: the run up to yesterday counts.
    EXPECT_EQ(DailyPuzzle::Streak(settings, today), 2);
    DailyPuzzle::Record(settings, today, 3, today);
    EXPECT_EQ(DailyPuzzle::Streak(settings, today), 3);
    // A worse result and a loss keep the best.
    DailyPuzzle::Record(settings, today, 1, today);
    DailyPuzzle::Record(settings, today, 0, today);
    EXPECT_EQ(DailyPuzzle::Stars(settings, today), 3);
    // A day missed breaks the run.
    EXPECT_EQ(DailyPuzzle::Streak(settings, D("2027-01-12")), 0);
    DailyPuzzle::Record(settings, D("2027-01-12"), 2, D("2027-01-12"));
    EXPECT_EQ(DailyPuzzle::Streak(settings, D("2027-01-12")), 1);
    EXPECT_EQ(settings.GetString(DailyPuzzle::SolvedKey, ""), R"({"2027-01-08":2,"2027-01-09":1,"2027-01-10":3,"2027-01-12":2})");
    // Days long gone are dropped when a result is stored.
    DailyPuzzle::Record(settings, D("2027-04-01"), 1, D("2027-04-01"));
    EXPECT_EQ(settings.GetString(DailyPuzzle::SolvedKey, ""), R"({"2027-04-01":1})");
}

TEST_F(DailyStoreTest, AStoredTextThatDoesNotReadIsKeptAside) {
    struct Case { const char* stored; int starsOfTheEighth; };
    for (const Case& c : {Case{"not json", 0}, Case{"[1,2]", 0}, Case{R"({"2027-01-08":2,"bad":3,"2027-01-09":7,"2027-01-07":"x"})", 2}}) {
        settings.RemoveAll();
        settings.SetString(DailyPuzzle::SolvedKey, c.stored);
        EXPECT_EQ(DailyPuzzle::Stars(settings, D("2027-01-08")), c.starsOfTheEighth) << c.stored;
        EXPECT_EQ(DailyPuzzle::Stars(settings, D("2027-01-09")), 0) << c.stored;  // 7 stars is no result
        DailyPuzzle::Record(settings, D("2027-01-10"), 3, D("2027-01-10"));
        EXPECT_EQ(DailyPuzzle::Stars(settings, D("2027-01-10")), 3);
        const bool unreadable = c.starsOfTheEighth == 0;
        EXPECT_EQ(settings.Has("Daily.Solved.Unreadable"), unreadable) << c.stored;
        if (unreadable) {
            EXPECT_EQ(settings.GetString("Daily.Solved.Unreadable", ""), c.stored);
        }
    }
    // A value of another kind altogether reads as nothing.
    settings.RemoveAll();
    settings.SetInt(DailyPuzzle::SolvedKey, 5);
    EXPECT_EQ(DailyPuzzle::Streak(settings, D("2027-01-10")), 0);
}

}  // namespace
}  // namespace ww
