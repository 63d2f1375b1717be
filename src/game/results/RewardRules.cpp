/*
 * Holds the arithmetic and the random draws for chests and wheel, without touching services or
 * screens. A chest visit gets its dollar total by visit number, splits it into nine amounts and
 * later picks one reward per chest. The wheel first builds a weighted list, then picks from it and
 * turns the prize id into an angle. Weighting works by repetition: an id stands in the list as
 * often as its ratio says, so one uniform index is enough. All chance comes from the generator
 * passed in, so the order of the draws decides the results for a seed.
 */
#include "results/RewardRules.h"

#include <algorithm>
#include <cmath>

#include "data/PrizeTable.h"
#include "data/TreasureDataTable.h"
#include "engine/Random.h"

namespace ww::RewardRules {

namespace {

// Uniform in [0, 1).
double Unit(Random& rng) {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so
    // the result never reaches 1.
    return static_cast<double>(rng.NextU64() >> 11) * (1.0 / 9007199254740992.0);
}

bool Contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

double VisitDollarTotal(int visit) {
    if (visit <= 0) return 0;
    if (visit == 1) return 3.0;
    if (visit <= 11) return 1.5;
    if (visit <= 21) return 0.5;
    if (visit <= 40) return static_cast<double>(0.2f);
    if (visit <= 60) return static_cast<double>(0.09f);
    return 0;
}

std::vector<float> SplitDollars(double total, Random& rng) {
    std::vector<float> out;
    // Written as a negation so that NaN is turned away as well.
    if (!(total > 0)) return out;
    double remain = total;
    for (int parts = ChestCount; parts > 1; --parts) {
        // Each part is random between 0 and twice the even share of what is left, but at least a
        // cent. For a total of 3.0 and a draw of 0.5 the first part is 3 / 9 * 2 * 0.5 = 0.333,
        // cut to 0.33, and 2.67 remains for the other eight.
        double part = std::max(remain / parts * 2 * Unit(rng), 0.01);
        part = std::floor(part * 100) / 100;
        remain -= part;
        out.push_back(static_cast<float>(part));
    }
    // rint rounds halves to even in the default rounding mode.
    out.push_back(static_cast<float>(std::rint(remain * 100) / 100));
    return out;
}

std::vector<int> BuildChestPool(const std::vector<const TreasureDataTable*>& rows,
                                const std::vector<int>& ownedSkins) {
    std::vector<int> pool;
    for (const TreasureDataTable* row : rows) {
        if (!row || row->Ratio() <= 0 || row->RewardType() == "Dollar") continue;
        if (row->RewardType() == "Skin" && Contains(ownedSkins, row->ExtValue())) continue;
        pool.insert(pool.end(), static_cast<size_t>(row->Ratio()), row->Id());
    }
    return pool;
}

ChestReward PickChestReward(int index, int remainAfter, const ChestVisit& visit, const std::vector<int>& pool,
                            const std::vector<const TreasureDataTable*>& rows, Random& rng) {
    // The order is the priority: hidden skin, then dollars, then the pool. With hiddenWhenRemain 1
    // the skin comes out of the eighth chest opened, whichever that is.
    if (visit.hiddenSkin != 0 && remainAfter == visit.hiddenWhenRemain) return {"Skin", visit.hiddenSkin};
    if (visit.dollarsOn && index >= 0 && index < static_cast<int>(visit.amounts.size()))
        return {"Dollar", index};
    // The pool holds ids, so the row is looked up again; an id without a row falls through to the
    // fallback coins.
    if (!pool.empty()) {
        int id = pool[static_cast<size_t>(rng.Range(0, static_cast<int>(pool.size())))];
        for (const TreasureDataTable* row : rows)
            if (row && row->Id() == id) return {row->RewardType(), row->ExtValue()};
    }
    return {"Cion", FallbackChestCoins};
}

std::vector<int> BuildPrizeDrawList(const std::vector<const PrizeTable*>& rows, bool skinLeft) {
    std::vector<int> list;
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(WheelSegments); ++i) {
        const PrizeTable* row = rows[i];
        if (!row || row->Ratio() <= 0) continue;
        if (row->Type() == "Skin" && !skinLeft) continue;
        list.insert(list.end(), static_cast<size_t>(row->Ratio()), row->Id());
    }
    return list;
}

SpinPick PickPrize(const std::vector<int>& drawList, int spinTimes, int spinsForSkin, bool guided, Random& rng) {
    SpinPick pick;
    if (drawList.empty()) return pick;
    // The draw is made even when an override replaces it, so the generator moves on by the same
    // step either way.
    pick.prizeId = drawList[static_cast<size_t>(rng.Range(0, static_cast<int>(drawList.size())))];
    bool skinInList = Contains(drawList, SkinSegmentId);
    // The guarantee goes before the guided spin when both apply, and a spinsForSkin of 0 or less
    // turns it off.
    if (skinInList && spinsForSkin > 0 && spinTimes >= spinsForSkin) {
        pick = {SkinSegmentId, SpinKind::Guaranteed};
    } else if (guided && skinInList) {
        pick = {SkinSegmentId, SpinKind::Guided};
    }
    return pick;
}

// Segments are 45 degrees wide and ids count from 1, so prize 3 rests at 2 * 45 + 22.5 = 112.5.
float WheelRestAngle(int prizeId) {
    return static_cast<float>(prizeId - 1) * 45.0f + 22.5f;
}

float WheelTurnDegrees(int prizeId, int seconds, float currentZ) {
    // fmod keeps the sign, so -30 has to be lifted to 330. For prize 3, 5 seconds and a current
    // angle of 370, z is 10 and the turn 112.5 + 1800 - 10 = 1902.5, which ends at 2272.5, or
    // 112.5 after whole turns.
    float z = std::fmod(currentZ, 360.0f);
    if (z < 0) z += 360.0f;
    return (static_cast<float>(prizeId) * 45.0f - 45.0f) + 22.5f + static_cast<float>(seconds) * 360.0f - z;
}

}  // namespace ww::RewardRules
