// The skin shop's rules without the screen: which page a skin sits on, what an unowned item says, the
// progress of a page's mission bar with the state of each milestone, and the dollar reward of a milestone.
// Every bad value (a page without missions, a milestone of zero skins, a progress target of zero) gives a
// safe answer and says so in `problem`, which the screen logs once.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace ww {

class Random;
class SkinMissionTable;
class SkinTable;

struct SkinShopRules {
    static constexpr int PageCount = 3;
    static constexpr int CoinPage = 0, MissionPage = 1, ActivityPage = 2;

    // How a skin is obtained (the skin table's WayForGet).
    enum Way { Coins = 0, Videos = 1, DailyReward = 2, PrizeWheel = 3, PassLevels = 4, TreasureChest = 5 };

    // 0 coins, 1 videos and levels, 2 everything else (including ways the shop does not know).
    static int PageOf(int wayForGet);

    // Fraction of a progress bar, in [0, 1]; a target of 0 or less counts as reached (a full bar) and
    // sets problem.
    static float Fraction(int current, int target, std::string* problem = nullptr);

    enum MissionState { NotReached = 0, Claimable = 1, Claimed = 2 };

    struct MissionBar {
        int current = 0;  // owned skins of the page
        int max = 0;      // the largest milestone; 0 when the page has none
        float value = 0;  // bar fill
        std::vector<int> states;     // one per row
        std::vector<float> offsets;  // each milestone's place along the bar, 0..1
        std::string problem;         // set when the rows held a bad value
    };
    // The bar of one page: its rows in table order, the ids of every owned skin, the skin table and
    // the claimed milestone ids.
    static MissionBar CheckMissionState(const std::vector<const SkinMissionTable*>& rows,
                                        const std::vector<const SkinTable*>& pageSkins,
                                        const std::vector<int>& ownedSkins, const std::vector<int>& claimed);

    // The dollars a milestone pays: x when both ends are equal, else a draw between them (either
    // order), rounded to cents, halves to even. Negative or non-finite ends count as 0.
    static float DollarReward(Vec2 range, Random& random);
};

}  // namespace ww
