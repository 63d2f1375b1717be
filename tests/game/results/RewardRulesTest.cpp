// The draws behind the chests and the wheel, run many times with a seeded generator.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "data/PrizeTable.h"
#include "data/TreasureDataTable.h"
#include "engine/Random.h"
#include "results/RewardRules.h"

namespace ww::test {
namespace {

using namespace RewardRules;

// Checks the reward rules on small tables written out in the test, with no game running. Text
// lines are parsed into rows that the test owns, View lends them to the rules as plain pointers,
// and the rules turn them into a list of ids from which a draw picks. Fixed seeds make each run
// repeat the same draws, so the tolerances do not fail by chance now and then. Money is compared
// in whole cents, because amounts such as 0.1 have no exact binary form and their sums drift.
long Cents(double v) {
    return std::lround(v * 100);
}

TEST(ChestDollarsTest, EachVisitSplitsItsTotalIntoNineAmountsThatSumToTheCent) {
    struct Case {
        int visit;
        long totalCents;
    };
    // The rows sit on the edges where the total drops: visit 11 still splits 1.50 and visit 12
    // only 0.50, visit 40 has 0.20 and visit 41 has 0.09. From 61 on, and for visit 0, there is
    // nothing to split.
    const Case cases[] = {{1, 300}, {2, 150}, {11, 150}, {12, 50}, {21, 50}, {22, 20}, {40, 20},
                          {41, 9},  {60, 9},  {61, 0},  {500, 0}, {0, 0}};
    Random rng(42);
    for (const Case& c : cases) {
        SCOPED_TRACE("visit " + std::to_string(c.visit));
        EXPECT_EQ(Cents(VisitDollarTotal(c.visit)), c.totalCents);
        for (int run = 0; run < 200; ++run) {
            std::vector<float> amounts = SplitDollars(VisitDollarTotal(c.visit), rng);
            if (c.totalCents == 0) {
                EXPECT_TRUE(amounts.empty());
                break;
            }
            ASSERT_EQ(amounts.size(), 9u);
            long sum = 0;
            for (size_t i = 0; i < amounts.size(); ++i) {
                // The first eight chests must each hold at least a cent; the ninth is not held to
                // that here. In a visit of 9 cents, eight take at least 8, which leaves at most 1
                // for the last.
                if (i < 8) {
                    EXPECT_GE(Cents(amounts[i]), 1) << "chest " << i;
                }
                // Cents rounds, so an amount such as 0.104 would slip through the sum below. This
                // check catches it.
                EXPECT_NEAR(amounts[i] * 100, static_cast<double>(Cents(amounts[i])), 1e-3) << "whole cents";
                sum += Cents(amounts[i]);
            }
            EXPECT_EQ(sum, c.totalCents);
        }
    }
}

// The caller owns the rows. A line that fails to parse is reported with its text but its row is
// still added, since a fatal assertion cannot be used in a function that returns a value.
std::vector<std::unique_ptr<TreasureDataTable>> TreasureRows(const std::vector<std::string>& lines) {
    std::vector<std::unique_ptr<TreasureDataTable>> rows;
    for (const std::string& line : lines) {
        auto row = std::make_unique<TreasureDataTable>();
        EXPECT_TRUE(row->ParseDataRow(line, {})) << line;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The pointers are borrowed, so the owning list must outlive the view. It serves both the chest
// and the wheel tables.
template <class T>
std::vector<const T*> View(const std::vector<std::unique_ptr<T>>& rows) {
    std::vector<const T*> out;
    for (auto& r : rows) out.push_back(r.get());
    return out;
}

class ChestPickTest : public ::testing::Test {
protected:
    // After the leading tab come id, note, type, value and weight. For a skin row the value is the
    // skin id. Rows 4 and 5 are there to be left out, one for its type and the other for its
    // weight of 0.
    std::vector<std::unique_ptr<TreasureDataTable>> rows = TreasureRows({
        "\t1\tcoins\tCion\t50\t3",
        "\t2\thint\tHint\t1\t1",
        "\t3\tdino\tSkin\t15\t2",
        "\t4\tdollars\tDollar\t0\t5",
        "\t5\tnothing\tCion\t999\t0",
    });
    Random rng{7};
};

TEST_F(ChestPickTest, ThePoolLeavesOutDollarRowsOwnedSkinsAndRowsWithoutWeight) {
    // Each id stands in the pool once per unit of weight, so an even pick from it follows the
    // weights: 3, 1 and 2 entries. Owning skin 15 removes both entries of row 3.
    EXPECT_EQ(BuildChestPool(View(rows), {}), (std::vector<int>{1, 1, 1, 2, 3, 3}));
    EXPECT_EQ(BuildChestPool(View(rows), {1, 15}), (std::vector<int>{1, 1, 1, 2}));
}

TEST_F(ChestPickTest, TheRewardOfAChestByTheVisit) {
    const std::vector<float> amounts{0.5f, 0.2f, 0.3f, 0.1f, 0.4f, 0.6f, 0.2f, 0.5f, 0.2f};
    const std::vector<int> pool = BuildChestPool(View(rows), {});
    // With a single entry in the pool, a draw from the table has one possible result, so these
    // rows do not depend on the seed.
    const std::vector<int> hintOnly{2};
    struct Case {
        const char* name;
        int hiddenSkin, hiddenWhen;
        bool dollarsOn, amountsLeft;
        int index, remainAfter;
        const std::vector<int>* pool;
        const char* type;
        int value;
    };
    // The order of choice is hidden skin, then dollars, then the table, then the fallback coins.
    // The first row has dollars on and still gives the skin, because 2 chests remain as asked;
    // with 1 remaining it gives dollars. A dollar reward carries the chest's index (4 or 7), not
    // the amount.
    const Case cases[] = {
        {"the hidden skin comes out at its count", 16, 2, true, true, 4, 2, &pool, "Skin", 16},
        {"and not at another", 16, 2, true, true, 4, 1, &pool, "Dollar", 4},
        {"dollars on: the chest's own amount", 0, 1, true, true, 7, 5, &pool, "Dollar", 7},
        {"dollars on but none left this visit: the table", 0, 1, true, false, 7, 5, &hintOnly, "Hint", 1},
        {"dollars off: the table", 0, 1, false, true, 3, 5, &hintOnly, "Hint", 1},
        {"nothing to draw: a few coins", 0, 1, false, false, 3, 5, nullptr, "Cion", FallbackChestCoins},
    };
    const std::vector<int> empty;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChestVisit visit;
        visit.hiddenSkin = c.hiddenSkin;
        visit.hiddenWhenRemain = c.hiddenWhen;
        visit.dollarsOn = c.dollarsOn;
        // Leaving the amounts empty is how a visit says that it has no dollars left, even with
        // dollars on.
        if (c.amountsLeft) visit.amounts = amounts;
        ChestReward got = PickChestReward(c.index, c.remainAfter, visit, c.pool ? *c.pool : empty, View(rows), rng);
        EXPECT_EQ(got.type, c.type);
        EXPECT_EQ(got.value, c.value);
    }
}

TEST_F(ChestPickTest, TableDrawsFollowTheWeightsAndNeverPayDollars) {
    std::vector<int> pool = BuildChestPool(View(rows), {});
    std::map<std::string, int> counts;
    ChestVisit off;  // dollars off
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        ChestReward r = PickChestReward(i % 9, 5, off, pool, View(rows), rng);
        ++counts[r.type + std::to_string(r.value)];
    }
    EXPECT_EQ(counts.count("Dollar0"), 0u);
    EXPECT_EQ(counts.count("Cion999"), 0u);
    // The pool has 6 entries, 3 of them coins. Over 60000 draws the share of a one-half chance has
    // a standard deviation of about 0.002, so 0.01 is nearly five of them.
    EXPECT_NEAR(counts["Cion50"] / double(n), 3.0 / 6, 0.01);
    EXPECT_NEAR(counts["Hint1"] / double(n), 1.0 / 6, 0.01);
    EXPECT_NEAR(counts["Skin15"] / double(n), 2.0 / 6, 0.01);
}

class WheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* lines[] = {
            "\t1\tskin\tSkin\tIcons/icon_skin.png\t0\t4",     "\t2\tcoins\tCoin\tIcons/icon_coin.png\t50\t30",
            "\t3\thint\tHint\tIcons/icon_hint.png\t1\t16",    "\t4\tcoins\tCoin\tIcons/icon_coin.png\t100\t24",
            "\t5\thints\tHint\tIcons/icon_hint.png\t2\t8",    "\t6\tcoins\tCoin\tIcons/icon_coin.png\t200\t12",
            "\t7\tcoins\tCoin\tIcons/icon_coin.png\t500\t4",  "\t8\tjackpot\tCoin\tIcons/icon_coin.png\t1000\t2",
            "\t9\tninth\tCoin\tIcons/icon_coin.png\t5\t50",
        };
        // The columns are id, note, type, icon, value and weight. The first eight weights add up
        // to 100; the ninth row has a weight of 50 so that it would stand out if it got onto the
        // wheel.
        for (const char* line : lines) {
            auto row = std::make_unique<PrizeTable>();
            ASSERT_TRUE(row->ParseDataRow(line, {})) << line;
            rows.push_back(std::move(row));
        }
    }
    std::vector<std::unique_ptr<PrizeTable>> rows;
    Random rng{2024};
};

TEST_F(WheelTest, ASeededRunOfManySpinsMatchesTheWeightsOfTheEightSegments) {
    for (bool skinLeft : {true, false}) {
        SCOPED_TRACE(skinLeft ? "a wheel skin left" : "every wheel skin owned");
        std::vector<int> list = BuildPrizeDrawList(View(rows), skinLeft);
        const int weights[] = {skinLeft ? 4 : 0, 30, 16, 24, 8, 12, 4, 2};  // the ninth row is not on the wheel
        int sum = std::accumulate(std::begin(weights), std::end(weights), 0);
        std::map<int, int> counts;
        const int n = 100000;
        // No spins counted and no guide, so neither forced outcome can bend the shares.
        for (int i = 0; i < n; ++i) ++counts[PickPrize(list, 0, 10, false, rng).prizeId];
        for (int id = 1; id <= 9; ++id) {
            // The weights add up to 100 with the skin and 96 without, so the 30 of segment 2 is
            // 0.30 or 0.3125. Id 9 must stay near 0; on the wheel it would take 50 of 150, a
            // third.
            double want = id <= 8 ? weights[id - 1] / double(sum) : 0;
            EXPECT_NEAR(counts[id] / double(n), want, 0.006) << "segment " << id;
        }
    }
}

TEST_F(WheelTest, TheGuaranteedAndTheGuidedSkinOnlyWhileTheSkinSegmentIsInTheList) {
    std::vector<int> withSkin = BuildPrizeDrawList(View(rows), true);
    std::vector<int> noSkin = BuildPrizeDrawList(View(rows), false);
    struct Case {
        const char* name;
        const std::vector<int>* list;
        int spinTimes, spinsForSkin;
        bool guided;
        SpinKind kind;
    };
    // The guarantee holds from the mark onward (10 and 14 against 10) and goes before the guide,
    // as the second row shows. A mark of 0 must not count as reached, or each spin would give a
    // skin.
    const Case cases[] = {
        {"the tenth spin since the last skin", &withSkin, 10, 10, false, SpinKind::Guaranteed},
        {"counts past the mark too", &withSkin, 14, 10, true, SpinKind::Guaranteed},
        {"the guide's spin", &withSkin, 3, 10, true, SpinKind::Guided},
        {"no skin left: no guarantee", &noSkin, 10, 10, false, SpinKind::Drawn},
        {"no skin left: the guide is not forced", &noSkin, 0, 10, true, SpinKind::Drawn},
        {"a bad mark guarantees nothing", &withSkin, 3, 0, false, SpinKind::Drawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated because a drawn spin is random: a single one could miss the skin segment by
        // luck and hide a wrong entry in the list.
        for (int i = 0; i < 50; ++i) {
            SpinPick p = PickPrize(*c.list, c.spinTimes, c.spinsForSkin, c.guided, rng);
            EXPECT_EQ(p.kind, c.kind);
            // A drawn spin may land on the skin as well, so its segment is left unchecked here.
            if (c.kind != SpinKind::Drawn) {
                EXPECT_EQ(p.prizeId, SkinSegmentId);
            }
            if (c.list == &noSkin) {
                EXPECT_NE(p.prizeId, SkinSegmentId);
            }
        }
    }
    // Both the guarantee and the guide apply here, yet the empty list comes first. 0 is no
    // segment, as those run from 1 to 8.
    EXPECT_EQ(PickPrize({}, 10, 10, true, rng).prizeId, 0) << "an empty wheel lands nowhere";
}

TEST(WheelTurnTest, ASpinEndsInTheMiddleOfItsSegmentAfterEnoughTurns) {
    for (int prize = 1; prize <= 8; ++prize)
        for (int seconds = 2; seconds <= 4; ++seconds)
            for (float z : {0.0f, 22.5f, 180.0f, 359.0f, -90.0f, 720.5f}) {
                // The turn depends on where the wheel stands. Prize 3 must end at 2 * 45 + 22.5 =
                // 112.5, so from 180 the turn is 292.5 plus whole turns, and for two seconds at
                // least 360 in all. The starting angles include some below 0 and above 360.
                float turn = WheelTurnDegrees(prize, seconds, z);
                float end = std::fmod(z + turn, 360.0f);
                // fmod keeps the sign of its first argument, so a negative remainder is moved into
                // the range from 0 to 360 before it is compared.
                if (end < 0) end += 360;
                EXPECT_NEAR(end, (prize - 1) * 45 + 22.5f, 1e-3) << prize << " " << seconds << " " << z;
                EXPECT_GE(turn, (seconds - 1) * 360.0f) << "at least d - 1 full turns";
            }
}

}  // namespace
}  // namespace ww::test
