// The draws behind the chests and the wheel, apart from their screens so that they can be run many times
// with a seeded generator: the dollar amounts of a chest visit, the chest reward pool and pick, the
// wheel's weighted list, the guaranteed and guided overrides and the angle a spin turns through.
#pragma once

#include <string>
#include <vector>

namespace ww {

class Random;
class PrizeTable;
class TreasureDataTable;

namespace RewardRules {

// ---- Chests ----

inline constexpr int ChestCount = 9;
// What a chest gives when the table leaves nothing to draw.
inline constexpr int FallbackChestCoins = 50;

// The dollars offered on the c-th visit of the chest screen (c from 1); 0 from the 61st visit on.
double VisitDollarTotal(int visit);
// The visit's total split into nine amounts: eight of at least 0.01, the ninth the rest, the nine summing
// to the total to the cent. Empty for a total of 0 or less.
std::vector<float> SplitDollars(double total, Random& rng);

// Row ids, each repeated by its weight, of the rows a chest may draw: no "Dollar" rows (a chest pays its
// own amount when dollars are offered, and no row may index the amounts otherwise), no "Skin" rows of an
// owned skin, no rows without weight.
std::vector<int> BuildChestPool(const std::vector<const TreasureDataTable*>& rows, const std::vector<int>& ownedSkins);

struct ChestReward {
    std::string type;  // "Cion", "Hint", "Skin", "Dollar"
    int value = 0;     // coins, hints, the skin id, or for "Dollar" the chest index into the amounts
    bool operator==(const ChestReward&) const = default;
};

struct ChestVisit {
    int hiddenSkin = 0;         // 0: none this visit
    int hiddenWhenRemain = 1;   // closed chests left (after this one) when the hidden skin comes out
    bool dollarsOn = false;     // the host offers cash features
    std::vector<float> amounts; // the visit's nine amounts, or empty
};

// The reward of chest `index`, given the closed chests left once it is open. rowOf finds a pool id's row.
ChestReward PickChestReward(int index, int remainAfter, const ChestVisit& visit, const std::vector<int>& pool,
                            const std::vector<const TreasureDataTable*>& rows, Random& rng);

// ---- Wheel ----

inline constexpr int WheelSegments = 8;
inline constexpr int SkinSegmentId = 1;

// Row ids of the first eight rows, each repeated by its weight; the skin rows only while a wheel skin is
// left to win.
std::vector<int> BuildPrizeDrawList(const std::vector<const PrizeTable*>& rows, bool skinLeft);

enum class SpinKind { Drawn, Guaranteed, Guided };
struct SpinPick {
    int prizeId = 0;  // 0: nothing to draw
    SpinKind kind = SpinKind::Drawn;
};
// The weighted draw with its overrides: the guaranteed skin once spinTimes reaches spinsForSkin, else the
// skin segment on the guided spin; both only while the skin segment is in the list.
SpinPick PickPrize(const std::vector<int>& drawList, int spinTimes, int spinsForSkin, bool guided, Random& rng);

// Degrees the wheel turns (about its z axis) from currentZ so that it stops in the middle of the prize's
// segment after `seconds` full turns less a part.
float WheelTurnDegrees(int prizeId, int seconds, float currentZ);
// Where the wheel rests after landing on the prize, 0..360.
float WheelRestAngle(int prizeId);

}  // namespace RewardRules
}  // namespace ww
