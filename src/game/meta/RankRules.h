// The leaderboard's rules without the screen: drawing the rivals, when a drawn list is too old, and the
// player's place among them.
//
// Places are 1-based: the player ahead of everyone is 1st, one rival ahead makes the player 2nd. Behind
// every rival the place is extrapolated from how far behind the player is; it is always after the last
// rival and never above MaxPlace.
#pragma once

#include <vector>

namespace ww {

class Random;

struct RankRules {
    static constexpr int DefaultShowCount = 30;
    static constexpr int DefaultRefreshSpan = 1;
    static constexpr int MaxPlace = 999999;

    struct Draw {
        std::vector<float> amounts;  // highest first, cents
        std::vector<int> ids;        // user-table ids, in drawing order
    };
    // showCount amounts in [100 - step x showCount, 100] with step drawn in [0.1, 2], rounded to cents
    // and sorted highest first; each id is one of userIds, drawn evenly. No ids: no rivals at all.
    static Draw GenerateFakeList(Random& random, int showCount, const std::vector<int>& userIds);

    // Whether a list drawn on drawDay (a day number) is to be replaced on today: older than refreshSpan
    // days, or drawn "in the future" (the clock was set back).
    static bool IsExpired(long drawDay, long today, int refreshSpan);

    // The player's 1-based place among amounts (highest first) with dollars d. Non-finite or negative
    // dollars count as 0.
    static int CalculatePlace(double dollars, const std::vector<float>& amounts);
    // The extrapolated place of a player behind every rival (amounts non-empty, highest first).
    static int ExtrapolatePlace(double dollars, const std::vector<float>& amounts);
};

}  // namespace ww
