// The rules behind the skin shop and the leaderboard, without a screen: places among the rivals (the
// extremes included), when a rival draw expires, the draw itself, the pages of the skins, the mission
// bar's states and the milestone rewards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/SkinMissionTable.h"
#include "data/SkinTable.h"
#include "engine/Random.h"
#include "meta/RankRules.h"
#include "meta/ShopRules.h"

namespace ww::test {
namespace {

// Each case pins one branch of CalculatePlace. At or above the last rival, the place is one more
// than the number of rivals strictly ahead: 95 dollars has 99.5 and 98 ahead, so place 3. Below
// the last rival the place is extrapolated, with q the distance to the leader over the gap between
// the two leaders, and t how far the player has fallen from the last amount towards zero.
TEST(RankRulesTest, PlacesAreOneBasedAndBehindEveryoneIsExtrapolatedAfterTheLastRival) {
    const std::vector<float> rivals = {99.5f, 98.0f, 90.0f, 80.0f, 60.0f};
    // Infinity is an input of its own because a plain comparison would put it ahead of every
    // rival, while the expected place is that of a player with no dollars.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double dollars;
        std::vector<float> amounts;
        int place;
    } cases[] = {
        {"more than every rival leads", 150, rivals, 1},
        {"huge dollars lead", 1e30, rivals, 1},
        {"between the 2nd and 3rd rival", 95, rivals, 3},
        {"equal to a rival is not behind it", 90, rivals, 3},
        {"just above the last rival", 60.5, rivals, 5},
        // q = (99.5 - 59.99) / 1.5 = 26.34, t = 0.01 / 60: floor(26.34 + 999 x 26.34 x t) = 30.
        {"a cent below the last rival", 59.99, rivals, 30},
        // No dollars: t = 1, 1000 x q = 1000 x 99.5 / 1.5.
        {"no dollars", 0, rivals, 66333},
        {"negative dollars count as none", -5, rivals, 66333},
        {"not a number counts as none", std::nan(""), rivals, 66333},
        {"infinite dollars count as none", inf, rivals, 66333},
        {"no rivals at all", 0, {}, 1},
        // The two leaders equal: the mean gap of the list, (50 - 10) / 2 = 20, gives q = 2.5 at t = 1.
        {"two equal leaders", 0, {50, 50, 10}, 2500},
        {"every rival equal", 0, {40, 40, 40}, 4},
        {"one rival, behind it", 0, {40}, 2},
        {"no dollars level with a last rival of 0", 0, {20, 10, 0}, 3},
        // The leaders a hundred-thousandth apart: q is about 1.3e7 and 1000 q far beyond any place.
        {"leaders so close the place would overflow", 0, {100.0f, 99.99999f}, RankRules::MaxPlace},
        {"behind a single rival of no dollars at all", -1, {0}, 1},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the text of the
    // case tells which one broke.
    for (const Case& c : cases) EXPECT_EQ(RankRules::CalculatePlace(c.dollars, c.amounts), c.place) << c.what;
}

// The age is today's day number minus the day of the draw. A draw is still good when its age
// equals the span, so 3 days at span 3 is kept and 2 days at span 1 is not. A span of 0 keeps a
// draw for its own day only, and a negative age expires whatever the span allows.
TEST(RankRulesTest, ADrawLastsTheRefreshSpanAndADrawDatedLaterThanTodayIsReplaced) {
    struct Case {
        long age;
        int span;
        bool expired;
    } cases[] = {{0, 1, false}, {1, 1, false}, {2, 1, true}, {-1, 1, true}, {3, 3, false}, {0, 0, false},
                 {1, 0, true}};
    // Day 1000 is an arbitrary base. Only the difference counts: age -1 passes 999 as today, a day
    // before the draw.
    for (const Case& c : cases)
        EXPECT_EQ(RankRules::IsExpired(1000, 1000 + c.age, c.span), c.expired) << "age " << c.age << " span "
                                                                               << c.span;
}

// Only three ids serve 30 rivals here, so names must repeat. This test therefore checks only that
// each id is one of those given, and leaves repetition to the next test.
TEST(RankRulesTest, RivalsAreDrawnBelowAHundredSortedAndFromTheGivenIds) {
    Random random(7);
    const std::vector<int> ids = {4, 9, 12};
    for (int round = 0; round < 50; ++round) {
        // Amounts and ids are parallel lists: entry i of both describes the same rival, so their
        // sizes must match.
        RankRules::Draw draw = RankRules::GenerateFakeList(random, 30, ids);
        ASSERT_EQ(draw.amounts.size(), 30u);
        ASSERT_EQ(draw.ids.size(), 30u);
        for (size_t i = 0; i < draw.amounts.size(); ++i) {
            EXPECT_LE(draw.amounts[i], 100.0f);
            // The lower bound allows two dollars for each rival: with 30 rivals nothing may fall
            // below 100 - 60 = 40.
            EXPECT_GE(draw.amounts[i], 100.0f - 2.0f * 30);
            // Most cent amounts have no exact float form, so the rounded value is compared with a
            // tolerance of a few float steps instead of exactly.
            EXPECT_FLOAT_EQ(draw.amounts[i], std::round(draw.amounts[i] * 100) / 100) << "cents";
            if (i > 0) {
                // Equal neighbours are allowed. The order matters because CalculatePlace takes the
                // first amount as the leader and the last as the one to fall behind.
                EXPECT_GE(draw.amounts[i - 1], draw.amounts[i]) << "highest first";
            }
            EXPECT_NE(std::find(ids.begin(), ids.end(), draw.ids[i]), ids.end());
        }
    }
    // A user table of one row still gives rivals; none gives no rivals.
    EXPECT_EQ(RankRules::GenerateFakeList(random, 5, {3}).ids, std::vector<int>(5, 3));
    // With no ids the amounts must be empty too, otherwise there would be rivals without a user to
    // show.
    EXPECT_TRUE(RankRules::GenerateFakeList(random, 5, {}).amounts.empty());
}

// Rivals are never the same name twice while the user table has enough rows, and a short table never puts
// one name right after itself.
TEST(RankRulesTest, RivalsDoNotRepeatWhileTheUserTableHasEnoughRows) {
    Random random(11);
    struct Case {
        int users, shown;
        // 30 users for 30 places is the tight case: every user must appear exactly once. With 12
        // users repeats are unavoidable, and with 2 the only list without a neighbouring repeat is
        // a strict alternation of both.
        bool distinct;
    } cases[] = {{40, 30, true}, {30, 30, true}, {12, 30, false}, {2, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.users) + " users, " + std::to_string(c.shown) + " shown");
        std::vector<int> ids;
        // Ids start at 100 so that they cannot be confused with positions in the list, which stay
        // below 40. A draw that returned a position instead of the id would fail the membership
        // check below.
        for (int i = 0; i < c.users; ++i) ids.push_back(100 + i);
        for (int round = 0; round < 20; ++round) {
            RankRules::Draw draw = RankRules::GenerateFakeList(random, c.shown, ids);
            ASSERT_EQ(draw.ids.size(), static_cast<size_t>(c.shown));
            // Sorting brings equal ids together, so adjacent_find then sees any duplicate. It
            // works on a copy because the check for neighbours needs the drawn order.
            std::vector<int> sorted = draw.ids;
            std::sort(sorted.begin(), sorted.end());
            if (c.distinct) {
                EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a name twice";
            }
            EXPECT_EQ(std::adjacent_find(draw.ids.begin(), draw.ids.end()), draw.ids.end()) << "a name twice in a row";
            for (int id : draw.ids) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
        }
    }
}

// Builds a mission row by parsing table text, so the tests use the same parser as a data file
// would. The line starts with a tab, which leaves the first column empty. The range is a pair such
// as "0.5,1", and unlock is the number of owned skins the milestone asks for. A parse failure is
// recorded, but the row is still returned.
std::unique_ptr<SkinMissionTable> Mission(int id, int page, const char* range, int unlock) {
    auto row = std::make_unique<SkinMissionTable>();
    std::string line = "\t" + std::to_string(id) + "\tm\t" + std::to_string(page) + "\t" + range + "\t" +
                       std::to_string(unlock);
    EXPECT_TRUE(row->ParseDataRow(line, {}));
    return row;
}

// Only the id and the way matter to these tests; the other columns hold short fillers that keep
// the column count right.
std::unique_ptr<SkinTable> Skin(int id, int way) {
    auto row = std::make_unique<SkinTable>();
    std::string line = "\t" + std::to_string(id) + "\ts\th\tb\ta\tf\tl\tk\t" + std::to_string(way) + "\t0";
    EXPECT_TRUE(row->ParseDataRow(line, {}));
    return row;
}

// Each pair is a way and its page. Ways 1 and 4 share page 1, and page 2 takes 2, 3 and whatever
// has no page of its own, a negative way included.
TEST(SkinShopRulesTest, SkinsSitOnThePageOfTheirWayUnknownWaysOnTheLast) {
    const int pages[][2] = {{0, 0}, {1, 1}, {4, 1}, {2, 2}, {3, 2}, {5, 2}, {6, 2}, {-1, 2}};
    for (auto [way, page] : pages) EXPECT_EQ(SkinShopRules::PageOf(way), page) << "way " << way;
}

TEST(SkinShopRulesTest, MissionsCrossTheirMilestonesAsSkinsOfThePageAreOwned) {
    std::vector<std::unique_ptr<SkinMissionTable>> own;
    own.push_back(Mission(1, 0, "0.5,1", 2));
    own.push_back(Mission(2, 0, "1,2", 3));
    own.push_back(Mission(3, 0, "3,3", 5));
    // The rules take plain pointers and own nothing, so the vectors of unique_ptr must outlive
    // every call that uses these rows.
    std::vector<const SkinMissionTable*> rows = {own[0].get(), own[1].get(), own[2].get()};
    std::vector<std::unique_ptr<SkinTable>> skins;
    std::vector<const SkinTable*> page;
    for (int id = 1; id <= 5; ++id) {
        skins.push_back(Skin(id, 0));
        // The pointer stays valid while the skins vector grows, since only the unique_ptr moves
        // and not the row it holds.
        page.push_back(skins.back().get());
    }
    using S = SkinShopRules;
    // Milestones are at 2, 3 and 5 skins, so the value is the owned count over 5: two skins give
    // 0.4 and make the first mission claimable. The claimed list holds mission ids, and claims
    // need not be in order: with {1, 3} claimed, mission 2 stays claimable.
    struct Case {
        std::vector<int> owned, claimed;
        float value;
        std::vector<int> states;
    } cases[] = {
        {{}, {}, 0.0f, {S::NotReached, S::NotReached, S::NotReached}},
        {{1}, {}, 0.2f, {S::NotReached, S::NotReached, S::NotReached}},
        {{1, 2}, {}, 0.4f, {S::Claimable, S::NotReached, S::NotReached}},
        {{1, 2, 3}, {1}, 0.6f, {S::Claimed, S::Claimable, S::NotReached}},
        {{1, 2, 3, 4, 5}, {1, 3}, 1.0f, {S::Claimed, S::Claimable, S::Claimed}},
        // Skins of other pages do not count.
        {{1, 40, 41}, {}, 0.2f, {S::NotReached, S::NotReached, S::NotReached}},
    };
    for (const Case& c : cases) {
        S::MissionBar bar = S::CheckMissionState(rows, page, c.owned, c.claimed);
        EXPECT_FLOAT_EQ(bar.value, c.value);
        EXPECT_EQ(bar.states, c.states);
        // The page holds ids 1 to 5, so for {1, 40, 41} the expected count is 1.
        EXPECT_EQ(bar.current, static_cast<int>(std::count_if(c.owned.begin(), c.owned.end(),
                                                              [](int id) { return id <= 5; })));
        EXPECT_TRUE(bar.problem.empty());
    }
    S::MissionBar bar = S::CheckMissionState(rows, page, {}, {});
    // The offsets are the milestones as parts of the bar, 2/5, 3/5 and 5/5, and they do not depend
    // on what is owned.
    EXPECT_EQ(bar.offsets, (std::vector<float>{0.4f, 0.6f, 1.0f}));
}

TEST(SkinShopRulesTest, APageWithoutMissionsOrAZeroMilestoneGivesASafeBarAndSaysSo) {
    std::vector<std::unique_ptr<SkinTable>> skins;
    skins.push_back(Skin(1, 0));
    std::vector<const SkinTable*> page = {skins[0].get()};

    SkinShopRules::MissionBar none = SkinShopRules::CheckMissionState({}, page, {1}, {});
    EXPECT_EQ(none.max, 0);
    EXPECT_FLOAT_EQ(none.value, 0);
    EXPECT_TRUE(none.states.empty());
    EXPECT_FALSE(none.problem.empty());

    // The last row normally sets the length of the bar, so the zero milestone has to come second
    // to reach the fallback.
    auto a = Mission(1, 0, "1,1", 1), zero = Mission(2, 0, "1,1", 0);
    SkinShopRules::MissionBar bar = SkinShopRules::CheckMissionState({a.get(), zero.get()}, page, {1}, {});
    EXPECT_EQ(bar.max, 1) << "the largest milestone stands in for a last one of 0";
    EXPECT_FLOAT_EQ(bar.value, 1);
    EXPECT_FALSE(bar.problem.empty());
    // Here the largest milestone is 0 as well, so no fallback is left. The value only has to be
    // finite, which rules out a division by zero.
    auto onlyZero = Mission(3, 0, "1,1", 0);
    bar = SkinShopRules::CheckMissionState({onlyZero.get()}, page, {}, {});
    EXPECT_TRUE(std::isfinite(bar.value));
    EXPECT_FALSE(bar.problem.empty());

    std::string problem;
    // A goal of zero counts as reached and is reported through the optional third argument.
    EXPECT_FLOAT_EQ(SkinShopRules::Fraction(3, 0, &problem), 1.0f);
    EXPECT_FALSE(problem.empty());
    EXPECT_FLOAT_EQ(SkinShopRules::Fraction(9, 6), 1.0f) << "extra videos do not overfill the bar";
}

// Equal ends mean a fixed amount. A negative amount or one that is not a number pays nothing.
TEST(SkinShopRulesTest, MilestoneDollarsAreTheFixedAmountOrADrawBetweenTheEndsInCents) {
    Random random(3);
    EXPECT_FLOAT_EQ(SkinShopRules::DollarReward({3, 3}, random), 3.0f);
    EXPECT_FLOAT_EQ(SkinShopRules::DollarReward({-2, -2}, random), 0.0f);
    EXPECT_FLOAT_EQ(SkinShopRules::DollarReward({std::nanf(""), 0}, random), 0.0f);
    // The second range has its ends reversed, so the bounds are taken with min and max: {2, 1}
    // must draw between 1 and 2.
    for (Vec2 range : {Vec2{0.5f, 1}, Vec2{2, 1}}) {
        for (int i = 0; i < 100; ++i) {
            float v = SkinShopRules::DollarReward(range, random);
            EXPECT_GE(v, std::min(range.x, range.y));
            EXPECT_LE(v, std::max(range.x, range.y));
            EXPECT_FLOAT_EQ(v, std::round(v * 100) / 100);
        }
    }
}

}  // namespace
}  // namespace ww::test
